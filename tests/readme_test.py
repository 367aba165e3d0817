#!/usr/bin/env python3
"""Runs the README's reader, tests/readme.py, on small pieces of Markdown,
each with the rows and the failures it must give: one piece, at least, for
each of its rules.

usage: tests/readme_test.py [CMARK_GFM]   (default: cmark-gfm on PATH)
"""

import re
import sys
import unittest

from readme import for_cmake, read_readme

CMARK = "cmark-gfm"

HEADER = (
    "| a | b | c | answer1 | answer2 | answer3 | answer4 | answer5 | answer6 | all | shows |\n"
    "|--:|--:|--:|:-:|:-:|:-:|:-:|:-:|:-:|:-:|---|\n"
)
RIGHT = "| 5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 5 * 3 * 2 is not 10 |"
RIGHT_ROW = ([5, 3, 2], "1111100")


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
MISSING = "it has 3 cells, not the ten of a, b, c, answer1 to answer6 and all: a cell is missing"
ELSEWHERE = (
    "a row of values in a table of other columns: put it in a values table, "
    "whose header has a, b and c"
)
DIGITS = "the digits are 0 and 1, for false and true"
RANGE = (
    "each value must be from -1000 to 1000, "
    "so that a * b * c fits in an int whatever the other two are"
)
HEADING = (
    'GitHub shows it as a heading, since the line under it is "{}": '
    "leave a blank line between them"
)
TABLE_HEADER = (
    "GitHub shows it as a table's header, since the line under it is a row of dashes: "
    "a row of values goes under the header of a values table, which has a, b and c, "
    "and the row of dashes under that"
)
HTML = (
    "GitHub shows it as raw HTML, inside the HTML that starts on line {}: "
    "put the row outside that HTML, after a blank line"
)
NEEDS = (
    "the header of a values table, which has a, b and c, "
    "needs each of answer1 to answer6 and all once: "
)

