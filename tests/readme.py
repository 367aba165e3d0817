#!/usr/bin/env python3
"""Reads the rows of values in README.md as GitHub shows them, through
cmark-gfm, GitHub's own implementation of its Markdown, and prints them as
JSON for tests/CMakeLists.txt, which makes a test of each.

A row gives a, b and c and the digits that the report's seven lines then end
in. Every line written as a row, its first three cells integers, ends in one
of four ways:
- a test: a row of a values table, one whose header has a, b and c (its
  columns are read by their names, in any order), or a line that stands
  alone in a paragraph, its cells in the order a, b, c, answer1 to answer6,
  all;
- an example, in a code block, never read;
- hidden, in an HTML comment;
- a failure that names its line and says what is wrong with it: GitHub shows
  it as something else (a heading, a table's header, raw HTML, a row of a
  table of other columns), or it cannot be read.
A values table's header that lacks a column, and a second row with the same
values but other digits, are failures too. Rows with the same values are
one. The code block that starts with "$ answers" is the example of the
report.

Lines are numbered as a text editor numbers them: they end at LF, CRLF or
CR. Any bytes are read: one that is not UTF-8 as U+FFFD, as a UTF-8 reader
shows it. What a message shows of a line has its control characters written
as escapes.

usage: tests/readme.py CMARK_GFM README.md
"""

import json
import os
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET
from dataclasses import asdict, dataclass, field

NS = "{http://commonmark.org/xml/1.0}"
COLUMNS = ["a", "b", "c", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6", "all"]
VALUES = COLUMNS[:3]
# A line standing alone gives its cells in this order.
STANDING = {column: i for i, column in enumerate(COLUMNS)}
# Within this range a * b * c fits in a 32-bit int for any three values, so
# no condition overflows.
LARGEST = 1000
RANGE = (
    f"each value must be from -{LARGEST} to {LARGEST}, "
    "so that a * b * c fits in an int whatever the other two are"
)
INTEGER = re.compile(r"[+-]?[0-9]+")
# The dashes and minus signs that look like the keyboard's -.
DASHES = "\u2010\u2011\u2012\u2013\u2014\u2015\u2212\ufe63\uff0d"
# What reads as an integer to a learner, so that a line of such cells is
# taken for a row and told what is wrong with it: digits of any script, after
# any sign that looks like one.
LOOKS_INTEGER = re.compile(rf"[+\uff0b{DASHES}-]?\d+")
# A | that a backslash does not escape, which is where GitHub splits cells.
BAR = re.compile(r"(?<!\\)\|")
# What goes before a paragraph's line inside a list or a quote.
CONTAINER = re.compile(r"^[ \t>]*")
LINE_END = re.compile(rb"\r\n|\r|\n")
# The line that opens the example of the report.
REPORT_COMMAND = "$ answers\n"
# cmark-gfm writes control characters into its XML as they come, which XML
# cannot hold: they pass through the parser as private-use characters.
NOT_XML = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]")
PRIVATE = 0xF0000
FROM_PRIVATE = re.compile("[\U000f0000-\U000fffff]")
ELSEWHERE = (
    "a row of values in a table of other columns: put it in a values table, "
    "whose header has a, b and c"
)
TABLE_HEADER = (
    "GitHub shows it as a table's header, since the line under it is a row of dashes: "
    "a row of values goes under the header of a values table, which has a, b and c, "
    "and the row of dashes under that"
)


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
    text: str  # the line as it stands, as visible()


@dataclass
class Reading:
    rows: list
    failures: list
    # The example of the report: the line it starts on and its text, the
    # lines after "$ answers"; or None.
    report: dict = None


def visible(text):
    """TEXT with what a terminal would not show as it is, or would act on,
    written as an escape: a control character, or a line or paragraph
    separator."""
    shown = []
    for ch in text:
        if unicodedata.category(ch) in ("Cc", "Zl", "Zp") and ch != "\t":
            shown.append(f"\\x{ord(ch):02x}" if ord(ch) < 0x100 else f"\\u{ord(ch):04x}")
        else:
            shown.append(ch)
    return "".join(shown)


def described(ch):
    """CH, a character that a row's cell should not hold, in words."""
    if ch == "\ufffd":
        return "the replacement character (U+FFFD), which stands for a byte that is not UTF-8"
    name = unicodedata.name(ch, "")
    if unicodedata.category(ch) == "Cc" or not name:
        return f"a control character (U+{ord(ch):04X})"
    return f"{name.lower()} (U+{ord(ch):04X})"


def odd_character(cell):
    """The first character of CELL that is not printable ASCII, or None."""
    return next((ch for ch in cell if not " " <= ch <= "~"), None)


