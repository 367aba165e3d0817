#!/usr/bin/env python3
"""Runs the README's reader, tests/readme.py, on small READMEs, each with the
rows and the failures it must give: at least one for each of its rules and
for each slip it names. Then checks that CMake takes what the reader writes
for it as the reader meant it, and that the reader's command line fails as
it says it does.

usage: tests/readme_test.py [CMAKE]   (default: cmake on PATH)
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from readme import Report, for_cmake, read_readme

CMAKE = "cmake"
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "readme.py")

HEADER = (
    "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all | shows |\n"
    "|--:|--:|--:|:-:|:-:|:-:|:-:|:-:|:-:|:-:|---|\n"
)
RIGHT = "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |"
RIGHT_ROW = ([5, 3, 2], "1111100")


def right(a):
    """RIGHT with A in place of 5."""
    return RIGHT.replace("5 |", f"{a} |", 1)


def row_at(a):
    return [a, 3, 2], "1111100"


def table(*cells):
    """A table's header of CELLS, and its row of dashes."""
    return "| " + " | ".join(cells) + " |\n" + "|---" * len(cells) + "|\n"


def header(*cells):
    """A values table's header with CELLS in place of its own, and a row of
    dashes of as many."""
    return table(*cells).replace("|---", "|--:")


def indented(text, blanks):
    """TEXT with BLANKS blanks before each of its lines that is not empty."""
    return re.sub(r"(?m)^(?=.)", " " * blanks, text)


NAMES = [*"abc", *(f"answer{n}" for n in range(1, 7)), "all"]
HOW = "give the row a cell for each of its header's, the note's too, and write a | in a note as \\|"
ELSEWHERE = (
    "it has 10 cells or more, 3 or more of them integers, as a row of values has, but it is not "
    "in a values table, so nothing tests it: a row to test goes under a values table's last "
    "row, with | at the line's first column, and an example of one in a fenced code block"
)
NOT_A_ROW = (
    "it does not start with |, so it is no row of the values table above it, whose rows run to "
    "the first blank line: start a row with | at the line's first column, or leave a blank line "
    "before this line, to end the table"
)
INDENTED = (
    "it is indented: start it with | at the line's first column, as a values table's rows start"
)
OPEN_COMMENT = (
    "an HTML comment starts here and does not end on its line, so what GitHub hides after it "
    "depends on the lines that follow: end it on its line with -->, or write it in backticks to "
    "show it as text"
)
NEVER_ENDS = (
    "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
    "with -->"
)
DIGITS = "write 0 for false or 1 for true"
IN_DIGITS = "write it in digits, with a - before them if it is below zero"
RANGE = (
    "each value must be from -1000 to 1000, "
    "so that a * b * c fits in an int whatever the other two are"
)
STRICT = "a header that names any of answer1 to answer6 is a values table's, whose form is strict: "
AT = (
    "it must start with | at the line's first column: a values table is not indented, nor in a "
    "quote or a list"
)
AFTER = "it needs a blank line before it"
CELL_NAMES = (
    "its cells must be a, b, c, answer1 to answer6 and all, in that order, and at most one more, "
    "for a note: "
)


def under(width):
    return (
        "the line under it must be its row of dashes, starting with | at the line's first column, "
        f"with a cell such as --- for each of its {width}"
    )


def untested(lines, where="under"):
    return f"; until it is mended, the lines {where} it, {lines}, make no test"


def in_html(start, how="with a blank line"):
    return (
        f"it may be in the raw HTML that starts on line {start}, where GitHub shows it as text: "
        f"end the HTML before it, {how}"
    )


def cells(count, header, width, rest=None):
    """A row of COUNT cells under a header of WIDTH, on line HEADER."""
    said = f"it has {count} cells, and its header, line {header}, has {width}"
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


