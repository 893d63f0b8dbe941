"""Standard streams under abuse, through the real binary in a private /dev: a
stream closed as a descriptor. The program runs as usual, ends with status 0
on SIGTERM with the port's settings put back, and loses only what could not
be written."""

import signal
import unittest

import harness
from harness import Board, Program

OPENING = b"[notice ] ofSerial: opening /dev/ttyACM0 @ 9600 bps\n"
OPENED = b"[notice ] ofSerial: opened /dev/ttyACM0 sucessfully @ 9600 bps\n"
UNABLE = b"[ error ] ofSerial: unable to open /dev/ttyACM0\n"
NOT_INITED = b"[ error ] ofSerial: available(): serial not inited\n"
GOOD_LINE = b'{"btnA":1}\n'
BAD_LINE = b"oops\n"
BAD_ENTRY = (b"[ error ] ofxJSONElement::parse: Unable to parse string: * Line 1, Column 1\n"
             b"  Syntax error: value, object or array expected.\n\n")


def reported(line, btnA):
    """Standard output of one line that parses."""
    return line + b"\nparsingSuccessful: 1\n[notice ] btnA: " + btnA + b"\n\n"


def reported_failed(line):
    """Standard output of one line that does not parse."""
    return line + b"\nparsingSuccessful: 0\n"


def end_with_sigterm(test, program):
    program.signal(signal.SIGTERM)
    test.assertEqual(program.wait(), 0)


class ClosedStream(unittest.TestCase):
    """Started with a standard stream closed, as `quillmere >&-` or `2>&-`
    does: the program runs as usual and what it writes there is lost."""

    def start(self, number, board):
        program = Program(board=board, shell='exec "$@" %d>&-' % number)
        self.addCleanup(program.stop)
        return program

    def test_with_a_board(self):
        sent = GOOD_LINE + BAD_LINE
        reports = reported(GOOD_LINE, b"1") + reported_failed(BAD_LINE)
        expected = {  # closed stream: (standard output, standard error)
            0: (OPENING + OPENED + reports, BAD_ENTRY),
            1: (b"", BAD_ENTRY),
            2: (OPENING + OPENED + reports, b""),
        }
        for number, (stdout, stderr) in expected.items():
            with self.subTest(closed=number), Board() as board:
                before = board.attrs()
                program = self.start(number, board)
                board.write(sent)
                # The bad line comes last, so its trace shows that both were read.
                if number == 1:
                    program.wait_for(BAD_ENTRY, stream="stderr")
                else:
                    program.wait_for(reports)
                end_with_sigterm(self, program)
                self.assertEqual(board.attrs(), before)
                self.assertEqual(bytes(program.stdout), stdout)
                self.assertEqual(bytes(program.stderr), stderr)

    def test_without_a_board(self):
        for number in (0, 1, 2):
            with self.subTest(closed=number):
                program = self.start(number, None)
                if number == 2:
                    program.wait_for(OPENING)
                    program.window()
                else:
                    program.wait_for(UNABLE + NOT_INITED * 3, stream="stderr")
                end_with_sigterm(self, program)
                self.assertEqual(bytes(program.stdout), b"" if number == 1 else OPENING)
                if number == 2:
                    self.assertEqual(bytes(program.stderr), b"")
                else:
                    self.assertTrue(program.stderr.startswith(UNABLE), bytes(program.stderr[:200]))
                    rest = bytes(program.stderr[len(UNABLE):])
                    self.assertEqual(rest, NOT_INITED * rest.count(NOT_INITED))


if __name__ == "__main__":
    harness.main()