def holding(cell):
    """What CELL holds that a row's cell should not, as a clause to end a
    message, or nothing."""
    odd = odd_character(cell)
    return f"; it holds {described(odd)}" if odd else ""


def quoted(cell):
    return "empty" if cell == "" else f'"{visible(cell)}"'


def span(node):
    """Where NODE starts and ends, as (line, column) pairs, columns counted
    in bytes; None where cmark-gfm gives no position."""
    sourcepos = node.get("sourcepos")
    if sourcepos is None:
        return None
    return [tuple(int(n) for n in end.split(":")) for end in sourcepos.split("-")]


def extent(node):
    """The first and last line of a block. cmark-gfm ends some blocks at
    column 0 of the line after, and an HTML block that its end marker closes
    a line early; the HTML block's own lines say where it ends."""
    (first, _), (last, column) = span(node)
    if column == 0:
        last -= 1
    if node.tag == NS + "html_block":
        text = node.text or ""
        last = first + text.count("\n") - (1 if text.endswith("\n") else 0)
    return first, last


def unmapped(text):
    """TEXT from the XML with its control characters back."""
    return FROM_PRIVATE.sub(lambda m: chr(ord(m.group()) - PRIVATE), text)


def text_of(cell):
    """The text of a table's cell: that of the inlines without children,
    since the rest of the XML's text is its indentation."""
    inlines = (node.text or "" for node in cell.iter() if node is not cell and len(node) == 0)
    return unmapped("".join(inlines)).strip(" \t")


def split_cells(line):
    """A line's cells as a table row would have them: split at each bar that
    is not escaped, less the bars at either end."""
    line = line.strip(" \t")
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|") and not line.endswith("\\|"):
        line = line[:-1]
    return [cell.strip(" \t").replace("\\|", "|") for cell in BAR.split(line)]


def written_as_row(cells):
    return len(cells) >= 3 and all(LOOKS_INTEGER.fullmatch(cell) for cell in cells[:3])


def read_value(column, cell):
    """CELL as the integer of COLUMN, or a string that says what is wrong."""
    if INTEGER.fullmatch(cell):
        if abs(int(cell)) > LARGEST:
            return f"{column} is {cell}: {RANGE}"
        return int(cell)
    if cell and cell[0] in DASHES and INTEGER.fullmatch("-" + cell[1:]):
        return (
            f'{column} is "{cell}": its sign is the Unicode {described(cell[0])}, '
            f"not the keyboard's -, the minus that C++ reads: write -{cell[1:]}"
        )
    return f"{column} is {quoted(cell)}, not an integer{holding(cell)}"


def read_digit(column, cell):
    """CELL as the digit of COLUMN, or a string that says what is wrong."""
    if cell in ("0", "1"):
        return cell
    return f"{column} is {quoted(cell)}: the digits are 0 and 1, for false and true{holding(cell)}"


def read_row(cells, where, header_width=None):
    """(values, digits) from the cells of a row, whose column of each of
    COLUMNS is WHERE; or a string that says what is wrong with it. A row of
    a table gives HEADER_WIDTH, the number of columns its header has."""
    count = f"{len(cells)} cell" + ("" if len(cells) == 1 else "s")
    for i in sorted(where.values()):
        if i >= len(cells):
            if header_width is None:
                return (
                    f"it has {count}, not the ten of a, b, c, answer1 to answer6 and all: "
                    "a cell is missing"
                )
            column = next(name for name, at in where.items() if at == i)
            return (
                f"it has {count}, but its header puts {column} in column {i + 1}: a cell is missing"
            )
    values = [read_value(column, cells[where[column]]) for column in VALUES]
    digits = [read_digit(column, cells[where[column]]) for column in COLUMNS[3:]]
    for value in values:
        if isinstance(value, str):
            return value
    for column, digit in zip(COLUMNS[3:], digits):
        if digit not in ("0", "1"):
            # A word in the row's last cell, short of its header's width, may
            # be the note, moved one column to the left.
            last = where[column] == len(cells) - 1
            word = not LOOKS_INTEGER.fullmatch(cells[-1])
            if header_width is not None and len(cells) < header_width and last and word:
                digit += f"; the row has {count} and its header {header_width}: is one missing?"
            return digit
    return values, "".join(digits)


class Source:
    """The README's lines as UTF-8, numbered from 1 as an editor numbers
    them, since cmark-gfm's columns count bytes."""

    def __init__(self, markdown):
        self.lines = LINE_END.split(markdown)

    def raw(self, number):
        return self.lines[number - 1]

    def text(self, number, start=0):
        return self.raw(number)[start:].decode("utf-8", "replace")

    def count(self):
        return len(self.lines)


