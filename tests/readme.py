#!/usr/bin/env python3
"""Reads the rows of values in README.md as GitHub shows them, through
cmark-gfm, GitHub's own implementation of its Markdown, and prints them as
JSON for tests/CMakeLists.txt, which makes a test of each.

A row gives a, b and c and the digits that the report's seven lines then end
in. It is a row of a values table (one whose header's first three cells are
a, b and c), or a line that stands alone outside any table and starts with |
or with three values. A code block is an example, never read. Rows with the
same values are one. A line that is meant as a row but cannot be read, a row
of values in a table of other columns, and a second row with the same values
but other digits are failures, each with its line and what is wrong. The
code block that starts with "$ answers" is the example of the report.

usage: tests/readme.py CMARK_GFM README.md
"""

import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from dataclasses import asdict, dataclass, field

NS = {"md": "http://commonmark.org/xml/1.0"}
COLUMNS = ["a", "b", "c", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6", "all"]
# Within this range a * b * c fits in a 32-bit int for any three values, so
# no condition overflows.
LARGEST = 1000
RANGE = (
    f"each value must be from -{LARGEST} to {LARGEST}, "
    "so that a * b * c fits in an int whatever the other two are"
)
INTEGER = re.compile(r"[+-]?[0-9]+")
# A | that a backslash does not escape, which is where GitHub splits cells.
BAR = re.compile(r"(?<!\\)\|")
# What goes before a paragraph's line inside a list or a quote.
CONTAINER = re.compile(r"^[ \t>]*")
# The line that opens the example of the report.
REPORT_COMMAND = "$ answers\n"


@dataclass
class Row:
    a: int
    b: int
    c: int
    digits: str  # what answer1 to answer6 and the last line end in
    lines: list = field(default_factory=list)  # every line that gives this row


@dataclass
class Failure:
    line: int
    problem: str
    text: str  # the line as it stands


@dataclass
class Reading:
    rows: list
    failures: list
    # The example of the report: the line it starts on and its text, the
    # lines after "$ answers"; or None.
    report: dict = None


def start(node):
    """The line and column where NODE starts; the column is 0 for a cell
    that cmark-gfm added to fill a row out to its header's width."""
    line, column = node.get("sourcepos").split("-")[0].split(":")
    return int(line), int(column)


def text_of(node):
    return "".join(node.itertext()).strip()


def split_cells(line):
    """A line's cells as a table row would have them: split at each bar that
    is not escaped, less the bars at either end."""
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|") and not line.endswith("\\|"):
        line = line[:-1]
    return [cell.strip().replace("\\|", "|") for cell in BAR.split(line)]


def gives_values(cells):
    return len(cells) >= 3 and all(INTEGER.fullmatch(cell) for cell in cells[:3])


def read_row(cells):
    """(values, digits) from the cells of a row, or a string that says what
    is wrong with it."""
    if len(cells) < len(COLUMNS):
        count = f"{len(cells)} cell" + ("" if len(cells) == 1 else "s")
        return (
            f"it has {count}, not the ten of a, b, c, answer1 to answer6 and all: a cell is missing"
        )
    values = []
    for column, cell in zip(COLUMNS[:3], cells):
        if not INTEGER.fullmatch(cell):
            return f'{column} is "{cell}", not an integer'
        if abs(int(cell)) > LARGEST:
            return f"{column} is {cell}: {RANGE}"
        values.append(int(cell))
    digits = ""
    for column, cell in zip(COLUMNS[3:], cells[3:]):
        if cell in ("0", "1"):
            digits += cell
        elif cell.isdigit():
            return f"{column} is {cell}, not 0 or 1"
        else:
            return f'{column} is "{cell}", not 0 or 1: is a cell missing?'
    return values, digits


def paragraph_lines(paragraph, source):
    """The number and text of each line of a paragraph, from where its text
    starts: the paragraph's first line from its own column, and the others
    after the blanks and quote markers that go before them."""
    first, column = start(paragraph)
    last = int(paragraph.get("sourcepos").split("-")[1].split(":")[0])
    yield first, source[first - 1][column - 1 :]
    for number in range(first + 1, last + 1):
        yield number, CONTAINER.sub("", source[number - 1])


def read_readme(markdown, cmark="cmark-gfm"):
    """The rows of MARKDOWN, one for each set of values, the lines that fail,
    and the example of the report."""
    xml = subprocess.run(
        [cmark, "--sourcepos", "-e", "table", "-t", "xml"],
        input=markdown,
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    document = ET.fromstring(xml)
    source = markdown.splitlines()
    reading = Reading(rows=[], failures=[])
    # The line and cells of each row, to be read in the order of the lines.
    found = []
    for table in document.iter(f"{{{NS['md']}}}table"):
        header = [text_of(cell) for cell in table.find("md:table_header", NS)]
        is_values = header[:3] == COLUMNS[:3]
        for row in table.findall("md:table_row", NS):
            line, column = start(row)
            if is_values:
                found.append((line, [text_of(cell) for cell in row if start(cell)[1] > 0]))
            elif gives_values(split_cells(source[line - 1][column - 1 :])):
                problem = (
                    "a row of values in a table of other columns: put it in a values table, "
                    "whose header starts with a, b and c"
                )
                reading.failures.append(Failure(line, problem, source[line - 1]))
    for paragraph in document.iter(f"{{{NS['md']}}}paragraph"):
        for line, text in paragraph_lines(paragraph, source):
            cells = split_cells(text)
            if BAR.search(text) and (text.lstrip().startswith("|") or gives_values(cells)):
                found.append((line, cells))

    by_values = {}
    for line, cells in sorted(found):
        text = source[line - 1]
        read = read_row(cells)
        if isinstance(read, str):
            reading.failures.append(Failure(line, read, text))
            continue
        values, digits = read
        row = by_values.get(tuple(values))
        if row is None:
            row = by_values[tuple(values)] = Row(*values, digits)
            reading.rows.append(row)
        elif row.digits != digits:
            problem = (
                f"it gives a = {row.a}, b = {row.b}, c = {row.c}, as line {row.lines[0]} does, "
                f"but other digits: the test values_{row.a}_{row.b}_{row.c} shows the report"
            )
            reading.failures.append(Failure(line, problem, text))
            continue
        row.lines.append(line)
    reading.failures.sort(key=lambda failure: failure.line)

    for block in document.iter(f"{{{NS['md']}}}code_block"):
        if block.text and block.text.startswith(REPORT_COMMAND):
            first = start(block)[0]
            fenced = source[first - 1].lstrip().startswith(("```", "~~~"))
            line = first + 2 if fenced else first + 1
            reading.report = {"line": line, "text": block.text[len(REPORT_COMMAND) :]}
            break
    return reading


def lines_named(lines):
    if len(lines) == 1:
        return f"line {lines[0]}"
    return "lines " + ", ".join(str(line) for line in lines[:-1]) + f" and {lines[-1]}"


def for_cmake(reading, name):
    """The reading as the tests that tests/CMakeLists.txt makes of it, for
    the file NAME."""
    return {
        "rows": [
            {
                "name": f"values_{row.a}_{row.b}_{row.c}",
                **asdict(row),
                "where": f"{name}, {lines_named(row.lines)}",
            }
            for row in reading.rows
        ],
        "failures": [
            {
                "name": f"readme_line_{failure.line}",
                "message": f"{name}, line {failure.line}: {failure.problem}\n{failure.text}",
            }
            for failure in reading.failures
        ],
        "report": (
            None
            if reading.report is None
            else {**reading.report, "where": f"{name}, line {reading.report['line']}"}
        ),
    }


def main():
    cmark, path = sys.argv[1:]
    with open(path, encoding="utf-8") as readme:
        reading = read_readme(readme.read(), cmark)
    json.dump(for_cmake(reading, os.path.basename(path)), sys.stdout)


if __name__ == "__main__":
    main()
