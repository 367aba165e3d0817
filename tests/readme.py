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
and the note is any text, a | in it written \\|. Each set of values is one
test. Lines are split into cells as GitHub splits a table's rows: at each |
with no backslash right before it, less a | that starts or ends the line.

The reader fails closed: it hides a line only where GitHub, by its own
rules, never shows a table row or text, and reads every other line, so that
a line there that looks like a row or a values header fails. Its errors may
make a failure, or a test of a row that GitHub shows as code, but never let
a row pass untested.

How GitHub reads a line can depend on the list items before it, which the
reader does not follow: where a line starts, and after each >, a list item
may be open, as wide as the blanks there, so that what follows is in it,
or, four blanks in, is code or text. So the reader follows each way GitHub
may read the lines, at once, and hides a line only where every way does.

A fenced code block (``` or ~~~) hides its lines when a fence closes it:
GitHub shows them as code. A block that a line ends by leaving its quote
or list item, or that the file ends, hides nothing, as it may be a slip.

An HTML comment from <!-- at a line's first column hides the lines up to
the first -->: GitHub takes them for an HTML block, which the browser
hides. Within a line, a comment <!-- text --> with no -- in it, which every
version of CommonMark takes for one, is hidden, and so is a code span,
unless a backtick left open on an earlier line of the paragraph may pair
with its own. A comment that starts within a line and does not end on it
fails: what it hides depends on the lines that follow.

Raw HTML, from a block tag, or any tag alone on its line, to a blank line,
and <pre>, <script>, <style>, <textarea>, <?, <!X and <![CDATA[ to their
ends, is read: GitHub shows what is in it as text, so a values header there
fails. Another table is one only where GitHub surely shows it, after a blank
line; elsewhere its lines are read as text.

These fail, each as a test that names its line, says what is wrong and how
to mend it:
- a header that names any of answer1 to answer6, less code, emphasis and
  case, but is not of the strict form; the lines under it, up to a blank
  line, make no test;
- a row of a values table that does not read, or that gives an earlier
  row's values with other digits; the first line of one that is no row, and
  then the lines after it, up to a blank line, make no test;
- a row of another table with more cells than its header, whose last cells
  GitHub drops;
- outside tables, a line of ten or more cells of which three or more are
  integers: a row put anywhere else;
- a comment that does not end where it must, a byte that is not UTF-8, and
  fences that may be read in more ways than the reader follows.

The example of the report is the first code block fenced at the line's first
column, on which every way of reading agrees, whose first line is
"$ answers". Lines are numbered as a text editor numbers them: they end at
LF, CRLF or CR. What a message shows of a line has its control characters
written as escapes.

usage: tests/readme.py README.md
"""

import html
import os
import re
import sys
import unicodedata
from dataclasses import dataclass, field

COLUMNS = ["a", "b", "c", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6", "all"]
VALUES = COLUMNS[:3]
DIGITS = COLUMNS[3:]
# A line of this many cells, this many of them integers, reads as a row.
WIDE = 10
INTEGERS = 3
# Within this range a * b * c fits in a 32-bit int for any three values, so
# no condition overflows.
LARGEST = 1000
# Ways of reading the code blocks that the reader follows at once, at most;
# only a tangle of fences that may or may not be in list items comes near.
READINGS = 64
INTEGER = re.compile(r"-?[0-9]+")
BLANKS = re.compile(" *")
LINE_END = re.compile(rb"(\r\n|\r|\n)")
# A bar at which GitHub splits a table's row into cells.
BAR = re.compile(r"(?<!\\)\|")
DASHES = re.compile(r":?-+:?")
LIST_MARKER = re.compile(r"(?:[-+*]|[0-9]{1,9}[.)])(?= |$)")
# What GitHub may take for the start of a block other than a table's row.
BLOCK_START = re.compile(r"[>#<]|`{3}|~{3}|(?:[-+*]|[0-9]{1,9}[.)])(?: |$)|(?:[-*_] *){3,}$|=+ *$")
FENCE = re.compile(r"(`{3,})[^`]*|(~{3,}).*")
BACKTICKS = re.compile(r"`+")
ESCAPED = set("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")
COMMENT_START = "<!--"
COMMENT_END = "-->"
# Raw HTML blocks, as CommonMark starts them: those that end at a text, and
# those that end at a blank line, after a block tag or any tag alone.
HTML_ENDS_AT = [
    (re.compile(r"<(pre|script|style|textarea)(?=[ >]|$)", re.I), "</{}>"),
    (re.compile(r"<\?"), "?>"),
    (re.compile(r"<!\[CDATA\["), "]]>"),
    (re.compile(r"<![A-Za-z]"), ">"),
]
BLOCK_TAGS = (
    "address article aside base basefont blockquote body caption center col colgroup dd details "
    "dialog dir div dl dt fieldset figcaption figure footer form frame frameset h1 h2 h3 h4 h5 h6 "
    "head header hr html iframe legend li link main menu menuitem nav noframes ol optgroup option "
    "p param search section source summary table tbody td tfoot th thead title tr track ul"
)
HTML_BLOCK = re.compile(f"</?(?:{BLOCK_TAGS.replace(' ', '|')})(?=[ >]|/>|$)", re.I)
HTML_TAG = re.compile(
    r"(?:<[A-Za-z][A-Za-z0-9-]*+(?: ++[A-Za-z_:][A-Za-z0-9_.:-]*+"
    r"(?: *+= *+(?:[^ \"'=<>`]++|'[^']*+'|\"[^\"]*+\"))?+)*+ *+/?>"
    r"|</[A-Za-z][A-Za-z0-9-]*+ *+>) *+"
)
# A header's cell that names an answer, however it is marked up.
NAMES_ANSWER = re.compile(r"(?<![a-z0-9])answer[1-6](?![a-z0-9])")
# What a cell may hold around an integer that GitHub shows as it: marks of
# code and emphasis, and tags.
MARKUP = str.maketrans("", "", "`*_~\\")
TAG = re.compile(r"<[^<>]*>")
# The line that opens the example of the report.
REPORT_COMMAND = "$ answers"

