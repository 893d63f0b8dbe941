"""Key codes that reach the application for real key events, under the
keyboard layouts us, us+ru with the second group locked, de and fr: the
character the key makes under the state of its own event, group and level 3
included, and the sequences whose codes depend on when modifiers go."""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import unittest

import harness
from harness import Program

PROBE = os.environ.get("QUILLMERE_INPUT_PROBE", "")

# X key codes of the keys (the server's evdev numbering), whatever the layout.
ESCAPE, DIGIT_1, Q, E, A = 9, 10, 24, 26, 38
CONTROL, SHIFT, ALT_GR = 37, 50, 108
CAPS_LOCK, NUM_LOCK, KEYPAD_1 = 66, 77, 87

# The codes a modifier key gives: the side-neutral one, then its own.
MODIFIER_CODES = {SHIFT: (2304, 2305), CONTROL: (768, 769), ALT_GR: (1280, 1282)}


class XServer:
    """The test's own connection to the X server: key and button events made
    by the XTEST extension, as a keyboard makes them, and the keyboard group.
    (xdotool cannot stand in: the keys it sends arrive in the first group
    whatever group is locked.)"""

    def __init__(self):
        names = {name: ctypes.util.find_library(name) for name in ("X11", "Xtst")}
        if not all(names.values()):
            raise unittest.SkipTest("libX11 or libXtst is not installed")
        self.x11 = ctypes.CDLL(names["X11"])
        self.xtst = ctypes.CDLL(names["Xtst"])
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
        self.x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        for function in ("XTestFakeKeyEvent", "XTestFakeButtonEvent"):
            getattr(self.xtst, function).argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                     ctypes.c_ulong]
        self.connection = self.x11.XOpenDisplay(harness.display.encode())
        if not self.connection:
            raise AssertionError("cannot connect to " + harness.display)

    def keys(self, *steps):
        """Presses (+KEYCODE) and releases (-KEYCODE), in order, each 2 ms
        after the one before (GLFW takes two presses of a key in the same
        millisecond for one); returns once the server has made the events."""
        for step in steps:
            self.xtst.XTestFakeKeyEvent(self.connection, abs(step), step > 0, 2)
        self.x11.XSync(self.connection, 0)

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.connection, number, down, 2)
        self.x11.XSync(self.connection, 0)

    def lock_group(self, group):
        XKB_USE_CORE_KBD = 0x100
        self.x11.XkbLockGroup(self.connection, XKB_USE_CORE_KBD, group)
        self.x11.XSync(self.connection, 0)

    def take_focus_away(self):
        """Gives the keyboard focus to no window, as a click on another program would take it."""
        NONE, REVERT_TO_NONE, CURRENT_TIME = 0, 0, 0
        self.x11.XSetInputFocus(self.connection, NONE, REVERT_TO_NONE, CURRENT_TIME)
        self.x11.XSync(self.connection, 0)

    def close(self):
        self.x11.XCloseDisplay(self.connection)


def tap(key, *modifiers):
    """Modifiers pressed in order, the key pressed and let go, the modifiers let go in reverse."""
    return [*modifiers, key, -key, *(-m for m in reversed(modifiers))]


def expected_codes(key, code, *modifiers):
    """What a tap gives: each modifier's two codes, the key's code at its press and at its release."""
    lines = []
    for modifier in modifiers:
        lines += ["keyPressed %d" % c for c in MODIFIER_CODES[modifier]]
    lines += ["keyPressed %d" % code, "keyReleased %d" % code]
    for modifier in reversed(modifiers):
        lines += ["keyReleased %d" % c for c in MODIFIER_CODES[modifier]]
    return lines