def without_comments(joined, starts):
    """JOINED, lines joined by LF, with each HTML comment that starts at an
    offset in STARTS taken out, all but its line feeds; or each comment
    wherever it starts, if STARTS is None. A comment with no end runs to the
    end."""
    if starts is None:
        starts = [m.start() for m in re.finditer(rb"<!--", joined)]
    kept = []
    at = 0
    for start in sorted(starts):
        if start < at:
            continue  # inside a comment already taken out
        end = joined.find(b"-->", start + 4)
        end = len(joined) if end < 0 else end + 3
        kept += [joined[at:start], b"\n" * joined.count(b"\n", start, end)]
        at = end
    kept.append(joined[at:])
    return b"".join(kept)


def inline_comments(node, source, first, joined):
    """Where each HTML comment inside the paragraph or heading NODE starts
    in JOINED, its lines from FIRST on joined by LF. The column that
    cmark-gfm gives an inline can be off by the quote markers that a lazy
    line lacks, so it is the nearest <!-- on the comment's line."""
    line_starts = [0]
    for raw in joined.split(b"\n")[:-1]:
        line_starts.append(line_starts[-1] + len(raw) + 1)
    starts = []
    for html in node.iter(NS + "html_inline"):
        if not (html.text or "").startswith("<!--"):
            continue
        line, column = span(html)[0]
        raw = source.raw(line)
        found = [m.start() for m in re.finditer(rb"<!--", raw)]
        if found and 0 <= line - first < len(line_starts):
            nearest = min(found, key=lambda i: abs(i - (column - 1)))
            starts.append(line_starts[line - first] + nearest)
    return starts


def text_lines(node, source, first, last):
    """The number and text of each line of a paragraph or a heading, FIRST
    to LAST, as GitHub shows it: from where its text starts, the first line
    from the block's own column and the others after the blanks and quote
    markers that go before them, less its HTML comments."""
    column = span(node)[0][1]
    joined = b"\n".join(source.raw(n) for n in range(first, last + 1))
    joined = without_comments(joined, inline_comments(node, source, first, joined))
    for number, raw in enumerate(joined.split(b"\n"), first):
        if number == first:
            yield number, raw[column - 1 :].decode()
        else:
            yield number, CONTAINER.sub("", raw.decode())


def lines_of_html(block, source):
    """The number and text of each line of an HTML block as GitHub shows
    it, less its comments."""
    first, last = extent(block)
    joined = b"\n".join(source.raw(n) for n in range(first, last + 1))
    for number, raw in enumerate(without_comments(joined, None).split(b"\n"), first):
        yield number, CONTAINER.sub("", raw.decode())


def parse(markdown, cmark):
    xml = subprocess.run(
        [cmark, "--sourcepos", "-e", "table", "-t", "xml"],
        input=markdown,
        capture_output=True,
        check=True,
    ).stdout.decode()
    return ET.fromstring(NOT_XML.sub(lambda m: chr(PRIVATE + ord(m.group())), xml))


