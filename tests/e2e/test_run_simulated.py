"""tools/run-simulated, the body of `tools/run --simulate`: the real binary
reads the simulated board, and however the script is ended, quillmere ends
with its own clean end (the script's status is quillmere's) and the
simulator ends after it."""

import os
import select
import signal
import unittest

import harness
from harness import Board, Program

RUN_SIMULATED = os.path.join(harness.SOURCE_DIR, "tools", "run-simulated")
REPORT = b"parsingSuccessful: 1\n"


def children(pid):
    with open("/proc/%d/task/%d/children" % (pid, pid)) as listing:
        return [int(child) for child in listing.read().split()]


# The script runs in a session of its own, so that its process id is also
# its process group's.
WAYS_TO_END = [
    ("SIGTERM to the script", lambda script, terminal: os.kill(script, signal.SIGTERM)),
    ("SIGINT to the script", lambda script, terminal: os.kill(script, signal.SIGINT)),
    ("SIGHUP to the script", lambda script, terminal: os.kill(script, signal.SIGHUP)),
    ("SIGTERM to its process group", lambda script, terminal: os.killpg(script, signal.SIGTERM)),
    ("SIGINT to its process group", lambda script, terminal: os.killpg(script, signal.SIGINT)),
    ("SIGHUP to its process group", lambda script, terminal: os.killpg(script, signal.SIGHUP)),
    ("Ctrl-C in its terminal", lambda script, terminal: terminal.write(b"\x03")),
    ("its terminal closed", lambda script, terminal: terminal.hang_up()),
]


class RunSimulated(unittest.TestCase):
    def start(self, terminal):
        program = Program(private_dev=False, program=RUN_SIMULATED, args=(harness.binary,), terminal=terminal)
        self.addCleanup(program.stop)
        program.wait_for(REPORT, timeout=30)
        # The simulator and quillmere, held by process file descriptors,
        # which tell when each has ended and cannot name another process.
        ended = [os.pidfd_open(child) for child in children(program.proc.pid)]
        for pidfd in ended:
            self.addCleanup(os.close, pidfd)
        self.assertEqual(len(ended), 2, "expected the simulator and quillmere")
        return program, ended

    def test_every_way_of_ending_the_script_ends_both_cleanly(self):
        for name, end in WAYS_TO_END:
            with self.subTest(name), Board() as terminal:
                program, ended = self.start(terminal)
                end(program.proc.pid, terminal)
                self.assertEqual(program.wait(), 0, bytes(program.stderr[-2000:]))
                ready, _, _ = select.select(ended, [], [], 10)
                self.assertEqual(len(ready), len(ended), "a process outlived the script")
                self.assertNotIn(b"ofSerial", program.stderr)


if __name__ == "__main__":
    harness.main()
