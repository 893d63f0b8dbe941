"""Shared pieces of the end-to-end tests: an X server of their own, a
pseudo-terminal standing in for the board, and the real quillmere binary run
in a private /dev where that pseudo-terminal is /dev/ttyACM0.

A test script calls harness.main(); it runs the script's unittest cases and
exits 77 (skipped) when what they need cannot be had here.
"""

import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import termios
import threading
import time
import tty
import unittest

SOURCE_DIR = os.environ.get(
    "QUILLMERE_SOURCE_DIR",
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
PRIVATE_DEV = os.path.join(SOURCE_DIR, "tools", "private-dev")
SKIPPED = 77

binary = None   # set by main() from --binary
display = None  # the DISPLAY of the script's own Xvfb


def skip(reason):
    print("SKIP: " + reason, file=sys.stderr)
    sys.exit(SKIPPED)


def wait_until(condition, timeout, interval=0.02):
    """Polls condition until it returns something true; returns that or None."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def read_line(fd, timeout):
    """Reads fd up to its first line feed; the text before it, or None when
    the line is not complete within timeout seconds or the writer ends first."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            return None
        chunk = os.read(fd, 64)
        if not chunk:
            return None
        data += chunk
    return data.split(b"\n", 1)[0].decode()


class Xvfb:
    """An X server of the caller's own, on the first display number free.

    Xvfb writes the number it took to -displayfd, and the line feed after it
    in a write of its own; the pipe stays open until both have come, or the
    server dies trying to write to a pipe nobody reads."""

    def __init__(self, *extra_args):
        if not shutil.which("Xvfb"):
            skip("Xvfb is not installed")
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             *extra_args],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = read_line(read_end, 10)
        os.close(read_end)
        if not number:
            self.proc.kill()
            self.proc.wait()
            skip("Xvfb did not announce a display within 10 s")
        self.display = ":" + number

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


