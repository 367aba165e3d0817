#!/usr/bin/env python3
"""Runs the README's reader, tests/readme.py, on small READMEs, each line of
which is marked with what it must give, a test of its values or a failure,
where it gives either: at least one for each of the reader's rules, for
each slip it names, and for each form that GitHub reads otherwise than it
looks. Each README is a test of its own, named after it, which shows, when
it fails, each line that gives other than it must, with what it gives and
what it must give, and then both whole. Then checks that CMake takes what
the reader writes for it as the reader meant it, and that the reader's
command line fails as it says it does.

usage: tests/readme_test.py [-k PATTERN] [TEST ...]
The environment's CMAKE names the cmake to run, cmake on PATH if unset.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass

from readme import Report, for_cmake, read_readme, visible

CMAKE = os.environ.get("CMAKE", "cmake")
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "readme.py")

HEADER_TOP = (
    "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all | shows |"
)
HEADER_DASHES = "|--:|--:|--:|:-:|:-:|:-:|:-:|:-:|:-:|:-:|---|"
HEADER = HEADER_TOP + "\n" + HEADER_DASHES
RIGHT = "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |"
RIGHT_ROW = ([5, 3, 2], "1111100")


def right(a):
    """RIGHT with A in place of 5."""
    return RIGHT.replace("5 |", f"{a} |", 1)


def row_at(a):
    return [a, 3, 2], "1111100"


def row_of(*cells):
    """A table's line of CELLS."""
    return "| " + " | ".join(cells) + " |"


def table(*cells):
    """A table's header of CELLS, and its row of dashes."""
    return row_of(*cells) + "\n" + "|---" * len(cells) + "|"


NAMES = [*"abc", *(f"answer{n}" for n in range(1, 7)), "all"]
HOW = (
    "give the row a cell for each of its header's 11, the note's too, and write a | in a note as "
    "\\|"
)
ELSEWHERE = (
    "it has 10 cells or more, 3 or more of them integers, as a row of values has, but it is not "
    "in a values table, so nothing tests it: a row to test goes under a values table's last "
    "row, with | at the line's first column, and an example of one in a fenced code block"
)
NOT_A_ROW = (
    "it does not start with |, so it is no row of the values table above it, whose rows run to "
    "the first blank line: leave a blank line before this line, to end the table"
)
ROW_NOT_AT = (
    "it does not start with |, so it is no row of the values table above it: start it with | "
    "at the line's first column, as a row starts"
)
DASHES_ROW = "it is a row of dashes, which GitHub shows here as a row of the table above: delete it"
LONE_BAR = (
    "a | alone ends the table above on GitHub, so the lines after it are none of its rows: "
    "delete this line"
)
PASTED = (
    "it is a values table's header, but with no blank line before it, GitHub shows it and the "
    "lines under it as rows of the table above: leave a blank line before it"
)
INDENTED = (
    "it is indented: start it with | at the line's first column, as a values table's rows start"
)
OPEN_COMMENT = (
    "an HTML comment starts here and does not end on its line, so what GitHub hides after it "
    "depends on the lines that follow: end it on its line with -->, or, to show it as text, "
    "write it \\<!--, and in code <code>&lt;!--</code>"
)
NEVER_ENDS = (
    "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
    "with -->"
)
DIGITS = "write 0 for false or 1 for true"
CELL_ROW = (
    "a cell of it shows a row of values, at the bars that its \\| or entities write, and nothing "
    "tests it: a row to test goes on a line of its own, under a values table's last row"
)
IN_DIGITS = "write it in digits, with a - before them if it is below zero"
RANGE = (
    "each value must be from -1000 to 1000, "
    "so that a * b * c fits in an int whatever the other two are"
)
STRICT = "it names answers, so it is the header of a values table, whose form is strict: "
AT = (
    "it must start with | at the line's first column: a values table is not indented, nor in a "
    "quote or a list"
)
AFTER = "it needs a blank line before it"
DASHES_AT = "its row of dashes must start with | at the line's first column too"
NAMES_ONLY = (
    "its cells must be a, b, c, answer1 to answer6 and all, in that order, and at most one more, "
    "for a note"
)
CELL_NAMES = NAMES_ONLY + ": "
PLAINLY = "write each name plainly, without code, emphasis, tags or capitals"


def named(cell, text, column, holds=""):
    """A header whose CELL holds TEXT where COLUMN belongs, and what else."""
    return f'{CELL_NAMES}cell {cell} is "{text}"{holds}, where {column} belongs; {PLAINLY}'


BOTH_AT = (
    "it and its row of dashes must start with | at the line's first column: a values table is "
    "not indented, nor in a quote or a list"
)


def unclosed(start, closer):
    return (
        "it has 10 cells or more, 3 or more of them integers, as a row of values has, but it is in "
        f"the code block that line {start} opens, and no fence closes that block: close it with "
        f'the line "{closer}" after its last line'
    )


def stray(start, line, mark, closer):
    """A row in the block that line START opens with MARK, which the fence on
    LINE does not close."""
    return (
        "it has 10 cells or more, 3 or more of them integers, as a row of values has, but it is in "
        f"the code block that line {start} opens, and no fence closes that block: the fence on "
        f'line {line} does not close it, as only one of at least "{mark}" does: write that line '
        f'"{closer}"'
    )


def ends_twice(start):
    return (
        f"a browser ends the comment that line {start} starts here, at --!>, and GitHub only at "
        "the next -->: write --> in place of --!>"
    )


def in_code(start, closer):
    return (
        f"it may be in the code block that line {start} opens, where GitHub shows it as code, as "
        f'no fence closes that block: close it with the line "{closer}" after its last line'
    )


def in_block(start, closer):
    return (
        f"it may be in the code block that line {start} opens, which GitHub shows as code: end "
        f'that block with the line "{closer}" before the blank line above this one'
    )


def in_comment(start):
    return (
        f"it may be in the comment that line {start} opens, which GitHub hides: end that comment "
        "with --> before the blank line above this one"
    )


def mispaired(fence, start, closer):
    return (
        "it has 10 cells or more, 3 or more of them integers, as a row of values has, and it is in "
        f"no code block: the fence on line {fence} closes the one that line {start} opens, so "
        f"GitHub shows this line as text: close the block that line {start} opens with the line "
        f'"{closer}" after its last line'
    )


def under(width):
    return (
        "the line under it must be its row of dashes, starting with | at the line's first column, "
        f"with a cell such as --- for each of its {width}"
    )


def untested(lines):
    return f"; until it is mended, the lines after it, {lines}, make no test"


def in_html(start, how="with a blank line"):
    return (
        f"it may be in the raw HTML that starts on line {start}, where GitHub shows it as text: "
        f"end the HTML before it, {how}"
    )


def left_open(start, construct, mend):
    return (
        f"it may be in the raw HTML that starts on line {start}, which leaves {construct} open, "
        f"so that a browser reads on into what follows it: {mend}, in that HTML"
    )


def row_left_open(start, construct, mend):
    return (
        "it has 10 cells or more, 3 or more of them integers, as a row of values has, and the raw "
        f"HTML that starts on line {start} leaves {construct} open before it, so that a browser "
        f"may show it as text: {mend}, in that HTML"
    )


def cells(count, header, width, rest=None):
    """A row of COUNT cells under a header of WIDTH, on line HEADER."""
    said = f"it has {count} cells, and its header, line {header}, has {width}"
    if rest == "":
        return said + ", so GitHub drops the empty cell after them"
    return said + (f', so GitHub drops the rest, "{rest}"' if rest is not None else "")


def other(count, header, width, rest):
    """A row of values under another table."""
    return cells(count, header, width, rest) + (
        ": a row of values under this table needs a blank line before it, to end the table, and a "
        "values table's header above it; a | in a cell is written \\|"
    )


def plain(count, header, width, rest):
    """A row of another table that is no row of values."""
    return cells(count, header, width, rest) + (
        ": give it no more cells than its header, or its header as many; a | in a cell is "
        "written \\|"
    )


def twice(line):
    return (
        f"it gives a = 5, b = 3, c = 2, as line {line} does, but other digits: the test "
        f"values_5_3_2 tests line {line}'s digits, so this line's are not tested: keep one of the "
        "two rows, or give this one other values"
    )


def not_utf8(byte):
    return (
        f"it holds the byte 0x{byte:02X}, which is not UTF-8, so what GitHub shows of it cannot "
        "be known: save the file as UTF-8"
    )