class Reader:
    """One reading of a README: the lines that its blocks account for, the
    rows found so far, and what is known of them."""

    def __init__(self, markdown, cmark):
        # Bytes that are not UTF-8 are read as a UTF-8 reader shows them, as
        # U+FFFD, for cmark-gfm ends a table at such a byte, and the lines
        # and columns are those of what it reads.
        markdown = markdown.decode("utf-8", "replace").encode()
        self.document = parse(markdown, cmark)
        self.source = Source(markdown)
        self.reading = Reading(rows=[], failures=[])
        # The lines that a block accounts for. Any other line is read as one
        # that stands alone, which is what the lines of a paragraph that a
        # table cuts short are: cmark-gfm leaves that paragraph no place.
        self.held = set()
        # Each row to read: its line, its cells, the column of each of
        # COLUMNS, and its header's width, None for a line standing alone.
        self.found = []

    def blocks(self, kind):
        return self.document.iter(NS + kind)

    def hold(self, first, last):
        self.held.update(range(first, last + 1))

    def fail(self, line, problem):
        text = visible(self.source.text(line))
        self.reading.failures.append(Failure(line, problem, text))

    def stands_alone(self, line, text):
        cells = split_cells(text)
        if written_as_row(cells):
            self.found.append((line, cells, STANDING, None))

    def tables(self):
        for table in self.blocks("table"):
            header = [text_of(cell) for cell in table.find(NS + "table_header")]
            rows = table.findall(NS + "table_row")
            # cmark-gfm can place a table's start, and so its header, lines
            # early; its rows are where they are, the header two lines up.
            lines = [span(row)[0][0] for row in rows]
            header_line = lines[0] - 2 if rows else extent(table)[1] - 1
            self.hold(header_line, header_line + 1)
            self.held.update(lines)
            if all(column in header for column in VALUES):
                self.values_table(header, header_line, rows, lines)
                continue
            if written_as_row(header):
                self.fail(header_line, TABLE_HEADER)
            for row, line in zip(rows, lines):
                column = span(row)[0][1]
                # From the line itself, since cmark-gfm drops the cells past
                # the header's width.
                if written_as_row(split_cells(self.source.text(line, column - 1))):
                    self.fail(line, ELSEWHERE)

    def values_table(self, header, header_line, rows, lines):
        lacks = [column for column in COLUMNS if column not in header]
        twice = [column for column in COLUMNS if header.count(column) > 1]
        if lacks or twice:
            wrong = []
            if lacks:
                wrong.append("it lacks " + " and ".join(lacks))
            if twice:
                wrong.append("it has " + " and ".join(twice) + " more than once")
            problem = (
                "the header of a values table, which has a, b and c, needs each of answer1 to "
                "answer6 and all once: " + ", and ".join(wrong)
            )
            if lines:
                problem += f"; until it does, its rows, {lines_named(lines)}, are not tested"
            self.fail(header_line, problem)
            return
        where = {column: header.index(column) for column in COLUMNS}
        for row, line in zip(rows, lines):
            # Cells that cmark-gfm adds to fill a row out start at column 0.
            cells = [text_of(cell) for cell in row if span(cell)[0][1] > 0]
            self.found.append((line, cells, where, len(header)))

    def examples(self):
        for kind in ("code_block", "thematic_break"):
            for block in self.blocks(kind):
                self.hold(*extent(block))

    def html(self):
        for block in self.blocks("html_block"):
            first, last = extent(block)
            self.hold(first, last)
            for line, text in lines_of_html(block, self.source):
                if written_as_row(split_cells(text)):
                    self.fail(
                        line,
                        f"GitHub shows it as raw HTML, inside the HTML that starts on line "
                        f"{first}: put the row outside that HTML, after a blank line",
                    )

    def headings(self):
        for heading in self.blocks("heading"):
            first, last = extent(heading)
            self.hold(first, last)
            # A heading of # cannot start with a row's cells; one underlined,
            # on its last line, can.
            if last == first:
                continue
            under = visible(self.source.text(last).strip(" \t>"))
            for line, text in text_lines(heading, self.source, first, last - 1):
                if written_as_row(split_cells(text)):
                    self.fail(
                        line,
                        f'GitHub shows it as a heading, since the line under it is "{under}": '
                        "leave a blank line between them",
                    )

    def paragraphs(self):
        for paragraph in self.blocks("paragraph"):
            if span(paragraph) is not None:
                first, last = extent(paragraph)
                self.hold(first, last)
                for line, text in text_lines(paragraph, self.source, first, last):
                    self.stands_alone(line, text)
        for line in range(1, self.source.count() + 1):
            if line not in self.held:
                self.stands_alone(line, CONTAINER.sub("", self.source.text(line)))

    def rows(self):
        by_values = {}
        for line, cells, where, width in sorted(self.found, key=lambda found: found[0]):
            read = read_row(cells, where, width)
            if isinstance(read, str):
                self.fail(line, read)
                continue
            values, digits = read
            row = by_values.get(tuple(values))
            if row is None:
                row = by_values[tuple(values)] = Row(*values, digits)
                self.reading.rows.append(row)
            elif row.digits != digits:
                self.fail(
                    line,
                    f"it gives a = {row.a}, b = {row.b}, c = {row.c}, as line {row.lines[0]} "
                    f"does, but other digits: the test values_{row.a}_{row.b}_{row.c} shows "
                    "the report",
                )
                continue
            row.lines.append(line)

    def report(self):
        for block in self.blocks("code_block"):
            text = unmapped(block.text or "")
            if text.startswith(REPORT_COMMAND):
                first, column = span(block)[0]
                fenced = self.source.text(first, column - 1).startswith(("```", "~~~"))
                line = first + 2 if fenced else first + 1
                self.reading.report = {"line": line, "text": text[len(REPORT_COMMAND) :]}
                return


def read_readme(markdown, cmark="cmark-gfm"):
    """The rows of MARKDOWN, bytes, one for each set of values, the lines
    that fail, in their order, and the example of the report."""
    reader = Reader(markdown, cmark)
    reader.tables()
    reader.examples()
    reader.html()
    reader.headings()
    reader.paragraphs()
    reader.rows()
    reader.report()
    reader.reading.failures.sort(key=lambda failure: failure.line)
    return reader.reading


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
    with open(path, "rb") as readme:
        reading = read_readme(readme.read(), cmark)
    json.dump(for_cmake(reading, os.path.basename(path)), sys.stdout)


if __name__ == "__main__":
    main()
