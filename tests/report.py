#!/usr/bin/env python3
"""Runs PROGRAM and checks that it exits with status 0, silently, printing
the report that the README gives at WHERE: that of DIGITS, the seven digits
its lines end in, for a row of values, or the text of the file EXPECTED. If
not, shows the report it printed beside the README's, marking each line that
differs, and fails with status 1. A program that runs longer than SECONDS,
5 unless given, is stuck, and fails.

usage: tests/report.py WHERE PROGRAM (--digits DIGITS | --expected FILE) [--seconds SECONDS]
"""

import os
import subprocess
import sys

USAGE = (
    "usage: tests/report.py WHERE PROGRAM (--digits DIGITS | --expected FILE) [--seconds SECONDS]"
)
# The program prints its report at once; one that takes longer is stuck.
SECONDS = 5
WIDTH = 28  # of the column of what the program prints
BLANK = "\u2420"  # how a blank at the end of a line is shown
# What to do when something the tests need is not there: the build makes it.
REBUILD = "build first: the README's test command builds, then runs the tests"


def from_digits(digits):
    """The report whose lines end in DIGITS."""
    texts = [f"answer{n} == " for n in range(1, 7)] + ["Is everything true? "]
    return "".join(f"{text}{digit}\n" for text, digit in zip(texts, digits))


def shown(line):
    """LINE with what would not show, a control character or a blank at its
    end, written so that it does."""
    stripped = line.rstrip(" \t")
    line = stripped + BLANK * (len(line) - len(stripped))
    return "".join(f"\\x{ord(ch):02x}" if ord(ch) < 0x20 or ch == "\x7f" else ch for ch in line)


def lines(text):
    """TEXT's lines: each ends at a line feed, the last at the end of TEXT."""
    if not text:
        return []
    return (text[:-1] if text.endswith("\n") else text).split("\n")


def named(index):
    """The line at INDEX of a report, by its name."""
    if index < 6:
        return f"answer{index + 1}"
    return "the last line" if index == 6 else f"line {index + 1}"


def side_by_side(printed, expected, gives):
    """The two reports, line by line, each line that differs marked, and the
    names of the lines that differ."""
    got, want = lines(printed), lines(expected)
    rows = [f"{'the program prints:':<{WIDTH}}{gives}"]
    differ = []
    for index in range(max(len(got), len(want))):
        mine = got[index] if index < len(got) else ""
        theirs = want[index] if index < len(want) else ""
        row = f"{shown(mine):<{WIDTH}}{shown(theirs)}"
        if mine != theirs:
            row += "   <- differs"
            differ.append(named(index))
        rows.append(row)
    if any(line != line.rstrip(" \t") for line in got + want):
        rows.append(f"({BLANK} is a blank at the end of a line)")
    return rows, differ


def positive(text):
    """Whether TEXT is a number of seconds greater than 0."""
    try:
        return float(text) > 0
    except ValueError:
        return False


def main():
    args = sys.argv[1:]
    seconds = str(SECONDS)
    if len(args) == 6 and args[4] == "--seconds":
        seconds = args.pop()
        args.pop()
    if len(args) != 4 or args[2] not in ("--digits", "--expected") or not positive(seconds):
        print(USAGE, file=sys.stderr)
        return 2
    seconds = float(seconds)
    where, program, kind, value = args
    if kind == "--digits":
        expected, gives = from_digits(value), "the README's row gives:"
    else:
        try:
            with open(value, encoding="utf-8") as file:
                expected, gives = file.read(), "the README shows:"
        except OSError as e:
            print(f"{where}: {os.path.basename(value)} cannot be read ({e.strerror}): {REBUILD}")
            return 1
    name = os.path.basename(program)
    try:
        done = subprocess.run(
            [program], stdin=subprocess.DEVNULL, capture_output=True, timeout=seconds
        )
    except subprocess.TimeoutExpired:
        print(f"{where}: the program did not end within {seconds:g} seconds")
        return 1
    except FileNotFoundError:
        print(f"{where}: the program {name} is not built: {REBUILD}")
        return 1
    except OSError as e:
        print(f"{where}: the program {name} cannot be run ({e.strerror}): {REBUILD}")
        return 1
    printed = done.stdout.decode("utf-8", "replace")
    errors = done.stderr.decode("utf-8", "replace")
    if done.returncode == 0 and not errors and printed == expected:
        return 0
    rows, differ = side_by_side(printed, expected, gives)
    wrong = []
    if done.returncode != 0:
        wrong.append(f"exits with status {done.returncode}")
    if errors:
        wrong.append("writes to standard error")
    if differ:
        summary = "the program's report differs from the README's in " + " and ".join(differ)
    elif wrong:
        summary = "the program prints the README's report, but " + " and ".join(wrong)
    else:
        summary = "the program's report differs from the README's in how its lines end"
    print(f"{where}: {summary}")
    print("\n".join(rows))
    if done.returncode != 0:
        print(f"exit status: {done.returncode}")
    if errors:
        print(f"standard error: {errors!r}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