class Board:
    """A pseudo-terminal: the test writes to its master as the board would;
    the program opens its slave. What the terminal echoes back is drained so
    that it never fills up."""

    def __init__(self, raw=False, drain_echo=True):
        self.master, self.slave = os.openpty()
        self.slave_path = os.ttyname(self.slave)
        if raw:
            tty.setraw(self.slave)
        self.echo = bytearray()
        self._stop = False
        self._drain = None
        if drain_echo:
            self._drain = threading.Thread(target=self._drain_echo, daemon=True)
            self._drain.start()

    def _drain_echo(self):
        while not self._stop:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if ready:
                try:
                    self.echo += os.read(self.master, 65536)
                except OSError:
                    return

    def write(self, data):
        view = memoryview(data)
        while view:
            try:
                written = os.write(self.master, view)
            except BlockingIOError:
                time.sleep(0.001)
                continue
            view = view[written:]

    def attrs(self):
        return termios.tcgetattr(self.slave)

    def hang_up(self):
        """Closes the master, as when the board is unplugged."""
        self._stop = True
        if self._drain:
            self._drain.join()
        os.close(self.master)
        self.master = None

    def close(self):
        if self.master is not None:
            self.hang_up()
        os.close(self.slave)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Program:
    """The real binary in a private /dev, on the script's Xvfb.

    board: a Board whose slave stands at /dev/ttyACM0 (None: no such device).
    entries: further /dev names for tools/private-dev ("ttyS0", "x:dir", "y:link").
    private_dev: False runs the binary directly, for cases that never reach the port.
    program: another executable to run in quillmere's place (a test probe).
    closed_stdout: standard output is a pipe whose reader has already gone.
    shell: a sh command line run in the program's place (inside its private
        /dev), with the program and its arguments as "$@": 'exec "$@" >&-'
        starts it with standard output closed.
    stdout: where standard output goes instead of a pipe that is collected
        (a descriptor or a file object), as for subprocess.Popen.
    """

    def __init__(self, board=None, entries=(), args=(), env=None, private_dev=True, cwd=None,
                 program=None, closed_stdout=False, shell=None, stdout=None):
        command = [program or binary, *args]
        if shell is not None:
            command = ["sh", "-c", shell, "quillmere-shell", *command]
        if private_dev:
            prefix = [PRIVATE_DEV]
            if board is not None:
                prefix += ["--board", board.slave_path]
            for entry in entries:
                prefix += ["--entry", entry]
            command = prefix + ["--"] + command
        environment = dict(os.environ)
        environment["DISPLAY"] = display
        environment.update(env or {})
        self.stdout = bytearray()
        self.stderr = bytearray()
        if stdout is None:
            stdout = subprocess.PIPE
        if closed_stdout:
            read_end, stdout = os.pipe()
            os.close(read_end)
        self.proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=stdout,
                                     stderr=subprocess.PIPE, env=environment, cwd=cwd)
        if closed_stdout:
            os.close(stdout)
        streams = [(self.proc.stderr, self.stderr)]
        if self.proc.stdout:
            streams.append((self.proc.stdout, self.stdout))
        self._readers = [threading.Thread(target=self._collect, args=stream, daemon=True)
                         for stream in streams]
        for reader in self._readers:
            reader.start()

    @staticmethod
    def _collect(stream, buffer):
        while True:
            chunk = stream.read1(65536)
            if not chunk:
                return
            buffer += chunk

    def wait_for(self, text, stream="stdout", timeout=10.0):
        """Waits until the stream holds text (bytes); fails the test if it does not."""
        buffer = self.stdout if stream == "stdout" else self.stderr

        def settled():
            ended = self.proc.poll() is not None and not any(r.is_alive() for r in self._readers)
            return text in buffer or ended

        wait_until(settled, timeout)
        if text not in buffer:
            raise AssertionError("%r did not appear on %s within %ss; stdout=%r stderr=%r"
                                 % (text, stream, timeout, bytes(self.stdout[-2000:]),
                                    bytes(self.stderr[-2000:])))

    def wait_for_start(self, timeout=15.0):
        """Waits until setup has run: the open attempt has been logged."""
        self.wait_for(b"opening /dev/ttyACM0 @ 9600 bps", timeout=timeout)

    def window(self, timeout=10.0):
        """The id of the program's window, found by its process id, once it is mapped."""
        def search():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                                   env={**os.environ, "DISPLAY": display},
                                   capture_output=True, text=True)
            ids = found.stdout.split()
            return ids[0] if ids else None
        window_id = wait_until(search, timeout, 0.1)
        if not window_id:
            raise AssertionError("the program's window did not appear")
        return window_id

    def focus(self, timeout=10.0):
        """Gives the program's window the keyboard focus; returns its id."""
        window_id = self.window(timeout)

        def focused():
            return subprocess.run(["xdotool", "windowfocus", "--sync", window_id],
                                  env={**os.environ, "DISPLAY": display},
                                  capture_output=True).returncode == 0
        if not wait_until(focused, timeout, 0.1):
            raise AssertionError("the window never took the focus")
        return window_id

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display}, check=True,
                       capture_output=True)

    def signal(self, number):
        self.proc.send_signal(number)

    def wait(self, timeout=15.0):
        """Waits for the end; returns the exit status (negative: killed by that signal)."""
        try:
            status = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the program did not end within %ss" % timeout)
        self._finish_reading()
        return status

    def _finish_reading(self):
        for reader in self._readers:
            reader.join(5)
        for stream in (self.proc.stdout, self.proc.stderr):
            if stream:
                stream.close()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if not self.proc.stderr.closed:
            self._finish_reading()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def main():
    global binary, display
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    options, rest = parser.parse_known_args()
    binary = os.path.abspath(options.binary)
    if not shutil.which("xdotool"):
        skip("xdotool is not installed")
    check = subprocess.run([PRIVATE_DEV, "--", "true"], capture_output=True, text=True)
    if check.returncode != 0:
        skip(check.stderr.strip() or "no private /dev can be made here")
    server = Xvfb()
    display = server.display
    try:
        program = unittest.main(module="__main__", argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    finally:
        server.stop()
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0)
