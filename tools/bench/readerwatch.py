"""What the measuring scripts watch of a running reader of the board's port:
its main thread's CPU time, its peak memory, and when its "btnA" entries
arrive on its standard output."""

import os
import threading
import time

MARK = b"btnA: "  # the entry, not the echoed line's "btnA":
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """CPU time of the reader's main thread, where it reads and reports. The
    graphics driver's rendering threads are left out: they render frames as
    fast as they can whatever the reader does, so their time is no cost of
    the lines."""
    with open("/proc/%d/task/%d/stat" % (pid, pid)) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class MarkTimes:
    """Arrival time of each "btnA" on the reader's standard output."""

    def __init__(self, program):
        self.program = program
        self.times = []
        self.seen = 0
        self._stop = False
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _watch(self):
        scanned = 0
        while not self._stop:
            buffer = self.program.stdout
            end = len(buffer)
            if end > scanned:
                # Back off by one mark's length so a mark split over reads is found.
                start = max(0, scanned - len(MARK) + 1)
                count = bytes(buffer[start:end]).count(MARK)
                now = time.monotonic()
                self.times.extend([now] * count)
                scanned = end
            time.sleep(0.0002)

    def stop(self):
        self._stop = True
        self._thread.join()
