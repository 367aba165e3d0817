#!/usr/bin/env python3
"""Runs the README's reader, tests/readme.py, on small pieces of Markdown,
each with the rows and the failures it must give: one piece, at least, for
each of its rules. Then checks that CMake takes what the reader writes for
it as the reader meant it, and that the reader fails as it says it does.

usage: tests/readme_test.py [CMARK_GFM [CMAKE]]   (default: both on PATH)
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from readme import CannotRead, Report, for_cmake, read_readme

CMARK = "cmark-gfm"
CMAKE = "cmake"
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "readme.py")

HEADER = (
    "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all | shows |\n"
    "|--:|--:|--:|:-:|:-:|:-:|:-:|:-:|:-:|:-:|---|\n"
)
RIGHT = "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |"
RIGHT_ROW = ([5, 3, 2], "1111100")
# A row with a slip in it, which nothing reads outside a values table.
TYPO = "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | l | 0 | 0 | a typo |"


def right(a):
    """RIGHT with A in place of 5: a line that reads, whether right or not."""
    return RIGHT.replace("5 |", f"{a} |", 1)


def row_at(a):
    return [a, 3, 2], "1111100"


def table(*cells):
    """A table whose header is CELLS, and its row of dashes."""
    return "| " + " | ".join(cells) + " |\n" + "|---" * len(cells) + "|\n"


CONDITIONS = (
    "| answer | condition |\n"
    "|---|---|\n"
    "| `answer1` | `a > b && b > c` |\n"
    "| `answer2` | `a < b \\|\\| b > c` |\n"
)
HOW = (
    "a row of values goes in a values table, under its header, which names answer1 to "
    "answer6, and the row of dashes under that"
)
TEXT = f"GitHub shows it as a line of text: {HOW}"
HEADING = f"GitHub shows it as a heading: {HOW}"
HTML = f"GitHub shows it as raw HTML: {HOW}, outside the HTML and after a blank line"


def underlined(under, text):
    return (
        f'GitHub shows it as a heading, since line {under}, "{text}", underlines it: leave a '
        f"blank line before line {under}; {HOW}"
    )


def dropped(header, width, rest):
    return (
        f"it has more cells than its header, line {header}, which has {width}, so GitHub drops "
        f'the rest, "{rest}"'
    )


def dropped_values(header, width, rest):
    return (
        dropped(header, width, rest)
        + ": give the row one cell for each column, and write a | in a note as \\|"
    )


def dropped_other(header, width, rest):
    return dropped(header, width, rest) + (
        ": a row of values under this table needs a blank line before it, to end the table, "
        "and a values table's header above it; a | in a cell is written \\|"
    )


# What GitHub drops of RIGHT under a table of two columns.
ROW_REST = "2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |"
TAKEN_IN = (
    "; the line does not start with |, so it may be a line that the table takes in because no "
    "blank line ends it: leave a blank line after the table"
)
NEVER_ENDS = (
    "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
    "with -->"
)
DIGITS = "the digits are 0 and 1, for false and true"
RANGE = (
    "each value must be from -1000 to 1000, "
    "so that a * b * c fits in an int whatever the other two are"
)
NEEDS = (
    "a header that names any of answer1 to answer6 is a values table's, and needs each of a, b, "
    "c, answer1 to answer6 and all once: "
)


def not_utf8(byte):
    return (
        f"it holds the byte 0x{byte:02X}, which is not UTF-8, so what GitHub shows of it cannot "
        "be known: save the file as UTF-8"
    )


# A table whose start a comment hides, left open in HTML before it and ended
# in a cell of its first row; a table before it, that its rows must not join.
HIDDEN_TABLE = (
    "| p | q |\n|---|---|\n| 1 | 2 |\n\n<div>\n<!-- left open\n</div>\n\n"
    + HEADER
    + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | a <!-- note --> |\n"
    + right(6)
    + "\n"
    + right(7)
    + " and more |\n"
)

# Each case: a piece of Markdown, text or bytes; the rows it gives, as
# (lines, values, digits); and the lines that fail, as (line, problem), or
# (line, problem, text) where the line is shown otherwise than it stands.
CASES = {
    "a row of a values table": (HEADER + RIGHT + "\n", [([3], *RIGHT_ROW)], []),
    "rows with blanks before them, or without their bars, as GitHub shows them": (
        HEADER + " " + RIGHT + "\n   " + right(6) + "\n" "7 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n",
        [([3], *RIGHT_ROW), ([4], *row_at(6)), ([5], *row_at(7))],
        [],
    ),
    "a note with inline code and escaped bars, \\| and \\\\|": (
        HEADER
        + "| 2 | 1 | 3 | 0 | 0 | 0 | 0 | 1 | 0 | 0 | `a < c` carries the `\\|\\|` |\n"
        + "| 2 | 3 | 1 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | a \\\\| b |\n",
        [([3], [2, 1, 3], "0000100"), ([4], [2, 3, 1], "0100000")],
        [],
    ),
    "values with signs and leading zeros, the largest and smallest, and of any length": (
        HEADER
        + "| +905 | 03 | -0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + "| 1000 | -1000 | 0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + "| 1001 | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + "| 5 | -1001 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + f"| {'9' * 5000} | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + f"| -{'0' * 5000}7 | 3 | 2 | 0 | 1 | 0 | 1 | 0 | 0 | 0 |\n",
        [
            ([3], [905, 3, 0], "1110100"),
            ([4], [1000, -1000, 0], "1110100"),
            ([8], [-7, 3, 2], "0101000"),
        ],
        [
            (5, f"a is 1001: {RANGE}"),
            (6, f"b is -1001: {RANGE}"),
            (7, f"a is a number of 5000 digits: {RANGE}"),
        ],
    ),
    "cells as GitHub shows them: code, emphasis, comments, entities and HTML": (
        HEADER + "| `5` | **3** | 2 <!-- c --> | &#49; | 1 | ~~1~~ | 1 | <b>1</b> | 0 | 0 "
        "| <!-- two --> comments <!-- on a line --> |\n",
        [([3], *RIGHT_ROW)],
        [],
    ),
    "raw HTML in a values table's cells and a list item, read as a browser reads it": (
        HEADER.replace("| c |", "| c </thead> |")
        + "| 5 </td> | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | <pre> <code> |\n\n"
        + right(6)
        + "\n\n- ***\n  a <code>b\n\n"
        + right(7)
        + "\n",
        [([3], *RIGHT_ROW)],
        [(5, TEXT), (10, TEXT)],
    ),
    "a values table under any heading, and a table of other columns": (
        "# Elsewhere\n\n" + CONDITIONS + "\n" + HEADER + RIGHT + "\n",
        [([10], *RIGHT_ROW)],
        [],
    ),
    "tables that name none of answer1 to answer6, and prose with bars, never fail": (
        "| a | b | c | `a && b` | `a \\|\\| c` |\n|---|---|---|---|---|\n"
        "| 0 | 0 | 0 | 0 | 0 |\n| 1 | 1 | 0 | 1 | 1 |\n\n"
        + table("year", *(f"m{n}" for n in range(1, 13)))
        + "| 2026 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 |\n\n"
        + "> "
        + table(*"pqrstuvwx").replace("\n|", "\n> |")
        + "> | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 |\n\n"
        + "- "
        + table(*"pqrstuvwx").replace("\n|", "\n  |")
        + "  | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 |\n\n"
        + table("Function", "Returns", *(f"p{n}" for n in range(10)))
        + "| `f(a | b)` | `int` | 0 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 |\n\n"
        + "| A | B | C | Answer1 | Answer2 | Answer3 | Answer4 | Answer5 | Answer6 | All |\n"
        + "|---" * 10
        + "|\n| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        + "Written out, a || b || c || d || e || f is true when any one is.\n\n"
        + "1 | 2 | 4 | 8 is 15, and `a | b | c | d | e | f | g | h | i | j` is code.\n",
        [],
        [],
    ),
    "a values table's columns read by their names, in any order": (
        "| shows | c | b | a | all | answer6 | answer5 | answer4 | answer3 | answer1 | answer2 |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n"
        "| `a < b` alone | 1 | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 1 |\n",
        [([3], [2, 3, 1], "0100000")],
        [],
    ),
    "a values table's header that lacks a column or has one twice": (
        "Say:\n"
        "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | all |\n"
        "|---|---|---|---|---|---|---|---|---|\n"
        "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 |\n"
        "| 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 |\n"
        "\n"
        "Or:\n"
        "| a | b | c | a | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n"
        "\n"
        + table("a", "b", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6")
        + "| 5 | 3 | 1 | 1 | 1 | 1 | 1 | 0 |\n\n"
        + table(*"ab", *(f"answer{n}" for n in range(1, 7)), "all", "shows"),
        [],
        [
            (2, NEEDS + "it lacks answer6; until it does, its rows, lines 4 and 5, are not tested"),
            (8, NEEDS + "it has a more than once"),
            (11, NEEDS + "it lacks c and all; until it does, its rows, line 13, are not tested"),
            (15, NEEDS + "it lacks c"),
        ],
    ),
    "a row of a values table with a cell more than its header": (
        HEADER
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 1 typed twice |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | `a | b` in a note |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note | |\n\n"
        + table("a", "b", "c", *(f"answer{n}" for n in range(1, 7)), "all")
        + RIGHT
        + "\n",
        [],
        [
            (3, dropped_values(1, 11, "1 typed twice |")),
            (4, dropped_values(1, 11, "b` in a note |")),
            (5, dropped_values(1, 11, "|")),
            (9, dropped_values(7, 10, "5 * 3 * 2 is not 10 |")),
        ],
    ),
    "a row from which GitHub drops cells, in a table indented more or less than its rows": (
        "  | p | q |\n|---|---|\n| 1 | 2 | 3 |\n   | 1 | 2 | 4 |\n\n"
        + "> "
        + HEADER.replace("\n", "\n>", 1)
        + ">"
        + RIGHT
        + " 1 typed twice |\n>    "
        + right(6)
        + " and more |\n\n"
        + "- | p | q |\n  |---|---|\n    | 1 | 2 | 5 |\n",
        [],
        [
            (3, dropped_other(1, 2, "3 |")),
            (4, dropped_other(1, 2, "4 |")),
            (8, dropped_values(6, 11, "1 typed twice |")),
            (9, dropped_values(6, 11, "and more |")),
            (13, dropped_other(11, 2, "5 |")),
        ],
    ),
    "a right row and a typo, each on a line of its own, with its bars or without": (
        "Say:\n\n" + RIGHT + "\n\n" + TYPO + "\n\n5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n",
        [],
        [(3, TEXT), (5, TEXT), (7, TEXT)],
    ),
    "a row on a list item's line above a table, and under a heading's underline": (
        "- " + RIGHT + "\n" + HEADER + "\n"
        "A heading\n---\n" + right(6) + "\n" + HEADER + RIGHT + "\n",
        [([10], *RIGHT_ROW)],
        [(1, TEXT), (2, TEXT), (7, TEXT)],
    ),
    "rows that GitHub shows otherwise": (
        RIGHT
        + "\n---\n\n"
        + right(6)
        + "\n===\n\n"
        + "# "
        + right(7)
        + "\n---\n\n"
        + right(8)
        + "\n"
        + "|---" * 11
        + "|\n"
        + right(9)
        + "\n\n"
        + CONDITIONS
        + right(10)
        + "\n\n<div>\n"
        + right(11)
        + "\n</div>\n\n"
        + "<!-- a note --> "
        + right(12)
        + "\n\n> "
        + right(13)
        + "\n\nSay <b>so</b>\n"
        + right(14)
        + "\n\n### "
        + right(15)
        + "\n\n###### "
        + right(16)
        + "\n\n- <span>\n  "
        + right(17)
        + "\n  </span>\n- ***\n  "
        + right(18)
        + "\n\n"
        + right(19)
        + "\nand more\n---\n",
        [],
        [
            (1, underlined(2, "---")),
            (4, underlined(5, "===")),
            (7, HEADING),
            (18, dropped_other(14, 2, ROW_REST)),
            (21, HTML),
            (24, HTML),
            (26, TEXT),
            (29, TEXT),
            (31, HEADING),
            (33, HEADING),
            (36, HTML),
            (39, TEXT),
            (41, underlined(43, "---")),
        ],
    ),
    "a heading's underline, after a line that only looks like one, or before one": (
        RIGHT
        + "\n    ---\n"
        + right(6)
        + "\n---\n---\n\n"
        + right(7)
        + "\n===\n===\n\n"
        + right(8)
        + "\n---",
        [],
        [
            (1, underlined(4, "---")),
            (3, underlined(4, "---")),
            (7, underlined(8, "===")),
            (11, underlined(12, "---")),
        ],
    ),
    "a heading's underline, with only a blank line and HTML after it": (
        RIGHT + "\n---\n\n<div>\n</div>\n",
        [],
        [(1, underlined(2, "---"))],
    ),
    "a link with bars is shown as text, an autolink's too": (
        "See <http://example.com/a|b|c|d|e|f|g|h|i|j|k>.\n\n"
        "- <http://example.com/a|b|c|d|e|f|g|h|i|j|k>\n\n"
        "## <http://example.com/a|b|c|d|e|f|g|h|i|j|k>\n\n"
        "[a|b|c|d|e|f|g|h|i|j|k](http://example.com)\n",
        [],
        [(1, TEXT), (3, TEXT), (5, HEADING), (7, TEXT)],
    ),
    "a tag in HTML, as a browser ends it: at a > outside a quoted value, or at the end": (
        '<div>\n<b x"y>\n'
        + right(5)
        + '\n<b title= "x>\n'
        + right(6)
        + '">\n</div>\n\n'
        + HEADER
        + RIGHT
        + "\n\n<div>\n<b \n"
        + right(7)
        + "\n",
        [([10], *RIGHT_ROW)],
        [(3, HTML)],
    ),
    "a line is split at each bar that no backslash is right before, outside code spans": (
        "| 5 \\| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "| 5 | `3 | 2` | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "| 5 | ``3 | 2` | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "| 5 | \\`3 | 2` | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "| 5 \\\\| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "Say `" + RIGHT + "\n` and so on.\n",
        [],
        [(5, TEXT), (7, TEXT)],
    ),
    "cells that hold nothing, and bars that are not shown, are not counted": (
        "a || b || c || d || e || f || g || h || i\n\n"
        "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | <!-- 0 --> |\n\n"
        "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | <!-- 0 | --> |\n\n"
        '| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 <a title="|"> |\n\n'
        "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | `0` |\n\n"
        "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 <!-- not -- a comment --> |\n",
        [],
        [(9, TEXT)],
    ),
    "what the marks must not make a table, nor unmake one": (
        "| p | q | r | s | t | u | v | w | x | y |\n" + "|---" * 10 + "|\n"
        "| 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 |\n\n"
        "| p | q | r | s | t | u | v | w | x | y |\n" + "|---" * 11 + "|\n",
        [],
        [(5, TEXT)],
    ),
    "rows in code blocks are examples": (
        "```\n" + HEADER + RIGHT + "\n```\n\n    " + RIGHT + "\n\n~~~\n" + RIGHT + "\n~~~\n"
        "\n> ```\n> " + RIGHT + "\n> ```\n",
        [],
        [],
    ),
    "a row indented as code ends the table": (
        HEADER + RIGHT + "\n    " + right(6) + "\n",
        [([3], *RIGHT_ROW)],
        [],
    ),
    "rows hidden in HTML comments or a link's title": (
        "<!--\n" + RIGHT + "\n-->\n\n"
        "Say <!--\n" + right(6) + "\n--> no more, <!-- " + right(7) + " --> or\n\n"
        "<!-- " + right(8) + " --> and <!-- " + right(8) + " -->\n\n"
        '[a link](/u "its\n' + right(9) + '\ntitle")\n\n'
        "<div>\n<!-- " + right(10) + " -->\n</div>\n\n"
        "<!-- so 5 > 3: " + right(11) + " -->\n\n"
        'Say <abbr title="5 > 3, and\n' + right(12) + '">so</abbr>.\n\n'
        "<!--> " + right(13) + " -->\n\n"
        "<!---> " + right(14) + " -->\n\n"
        "<!-- x --!> " + right(15) + "\n",
        [],
        [(24, HTML), (26, HTML), (28, HTML)],
    ),
    "a comment that never ends hides all after it, and fails": (
        "> <!-- a note\n\n" + HEADER + RIGHT + "\n\n" + RIGHT + "\n",
        [],
        [(1, NEVER_ENDS)],
    ),
    "a comment that never ends, after a bar on its line": (
        "<div> a | b <!-- a note\n\n" + RIGHT + "\n",
        [],
        [(1, NEVER_ENDS)],
    ),
    "a comment that never ends after one that ends at once": (
        "<!--><!--\n\n" + HEADER + RIGHT + "\n",
        [],
        [(1, NEVER_ENDS)],
    ),
    "a comment that never ends, in a block of HTML, after the tables": (
        HEADER + RIGHT + "\n\n<div>\n<!-- " + right(6) + "\n\n" + right(7) + "\n",
        [([3], *RIGHT_ROW)],
        [(6, NEVER_ENDS)],
    ),
    "a comment that ends in a later table hides the table, whose rows show as text": (
        HIDDEN_TABLE + "\n" + HIDDEN_TABLE.replace("\n", "\n> ").removesuffix("> "),
        [],
        [(12, TEXT), (13, TEXT), (26, TEXT), (27, TEXT)],
    ),
    "a values table that takes in the lines after it": (
        HEADER
        + RIGHT
        + "\nA paragraph with no blank line before it,\nin two lines.\n"
        + right(6)
        + "\nSee how `a || b` short-circuits.\n"
        + "\\| 7 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n",
        [([3], *RIGHT_ROW), ([6], *row_at(6))],
        [
            (4, "it has no cell for b: the row has 1 cell and its header 11" + TAKEN_IN),
            (5, "it has no cell for b: the row has 1 cell and its header 11" + TAKEN_IN),
            (7, "it has no cell for answer1: the row has 3 cells and its header 11" + TAKEN_IN),
            (8, 'a is "| 7", not an integer' + TAKEN_IN),
        ],
    ),
    "rows that cannot be read": (
        HEADER
        + "| 902 | 3 | 2 |\n"
        + "| 902 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | my guess |\n"
        + "| x | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| five | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 5. | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 5 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 906 | 4 | 2 | 0 | 2 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 1 | | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 5 | \u22123 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 5\u00a0| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 5 | 3 | 2 | true | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 5 | 3 | 2 | \uff11 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | \U000f0030 | 0 | note |\n"
        + "| 5 | 3 | \u20132 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n"
        + "| 5 < 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n"
        + "| \uff15 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 01 | 0 |\n"
        + "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | | 0 |\n"
        + "   | 902 | 3 | 2 |\n",
        [],
        [
            (3, "it has no cell for answer1: the row has 3 cells and its header 11"),
            (4, f'all is "my guess": {DIGITS}; the row has 10 cells and its header 11'),
            (5, 'a is "x", not an integer'),
            (6, 'a is "five", not an integer'),
            (7, 'a is "5.", not an integer'),
            (8, 'a is "5 3", not an integer'),
            (9, f'answer2 is "2": {DIGITS}'),
            (10, "b is empty, not an integer"),
            (11, 'b is "\u22123", not an integer; it holds minus sign (U+2212)'),
            (12, 'a is "5\u00a0", not an integer; it holds no-break space (U+00A0)'),
            (13, f'answer1 is "true": {DIGITS}'),
            (14, f'answer1 is "\uff11": {DIGITS}; it holds fullwidth digit one (U+FF11)'),
            (15, f'answer6 is "\U000f0030": {DIGITS}; it holds a private-use character (U+F0030)'),
            (16, 'c is "\u20132", not an integer; it holds en dash (U+2013)'),
            (17, 'a is "5 < 6", not an integer'),
            (18, 'a is "\uff15", not an integer; it holds fullwidth digit five (U+FF15)'),
            (19, f'answer6 is "01": {DIGITS}'),
            (20, f"answer6 is empty: {DIGITS}"),
            (21, "it has no cell for answer1: the row has 3 cells and its header 11"),
        ],
    ),
    "control characters, bytes that are not UTF-8 and the marks' characters": (
        b"A form feed \x0c, and an ESC: \x1b[1mbold\x1b[0m.\n\n"
        b"A byte \xff that is not UTF-8.\n\n" + HEADER.encode() + RIGHT.encode() + b"\n"
        b"| 6\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n"
        b"| 7\xfe | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        b"\n\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n"
        + "\nA \u2e28 and a \u2e29 of the README's own.\n".encode(),
        [([7], *RIGHT_ROW)],
        [
            (3, not_utf8(0xFF), "A byte \ufffd that is not UTF-8."),
            (8, not_utf8(0xFF), "| 6\\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
            (
                8,
                'a is "6\\x0c", not an integer; it holds a control character (U+000C)',
                "| 6\\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |",
            ),
            (9, not_utf8(0xFE), "| 7\ufffd | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |"),
            (
                9,
                'a is "7\ufffd", not an integer; it holds the replacement character (U+FFFD), '
                "which stands for a byte that is not UTF-8",
                "| 7\ufffd | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            ),
            (11, not_utf8(0xFF), "\\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
            (11, TEXT, "\\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
            (
                13,
                "it holds left double parenthesis (U+2E28), which the reader marks lines with: "
                "write it as &#x2E28;",
                "A \u2e28 and a \u2e29 of the README's own.",
            ),
            (
                13,
                "it holds right double parenthesis (U+2E29), which the reader marks lines with: "
                "write it as &#x2E29;",
                "A \u2e28 and a \u2e29 of the README's own.",
            ),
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
        [
            (7, "it has no cell for answer1: the row has 3 cells and its header 11"),
            (9, TEXT),
        ],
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
    "failures in the order of their lines, whatever finds them": (
        RIGHT + "\n\n" + CONDITIONS + RIGHT + "\n\n" + HEADER + "| 902 | 3 | 2 |\n",
        [],
        [
            (1, TEXT),
            (7, dropped_other(3, 2, ROW_REST)),
            (11, "it has no cell for answer1: the row has 3 cells and its header 11"),
        ],
    ),
}


def read(markdown, cmark=None):
    markdown = markdown if isinstance(markdown, bytes) else markdown.encode()
    return read_readme(markdown, cmark or CMARK)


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
        report = "answer1 == 1\nIs everything true? 1\n"
        markdown = "# answers\n\n```\n$ answers\n" + report + "```\n\n```\n$ answers | cat\n```\n"
        self.assertEqual(read(markdown).report, Report(3, report))
        second = markdown + "```\n$ answers\nanswer2 == 1\n```\n"
        self.assertEqual(read(second).report, Report(3, report))
        bars = "answer1 == 1\n| 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 |\n"
        self.assertEqual(read("```\n$ answers\n" + bars + "```\n").report, Report(1, bars))
        self.assertEqual(read(markdown.replace("\n", "\r\n")).report, Report(3, report))
        indented = "Or:\n\n    $ answers\n    " + report.replace("\n", "\n    ", 1)
        self.assertEqual(read(indented).report, Report(3, report))
        quoted = "> ```\n> $ answers\n> " + report.replace("\n", "\n> ", 1) + "> ```\n"
        self.assertEqual(read(quoted).report, Report(1, report))
        escaped = "```\n$ answers\nanswer1 &amp; <b>\n```\n"
        self.assertEqual(read(escaped).report.text, "answer1 &amp; <b>\n")
        self.assertIsNone(read("```\n$ answers | cat\nx\n```\n").report)
        self.assertIsNone(read("<!--\n\n```\n$ answers\n" + report + "```\n").report)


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
        line = f"README.md, line 8: {TEXT}\n{RIGHT.replace('5 *', odd)}"
        expected = (
            "row values_5_3_2 5 3 2 1111100 <README.md, lines 3 and 4>\n"
            "row values_-6_3_2 -6 3 2 1111100 <README.md, line 6>\n"
            "failure readme_line_5 <README.md, line 5: it has no cell for answer1: the row has 3 "
            "cells and its header 11\n| 902 | 3 | 2 |>\n"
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
        usage = "usage: tests/readme.py CMARK_GFM README.md\n"
        for args in ([], [CMARK], [CMARK, "README.md", "more"]):
            done = self.run_reader(*args)
            self.assertEqual((done.returncode, done.stdout, done.stderr), (2, "", usage))

    def test_cmark_that_fails(self):
        """cmark-gfm's own message, and no traceback, when it cannot read
        the README, ends by a signal or cannot be run."""
        with tempfile.TemporaryDirectory() as folder:
            readme = os.path.join(folder, "README.md")
            with open(readme, "w") as file:
                file.write(HEADER + RIGHT + "\n")
            fakes = {
                "fails": (
                    "echo 'too deep' >&2; exit 3",
                    "it exited with status 3, and said: too deep",
                ),
                "aborts": ("kill -ABRT $$", "it was killed by signal 6, and said: nothing"),
            }
            said = {}
            for name, (script, ended) in fakes.items():
                fake = os.path.join(folder, name)
                with open(fake, "w") as file:
                    file.write(f"#!/bin/sh\n{script}\n")
                os.chmod(fake, 0o755)
                said[fake] = f"{readme}: {fake} cannot read it: {ended}\n"
                with self.assertRaises(CannotRead):
                    read(HEADER + RIGHT + "\n", fake)
            missing = os.path.join(folder, "none")
            said[missing] = f"{readme}: cannot run {missing}: No such file or directory\n"
            said[CMARK] = f"{os.path.join(folder, 'gone')}: No such file or directory\n"
            for cmark, message in said.items():
                path = os.path.join(folder, "gone") if cmark == CMARK else readme
                done = self.run_reader(cmark, path)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", message))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMARK = sys.argv.pop(1)
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
