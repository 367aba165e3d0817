#!/usr/bin/env python3
"""Reads the rows of values in README.md by one strict form, line by line,
and writes them as CMake code, which tests/CMakeLists.txt includes to make a
test of each.

A values table starts after a blank line, or on the first line, with a
header at the line's first column whose cells are a, b, c, answer1 to
answer6 and all, in that order, and at most one more, for a note. The line
under it is its row of dashes, with as many cells. Its rows are the lines
after that, up to the first blank line. A row starts with | at the line's
first column and has its header's cells: a, b and c are integers from -1000
to 1000, written as digits with an optional -, the seven answers are 0 or 1,
and the note is any text, a | in it written \\|. An HTML comment in a cell
is hidden, as GitHub hides it. Each set of values is one test.

Lines are split into cells as GitHub splits a table's rows: at each | with
no backslash right before it, less a | that starts or ends the line. What
starts a line in a quote or a list, > and list markers, is not part of it.

These fail, each as a test that names its line, says what is wrong and how
to mend it:
- a header that names any of answer1 to answer6 but is not of the strict
  form; the lines under it, up to a blank line, make no test;
- a row of a values table that does not read, or that gives an earlier
  row's values with other digits;
- a row of any other table with more cells than its header, whose last cells
  GitHub drops;
- outside tables, code and comments, a line of ten or more cells of which
  three or more are integers: a row put anywhere else;
- an HTML comment that never ends, and a byte that is not UTF-8.

Never read: fenced code blocks (``` or ~~~), which end at their fence, or
where the quote or the list item that holds them ends; lines indented by
four blanks or more after a blank line; HTML comments (from <!-- to -->,
outside code); code spans (read within their line); and every other line
and table. Another table is a line followed by a row of dashes with as many
cells, and its rows run to a blank line, or to a line that starts a
heading, a quote or a list item, a code block or a comment. The first code
block fenced at the line's first column whose first line is "$ answers" is
the example of the report.

Lines are numbered as a text editor numbers them: they end at LF, CRLF or
CR. What a message shows of a line has its control characters written as
escapes.

usage: tests/readme.py README.md
"""

import os
import re
import sys
import unicodedata
from dataclasses import dataclass, field

