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


HOW = "give the row a cell for each of its header's, the note's too, and write a | in a note as \\|"
ELSEWHERE = (
    "it has 10 cells or more, 3 or more of them integers, as a row of values has, but it is not "
    "in a values table, so nothing tests it: a row goes under a values table's last row, with | "
    "at the line's first column, and an example of one in a code block"
)
NOT_A_ROW = (
    "it does not start with |, so it is no row of the values table above it, whose rows run to "
    "the first blank line: start a row with | at the line's first column, or leave a blank line "
    "before this line, to end the table"
)
INDENTED = "it is indented: a row of a values table starts with | at the line's first column"
NEVER_ENDS = (
    "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
    "with -->"
)
DIGITS = "the digits are 0 and 1, for false and true"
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
NAMES = (
    "its cells must be a, b, c, answer1 to answer6 and all, in that order, and at most one more, "
    "for a note: "
)


def under(width):
    return (
        "the line under it must be its row of dashes, starting with | at the line's first column, "
        f"with a cell such as --- for each of its {width}"
    )


def untested(lines):
    return f"; until it is, the lines under it, {lines}, make no test"


def cells(count, header, width, rest=None):
    """A row of COUNT cells under a header of WIDTH, on line HEADER."""
    said = f"it has {count} cells, and its header, line {header}, has {width}"
    return said + (f', so GitHub drops the rest, "{rest}"' if rest is not None else "")


