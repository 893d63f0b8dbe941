"""Items dropped on the window by a real drag-and-drop source (XDND, as a
file manager or a browser drops): one dragEvent per drop, its files in the
list's order, each the path that the item names, at the drop's position."""

import os
import subprocess
import unittest

import harness
from harness import Program

PROBE = os.environ.get("QUILLMERE_INPUT_PROBE", "")
SOURCE = os.environ.get("QUILLMERE_XDND_SOURCE", "")

# Where the items are let go, in screen coordinates.
DROP_X, DROP_Y = 300, 200

DROPS = [
    ("three files, in order",
     ["file:///tmp/one.txt", "file:///home/user/two%20words.txt", "file://localhost/tmp/three"],
     ["/tmp/one.txt", "/home/user/two words.txt", "/tmp/three"]),
    ("items that are not file URIs",
     ["http://example.com/dir/page.html", "file:/tmp/y", "https://example.com:8080/a/b?q=1#top"],
     ["/dir/page.html", "/tmp/y", "/a/b"]),
    ("a file whose name holds %, ? and #",
     ["file:///tmp/100%25%3Fdone%23.txt"],
     ["/tmp/100%?done#.txt"]),
]


class Drop(unittest.TestCase):
    def setUp(self):
        for tool in (PROBE, SOURCE):
            if not os.access(tool, os.X_OK):
                self.skipTest("the input probe or the drag-and-drop source was not built")

    def window_origin(self, window_id):
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window_id],
                                  env={**os.environ, "DISPLAY": harness.display},
                                  capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split())
        return int(values["X"]), int(values["Y"])

    def test_each_drop_is_one_event_with_the_paths_its_items_name(self):
        program = Program(program=PROBE, private_dev=False)
        self.addCleanup(program.stop)
        program.wait_for(b"setup\n")
        window_id = program.window()
        x, y = self.window_origin(window_id)
        expected = []
        for name, uris, paths in DROPS:
            with self.subTest(name):
                dropped = subprocess.run([SOURCE, window_id, str(DROP_X), str(DROP_Y), *uris],
                                         env={**os.environ, "DISPLAY": harness.display},
                                         capture_output=True, text=True, timeout=20)
                self.assertEqual(dropped.returncode, 0, dropped.stderr)
                expected += ["dragEvent %d %d 0 %d" % (DROP_X - x, DROP_Y - y, len(paths))]
                expected += ["file " + path for path in paths]
        program.wait_for(("file " + DROPS[-1][2][-1] + "\n").encode())
        lines = program.stdout.decode().splitlines()
        self.assertEqual(lines[lines.index("setup") + 1:], expected)


if __name__ == "__main__":
    harness.main()
