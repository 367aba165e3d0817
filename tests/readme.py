#!/usr/bin/env python3
"""Reads the rows of values in README.md as GitHub shows them, through
cmark-gfm, GitHub's own implementation of its Markdown, and prints them as
JSON for tests/CMakeLists.txt, which makes a test of each.

One rule says what a row is: a row of a values table, a table whose header
names a, b and c. Its columns are read by their names, in any order, and
give a, b and c and the digits that the report's seven lines then end in.
Its cells are read as GitHub shows them: the text of inline code, emphasis
and entities, less HTML comments. Rows with the same values are one test.
These fail, each as a test of its own that names its line and says why:
- a values table's header that lacks one of answer1 to answer6 and all, or
  has one twice;
- a row that cannot be read, or that gives an earlier row's values with
  other digits;
- the first row of a values table that has no | of its own: a line that the
  table takes in because no blank line ends it;
- a line of ten or more cells, split at each | that no backslash escapes
  with the code spans on the line left whole, that GitHub shows as anything
  but a row of a values table: a line of text, a heading, a table's header,
  a row of another table, or raw HTML. Such a line in a code block is an
  example, and one in an HTML comment is hidden: neither fails.
The code block that starts with "$ answers" is the example of the report.

What GitHub shows of a line of ten cells outside the tables is asked of
cmark-gfm: a second reading, with a mark after each of the line's bars,
finds the marks that it shows and what it shows them in.

Lines are numbered as a text editor numbers them: they end at LF, CRLF or
CR. Any bytes are read: one that is not UTF-8 as U+FFFD, as a UTF-8 reader
shows it. What a message shows of a line has its control characters written
as escapes.

usage: tests/readme.py CMARK_GFM README.md
"""

import bisect
import html
import json
import os
import re
import subprocess
import sys
import unicodedata
from dataclasses import asdict, dataclass, field

