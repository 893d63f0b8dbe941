"""Standard streams under abuse, through the real binary in a private /dev: a
stream closed as a descriptor, standard output a pipe nobody reads, standard
output on a full disk. Each time the program runs as usual, ends with status
0 on SIGTERM with the port's settings put back, and loses only what could not
be written."""

import array
import fcntl
import os
import shlex
import signal
import tempfile
import termios
import threading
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


def waiting_bytes(fd):
    count = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, count)
    return count[0]


def blocked_writing_stdout(pid):
    """Whether the process's main thread sleeps in a write to descriptor 1."""
    with open("/proc/%d/syscall" % pid) as syscall, open("/proc/%d/stat" % pid) as stat:
        call = syscall.read().split()
        state = stat.read().rsplit(")", 1)[1].split()[0]
    return call[:2] == ["1", "0x1"] and state == "S"


class Feeder:
    """Sends numbered lines to the board until stopped, never blocking, a few
    milliseconds apart: a pass drains the port for as long as bytes keep
    coming, and reports its lines only once it ends."""

    def __init__(self, board):
        self.board = board
        self.sent = 0
        self._stop = threading.Event()
        os.set_blocking(board.master, False)
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    @staticmethod
    def line(seq):
        # Long enough to fill the pipe soon; each report's writes stay within
        # the size a pipe takes whole or not at all.
        return b'{"btnA":%d,"seq":%d,"pad":"%s"}\n' % (seq % 2, seq, b"x" * 400)

    def _run(self):
        while not self._stop.is_set():
            view = memoryview(self.line(self.sent))
            while view and not self._stop.is_set():
                try:
                    view = view[os.write(self.board.master, view):]
                except BlockingIOError:
                    self._stop.wait(0.005)
            if not view:
                self.sent += 1
                self._stop.wait(0.005)

    def stop(self):
        self._stop.set()
        self._thread.join()


class StalledPipe(unittest.TestCase):
    """Standard output a pipe that nobody reads: once it is full, the write
    blocks; SIGTERM still ends the program within the pass."""

    def test_a_termination_signal_ends_a_blocked_write(self):
        cases = [  # signal, exit status, whether the settings are put back
            (signal.SIGTERM, 0, True),
            (signal.SIGUSR1, -signal.SIGUSR1, False),
        ]
        for number, status, put_back in cases:
            # Raw, so that the count of waiting bytes stays cheap and each pass
            # drains the port quickly between two lines.
            with self.subTest(signal=signal.Signals(number).name), Board(raw=True) as board:
                read_end, write_end = os.pipe()
                self.addCleanup(os.close, read_end)
                before = board.attrs()
                program = Program(board=board, stdout=write_end)
                os.close(write_end)
                self.addCleanup(program.stop)
                feeder = Feeder(board)
                try:
                    pid = program.proc.pid
                    blocked = harness.wait_until(
                        lambda: waiting_bytes(read_end) > 32768 and blocked_writing_stdout(pid), 60)
                except PermissionError as error:
                    self.skipTest("cannot see where the program waits: %s" % error)
                finally:
                    feeder.stop()
                self.assertTrue(blocked, "the program never blocked on the full pipe")
                during = board.attrs()
                program.signal(number)
                self.assertEqual(program.wait(), status)
                self.assertEqual(board.attrs(), before if put_back else during)
                self.assertEqual(bytes(program.stderr), b"")
                # What the pipe holds is the start of the reports, cut between two writes.
                stalled = os.read(read_end, 1 << 20)
                self.assertGreater(len(stalled), 32768)
                expected = OPENING + OPENED + b"".join(
                    reported(Feeder.line(seq), b"%d" % (seq % 2)) for seq in range(feeder.sent))
                self.assertTrue(expected.startswith(stalled), stalled[-300:])
                self.assertTrue(stalled.endswith(b"\n"), stalled[-300:])

    def test_a_burst_of_termination_signals_ends_it_once_with_status_0(self):
        # Every blocking call the loop and the exit make (X, GLFW, the port)
        # is interrupted over and over and must go on as before.
        with Board() as board:
            before = board.attrs()
            program = Program(board=board)
            self.addCleanup(program.stop)
            program.wait_for(OPENED)
            board.write(GOOD_LINE * 20)
            program.wait_for(reported(GOOD_LINE, b"1") * 20)
            sent = 0
            while program.proc.poll() is None:
                program.signal(signal.SIGTERM)
                sent += 1
            self.assertEqual(program.wait(), 0)
            self.assertGreater(sent, 1)
            self.assertEqual(board.attrs(), before)
            self.assertEqual(bytes(program.stdout), OPENING + OPENED + reported(GOOD_LINE, b"1") * 20)
            self.assertEqual(bytes(program.stderr), b"")


class FullDisk(unittest.TestCase):
    """Standard output a file on a full disk (a small tmpfs of the program's
    own mount namespace): the reports of that time are lost, and once space
    is freed the later ones arrive in the file."""

    def test_later_reports_arrive_once_space_is_freed(self):
        directory = tempfile.mkdtemp(prefix="quillmere-full.")
        self.addCleanup(os.rmdir, directory)
        place = shlex.quote(directory)
        shell = ("mount -n -t tmpfs -o size=64k quillmere-full %s && "
                 "{ dd if=/dev/zero of=%s/filler bs=4096 2>/dev/null; true; } && "
                 'exec "$@" >%s/stdout' % (place, place, place))
        with Board() as board:
            before = board.attrs()
            program = Program(board=board, shell=shell)
            self.addCleanup(program.stop)
            # The program's mount namespace, seen from here.
            inside = "/proc/%d/root%s" % (program.proc.pid, directory)
            output = os.path.join(inside, "stdout")
            self.assertTrue(harness.wait_until(lambda: os.path.exists(output), 15), "no output file")
            self.assertEqual(os.statvfs(inside).f_bavail, 0)

            first = b'{"btnA":1}\n'
            board.write(first + BAD_LINE)
            program.wait_for(BAD_ENTRY, stream="stderr")
            self.assertEqual(os.path.getsize(output), 0)

            os.unlink(os.path.join(inside, "filler"))
            second = b'{"btnA":2}\n'
            board.write(second + BAD_LINE)
            program.wait_for(BAD_ENTRY * 2, stream="stderr")
            expected = reported(second, b"2") + reported_failed(BAD_LINE)

            def written():
                with open(output, "rb") as file:
                    return file.read()
            harness.wait_until(lambda: written() == expected, 10)
            self.assertEqual(written(), expected)

            end_with_sigterm(self, program)
            self.assertEqual(board.attrs(), before)
            self.assertEqual(bytes(program.stderr), BAD_ENTRY * 2)


if __name__ == "__main__":
    harness.main()