# (what is tapped, modifiers held) -> the code under us, us+ru (group 2), de, fr.
# Lock keys give -1; after "Num Lock" and "Caps Lock" the lock stays on for
# the rows that follow, until the same key is tapped again.
LAYOUTS = ("us", "us,ru", "de", "fr")
KEY_TABLE = [
    ("Q", Q, (), (113, 1081, 113, 97)),
    ("Shift Q", Q, (SHIFT,), (81, 1049, 81, 65)),
    ("E", E, (), (101, 1091, 101, 101)),
    ("Shift E", E, (SHIFT,), (69, 1059, 69, 69)),
    ("A", A, (), (97, 1092, 97, 113)),
    ("Shift A", A, (SHIFT,), (65, 1060, 65, 81)),
    ("AltGr Q", Q, (ALT_GR,), (113, 1081, 64, 230)),
    ("AltGr E", E, (ALT_GR,), (101, 1091, 8364, 8364)),
    ("Control Q", Q, (CONTROL,), (113, 1081, 113, 97)),
    ("1", DIGIT_1, (), (49, 49, 49, 38)),
    ("Shift 1", DIGIT_1, (SHIFT,), (33, 33, 33, 49)),
    ("keypad 1, Num Lock off", KEYPAD_1, (), (-1, -1, -1, -1)),
    ("Num Lock", NUM_LOCK, (), (-1, -1, -1, -1)),
    ("keypad 1, Num Lock on", KEYPAD_1, (), (49, 49, 49, 49)),
    ("keypad 1, Num Lock on, Shift", KEYPAD_1, (SHIFT,), (-1, -1, -1, -1)),
    ("Num Lock off again", NUM_LOCK, (), (-1, -1, -1, -1)),
    ("Caps Lock", CAPS_LOCK, (), (-1, -1, -1, -1)),
    ("Caps Lock Q", Q, (), (81, 1049, 81, 65)),
    ("Caps Lock Shift Q", Q, (SHIFT,), (113, 1081, 113, 97)),
    ("Caps Lock 1", DIGIT_1, (), (49, 49, 49, 38)),
    ("Caps Lock off again", CAPS_LOCK, (), (-1, -1, -1, -1)),
]


