#!/usr/bin/env python3
"""Reads the rows of values in README.md as GitHub shows them, through
cmark-gfm, GitHub's own implementation of its Markdown, and writes them as
CMake code, which tests/CMakeLists.txt includes to make a test of each.

A values table is a table whose header names any of answer1 to answer6. Its
header must then name a, b, c, answer1 to answer6 and all, each once, in
any order. Each of its rows gives a, b and c and the digits that the
report's seven lines then end in; rows with the same values are one test.
Cells are split as cmark-gfm splits them, and read as GitHub shows them:
code, emphasis and entities as their text, less HTML tags and comments.
Other tables are not read, nor is a table whose start a browser does not
show, hidden in a comment or a tag left open in HTML before it: its rows
show as text.

These fail, each as a test that names its line and says why:
- a values table's header that lacks one of those names, or has one twice;
- a row of any table from which GitHub drops cells, those past the width
  of its header;
- a row of a values table that cannot be read, or that gives an earlier
  row's values with other digits; if its line does not start with |, the
  failure says that a blank line may be missing after the table;
- outside tables, a line on which GitHub shows ten or more cells that hold
  something, split at the bars at which a table would split them (a | with
  no backslash right before it) that GitHub shows as text: outside code
  spans, code blocks, comments and tags. The failure names what GitHub
  shows the line in: a line of text, a link's text included; a heading,
  and the line that underlines it, if one does; or raw HTML;
- an HTML comment that never ends, which hides all that follows it, as on
  GitHub: nothing it hides is read;
- a line that holds a byte that is not UTF-8, then read as U+FFFD, as a
  UTF-8 reader shows it, or a character that the reader marks lines with.
The code block that starts with "$ answers" is the example of the report.

One reading decides it all: the README goes to cmark-gfm once, with raw
HTML kept, as GitHub shows it, and the HTML that comes back is read as a
browser reads it: a comment or a tag that has no end runs to the end of the
input, and in a tag, a quote opens a value only after an =. Before that,
each bar of a line with enough bars for ten cells, and each start of an
HTML comment, is given a mark, a number between U+2E28 and U+2E29, so that
what GitHub shows of it can be found. The marks are punctuation, as | is,
so they change no emphasis, and each stands where it adds no cell: after
its bar, or before a bar that ends the line. A line of only bars, dashes,
colons, blanks and >, as a table's row of dashes is, would be broken by a
mark: it is not marked, and so never fails. A mark holds the escape "\\.",
which shows as "." but in raw HTML, code and an autolink's text, and so
tells raw HTML from a list item's text.

Where cmark-gfm places a thing elsewhere than it stands, the reader finds
it: a table that ends a paragraph has its header placed on the paragraph's
first line, so the header is placed by the first row; every row is placed
at its table's column, so a row is cut from its own line, after the blanks
and quote markers that start it; and a heading underlined with = or - ends
on the line after its underline, or on the underline itself when nothing
follows it.

Lines are numbered as a text editor numbers them: they end at LF, CRLF or
CR. What a message shows of a line has its control characters written as
escapes.

usage: tests/readme.py CMARK_GFM README.md
"""

import html
import os
import re
import subprocess
import sys
import unicodedata
from dataclasses import dataclass, field
from typing import NamedTuple

