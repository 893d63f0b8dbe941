"""Keyboard, mouse and scroll input on the real binary: Escape ends it, all
else reaches the application's empty handlers and changes nothing it prints."""

import time
import unittest

import harness
from harness import Board, Program

# Long enough for many passes, so that all input sent has been taken.
SETTLE = 1.0
BOARD_LINE = b'{"btnA":1}\n'


class Input(unittest.TestCase):
    def start(self):
        board = Board()
        self.addCleanup(board.close)
        program = Program(board=board)
        self.addCleanup(program.stop)
        window_id = program.focus()
        return board, program, window_id

    def hold(self, program, key):
        """Holds key down until the test ends; the X server outlives the program."""
        program.xdotool("keydown", key)
        self.addCleanup(program.xdotool, "keyup", key)

    def test_escape_ends_the_program_with_status_0(self):
        _, program, _ = self.start()
        program.xdotool("key", "Escape")
        self.assertEqual(program.wait(), 0)

    def test_escape_with_shift_held_ends_the_program_with_status_0(self):
        _, program, _ = self.start()
        self.hold(program, "shift")
        time.sleep(SETTLE)
        self.assertIsNone(program.proc.poll(), "Shift alone ended the program")
        program.xdotool("key", "Escape")
        self.assertEqual(program.wait(), 0)

    def test_escape_held_down_ends_the_program_with_status_0(self):
        _, program, _ = self.start()
        self.hold(program, "Escape")
        self.assertEqual(program.wait(), 0)

    def run_with_board_line(self, inputs):
        """Stdout and stderr of a run that gets one board line, then the inputs
        (xdotool commands, with WINDOW for the window's id), then Escape."""
        board, program, window_id = self.start()
        board.write(BOARD_LINE)
        time.sleep(SETTLE)
        for command in inputs:
            program.xdotool(*(window_id if word == "WINDOW" else word for word in command))
        time.sleep(SETTLE)
        self.assertIsNone(program.proc.poll(), "the input ended the program")
        program.xdotool("key", "Escape")
        self.assertEqual(program.wait(), 0)
        return bytes(program.stdout), bytes(program.stderr)

    def test_mouse_scroll_and_typing_leave_it_running_and_print_nothing(self):
        inputs = [
            ("mousemove", "--window", "WINDOW", "100", "100"),
            ("mousemove", "--window", "WINDOW", "600", "400"),
            # Left, middle and right clicks, then the wheel both ways and sideways.
            ("click", "1"), ("click", "2"), ("click", "3"),
            ("click", "--repeat", "3", "4"), ("click", "--repeat", "3", "5"), ("click", "6"), ("click", "7"),
            # A drag that leaves the window (1024x768 at the screen's origin) and ends outside it.
            ("mousedown", "1"),
            ("mousemove", "--window", "WINDOW", "700", "500"),
            ("mousemove", "1200", "900"),
            ("mouseup", "1"),
            ("mousemove", "--window", "WINDOW", "10", "10"),
            # Two buttons held together, let go in the other order.
            ("mousedown", "1"), ("mousedown", "3"), ("mouseup", "3"),
            ("mousemove", "--window", "WINDOW", "20", "20"), ("mouseup", "1"),
            ("type", "--delay", "5", "hello, World 123 ?#% "),
            ("key", "shift+a", "Caps_Lock", "a", "shift+a", "Caps_Lock"),
            ("key", "Num_Lock", "KP_1", "KP_Add", "Num_Lock", "KP_End", "KP_Enter"),
            ("key", "Return", "Tab", "BackSpace", "Delete", "F1", "F12", "Left", "Up", "Right", "Down",
             "Prior", "Next", "Home", "End", "Insert"),
            ("key", "Control_L", "Control_R", "Alt_L", "Super_L", "Shift_R", "Menu", "Scroll_Lock"),
            ("key", "--repeat", "20", "--delay", "10", "space"),
        ]
        quiet = self.run_with_board_line([])
        busy = self.run_with_board_line(inputs)
        self.assertEqual(busy, quiet)


if __name__ == "__main__":
    harness.main()
