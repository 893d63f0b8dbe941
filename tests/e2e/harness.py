"""Shared pieces of the end-to-end tests: an X server of their own, a
pseudo-terminal standing in for the board, and the real quillmere binary run
in a private /dev where that pseudo-terminal is /dev/ttyACM0.

A test script calls harness.main(); it runs the script's unittest cases and
exits 77 (skipped) when what they need cannot be had here.
"""

import argparse
import fcntl
import os
import re
import resource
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
# The core size limit of a child that may dump one: enough for the kernel to
# leave a file where it puts cores, small enough that crashes in parallel runs
# cost little disk. Below a page the kernel writes no core at all.
CORE_LIMIT = 1 << 20
SMALLEST_CORE = 4096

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


def core_limit():
    """The core size limit a child can be given here: CORE_LIMIT, or the hard limit when lower."""
    hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
    return CORE_LIMIT if hard == resource.RLIM_INFINITY else min(hard, CORE_LIMIT)


class Cores:
    """Where the kernel leaves the core of a child that ran in cwd with
    dump_core (from kernel.core_pattern), and the cores that came there since
    this watch began.

    unseen: why no core could be seen here, or None. Cores piped to a
    program (systemd-coredump, apport) are kept where a test cannot look."""

    def __init__(self, cwd):
        self.unseen = None
        with open("/proc/sys/kernel/core_pattern") as setting:
            pattern = setting.read().rstrip("\n")
        with open("/proc/sys/kernel/core_uses_pid") as setting:
            uses_pid = setting.read().strip() == "1"
        directory, self._name = os.path.split(pattern)
        self.directory = os.path.join(cwd, directory)
        if core_limit() < SMALLEST_CORE:
            self.unseen = "the hard core size limit (%d bytes) leaves no room for a core" % core_limit()
        elif pattern.startswith("|"):
            self.unseen = "kernel.core_pattern pipes cores to %s" % pattern[1:].split()[0]
        elif not self._name:
            self.unseen = "kernel.core_pattern (%r) names no file" % pattern
        elif "%" in directory:
            self.unseen = "kernel.core_pattern (%r) puts cores in a directory that depends on the process" % pattern
        elif not os.access(self.directory, os.W_OK):
            self.unseen = "the core directory %s cannot be written" % self.directory
        if self.unseen:
            return
        if uses_pid and "%p" not in self._name:
            self._name += ".%p"
        self._before = self._listing()

    def _listing(self):
        listing = {}
        for entry in os.scandir(self.directory):
            if entry.is_file(follow_symlinks=False):
                status = entry.stat(follow_symlinks=False)
                listing[entry.name] = (status.st_ino, status.st_mtime_ns)
        return listing

    def _name_of(self, pid):
        """The file names the kernel may give the core of process pid."""
        expression = ""
        for piece in re.split(r"(%.)", self._name):
            if piece == "%%":
                expression += "%"
            elif piece == "%p":
                expression += str(pid)
            elif piece.startswith("%"):
                expression += ".*"  # the time, the host, the program's name and the like
            else:
                expression += re.escape(piece)
        return re.compile(expression)

    def new(self, pid):
        """The paths of the cores of process pid that came since the watch began."""
        name = self._name_of(pid)
        return sorted(os.path.join(self.directory, entry) for entry, stamp in self._listing().items()
                      if name.fullmatch(entry) and self._before.get(entry) != stamp)


class Xvfb:
    """An X server of the caller's own, on the first display number free.

    Xvfb writes the number it took to -displayfd, and the line feed after it
    in a write of its own; the pipe stays open until both have come, or the
    server dies trying to write to a pipe nobody reads.

    -noreset: by default the server resets each time its last client leaves,
    and a client that connects during that reset (the program, while a test
    polls for its window with xdotool) is dropped: "Failed to open display"."""

    def __init__(self, *extra_args):
        if not shutil.which("Xvfb"):
            skip("Xvfb is not installed")
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", *extra_args],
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
    dump_core: a crash leaves a core of up to CORE_LIMIT bytes (Cores tells where).
    terminal: a Board whose slave becomes standard input and the controlling
        terminal, in a session of the program's own, as in a terminal window.
    """

    def __init__(self, board=None, entries=(), args=(), env=None, private_dev=True, cwd=None,
                 program=None, closed_stdout=False, shell=None, stdout=None, dump_core=False,
                 terminal=None):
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
        if dump_core:
            # Only the soft limit, which every process may raise up to the hard one.
            command = ["prlimit", "--core=%d:" % core_limit(), "--"] + command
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
        session = {}
        if terminal is not None:
            session = dict(start_new_session=True,
                           preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.proc = subprocess.Popen(command, stdout=stdout, stderr=subprocess.PIPE, env=environment, cwd=cwd,
                                     stdin=subprocess.DEVNULL if terminal is None else terminal.slave,
                                     **session)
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
    # Only a namespace that cannot be had is a reason to skip; a private /dev
    # that fails once made is a fault.
    check = subprocess.run([PRIVATE_DEV, "--", "true"], capture_output=True, text=True)
    if check.returncode == SKIPPED:
        skip(check.stderr.strip())
    if check.returncode != 0:
        sys.exit("private-dev failed (%d): %s" % (check.returncode, check.stderr.strip()))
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