class KeyLayouts(unittest.TestCase):
    def setUp(self):
        if not os.access(PROBE, os.X_OK):
            self.skipTest("the input probe was not built")
        if not shutil.which("setxkbmap"):
            self.skipTest("setxkbmap is not installed (x11-xkb-utils)")
        self.x = XServer()
        self.addCleanup(self.x.close)

    def layout(self, layouts, group=0):
        subprocess.run(["setxkbmap", "-display", harness.display, "-layout", layouts], check=True)
        # The locked group outlives a new map, so it is set every time.
        self.x.lock_group(group)

    def start(self):
        program = Program(program=PROBE, private_dev=False)
        self.addCleanup(program.stop)
        program.wait_for(b"setup\n")
        program.focus()
        return program

    def lines(self, program):
        return program.stdout.decode().splitlines()

    def finish(self, program):
        """Escape ends the probe; its lines from after setup up to Escape's press."""
        self.x.keys(ESCAPE, -ESCAPE)
        self.assertEqual(program.wait(), 0)
        lines = self.lines(program)
        return lines[lines.index("setup") + 1:lines.index("keyPressed 27") + 1]

    def test_key_table_under_each_layout(self):
        for column, layouts in enumerate(LAYOUTS):
            with self.subTest(layout=layouts):
                self.layout(layouts, group=1 if "," in layouts else 0)
                program = self.start()
                expected = []
                for name, key, modifiers, codes in KEY_TABLE:
                    self.x.keys(*tap(key, *modifiers))
                    expected += expected_codes(key, codes[column], *modifiers)
                self.assertEqual(self.finish(program), expected + ["keyPressed 27"])

    def test_num_lock_on_another_modifier(self):
        """Num Lock as the server maps it: here on Mod3, where no program can assume Mod2."""
        self.layout("us")
        subprocess.run(["xkbcomp", "-w", "0", "-", harness.display],
                       input=NUM_LOCK_ON_MOD3, text=True, check=True, capture_output=True)
        program = self.start()
        self.x.keys(*tap(KEYPAD_1), *tap(NUM_LOCK), *tap(KEYPAD_1), *tap(NUM_LOCK), *tap(KEYPAD_1))
        self.assertEqual(self.finish(program), [
            "keyPressed -1", "keyReleased -1",
            "keyPressed -1", "keyReleased -1",
            "keyPressed 49", "keyReleased 49",
            "keyPressed -1", "keyReleased -1",
            "keyPressed -1", "keyReleased -1",
            "keyPressed 27"])

    def shift_a_sequence(self):
        return [SHIFT, A, -SHIFT, -A]

    SHIFT_A_CODES = ["keyPressed 2304", "keyPressed 2305", "keyPressed 65",
                     "keyReleased 2304", "keyReleased 2305", "keyReleased 97"]

    def test_shift_let_go_before_a(self):
        self.layout("us")
        program = self.start()
        self.x.keys(*self.shift_a_sequence())
        self.assertEqual(self.finish(program), self.SHIFT_A_CODES + ["keyPressed 27"])

    def test_shift_let_go_before_a_within_one_intake(self):
        """All four events wait for the same intake: each still gets the
        state of its own event, not the state when the intake handles it."""
        self.layout("us,ru", group=1)
        program = self.start()
        program.signal(signal.SIGUSR1)
        program.wait_for(b"held\n")
        # Group 2 is let go too, before any of the keys is handled.
        self.x.keys(*self.shift_a_sequence())
        self.x.lock_group(0)
        self.x.keys(A, -A)
        program.signal(signal.SIGUSR2)
        program.wait_for(b"pass\n")
        lines = self.lines(program)
        intake = lines[lines.index("intake") + 1:lines.index("pass")]
        self.assertEqual(intake, ["keyPressed 2304", "keyPressed 2305", "keyPressed 1060",
                                  "keyReleased 2304", "keyReleased 2305", "keyReleased 1092",
                                  "keyPressed 97", "keyReleased 97"])

    def test_a_held_down_repeats_then_one_release(self):
        self.layout("us")
        program = self.start()
        self.x.keys(A)
        # The server's automatic repeat starts after its delay (660 ms by default).
        harness.wait_until(lambda: self.lines(program).count("keyPressed 97") >= 3, 10)
        self.x.keys(-A)
        codes = self.finish(program)
        self.assertGreaterEqual(len(codes), 5)
        self.assertEqual(codes, ["keyPressed 97"] * (len(codes) - 2) + ["keyReleased 97", "keyPressed 27"])

    def test_focus_loss_releases_held_keys_with_minus_one(self):
        self.layout("us")
        program = self.start()
        window_id = program.window()
        program.xdotool("mousemove", "--window", window_id, "20", "30")
        self.x.keys(SHIFT, A, DIGIT_1)
        self.x.button(1, True)
        self.addCleanup(self.x.keys, -DIGIT_1, -A, -SHIFT)
        self.addCleanup(self.x.button, 1, False)
        program.wait_for(b"mousePressed 20 30 0\n")
        self.x.take_focus_away()
        program.wait_for(b"mouseReleased 20 30 0\n")
        lines = self.lines(program)
        released = lines[lines.index("mousePressed 20 30 0") + 1:]
        # GLFW releases them in the order of its key numbers: 1, A, left Shift.
        self.assertEqual(released, ["keyReleased -1", "keyReleased -1", "keyReleased 2304",
                                    "keyReleased 2305", "mouseReleased 20 30 0"])


# The us map with Num Lock bound to Mod3 instead of Mod2.
NUM_LOCK_ON_MOD3 = """
xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols {
        include "pc+us+inet(evdev)"
        replace key <NMLK> { [ Num_Lock ] };
        modifier_map Mod3 { <NMLK> };
    };
    xkb_geometry { include "pc(pc105)" };
};
"""


if __name__ == "__main__":
    harness.main()
