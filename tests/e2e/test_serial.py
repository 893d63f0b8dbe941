"""The serial side through the real binary in a private /dev: the device and
open lines, lines from the simulated board reaching the report, the
pseudo-terminal's settings put back at the end, an unplugged board, and a
missing /dev/ttyACM0."""

import os
import signal
import subprocess
import termios
import time
import unittest

import harness
from harness import Board, Program

SIMULATOR = os.path.join(harness.SOURCE_DIR, "tools", "board-simulator")
SEND_WM_DELETE_WINDOW = os.environ.get("QUILLMERE_SEND_WM_DELETE_WINDOW", "")
OPENING = b"[notice ] ofSerial: opening /dev/ttyACM0 @ 9600 bps\n"
OPENED = b"[notice ] ofSerial: opened /dev/ttyACM0 sucessfully @ 9600 bps\n"
NOT_INITED = b"[ error ] ofSerial: available(): serial not inited\n"
SERIAL_NAMES = {"ttyS0", "ttyUSB0", "rfcomm0", "ttyS7", "rfcomm9"}
ENTRIES = ["ttyS0", "ttyUSB0", "rfcomm0", "ttyS7:link", "rfcomm9:dir", "ttyS", "rfc", "ttyACM1", "console"]


def directory_order(board, entries):
    """The names of the private /dev in the order that directory yields them."""
    command = [harness.PRIVATE_DEV, "--board", board.slave_path]
    for entry in entries:
        command += ["--entry", entry]
    listing = subprocess.run(command + ["--", "ls", "-f", "/dev"], capture_output=True, text=True, check=True)
    return listing.stdout.split()


class Serial(unittest.TestCase):
    def run_until_opened(self, board, entries=()):
        program = Program(board=board, entries=entries)
        self.addCleanup(program.stop)
        program.wait_for(OPENED)
        return program

    def test_device_lines_then_the_open_lines(self):
        with Board() as board:
            listed = [name for name in directory_order(board, ENTRIES) if name in SERIAL_NAMES]
            self.assertEqual(set(listed), SERIAL_NAMES)
            program = self.run_until_opened(board, ENTRIES)
            device_lines = b"".join(b"[notice ] ofSerial: [%d] = %s\n" % (number, name.encode())
                                    for number, name in enumerate(listed))
            self.assertTrue(program.stdout.startswith(device_lines + OPENING + OPENED), bytes(program.stdout))
            self.assertNotIn(b"ofSerial", program.stderr)

    def test_lines_of_the_simulated_board_reach_the_report(self):
        count = 40
        with Board() as board:
            program = self.run_until_opened(board)
            subprocess.run([SIMULATOR, "--fd", str(board.master), "--rate", "100", "--count", str(count)],
                           pass_fds=(board.master,), check=True, timeout=30)
            for seq in range(count):
                program.wait_for(b'{"btnA":%d,"seq":%d}\n\nparsingSuccessful: 1\n[notice ] btnA: %d\n\n'
                                 % (seq % 2, seq, seq % 2))
            self.assertEqual(program.stdout.count(b"parsingSuccessful: "), count)

    def test_settings_are_put_back_after_each_way_out(self):
        def escape(program):
            program.focus()
            program.xdotool("key", "Escape")

        def close_button(program):
            # What a window manager sends when the user clicks the close button.
            if not os.access(SEND_WM_DELETE_WINDOW, os.X_OK):
                self.skipTest("send_wm_delete_window was not built")
            subprocess.run([SEND_WM_DELETE_WINDOW, program.window()], env={**os.environ, "DISPLAY": harness.display},
                           check=True, timeout=10)

        for name, end in [("Escape", escape), ("SIGTERM", lambda program: program.signal(signal.SIGTERM)),
                          ("close button", close_button)]:
            with self.subTest(name), Board() as board:
                before = board.attrs()
                program = self.run_until_opened(board)
                during = board.attrs()
                self.assertEqual(during[4:6], [termios.B9600, termios.B9600])
                self.assertNotEqual(during, before)
                end(program)
                self.assertEqual(program.wait(), 0)
                self.assertEqual(board.attrs(), before)

    def test_unplugged_board_is_reported_once_and_the_program_ends_normally(self):
        with Board() as board:
            program = self.run_until_opened(board)
            board.hang_up()
            program.wait_for(b"[ error ] ofSerial: available(): couldn't get byte count: 5 Input/output error\n",
                             stream="stderr")
            time.sleep(0.5)  # many more passes over the dead port
            program.signal(signal.SIGTERM)
            self.assertEqual(program.wait(), 0)
            self.assertEqual(program.stderr.count(b"couldn't get byte count"), 1)

    def test_no_board_gives_a_failed_open_then_one_error_line_per_pass(self):
        program = Program(board=None)
        self.addCleanup(program.stop)
        program.wait_for(NOT_INITED * 5, stream="stderr")
        program.signal(signal.SIGTERM)
        self.assertEqual(program.wait(), 0)
        self.assertTrue(program.stdout.startswith(OPENING), bytes(program.stdout[:200]))
        self.assertNotIn(b"ofSerial", program.stdout[len(OPENING):])
        failed_open = b"[ error ] ofSerial: unable to open /dev/ttyACM0\n"
        self.assertTrue(program.stderr.startswith(failed_open), bytes(program.stderr[:200]))
        rest = bytes(program.stderr[len(failed_open):])
        self.assertEqual(rest, NOT_INITED * rest.count(NOT_INITED))


if __name__ == "__main__":
    harness.main()