COLUMNS = ["a", "b", "c", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6", "all"]
VALUES = COLUMNS[:3]
# A line of this many cells is taken for a row: a row has ten, and a note.
WIDE = 10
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
# What reads as an integer to a learner, digits of any script after any sign
# that looks like one: in a short row's last cell, it is no note moved over.
LOOKS_INTEGER = re.compile(rf"[+\uff0b{DASHES}-]?\d+")
# Where the line's cells are split: escapes, runs of backticks and bars.
SPLITS = re.compile(r"\\.|`+|\|", re.S)
BACKTICKS = re.compile(r"`+")
LINE_END = re.compile(rb"(\r\n|\r|\n)")
# What a message names as the underline of a heading that GitHub shows.
UNDERLINE = re.compile(r"[ \t>]*(=+|-+)[ \t]*")
# The line that opens the example of the report.
REPORT_COMMAND = "$ answers\n"

# cmark-gfm's HTML: a comment (as a browser ends one), a tag, a bogus
# comment (<!DOCTYPE, <?...?>), text.
HTML = re.compile(
    r"(?P<comment><!--(?:-?>|.*?(?:--!?>|\Z)))"
    r"|(?P<tag></?[A-Za-z][^<>\"']*(?:(?:\"[^\"]*\"|'[^']*')[^<>\"']*)*>)"
    r"|(?P<bogus><[!?][^>]*>?)"
    r"|(?P<text>[^<]+|<)",
    re.S,
)
TAG_NAME = re.compile(r"</?([A-Za-z][A-Za-z0-9]*)")
# cmark-gfm's own blocks carry where they stand in the source.
SOURCEPOS = re.compile(r'\sdata-sourcepos="(\d+):(\d+)-(\d+):(\d+)"')

HOW = (
    "a row of values goes in a values table, under a header that names a, b and c "
    "and the row of dashes under that"
)
# What GitHub shows a line of ten cells as, when it is not a row of a values
# table.
SHOWN_AS = {
    "text": f"GitHub shows it as a line of text: {HOW}",
    "heading": f"GitHub shows it as a heading: {HOW}",
    "underlined": (
        'GitHub shows it as a heading, since the line under it is "{under}": '
        f"leave a blank line between them; {HOW}"
    ),
    "header": (
        "GitHub shows it as a table's header, since the line under it is a row of dashes, "
        f"but the header names no a, b and c: {HOW}"
    ),
    "other": (
        "GitHub shows it as a row of the table whose header is line {header}, which names no "
        f"a, b and c: leave a blank line before it to end that table; {HOW}"
    ),
    "html": f"GitHub shows it as raw HTML: {HOW}, outside the HTML and after a blank line",
}
NO_BLANK = (
    "it has no | of its own, yet GitHub shows it as a row of the values table above, "
    "since no blank line ends the table: leave a blank line after the table"
)


class CannotRead(Exception):
    """cmark-gfm cannot read the README: the message says why."""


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


@dataclass
class Table:
    end: int  # the line it ends on
    header: list = field(default_factory=list)  # the header's cells
    rows: list = field(default_factory=list)  # each (line, cells)

    def header_line(self):
        """The line of the header: two above the first row, or one above the
        row of dashes that ends a table without rows. cmark-gfm can place a
        table's start, and so its header, lines early, but not its rows."""
        return self.rows[0][0] - 2 if self.rows else self.end - 1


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
    kind = {"Cc": "a control character", "Co": "a private-use character"}.get(
        unicodedata.category(ch)
    )
    name = unicodedata.name(ch, "").lower()
    return f"{kind or name or 'an unassigned character'} (U+{ord(ch):04X})"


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


def read_row(cells, where, header_width):
    """(values, digits) from the cells of a row of a values table, whose
    column of each of COLUMNS is WHERE and whose header has HEADER_WIDTH
    columns; or a string that says what is wrong with it."""
    count = f"{len(cells)} cell" + ("" if len(cells) == 1 else "s")
    for i in sorted(where.values()):
        if i >= len(cells):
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
            if len(cells) < header_width and last and word:
                digit += f"; the row has {count} and its header {header_width}: is one missing?"
            return digit
    return values, "".join(digits)


def bars(line):
    """Where LINE has a | at which GitHub splits a table's cells, one that
    no backslash escapes, outside the code spans that open and close on the
    line."""
    # Each length of a run of backticks, and where runs of it start.
    runs = {}
    for run in BACKTICKS.finditer(line):
        runs.setdefault(len(run.group()), []).append(run.start())
    found = []
    at = 0
    while split := SPLITS.search(line, at):
        at = split.end()
        token = split.group()
        if token == "|":
            found.append(split.start())
        elif token[0] == "`":
            # A code span runs to the next run of as many backticks.
            starts = runs.get(len(token), [])
            following = bisect.bisect_right(starts, split.start())
            if following < len(starts):
                at = starts[following] + len(token)
    return found


def cell_count(line):
    """How many cells LINE has, as a table's row would: less the empty ones
    before a | that starts it and after one that ends it."""
    found = bars(line)
    if not found:
        return 1
    count = len(found) + 1
    if not line[: found[0]].strip(" \t"):
        count -= 1
    if not line[found[-1] + 1 :].strip(" \t"):
        count -= 1
    return count


def render(markdown, cmark, unsafe):
    """MARKDOWN as cmark-gfm renders it in HTML, with the place of each
    block. UNSAFE keeps raw HTML, which GitHub shows; without it cmark-gfm
    writes a comment in its place."""
    command = [cmark, "--sourcepos", "-e", "table", "-t", "html"] + (["--unsafe"] if unsafe else [])
    try:
        done = subprocess.run(command, input=markdown, capture_output=True)
    except OSError as e:
        raise CannotRead(f"cannot run {cmark}: {e.strerror}") from e
    if done.returncode != 0:
        said = done.stderr.decode("utf-8", "replace").strip() or "nothing"
        status = done.returncode
        ended = f"was killed by signal {-status}" if status < 0 else f"exited with status {status}"
        raise CannotRead(f"{cmark} cannot read it: it {ended}, and said: {said}")
    return done.stdout.decode("utf-8", "replace")


def tokens(rendered):
    """The comments, tags and text of RENDERED, as (kind, text, name,
    sourcepos): NAME a tag's name, lower-cased and with a / before it for an
    end tag, and SOURCEPOS the place a block of cmark-gfm's own gives, or
    None."""
    for match in HTML.finditer(rendered):
        kind = match.lastgroup
        text = match.group()
        name = place = None
        if kind == "tag":
            name = TAG_NAME.match(text).group(1).lower()
            if text.startswith("</"):
                name = "/" + name
            place = SOURCEPOS.search(text)
            if place:
                place = tuple(int(n) for n in place.groups())
        yield kind, text, name, place


def tables_and_report(rendered):
    """The tables of RENDERED, the safe HTML of a README, and the example of
    the report as (the place of its code block, its text), or None."""
    tables = []
    table = cell = code = None
    report = None
    in_header = False
    for kind, text, name, place in tokens(rendered):
        if kind == "text":
            if cell is not None:
                cell.append(html.unescape(text))
            if code is not None:
                code[1].append(html.unescape(text))
        elif name == "table" and place:
            table = Table(end=place[2])
            tables.append(table)
        elif name in ("thead", "/thead"):
            in_header = name == "thead"
        elif name == "tr" and place and table:
            if not in_header:
                table.rows.append((place[0], []))
        elif name in ("th", "td") and place and table:
            # cmark-gfm fills a short row out with cells at column 0.
            cell = [] if place[1] > 0 else None
        elif name in ("/th", "/td") and cell is not None:
            content = "".join(cell).strip(" \t")
            (table.header if in_header else table.rows[-1][1]).append(content)
            cell = None
        elif name == "pre" and place:
            code = (place, [])
        elif name == "/pre" and code:
            content = "".join(code[1])
            if report is None and content.startswith(REPORT_COMMAND):
                report = (code[0], content[len(REPORT_COMMAND) :])
            code = None
    return tables, report


# What GitHub shows a line as, by the innermost of cmark-gfm's blocks that
# holds it; a block not listed holds raw HTML, which the renderer passes on.
SHOWN_IN = {"p": "text", "li": "text", "pre": "example"}
SHOWN_IN.update({f"h{level}": "heading" for level in range(1, 7)})


def shown_as(parts, lines, cmark):
    """What GitHub shows of each of LINES, by number, of the README whose
    lines and line ends are PARTS: "text", "heading", "html" or "example",
    or nothing where it shows none of the line's bars."""
    source = b"".join(parts).decode()
    base = "q"
    while base in source:
        base += "q"
    marked = list(parts)
    for number in lines:
        line = parts[2 * (number - 1)].decode()
        # The line cut after each bar, and joined again by the mark.
        cuts = [0] + [at + 1 for at in bars(line)] + [len(line)]
        pieces = (line[start:end] for start, end in zip(cuts, cuts[1:]))
        marked[2 * (number - 1)] = f"{base}{number}{base}".join(pieces).encode()
    marks = re.compile(rf"{base}(\d+){base}")
    shown = {}
    blocks = []
    for kind, text, name, place in tokens(render(b"".join(marked), cmark, unsafe=True)):
        if kind == "tag" and place:
            blocks.append(name)
        elif kind == "tag" and blocks and name == "/" + blocks[-1]:
            blocks.pop()
        elif kind == "text":
            for mark in marks.finditer(text):
                where = SHOWN_IN.get(blocks[-1] if blocks else None, "html")
                shown[int(mark.group(1))] = where
    return shown


def lines_named(lines):
    if len(lines) == 1:
        return f"line {lines[0]}"
    return "lines " + ", ".join(str(line) for line in lines[:-1]) + f" and {lines[-1]}"


class Reader:
    """One reading of a README: its lines, the rows found so far, and the
    failures."""

    def __init__(self, markdown, cmark):
        # Bytes that are not UTF-8 are read as a UTF-8 reader shows them, as
        # U+FFFD, for cmark-gfm ends a table at such a byte, and the lines
        # are those of what it reads.
        markdown = markdown.decode("utf-8", "replace").encode()
        self.cmark = cmark
        # The lines at even places, each followed by its line end.
        self.parts = LINE_END.split(markdown)
        self.lines = [part.decode() for part in self.parts[::2]]
        self.tables, self.example = tables_and_report(render(markdown, cmark, unsafe=False))
        self.reading = Reading(rows=[], failures=[])
        # The rows of values tables to read: line, cells, where each of
        # COLUMNS is, the header's width.
        self.found = []
        # The lines of tables: headers, rows of dashes and rows.
        self.in_tables = set()

    def fail(self, line, problem):
        text = visible(self.lines[line - 1])
        self.reading.failures.append(Failure(line, problem, text))

    def wide(self, line):
        return cell_count(self.lines[line - 1]) >= WIDE

    def read_tables(self):
        for table in self.tables:
            header_line = table.header_line()
            self.in_tables.update([header_line, header_line + 1])
            self.in_tables.update(line for line, _ in table.rows)
            if all(column in table.header for column in VALUES):
                self.values_table(table, header_line)
                continue
            if self.wide(header_line):
                self.fail(header_line, SHOWN_AS["header"])
            for line, _ in table.rows:
                if self.wide(line):
                    self.fail(line, SHOWN_AS["other"].format(header=header_line))

    def values_table(self, table, header_line):
        header = table.header
        lacks = [column for column in COLUMNS if column not in header]
        twice = [column for column in COLUMNS if header.count(column) > 1]
        lines = [line for line, _ in table.rows]
        if lacks or twice:
            wrong = []
            if lacks:
                wrong.append("it lacks " + " and ".join(lacks))
            if twice:
                wrong.append("it has " + " and ".join(twice) + " more than once")
            problem = (
                "the header of a values table, which names a, b and c, needs each of answer1 to "
                "answer6 and all once: " + ", and ".join(wrong)
            )
            if lines:
                problem += f"; until it does, its rows, {lines_named(lines)}, are not tested"
            self.fail(header_line, problem)
            return
        where = {column: header.index(column) for column in COLUMNS}
        taken_in = False
        for line, cells in table.rows:
            if "|" not in self.lines[line - 1]:
                if not taken_in:
                    self.fail(line, NO_BLANK)
                taken_in = True
                continue
            self.found.append((line, cells, where, len(header)))

    def read_lines(self):
        """Fails each line of ten cells outside the tables that GitHub shows."""
        lines = [
            number
            for number in range(1, len(self.lines) + 1)
            if number not in self.in_tables and self.wide(number)
        ]
        if not lines:
            return
        for line, shown in sorted(shown_as(self.parts, lines, self.cmark).items()):
            if shown == "example":
                continue
            problem = SHOWN_AS[shown]
            if shown == "heading" and line < len(self.lines):
                underline = UNDERLINE.fullmatch(self.lines[line])
                if underline:
                    problem = SHOWN_AS["underlined"].format(under=underline.group(1))
            self.fail(line, problem)

    def read_rows(self):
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

    def read_report(self):
        if self.example is None:
            return
        (first, column, _, _), text = self.example
        fenced = self.lines[first - 1][column - 1 :].lstrip(" ").startswith(("```", "~~~"))
        line = first + 2 if fenced else first + 1
        self.reading.report = {"line": line, "text": text}


def read_readme(markdown, cmark="cmark-gfm"):
    """The rows of MARKDOWN, bytes, one for each set of values, the lines
    that fail, in their order, and the example of the report. Raises
    CannotRead if cmark-gfm cannot read it."""
    reader = Reader(markdown, cmark)
    reader.read_tables()
    reader.read_lines()
    reader.read_rows()
    reader.read_report()
    reader.reading.failures.sort(key=lambda failure: failure.line)
    return reader.reading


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
    try:
        with open(path, "rb") as readme:
            reading = read_readme(readme.read(), cmark)
    except (OSError, CannotRead) as e:
        print(f"{path}: {e}", file=sys.stderr)
        return 1
    json.dump(for_cmake(reading, os.path.basename(path)), sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
