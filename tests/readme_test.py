#!/usr/bin/env python3
"""Runs the README's reader, tests/readme.py, on small pieces of Markdown,
each with the rows and the failures it must give.

usage: tests/readme_test.py [CMARK_GFM]   (default: cmark-gfm on PATH)
"""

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
CONDITIONS = (
    "| answer | condition |\n"
    "|---|---|\n"
    "| `answer1` | `a > b && b > c` |\n"
    "| `answer2` | `a < b \\|\\| b > c` |\n"
)
MISSING = "it has 3 cells, not the ten of a, b, c, answer1 to answer6 and all: a cell is missing"
ELSEWHERE = (
    "a row of values in a table of other columns: put it in a values table, "
    "whose header starts with a, b and c"
)

# Each case: a piece of Markdown; the rows it gives, as (lines, values,
# digits); and the lines that fail, as (line, problem).
CASES = {
    "a row of a values table": (HEADER + RIGHT + "\n", [([3], *RIGHT_ROW)], []),
    "a row with blanks before it, or without its bars, as GitHub shows them": (
        HEADER + " " + RIGHT + "\n   " + RIGHT.replace("5 |", "6 |", 1) + "\n"
        "7 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n",
        [([3], *RIGHT_ROW), ([4], [6, 3, 2], "1111100"), ([5], [7, 3, 2], "1111100")],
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
    "a line of values standing alone, with a bar before it or not": (
        "Say:\n\n" + RIGHT + "\n\nOr:\n\n5 | 3 | 2 | 1 | 1 | 1 | 1 | 1 | 0 | 0\n",
        [([3, 7], *RIGHT_ROW)],
        [],
    ),
    "a line of values in a list or a quote": (
        "- " + RIGHT + "\n\n> " + RIGHT.replace("5 |", "6 |", 1) + "\n",
        [([1], *RIGHT_ROW), ([3], [6, 3, 2], "1111100")],
        [],
    ),
    "rows in code blocks are examples": (
        "```\n" + HEADER + RIGHT + "\n```\n\n    " + RIGHT + "\n\n~~~\n" + RIGHT + "\n~~~\n",
        [],
        [],
    ),
    "a row indented as code ends the table": (
        HEADER + RIGHT + "\n    " + RIGHT.replace("5 |", "6 |", 1) + "\n",
        [([3], *RIGHT_ROW)],
        [],
    ),
    "prose with bars in inline code": (
        "`||` needs only one side, and `a | b` is\n`|` too, as 3 | 4 is.\n",
        [],
        [],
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
        + "a note under the table\n\n"
        + "| 902 | 3 |\n",
        [],
        [
            (3, MISSING),
            (4, 'all is "my guess", not 0 or 1: is a cell missing?'),
            (5, 'a is "x", not an integer'),
            (6, "answer2 is 2, not 0 or 1"),
            (
                7,
                "b is 1001: each value must be from -1000 to 1000, "
                "so that a * b * c fits in an int whatever the other two are",
            ),
            (
                8,
                "a is -1001: each value must be from -1000 to 1000, "
                "so that a * b * c fits in an int whatever the other two are",
            ),
            (9, 'b is "", not an integer'),
            (
                10,
                "it has 1 cell, not the ten of a, b, c, answer1 to answer6 and all: "
                "a cell is missing",
            ),
            (
                12,
                "it has 2 cells, not the ten of a, b, c, answer1 to answer6 and all: "
                "a cell is missing",
            ),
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
}


class Reader(unittest.TestCase):
    def test_rows_and_failures(self):
        for name, (markdown, rows, failures) in CASES.items():
            with self.subTest(name):
                reading = read_readme(markdown, CMARK)
                got = [(row.lines, [row.a, row.b, row.c], row.digits) for row in reading.rows]
                self.assertEqual(got, rows)
                got = [(failure.line, failure.problem) for failure in reading.failures]
                self.assertEqual(got, failures)
                lines = markdown.splitlines()
                for failure in reading.failures:
                    self.assertEqual(failure.text, lines[failure.line - 1])

    def test_tests_made(self):
        other = RIGHT.replace("5 |", "6 |", 1)
        markdown = HEADER + RIGHT + "\n" + RIGHT + "\n" + "| 902 | 3 | 2 |\n" + RIGHT + "\n" + other
        made = for_cmake(read_readme(markdown, CMARK), "README.md")
        rows = [
            {"name": "values_5_3_2", "where": "README.md, lines 3, 4 and 6"},
            {"name": "values_6_3_2", "where": "README.md, line 7"},
        ]
        self.assertEqual([{k: r[k] for k in ("name", "where")} for r in made["rows"]], rows)
        failure = {
            "name": "readme_line_5",
            "message": f"README.md, line 5: {MISSING}\n| 902 | 3 | 2 |",
        }
        self.assertEqual(made["failures"], [failure])

    def test_report(self):
        report = "answer1 == 1\nIs everything true? 1\n"
        markdown = "# answers\n\n```\n$ answers\n" + report + "```\n\n```\n$ answers | cat\n```\n"
        self.assertEqual(read_readme(markdown, CMARK).report, {"line": 5, "text": report})
        indented = "Or:\n\n    $ answers\n    " + report.replace("\n", "\n    ", 1)
        self.assertEqual(read_readme(indented, CMARK).report, {"line": 4, "text": report})
        self.assertIsNone(read_readme("```\n$ answers | cat\nx\n```\n", CMARK).report)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMARK = sys.argv.pop(1)
    unittest.main()