RANGE = (
    f"each value must be from -{LARGEST} to {LARGEST}, "
    "so that a * b * c fits in an int whatever the other two are"
)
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
UNTESTED = "; until it is mended, the lines {where} it, {lines}, make no test"
NOT_A_ROW = (
    "it does not start with |, so it is no row of the values table above it, whose rows run to "
    "the first blank line: start a row with | at the line's first column, or leave a blank line "
    "before this line, to end the table"
)
INDENTED = (
    "it is indented: start it with | at the line's first column, as a values table's rows start"
)
CELLS = "it has {count} cells, and its header, line {header}, has {width}"
DROPS = ', so GitHub drops the rest, "{rest}"'
CELLS_MEND = (
    ": give the row a cell for each of its header's, the note's too, and write a | in a note as \\|"
)
VALUES_MEND = (
    ": a row of values under this table needs a blank line before it, to end the table, and a "
    "values table's header above it; a | in a cell is written \\|"
)
PLAIN_MEND = (
    ": give it no more cells than its header, or its header as many; a | in a cell is written \\|"
)
NOT_INTEGER = ": write it in digits, with a - before them if it is below zero"
DIGIT = "write 0 for false or 1 for true"
TWICE = (
    "it gives a = {a}, b = {b}, c = {c}, as line {line} does, but other digits: the test "
    "values_{a}_{b}_{c} tests line {line}'s digits, so this line's are not tested: keep one of "
    "the two rows, or give this one other values"
)
ELSEWHERE = (
    f"it has {WIDE} cells or more, {INTEGERS} or more of them integers, as a row of values has, "
    "but it is not in a values table, so nothing tests it: a row to test goes under a values "
    "table's last row, with | at the line's first column, and an example of one in a fenced "
    "code block"
)
OPEN_COMMENT = (
    "an HTML comment starts here and does not end on its line, so what GitHub hides after it "
    "depends on the lines that follow: end it on its line with -->, or write it in backticks to "
    "show it as text"
)
NEVER_ENDS = (
    "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
    "with -->"
)
IN_HTML = (
    "it may be in the raw HTML that starts on line {start}, where GitHub shows it as text: end "
    "the HTML before it, {how}"
)
TANGLED = (
    "the code blocks up to here may be read in more than {count} ways, as they may or may not "
    "be in list items: indent each block's lines and fences as its list item's text, or leave it "
    "out of the list"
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
    kind: str  # "values", "other", or "broken": a values table that fails
    header: int  # the header's line
    width: int  # its cells
    failure: Failure = None  # a broken table's, to which its lines are added
    untested: list = field(default_factory=list)  # a broken table's lines
    where: str = "under"  # where those lines are: under its header, or after a line
    ways: list = None  # another table's, as layouts() gives them for its header
    dashes: int = None  # the line of its row of dashes

    def cells_of(self, text, cells):
        """How many CELLS, the cells of TEXT, a row of this table has, and
        what GitHub drops of them past its header's."""
        said = CELLS.format(count=len(cells), header=self.header, width=self.width)
        if len(cells) <= self.width:
            return said
        rest = text[cells[self.width - 1][1] + 1 :].strip(" \t")
        return said + DROPS.format(rest=visible(rest))


@dataclass(frozen=True)
class Fence:
    """A code block open in one way of reading the lines."""

    mark: str  # the fence: its backticks or tildes
    # What holds the block, outermost first: ">" for a quote, and for a list
    # item how far its text starts past where what holds it starts.
    containers: tuple
    report: bool = False  # whether it may be the example of the report


@dataclass(frozen=True)
class Html:
    """Raw HTML open in one way of reading the lines."""

    end: str  # what ends it, or "" for a blank line
    containers: tuple  # as Fence.containers


TEXT = "text"  # nothing open: the line is read as it stands
COMMENT = "comment"  # an HTML comment from a line's first column
# How a line that is no table's may be shown, besides TEXT.
HTML = "html"
CODE = "code"


@dataclass
class Marker:
    mark: str  # ">" or a list item's marker
    blanks: int  # the blanks before it, past where what holds it starts
    width: int  # how far what it opens starts past it


@dataclass
class Opening:
    """What starts a line: its quote and list item markers, and the rest."""

    markers: list
    blanks: int  # the blanks before the rest, past the last marker's text
    content: int  # the column where the rest starts


def opening(text):
    """What starts TEXT, a line with its tabs expanded. A marker four blanks
    in is one too: a list item from the lines before may hold it."""
    markers = []
    at = 0
    while True:
        blanks = BLANKS.match(text, at).end() - at
        at += blanks
        list_item = LIST_MARKER.match(text, at)
        if text.startswith(">", at):
            markers.append(Marker(">", blanks, 1 + text.startswith(" ", at + 1)))
        elif list_item:
            end = list_item.end()
            spaces = BLANKS.match(text, end).end() - end
            text_at = end + spaces if 1 <= spaces <= 4 and end + spaces < len(text) else end + 1
            markers.append(Marker(list_item.group(), blanks, text_at - at))
        else:
            return Opening(markers, blanks, at)
        at += markers[-1].width


def layouts(start):
    """Each way that list items left open by the lines before may hold the
    line that START opens: where a line starts, or after a >, the next marker
    or the rest may be in one, of a width up to the blanks before it. Each is
    the containers, as Fence.containers, and how many blanks then come
    before the rest; four or more, where they come before a marker too, mean
    that the rest is code. None if there are more than READINGS."""
    # Each way's containers so far, innermost first, as (container, outer)
    # pairs: a line of many markers takes time in proportion to them.
    ways = [None]
    done = []
    held = True  # whether a list item from the lines before may hold what comes next
    for marker in start.markers:
        grown = []
        for containers in ways:
            for width in widths(marker.blanks, held):
                inner = (width, containers) if width else containers
                past = marker.blanks - width
                if past >= 4:
                    done.append((inner, past))
                else:
                    grown.append((">" if marker.mark == ">" else past + marker.width, inner))
        if len(grown) + len(done) > READINGS:
            return None
        ways = grown
        held = marker.mark == ">"
    for containers in ways:
        for width in widths(start.blanks, held):
            done.append(((width, containers) if width else containers, start.blanks - width))
    if len(done) > READINGS:
        return None
    return [(unlinked(containers), past) for containers, past in done]


def unlinked(chain):
    """The containers of CHAIN, pairs from layouts(), outermost first."""
    containers = []
    while chain:
        container, chain = chain
        containers.append(container)
    return tuple(reversed(containers))


def widths(blanks, held):
    """The widths that a list item from the lines before may have where
    BLANKS come next, 0 for none; only 0 unless it may be HELD there. A list
    item's text starts at least two columns past it."""
    if not held:
        return [0]
    return [0] + list(range(max(2, blanks - 3), blanks + 1))


def inside(containers, text):
    """The column at which TEXT, a line, starts within CONTAINERS, those of a
    line before it; None if it leaves any of them."""
    at = 0
    end = len(text.rstrip(" "))
    for container in containers:
        blanks = BLANKS.match(text, at).end() - at
        if container == ">":
            if blanks > 3 or not text.startswith(">", at + blanks):
                return None
            at += blanks + 1 + text.startswith(" ", at + blanks + 1)
        elif at < end:
            if blanks < container:
                return None
            at += container
        else:
            at = len(text)
    return at


def rests(ways, text):
    """What follows WAYS' containers, from layouts(), on TEXT, a line after
    theirs, less up to three blanks; None if any way leaves them, or has four
    blanks or more before what follows."""
    for containers, _ in ways:
        at = inside(containers, text)
        if at is None or indent(text[at:]) >= 4:
            return None
    # Every way that stays in its containers takes only blanks more or less.
    return text[at:].lstrip(" ")


def indent(text):
    """How many blanks start TEXT, a line with its tabs expanded."""
    return len(text) - len(text.lstrip(" "))


def closes(mark, text):
    """Whether TEXT, what follows a code block's containers on a line,
    closes the block that MARK opened."""
    blanks = indent(text)
    rest = text[blanks:]
    return blanks < 4 and rest.startswith(mark) and not rest.lstrip(mark[0]).strip(" ")


def html_end(text):
    """What ends the raw HTML that TEXT, what follows a line's quote and list
    markers, starts: a text, or "" for a blank line; None if it starts none.
    A comment is not read here: it ends within its line, or fails."""
    for start, end in HTML_ENDS_AT:
        found = start.match(text)
        if found:
            return end.format(*found.groups()).lower()
    if HTML_BLOCK.match(text) or HTML_TAG.fullmatch(text):
        return ""
    return None


class Blocks:
    """One pass over a README's lines, with their tabs expanded, that follows
    every way GitHub may read its code blocks, raw HTML and comments, and
    says for each line how it may be shown."""

    def __init__(self, lines):
        self.lines = lines
        count = len(lines)
        self.shown = [None] * count  # the first column a way of reading shows as text
        self.literal = [False] * count  # a way shows it in a block that no fence closes
        self.html = [None] * count  # the line where raw HTML that may hold it starts
        self.html_ends = {}  # what ends the raw HTML that starts on a line
        self.certain = [False] * count  # every way shows it as text, nothing open
        self.readings = {TEXT: 0}  # each way's open block, and where it opened
        self.failures = []  # (line, problem), with lines counted from 0
        self.report = None  # (line, text lines)

    def read(self):
        for number, text in enumerate(self.lines):
            self.read_line(number, text)
        for state, start in self.readings.items():
            if isinstance(state, Fence):
                self.release(start, len(self.lines))
            elif state == COMMENT:
                self.failures.append((start, NEVER_ENDS))

    def read_line(self, number, text):
        sure = list(self.readings) == [TEXT]
        now = {}
        for state, start in self.readings.items():
            for new, since in self.next_states(state, start, number, text):
                if new not in now or since < now[new]:
                    now[new] = since
        if len(now) > READINGS:
            self.failures.append((number, TANGLED.format(count=READINGS)))
            for state, start in now.items():
                if isinstance(state, Fence):
                    self.release(start, number + 1)
            now = {TEXT: number}
        self.readings = now
        self.certain[number] = sure and list(now) == [TEXT] and self.shown[number] == 0

    def show(self, number, column):
        if self.shown[number] is None or column < self.shown[number]:
            self.shown[number] = column

    def release(self, start, end):
        """Shows lines START to END, less one, which a code block that no
        fence closed held."""
        for number in range(start, end):
            self.literal[number] = True

    def next_states(self, state, start, number, text):
        """What STATE, open since line START, becomes at line NUMBER, TEXT:
        each new state, and the line since which it is open."""
        if state == TEXT:
            return self.opened(number, text)
        if state == COMMENT:
            end = text.find(COMMENT_END)
            if end < 0:
                return [(state, start)]
            self.show(number, end + len(COMMENT_END))
            return [(TEXT, number)]
        at = inside(state.containers, text)
        if isinstance(state, Html):
            if at is None:
                return self.opened(number, text)
            rest = text[at:]
            self.show(number, 0)
            if not (state.end or rest.strip(" ")):
                return [(TEXT, number)]
            self.held(number, start)
            if state.end and state.end in rest.lower():
                return [(TEXT, number)]
            return [(state, start)]
        if at is None:
            self.release(start, number)
            return self.opened(number, text)
        if closes(state.mark, text[at:]):
            if state.report and self.report is None and number > start + 1:
                if self.lines[start + 1] == REPORT_COMMAND:
                    self.report = (start, range(start + 2, number))
            return [(TEXT, number)]
        return [(state, start)]

    def held(self, number, start):
        """Marks line NUMBER as one that raw HTML from line START may hold."""
        if self.html[number] is None or start < self.html[number]:
            self.html[number] = start

    def opened(self, number, text):
        """The states that line NUMBER, TEXT, may open where nothing is open."""
        if text.startswith(COMMENT_START):
            end = text.find(COMMENT_END)
            if end < 0:
                return [(COMMENT, number)]
            self.show(number, end + len(COMMENT_END))
            return [(TEXT, number)]
        after_blank = number == 0 or not self.lines[number - 1].strip(" ")
        start = opening(text)
        content = text[start.content :]
        end = html_end(content)
        fence = FENCE.fullmatch(content)
        ways = layouts(start) if end is not None or fence else []
        if ways is None:
            self.failures.append((number, TANGLED.format(count=READINGS)))
            ways = []
        # Four blanks in, a line may be code or text.
        unsure = any(past >= 4 for _, past in ways)
        opens = []
        if end is not None:
            self.show(number, 0)
            self.held(number, number)
            self.html_ends[number] = end
            if not (end and end in content.lower()[1:]):
                opens = [Html(end, containers) for containers, past in ways if past < 4]
            # A tag alone that is not a block tag does not break a paragraph.
            unsure = unsure or not (end or after_blank or HTML_BLOCK.match(content))
        elif fence:
            mark = fence.group(1) or fence.group(2)
            report = ways == [((), 0)] and list(self.readings) == [TEXT]
            opens = [Fence(mark, containers, report) for containers, past in ways if past < 4]
            # An ordered list item not numbered 1 does not break a paragraph.
            unsure = (
                unsure
                or not after_blank
                and any(m.mark[0].isdigit() and int(m.mark[:-1]) != 1 for m in start.markers)
            )
        states = [(state, number) for state in opens]
        if unsure or not opens:
            self.show(number, 0)
            states.append((TEXT, number))
        return states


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


def uncommented(text, spans=True):
    """TEXT less what GitHub hides within it: each comment <!-- text --> that
    every version of CommonMark takes for one, and, if SPANS, each code span.
    Also whether a comment starts in it that does not end in it, and whether
    it leaves a backtick run unpaired. Raw HTML tags stay, and no backtick in
    one opens a span."""
    kept = []
    at = 0
    unended = False
    unpaired = False
    runs = [(run.start(), len(run.group())) for run in BACKTICKS.finditer(text)]
    later = {}  # each run's length: the indices of the runs of that length
    for index, (_, length) in enumerate(runs):
        later.setdefault(length, []).append(index)
    following = {length: 0 for length in later}  # the next of them to look at
    run_at = {start: index for index, (start, _) in enumerate(runs)}
    tag_end = 0  # the next > from where a tag was last looked for; -1 for none
    while at < len(text):
        ch = text[at]
        if ch == "\\" and text[at + 1 : at + 2] in ESCAPED:
            kept.append(text[at : at + 2])
            at += 2
        elif ch == "`" and at in run_at:
            index = run_at[at]
            length = runs[index][1]
            ends = later[length]
            while following[length] < len(ends) and ends[following[length]] <= index:
                following[length] += 1
            if spans and following[length] < len(ends):
                start = runs[ends[following[length]]][0]
                at = start + length
            else:
                unpaired = True
                kept.append(text[at : at + length])
                at += length
        elif text.startswith(COMMENT_START, at):
            # <!--> and <!---> end where they start, or are text, as the
            # version of CommonMark reads them; so is one with -- in it.
            end = text.find(COMMENT_END, at + 2)
            if end < 0:
                unended = True
                kept.append(text[at:])
                break
            body = text[at + len(COMMENT_START) : end]
            if end < at + 4 or "--" in body or body.endswith("-"):
                kept.append(text[at : end + len(COMMENT_END)])
            at = end + len(COMMENT_END)
        elif (
            ch == "<" and text[at + 1 : at + 2].isalpha() or text.startswith(("</", "<?", "<!"), at)
        ):
            # A tag, if it is one, ends at the next >: it is shown as text
            # here, and no backtick in it opens a code span.
            if tag_end != -1 and tag_end < at:
                tag_end = text.find(">", at)
            if tag_end == -1:
                kept.append(ch)
                at += 1
                continue
            kept.append(text[at : tag_end + 1])
            at = tag_end + 1
        else:
            kept.append(ch)
            at += 1
    return "".join(kept), unended, unpaired


def row_shape(text):
    """How many cells TEXT has, and how many of them are integers, however
    they are marked up."""
    cells = split(text) or []
    integers = sum(1 for cell, _ in cells if INTEGER.fullmatch(normal(cell)))
    return len(cells), integers


def normal(cell):
    """CELL as GitHub may show its text: less markup and entities."""
    return html.unescape(TAG.sub("", cell)).translate(MARKUP).strip(" \t")


def names_answer(cell):
    """Whether CELL names any of answer1 to answer6, in any case, in code,
    emphasis, a tag or an entity."""
    return bool(NAMES_ANSWER.search(html.unescape(cell).lower()))


def is_dashes(cells):
    return bool(cells) and all(DASHES.fullmatch(cell) for cell, _ in cells)


def lines_named(lines):
    if len(lines) == 1:
        return f"line {lines[0]}"
    if lines == list(range(lines[0], lines[-1] + 1)):
        return f"lines {lines[0]} to {lines[-1]}"
    return "lines " + ", ".join(str(line) for line in lines[:-1]) + f" and {lines[-1]}"


class Reader:
    """A second pass over a README's lines, in order, that reads each as the
    first pass says it may be shown."""

    def __init__(self, markdown):
        self.failures = []
        self.rows = {}  # Row, by its values
        self.table = None  # the table open, a Table
        self.blank = True  # whether the last line was blank, as before the first
        self.unpaired = False  # whether the paragraph so far leaves a backtick open
        self.lines = [
            self.decoded(n, raw) for n, raw in enumerate(LINE_END.split(markdown)[::2], 1)
        ]
        self.expanded = [line.expandtabs(4) for line in self.lines]
        self.blocks = Blocks(self.expanded)
        self.report = None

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
        blocks = self.blocks
        blocks.read()
        for number, problem in blocks.failures:
            self.fail(number + 1, problem)
        if blocks.report:
            start, text = blocks.report
            self.report = Report(start + 1, "".join(self.lines[n] + "\n" for n in text))
        for index, line in enumerate(self.lines):
            self.read_line(index, line)
            self.blank = not line.strip(" \t")
        self.end_table()

    def read_line(self, index, line):
        number = index + 1
        blocks = self.blocks
        blank = not line.strip(" \t")
        if self.table and self.table.kind != "other":
            if blank:
                self.end_table()
            elif number == self.table.dashes:
                pass
            elif self.table.kind == "values":
                self.read_row(number, line)
            else:
                self.table.untested.append(number)
            return
        shown = blocks.shown[index]
        if shown is None and not blocks.literal[index]:
            self.end_table()
            self.unpaired = False
            return
        if self.table:
            if self.in_table(index, line):
                return
            self.end_table()
        if blank:
            self.unpaired = False
            return
        # Code is shown as it stands; in raw HTML, and in what follows a
        # comment that starts a line, which is raw HTML too, no backtick opens
        # a code span.
        if shown:
            self.text(number, line[self.column(line, shown) :], HTML)
        elif self.read_header(index, line):
            self.unpaired = False
        else:
            kind = CODE if shown is None else TEXT if blocks.html[index] is None else HTML
            self.text(number, line, kind)

    def in_html(self, index):
        """What is wrong with the line at INDEX, which raw HTML may hold."""
        start = self.blocks.html[index]
        end = self.blocks.html_ends[start]
        how = f"with a line that holds {end}" if end else "with a blank line"
        return IN_HTML.format(start=start + 1, how=how)

    def column(self, line, shown):
        """Where in LINE, as it stands, the column SHOWN of its expanded form
        falls."""
        width = 0
        for at, ch in enumerate(line):
            if width >= shown:
                return at
            width = width + 4 - width % 4 if ch == "\t" else width + 1
        return len(line)

    def next_cells(self, index):
        """The cells of the line after INDEX, less what starts it in a quote
        or a list, and whether it starts with | at the line's first column."""
        if index + 1 >= len(self.lines):
            return None, False
        text = self.expanded[index + 1]
        return split(text[opening(text).content :]), text.startswith("|")

    def read_header(self, index, line):
        """Opens the table that the line at INDEX heads, if it heads one, and
        says whether it does."""
        number = index + 1
        text = self.expanded[index]
        start = opening(text)
        content = text[start.content :]
        cells = split(content) or [(content.strip(" "), len(content))]
        names = [cell for cell, _ in cells]
        dashes, first = self.next_cells(index)
        shaped = content.startswith("|") or is_dashes(dashes)
        if shaped and any(names_answer(name) for name in names):
            problems = []
            if self.blocks.html[index] is not None:
                problems.append(self.in_html(index))
            if start.markers or not line.startswith("|"):
                problems.append(HEADER_AT)
            if not self.blank:
                problems.append(HEADER_AFTER)
            wrong = self.wrong_names(names)
            if wrong:
                problems.append(f"{HEADER_NAMES}: {wrong}")
            if not (first and is_dashes(dashes) and len(dashes) == len(cells)):
                problems.append(HEADER_DASHES.format(width=len(cells)))
            self.table = Table("broken" if problems else "values", number, len(cells))
            if is_dashes(dashes):
                self.table.dashes = number + 1
            if problems:
                self.table.failure = self.fail(number, f"{HEADER_IS}: " + "; ".join(problems))
            return True
        if self.other_table(index, start, content, cells):
            return True
        return False

    def other_table(self, index, start, content, cells):
        """Opens another table at INDEX, if GitHub surely shows one there, and
        says whether it does."""
        blocks = self.blocks
        if not (self.blank and blocks.certain[index]) or index + 1 >= len(self.lines):
            return False
        ways = layouts(start)
        if not ways or any(past >= 4 for _, past in ways) or BLOCK_START.match(content):
            return False
        rest = rests(ways, self.expanded[index + 1])
        if rest is None or not blocks.certain[index + 1] or LIST_MARKER.match(rest):
            return False
        dashes = split(rest)
        if not is_dashes(dashes) or len(dashes) != len(cells):
            return False
        self.table = Table("other", index + 1, len(cells), ways=ways, dashes=index + 2)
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

    def in_table(self, index, line):
        """Reads the line at INDEX as a row of another table open, and says
        whether it is one."""
        number = index + 1
        table = self.table
        if number == table.dashes:
            return True
        rest = rests(table.ways, self.expanded[index])
        if not (rest and self.blocks.certain[index]) or BLOCK_START.match(rest):
            return False
        content = line[self.column(line, len(self.expanded[index]) - len(rest)) :]
        cells = split(content)
        if cells and len(cells) > table.width:
            shape = row_shape(content)
            mend = VALUES_MEND if shape[0] >= WIDE and shape[1] >= INTEGERS else PLAIN_MEND
            self.fail(number, table.cells_of(content, cells) + mend)
        return True

    def end_table(self):
        table = self.table
        if table and table.kind == "broken" and table.untested:
            table.failure.problem += UNTESTED.format(
                where=table.where, lines=lines_named(table.untested)
            )
        self.table = None

    def read_row(self, number, line):
        """Reads LINE, a row of the values table open."""
        table = self.table
        if not line.startswith("|"):
            problem = INDENTED if line.lstrip(" \t").startswith("|") else NOT_A_ROW
            table.kind, table.where = "broken", "after"
            table.failure = self.fail(number, problem)
            table.untested = []
            return
        cells = split(line)
        if len(cells) != table.width:
            self.fail(number, table.cells_of(line, cells) + CELLS_MEND)
            return
        texts = [uncommented(cell, spans=False)[0].strip(" \t") for cell, _ in cells]
        read = [read_value(column, text) for column, text in zip(VALUES, texts)]
        read += [read_digit(column, text) for column, text in zip(DIGITS, texts[3:])]
        wrong = next((r for r in read if isinstance(r, str)), None)
        if wrong:
            self.fail(number, wrong)
            return
        values, digits = read[:3], "".join(str(digit) for digit in read[3:])
        row = self.rows.setdefault(tuple(values), Row(*values, digits))
        if row.digits != digits:
            self.fail(number, TWICE.format(a=row.a, b=row.b, c=row.c, line=row.lines[0]))
            return
        row.lines.append(number)

    def text(self, number, line, kind):
        """Reads LINE, which GitHub may show as KIND, TEXT, HTML or CODE:
        fails it if it reads as a row of values, whether or not what starts
        it is a quote's or a list's, or if it holds a comment that does not
        end on it."""
        expanded = line.expandtabs(4)
        readings = [expanded, expanded[opening(expanded).content :]]
        if kind == CODE:
            self.unpaired = self.unpaired or "`" in line
        else:
            spans = kind == TEXT and not self.unpaired
            readings, unended, unpaired = zip(*(uncommented(r, spans) for r in readings))
            if unended[-1]:
                self.fail(number, OPEN_COMMENT)
            self.unpaired = self.unpaired or (unpaired[-1] if kind == TEXT else "`" in line)
        shapes = [row_shape(reading) for reading in readings]
        if max(cells for cells, _ in shapes) >= WIDE and max(n for _, n in shapes) >= INTEGERS:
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
    taken = {len(found.group(1)) for found in re.finditer(r"\](=*)(?=\])", text)}
    equals = "=" * next(count for count in range(len(taken) + 1) if count not in taken)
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