@dataclass(frozen=True)
class Tested:
    values: tuple
    digits: str


def tested(a, b, c, digits):
    """That the line is a test of A, B and C, whose report ends in DIGITS."""
    return Tested((a, b, c), digits)


@dataclass(frozen=True)
class ShownAs:
    """How the failures of the line show it, where not as it stands."""

    text: str


def document(items):
    """The README that ITEMS make, and what it must give: its rows, as
    (lines, values, digits), and its failures, as (line, problem, text).
    Each item is a line, or a few, such as HEADER, or a line and what it
    must give: tested(...), the problem of each failure, and ShownAs(...)."""
    lines, rows, failures = [], {}, []
    for item in items:
        text, *marks = item if isinstance(item, tuple) else (item,)
        lines += text.split("\n")
        shown = next((mark.text for mark in marks if isinstance(mark, ShownAs)), lines[-1])
        for mark in marks:
            if isinstance(mark, Tested):
                rows.setdefault(mark, []).append(len(lines))
            elif isinstance(mark, str):
                failures.append((len(lines), mark, shown))
    rows = [(numbers, list(row.values), row.digits) for row, numbers in rows.items()]
    return "\n".join(lines) + "\n", rows, failures


# Each case: the lines of a README, each marked with what it must give.
CASES = {
    "a row of a values table, on the file's first line or after a blank line": [
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
        "",
        "Say:",
        "",
        HEADER,
        (right(6), tested(6, 3, 2, "1111100")),
    ],
    "a header without a note, or with one of any name, and rows with or without a last |": [
        "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all |",
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        ("| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |", tested(5, 3, 2, "1111100")),
        ("| 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0", tested(6, 3, 2, "1111100")),
        ("| 902 | 3 | 2 |", cells(3, 1, 10) + ": give the row a cell for each of its header's 10"),
        (
            "| 903 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |",
            cells(11, 1, 10, "note") + ": give the row a cell for each of its header's 10",
        ),
        "",
        row_of(*NAMES, "why it is so"),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        (right(7), tested(7, 3, 2, "1111100")),
        ("| 8 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | | ", tested(8, 3, 2, "1111100")),
    ],
    "notes of any text: code, escaped bars, comments, HTML": [
        HEADER,
        (
            "| 2 | 1 | 3 | 0 | 0 | 0 | 0 | 1 | 0 | 0 | `a < c` carries the `\\|\\|` |",
            tested(2, 1, 3, "0000100"),
        ),
        (
            "| 2 | 3 | 1 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | a \\\\| b, **c** &amp; <b>d</b> |",
            tested(2, 3, 1, "0100000"),
        ),
        (
            "| 3 | 1 | 2 | 0 | 0 | 0 | 1 | 0 | 1 | 0 | <!-- hidden --> <!-- never ends |",
            tested(3, 1, 2, "0001010"),
        ),
    ],
    "a comment in a row's cell is hidden only in the form every CommonMark takes for one": [
        HEADER,
        (
            "| 5 <!-- five --> | 3 | <!-- -->2 | 1 | 1 | 1<!---->| 1 | 1 | 0 | 0 | note |",
            tested(5, 3, 2, "1111100"),
        ),
        (
            "| <!-- 6 | --> 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |",
            cells(12, 1, 11, "note") + ": " + HOW,
        ),
        (
            "| 7 <!-- seven | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |",
            f'a is "7 <!-- seven", not an integer: {IN_DIGITS}',
        ),
        (
            "| 8<!--> | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |",
            f'a is "8<!-->", not an integer: {IN_DIGITS}',
        ),
        (
            "| 9 | 3<!---> | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |",
            f'b is "3<!--->", not an integer: {IN_DIGITS}',
        ),
        (
            "| 10 | 3 | 2<!-- a -- b --> | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |",
            f'c is "2<!-- a -- b -->", not an integer: {IN_DIGITS}',
        ),
        (
            "| 11 | 3 | 2 | 1<!--x---> | 1 | 1 | 1 | 1 | 0 | 0 | note |",
            f'answer1 is "1<!--x--->": {DIGITS}',
        ),
        (
            "| 12 | 3 | 2 | 1 | 1<!--> x --> | 1 | 1 | 1 | 0 | 0 | note |",
            f'answer2 is "1<!--> x -->": {DIGITS}',
        ),
    ],
    "values with leading zeros, the largest and the smallest, and -0": [
        HEADER,
        ("| 0905 | 03 | -0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |", tested(905, 3, 0, "1110100")),
        ("| 1000 | -1000 | 0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |", tested(1000, -1000, 0, "1110100")),
        (
            f"| -{'0' * 5000}7 | 3 | 2 | 0 | 1 | 0 | 1 | 0 | 0 | 0 | |",
            tested(-7, 3, 2, "0101000"),
        ),
    ],
    "values out of range, of any length": [
        HEADER,
        ("| 1001 | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |", f"a is 1001: {RANGE}"),
        ("| 5 | -1001 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |", f"b is -1001: {RANGE}"),
        (
            f"| {'9' * 5000} | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |",
            f"a is a number of 5000 digits: {RANGE}",
        ),
    ],
    "a value in code, emphasis or an entity, or with a +, is not a value": [
        HEADER,
        (
            "| `5` | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            f'a is "`5`", not an integer: {IN_DIGITS}',
        ),
        (
            "| 5 | **3** | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            f'b is "**3**", not an integer: {IN_DIGITS}',
        ),
        (
            "| 5 | 3 | &#50; | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            f'c is "&#50;", which holds the entity &#50;, not an integer: {IN_DIGITS}',
        ),
        ("| +5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |", f'a is "+5", not an integer: {IN_DIGITS}'),
        ("| 5 | 3 | 2 | _1_ | 1 | 1 | 1 | 1 | 0 | 0 | |", f'answer1 is "_1_": {DIGITS}'),
    ],
    "rows of values tables that do not read": [
        HEADER,
        ("| 902 | 3 | 2 |", cells(3, 1, 11) + ": " + HOW),
        ("| 902 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | my guess |", cells(10, 1, 11) + ": " + HOW),
        (
            "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 1 typed twice |",
            cells(12, 1, 11, "1 typed twice") + ": " + HOW,
        ),
        (
            "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | `a | b` in a note |",
            cells(12, 1, 11, "b` in a note") + ": " + HOW,
        ),
        (
            "| five | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | |",
            f'a is "five", not an integer: {IN_DIGITS}',
        ),
        (
            "| 5 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | |",
            f'a is "5 3", not an integer: {IN_DIGITS}',
        ),
        ("| 906 | 4 | 2 | 0 | 2 | 0 | 0 | 0 | 0 | 0 | |", f'answer2 is "2": {DIGITS}'),
        ("| 1 | | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | |", f"b is empty, not an integer: {IN_DIGITS}"),
        (
            "| 5 | −3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            f'b is "\u22123", which holds minus sign (U+2212), not an integer: {IN_DIGITS}',
        ),
        (
            "| 5\xa0| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            f'a is "5\u00a0", which holds no-break space (U+00A0), not an integer: {IN_DIGITS}',
        ),
        ("| 5 | 3 | 2 | true | 1 | 1 | 1 | 1 | 0 | 0 | |", f'answer1 is "true": {DIGITS}'),
        (
            "| 5 | 3 | 2 | １ | 1 | 1 | 1 | 1 | 0 | 0 | |",
            f'answer1 is "\uff11", which holds fullwidth digit one (U+FF11): {DIGITS}',
        ),
        (
            "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | \U000f0030 | 0 | |",
            f'answer6 is "\U000f0030", which holds a private-use character (U+F0030): {DIGITS}',
        ),
        ("| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 01 | 0 | |", f'answer6 is "01": {DIGITS}'),
        ("| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | | 0 | |", f"answer6 is empty: {DIGITS}"),
    ],
    "the first line of a values table that is no row fails, and the lines after it make no test": [
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
        ("6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |", ROW_NOT_AT + untested("lines 5 to 6")),
        right(7),
        "more text",
        "",
        HEADER,
        (" " + right(8), INDENTED + untested("line 11")),
        "\t" + right(9),
        "",
        HEADER,
        ("> " + right(10), ROW_NOT_AT),
        "",
        HEADER,
        (right(11), tested(11, 3, 2, "1111100")),
        ("A paragraph with no blank line before it.", NOT_A_ROW),
        "",
        HEADER,
        ("```", NOT_A_ROW + untested("lines 25 to 26")),
        right(12),
        "```",
    ],
    "a row's wrong cells are told at once, those of one mend together": [
        HEADER,
        (
            "| 5 | x | 2 | true | false | 1 | 1 | 1 | 0 | 2 | |",
            f'b is "x", not an integer: {IN_DIGITS}; answer1 is "true"; answer2 is "false"; all '
            f'is "2": {DIGITS}',
        ),
        (
            "| 1001 | -1001 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            f"a is 1001; b is -1001: {RANGE}",
        ),
        (
            "| five | six | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            'a is "five", not an integer; b is "six", not an integer: '
            "write each in digits, with a - before them if it is below zero",
        ),
    ],
    "a row that starts with a look-alike of | names it": [
        HEADER,
        (
            "\uff5c 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            "it starts with fullwidth vertical line (U+FF5C), not with |, so it is no row of the "
            "values table above it: write | in its place",
        ),
    ],
    "the same values twice, alike and not": [
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
        (RIGHT, tested(5, 3, 2, "1111100")),
        ("| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 1 | 1 | 5 * 3 * 2 is not 10 |", twice(3)),
    ],
    "a header whose names are out of order, missing, twice or too many": [
        (
            "| a | c | b | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all |",
            STRICT
            + CELL_NAMES
            + 'cell 2 is "c", where b belongs; cell 3 is "b", where c belongs'
            + untested("lines 3 to 4"),
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        RIGHT,
        right(6),
        "",
        (
            "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | all |",
            STRICT + CELL_NAMES + 'cell 9 is "all", where answer6 belongs; it has no cell for all',
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        "",
        (
            row_of(*NAMES[:4], *NAMES[3:]),
            STRICT + NAMES_ONLY,
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        "",
        (
            row_of(*NAMES, "why", "more"),
            STRICT + CELL_NAMES + "it has 12 cells",
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        "",
        (
            "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 |",
            STRICT + CELL_NAMES + "it has no cell for all",
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        "",
        (
            "| `a` | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all |",
            STRICT + named(1, "`a`", "a"),
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
    ],
    "a header that names an answer in code, emphasis, HTML, an entity or capitals": [
        (
            row_of(*NAMES[:3], *(f"`{name}`" for name in NAMES[3:9]), "all"),
            STRICT + CELL_NAMES + PLAINLY + untested("line 3"),
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        RIGHT,
        "",
        (
            "| a | b | c | *answer1* | answer2 | answer3 | answer4 | answer5 | answer6 | all |",
            STRICT + named(4, "*answer1*", "answer1"),
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        "",
        (
            row_of(*NAMES[:3], "<b>answer1</b>", *NAMES[4:]),
            STRICT + named(4, "<b>answer1</b>", "answer1"),
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        "",
        (
            "| a | b | c | &#97;nswer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all |",
            STRICT + named(4, "&#97;nswer1", "answer1", ", which holds the entity &#97;"),
        ),
        "|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|",
        "",
        (
            "| A | B | C | Answer1 | Answer2 | Answer3 | Answer4 | Answer5 | Answer6 | All |",
            STRICT + CELL_NAMES + PLAINLY + untested("line 16"),
        ),
        "|---|---|---|---|---|---|---|---|---|---|",
        RIGHT,
        "",
        (
            "answer1",
            STRICT + AT + "; " + NAMES_ONLY + untested("line 20"),
        ),
        "|---|",
        "| 5 |",
        "",
        ("| x | `answer1` |", STRICT + NAMES_ONLY),
        "|---|---|",
        "",
        ("| x | &#97;nswer6 |", STRICT + NAMES_ONLY),
        "|---|---|",
    ],
    "a header indented, in a quote or a list, or with no blank line before it": [
        ("  " + HEADER_TOP, STRICT + AT + untested("line 3")),
        HEADER_DASHES,
        RIGHT,
        "",
        ("> " + HEADER_TOP, STRICT + BOTH_AT + untested("lines 7 to 9")),
        "> " + HEADER_DASHES,
        "> " + RIGHT,
        ">",
        RIGHT,
        "",
        ("- " + HEADER_TOP, STRICT + BOTH_AT + untested("line 13")),
        "  " + HEADER_DASHES,
        "  " + RIGHT,
        "",
        "Say:",
        (HEADER_TOP, STRICT + AFTER + untested("line 18")),
        HEADER_DASHES,
        RIGHT,
        "",
        (
            HEADER_TOP.replace("|", "", 1),
            STRICT + AT + untested("line 22"),
        ),
        HEADER_DASHES,
        RIGHT,
    ],
    "a values table four blanks in, in a list item after a blank line, is read and fails": [
        "1. Try:",
        "",
        ("    " + HEADER_TOP, STRICT + BOTH_AT + untested("line 5")),
        "    " + HEADER_DASHES,
        "    " + RIGHT,
        "",
        "2. Or:",
        ("    " + RIGHT, ELSEWHERE),
    ],
    "a header with no row of dashes, or one of another width, or not at the first column": [
        (HEADER_TOP, STRICT + under(11) + untested("line 2")),
        RIGHT,
        "",
        (HEADER_TOP, STRICT + under(11) + untested("line 6")),
        "|--:|--:|--:|:-:|:-:|:-:|:-:|:-:|:-:|:-:|",
        RIGHT,
        "",
        (HEADER_TOP, STRICT + DASHES_AT + untested("line 10")),
        " " + HEADER_DASHES,
        RIGHT,
        "",
        (HEADER_TOP, STRICT + under(11) + untested("lines 13 to 14")),
        "|:|:|:|:|:|:|:|:|:|:|:|",
        RIGHT,
    ],
    "another table's row of dashes with other cells than its header is named": [
        "| answer | condition |",
        (
            "|---|---|---|",
            "it is a row of dashes with 3 cells, under a header, line 1, with 2, so GitHub makes "
            "no table of them, and shows them as text: give it a cell for each of its header's 2",
        ),
        "| `answer1` | `a > b && b > c` |",
        (RIGHT, ELSEWHERE),
        "",
        HEADER,
        (right(6), tested(6, 3, 2, "1111100")),
    ],
    "a row of another table with more cells than its header": [
        table("p", "q"),
        ("| 1 | 2 | 3 |", plain(3, 1, 2, "3")),
        ("| 1 | 2 | |", plain(3, 1, 2, "")),
        ("1 | 2 | 3", plain(3, 1, 2, "3")),
        ("| 1 | 2 | `3 | 4` |", plain(4, 1, 2, "`3 | 4`")),
        (RIGHT, other(11, 1, 2, "2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10")),
        "",
        "> | p | q |",
        "> |---|---|",
        ("> | 1 | 2 | 5 |", plain(3, 9, 2, "5")),
        "",
        "- | p | q |",
        "  |---|---|",
        ("  | 1 | 2 | 6 |", plain(3, 13, 2, "6")),
        "",
        "  p | q",
        "  --|--",
        ("  1 | 2 | 7", plain(3, 17, 2, "7")),
        "",
        "10) | p | q |",
        "    |---|---|",
        ("    | 1 | 2 | 8 |", plain(3, 21, 2, "8")),
        "",
        table("p", "q"),
        (
            "| a | b | c | d | e | f | g | h | i | j | 9 |",
            plain(11, 25, 2, "c | d | e | f | g | h | i | j | 9"),
        ),
        "",
        "-       ~~~",
        "",
        table("p", "q"),
        ("| 1 | 2 | 10 |", plain(3, 31, 2, "10")),
    ],
    "a cell that shows a row of values, at bars escaped or written as entities, fails": [
        table("p", "q"),
        (RIGHT.replace("|", "&#124;"), CELL_ROW),
        ("| x | " + RIGHT.replace("|", "\\|") + " |", CELL_ROW),
        "| 1 | 2 |",
        "",
        HEADER,
        (
            "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | " + right(6).replace("|", "\\|") + " |",
            CELL_ROW,
            tested(5, 3, 2, "1111100"),
        ),
    ],
    "another table ends at a blank line, a heading, a quote, a list item, code or a comment": [
        table("p", "q"),
        "# Heading | 1 | 2",
        "",
        table("p", "q"),
        "> | 1 | 2 | 3 |",
        "",
        table("p", "q"),
        "- | 1 | 2 | 3 |",
        "",
        "> | p | q |",
        "> |---|---|",
        "| 1 | 2 | 3 |",
        "",
        table("p", "q"),
        "```",
        "| 1 | 2 | 3 |",
        "```",
        "",
        table("p", "q"),
        "<!--",
        "| 1 | 2 | 3 |",
        "-->",
        "",
        table("p", "q"),
        "    | 1 | 2 | 3 |",
        "",
        table("p", "q"),
        "| 1 | 2 |",
        "",
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
    ],
    "a table is another table only where GitHub surely shows one; elsewhere its rows are text": [
        "Text",
        "| m1 | m2 | m3 | m4 | m5 | m6 | m7 | m8 | m9 | m10 | m11 | m12 |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|",
        ("| 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 |", ELSEWHERE),
        "",
        "- a",
        "  | p | q |",
        "  |---|---|",
        ("  " + RIGHT, ELSEWHERE),
        "",
        "> x",
        table("p", "q"),
        (RIGHT, ELSEWHERE),
        "",
        "a | b",
        "- | -",
        (RIGHT, ELSEWHERE),
        "",
        ">- | p | q |",
        ">  |---|---|",
        (">  " + RIGHT, ELSEWHERE),
        "",
        "# p | q",
        "--|--",
        (RIGHT, ELSEWHERE),
        "",
        "<pre>",
        "",
        table("p", "q"),
        (RIGHT, ELSEWHERE),
        "",
        "| p | q </pre> |",
        "|---|---|",
        (RIGHT, ELSEWHERE),
    ],
    "a row anywhere but in a values table": [
        (RIGHT, ELSEWHERE),
        "",
        ("5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0", ELSEWHERE),
        "",
        ("> " + right(6), ELSEWHERE),
        "",
        ("- " + right(7), ELSEWHERE),
        "",
        "1. text",
        ("   " + right(8), ELSEWHERE),
        "",
        ("# | 9 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |", ELSEWHERE),
        "",
        "### Try it",
        (right(10), ELSEWHERE),
        "",
        (right(11), ELSEWHERE),
        "---",
        "",
        "<div>",
        (right(12), ELSEWHERE),
        "</div>",
        "",
        (
            "Say <!-- a note --> | 13 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |",
            ELSEWHERE,
        ),
        "",
        "<!-- a",
        ("note --> | 14 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |", ELSEWHERE),
        "",
        ("Say `so`, | 15 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |", ELSEWHERE),
        "",
        "```a```",
        (right(16), ELSEWHERE),
        "",
        ("| 5 | 3 | 2 | | | | | | | |", ELSEWHERE),
        "",
        ("| **5** | 3 | &#50; | 1 | 1 | 1 | 1 | 1 | 0 | 0 |", ELSEWHERE),
        "",
        ("| <b>5</b> | <b>3</b> | <b>2</b> | x | x | x | x | x | x | x |", ELSEWHERE),
        "",
        ("- 5 | 3 | x | x | x | x | x | x | x | 2", ELSEWHERE),
        "",
        "Text",
        ("2. | 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 |", ELSEWHERE),
        "",
        (
            "Say ` | 17 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 | `` more",
            ELSEWHERE,
        ),
        "",
        ("| **5** | **3** | _2_ | x | x | x | x | x | x | x |", ELSEWHERE),
        "",
        (
            "Say <a title='`'> | 18 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 | `",
            ELSEWHERE,
        ),
    ],
    "markup within a line is read by CommonMark's grammar, links and images too": [
        (row_of(*(f'<i title=">">{n}</i>' for n in "532"), *"xxxxxxx"), ELSEWHERE),
        "",
        (row_of("[5](x)", "[3](<y z>)", '[2](a "t")', *"xxxxxxx"), ELSEWHERE),
        "",
        (row_of("![5](i.png)", "![3](i.png)", "![2](i.png)", *"xxxxxxx"), ELSEWHERE),
        "",
        (row_of("[5][n]", "[3][]", "[2]", *"xxxxxxx"), ELSEWHERE),
        "",
        "[n]: http://example.com",
        "[3]: http://example.com",
        "[2]: http://example.com",
        "",
        row_of("[5][m]", "[3][m]", "[6][m]", *"xxxxxxx"),
        "",
        row_of("[5](a b)", "[3](a b)", "[6](a b)", *"xxxxxxx"),
        "",
        row_of("<5>", "<3 x>", "<x 2>", *"xxxxxxx"),
    ],
    "indented code is read: a row or a header four blanks in or more fails": [
        ("    " + RIGHT, ELSEWHERE),
        "",
        ("\t" + RIGHT, ELSEWHERE),
        "",
        "Text",
        ("     " + RIGHT, ELSEWHERE),
        "",
        ("    " + HEADER_TOP, STRICT + BOTH_AT),
        "    " + HEADER_DASHES,
        "",
        "    | p | q |",
        "    |---|---|",
        "    | 1 | 2 |",
    ],
    "prose, headings, links and other tables never fail": [
        "Written out, a | b | c | d | e | f | g | h | i | j is true when any one is.",
        "",
        "## a | b | c | d | e | f | g | h | i | j",
        "",
        "[a|b|c|d|e|f|g|h|i|j|k](http://example.com/1|2|3)",
        "",
        "<http://example.com/a|b|c|d|e|f|g|h|i>",
        "",
        "1 | 2 | a | b | c | d | e | f | g | h, two integers only",
        "",
        "a || b || c || d || e || f || g || h || i",
        "",
        "",
        "| a | b | c | `a && b` | `a \\|\\| c` |",
        "|---|---|---|---|---|",
        "| 0 | 0 | 0 | 0 | 0 |",
        "| 1 | 1 | 0 | 1 | 1 |",
        "",
        "| year | m1 | m2 | m3 | m4 | m5 | m6 | m7 | m8 | m9 | m10 | m11 | m12 |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|",
        "| 2026 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 |",
        "",
        "> | p | q | r | s | t | u | v | w | x |",
        "> |---|---|---|---|---|---|---|---|---|",
        "> | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 |",
        "",
        "- | m1 | m2 | m3 | m4 | m5 | m6 | m7 | m8 | m9 | m10 | m11 | m12 |",
        "  |---|---|---|---|---|---|---|---|---|---|---|---|",
        "  | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 |",
        "",
        "| answer | condition |",
        "|---|---|",
        "| answer1 | `a > b && b > c` |",
        "",
        table("p", "answer<2 and 3>1"),
        "| 1 | 2 |",
    ],
    "rows in code blocks that a fence closes, in code spans and in comments are hidden": [
        "```",
        HEADER,
        RIGHT,
        "```",
        "",
        "~~~sh",
        RIGHT,
        "```",
        "~~~~",
        "",
        "````",
        "```",
        RIGHT,
        "````",
        "",
        "  ```",
        "  " + RIGHT,
        "   ```",
        "",
        "1. Step",
        "",
        "   ```",
        "   " + RIGHT,
        "   ```",
        "",
        "> ```",
        "> " + RIGHT,
        "> ```",
        "",
        "- ```",
        "",
        "  " + RIGHT,
        "  ```",
        "",
        "> - ```",
        ">   " + RIGHT,
        ">   ```",
        "",
        "> \t```",
        "> \t" + RIGHT,
        "> \t```",
        "",
        "<!--",
        HEADER,
        RIGHT,
        "",
        "-->",
        "",
        "<!-- a note",
        RIGHT + " -->",
        "",
        ("<!--> " + RIGHT, ELSEWHERE),
    ],
    "within a line nothing is hidden: a code span, a tag or a comment there may be none": [
        ("Say `" + RIGHT + "`", ELSEWHERE),
        "",
        ("Say ``" + RIGHT + " ` ``", ELSEWHERE),
        "",
        ("Say <!-- " + RIGHT + " --> and", ELSEWHERE),
        "",
        ("[x](`) " + RIGHT + " `", ELSEWHERE),
        "",
        ('<a title="`"> ' + RIGHT + " `", ELSEWHERE),
        "",
        ('See <abbr title="a > `">x</abbr> ' + RIGHT + " `", ELSEWHERE),
        "",
        ("<b>x</b> `" + RIGHT + "`", ELSEWHERE),
        "",
        ("x <b`> y ` " + RIGHT + " `", ELSEWHERE),
        "",
        ("\\``` A `` " + RIGHT + " `` ``", ELSEWHERE),
        "",
        '<img alt="a',
        ('` x"> ' + RIGHT + " `", ELSEWHERE),
        "",
        "Say ` and",
        ("`<!--` " + RIGHT, OPEN_COMMENT, ELSEWHERE),
        "-->",
        "",
        ("    `" + RIGHT + "`", ELSEWHERE),
        "",
        ("    <!-- " + RIGHT + " -->", ELSEWHERE),
        "",
        "```",
        ("`" + RIGHT + "`", unclosed(30, "```")),
    ],
    "a code block that no fence closes hides nothing": [
        "> ```",
        ("> " + RIGHT, unclosed(1, "> ```")),
        "> ``` text",
        ">     ```",
        "",
        "> ``",
        ("> " + right(11), ELSEWHERE),
        "> ``",
        "",
        "> ``` a`b",
        ("> " + right(12), ELSEWHERE),
        "> ```",
        "",
        "> ```",
        ("> " + right(6), unclosed(14, "> ```")),
        (right(7), ELSEWHERE),
        "",
        "- ```",
        ("  " + right(8), unclosed(18, "  ```")),
        (right(9), ELSEWHERE),
        "",
        "```",
        ("<!-- " + RIGHT + " -->", unclosed(22, "```")),
        "<!-- never ends",
        "",
        (HEADER_TOP, STRICT + in_code(22, "```") + untested("line 28")),
        HEADER_DASHES,
        right(10),
    ],
    "a fence alone in a block that it does not close is named, and how to write it": [
        "~~~",
        (RIGHT, stray(1, 3, "~~~", "~~~")),
        "```",
    ],
    "a fence alone that is shorter than the one that opens its block is named too": [
        "````",
        "x",
        "```",
        (RIGHT, stray(1, 3, "````", "````")),
    ],
    "a row after a fence that closes a block opened elsewhere says which block to close": [
        "```",
        right(6),
        "",
        "1. Guess:",
        "",
        "   ```",
        ("   " + RIGHT, mispaired(6, 1, "```")),
        "   ```",
    ],
    "a row after such a fence and a blank line says so too": [
        "```",
        right(6),
        "   ```",
        "",
        ("   " + RIGHT, mispaired(3, 1, "```")),
    ],
    "a code block closed where GitHub may not close it hides nothing of what it may show": [
        "- a",
        "",
        "  ```",
        "      ```",
        (RIGHT, ELSEWHERE),
        "```",
        "",
        "  ```",
        "  - ```",
        (right(6), ELSEWHERE),
        "```",
        "",
        "1. Run:",
        "",
        "   ```sh",
        "   cmake",
        "",
        (HEADER_TOP, STRICT + in_block(15, "   ```") + untested("line 20")),
        HEADER_DASHES,
        right(7),
        "",
        "   ```",
        "",
        ">     ```",
        ("> " + right(8), ELSEWHERE),
        ">     ```",
    ],
    "a fence four blanks in may open a block or be text, and each way is followed": [
        "Text",
        "    ```",
        "more",
        "```",
        RIGHT,
        "```",
        (right(6), ELSEWHERE),
        "```",
        right(7),
        "```",
        "",
        "- a",
        "",
        "      ```",
        ("  " + right(8), ELSEWHERE),
        "  ```",
        (right(9), ELSEWHERE),
        "  ```",
    ],
    "a list item from an earlier line may hold a fence in a quote": [
        "> - ",
        ">   ```",
        ("> " + RIGHT, ELSEWHERE),
        ">   ```",
    ],
    "where a fence may be text, or code in a list item, each way is followed": [
        "Text",
        "2. ```",
        ("   " + RIGHT, ELSEWHERE),
        "   ```",
        "",
        "-     ```",
        ("      " + right(6), ELSEWHERE),
        "      ```",
        "",
        "> ```",
        ("    > | 7 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |", ELSEWHERE),
        "> ```",
        "",
        "  ```",
        "-    ~~~~",
        ("      " + right(8), unclosed(14, "  ```")),
        "      ~~~~",
        " ```sh",
    ],
    "a fence in raw HTML opens no block, and a values table there fails": [
        "<details><summary>Out</summary>",
        "```",
        "</details>",
        "",
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
        "",
        "<pre>",
        "",
        "```",
        (
            HEADER_TOP,
            STRICT
            + in_html(9, "with a line that holds </pre>")
            + "; "
            + AFTER
            + untested("lines 14 to 15"),
        ),
        HEADER_DASHES,
        right(6),
        "</pre>",
        "",
        "<div>",
        "```",
        (right(7), ELSEWHERE),
        "```",
        "",
        "> <pre>",
        "</pre>",
        "~~~",
        (right(8), ELSEWHERE),
        "~~~",
    ],
    "raw HTML ends where GitHub ends it: at its end, in any case, or where its list item ends": [
        "<PRE>",
        "x",
        "</PRE>",
        "",
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
        "",
        "- a",
        "",
        "     <div>",
        "  ```",
        ("  " + right(6), ELSEWHERE),
        "  ```",
        "",
        "Text",
        "<span>",
        "```",
        "",
        "```",
        (right(7), ELSEWHERE),
        "```",
        "",
        "<div>",
        ("`| 8 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |`", ELSEWHERE),
        "</div>",
        "",
        ("<!--\tx -->| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |", ELSEWHERE),
        "",
        ("<!-- a -- " + right(9) + " --> x", ELSEWHERE),
    ],
    "a header that a code block or a comment may hide fails, and says how to end it": [
        "1. Run:",
        "",
        "   ```sh",
        "   cmake",
        "   ```",
        "",
        HEADER,
        (right(7), tested(7, 3, 2, "1111100")),
        "",
        "<div\f>",
        "```",
        "",
        "<!--",
        "````",
        "",
        (HEADER_TOP, STRICT + in_comment(14) + untested("line 19")),
        HEADER_DASHES,
        RIGHT,
        "",
        "-->",
    ],
    "a comment that does not end on its line fails, and hides nothing": [
        ("Write <!-- to open one.", OPEN_COMMENT),
        "",
        ("## Notes <!-- later", OPEN_COMMENT),
        "",
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
        "",
        ("> <!-- remark", OPEN_COMMENT),
        "",
        (HEADER_TOP, STRICT + left_open(9, "a comment", "end it with -->") + untested("line 13")),
        HEADER_DASHES,
        right(6),
    ],
    "a comment not at a line's first column is raw HTML up to its -->": [
        ("  <!-- x", OPEN_COMMENT),
        "",
        (HEADER_TOP, STRICT + in_html(1, "with a line that holds -->") + untested("line 5")),
        HEADER_DASHES,
        right(6),
        "",
        "  -->",
    ],
    "a comment that starts a line and never ends fails and hides the rest": [
        ("`<!--` and", OPEN_COMMENT),
        ("<!-- a note", NEVER_ENDS),
        "",
        HEADER,
        RIGHT,
        "",
        RIGHT,
    ],
    "what follows the end of a comment from a line's first column is raw HTML": [
        "<!--",
        "",
        (
            HEADER_TOP[:-1] + "-->|",
            STRICT + in_html(1, "with a line that holds -->") + untested("line 5"),
        ),
        HEADER_DASHES,
        RIGHT,
    ],
    "a comment that starts a line ends at its first -->, and one after it must end there too": [
        ("<!--><!----><!--", OPEN_COMMENT),
        "",
        (HEADER_TOP, STRICT + left_open(1, "a comment", "end it with -->") + untested("line 5")),
        HEADER_DASHES,
        RIGHT,
    ],
    "a bar after a backslash, or written as an entity, is a bar in text or raw HTML": [
        (RIGHT.replace("|", "\\|"), ELSEWHERE),
        "",
        ("5 \\\\| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0, shown as 5 | 3 before a table", ELSEWHERE),
        table("p", "q"),
        "",
        (RIGHT.replace("|", "&#124;"), ELSEWHERE),
        "",
        (RIGHT.replace(" | 3 | ", " &vert; 3 &#x7c; "), ELSEWHERE),
        "",
        (" &#124; ".join(["", *"532111110", "&#1"]).strip(), ELSEWHERE),
        "",
        "<div>",
        (RIGHT.replace("|", "&#124"), ELSEWHERE),
    ],
    "a code span hides no row, however its backticks pair": [
        "Say ` and",
        ("`" + RIGHT + "` done", ELSEWHERE),
        "",
        "Say `a` and",
        ("`" + right(6) + "`", ELSEWHERE),
        "",
        "Say ` and",
        "",
        ("`" + right(7) + "`", ELSEWHERE),
    ],
    "a header's names less markup, comments, entities and invisible characters name answers": [
        item
        for name, holds in [
            ("*answer*1", ""),
            ("`answer`1", ""),
            ("answer<!-- -->1", ""),
            ("answer\u200b1", ", which holds zero width space (U+200B)"),
            ("answer&shy;1", ", which holds the entity &shy;"),
            ("answer\u00ad1", ", which holds soft hyphen (U+00AD)"),
            ("[answer](x)1", ""),
            ("answer![](i.png)1", ""),
        ]
        for item in (
            (
                row_of(*NAMES[:3], name, *NAMES[4:]),
                STRICT + named(4, visible(name), "answer1", holds),
                ShownAs(visible(row_of(*NAMES[:3], name, *NAMES[4:]))),
            ),
            "|---" * 10 + "|",
            "",
        )
    ],
    "a name that markup glues to a word before it names an answer still": [
        (row_of("p", "q", "x`answer1"), STRICT + NAMES_ONLY + untested("line 3")),
        "|---|---|---|",
        "| 1 | 2 | 3 |",
    ],
    "an ordered list item not numbered 1 may be a paragraph's text, and what it opens too": [
        "Text",
        "2) <details>",
        "   ```",
        "",
        "   ```",
        "   ```",
        "```",
        (RIGHT, mispaired(7, 6, "   ```")),
        "```",
    ],
    "raw HTML starts as CommonMark 0.29 and 0.31 start it, and a fence in it opens no block": [
        "<div\f>",
        "```",
        (RIGHT, ELSEWHERE),
        "```",
        "",
        "<div\v>",
        "```",
        (right(6), ELSEWHERE),
        "```",
        "",
        "<![cdata[",
        "```",
        (right(7), ELSEWHERE),
        "```",
        "]]>",
        "",
        "<div/>x",
        "```",
        (right(10), ELSEWHERE),
        "```",
        "",
        "<?php",
        "```",
        (right(11), ELSEWHERE),
        "```",
        "?>",
        "",
        "<div\f>x",
        "```",
        (right(12), ELSEWHERE),
        "```",
        "",
        "<pre>x</pre>",
        "```",
        right(13),
        "```",
        "",
        "<!doctype html",
        "```",
        (right(8), ELSEWHERE),
        "```",
    ],
    "raw HTML that leaves a construct open makes what follows it raw HTML to a browser": [
        "<title x",
        "",
        "<!--",
        RIGHT,
        "-->",
        "",
        "<search x",
        "```",
        (right(9), ELSEWHERE),
        "```",
        "",
        "```",
        (right(6), row_left_open(7, "a tag", "end it with >")),
        "```",
        "",
        (HEADER_TOP, STRICT + left_open(7, "a tag", "end it with >") + untested("line 18")),
        HEADER_DASHES,
        right(7),
    ],
    **{
        f"a comment after raw HTML that leaves {construct} open hides nothing: {opener}": [
            (opener, *marks),
            "",
            ("<!--", OPEN_COMMENT),
            (RIGHT, row_left_open(1, construct, mend)),
            "-->",
        ]
        for opener, construct, mend, *marks in [
            ("<div", "a tag", "end it with >"),
            ('<div title="x', "an attribute value", 'end it with "'),
            ("<div title='x", "an attribute value", "end it with '"),
            ("<div>\n<!-- x", "a comment", "end it with -->", OPEN_COMMENT),
            ("<div>\n<?x", "a comment that <! or <? opens", "end it with >"),
            ("<div>\n<![CDATA[ x", "CDATA", "end it with ]]>"),
        ]
    },
    "raw HTML ends as CommonMark 0.29 and 0.31 end it": [
        "<script>",
        "</pre>",
        "```",
        right(6),
        "</script>",
        "```",
        (RIGHT, ELSEWHERE),
        "",
        "<textarea>",
        "",
        "</textarea>",
        "```",
        (right(7), ELSEWHERE),
        "```",
        "",
        "<textarea>",
        "",
        "```",
        (right(8), ELSEWHERE),
        "```",
        "</textarea>",
    ],
    "a byte-order mark is no part of the first line": [
        "\ufeff<div>",
        "```",
        (RIGHT, ELSEWHERE),
        "```",
        "",
        HEADER,
        (right(6), tested(6, 3, 2, "1111100")),
    ],
    "a comment from a line's first column that a browser ends at --!> fails": [
        ("<!-- x --!>", ends_twice(1)),
        RIGHT,
        "-->",
        "",
        "<!--",
        right(6),
        ("--!> -->", ends_twice(5)),
        "",
        "<!-- ok -->",
        "",
        HEADER,
        (right(7), tested(7, 3, 2, "1111100")),
    ],
    "form feeds and vertical tabs are read as cmark-gfm reads them": [
        row_of(*(f"m{n}" for n in range(1, 13))) + "\v",
        "|---" * 13 + "|",
        (RIGHT, ELSEWHERE),
        "",
        row_of(*NAMES, "shows") + "\f",
        HEADER_DASHES + "\v",
        (right(6), tested(6, 3, 2, "1111100")),
        ("\f", NOT_A_ROW + untested("line 9"), ShownAs("\\x0c")),
        right(7),
        "",
        "Text",
        "\f",
        (HEADER_TOP, STRICT + AFTER + untested("line 15")),
        HEADER_DASHES,
        right(8),
    ],
    "a header or a row of dashes that a control character starts makes no table": [
        "\f" + row_of(*(f"m{n}" for n in range(1, 12))),
        "|---" * 11 + "|",
        (RIGHT, ELSEWHERE),
        "",
        row_of(*(f"m{n}" for n in range(1, 12))),
        "\v" + "|---" * 11 + "|",
        (right(6), ELSEWHERE),
        "",
        table(*(f"m{n}" for n in range(1, 12))),
        "\f" + right(7),
    ],
    "a | alone ends a table, and what follows it is text": [
        table(*(f"m{n}" for n in range(1, 12))),
        "|",
        (RIGHT, ELSEWHERE),
        "",
        HEADER,
        (right(6), tested(6, 3, 2, "1111100")),
        ("  |  ", LONE_BAR + untested("line 10")),
        right(7),
        "",
        HEADER,
        (right(8), tested(8, 3, 2, "1111100")),
        ("|", LONE_BAR + untested("line 16")),
        right(9),
        "",
        table(*(f"m{n}" for n in range(1, 12))),
        "| \f",
        (right(10), ELSEWHERE),
    ],
    "a thematic break ends another table": [
        table(*(f"m{n}" for n in range(1, 12))),
        "***",
        (RIGHT, ELSEWHERE),
    ],
    "a fence closes only a block of its own mark, and a list item marked + holds one": [
        "```",
        "~~~",
        RIGHT,
        "```",
        "",
        "+ ```",
        "  " + right(6),
        "  ```",
    ],
    "four blanks before a quote's > make it code, or text": [
        "    > ```",
        ("    > " + RIGHT, ELSEWHERE),
        "    > ```",
        "",
        "-     > ```",
        ("  > " + right(6), ELSEWHERE),
        "  > ```",
    ],
    "a values header or its dashes under a table's last row, with no blank line, fail": [
        HEADER,
        (RIGHT, tested(5, 3, 2, "1111100")),
        (HEADER_TOP, PASTED + untested("line 6")),
        HEADER_DASHES,
        right(6),
        "",
        table("p", "q"),
        "| 1 | 2 |",
        (HEADER_TOP, PASTED + untested("line 13")),
        HEADER_DASHES,
        right(7),
        "",
        HEADER,
        (right(8), tested(8, 3, 2, "1111100")),
        (row_of(*NAMES[:5]), PASTED + untested("line 19")),
        right(9),
        "",
        HEADER,
        (HEADER_DASHES, DASHES_ROW),
        (right(11), tested(11, 3, 2, "1111100")),
        "",
        table("p", "q"),
        (row_of(*NAMES[3:7]), PASTED + untested("line 29")),
        right(10),
        "",
        table("line", "text", "value"),
        '| 1 | "answer1 == " | `answer1` |',
        '| 7 | "Is everything true? " | all of answer1 to answer6 |',
    ],
    "failures in the order of their lines, whatever finds them": [
        (RIGHT, ELSEWHERE),
        "",
        table("p", "q"),
        (RIGHT, other(11, 3, 2, "2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10")),
        "",
        HEADER,
        ("| 902 | 3 | 2 |", cells(3, 7, 11) + ": " + HOW),
    ],
}

# Each message's mend, applied as it is written: what the slip gives, the
# README with the slip, and the README mended, which gives no failure and
# tests what its lines are marked with.
ROW = (RIGHT, tested(5, 3, 2, "1111100"))
MENDS = {
    "a header with no blank line before it": (
        AFTER,
        ["Say:", HEADER, RIGHT],
        ["Say:", "", HEADER, ROW],
    ),
    "a header indented": (AT, ["  " + HEADER_TOP, HEADER_DASHES, RIGHT], [HEADER, ROW]),
    "a header and its dashes quoted": (
        BOTH_AT,
        ["> " + HEADER_TOP, "> " + HEADER_DASHES, "> " + RIGHT],
        [HEADER, ROW],
    ),
    "a name written otherwise": (
        PLAINLY,
        [HEADER.replace("answer1", "&#97;nswer1"), RIGHT],
        [HEADER, ROW],
    ),
    "a header with no row of dashes": (under(11), [HEADER_TOP, RIGHT], [HEADER, ROW]),
    "a fence in a block that it does not close": (
        'write that line "~~~"',
        ["~~~", "x", "```", "", HEADER, RIGHT],
        ["~~~", "x", "~~~", "", HEADER, ROW],
    ),
    "a block that no fence closes": (
        'close it with the line "> ```" after its last line',
        ["> ```", "> " + RIGHT, "", HEADER, right(6)],
        ["> ```", "> " + RIGHT, "> ```", "", HEADER, (right(6), tested(6, 3, 2, "1111100"))],
    ),
    "a fence that closes a block opened elsewhere": (
        'close the block that line 1 opens with the line "```" after its last line',
        ["```", "x", "", "1. Guess:", "", "   ```", "   " + RIGHT, "   ```"],
        ["```", "x", "```", "", "1. Guess:", "", "   ```", "   " + RIGHT, "   ```"],
    ),
    "a header in raw HTML": (
        "end the HTML before it, with a blank line",
        ["<div>", HEADER, RIGHT],
        ["<div>", "", HEADER, ROW],
    ),
    "raw HTML that leaves a tag open": (
        "end it with >, in that HTML",
        ["<div", "", HEADER, RIGHT],
        ["<div>", "", HEADER, ROW],
    ),
    "a header under another table's last row": (
        PASTED,
        [HEADER, right(6), HEADER_TOP, HEADER_DASHES, RIGHT],
        [HEADER, (right(6), tested(6, 3, 2, "1111100")), "", HEADER, ROW],
    ),
    "a row of dashes under a row": (DASHES_ROW, [HEADER, HEADER_DASHES, RIGHT], [HEADER, ROW]),
    "a paragraph under a values table": (
        NOT_A_ROW,
        [HEADER, RIGHT, "A paragraph."],
        [HEADER, ROW, "", "A paragraph."],
    ),
    "a row in a quote under a values table": (ROW_NOT_AT, [HEADER, "> " + RIGHT], [HEADER, ROW]),
    "a row that starts with a look-alike of |": (
        "write | in its place",
        [HEADER, "\uff5c" + RIGHT[1:]],
        [HEADER, ROW],
    ),
    "a | alone": (LONE_BAR, [HEADER, "|", RIGHT], [HEADER, ROW]),
    "a row indented": (INDENTED, [HEADER, " " + RIGHT], [HEADER, ROW]),
    "a row with too few cells": (HOW, [HEADER, "| 5 | 3 | 2 |"], [HEADER, ROW]),
    "a row of values under another table": (
        "a row of values under this table needs a blank line before it",
        [table("p", "q"), RIGHT],
        [table("p", "q"), "", HEADER, ROW],
    ),
    "a row of another table with too many cells": (
        "give it no more cells than its header",
        [table("p", "q"), "| 1 | 2 | 3 |"],
        [table("p", "q"), "| 1 | 2 |"],
    ),
    "a value and digits not written as they must be": (
        DIGITS,
        [HEADER, "| five | 3 | 2 | true | 1 | 1 | 1 | 1 | 0 | 0 | |"],
        [HEADER, ("| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |", tested(5, 3, 2, "1111100"))],
    ),
    "the same values twice, with other digits": (
        "keep one of the two rows",
        [HEADER, RIGHT, RIGHT.replace("0 | 0 |", "1 | 1 |")],
        [HEADER, ROW],
    ),
    "a row of values in text": (ELSEWHERE, [RIGHT], [HEADER, ROW]),
    "a comment that starts within a line, in code": (
        OPEN_COMMENT,
        ["Say `<!--` to open one."],
        ["Say <code>&lt;!--</code> to open one."],
    ),
    "a comment that starts within a line, in text": (
        OPEN_COMMENT,
        ["Write <!-- to open one."],
        ["Write \\<!-- to open one."],
    ),
    "another table's row of dashes with too many cells": (
        "give it a cell for each of its header's 2",
        ["| answer | condition |", "|---|---|---|", "| `answer1` | `a > b` |"],
        ["| answer | condition |", "|---|---|", "| `answer1` | `a > b` |"],
    ),
    "a cell that shows a row of values": (
        CELL_ROW,
        [table("p", "q"), "| x | " + RIGHT.replace("|", "\\|") + " |"],
        [table("p", "q"), "| x | y |", "", HEADER, ROW],
    ),
    "a comment that never ends": (NEVER_ENDS, ["<!-- a note", "more"], ["<!-- a note", "more -->"]),
    "a comment that a browser ends at --!>": (
        ends_twice(1),
        ["<!-- x --!>", "a note", "-->"],
        ["<!-- x -->", "a note", "-->"],
    ),
}

# Cases whose bytes or line ends are the point: a README, text or bytes;
# the rows it gives, as (lines, values, digits); and the lines that fail, as
# (line, problem), or (line, problem, text) where the line is shown
# otherwise than it stands.
RAW_CASES = {
    "control characters and bytes that are not UTF-8": (
        b"A form feed \x0c, and an ESC: \x1b[1mbold\x1b[0m.\n\n"
        b"A byte \xff that is not UTF-8.\n\n" + (HEADER + "\n").encode() + RIGHT.encode() + b"\n"
        b"| 6\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n"
        b"| 7\xfe | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        b"\n\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n",
        [([7], *RIGHT_ROW)],
        [
            (3, not_utf8(0xFF), "A byte \ufffd that is not UTF-8."),
            (8, not_utf8(0xFF), "| 6\\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
            (
                8,
                'a is "6\\x0c", which holds a control character (U+000C), not an integer: '
                + IN_DIGITS,
                "| 6\\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |",
            ),
            (9, not_utf8(0xFE), "| 7\ufffd | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |"),
            (
                9,
                'a is "7\ufffd", which holds the replacement character (U+FFFD), for a byte that '
                "is not UTF-8, not an integer: " + IN_DIGITS,
                "| 7\ufffd | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            ),
            (11, not_utf8(0xFF), "\\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
            (11, ELSEWHERE, "\\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
        ],
    ),
    "lines end at LF, CRLF and CR only, as an editor numbers them": (
        "A line\u2028separator, a next line\u0085, a vertical tab\x0b, a form feed\x0c.\n\n"
        + (HEADER + "\n").replace("\n", "\r\n")
        + RIGHT
        + "\r"
        + right(6)
        + "\n"
        + "| 902 | 3 | 2 |\r\n\r"
        + right(7)
        + "\n",
        [([5], *RIGHT_ROW), ([6], *row_at(6))],
        [(7, cells(3, 3, 11) + ": " + HOW), (9, ELSEWHERE)],
    ),
    "a last line with no line feed is read as any other": (
        HEADER + "\n" + RIGHT + "\n\n" + HEADER + "\n" + right(6) + "\n\n" + right(7),
        [([3], *RIGHT_ROW), ([7], *row_at(6))],
        [(9, ELSEWHERE)],
    ),
}


def read(markdown):
    return read_readme(markdown if isinstance(markdown, bytes) else markdown.encode())


class Reader(unittest.TestCase):
    maxDiff = None

    def check(self, markdown, rows, failures):
        """That MARKDOWN gives ROWS and FAILURES, as RAW_CASES has them."""
        reading = read(markdown)
        text = markdown if isinstance(markdown, str) else markdown.decode(errors="replace")
        lines = re.split(r"\r\n|\r|\n", text)
        got = [(row.lines, [row.a, row.b, row.c], row.digits) for row in reading.rows]
        got_failures = [
            (failure.line, failure.problem, failure.text) for failure in reading.failures
        ]
        want_failures = [
            (line, problem, rest[0] if rest else lines[line - 1])
            for line, problem, *rest in failures
        ]
        if (got, got_failures) != (rows, want_failures):
            self.fail(differences(lines, (got, got_failures), (rows, want_failures)))

    def test_each_mend_as_written(self):
        """Each message's mend, applied as it is written, leaves a README that
        gives no failure, and tests what it must."""
        for name, (said, slip, mended) in MENDS.items():
            with self.subTest(name):
                problems = [failure.problem for failure in read(document(slip)[0]).failures]
                self.assertTrue(any(said in problem for problem in problems), problems)
                self.check(*document(mended))

    def test_tangle(self):
        """After a list item, fences four blanks in, each shorter than the
        last, may each open a block in a list item or be text, in more ways
        than the reader follows: it fails at the line where they pass that,
        and at a line of more markers than it can follow, and reads on."""
        tangle = "- a\n\n" + "".join("    " + "`" * (40 - n) + "\n" for n in range(30))
        problem = (
            "the code blocks up to here may be read in more than 64 ways, as they may or may not "
            "be in list items: indent each block's lines and fences as its list item's text, or "
            "leave it out of the list"
        )
        reading = read(tangle + "\n" + RIGHT + "\n")
        self.assertEqual(
            [(f.line, f.problem) for f in reading.failures], [(24, problem), (34, ELSEWHERE)]
        )
        reading = read("- a\n\n" + ">   " * 8 + "```\n" + RIGHT + "\n")
        self.assertEqual(
            [(f.line, f.problem) for f in reading.failures], [(3, problem), (4, ELSEWHERE)]
        )

    def test_report(self):
        """The example of the report is the first code block at the first
        column whose first line is "$ answers", as it stands, on which every
        way of reading agrees."""
        report = "answer1 == 1\nIs everything true? 1\n"
        markdown = "# answers\n\n```\n$ answers\n" + report + "```\n\n```\n$ answers | cat\n```\n"
        self.assertEqual(read(markdown).report, Report(3, report))
        second = markdown + "```\n$ answers\nanswer2 == 1\n```\n"
        self.assertEqual(read(second).report, Report(3, report))
        bars = "answer1 == 1\n| 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 |\n&amp; <b>\n"
        self.assertEqual(read("~~~\n$ answers\n" + bars + "~~~\n").report, Report(1, bars))
        self.assertEqual(read(markdown.replace("\n", "\r\n")).report, Report(3, report))
        for elsewhere in (
            "```\n$ answers | cat\nx\n```\n",
            "<!--\n\n```\n$ answers\n" + report + "```\n-->\n",
            "> ```\n> $ answers\n> " + report.replace("\n", "\n> ", 1) + "> ```\n",
            "    ```\n    $ answers\n    answer1 == 1\n    ```\n",
            "  ```\n$ answers\n" + report + "  ```\n",
            "```\n$ answers\n" + report,
            "- a\n\nText\n    ```\n```\n$ answers\n" + report + "```\n",
        ):
            self.assertIsNone(read(elsewhere).report, elsewhere)


class ForCMake(unittest.TestCase):
    def test_cmake_takes_what_it_is_given(self):
        """What the reader writes, run by CMake with functions that write
        their arguments out, gives back each of them as it was."""
        odd = 'a ; b ${x} \\n "c" ]] ]=] ]==]'
        reading = read(
            HEADER
            + "\n"
            + RIGHT
            + "\n"
            + RIGHT
            + "\n"
            + "| 902 | 3 | 2 |\n"
            + right(-6)
            + "\n\n"
            + RIGHT.replace("5 *", odd)
            + "\n\n```\n$ answers\n\n"
            + odd
            + "]\n```\n"
        )
        with tempfile.TemporaryDirectory() as folder:
            calls = os.path.join(folder, "calls.cmake")
            with open(calls, "w") as file:
                file.write(for_cmake(reading, "README.md"))
            script = os.path.join(folder, "script.cmake")
            with open(script, "w") as file:
                file.write(
                    "function(readme_row name a b c digits where)\n"
                    '  file(APPEND ${OUT} "row ${name} ${a} ${b} ${c} ${digits} <${where}>\\n")\n'
                    "endfunction()\n"
                    "function(readme_failure name message)\n"
                    '  file(APPEND ${OUT} "failure ${name} <${message}>\\n")\n'
                    "endfunction()\n"
                    "function(readme_report where text)\n"
                    '  file(APPEND ${OUT} "report <${where}> <${text}>\\n")\n'
                    "endfunction()\n"
                    f"include({calls})\n"
                )
            out = os.path.join(folder, "out")
            subprocess.run([CMAKE, f"-DOUT={out}", "-P", script], check=True)
            with open(out) as file:
                got = file.read()
        line = f"README.md, line 8: {ELSEWHERE}\n{RIGHT.replace('5 *', odd)}"
        expected = (
            "row values_5_3_2 5 3 2 1111100 <README.md, lines 3 to 4>\n"
            "row values_-6_3_2 -6 3 2 1111100 <README.md, line 6>\n"
            f"failure readme_line_5 <README.md, line 5: {cells(3, 1, 11)}: {HOW}\n"
            "| 902 | 3 | 2 |>\n"
            f"failure readme_line_8 <{line}>\n"
            f"report <README.md, line 10> <\n{odd}]\n>\n"
        )
        self.assertEqual(got, expected)


class Command(unittest.TestCase):
    def run_reader(self, *args):
        return subprocess.run([sys.executable, READER, *args], capture_output=True, text=True)

    def test_usage(self):
        """A wrong command line gives the usage and status 2, not a
        traceback."""
        usage = "usage: tests/readme.py README.md\n"
        for args in ([], ["README.md", "more"]):
            done = self.run_reader(*args)
            self.assertEqual((done.returncode, done.stdout, done.stderr), (2, "", usage))

    def test_readme_that_cannot_be_read(self):
        with tempfile.TemporaryDirectory() as folder:
            gone = os.path.join(folder, "gone")
            done = self.run_reader(gone)
            expected = (1, "", f"{gone}: No such file or directory\n")
            self.assertEqual((done.returncode, done.stdout, done.stderr), expected)

    def test_readme_read(self):
        with tempfile.TemporaryDirectory() as folder:
            readme = os.path.join(folder, "README.md")
            with open(readme, "w") as file:
                file.write(HEADER + "\n" + RIGHT + "\n")
            done = self.run_reader(readme)
            expected = "readme_row(values_5_3_2 5 3 2 1111100 [[\nREADME.md, line 3]])\n"
            self.assertEqual((done.returncode, done.stdout, done.stderr), (0, expected, ""))


def differences(lines, got, wanted):
    """What a README of LINES gives, GOT, and what it must give, WANTED, as
    (rows, failures): each line where they differ, with both, then both
    whole."""
    by_line = [marks_by_line(*got), marks_by_line(*wanted)]
    shown = ["each line that gives other than it must:"]
    for number, text in enumerate(lines, 1):
        gives, must = (marks.get(number, []) for marks in by_line)
        if gives != must:
            shown.append(f"line {number}: {visible(text)}")
            shown += [f"    gives:     {mark}" for mark in gives] or ["    gives:     nothing"]
            shown += [f"    must give: {mark}" for mark in must] or ["    must give: nothing"]
    shown.append("what the README gives, whole:")
    shown += [f"    {item}" for part in got for item in part]
    shown.append("what it must give, whole:")
    shown += [f"    {item}" for part in wanted for item in part]
    return "\n".join(shown)


def marks_by_line(rows, failures):
    marks = {}
    for numbers, values, digits in rows:
        for number in numbers:
            marks.setdefault(number, []).append(f"a test of {tuple(values)}, {digits}")
    for number, problem, text in failures:
        marks.setdefault(number, []).append(f"a failure, showing {text!r}: {problem}")
    return marks


def case_test(markdown, rows, failures):
    return lambda self: self.check(markdown, rows, failures)


# Each README a test of its own, named after it.
for name, case in ({name: document(items) for name, items in CASES.items()} | RAW_CASES).items():
    setattr(Reader, "test_" + re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_"), case_test(*case))


if __name__ == "__main__":
    unittest.main()
