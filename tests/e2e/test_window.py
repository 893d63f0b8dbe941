"""The window, its look and every handled way out, on the real binary."""

import os
import re
import signal
import subprocess
import tempfile
import termios
import time
import unittest

import harness
from harness import Board, Program


def x_tool(*args):
    return subprocess.run(args, env={**os.environ, "DISPLAY": harness.display},
                          capture_output=True, text=True, check=True).stdout


# How ImageMagick may name the background colour, grey 200 in every channel.
GREY_200 = ("gray(200)", "grey(200)", "srgb(200,200,200)")
# And the renderer's own clear colour, left when the graphics defaults are not set.
WHITE = ("white", "gray(255)", "grey(255)", "srgb(255,255,255)")


def window_pixels(window_id, points):
    """The (r, g, b) of the window's pixels at the given points, from a screenshot."""
    with tempfile.TemporaryDirectory() as directory:
        shot = os.path.join(directory, "window.png")
        x_tool("import", "-window", window_id, shot)
        colours = []
        for x, y in points:
            text = subprocess.run(["convert", shot, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                                  capture_output=True, text=True, check=True).stdout
            colours.append(text.strip())
        return colours


def settled_pixels(window_id, points, names, timeout=10):
    """The window's colours at the points once all of them are among names,
    as they are after the passes that follow a start or a resize; the last
    ones seen when that does not come within timeout seconds."""
    colours = []

    def all_named():
        colours[:] = window_pixels(window_id, points)
        return all(colour in names for colour in colours)
    harness.wait_until(all_named, timeout, 0.2)
    return colours


class Window(unittest.TestCase):
    def setUp(self):
        self.board = Board()
        self.program = Program(board=self.board)
        self.program.wait_for_start()
        self.window_id = self.program.window()

    def tearDown(self):
        self.program.stop()
        self.board.close()

    def test_window_is_1024_by_768_with_empty_title_and_an_icon(self):
        info = x_tool("xwininfo", "-id", self.window_id)
        self.assertRegex(info, r"Width: 1024\b")
        self.assertRegex(info, r"Height: 768\b")
        for name in ("WM_NAME", "_NET_WM_NAME"):
            title = x_tool("xprop", "-id", self.window_id, name)
            self.assertRegex(title, r'^%s\((UTF8_)?STRING\) = (""|)$' % name)
        icon = x_tool("xprop", "-id", self.window_id, "-notype", "_NET_WM_ICON")
        size = re.search(r"Icon \((\d+) x (\d+)\)", icon)
        self.assertIsNotNone(size, icon)
        self.assertGreater(int(size.group(1)) * int(size.group(2)), 0)

    def test_window_shows_only_grey_200(self):
        corners = [(0, 0), (1023, 0), (0, 767), (1023, 767), (512, 384)]
        for colour in settled_pixels(self.window_id, corners, GREY_200):
            self.assertIn(colour, GREY_200)

    def test_a_resized_window_is_grey_all_over(self):
        for width, height in ((1200, 900), (640, 480)):
            with self.subTest(size=(width, height)):
                self.program.xdotool("windowsize", "--sync", self.window_id, str(width), str(height))
                info = x_tool("xwininfo", "-id", self.window_id)
                self.assertRegex(info, r"Width: %d\b" % width)
                corners = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]
                for colour in settled_pixels(self.window_id, corners, GREY_200):
                    self.assertIn(colour, GREY_200)


