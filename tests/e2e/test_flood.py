"""A board that sends as fast as the terminal takes (tools/board-flood), for
10 s, in the device's line mode and raw: reports keep coming throughout,
every line whole and in order; memory stays bounded; a SIGTERM or Escape in
the middle of the flood ends the program at once, with status 0 and the
terminal's settings put back."""

import os
import signal
import subprocess
import threading
import time
import unittest

import harness
from harness import Board, Program

FLOOD = os.environ.get("QUILLMERE_BOARD_FLOOD")
OPENED = b"[notice ] ofSerial: opened /dev/ttyACM0 sucessfully @ 9600 bps\n"
SECONDS = 10
# Limits with room for a machine loaded by other runs; a pass lasts about
# 10 ms, and a reader that never let go of a flood gave nothing for its whole length.
LONGEST_GAP = 0.5
EXIT_TIME = 3.0
MEMORY_GROWTH_KIB = 8 * 1024


def report(seq):
    line = b'{"btnA":%d,"seq":%d}\n' % (seq % 2, seq)
    return line + b"\nparsingSuccessful: 1\n[notice ] btnA: %d\n\n" % (seq % 2)


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no resident size for process %d" % pid)


class OutputTimes:
    """When the program's standard output grew, sampled every few milliseconds."""

    def __init__(self, program):
        self.program = program
        self.times = []
        self._stop = False
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _watch(self):
        seen = len(self.program.stdout)
        while not self._stop:
            now = len(self.program.stdout)
            if now > seen:
                self.times.append(time.monotonic())
                seen = now
            time.sleep(0.002)

    def stop(self):
        self._stop = True
        self._thread.join()

    def longest_gap(self, start, end):
        moments = [start] + [t for t in self.times if start < t < end] + [end]
        return max(b - a for a, b in zip(moments, moments[1:]))


@unittest.skipUnless(FLOOD, "QUILLMERE_BOARD_FLOOD names no flood writer")
class Flood(unittest.TestCase):
    def start(self, board):
        program = Program(board=board, env={"LP_NUM_THREADS": "1"})
        self.addCleanup(program.stop)
        program.wait_for(OPENED, timeout=30)
        # The flood runs past the end of the program; it is stopped afterwards.
        writer = subprocess.Popen([FLOOD, "--fd", str(board.master), "--seconds", str(SECONDS + 30)],
                                  pass_fds=(board.master,), stdout=subprocess.DEVNULL)
        self.addCleanup(writer.wait)
        self.addCleanup(writer.terminate)
        return program

    def check_reports(self, program, at_least=1000):
        """Every report is that of the next numbered line, whole, and none is missing."""
        output = bytes(program.stdout)
        reports = output[output.index(OPENED) + len(OPENED):]
        count = reports.count(b"parsingSuccessful: ")
        self.assertGreater(count, at_least)
        expected = b"".join(report(seq) for seq in range(count))
        if reports != expected:
            at = next(i for i, (a, b) in enumerate(zip(reports, expected)) if a != b)
            self.fail("report %d of %d differs: %r, expected %r"
                      % (expected[:at].count(b"parsingSuccessful: "), count,
                         reports[max(0, at - 80):at + 80], expected[max(0, at - 80):at + 80]))
        self.assertNotIn(b"error", program.stderr)

    def flood_then_sigterm(self, raw):
        with Board(raw=raw, drain_echo=False) as board:
            before = board.attrs()
            program = self.start(board)
            times = OutputTimes(program)
            started = time.monotonic()
            program.wait_for(b"parsingSuccessful: ", timeout=5)
            first = time.monotonic()
            time.sleep(1)
            settled_kib = resident_kib(program.proc.pid)
            largest_kib = settled_kib
            while time.monotonic() < started + SECONDS:
                time.sleep(0.1)
                largest_kib = max(largest_kib, resident_kib(program.proc.pid))
            signalled = time.monotonic()
            program.signal(signal.SIGTERM)
            status = program.wait(30)
            took = time.monotonic() - signalled
            times.stop()

            self.assertEqual(status, 0)
            self.assertLess(took, EXIT_TIME)
            self.assertEqual(board.attrs(), before)
            gap = times.longest_gap(first, signalled)
            self.assertLess(gap, LONGEST_GAP, "no report for %.0f ms during the flood" % (1000 * gap))
            self.assertLess(largest_kib - settled_kib, MEMORY_GROWTH_KIB,
                            "resident memory grew from %d KiB to %d KiB" % (settled_kib, largest_kib))
            self.check_reports(program)
            print("%s: %d reports, longest gap %.0f ms, SIGTERM to exit %.0f ms, memory %d -> %d KiB"
                  % ("raw" if raw else "line mode", program.stdout.count(b"parsingSuccessful: "),
                     1000 * gap, 1000 * took, settled_kib, largest_kib))

    def test_line_mode_flood_then_sigterm(self):
        self.flood_then_sigterm(raw=False)

    def test_raw_flood_then_sigterm(self):
        self.flood_then_sigterm(raw=True)

    def test_escape_during_a_flood_ends_the_program(self):
        with Board(drain_echo=False) as board:
            before = board.attrs()
            program = self.start(board)
            time.sleep(1)  # well into the flood
            program.focus()
            pressed = time.monotonic()
            program.xdotool("key", "Escape")
            status = program.wait(30)
            took = time.monotonic() - pressed
            self.assertEqual(status, 0)
            self.assertLess(took, EXIT_TIME)
            self.assertEqual(board.attrs(), before)
            self.check_reports(program, at_least=10)


if __name__ == "__main__":
    harness.main()