# Each case: a README, text or bytes; the rows it gives, as (lines, values,
# digits); and the lines that fail, as (line, problem), or (line, problem,
# text) where the line is shown otherwise than it stands.
CASES = {
    "a row of a values table, on the file's first line or after a blank line": (
        HEADER + RIGHT + "\n\nSay:\n\n" + HEADER + right(6) + "\n",
        [([3], *RIGHT_ROW), ([9], *row_at(6))],
        [],
    ),
    "a header without a note, or with one of any name, and rows with or without a last |": (
        header(*NAMES)
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n"
        + "| 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n\n"
        + header(*NAMES, "why it is so")
        + right(7)
        + "\n| 8 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | | \n",
        [([3], *RIGHT_ROW), ([4], *row_at(6)), ([8], *row_at(7)), ([9], *row_at(8))],
        [],
    ),
    "notes of any text: code, escaped bars, comments, HTML": (
        HEADER
        + "| 2 | 1 | 3 | 0 | 0 | 0 | 0 | 1 | 0 | 0 | `a < c` carries the `\\|\\|` |\n"
        + "| 2 | 3 | 1 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | a \\\\| b, **c** &amp; <b>d</b> |\n"
        + "| 3 | 1 | 2 | 0 | 0 | 0 | 1 | 0 | 1 | 0 | <!-- hidden --> <!-- never ends |\n",
        [([3], [2, 1, 3], "0000100"), ([4], [2, 3, 1], "0100000"), ([5], [3, 1, 2], "0001010")],
        [],
    ),
    "a comment in a row's cell is hidden only in the form every CommonMark takes for one": (
        HEADER
        + "| 5 <!-- five --> | 3 | <!-- -->2 | 1 | 1 | 1<!---->| 1 | 1 | 0 | 0 | note |\n"
        + "| <!-- 6 | --> 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 7 <!-- seven | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 8<!--> | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 9 | 3<!---> | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 10 | 3 | 2<!-- a -- b --> | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 11 | 3 | 2 | 1<!--x---> | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 12 | 3 | 2 | 1 | 1<!--> x --> | 1 | 1 | 1 | 0 | 0 | note |\n",
        [([3], *RIGHT_ROW)],
        [
            (4, cells(12, 1, 11, "note |") + ": " + HOW),
            (5, f'a is "7 <!-- seven", not an integer: {IN_DIGITS}'),
            (6, f'a is "8<!-->", not an integer: {IN_DIGITS}'),
            (7, f'b is "3<!--->", not an integer: {IN_DIGITS}'),
            (8, f'c is "2<!-- a -- b -->", not an integer: {IN_DIGITS}'),
            (9, f'answer1 is "1<!--x--->": {DIGITS}'),
            (10, f'answer2 is "1<!--> x -->": {DIGITS}'),
        ],
    ),
    "values with leading zeros, the largest and the smallest, and -0": (
        HEADER
        + "| 0905 | 03 | -0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |\n"
        + "| 1000 | -1000 | 0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |\n"
        + f"| -{'0' * 5000}7 | 3 | 2 | 0 | 1 | 0 | 1 | 0 | 0 | 0 | |\n",
        [
            ([3], [905, 3, 0], "1110100"),
            ([4], [1000, -1000, 0], "1110100"),
            ([5], [-7, 3, 2], "0101000"),
        ],
        [],
    ),
    "values out of range, of any length": (
        HEADER
        + "| 1001 | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |\n"
        + "| 5 | -1001 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |\n"
        + f"| {'9' * 5000} | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 | |\n",
        [],
        [
            (3, f"a is 1001: {RANGE}"),
            (4, f"b is -1001: {RANGE}"),
            (5, f"a is a number of 5000 digits: {RANGE}"),
        ],
    ),
    "a value in code, emphasis or an entity, or with a +, is not a value": (
        HEADER
        + "| `5` | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| 5 | **3** | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| 5 | 3 | &#50; | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| +5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| 5 | 3 | 2 | _1_ | 1 | 1 | 1 | 1 | 0 | 0 | |\n",
        [],
        [
            (3, f'a is "`5`", not an integer: {IN_DIGITS}'),
            (4, f'b is "**3**", not an integer: {IN_DIGITS}'),
            (5, f'c is "&#50;", not an integer: {IN_DIGITS}'),
            (6, f'a is "+5", not an integer: {IN_DIGITS}'),
            (7, f'answer1 is "_1_": {DIGITS}'),
        ],
    ),
    "rows of values tables that do not read": (
        HEADER
        + "| 902 | 3 | 2 |\n"
        + "| 902 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | my guess |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 1 typed twice |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | `a | b` in a note |\n"
        + "| five | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | |\n"
        + "| 5 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | |\n"
        + "| 906 | 4 | 2 | 0 | 2 | 0 | 0 | 0 | 0 | 0 | |\n"
        + "| 1 | | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | |\n"
        + "| 5 | \u22123 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| 5\u00a0| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| 5 | 3 | 2 | true | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| 5 | 3 | 2 | \uff11 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | \U000f0030 | 0 | |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 01 | 0 | |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | | 0 | |\n",
        [],
        [
            (3, cells(3, 1, 11) + ": " + HOW),
            (4, cells(10, 1, 11) + ": " + HOW),
            (5, cells(12, 1, 11, "1 typed twice |") + ": " + HOW),
            (6, cells(12, 1, 11, "b` in a note |") + ": " + HOW),
            (7, f'a is "five", not an integer: {IN_DIGITS}'),
            (8, f'a is "5 3", not an integer: {IN_DIGITS}'),
            (9, f'answer2 is "2": {DIGITS}'),
            (10, f"b is empty, not an integer: {IN_DIGITS}"),
            (11, f'b is "\u22123", not an integer; it holds minus sign (U+2212): {IN_DIGITS}'),
            (12, f'a is "5\u00a0", not an integer; it holds no-break space (U+00A0): {IN_DIGITS}'),
            (13, f'answer1 is "true": {DIGITS}'),
            (14, f'answer1 is "\uff11": {DIGITS}; it holds fullwidth digit one (U+FF11)'),
            (15, f'answer6 is "\U000f0030": {DIGITS}; it holds a private-use character (U+F0030)'),
            (16, f'answer6 is "01": {DIGITS}'),
            (17, f"answer6 is empty: {DIGITS}"),
        ],
    ),
    "the first line of a values table that is no row fails, and the lines after it make no test": (
        HEADER
        + RIGHT
        + "\n6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + right(7)
        + "\n"
        + "more text\n\n"
        + HEADER
        + " "
        + right(8)
        + "\n\t"
        + right(9)
        + "\n\n"
        + HEADER
        + "> "
        + right(10)
        + "\n\n"
        + HEADER
        + right(11)
        + "\nA paragraph with no blank line before it.\n\n"
        + HEADER
        + "```\n"
        + right(12)
        + "\n```\n",
        [([3], *RIGHT_ROW), ([19], *row_at(11))],
        [
            (4, NOT_A_ROW + untested("lines 5 to 6", "after")),
            (10, INDENTED + untested("line 11", "after")),
            (15, NOT_A_ROW),
            (20, NOT_A_ROW),
            (24, NOT_A_ROW + untested("lines 25 to 26", "after")),
        ],
    ),
    "the same values twice, alike and not": (
        HEADER + RIGHT + "\n" + RIGHT + "\n" + RIGHT.replace("| 0 | 0 |", "| 1 | 1 |") + "\n",
        [([3, 4], *RIGHT_ROW)],
        [(5, twice(3))],
    ),
    "a header whose names are out of order, missing, twice or too many": (
        header("a", "c", "b", *NAMES[3:])
        + RIGHT
        + "\n"
        + right(6)
        + "\n\n"
        + header(*NAMES[:8], "all")
        + "\n"
        + header(*NAMES[:4], *NAMES[3:])
        + "\n"
        + header(*NAMES, "why", "more")
        + "\n"
        + header(*NAMES[:9])
        + "\n"
        + header("`a`", *NAMES[1:]),
        [],
        [
            (1, STRICT + CELL_NAMES + 'cell 2 is "c", where b belongs' + untested("lines 3 to 4")),
            (6, STRICT + CELL_NAMES + 'cell 9 is "all", where answer6 belongs'),
            (9, STRICT + CELL_NAMES + 'cell 5 is "answer1", where answer2 belongs'),
            (12, STRICT + CELL_NAMES + "it has 12 cells"),
            (15, STRICT + CELL_NAMES + "it has no cell for all"),
            (18, STRICT + CELL_NAMES + 'cell 1 is "`a`", where a belongs'),
        ],
    ),
    "a header that names an answer in code, emphasis, HTML, an entity or capitals": (
        header(*NAMES[:3], *(f"`{name}`" for name in NAMES[3:9]), "all")
        + RIGHT
        + "\n\n"
        + header(*NAMES[:3], "*answer1*", *NAMES[4:])
        + "\n"
        + header(*NAMES[:3], "<b>answer1</b>", *NAMES[4:])
        + "\n"
        + header(*NAMES[:3], "&#97;nswer1", *NAMES[4:])
        + "\n"
        + table(*(name.capitalize() for name in NAMES))
        + RIGHT
        + "\n\n"
        + "answer1\n|---|\n| 5 |\n\n"
        + table("x", "`answer1`")
        + "\n"
        + table("x", "&#97;nswer6"),
        [],
        [
            (
                1,
                STRICT
                + CELL_NAMES
                + 'cell 4 is "`answer1`", where answer1 belongs'
                + untested("line 3"),
            ),
            (5, STRICT + CELL_NAMES + 'cell 4 is "*answer1*", where answer1 belongs'),
            (8, STRICT + CELL_NAMES + 'cell 4 is "<b>answer1</b>", where answer1 belongs'),
            (11, STRICT + CELL_NAMES + 'cell 4 is "&#97;nswer1", where answer1 belongs'),
            (14, STRICT + CELL_NAMES + 'cell 1 is "A", where a belongs' + untested("line 16")),
            (
                18,
                STRICT
                + AT
                + "; "
                + CELL_NAMES
                + 'cell 1 is "answer1", where a belongs'
                + untested("line 20"),
            ),
            (22, STRICT + CELL_NAMES + 'cell 1 is "x", where a belongs'),
            (25, STRICT + CELL_NAMES + 'cell 1 is "x", where a belongs'),
        ],
    ),
    "a header indented, in a quote or a list, or with no blank line before it": (
        "  "
        + HEADER
        + RIGHT
        + "\n\n> "
        + HEADER.replace("\n|", "\n> |")
        + "> "
        + RIGHT
        + "\n>\n"
        + RIGHT
        + "\n\n- "
        + HEADER.replace("\n|", "\n  |")
        + "  "
        + RIGHT
        + "\n\nSay:\n"
        + HEADER
        + RIGHT
        + "\n\n"
        + HEADER.replace("|", "", 1)
        + RIGHT
        + "\n",
        [],
        [
            (1, STRICT + AT + untested("line 3")),
            (5, STRICT + AT + "; " + under(11) + untested("lines 7 to 9")),
            (11, STRICT + AT + "; " + under(11) + untested("line 13")),
            (16, STRICT + AFTER + untested("line 18")),
            (20, STRICT + AT + untested("line 22")),
        ],
    ),
    "a values table four blanks in, in a list item after a blank line, is read and fails": (
        "1. Try:\n\n" + indented(HEADER + RIGHT + "\n", 4) + "\n2. Or:\n    " + RIGHT + "\n",
        [],
        [(3, STRICT + AT + "; " + under(11) + untested("line 5")), (8, ELSEWHERE)],
    ),
    "a header with no row of dashes, or one of another width, or not at the first column": (
        HEADER.split("\n")[0]
        + "\n"
        + RIGHT
        + "\n\n"
        + HEADER.replace("|---|", "|")
        + RIGHT
        + "\n\n"
        + HEADER.replace("\n|", "\n |")
        + RIGHT
        + "\n\n"
        + HEADER.split("\n")[0]
        + "\n"
        + "|:" * 11
        + "|\n"
        + RIGHT
        + "\n",
        [],
        [
            (1, STRICT + under(11) + untested("line 2")),
            (4, STRICT + under(11) + untested("line 6")),
            (8, STRICT + under(11) + untested("line 10")),
            (12, STRICT + under(11) + untested("lines 13 to 14")),
        ],
    ),
    "a row of another table with more cells than its header": (
        table("p", "q")
        + "| 1 | 2 | 3 |\n"
        + "| 1 | 2 | |\n"
        + "1 | 2 | 3\n"
        + "| 1 | 2 | `3 | 4` |\n"
        + RIGHT
        + "\n\n"
        + "> "
        + table("p", "q").replace("\n|", "\n> |")
        + "> | 1 | 2 | 5 |\n\n"
        + "- "
        + table("p", "q").replace("\n|", "\n  |")
        + "  | 1 | 2 | 6 |\n\n"
        + "  p | q\n"
        + "  --|--\n"
        + "  1 | 2 | 7\n\n"
        + "10) "
        + table("p", "q").replace("\n|", "\n    |")
        + "    | 1 | 2 | 8 |\n\n"
        + table("p", "q")
        + "| a | b | c | d | e | f | g | h | i | j | 9 |\n\n"
        + "-       ~~~\n\n"
        + table("p", "q")
        + "| 1 | 2 | 10 |\n",
        [],
        [
            (3, plain(3, 1, 2, "3 |")),
            (4, plain(3, 1, 2, "|")),
            (5, plain(3, 1, 2, "3")),
            (6, plain(4, 1, 2, "`3 | 4` |")),
            (7, other(11, 1, 2, "2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |")),
            (11, plain(3, 9, 2, "5 |")),
            (15, plain(3, 13, 2, "6 |")),
            (19, plain(3, 17, 2, "7")),
            (23, plain(3, 21, 2, "8 |")),
            (27, plain(11, 25, 2, "c | d | e | f | g | h | i | j | 9 |")),
            (33, plain(3, 31, 2, "10 |")),
        ],
    ),
    "another table ends at a blank line, a heading, a quote, a list item, code or a comment": (
        table("p", "q")
        + "# Heading | 1 | 2\n\n"
        + table("p", "q")
        + "> | 1 | 2 | 3 |\n\n"
        + table("p", "q")
        + "- | 1 | 2 | 3 |\n\n"
        + "> "
        + table("p", "q").replace("\n|", "\n> |")
        + "| 1 | 2 | 3 |\n\n"
        + table("p", "q")
        + "```\n| 1 | 2 | 3 |\n```\n\n"
        + table("p", "q")
        + "<!--\n| 1 | 2 | 3 |\n-->\n\n"
        + table("p", "q")
        + "    | 1 | 2 | 3 |\n\n"
        + table("p", "q")
        + "| 1 | 2 |\n\n"
        + HEADER
        + RIGHT
        + "\n",
        [([39], *RIGHT_ROW)],
        [],
    ),
    "a table is another table only where GitHub surely shows one; elsewhere its rows are text": (
        "Text\n"
        + table(*(f"m{n}" for n in range(1, 13)))
        + "| 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 |\n\n"
        + "- a\n"
        + "  "
        + table("p", "q").replace("\n|", "\n  |")
        + "  "
        + RIGHT
        + "\n\n"
        + "> x\n"
        + table("p", "q")
        + RIGHT
        + "\n\n"
        + "a | b\n- | -\n"
        + RIGHT
        + "\n\n"
        + ">- | p | q |\n>  |---|---|\n>  "
        + RIGHT
        + "\n\n# p | q\n--|--\n"
        + RIGHT
        + "\n\n<pre>\n\n| p | q |\n|---|---|\n"
        + RIGHT
        + "\n\n| p | q </pre> |\n|---|---|\n"
        + RIGHT
        + "\n",
        [],
        [
            (4, ELSEWHERE),
            (9, ELSEWHERE),
            (14, ELSEWHERE),
            (18, ELSEWHERE),
            (22, ELSEWHERE),
            (26, ELSEWHERE),
            (32, ELSEWHERE),
            (36, ELSEWHERE),
        ],
    ),
    "a row anywhere but in a values table": (
        RIGHT
        + "\n\n5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n\n"
        + "> "
        + right(6)
        + "\n\n- "
        + right(7)
        + "\n\n1. text\n   "
        + right(8)
        + "\n\n# "
        + right(9)
        + "\n\n### Try it\n"
        + right(10)
        + "\n\n"
        + right(11)
        + "\n---\n\n<div>\n"
        + right(12)
        + "\n</div>\n\n"
        + "Say <!-- a note --> "
        + right(13)
        + "\n\n<!-- a\nnote --> "
        + right(14)
        + "\n\nSay `so`, "
        + right(15)
        + "\n\n```a```\n"
        + right(16)
        + "\n\n| 5 | 3 | 2 | | | | | | | |\n\n"
        + "| **5** | 3 | &#50; | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        + "| <b>5</b> | <b>3</b> | <b>2</b> | x | x | x | x | x | x | x |\n\n"
        + "- 5 | 3 | x | x | x | x | x | x | x | 2\n\n"
        + "Text\n2. | 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 |\n\n"
        + "Say ` "
        + right(17)
        + " `` more\n\n"
        + "| **5** | **3** | _2_ | x | x | x | x | x | x | x |\n\n"
        + "Say <a title='`'> "
        + right(18)
        + " `\n",
        [],
        [
            (1, ELSEWHERE),
            (3, ELSEWHERE),
            (5, ELSEWHERE),
            (7, ELSEWHERE),
            (10, ELSEWHERE),
            (12, ELSEWHERE),
            (15, ELSEWHERE),
            (17, ELSEWHERE),
            (21, ELSEWHERE),
            (24, ELSEWHERE),
            (27, ELSEWHERE),
            (29, ELSEWHERE),
            (32, ELSEWHERE),
            (34, ELSEWHERE),
            (36, ELSEWHERE),
            (38, ELSEWHERE),
            (40, ELSEWHERE),
            (43, ELSEWHERE),
            (45, ELSEWHERE),
            (47, ELSEWHERE),
            (49, ELSEWHERE),
        ],
    ),
    "indented code is read: a row or a header four blanks in or more fails": (
        "    "
        + RIGHT
        + "\n\n\t"
        + RIGHT
        + "\n\nText\n     "
        + RIGHT
        + "\n\n"
        + indented(HEADER, 4)
        + "\n    | p | q |\n    |---|---|\n    | 1 | 2 |\n",
        [],
        [
            (1, ELSEWHERE),
            (3, ELSEWHERE),
            (6, ELSEWHERE),
            (8, STRICT + AT + "; " + under(11)),
        ],
    ),
    "prose, headings, links and other tables never fail": (
        "Written out, a | b | c | d | e | f | g | h | i | j is true when any one is.\n\n"
        + "## a | b | c | d | e | f | g | h | i | j\n\n"
        + "[a|b|c|d|e|f|g|h|i|j|k](http://example.com/1|2|3)\n\n"
        + "<http://example.com/a|b|c|d|e|f|g|h|i>\n\n"
        + "1 | 2 | a | b | c | d | e | f | g | h, two integers only\n\n"
        + "a || b || c || d || e || f || g || h || i\n\n"
        + "5 \\\\| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0, a bar after a backslash splits no cell\n\n"
        + "| a | b | c | `a && b` | `a \\|\\| c` |\n|---|---|---|---|---|\n"
        + "| 0 | 0 | 0 | 0 | 0 |\n| 1 | 1 | 0 | 1 | 1 |\n\n"
        + table("year", *(f"m{n}" for n in range(1, 13)))
        + "| 2026 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 |\n\n"
        + "> "
        + table(*"pqrstuvwx").replace("\n|", "\n> |")
        + "> | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 |\n\n"
        + "- "
        + table(*(f"m{n}" for n in range(1, 13))).replace("\n|", "\n  |")
        + "  | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 |\n\n"
        + table("answer", "condition")
        + "| answer1 | `a > b && b > c` |\n",
        [],
        [],
    ),
    "rows in code blocks that a fence closes, in code spans and in comments are hidden": (
        "```\n"
        + HEADER
        + RIGHT
        + "\n```\n\n~~~sh\n"
        + RIGHT
        + "\n```\n~~~~\n\n````\n```\n"
        + RIGHT
        + "\n````\n\n  ```\n  "
        + RIGHT
        + "\n   ```\n\n1. Step\n\n   ```\n   "
        + RIGHT
        + "\n   ```\n\n> ```\n> "
        + RIGHT
        + "\n> ```\n\n- ```\n\n  "
        + RIGHT
        + "\n  ```\n\n> - ```\n>   "
        + RIGHT
        + "\n>   ```\n\n> \t```\n> \t"
        + RIGHT
        + "\n> \t```\n\nSay `"
        + RIGHT
        + "`, or ``"
        + RIGHT
        + " ` ``\n\n"
        + "<!--\n"
        + HEADER
        + RIGHT
        + "\n\n-->\n\nSay <!-- "
        + RIGHT
        + " --> and\n\n`<!--` starts a comment, \\<!-- does not\n\n"
        + "<!--> "
        + RIGHT
        + "\n",
        [],
        [(57, ELSEWHERE)],
    ),
    "a code block that no fence closes hides nothing": (
        "> ```\n> "
        + RIGHT
        + "\n> ``` text\n>     ```\n\n> ``\n> "
        + right(11)
        + "\n> ``\n\n> ``` a`b\n> "
        + right(12)
        + "\n> ```\n\n> ```\n> "
        + right(6)
        + "\n"
        + right(7)
        + "\n\n- ```\n  "
        + right(8)
        + "\n"
        + right(9)
        + "\n\n```\n<!-- "
        + RIGHT
        + " -->\n<!-- never ends\n\n"
        + HEADER
        + right(10)
        + "\n",
        [([28], *row_at(10))],
        [
            (2, ELSEWHERE),
            (7, ELSEWHERE),
            (11, ELSEWHERE),
            (15, ELSEWHERE),
            (16, ELSEWHERE),
            (19, ELSEWHERE),
            (20, ELSEWHERE),
            (23, ELSEWHERE),
        ],
    ),
    "a code block closed where GitHub may not close it hides nothing of what it may show": (
        "  ```\n      ```\n"
        + RIGHT
        + "\n```\n\n  ```\n  - ```\n"
        + right(6)
        + "\n```\n\n1. Run:\n\n   ```sh\n   cmake\n\n"
        + HEADER
        + right(7)
        + "\n\n   ```\n\n>     ```\n> "
        + right(8)
        + "\n>     ```\n",
        [([18], *row_at(7))],
        [(3, ELSEWHERE), (8, ELSEWHERE), (23, ELSEWHERE)],
    ),
    "a fence four blanks in may open a block or be text, and each way is followed": (
        "Text\n    ```\nmore\n```\n"
        + RIGHT
        + "\n```\n"
        + right(6)
        + "\n```\n"
        + right(7)
        + "\n```\n\n- a\n\n      ```\n  "
        + right(8)
        + "\n  ```\n"
        + right(9)
        + "\n  ```\n",
        [],
        [(7, ELSEWHERE), (15, ELSEWHERE), (17, ELSEWHERE)],
    ),
    "a list item from an earlier line may hold a fence in a quote": (
        "> - \n>   ```\n> " + RIGHT + "\n>   ```\n",
        [],
        [(3, ELSEWHERE)],
    ),
    "where a fence may be text, or code in a list item, each way is followed": (
        "Text\n2. ```\n   "
        + RIGHT
        + "\n   ```\n\n-     ```\n      "
        + right(6)
        + "\n      ```\n\n> ```\n    > "
        + right(7)
        + "\n> ```\n\n  ```\n-    ~~~~\n      "
        + right(8)
        + "\n      ~~~~\n ```sh\n",
        [],
        [(3, ELSEWHERE), (7, ELSEWHERE), (11, ELSEWHERE), (16, ELSEWHERE)],
    ),
    "a fence in raw HTML opens no block, and a values table there fails": (
        "<details><summary>Out</summary>\n```\n</details>\n\n"
        + HEADER
        + RIGHT
        + "\n\n<pre>\n\n```\n"
        + HEADER
        + right(6)
        + "\n</pre>\n\n<div>\n```\n"
        + right(7)
        + "\n```\n\n> <pre>\n</pre>\n~~~\n"
        + right(8)
        + "\n~~~\n",
        [([7], *RIGHT_ROW)],
        [
            (
                12,
                STRICT
                + in_html(9, "with a line that holds </pre>")
                + "; "
                + AFTER
                + untested("lines 14 to 15"),
            ),
            (19, ELSEWHERE),
            (25, ELSEWHERE),
        ],
    ),
    "raw HTML ends where GitHub ends it: at its end, in any case, or where its list item ends": (
        "<PRE>\nx\n</PRE>\n\n"
        + HEADER
        + RIGHT
        + "\n\n- a\n\n     <div>\n  ```\n  "
        + right(6)
        + "\n  ```\n\nText\n<span>\n```\n\n```\n"
        + right(7)
        + "\n```\n\n<div>\n`"
        + right(8)
        + "`\n</div>\n\n<!--\tx -->| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        + "<!-- a -- "
        + right(9)
        + " --> x\n",
        [([7], *RIGHT_ROW)],
        [(13, ELSEWHERE), (21, ELSEWHERE), (25, ELSEWHERE), (28, ELSEWHERE)],
    ),
    "a comment that does not end on its line fails, and hides nothing": (
        "Write <!-- to open one.\n\n## Notes <!-- later\n\n> <!-- remark\n\n  <!-- x\n\n"
        + HEADER
        + RIGHT
        + "\n\n-->\n",
        [([11], *RIGHT_ROW)],
        [(1, OPEN_COMMENT), (3, OPEN_COMMENT), (5, OPEN_COMMENT), (7, OPEN_COMMENT)],
    ),
    "a comment that starts a line and never ends fails and hides the rest": (
        "`<!--` and\n<!-- a note\n\n" + HEADER + RIGHT + "\n\n" + RIGHT + "\n",
        [],
        [(2, NEVER_ENDS)],
    ),
    "a comment that starts a line ends at its first -->, and one after it must end there too": (
        "<!--><!----><!--\n\n" + HEADER + RIGHT + "\n",
        [([5], *RIGHT_ROW)],
        [(1, OPEN_COMMENT)],
    ),
    "a backtick left open on an earlier line of the paragraph hides no code span": (
        "Say ` and\n`"
        + RIGHT
        + "` done\n\nSay `a` and\n`"
        + right(6)
        + "`\n\nSay ` and\n\n`"
        + right(7)
        + "`\n",
        [],
        [(2, ELSEWHERE)],
    ),
    "control characters and bytes that are not UTF-8": (
        b"A form feed \x0c, and an ESC: \x1b[1mbold\x1b[0m.\n\n"
        b"A byte \xff that is not UTF-8.\n\n" + HEADER.encode() + RIGHT.encode() + b"\n"
        b"| 6\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n"
        b"| 7\xfe | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        b"\n\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n",
        [([7], *RIGHT_ROW)],
        [
            (3, not_utf8(0xFF), "A byte \ufffd that is not UTF-8."),
            (8, not_utf8(0xFF), "| 6\\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
            (
                8,
                'a is "6\\x0c", not an integer; it holds a control character (U+000C): '
                + IN_DIGITS,
                "| 6\\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |",
            ),
            (9, not_utf8(0xFE), "| 7\ufffd | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |"),
            (
                9,
                'a is "7\ufffd", not an integer; it holds the replacement character (U+FFFD), '
                "which stands for a byte that is not UTF-8: " + IN_DIGITS,
                "| 7\ufffd | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            ),
            (11, not_utf8(0xFF), "\\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
            (11, ELSEWHERE, "\\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
        ],
    ),
    "lines end at LF, CRLF and CR only, as an editor numbers them": (
        "A line\u2028separator, a next line\u0085, a vertical tab\x0b, a form feed\x0c.\n\n"
        + HEADER.replace("\n", "\r\n")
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
        HEADER + RIGHT + "\n\n" + HEADER + right(6) + "\n\n" + right(7),
        [([3], *RIGHT_ROW), ([7], *row_at(6))],
        [(9, ELSEWHERE)],
    ),
    "failures in the order of their lines, whatever finds them": (
        RIGHT + "\n\n" + table("p", "q") + RIGHT + "\n\n" + HEADER + "| 902 | 3 | 2 |\n",
        [],
        [
            (1, ELSEWHERE),
            (5, other(11, 3, 2, "2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |")),
            (9, cells(3, 7, 11) + ": " + HOW),
        ],
    ),
}


def read(markdown):
    return read_readme(markdown if isinstance(markdown, bytes) else markdown.encode())


class Reader(unittest.TestCase):
    def test_rows_and_failures(self):
        for name, (markdown, rows, failures) in CASES.items():
            with self.subTest(name):
                reading = read(markdown)
                got = [(row.lines, [row.a, row.b, row.c], row.digits) for row in reading.rows]
                self.assertEqual(got, rows)
                got = [(failure.line, failure.problem) for failure in reading.failures]
                self.assertEqual(got, [failure[:2] for failure in failures])
                lines = re.split(r"\r\n|\r|\n", markdown if isinstance(markdown, str) else "")
                for failure, expected in zip(reading.failures, failures):
                    text = expected[2] if len(expected) > 2 else lines[failure.line - 1]
                    self.assertEqual(failure.text, text)

    def test_tangle(self):
        """Fences four blanks in, each shorter than the last, may each open a
        block in a list item or be text, in more ways than the reader
        follows: it fails at the line where they pass that, and at a line of
        more markers than it can follow, and reads on."""
        tangle = "".join("    " + "`" * (40 - n) + "\n" for n in range(30))
        problem = (
            "the code blocks up to here may be read in more than 64 ways, as they may or may not "
            "be in list items: indent each block's lines and fences as its list item's text, or "
            "leave it out of the list"
        )
        reading = read(tangle + "\n" + RIGHT + "\n")
        self.assertEqual(
            [(f.line, f.problem) for f in reading.failures], [(22, problem), (32, ELSEWHERE)]
        )
        reading = read(">   " * 8 + "```\n" + RIGHT + "\n")
        self.assertEqual(
            [(f.line, f.problem) for f in reading.failures], [(1, problem), (2, ELSEWHERE)]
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
            "Text\n    ```\n```\n$ answers\n" + report + "```\n",
        ):
            self.assertIsNone(read(elsewhere).report, elsewhere)


class ForCMake(unittest.TestCase):
    def test_cmake_takes_what_it_is_given(self):
        """What the reader writes, run by CMake with functions that write
        their arguments out, gives back each of them as it was."""
        odd = 'a ; b ${x} \\n "c" ]] ]=] ]==]'
        reading = read(
            HEADER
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
                file.write(HEADER + RIGHT + "\n")
            done = self.run_reader(readme)
            expected = "readme_row(values_5_3_2 5 3 2 1111100 [[\nREADME.md, line 3]])\n"
            self.assertEqual((done.returncode, done.stdout, done.stderr), (0, expected, ""))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