COLUMNS = ["a", "b", "c", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6", "all"]
VALUES = COLUMNS[:3]
DIGITS = COLUMNS[3:]
ANSWERS = COLUMNS[3:9]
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
LINE_END = re.compile(rb"(\r\n|\r|\n)")
# A bar at which cmark-gfm splits a table's cells.
BAR = re.compile(r"(?<!\\)\|")
# A line that could be a table's row of dashes, which a mark would break.
DASHES = re.compile(r"[-|: \t>]*")
# A comment's start that a mark after it leaves a comment's start.
COMMENT = re.compile(r"<!--(?!-?>)")
OPEN, CLOSE = "\u2e28", "\u2e29"
# A mark: its number, and the backslash of its escape where that shows.
MARK = re.compile(f"{OPEN}([0-9]+)(\\\\?)\\.{CLOSE}")
# The underline of a heading: a line of = or of -.
UNDERLINE = re.compile(r"[ \t>]*(=+|-+)[ \t]*")
# The line that opens the example of the report.
REPORT_COMMAND = "$ answers\n"

# HTML as a browser splits it: a comment, a tag, a bogus comment, text. A
# comment or a tag with no end of its own ends with the input; in a tag, a
# quote opens a value only right after an = (and blanks).
HTML = re.compile(
    r"(?P<comment><!--(?:-?>|.*?(?:--!?>|(?P<open>\Z))))"
    r"|(?P<tag></?[A-Za-z](?:[^>=]|=[ \t\n\f\r]*(?:\"[^\"]*(?:\"|\Z)|'[^']*(?:'|\Z))|=)*(?:>|\Z))"
    r"|(?P<bogus><[!?][^>]*>?|</[^A-Za-z][^>]*>?)"
    r"|(?P<text>[^<]+|<)",
    re.S,
)
TAG_NAME = re.compile(r"</?([A-Za-z][A-Za-z0-9]*)")
# cmark-gfm's own blocks carry where they stand in the source, in bytes.
SOURCEPOS = re.compile(r'\sdata-sourcepos="(\d+):(\d+)-(\d+):(\d+)"')
HEADINGS = [f"h{level}" for level in range(1, 7)]
# The elements that a browser shows only right inside another: a table's
# rows, and a row's cells. Elsewhere it ignores their tags.
INSIDE = {"tr": "table", "th": "tr", "td": "tr"}
# The inline elements that change what a mark shown in them means: in code,
# its bar is no cell's; in a link, its backslash shows as an autolink shows
# all its text, not as raw HTML.
INLINE = ["code", "a"]

HOW = (
    "a row of values goes in a values table, under its header, which names answer1 to "
    "answer6, and the row of dashes under that"
)
SHOWN_AS = {
    "text": f"GitHub shows it as a line of text: {HOW}",
    "heading": f"GitHub shows it as a heading: {HOW}",
    "underlined": (
        'GitHub shows it as a heading, since line {under}, "{text}", underlines it: leave a '
        f"blank line before line {{under}}; {HOW}"
    ),
    "html": f"GitHub shows it as raw HTML: {HOW}, outside the HTML and after a blank line",
}
DROPPED = (
    "it has more cells than its header, line {header}, which has {width}, so GitHub drops "
    'the rest, "{rest}"'
)
DROPPED_VALUES = DROPPED + ": give the row one cell for each column, and write a | in a note as \\|"
DROPPED_OTHER = (
    DROPPED + ": a row of values under this table needs a blank line before it, to end the "
    "table, and a values table's header above it; a | in a cell is written \\|"
)
TAKEN_IN = (
    "; the line does not start with |, so it may be a line that the table takes in because no "
    "blank line ends it: leave a blank line after the table"
)
NEVER_ENDS = (
    "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
    "with -->"
)
NEEDS = (
    "a header that names any of answer1 to answer6 is a values table's, and needs each of a, b, "
    "c, answer1 to answer6 and all once: "
)
USAGE = "usage: tests/readme.py CMARK_GFM README.md"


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
class Report:
    line: int  # where its code block starts
    text: str  # the lines after "$ answers"


@dataclass
class Reading:
    rows: list
    failures: list
    report: Report = None


class Place(NamedTuple):
    """Where a block of cmark-gfm's stands: lines and columns from 1, the
    columns in bytes."""

    line: int
    column: int
    end_line: int
    end_column: int


@dataclass
class Block:
    """A block of cmark-gfm's, how many of each INLINE element were open
    when it opened, and for a heading, whether a block follows it."""

    name: str
    place: Place
    inline: dict
    followed: bool = False


@dataclass
class Cell:
    start: int  # the columns it spans; 0 for one that cmark-gfm adds to a short row
    end: int
    text: list = field(default_factory=list)


@dataclass
class TableRow:
    line: int
    start: int  # the column at which cmark-gfm places it: its table's
    cells: list = field(default_factory=list)

    def texts(self):
        """The text of each cell of the source, less those cmark-gfm adds."""
        return ["".join(cell.text).strip(" \t") for cell in self.cells if cell.start > 0]


@dataclass
class Table:
    end: int  # the line it ends on
    rows: list = field(default_factory=list)  # each a TableRow, the header's first

    def header_line(self):
        """The line of the header: two above the first row, or one above the
        row of dashes that ends a table without rows. When a table ends a
        paragraph, cmark-gfm places its header on the paragraph's first
        line, but its rows where they are."""
        return self.rows[1].line - 2 if len(self.rows) > 1 else self.end - 1


@dataclass
class Mark:
    line: int
    bar: str  # where its bar is: "before" or "after" it; "" for a comment's start


@dataclass
class Shown:
    """What GitHub shows of a marked line: as what ("text", "heading" or
    "html"), in which block (None outside any), and the text of its cells,
    split at the bars shown."""

    kind: str
    block: Block
    cells: list = field(default_factory=list)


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


def holding(cell):
    """What CELL holds that a row's cell should not, as a clause to end a
    message, or nothing."""
    odd = next((ch for ch in cell if not " " <= ch <= "~"), None)
    return f"; it holds {described(odd)}" if odd else ""


def quoted(cell):
    return "empty" if cell == "" else f'"{visible(cell)}"'


def read_value(column, cell):
    """CELL as the integer of COLUMN, or a string that says what is wrong."""
    if not INTEGER.fullmatch(cell):
        return f"{column} is {quoted(cell)}, not an integer{holding(cell)}"
    # Leading zeros aside, a value of more digits than the largest is out of
    # range, however many it has: int() refuses thousands of digits.
    digits = cell.lstrip("+-").lstrip("0") or "0"
    if len(digits) > len(str(LARGEST)) or int(digits) > LARGEST:
        shown = cell if len(cell) <= 20 else f"a number of {len(digits)} digits"
        return f"{column} is {shown}: {RANGE}"
    return -int(digits) if cell[0] == "-" else int(digits)


def read_digit(column, cell):
    """CELL as the digit of COLUMN, or a string that says what is wrong."""
    if cell in ("0", "1"):
        return cell
    return f"{column} is {quoted(cell)}: the digits are 0 and 1, for false and true{holding(cell)}"


def read_row(cells, where, width):
    """(values, digits) from CELLS, the text of the cells of a row of a
    values table, whose column of each of COLUMNS is WHERE and whose header
    has WIDTH columns; or a string that says what is wrong with it."""
    count = f"the row has {len(cells)} cell{'' if len(cells) == 1 else 's'} and its header {width}"
    for column in sorted(COLUMNS, key=where.get):
        if where[column] >= len(cells):
            return f"it has no cell for {column}: {count}"
    read = {column: read_value(column, cells[where[column]]) for column in VALUES}
    read.update({column: read_digit(column, cells[where[column]]) for column in DIGITS})
    for column, value in read.items():
        if isinstance(value, str) and value not in ("0", "1"):
            # In the last cell of a short row, a word may be the note, moved
            # into the column before it by a cell left out.
            last = where[column] == len(cells) - 1 and len(cells) < width
            return value + (f"; {count}" if last else "")
    return [read[column] for column in VALUES], "".join(read[column] for column in DIGITS)


def render(markdown, cmark):
    """MARKDOWN as cmark-gfm renders it in HTML, with the place of each
    block, the tables and struck text of GitHub's, and raw HTML kept."""
    command = [cmark, "--sourcepos", "-e", "table", "-e", "strikethrough", "--unsafe", "-t", "html"]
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


def lines_named(lines):
    if len(lines) == 1:
        return f"line {lines[0]}"
    return "lines " + ", ".join(str(line) for line in lines[:-1]) + f" and {lines[-1]}"


class Reader:
    """One reading of a README: its lines, as they stand and as marked, and
    what the HTML that cmark-gfm makes of it shows."""

    def __init__(self, markdown, cmark):
        self.failures = []
        self.marks = []
        parts = LINE_END.split(markdown)
        self.lines = [self.decoded(number, raw) for number, raw in enumerate(parts[::2], 1)]
        self.marked = [self.with_marks(number, line) for number, line in enumerate(self.lines, 1)]
        parts[::2] = [line.encode() for line in self.marked]
        self.tables = []
        self.rows = {}  # Row, by its values
        self.shown = {}  # Shown, by the number of the line
        self.report = None
        self.table_cell = None  # the Cell being read
        self.code_block = None  # the text of the one being read
        self.cell = []  # the text shown since the last bar shown or line break
        self.after = None  # the mark of that bar, or None
        self.read_html(render(b"".join(parts), cmark))

    def fail(self, line, problem):
        self.failures.append(Failure(line, problem, visible(self.lines[line - 1])))

    def decoded(self, number, raw):
        """Line NUMBER, the bytes RAW, as text, failing it if it holds a
        byte that is not UTF-8 or a mark's character."""
        line = raw.decode("utf-8", "replace")
        problems = []
        try:
            raw.decode()
        except UnicodeDecodeError as e:
            problems.append(
                f"it holds the byte 0x{raw[e.start]:02X}, which is not UTF-8, so what GitHub "
                "shows of it cannot be known: save the file as UTF-8"
            )
        for ch in (OPEN, CLOSE):
            if ch in line:
                problems.append(
                    f"it holds {described(ch)}, which the reader marks lines with: write it as "
                    f"&#x{ord(ch):X};"
                )
        self.failures += [Failure(number, problem, visible(line)) for problem in problems]
        return line.replace(OPEN, "\ufffd").replace(CLOSE, "\ufffd")

    def mark(self, line, bar):
        self.marks.append(Mark(line, bar))
        return f"{OPEN}{len(self.marks) - 1}\\.{CLOSE}"

    def with_marks(self, number, line):
        """LINE with a mark after each start of a comment, and at each bar if
        it has enough of them for ten cells."""
        marks = [(start.end(), self.mark(number, "")) for start in COMMENT.finditer(line)]
        bars = [bar.start() for bar in BAR.finditer(line)]
        if len(bars) >= WIDE - 1 and not DASHES.fullmatch(line):
            for at in bars:
                if at == bars[-1] and not line[at + 1 :].strip(" \t"):
                    # After a bar that ends the line, a mark would add a cell.
                    marks.append((at, self.mark(number, "after")))
                else:
                    marks.append((at + 1, self.mark(number, "before")))
        marks.sort(key=lambda mark: mark[0])
        pieces = []
        done = 0
        for at, text in marks:
            pieces += [line[done:at], text]
            done = at
        return "".join(pieces) + line[done:]

    def read_html(self, rendered):
        """Reads RENDERED as a browser would: its tables, the example of the
        report, and what it shows of each marked line."""
        blocks = []
        inline = dict.fromkeys(INLINE, 0)  # how many of each are open
        heading = None  # the last heading that ended, until a block follows it
        for match in HTML.finditer(rendered):
            kind = match.lastgroup
            token = match.group()
            if kind == "comment" and match.group("open") is not None:
                mark = MARK.search(token)
                if mark:
                    self.fail(self.marks[int(mark.group(1))].line, NEVER_ENDS)
            elif kind == "tag":
                name = TAG_NAME.match(token).group(1).lower()
                place = SOURCEPOS.search(token)
                ours = place and 0 < int(place.group(1)) <= len(self.lines)
                if token.startswith("</"):
                    if blocks and blocks[-1].name == name:
                        self.end_cell(None)
                        block = blocks.pop()
                        inline = dict(block.inline)
                        if name in HEADINGS:
                            heading = block
                        self.closed(name, block.place)
                    elif name in inline:
                        inline[name] = max(inline[name] - 1, 0)
                elif ours and self.shows(name, blocks):
                    self.end_cell(None)
                    if heading:
                        heading.followed = True
                        heading = None
                    # A rule is the one block of cmark-gfm's with no end tag.
                    if name != "hr":
                        place = Place(*(int(n) for n in place.groups()))
                        blocks.append(Block(name, place, dict(inline)))
                        self.opened(name, place)
                elif name in inline:
                    inline[name] += 1
            elif kind == "text":
                block = blocks[-1] if blocks else None
                self.read_text(html.unescape(token), block, inline)

    @staticmethod
    def shows(name, blocks):
        """Whether a browser shows the element NAME as it opens in BLOCKS:
        not a table's row or cell whose table it does not show, as when a
        comment hides the table's start."""
        return name not in INSIDE or bool(blocks) and blocks[-1].name == INSIDE[name]

    def read_text(self, text, block, inline):
        """TEXT, shown in BLOCK, the innermost of cmark-gfm's, within the
        INLINE elements open, by name."""
        name = block.name if block else None
        if name in ("table", "tr"):
            return
        if name in ("th", "td"):
            if self.table_cell is not None:
                self.table_cell.text.append(MARK.sub("", text))
            return
        if self.code_block is not None:
            self.code_block.append(MARK.sub("", text))
            return
        done = 0
        for mark in MARK.finditer(text):
            self.add(text[done : mark.start()])
            done = mark.end()
            number = int(mark.group(1))
            if not inline["code"] and self.marks[number].bar:
                # An autolink shows its text as written, as raw HTML does.
                raw = mark.group(2) and not inline["a"]
                shown = "html" if raw else "heading" if name in HEADINGS else "text"
                self.end_cell(number, shown, block)
        self.add(text[done:])

    def add(self, text):
        """Adds TEXT to the cell, ending it at each line break."""
        *ended, rest = text.split("\n")
        for line in ended:
            self.cell.append(line)
            self.end_cell(None)
        self.cell.append(rest)

    def end_cell(self, number, kind=None, block=None):
        """Ends the cell at mark NUMBER, a bar shown as KIND in BLOCK, or at a
        line break or a block if None. The cell is of the line of the mark it
        follows, or else of NUMBER's."""
        text = "".join(self.cell)
        self.cell = []
        if self.after is not None and self.marks[self.after].bar == "after":
            text = text.removeprefix("|")
        if number is not None and self.marks[number].bar == "before":
            text = text.removesuffix("|")
        if number is not None:
            self.shown.setdefault(self.marks[number].line, Shown(kind, block))
        owner = self.after if self.after is not None else number
        if owner is not None:
            self.shown[self.marks[owner].line].cells.append(text)
        self.after = number

    def opened(self, name, place):
        if name == "table":
            self.tables.append(Table(place.end_line))
        elif name == "tr":
            self.tables[-1].rows.append(TableRow(place.line, place.column))
        elif name in ("th", "td"):
            self.table_cell = Cell(place.column, place.end_column)
            self.tables[-1].rows[-1].cells.append(self.table_cell)
        elif name == "pre":
            self.code_block = []

    def closed(self, name, place):
        if name in ("th", "td"):
            self.table_cell = None
        elif name == "pre" and self.code_block is not None:
            text = "".join(self.code_block)
            if self.report is None and text.startswith(REPORT_COMMAND):
                self.report = Report(place.line, text[len(REPORT_COMMAND) :])
            self.code_block = None

    def row_source(self, row):
        """The bytes of ROW's line, and where in them the row starts: after
        the blanks and quote markers that start the line. cmark-gfm places
        every row at its table's column, and a row's cells from there, as if
        the row started at that column."""
        line = self.marked[row.line - 1].encode()
        return line, len(line) - len(line.lstrip(b" \t>"))

    def dropped(self, row):
        """What GitHub drops of ROW, past its header's width, or nothing."""
        line, start = self.row_source(row)
        # A row has a cell of its own, if an empty one, and then those that
        # cmark-gfm adds to make it as wide as its header.
        kept = [cell for cell in row.cells if cell.start > 0]
        # The bar after the last cell kept, then what is dropped.
        rest = line[start + kept[-1].end - row.start + 1 :].decode("utf-8", "replace")
        return MARK.sub("", rest)[1:].strip(" \t")

    def read_tables(self):
        """Reads the rows of the values tables, in their order, failing the
        headers and the rows that are wrong."""
        for table in self.tables:
            if not table.rows:
                continue
            header, *rows = table.rows
            names = header.texts()
            width = len(names)
            values = any(name in ANSWERS for name in names)
            where = None
            if values:
                lines = [row.line for row in rows]
                where = self.values_header(table.header_line(), names, lines)
            for row in rows:
                rest = self.dropped(row)
                if rest:
                    wrong = (DROPPED_VALUES if values else DROPPED_OTHER).format(
                        header=table.header_line(), width=width, rest=rest
                    )
                    self.fail(row.line, wrong)
                elif where:
                    self.read_values_row(row, where, width)

    def values_header(self, line, names, rows):
        """Where each of COLUMNS is in NAMES, the header of a values table on
        LINE, whose rows are on ROWS; or None, failing the header, if it
        lacks one or has one twice."""
        lacks = [column for column in COLUMNS if column not in names]
        twice = [column for column in COLUMNS if names.count(column) > 1]
        if not lacks and not twice:
            return {column: names.index(column) for column in COLUMNS}
        wrong = []
        if lacks:
            wrong.append("it lacks " + " and ".join(lacks))
        if twice:
            wrong.append("it has " + " and ".join(twice) + " more than once")
        problem = NEEDS + ", and ".join(wrong)
        if rows:
            problem += f"; until it does, its rows, {lines_named(rows)}, are not tested"
        self.fail(line, problem)
        return None

    def read_values_row(self, table_row, where, width):
        """Reads TABLE_ROW of a values table, whose column of each of
        COLUMNS is WHERE and whose header has WIDTH columns."""
        line = table_row.line
        read = read_row(table_row.texts(), where, width)
        if isinstance(read, str):
            source, start = self.row_source(table_row)
            self.fail(line, read + ("" if source[start : start + 1] == b"|" else TAKEN_IN))
            return
        values, digits = read
        row = self.rows.setdefault(tuple(values), Row(*values, digits))
        if row.digits != digits:
            self.fail(
                line,
                f"it gives a = {row.a}, b = {row.b}, c = {row.c}, as line {row.lines[0]} "
                f"does, but other digits: the test values_{row.a}_{row.b}_{row.c} tests line "
                f"{row.lines[0]}'s digits, so this line's are not tested",
            )
            return
        row.lines.append(line)

    def read_lines(self):
        """Fails each marked line on which GitHub shows ten cells or more
        that hold something."""
        for line, shown in self.shown.items():
            if sum(1 for cell in shown.cells if cell.strip()) < WIDE:
                continue
            problem = SHOWN_AS[shown.kind]
            if shown.kind == "heading" and not self.atx(shown.block.place):
                under = self.underline(shown.block)
                text = UNDERLINE.fullmatch(self.lines[under - 1]).group(1)
                problem = SHOWN_AS["underlined"].format(under=under, text=text)
            self.fail(line, problem)

    def underline(self, heading):
        """The line that underlines HEADING, one not written with #.
        cmark-gfm ends such a heading on the line after its underline, as it
        reads that line, and so on the underline itself only when it reads
        no line after it: then no block follows the heading, and its last
        line is an underline."""
        line = heading.place.end_line
        if heading.followed or not UNDERLINE.fullmatch(self.lines[line - 1]):
            line -= 1
        return line

    def atx(self, place):
        """Whether the heading at PLACE is written with #, not underlined."""
        line = self.marked[place.line - 1].encode()
        return line[place.column - 1 : place.column] == b"#"


def read_readme(markdown, cmark="cmark-gfm"):
    """The rows of MARKDOWN, bytes, one for each set of values, the lines
    that fail, in their order, and the example of the report. Raises
    CannotRead if cmark-gfm cannot read it."""
    reader = Reader(markdown, cmark)
    reader.read_tables()
    reader.read_lines()
    failures = sorted(reader.failures, key=lambda failure: failure.line)
    return Reading(rows=list(reader.rows.values()), failures=failures, report=reader.report)


def bracket(text):
    """TEXT as a CMake bracket argument, which takes it as it stands."""
    equals = ""
    while (text + f"]{equals}]").find(f"]{equals}]") < len(text):
        equals += "="
    # The line break after the opening bracket is not part of the argument.
    return f"[{equals}[\n{text}]{equals}]"


def for_cmake(reading, name):
    """The reading as calls of the functions that tests/CMakeLists.txt
    defines to make the tests, for the file NAME: readme_row(NAME A B C
    DIGITS WHERE), readme_failure(NAME MESSAGE) and readme_report(WHERE
    TEXT)."""
    calls = []
    for row in reading.rows:
        where = f"{name}, {lines_named(row.lines)}"
        calls.append(
            f"readme_row(values_{row.a}_{row.b}_{row.c} {row.a} {row.b} {row.c} {row.digits} "
            f"{bracket(where)})"
        )
    by_line = {}
    for failure in reading.failures:
        by_line.setdefault(failure.line, []).append(failure)
    for line, failures in by_line.items():
        said = "".join(f"{name}, line {line}: {failure.problem}\n" for failure in failures)
        calls.append(f"readme_failure(readme_line_{line} {bracket(said + failures[0].text)})")
    if reading.report is not None:
        where = f"{name}, line {reading.report.line}"
        calls.append(f"readme_report({bracket(where)} {bracket(reading.report.text)})")
    return "".join(call + "\n" for call in calls)


def main():
    if len(sys.argv) != 3:
        print(USAGE, file=sys.stderr)
        return 2
    cmark, path = sys.argv[1:]
    try:
        with open(path, "rb") as readme:
            markdown = readme.read()
    except OSError as e:
        print(f"{path}: {e.strerror}", file=sys.stderr)
        return 1
    try:
        reading = read_readme(markdown, cmark)
    except CannotRead as e:
        print(f"{path}: {e}", file=sys.stderr)
        return 1
    sys.stdout.write(for_cmake(reading, os.path.basename(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