class TerminationSignals(unittest.TestCase):
    """The program runs with room for a core, so that a signal it failed to
    catch would leave one where the kernel puts cores. Where no core could
    be seen (piped to a crash collector, say), it gets no room, and the
    tests say that they could not look."""

    def run_and_signal(self, *signals, board=None):
        """The exit status after the signals, sent once the window is up, and
        what the run left behind: files in its directory, and cores wherever
        the kernel puts them (kept in self.cores_found, then removed)."""
        with Board() as own_board, tempfile.TemporaryDirectory() as directory:
            cores = harness.Cores(directory)
            self.cores_unseen = cores.unseen
            program = Program(board=board or own_board, cwd=directory, dump_core=not cores.unseen)
            try:
                program.wait_for(b"sucessfully @ 9600 bps")
                program.window()
                for number in signals:
                    program.signal(number)
                status = program.wait()
            finally:
                program.stop()
            self.cores_found = [] if cores.unseen else cores.new(program.proc.pid)
            left = sorted(set(self.cores_found) | {os.path.join(directory, name) for name in os.listdir(directory)})
            for core in self.cores_found:
                os.remove(core)
        return status, left

    def skip_if_cores_unseen(self):
        if self.cores_unseen:
            self.skipTest("the exit statuses are right, but no core could be looked for: " + self.cores_unseen)

    def test_each_termination_signal_ends_with_status_0(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGABRT):
            with self.subTest(signal=signal.Signals(number).name):
                self.assertEqual(self.run_and_signal(number), (0, []))
        self.skip_if_cores_unseen()

    def test_two_signals_at_once_end_it_once_with_status_0(self):
        self.assertEqual(self.run_and_signal(signal.SIGTERM, signal.SIGINT), (0, []))
        self.assertEqual(self.run_and_signal(signal.SIGQUIT, signal.SIGQUIT), (0, []))
        self.skip_if_cores_unseen()

    def test_a_crash_leaves_a_core_where_the_others_look_and_the_port_keeps_its_settings(self):
        with Board() as board:
            before = board.attrs()
            status, left = self.run_and_signal(signal.SIGSEGV, board=board)
            after = board.attrs()
        self.assertEqual(status, -signal.SIGSEGV)
        self.assertEqual(after[4:6], [termios.B9600, termios.B9600])
        self.assertNotEqual(after, before)
        if self.cores_unseen:
            self.skipTest("the crash ended the program, but its core could not be looked for: " + self.cores_unseen)
        self.assertEqual(len(self.cores_found), 1, left)
        self.assertEqual(left, self.cores_found)


class StartUp(unittest.TestCase):
    def test_no_display_reports_glfw_error_and_ends_with_status_1(self):
        started = time.monotonic()
        program = Program(env={"DISPLAY": ""}, private_dev=False)
        status = program.wait(timeout=5)
        self.assertLess(time.monotonic() - started, 5)
        self.assertEqual(status, 1)
        lines = program.stderr.decode().splitlines()
        self.assertEqual(len(lines), 2, lines)
        self.assertRegex(lines[0], r"^\[ error \] ofAppGLFWWindow: \d+: .+")
        self.assertEqual(lines[1], "[ error ] ofAppGLFWWindow: couldn't init GLFW")
        self.assertEqual(program.stdout, b"")

    def test_a_server_without_glx_gives_the_window_lines_and_status_1(self):
        server = harness.Xvfb("-extension", "GLX")
        try:
            program = Program(env={"DISPLAY": server.display}, private_dev=False)
            status = program.wait(timeout=10)
        finally:
            server.stop()
        self.assertEqual(status, 1)
        lines = program.stderr.decode().splitlines()
        self.assertEqual(len(lines), 3, lines)
        self.assertRegex(lines[0], r"^\[ error \] ofAppGLFWWindow: \d+: .+")
        self.assertEqual(lines[1:], ["[ error ] ofAppGLFWWindow: couldn't create GLFW window",
                                     "[ error ] ofAppGLFWWindow: couldn't create window"])
        self.assertEqual(program.stdout, b"")

    def test_a_failed_glew_is_reported_and_the_program_goes_on_clearing_to_white(self):
        # Mesa then reports OpenGL 1.0, which GLEW refuses.
        with Board() as board, Program(board=board, env={"MESA_GL_VERSION_OVERRIDE": "1.0"}) as program:
            program.wait_for(b"sucessfully @ 9600 bps")
            board.write(b'{"btnA":1}\n')
            program.wait_for(b"parsingSuccessful: 1\n[notice ] btnA: 1\n")
            corners = [(0, 0), (1023, 0), (0, 767), (1023, 767), (512, 384)]
            for colour in settled_pixels(program.window(), corners, WHITE):
                self.assertIn(colour, WHITE)
            program.signal(signal.SIGTERM)
            self.assertEqual(program.wait(), 0)
        self.assertEqual(program.stderr.decode().splitlines(),
                         ["[ error ] ofAppRunner: couldn't init GLEW: GL 1.1 and up are not supported"])

    def test_arguments_are_ignored(self):
        outputs = []
        for args in ((), ("--help", "-x", "/dev/ttyS0")):
            with Board() as board, Program(board=board, args=args) as program:
                program.wait_for(b"sucessfully @ 9600 bps")
                program.focus()
                program.xdotool("key", "Escape")
                self.assertEqual(program.wait(), 0)
                outputs.append((bytes(program.stdout), bytes(program.stderr)))
        self.assertEqual(outputs[0], outputs[1])


class ClosedStandardOutput(unittest.TestCase):
    def test_a_closed_standard_output_does_not_end_the_program(self):
        with Board() as board:
            program = Program(board=board, closed_stdout=True)
            program.window()
            board.write(b'{"btnA":1}\n' * 20)
            time.sleep(1)
            self.assertIsNone(program.proc.poll(), "the program ended on a closed standard output")
            program.signal(signal.SIGTERM)
            self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    harness.main()
