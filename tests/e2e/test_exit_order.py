"""The order of the exit steps, seen from an application on the platform."""

import os
import signal
import unittest

import harness
from harness import Program

PROBE = os.environ.get("QUILLMERE_EXIT_ORDER_PROBE", "")
# The events the platform binds the application to, as the probe names them.
BOUND_EVENTS = ("setup", "update", "draw", "exit", "keyPressed", "keyReleased", "mouseMoved", "mouseDragged",
                "mousePressed", "mouseReleased", "windowEntered", "windowResized", "messageEvent", "fileDragEvent")


def listeners(count):
    """What the probe prints when each of the 14 events has count listeners."""
    return " listeners " + " ".join("%s=%d" % (event, count) for event in BOUND_EVENTS)


class ExitOrder(unittest.TestCase):
    def run_probe(self, mode):
        if not os.access(PROBE, os.X_OK):
            self.skipTest("the exit-order probe was not built")
        program = Program(program=PROBE, args=[mode], private_dev=False)
        status = program.wait(timeout=20)
        return status, program.stdout.decode().splitlines()

    def test_signal_during_setup_ends_before_any_pass(self):
        status, lines = self.run_probe("signal")
        self.assertEqual(status, 0)
        self.assertEqual(lines, [
            "setup" + listeners(1),
            "main returns",
            "exit window-gone=1" + listeners(1),
            "after exit callback" + listeners(0),
            "destroyed",
        ])

    def test_close_request_finishes_the_pass_then_ends_once(self):
        status, lines = self.run_probe("close")
        self.assertEqual(status, 0)
        self.assertEqual(lines, [
            "setup" + listeners(1),
            "update" + listeners(1),
            "main returns",
            "exit window-gone=1" + listeners(1),
            "after exit callback" + listeners(0),
            "destroyed",
        ])

    def test_exception_out_of_update_aborts_without_exit_steps(self):
        status, lines = self.run_probe("throw")
        self.assertEqual(status, -signal.SIGABRT)
        self.assertEqual(lines, ["setup" + listeners(1), "update" + listeners(1)])


if __name__ == "__main__":
    harness.main()
