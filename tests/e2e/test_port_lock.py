"""A second quillmere on the same board, through the real binaries in private
/devs that share one pseudo-terminal: the second finds the port in use and
reads nothing, the first keeps every line, and the port's settings are right
after each of them ends, in either order."""

import errno
import os
import signal
import unittest

import harness
from harness import Board, Program

OPENING = b"[notice ] ofSerial: opening /dev/ttyACM0 @ 9600 bps\n"
OPENED = b"[notice ] ofSerial: opened /dev/ttyACM0 sucessfully @ 9600 bps\n"
IN_USE = b"[warning] ofSerial: setup(): port is in use: %d %s\n" % (
    errno.EWOULDBLOCK, os.strerror(errno.EWOULDBLOCK).encode())
UNABLE = b"[ error ] ofSerial: unable to open /dev/ttyACM0\n"
NOT_INITED = b"[ error ] ofSerial: available(): serial not inited\n"


def line(seq):
    return b'{"btnA":%d,"seq":%d}\n' % (seq % 2, seq)


def reported(seq):
    return line(seq) + b"\nparsingSuccessful: 1\n[notice ] btnA: %d\n\n" % (seq % 2)


class SecondInstance(unittest.TestCase):
    def test_the_first_keeps_every_line_and_the_settings_follow_each_end(self):
        count = 200
        for first_ends_first in (False, True):
            with self.subTest(first_ends_first=first_ends_first), Board() as board:
                before = board.attrs()
                first = Program(board=board)
                self.addCleanup(first.stop)
                first.wait_for(OPENED)
                during = board.attrs()
                second = Program(board=board)
                self.addCleanup(second.stop)
                second.wait_for(UNABLE + NOT_INITED * 3, stream="stderr")
                self.assertEqual(board.attrs(), during)

                board.write(b"".join(line(seq) for seq in range(count)))
                reports = b"".join(reported(seq) for seq in range(count))
                first.wait_for(reports, timeout=30)

                order = [(first, before), (second, before)] if first_ends_first else \
                    [(second, during), (first, before)]
                for program, settings in order:
                    program.signal(signal.SIGTERM)
                    self.assertEqual(program.wait(), 0)
                    self.assertEqual(board.attrs(), settings)

                self.assertEqual(bytes(first.stdout), OPENING + OPENED + reports)
                self.assertEqual(bytes(first.stderr), b"")
                self.assertEqual(bytes(second.stdout), OPENING + IN_USE)
                self.assertTrue(second.stderr.startswith(UNABLE), bytes(second.stderr[:200]))
                rest = bytes(second.stderr[len(UNABLE):])
                self.assertEqual(rest, NOT_INITED * rest.count(NOT_INITED))


if __name__ == "__main__":
    harness.main()
