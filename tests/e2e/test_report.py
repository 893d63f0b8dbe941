"""The line report through the real binary: lines sent by the board
simulator on the pseudo-terminal at /dev/ttyACM0 give exactly their report,
one per line, on standard output and standard error."""

import os
import signal
import subprocess
import tempfile
import unittest

import harness
from harness import Board, Program

SIMULATOR = os.path.join(harness.SOURCE_DIR, "tools", "board-simulator")
OPENED = b"[notice ] ofSerial: opened /dev/ttyACM0 sucessfully @ 9600 bps\n"
SYNTAX_ERROR = b"* Line 2, Column 1\n  Syntax error: value, object or array expected.\n"


def succeeded(line, btn_a_text):
    return line + b"\nparsingSuccessful: 1\n[notice ] btnA: " + btn_a_text + b"\n\n", b""


def failed(line, error_text):
    return (line + b"\nparsingSuccessful: 0\n",
            b"[ error ] ofxJSONElement::parse: Unable to parse string: " + error_text + b"\n")


def member(json, btn_a_text):
    line = b'{"btnA":' + json + b"}\n"
    return (line, *succeeded(line, btn_a_text))


def line_case(line, outcome):
    return (line, *outcome)


# Lines a board in the terminal's default line mode gets through whole.
LINE_MODE_CASES = [
    line_case(b'{"btnA":1}\n', succeeded(b'{"btnA":1}\n', b"1")),
    line_case(b"\n", failed(b"\n", SYNTAX_ERROR)),
    line_case(b"   \n", failed(b"   \n", SYNTAX_ERROR)),
    line_case(b"\t\t\n", failed(b"\t\t\n", SYNTAX_ERROR)),
    line_case(b"\r\n", failed(b"\r\n", SYNTAX_ERROR)),
    line_case(b'{"btnA":1}\r\n', succeeded(b'{"btnA":1}\r\n', b"1")),
    line_case(b'{"btnA":1}{"btnA":2}\n', succeeded(b'{"btnA":1}{"btnA":2}\n', b"1")),
    line_case(b'{"btnB":1}\n', succeeded(b'{"btnB":1}\n', b"null")),
    line_case(b"null\n", succeeded(b"null\n", b"null")),
    member(b"true", b"true"),
    member(b"2.0", b"2"),
    member(b"0.1", b"0.1"),
    member(b"1e20", b"1e+20"),
    member(b'"x"', b'"x"'),
    member(rb'"a\nb"', rb'"a\nb"'),
    member(b"[1,2,3]", b"[ 1, 2, 3 ]"),
    member(b"[" + b",".join([b"7"] * 23) + b"]", b"[ " + b", ".join([b"7"] * 23) + b" ]"),
    member(b"[" + b",".join([b"7"] * 24) + b"]", b"\n[\n" + b",\n".join([b"\t7"] * 24) + b"\n]"),
    member(b'{"b":2,"a":1}', b'\n{\n\t"a" : 1,\n\t"b" : 2\n}'),
    member(b'[1,{"c":[4]}]', b'\n[\n\t1,\n\t\n\t{\n\t\t"c" : [ 4 ]\n\t}\n]'),
    member('"héllo €"'.encode(), '"héllo €"'.encode()),
    member(rb'"ab\u0000cd"', b'"ab"'),
    line_case(b'{"btnA":1} // after the object\n', succeeded(b'{"btnA":1} // after the object\n', b"1")),
    line_case(b'{"btnA":1 /* of the member */}\n',
              succeeded(b'{"btnA":1 /* of the member */}\n', b"1 /* of the member */")),
    line_case(b'{"btnA":1,"btnA":2}\n', succeeded(b'{"btnA":1,"btnA":2}\n', b"2")),
    line_case(b'{"btnA":1\n', failed(b'{"btnA":1\n', b"* Line 2, Column 1\n  Missing ',' or '}' in object declaration\n")),
    line_case(b'{"btnA":1,\n', failed(b'{"btnA":1,\n', b"* Line 2, Column 1\n  Missing '}' or object member name\n")),
    line_case(b'{"btnA":}\n',
              failed(b'{"btnA":}\n', b"* Line 1, Column 9\n  Syntax error: value, object or array expected.\n")),
    line_case(b'{"btnA":1e}\n', failed(b'{"btnA":1e}\n', b"* Line 1, Column 9\n  '1e' is not a number.\n")),
    line_case(b'{"btnA":"\\q"}\n', failed(b'{"btnA":"\\q"}\n', b"* Line 1, Column 9\n  Bad escape sequence in string\n"
                                                                 b"See Line 1, Column 12 for detail.\n")),
    line_case(b'{"btnA":"\\uD800"}\n',
              failed(b'{"btnA":"\\uD800"}\n',
                     b"* Line 1, Column 9\n  additional six characters expected to parse unicode surrogate pair.\n"
                     b"See Line 1, Column 16 for detail.\n")),
    line_case(b"1\n", succeeded(b"1\n", b"null")),
    line_case(b'"btnA"\n', succeeded(b'"btnA"\n', b"null")),
    line_case(b"false\n", succeeded(b"false\n", b"null")),
    line_case(b'[{"btnA":1}]\n', succeeded(b'[{"btnA":1}]\n', b"null")),
]

# Lines that only a raw terminal passes unchanged: control bytes, and lines
# beyond the 4095 bytes the line mode keeps.
RAW_CASES = [
    member(b'"\x01\x1f\x7f"', b'"\\u0001\\u001F\x7f"'),
    member(b'"a\x00z"', b'"a"'),
    member(b'"' + b"x" * 5000 + b'"', b'"' + b"x" * 5000 + b'"'),
    line_case(b"[" * 1000 + b"]" * 1000 + b"\n", succeeded(b"[" * 1000 + b"]" * 1000 + b"\n", b"null")),
    line_case(b"[" * 100000 + b"\n", failed(b"[" * 100000 + b"\n", b"Exceeded stackLimit in readValue().\n")),
]


class LineReport(unittest.TestCase):
    def run_lines(self, cases, raw, rate):
        if not os.access(SIMULATOR, os.X_OK):
            self.skipTest("the board simulator is not there")
        with tempfile.NamedTemporaryFile() as lines, Board(raw=raw) as board, Program(board=board) as program:
            lines.write(b"".join(line for line, _, _ in cases))
            lines.flush()
            program.wait_for(OPENED, timeout=15)
            start = len(program.stdout)
            subprocess.run([SIMULATOR, "--fd", str(board.master), "--lines", lines.name, "--count", str(len(cases)),
                            "--rate", str(rate)], pass_fds=(board.master,), check=True, timeout=120)
            reported = harness.wait_until(
                lambda: program.stdout[start:].count(b"parsingSuccessful: ") >= len(cases), 30)
            self.assertTrue(reported, "not every line was reported")
            program.signal(signal.SIGTERM)
            self.assertEqual(program.wait(), 0)
            stdout = bytes(program.stdout[start:])
            stderr = bytes(program.stderr)
        self.assertEqual(stdout, b"".join(expected for _, expected, _ in cases))
        self.assertEqual(stderr, b"".join(expected for _, _, expected in cases))

    def test_lines_in_the_default_line_mode(self):
        self.run_lines(LINE_MODE_CASES, raw=False, rate=50)

    def test_control_bytes_and_long_lines_on_a_raw_terminal(self):
        self.run_lines(RAW_CASES, raw=True, rate=0)


if __name__ == "__main__":
    harness.main()
