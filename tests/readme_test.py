#!/usr/bin/env python3
"""Runs the README's reader, tests/readme.py, on small pieces of Markdown,
each with the rows and the failures it must give: one piece, at least, for
each of its rules.

usage: tests/readme_test.py [CMARK_GFM]   (default: cmark-gfm on PATH)
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from readme import CannotRead, for_cmake, read_readme

CMARK = "cmark-gfm"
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


CONDITIONS = (
    "| answer | condition |\n"
    "|---|---|\n"
    "| `answer1` | `a > b && b > c` |\n"
    "| `answer2` | `a < b \\|\\| b > c` |\n"
)
HOW = (
    "a row of values goes in a values table, under a header that names a, b and c "
    "and the row of dashes under that"
)
TEXT = f"GitHub shows it as a line of text: {HOW}"
HEADING = f"GitHub shows it as a heading: {HOW}"
UNDERLINED = (
    'GitHub shows it as a heading, since the line under it is "{}": '
    f"leave a blank line between them; {HOW}"
)
TABLE_HEADER = (
    "GitHub shows it as a table's header, since the line under it is a row of dashes, "
    f"but the header names no a, b and c: {HOW}"
)
OTHER = (
    "GitHub shows it as a row of the table whose header is line {}, which names no "
    f"a, b and c: leave a blank line before it to end that table; {HOW}"
)
HTML = f"GitHub shows it as raw HTML: {HOW}, outside the HTML and after a blank line"
NO_BLANK = (
    "it has no | of its own, yet GitHub shows it as a row of the values table above, "
    "since no blank line ends the table: leave a blank line after the table"
)
DIGITS = "the digits are 0 and 1, for false and true"
RANGE = (
    "each value must be from -1000 to 1000, "
    "so that a * b * c fits in an int whatever the other two are"
)
NEEDS = (
    "the header of a values table, which names a, b and c, "
    "needs each of answer1 to answer6 and all once: "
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
    "a note with inline code and an escaped bar": (
        HEADER + "| 2 | 1 | 3 | 0 | 0 | 0 | 0 | 1 | 0 | 0 | `a < c` carries the `\\|\\|` |\n",
        [([3], [2, 1, 3], "0000100")],
        [],
    ),
    "values with signs and leading zeros, and the largest and smallest": (
        HEADER
        + "| +905 | 03 | -0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + "| 1000 | -1000 | 0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + "| 1001 | 3 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n"
        + "| 5 | -1001 | 2 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n",
        [([3], [905, 3, 0], "1110100"), ([4], [1000, -1000, 0], "1110100")],
        [(5, f"a is 1001: {RANGE}"), (6, f"b is -1001: {RANGE}")],
    ),
    "cells as GitHub shows them: code, emphasis, comments, entities and HTML": (
        HEADER + "| `5` | **3** | 2 <!-- c --> | &#49; | 1 | 1 | 1 | <b>1</b> | 0 | 0 "
        "| <!-- two --> comments <!-- on a line --> |\n",
        [([3], *RIGHT_ROW)],
        [],
    ),
    "raw HTML in a values table's cells, which GitHub shows as text, not as tags": (
        HEADER.replace("| c |", "| c </thead> |")
        + "| 5 </td> | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | <pre> |\n",
        [([3], *RIGHT_ROW)],
        [],
    ),
    "a values table under any heading, and a table of other columns": (
        "# Elsewhere\n\n" + CONDITIONS + "\n" + HEADER + RIGHT + "\n",
        [([10], *RIGHT_ROW)],
        [],
    ),
    "tables of other columns, and prose with bars, never fail": (
        "| p | q | p && q | p \\|\\| q |\n|---|---|---|---|\n"
        "| 0 | 0 | 0 | 0 |\n| 0 | 1 | 0 | 1 |\n| 1 | 0 | 0 | 1 |\n| 1 | 1 | 1 | 1 |\n\n"
        "| year | month | day | what |\n|---|---|---|---|\n| 2026 | 12 | 21 | the first release |\n"
        "\n1 | 2 | 4 | 8 is 15, and `a | b | c | d | e | f | g | h | i | j` is code.\n",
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
    "a values table's header that lacks a column or has one twice, after prose": (
        "Say:\n"
        "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | all |\n"
        "|---|---|---|---|---|---|---|---|---|\n"
        "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 |\n"
        "| 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 |\n"
        "\n"
        "Or:\n"
        "| a | b | c | a | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n",
        [],
        [
            (2, NEEDS + "it lacks answer6; until it does, its rows, lines 4 and 5, are not tested"),
            (8, NEEDS + "it has a more than once"),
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
        [(1, TEXT), (2, TEXT), (3, TEXT), (7, TEXT)],
    ),
    "rows that GitHub shows otherwise": (
        RIGHT
        + "\n---\n\n"
        + right(6)
        + "\n===\n\n"
        + "# "
        + right(7)
        + "\n\n"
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
        + "\n",
        [],
        [
            (1, UNDERLINED.format("---")),
            (4, UNDERLINED.format("===")),
            (7, HEADING),
            (9, TABLE_HEADER),
            (11, OTHER.format(9)),
            (17, OTHER.format(13)),
            (20, HTML),
            (23, HTML),
            (25, TEXT),
            (28, TEXT),
        ],
    ),
    "a line is split at each bar that is not escaped, outside the code spans on it": (
        "| 5 \\| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "| 5 | `3 | 2` | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "| 5 | ``3 | 2` | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n\n"
        "| 5 | \\`3 | 2` | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n",
        [],
        [(5, TEXT), (7, TEXT)],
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
    "rows hidden in HTML comments, a link's title or a comment with no end": (
        "<!--\n" + RIGHT + "\n-->\n\n"
        "Say <!--\n" + right(6) + "\n--> no more, <!-- " + right(7) + " --> or\n\n"
        "<!-- " + right(8) + " --> and <!-- " + right(8) + " -->\n\n"
        '[a link](/u "its\n' + right(9) + '\ntitle")\n\n'
        "<div>\n<!-- " + right(10) + " -->\n</div>\n\n"
        "<!-- so 5 > 3: " + right(11) + " -->\n\n"
        'Say <abbr title="5 > 3, and\n' + right(12) + '">so</abbr>.\n\n'
        "<!-- 5 > 3\n" + right(13) + "\n",
        [],
        [],
    ),
    "a comment that <!--> ends at once, and a mark that the README holds already": (
        "<!-->\n\n" + RIGHT + "\n\n<!--\n" + RIGHT + "\n-->\n\nq6q, qq6qq and qqq6qqq\n",
        [],
        [(3, TEXT)],
    ),
    "a row in inline code across lines is no test": (
        "Say `" + RIGHT + "\n` and so on.\n",
        [],
        [(1, TEXT)],
    ),
    "a values table that takes in the paragraph after it": (
        HEADER
        + RIGHT
        + "\nA paragraph with no blank line before it,\nin two lines.\n"
        + right(6)
        + "\n",
        [([3], *RIGHT_ROW), ([6], *row_at(6))],
        [(4, NO_BLANK)],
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
        + "| 5 < 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n",
        [],
        [
            (3, "it has 3 cells, but its header puts answer1 in column 4: a cell is missing"),
            (
                4,
                f'all is "my guess": {DIGITS}; '
                "the row has 10 cells and its header 11: is one missing?",
            ),
            (5, 'a is "x", not an integer'),
            (6, 'a is "five", not an integer'),
            (7, 'a is "5.", not an integer'),
            (8, 'a is "5 3", not an integer'),
            (9, f'answer2 is "2": {DIGITS}'),
            (10, "b is empty, not an integer"),
            (
                11,
                'b is "\u22123": its sign is the Unicode minus sign (U+2212), '
                "not the keyboard's -, the minus that C++ reads: write -3",
            ),
            (12, 'a is "5\u00a0", not an integer; it holds no-break space (U+00A0)'),
            (13, f'answer1 is "true": {DIGITS}'),
            (14, f'answer1 is "\uff11": {DIGITS}; it holds fullwidth digit one (U+FF11)'),
            (
                15,
                f'answer6 is "\U000f0030": {DIGITS}; it holds a private-use character (U+F0030)',
            ),
            (
                16,
                'c is "\u20132": its sign is the Unicode en dash (U+2013), not the keyboard\'s -, '
                "the minus that C++ reads: write -2",
            ),
            (17, 'a is "5 < 6", not an integer'),
        ],
    ),
    "control characters and bytes that are not UTF-8, in prose and in rows": (
        b"A form feed \x0c, and an ESC: \x1b[1mbold\x1b[0m.\n\n"
        b"A byte \xff that is not UTF-8.\n\n" + HEADER.encode() + RIGHT.encode() + b"\n"
        b"| 6\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n"
        b"| 7\xfe | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n"
        b"\n\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n",
        [([7], *RIGHT_ROW)],
        [
            (
                8,
                'a is "6\\x0c", not an integer; it holds a control character (U+000C)',
                "| 6\\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |",
            ),
            (
                9,
                'a is "7\ufffd", not an integer; it holds the replacement character (U+FFFD), '
                "which stands for a byte that is not UTF-8",
                "| 7\ufffd | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |",
            ),
            (11, TEXT, "\\x01 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \ufffd |"),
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
            (7, "it has 3 cells, but its header puts answer1 in column 4: a cell is missing"),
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
                "the test values_5_3_2 shows the report",
            )
        ],
    ),
    "failures in the order of their lines, whatever finds them": (
        RIGHT + "\n\n" + CONDITIONS + RIGHT + "\n\n" + HEADER + "| 902 | 3 | 2 |\n",
        [],
        [
            (1, TEXT),
            (7, OTHER.format(3)),
            (11, "it has 3 cells, but its header puts answer1 in column 4: a cell is missing"),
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

    def test_tests_made(self):
        markdown = (
            HEADER + RIGHT + "\n" + RIGHT + "\n" + "| 902 | 3 | 2 |\n" + RIGHT + "\n" + right(6)
        )
        made = for_cmake(read(markdown), "README.md")
        rows = [
            {"name": "values_5_3_2", "where": "README.md, lines 3, 4 and 6"},
            {"name": "values_6_3_2", "where": "README.md, line 7"},
        ]
        self.assertEqual([{k: r[k] for k in ("name", "where")} for r in made["rows"]], rows)
        failure = {
            "name": "readme_line_5",
            "message": "README.md, line 5: it has 3 cells, "
            "but its header puts answer1 in column 4: a cell is missing\n| 902 | 3 | 2 |",
        }
        self.assertEqual(made["failures"], [failure])

    def test_report(self):
        report = "answer1 == 1\nIs everything true? 1\n"
        markdown = "# answers\n\n```\n$ answers\n" + report + "```\n\n```\n$ answers | cat\n```\n"
        self.assertEqual(read(markdown).report, {"line": 5, "text": report})
        self.assertEqual(read(markdown.replace("\n", "\r\n")).report, {"line": 5, "text": report})
        indented = "Or:\n\n    $ answers\n    " + report.replace("\n", "\n    ", 1)
        self.assertEqual(read(indented).report, {"line": 4, "text": report})
        quoted = "> ```\n> $ answers\n> " + report.replace("\n", "\n> ", 1) + "> ```\n"
        self.assertEqual(read(quoted).report, {"line": 3, "text": report})
        escaped = "```\n$ answers\nanswer1 &amp; <b>\n```\n"
        self.assertEqual(read(escaped).report, {"line": 3, "text": "answer1 &amp; <b>\n"})
        self.assertIsNone(read("```\n$ answers | cat\nx\n```\n").report)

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
            for cmark, message in said.items():
                done = subprocess.run(
                    [sys.executable, READER, cmark, readme], capture_output=True, text=True
                )
                self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", message))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMARK = sys.argv.pop(1)
    unittest.main()