def other(count, header, width, rest):
    return cells(count, header, width, rest) + (
        ": a row of values under this table needs a blank line before it, to end the table, and a "
        "values table's header above it; a | in a cell is written \\|"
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
        header(*"abc", *(f"answer{n}" for n in range(1, 7)), "all")
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n"
        + "| 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n\n"
        + header(*"abc", *(f"answer{n}" for n in range(1, 7)), "all", "why it is so")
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
    "comments in a row's cells are hidden, as GitHub hides them": (
        HEADER
        + "| 5 <!-- five --> | 3 | <!-- -->2 | 1 | 1 | 1<!---->| 1 | 1 | 0<!-->| 0 | note |\n"
        + "| <!-- 6 | --> 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 7 <!-- seven | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n",
        [([3], *RIGHT_ROW)],
        [
            (4, cells(12, 1, 11, "note |") + ": " + HOW),
            (5, f'a is "7 <!-- seven", not an integer: {IN_DIGITS}'),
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
    "a row without its leading |, indented, or a line that no blank line keeps out": (
        HEADER
        + RIGHT
        + "\n6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        + " "
        + right(7)
        + "\n\t"
        + right(8)
        + "\n> "
        + right(9)
        + "\nA paragraph with no blank line before it.\n"
        + right(10)
        + "\n\nA paragraph after a blank line.\n",
        [([3], *RIGHT_ROW), ([9], *row_at(10))],
        [(4, NOT_A_ROW), (5, INDENTED), (6, INDENTED), (7, NOT_A_ROW), (8, NOT_A_ROW)],
    ),
    "the same values twice, alike and not": (
        HEADER + RIGHT + "\n" + RIGHT + "\n" + RIGHT.replace("| 0 | 0 |", "| 1 | 1 |") + "\n",
        [([3, 4], *RIGHT_ROW)],
        [
            (
                5,
                "it gives a = 5, b = 3, c = 2, as line 3 does, but other digits: "
                "the test values_5_3_2 tests line 3's digits, so this line's are not tested",
            )
        ],
    ),
    "a header whose names are out of order, missing, twice or too many": (
        header(*"acb", *(f"answer{n}" for n in range(1, 7)), "all")
        + RIGHT
        + "\n"
        + right(6)
        + "\n\n"
        + header(*"abc", *(f"answer{n}" for n in range(1, 6)), "all")
        + "\n"
        + header(*"abc", "answer1", *(f"answer{n}" for n in range(1, 7)), "all")
        + "\n"
        + header(*"abc", *(f"answer{n}" for n in range(1, 7)), "all", "why", "more")
        + "\n"
        + header(*"abc", *(f"answer{n}" for n in range(1, 7)))
        + "\n"
        + header("`a`", *"bc", *(f"answer{n}" for n in range(1, 7)), "all"),
        [],
        [
            (1, STRICT + NAMES + 'cell 2 is "c", where b belongs' + untested("lines 3 to 4")),
            (6, STRICT + NAMES + 'cell 9 is "all", where answer6 belongs'),
            (9, STRICT + NAMES + 'cell 5 is "answer1", where answer2 belongs'),
            (12, STRICT + NAMES + "it has 12 cells"),
            (15, STRICT + NAMES + "it has no cell for all"),
            (18, STRICT + NAMES + 'cell 1 is "`a`", where a belongs'),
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
            (5, STRICT + AT + "; " + under(11) + untested("line 7")),
            (9, ELSEWHERE),
            (11, STRICT + AT + "; " + under(11) + untested("line 13")),
            (16, STRICT + AFTER + untested("line 18")),
            (20, STRICT + AT + untested("line 22")),
        ],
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
        + "\n",
        [],
        [
            (1, STRICT + under(11) + untested("line 2")),
            (4, STRICT + under(11) + untested("line 6")),
            (8, STRICT + under(11) + untested("line 10")),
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
        + "    | 1 | 2 | 8 |\n",
        [],
        [
            (3, other(3, 1, 2, "3 |")),
            (4, other(3, 1, 2, "|")),
            (5, other(3, 1, 2, "3")),
            (6, other(4, 1, 2, "`3 | 4` |")),
            (7, other(11, 1, 2, "2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |")),
            (11, other(3, 9, 2, "5 |")),
            (15, other(3, 13, 2, "6 |")),
            (19, other(3, 17, 2, "7")),
            (23, other(3, 21, 2, "8 |")),
        ],
    ),
    "another table ends at a blank line, a heading, a quote, a list item, code or a comment": (
        table("p", "q")
        + "# Heading | 1 | 2\n"
        + table("p", "q")
        + "> | 1 | 2 | 3 |\n\n"
        + table("p", "q")
        + "- | 1 | 2 | 3 |\n\n"
        + "> "
        + table("p", "q").replace("\n|", "\n> |")
        + "| 1 | 2 | 3 |\n\n"
        + table("p", "q")
        + "```\n| 1 | 2 | 3 |\n```\n"
        + table("p", "q")
        + "<!--\n| 1 | 2 | 3 |\n-->\n"
        + table("p", "q")
        + "| 1 | 2 |\n\n"
        + HEADER
        + RIGHT
        + "\n",
        [([32], *RIGHT_ROW)],
        [],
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
        + "\n\n| 5 | 3 | 2 | | | | | | | |\n",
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
        + table("A", "B", "C", *(f"Answer{n}" for n in range(1, 7)), "All")
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        + table("answer", "condition")
        + "| answer1 | `a > b && b > c` |\n",
        [],
        [],
    ),
    "rows in code, in inline code and in comments make no test and no failure": (
        "```\n"
        + HEADER
        + RIGHT
        + "\n```\n\n~~~sh\n"
        + RIGHT
        + "\n```\n~~~~\n\n````\n```\n"
        + RIGHT
        + "\n````\n\n    "
        + RIGHT
        + "\n\n\t"
        + RIGHT
        + "\n\n1. Step\n\n   ```\n   "
        + RIGHT
        + "\n   ```\n\n> ```\n> "
        + RIGHT
        + "\n> ```\n\nSay `"
        + RIGHT
        + "`, or ``"
        + RIGHT
        + " ` ``\n\n"
        + "<!--\n"
        + HEADER
        + RIGHT
        + "\n\n-->\n\nSay <!-- "
        + RIGHT
        + " --> and <!-- "
        + RIGHT
        + "\n-->\n\n`<!--` starts a comment, \\<!-- does not\n\n"
        + "<!--> "
        + RIGHT
        + "\n",
        [],
        [(45, ELSEWHERE)],
    ),
    "a code block at the first column ends at a fence up to three blanks in, or at the end": (
        "```\n> ```\n  - ```\n    ```\n"
        + RIGHT
        + "\n   ```\n"
        + right(6)
        + "\n\n```\n"
        + HEADER
        + RIGHT
        + "\n",
        [],
        [(7, ELSEWHERE)],
    ),
    "a code block in a quote or a list ends where they end, or at its fence; none opens in text": (
        "- ```\n  "
        + RIGHT
        + "\n\n"
        + HEADER
        + RIGHT
        + "\n\n> ```\n> "
        + RIGHT
        + "\n"
        + right(6)
        + "\n\n1. ```\n\n   "
        + right(7)
        + "\n   ```\n"
        + right(8)
        + "\n\nText\n    ```\n"
        + right(9)
        + "\n",
        [([6], *RIGHT_ROW)],
        [(10, ELSEWHERE), (16, ELSEWHERE), (20, ELSEWHERE)],
    ),
    "a values table ends at a blank line, and an indented row after it is code": (
        HEADER + RIGHT + "\n\n    " + right(6) + "\n    " + right(7) + "\n\n    " + right(8) + "\n",
        [([3], *RIGHT_ROW)],
        [],
    ),
    "a comment that never ends fails and hides the rest, after code that ends": (
        "`<!--` and\n> <!-- a note\n\n" + HEADER + RIGHT + "\n\n" + RIGHT + "\n",
        [],
        [(2, NEVER_ENDS)],
    ),
    "a comment that never ends, after one that ends at once on its line": (
        "<!--><!----><!--\n\n" + HEADER + RIGHT + "\n",
        [],
        [(1, NEVER_ENDS)],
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

    def test_report(self):
        """The example of the report is the first code block at the first
        column whose first line is "$ answers", as it stands."""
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