# Each case: a piece of Markdown, text or bytes; the rows it gives, as
# (lines, values, digits); and the lines that fail, as (line, problem), or
# (line, problem, text) where the line is shown otherwise than it stands.
CASES = {
    "a row of a values table": (HEADER + RIGHT + "\n", [([3], *RIGHT_ROW)], []),
    "a row with blanks before it, or without its bars, as GitHub shows them": (
        HEADER + " " + RIGHT + "\n   " + right(6) + "\n" "7 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n",
        [([3], *RIGHT_ROW), ([4], *row_at(6)), ([5], *row_at(7))],
        [],
    ),
    "a note with inline code and an escaped bar": (
        HEADER + "| 2 | 1 | 3 | 0 | 0 | 0 | 0 | 1 | 0 | 0 | `a < c` carries the `\\|\\|` |\n",
        [([3], [2, 1, 3], "0000100")],
        [],
    ),
    "values with signs and leading zeros": (
        HEADER + "| +905 | 03 | -0 | 1 | 1 | 1 | 0 | 1 | 0 | 0 |\n",
        [([3], [905, 3, 0], "1110100")],
        [],
    ),
    "a values table under any heading, and a table of other columns": (
        "# Elsewhere\n\n" + CONDITIONS + "\n" + HEADER + RIGHT + "\n",
        [([10], *RIGHT_ROW)],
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
    "a table right after prose, and a line of values in that prose": (
        "Say:\n" + right(6) + "\n" + HEADER + RIGHT + "\n",
        [([2], *row_at(6)), ([5], *RIGHT_ROW)],
        [],
    ),
    "a line of values standing alone, with a bar before it or not": (
        "Say:\n\n" + RIGHT + "\n\nOr:\n\n5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n",
        [([3, 7], *RIGHT_ROW)],
        [],
    ),
    "a line of values in a list or a quote, on its first line or a later one": (
        "- " + RIGHT + "\n\n"
        "> " + right(6) + "\n\n"
        "- Say:\n  " + right(7) + "\n\n"
        "> Say:\n> " + right(8) + "\n\n"
        "> Say:\n" + right(9) + "\n\n"
        "1. Say:\n   > " + right(10) + "\n",
        [
            ([1], *RIGHT_ROW),
            ([3], *row_at(6)),
            ([6], *row_at(7)),
            ([9], *row_at(8)),
            ([12], *row_at(9)),
            ([15], *row_at(10)),
        ],
        [],
    ),
    "an escaped bar splits no cell, and only a bar that is not escaped ends the last": (
        "| 5 \\| 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | 0 |\n\n"
        "| 6 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 |\n\n"
        "| 7 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 \\|\n",
        [],
        [
            (
                3,
                "it has 9 cells, not the ten of a, b, c, answer1 to answer6 and all: "
                "a cell is missing",
            ),
            (5, f'all is "0 |": {DIGITS}'),
        ],
    ),
    "rows in code blocks are examples": (
        "```\n" + HEADER + RIGHT + "\n```\n\n    " + RIGHT + "\n\n~~~\n" + RIGHT + "\n~~~\n",
        [],
        [],
    ),
    "a row indented as code ends the table": (
        HEADER + RIGHT + "\n    " + right(6) + "\n",
        [([3], *RIGHT_ROW)],
        [],
    ),
    "prose with bars, or that starts with one": (
        "`||` needs only one side, and `a | b` is\n`|` too, as 3 | 4 is.\n\n"
        "Read the first line (`answers\n| head -n 1`), or\n| x | y | z |, or\n| 1 | 2 |\n",
        [],
        [],
    ),
    "rows hidden in HTML comments": (
        "<!--\n" + RIGHT + "\n-->\n\n"
        "Say <!--\n" + right(6) + "\n--> no more, <!-- " + right(7) + " --> or\n\n"
        "<div>\n<!-- " + right(8) + " -->\n</div>\n\n"
        "<!--\n" + right(9) + "\n",
        [],
        [],
    ),
    "a comment on a quote's lazy line, where cmark-gfm's column is off, hides only itself": (
        "> Say:\nand <!-- --> so\n" + right(12) + "\n",
        [([3], *row_at(12))],
        [],
    ),
    "rows that GitHub shows otherwise": (
        RIGHT
        + "\n---\n\n"
        + right(6)
        + "\n===\n\n"
        + "Say:\n"
        + right(7)
        + "\n---\n\n"
        + right(8)
        + "\n"
        + "|---" * 11
        + "|\n"
        + right(9)
        + "\n\n"
        + "<div>\n"
        + right(10)
        + "\n</div>\n\n"
        + "<!-- a note --> "
        + right(11)
        + "\n",
        [],
        [
            (1, HEADING.format("---")),
            (4, HEADING.format("===")),
            (8, HEADING.format("---")),
            (11, TABLE_HEADER),
            (13, ELSEWHERE),
            (16, HTML.format(15)),
            (19, HTML.format(19)),
        ],
    ),
    "a line of values in a table of other columns": (
        CONDITIONS + RIGHT + "\n",
        [],
        [(5, ELSEWHERE)],
    ),
    "rows that cannot be read": (
        HEADER
        + "| 902 | 3 | 2 |\n"
        + "| 902 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | my guess |\n"
        + "| x | 3 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 906 | 4 | 2 | 0 | 2 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 907 | 1001 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| -1001 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 1 | | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
        + "| 5 | \u22123 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 5 | 3 | 2 | true | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "| 5 | 3 | 2 | \uff11 | 1 | 1 | 1 | 1 | 0 | 0 | note |\n"
        + "a note under the table\n\n"
        + "| 902 | 3 | 2 |\n\n"
        + "| 5 | 3 | \u20132 | 1 | 1 | 1 | 1 | 1 | 0 | 0 |\n",
        [],
        [
            (3, "it has 3 cells, but its header puts answer1 in column 4: a cell is missing"),
            (
                4,
                f'all is "my guess": {DIGITS}; '
                "the row has 10 cells and its header 11: is one missing?",
            ),
            (5, 'a is "x", not an integer'),
            (6, f'answer2 is "2": {DIGITS}'),
            (7, f"b is 1001: {RANGE}"),
            (8, f"a is -1001: {RANGE}"),
            (9, "b is empty, not an integer"),
            (
                10,
                'b is "\u22123": its sign is the Unicode minus sign (U+2212), '
                "not the keyboard's -, the minus that C++ reads: write -3",
            ),
            (11, f'answer1 is "true": {DIGITS}'),
            (12, f'answer1 is "\uff11": {DIGITS}; it holds fullwidth digit one (U+FF11)'),
            (13, "it has 1 cell, but its header puts b in column 2: a cell is missing"),
            (15, MISSING),
            (
                17,
                'c is "\u20132": its sign is the Unicode en dash (U+2013), not the keyboard\'s -, '
                "the minus that C++ reads: write -2",
            ),
        ],
    ),
    "control characters and bytes that are not UTF-8, in prose and in rows": (
        b"A form feed \x0c, and an ESC: \x1b[1mbold\x1b[0m.\n\n"
        b"A byte \xff that is not UTF-8.\n\n" + HEADER.encode() + RIGHT.encode() + b"\n"
        b"| 6\x0c | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | \xff |\n"
        b"| 7\xfe | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0 | |\n",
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
        ],
    ),
    "lines end at LF, CRLF and CR only, as an editor numbers them": (
        "A line\u2028separator, a next line\u0085, a vertical tab\x0b, a form feed\x0c.\n\n"
        + RIGHT
        + "\r\n\r\n"
        + right(6)
        + "\r\r"
        + right(7)
        + "\n\n| 902 | 3 | 2 |\r\n",
        [([3], *RIGHT_ROW), ([5], *row_at(6)), ([7], *row_at(7))],
        [(9, MISSING)],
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
        "| 902 | 3 | 2 |\n\n" + CONDITIONS + RIGHT + "\n\n" + right(6) + "\n---\n",
        [],
        [(1, MISSING), (7, ELSEWHERE), (9, HEADING.format("---"))],
    ),
}


def read(markdown):
    return read_readme(markdown if isinstance(markdown, bytes) else markdown.encode(), CMARK)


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
        self.assertIsNone(read("```\n$ answers | cat\nx\n```\n").report)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMARK = sys.argv.pop(1)
    unittest.main()
