#!/usr/bin/env python3
"""Runs tests/report.py, the check behind each row's test and the README's
report, on small programs that print a report right or wrong, and checks
all that a learner then reads: nothing when it is right, and otherwise the
report beside the README's, with the lines that differ marked, and nothing
of a build tool's own, nor any path.

usage: tests/report_test.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "report.py")
RIGHT = "".join(f"answer{n} == 1\n" for n in range(1, 7)) + "Is everything true? 1\n"
WHERE = "README.md, line 9, a = 5, b = 3, c = 2"
HEADING = "the program prints:         the README's row gives:\n"


def beside(*lines):
    return "".join(line + "\n" for line in lines)


def alike(numbers):
    """The lines of answers NUMBERS, where both reports end in 1."""
    return beside(*(f"answer{n} == 1                answer{n} == 1" for n in numbers))


class Check(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def program(self, script):
        """A program that runs SCRIPT, shell commands."""
        path = os.path.join(self.folder, "program")
        with open(path, "w") as file:
            file.write("#!/bin/sh\n" + script + "\n")
        os.chmod(path, 0o755)
        return path

    def check(self, script, *args):
        return self.check_program(self.program(script), *args)

    def check_program(self, program, *args):
        done = subprocess.run(
            [sys.executable, CHECK, WHERE, program, *args], capture_output=True, text=True
        )
        return done.returncode, done.stdout, done.stderr

    def test_right(self):
        """The report the row gives, with status 0 and nothing on standard
        error, passes and says nothing."""
        self.assertEqual(self.check(f"printf '{RIGHT}'", "--digits", "1111111"), (0, "", ""))

    def test_other_digits(self):
        said = (
            f"{WHERE}: the program's report differs from the README's in answer6 and the last "
            "line\n"
            + HEADING
            + alike(range(1, 6))
            + beside(
                "answer6 == 1                answer6 == 0   <- differs",
                "Is everything true? 1       Is everything true? 0   <- differs",
            )
        )
        self.assertEqual(self.check(f"printf '{RIGHT}'", "--digits", "1111100"), (1, said, ""))

    def test_status_and_standard_error(self):
        said = (
            f"{WHERE}: the program prints the README's report, but exits with status 3 and "
            "writes to standard error\n"
            + HEADING
            + alike(range(1, 7))
            + "Is everything true? 1       Is everything true? 1\n"
            + "exit status: 3\nstandard error: 'oops\\n'\n"
        )
        script = f"printf '{RIGHT}'; echo oops >&2; exit 3"
        self.assertEqual(self.check(script, "--digits", "1111111"), (1, said, ""))

    def test_what_does_not_show(self):
        """A blank at a line's end, a carriage return, a short report and a
        report against a file are shown so that the difference can be
        seen."""
        report = RIGHT.replace("answer2 == 1\n", "answer2 == 1 \n").replace("\n", "\r\n", 1)
        expected = os.path.join(self.folder, "expected")
        with open(expected, "w") as file:
            file.write(RIGHT)
        said = (
            f"{WHERE}: the program's report differs from the README's in answer1 and answer2\n"
            "the program prints:         the README shows:\n"
            + beside(
                "answer1 == 1\\x0d            answer1 == 1   <- differs",
                "answer2 == 1\u2420               answer2 == 1   <- differs",
            )
            + alike(range(3, 7))
            + "Is everything true? 1       Is everything true? 1\n"
            + "(\u2420 is a blank at the end of a line)\n"
        )
        self.assertEqual(self.check(f"printf '{report}'", "--expected", expected), (1, said, ""))
        said = (
            f"{WHERE}: the program's report differs from the README's in the last line\n"
            + HEADING
            + alike(range(1, 7))
            + "                            Is everything true? 1   <- differs\n"
        )
        short = RIGHT.replace("Is everything true? 1\n", "")
        self.assertEqual(self.check(f"printf '{short}'", "--digits", "1111111"), (1, said, ""))

    def test_hang(self):
        """A program that does not end within the limit fails, and says so;
        the test sets a limit of a fraction of a second, not the 5 seconds
        that the build leaves it at."""
        said = f"{WHERE}: the program did not end within 0.2 seconds\n"
        check = self.check("exec sleep 5", "--digits", "1111111", "--seconds", "0.2")
        self.assertEqual(check, (1, said, ""))

    def test_nothing_to_run(self):
        """A program not built, one that cannot run, or a report that cannot
        be read fails with one line that says to build first."""
        build = "build first: the README's test command builds, then runs the tests"
        gone = os.path.join(self.folder, "values_5_3_2")
        self.assertEqual(
            self.check_program(gone, "--digits", "1111111"),
            (1, f"{WHERE}: the program values_5_3_2 is not built: {build}\n", ""),
        )
        with open(gone, "w") as file:
            file.write("not a program\n")
        said = f"{WHERE}: the program values_5_3_2 cannot be run (Permission denied): {build}\n"
        self.assertEqual(self.check_program(gone, "--digits", "1111111"), (1, said, ""))
        missing = os.path.join(self.folder, "readme_report.txt")
        said = f"{WHERE}: readme_report.txt cannot be read (No such file or directory): {build}\n"
        self.assertEqual(self.check("true", "--expected", missing), (1, said, ""))

    def test_usage(self):
        usage = (
            "usage: tests/report.py WHERE PROGRAM (--digits DIGITS | --expected FILE) "
            "[--seconds SECONDS]\n"
        )
        for args in ([WHERE], [WHERE, "p", "--digits", "1111111", "--seconds", "soon"]):
            done = subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout, done.stderr), (2, "", usage))


if __name__ == "__main__":
    unittest.main()