COLUMNS = ["a", "b", "c", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6", "all"]
VALUES = COLUMNS[:3]
DIGITS = COLUMNS[3:]
ANSWERS = COLUMNS[3:9]
# A line of this many cells, this many of them integers, reads as a row.
WIDE = 10
INTEGERS = 3
# Within this range a * b * c fits in a 32-bit int for any three values, so
# no condition overflows.
LARGEST = 1000
RANGE = (
    f"each value must be from -{LARGEST} to {LARGEST}, "
    "so that a * b * c fits in an int whatever the other two are"
)
INTEGER = re.compile(r"-?[0-9]+")
LINE_END = re.compile(rb"(\r\n|\r|\n)")
# A bar at which GitHub splits a table's row into cells.
BAR = re.compile(r"(?<!\\)\|")
DASHES = re.compile(r":?-+:?")
# What starts a line in a quote or a list: > markers, list markers, blanks.
MARKER = r"(?:[-+*]|[0-9]{1,9}[.)])(?=[ \t]|$)"
CONTAINER = re.compile(f"(?:[ \\t]*(?:>|{MARKER}))*[ \\t]*")
LIST_ITEM = re.compile(f"(?:^|[ \\t>]){MARKER}")
# A heading, which ends another table, as a code block and a comment do.
HEADING = re.compile(r"#{1,6}(?:[ \t]|$)")
# A fence that opens a code block; after backticks, its info string holds
# none.
FENCE = re.compile(r"(`{3,})[^`]*|(~{3,}).*")
# A comment ends at the first --> after its <!, so <!--> is one.
COMMENT = re.compile(r"<!(?=--).*?-->")
COMMENT_START = "<!--"
COMMENT_END = "-->"
# Outside tables: an escape, a run of backticks, a comment's start, a bar,
# and the text between them.
INLINE = re.compile(r"\\[!-/:-@\[-`{-~]|`+|<!--|\||[^\\`<|]+|[\\<]")
TICKS = re.compile(r"`+")
# The line that opens the example of the report.
REPORT_COMMAND = "$ answers"

HEADER_IS = (
    "a header that names any of answer1 to answer6 is a values table's, whose form is strict"
)
HEADER_AT = (
    "it must start with | at the line's first column: a values table is not indented, nor in a "
    "quote or a list"
)
HEADER_AFTER = "it needs a blank line before it"
HEADER_NAMES = (
    "its cells must be a, b, c, answer1 to answer6 and all, in that order, and at most one more, "
    "for a note"
)
HEADER_DASHES = (
    "the line under it must be its row of dashes, starting with | at the line's first column, "
    "with a cell such as --- for each of its {width}"
)
NOT_A_ROW = (
    "it does not start with |, so it is no row of the values table above it, whose rows run to "
    "the first blank line: start a row with | at the line's first column, or leave a blank line "
    "before this line, to end the table"
)
INDENTED = "it is indented: a row of a values table starts with | at the line's first column"
CELLS = "it has {count} cells, and its header, line {header}, has {width}"
DROPS = ', so GitHub drops the rest, "{rest}"'
CELLS_MEND = (
    ": give the row a cell for each of its header's, the note's too, and write a | in a note as \\|"
)
OTHER_MEND = (
    ": a row of values under this table needs a blank line before it, to end the table, and a "
    "values table's header above it; a | in a cell is written \\|"
)
NOT_INTEGER = ": write it in digits, with a - before them if it is below zero"
DIGIT = "the digits are 0 and 1, for false and true"
ELSEWHERE = (
    f"it has {WIDE} cells or more, {INTEGERS} or more of them integers, as a row of values has, "
    "but it is not in a values table, so nothing tests it: a row goes under a values table's last "
    "row, with | at the line's first column, and an example of one in a code block"
)
NEVER_ENDS = (
    "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
    "with -->"
)
NOT_UTF8 = (
    "it holds the byte 0x{byte:02X}, which is not UTF-8, so what GitHub shows of it cannot be "
    "known: save the file as UTF-8"
)
USAGE = "usage: tests/readme.py README.md"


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


@dataclass
class Table:
    kind: str  # "values", "other", or "broken": a values table's header that fails
    header: int  # the header's line
    width: int  # its cells
    quotes: int = 0  # how many quotes it is in
    dashes: int = None  # the line of its row of dashes, if it has one
    failure: Failure = None  # a broken header's, to which its lines are added
    lines: list = field(default_factory=list)  # a broken header's lines under it

    def cells_of(self, text, cells):
        """How many CELLS, the cells of TEXT, a row of this table has, and
        what GitHub drops of them past its header's."""
        said = CELLS.format(count=len(cells), header=self.header, width=self.width)
        if len(cells) <= self.width:
            return said
        rest = text[cells[self.width - 1][1] + 1 :].strip(" \t")
        return said + DROPS.format(rest=visible(rest))


@dataclass
class Fence:
    mark: str  # its backticks or tildes
    line: int
    first: bool  # whether it opens at the line's first column
    quotes: int  # how many quotes it is in, which end it when they end
    item: int = 0  # for one that opens a list item, the column of the item's text
    text: list = field(default_factory=list)  # its lines, for the report's example

    def ended_by(self, line):
        """Whether LINE, in the code block, ends the quote or the list item
        that holds it, and so the block."""
        start, _ = opening(line)
        if start.count(">") < self.quotes:
            return True
        return bool(self.item and line.strip(" \t") and indent(line) < self.item)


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
        return f"{column} is {quoted(cell)}, not an integer{holding(cell)}{NOT_INTEGER}"
    # Leading zeros aside, a value of more digits than the largest is out of
    # range, however many it has: int() refuses thousands of digits.
    digits = cell.lstrip("-").lstrip("0") or "0"
    if len(digits) > len(str(LARGEST)) or int(digits) > LARGEST:
        shown = cell if len(cell) <= 20 else f"a number of {len(digits)} digits"
        return f"{column} is {shown}: {RANGE}"
    return -int(digits) if cell[0] == "-" else int(digits)


def read_digit(column, cell):
    """CELL as the digit of COLUMN, or a string that says what is wrong."""
    if cell in ("0", "1"):
        return int(cell)
    return f"{column} is {quoted(cell)}: {DIGIT}{holding(cell)}"


def split(text):
    """TEXT's cells, as GitHub splits a table's row, and where each ends:
    the place of the bar after it, or the end of TEXT; None if it has no
    bar."""
    bars = [bar.start() for bar in BAR.finditer(text)]
    if not bars:
        return None
    starts = [0] + [at + 1 for at in bars]
    ends = bars + [len(text)]
    cells = [(text[start:end].strip(" \t"), end) for start, end in zip(starts, ends)]
    # A bar that starts or ends the line adds no cell.
    if not cells[0][0]:
        cells = cells[1:]
    if cells and not cells[-1][0]:
        cells = cells[:-1]
    return cells


def opening(line):
    """What starts LINE in a quote or a list, and the rest of it."""
    end = CONTAINER.match(line).end()
    return line[:end], line[end:]


def is_dashes(cells):
    return bool(cells) and all(DASHES.fullmatch(cell) for cell, _ in cells)


def indent(text):
    """How many columns of blanks start TEXT, a tab reaching the next
    multiple of four."""
    width = 0
    for ch in text:
        if ch == " ":
            width += 1
        elif ch == "\t":
            width += 4 - width % 4
        else:
            break
    return width


def lines_named(lines):
    if len(lines) == 1:
        return f"line {lines[0]}"
    if lines == list(range(lines[0], lines[-1] + 1)):
        return f"lines {lines[0]} to {lines[-1]}"
    return "lines " + ", ".join(str(line) for line in lines[:-1]) + f" and {lines[-1]}"


class Reader:
    """One pass over a README's lines, in order."""

    def __init__(self, markdown):
        self.failures = []
        self.rows = {}  # Row, by its values
        self.report = None
        self.fence = None  # the code block open, a Fence
        self.code = False  # whether the last line read was indented code
        self.comment = None  # the line on which an open comment starts
        self.table = None  # the table open, a Table
        self.blank = True  # whether the last line was blank, as before the first
        self.dashes = None  # the line of the open table's row of dashes
        self.lines = [
            self.decoded(n, raw) for n, raw in enumerate(LINE_END.split(markdown)[::2], 1)
        ]

    def decoded(self, number, raw):
        """RAW, line NUMBER, decoded; a byte that is not UTF-8 fails, and is
        read as U+FFFD."""
        try:
            return raw.decode()
        except UnicodeDecodeError as e:
            line = raw.decode("utf-8", "replace")
            self.fail(number, NOT_UTF8.format(byte=raw[e.start]), line)
            return line

    def fail(self, number, problem, line=None):
        failure = Failure(
            number, problem, visible(self.lines[number - 1] if line is None else line)
        )
        self.failures.append(failure)
        return failure

    def read(self):
        for number, line in enumerate(self.lines, 1):
            self.read_line(number, line)
            self.blank = not line.strip(" \t")
        self.end_table()
        if self.comment is not None:
            self.fail(self.comment, NEVER_ENDS)

    def read_line(self, number, line):
        if self.fence and not self.fence.ended_by(line):
            self.in_fence(line)
            return
        self.fence = None
        if self.comment is not None:
            end = line.find(COMMENT_END)
            if end >= 0:
                self.comment = None
                self.inline(number, line[end + len(COMMENT_END) :])
            return
        start, content = opening(line)
        if self.table:
            if self.in_table(number, line, start, content):
                return
            self.end_table()
        if not line.strip(" \t"):
            return
        if indent(line) >= 4 and (self.blank or self.code):
            self.code = True
            return
        self.code = False
        fence = FENCE.fullmatch(content)
        # Four blanks in, after a line of text, is that text's.
        if fence and (start.strip(" \t") or indent(line) < 4):
            mark = fence.group(1) or fence.group(2)
            self.fence = Fence(mark, number, content == line, start.count(">"))
            if LIST_ITEM.search(start):
                self.fence.item = len(start.expandtabs(4))
            return
        cells = split(content)
        if cells and self.read_header(number, line, start, content, cells):
            return
        self.inline(number, content)

    def in_fence(self, line):
        # A code block at the first column ends only there, or up to three
        # blanks in; one in a quote or a list, wherever its fence stands.
        if self.fence.first:
            content = line.lstrip(" ") if indent(line) < 4 else ""
        else:
            content = opening(line)[1]
        mark = self.fence.mark
        if content.startswith(mark) and not content.lstrip(mark[0]).strip(" \t"):
            text = self.fence.text
            if self.report is None and text and text[0] == REPORT_COMMAND:
                self.report = Report(self.fence.line, "".join(line + "\n" for line in text[1:]))
            self.fence = None
        elif self.fence.first:
            self.fence.text.append(line)

    def next_cells(self, number):
        """The cells of the line after NUMBER, less what starts it in a quote
        or a list, and whether it starts with | at the line's first column."""
        if number >= len(self.lines):
            return None, False
        line = self.lines[number]
        return split(opening(line)[1]), line.startswith("|")

    def read_header(self, number, line, start, content, cells):
        """Opens the table that LINE heads, if it heads one, and says
        whether it does."""
        names = [cell for cell, _ in cells]
        quotes = start.count(">")
        dashes, first = self.next_cells(number)
        problems = []
        table_shaped = content.startswith("|") or is_dashes(dashes)
        if table_shaped and any(name in ANSWERS for name in names):
            if content != line or not line.startswith("|"):
                problems.append(HEADER_AT)
            if not self.blank:
                problems.append(HEADER_AFTER)
            wrong = self.wrong_names(names)
            if wrong:
                problems.append(f"{HEADER_NAMES}: {wrong}")
            if not (first and is_dashes(dashes) and len(dashes) == len(cells)):
                problems.append(HEADER_DASHES.format(width=len(cells)))
            kind = "broken" if problems else "values"
        elif is_dashes(dashes) and len(dashes) == len(cells):
            kind = "other"
        else:
            return False
        under = number + 1 if is_dashes(dashes) else None
        self.table = Table(kind, number, len(cells), quotes, under)
        if problems:
            self.table.failure = self.fail(number, f"{HEADER_IS}: " + "; ".join(problems))
        return True

    @staticmethod
    def wrong_names(names):
        """What is wrong with NAMES as a values table's header, or nothing."""
        for at, column in enumerate(COLUMNS):
            if at >= len(names):
                return f"it has no cell for {column}"
            if names[at] != column:
                return f"cell {at + 1} is {quoted(names[at])}, where {column} belongs"
        if len(names) > len(COLUMNS) + 1:
            return f"it has {len(names)} cells"
        return ""

    def in_table(self, number, line, start, content):
        """Reads LINE as a line of the table open, and says whether it is
        one."""
        table = self.table
        if number == table.dashes:
            return True
        if table.kind == "values":
            if not line.strip(" \t"):
                return False
            self.read_row(number, line)
            return True
        if (
            not content.strip(" \t")
            or HEADING.match(content)
            or FENCE.fullmatch(content)
            or content.startswith(COMMENT_START)
            or LIST_ITEM.search(start)
            or start.count(">") != table.quotes
        ):
            return False
        if table.kind == "broken":
            table.lines.append(number)
            return True
        cells = split(content)
        if cells and len(cells) > table.width:
            self.fail(number, table.cells_of(content, cells) + OTHER_MEND)
        return True

    def end_table(self):
        table = self.table
        if table and table.kind == "broken" and table.lines:
            table.failure.problem += (
                f"; until it is, the lines under it, {lines_named(table.lines)}, make no test"
            )
        self.table = None

    def read_row(self, number, line):
        """Reads LINE, a row of the values table open."""
        table = self.table
        if not line.startswith("|"):
            self.fail(number, INDENTED if line.lstrip(" \t").startswith("|") else NOT_A_ROW)
            return
        cells = split(line)
        if len(cells) != table.width:
            self.fail(number, table.cells_of(line, cells) + CELLS_MEND)
            return
        texts = [COMMENT.sub("", cell).strip(" \t") for cell, _ in cells]
        read = [read_value(column, text) for column, text in zip(VALUES, texts)]
        read += [read_digit(column, text) for column, text in zip(DIGITS, texts[3:])]
        wrong = next((r for r in read if isinstance(r, str)), None)
        if wrong:
            self.fail(number, wrong)
            return
        values, digits = read[:3], "".join(str(digit) for digit in read[3:])
        row = self.rows.setdefault(tuple(values), Row(*values, digits))
        if row.digits != digits:
            self.fail(
                number,
                f"it gives a = {row.a}, b = {row.b}, c = {row.c}, as line {row.lines[0]} "
                f"does, but other digits: the test values_{row.a}_{row.b}_{row.c} tests line "
                f"{row.lines[0]}'s digits, so this line's are not tested",
            )
            return
        row.lines.append(number)

    def inline(self, number, text):
        """Reads TEXT, a line outside tables and code, or what follows a
        comment's end on it: fails it if it reads as a row of values, and
        opens a comment that does not end on it."""
        # A code span runs from a run of backticks to the next run of as
        # many: where each run that has one ends.
        runs = [(run.start(), len(run.group())) for run in TICKS.finditer(text)]
        span_end = {}
        ends = {}
        for start, length in reversed(runs):
            if length in ends:
                span_end[start] = ends[length]
            ends[length] = start + length
        cells = [[]]
        at = 0
        while at < len(text):
            token = INLINE.match(text, at).group()
            if token == COMMENT_START:
                end = text.find(COMMENT_END, at + 2)
                if end < 0:
                    self.comment = number
                    break
                at = end + len(COMMENT_END)
                continue
            if at in span_end and token.startswith("`"):
                cells[-1].append(text[at : span_end[at]])
                at = span_end[at]
                continue
            if token == "|" and not (at and text[at - 1] == "\\"):
                cells.append([])
            else:
                cells[-1].append(token)
            at += len(token)
        texts = ["".join(cell).strip(" \t") for cell in cells]
        if texts and not texts[0]:
            texts = texts[1:]
        if texts and not texts[-1]:
            texts = texts[:-1]
        integers = sum(1 for cell in texts if INTEGER.fullmatch(cell))
        if len(texts) >= WIDE and integers >= INTEGERS:
            self.fail(number, ELSEWHERE)


def read_readme(markdown):
    """The rows of MARKDOWN, bytes, one for each set of values, the lines
    that fail, in their order, and the example of the report."""
    reader = Reader(markdown)
    reader.read()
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
    if len(sys.argv) != 2:
        print(USAGE, file=sys.stderr)
        return 2
    path = sys.argv[1]
    try:
        with open(path, "rb") as readme:
            markdown = readme.read()
    except OSError as e:
        print(f"{path}: {e.strerror}", file=sys.stderr)
        return 1
    sys.stdout.write(for_cmake(read_readme(markdown), os.path.basename(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
