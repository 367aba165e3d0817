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

The reader fails closed. It hides a line only where GitHub, by rules that
are certain, never shows it as a table's row or as text, and reads every
other line whole, so that a line there that looks like a row of values (ten
cells or more, three or more of them integers, less all markup, a bar after
a backslash or written as an entity counted too, as GitHub may show it) or a
values header fails. Its errors may make a failure, or a test of a row that
GitHub shows as code, but never let a row pass untested. What GitHub makes
of a line can depend on the versions of CommonMark and on list items before
it, which the reader does not follow; so it follows every way GitHub may
read the lines at once, and hides a line only where every way hides it.

It reads the lines in two passes. The first follows the blocks that span
lines, each kind of them a class of its own, listed in KINDS, whose
docstring is its rule: what it hides, and why that is certain. A kind says
what it opens at a line, what it makes of each line while it is open, and
what it leaves at the end of the file. The first pass gives the second a
Verdict for each line, and the second reads the tables and the text.

Within a line one thing more is hidden: in a row of a values table, a
comment <!-- text --> in a cell, whose text has no -- and neither starts
with > or -> nor ends with -: every version of CommonMark takes that one
form for a comment, and a table's cell holds it whole, so | 5 <!-- five -->
| is 5.

To see what a line or a cell shows, the reader takes its markup away by
CommonMark's grammar, in each version it follows: a tag (whose quoted
values may hold > and <), a comment, a processing instruction, a
declaration and CDATA are removed; a link or an image shows its text; code
spans, escapes and entities show what they stand for; and a < that starts
none of these is text. A backtick may pair with one on another line, so a
line is read with code spans and without. A line that raw HTML holds is
also read as a browser reads it, from where the lines before leave it.

Everything else is read, indented code among it. Another table is one only
where GitHub surely shows it, after a blank line, with nothing open;
elsewhere its lines are read as text. A table ends, as on GitHub, at a blank
line, at a line that starts another block, or at a | alone. As in
cmark-gfm, a line of a form feed or a vertical tab is not blank, and either
one at a cell's edge is trimmed from it.

These fail, each as a test that names its line, says what is wrong and how
to mend it:
- a header that names any of answer1 to answer6, less all markup and case,
  but is not of the strict form, or that a block may hold in a way of
  reading the lines; the lines after it, up to a blank line, make no test;
- a row of a values table that does not read, or that gives an earlier
  row's values with other digits; the first line of one that is no row, and
  then the lines after it, up to a blank line, make no test;
- a row of another table with more cells than its header, whose last cells
  GitHub drops, a values header under a table's last row, with no blank
  line before it, which GitHub shows as a row of that table, and a row of
  dashes with other cells than the header above it, which makes no table;
- outside tables, a line that looks like a row of values: a row put
  anywhere else, or in a code block that no fence closes; and a table's
  cell that shows one, at bars escaped or written as entities;
- a comment that does not end where it must, a byte that is not UTF-8, and
  fences that may be read in more ways than the reader follows.

The example of the report is the first code block fenced at the line's first
column, on which every way of reading agrees, whose first line is
"$ answers". Lines are numbered as a text editor numbers them: they end at
LF, CRLF or CR. A byte-order mark before the first line is no part of it.
What a message shows of a line has its control characters written as
escapes.

usage: tests/readme.py README.md
"""

import bisect
import html
import itertools
import os
import re
import sys
import unicodedata
from dataclasses import dataclass, field, replace
from functools import cached_property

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
# A header with more than this many of its names wrong or missing is told
# only what they must be.
FEW = 3
INTEGER = re.compile(r"-?[0-9]+")
BLANKS = re.compile(" *")
LINE_END = re.compile(rb"(\r\n|\r|\n)")
# A bar at which GitHub splits a table's row into cells.
BAR = re.compile(r"(?<!\\)\|")
# Before a table, GitHub may show a bar that a backslash escapes as a bar.
EVERY_BAR = re.compile(r"\|")
# An entity that a browser may read as a bar, with or without its semicolon.
BAR_ENTITY = re.compile(r"&#0*124;?|&#[xX]0*7[cC];?|&(?:vert|verbar|VerticalLine);")
# An entity, as CommonMark reads one: with its semicolon.
ENTITY = re.compile(r"&(?:#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});")
# What GitHub trims from a table's cell.
CELL_SPACE = " \t\v\f"
DASHES = re.compile(r":?-+:?")
LIST_MARKER = re.compile(r"(?:[-+*]|[0-9]{1,9}[.)])(?= |$)")
# What GitHub may take for the start of a block other than a table's row.
BLOCK_START = re.compile(r"[>#<]|`{3}|~{3}|(?:[-+*]|[0-9]{1,9}[.)])(?: |$)|(?:[-*_] *){3,}$|=+ *$")
FENCE = re.compile(r"(`{3,})[^`]*|(~{3,}).*")
# A fence alone, as a line that closes a block is.
FENCE_ALONE = re.compile(r" {0,3}(?:`{3,}|~{3,}) *")
COMMENT_START = "<!--"
COMMENT_END = "-->"
BOM = "\ufeff"
# A line that may define a link's label, after its quote and list markers.
DEFINITION = re.compile(r" {0,3}\[((?:[^\\\[\]]|\\.)+)\]:")
VERSIONS = ["0.29", "0.31"]
# Markup that a header's or a row's cell may hold around what GitHub shows
# as its text.
MARKUP = str.maketrans("", "", "`*_~\\")
MARKS_AS_BLANKS = str.maketrans("`*_~\\", "     ")
# A header's cell that names an answer, however it is marked up.
NAMES_ANSWER = re.compile(r"(?<![a-z0-9])answer[1-6](?![a-z0-9])")
ANSWER_LETTERS = frozenset("answer")
# The line that opens the example of the report.
REPORT_COMMAND = "$ answers"

RANGE = (
    f"each value must be from -{LARGEST} to {LARGEST}, "
    "so that a * b * c fits in an int whatever the other two are"
)
HEADER_IS = "it names answers, so it is the header of a values table, whose form is strict"
HEADER_AT = (
    "it must start with | at the line's first column: a values table is not indented, nor in a "
    "quote or a list"
)
BOTH_AT = (
    "it and its row of dashes must start with | at the line's first column: a values table is "
    "not indented, nor in a quote or a list"
)
DASHES_AT = "its row of dashes must start with | at the line's first column too"
HEADER_AFTER = "it needs a blank line before it"
HEADER_NAMES = (
    "its cells must be a, b, c, answer1 to answer6 and all, in that order, and at most one more, "
    "for a note"
)
PLAINLY = "write each name plainly, without code, emphasis, tags or capitals"
HEADER_DASHES = (
    "the line under it must be its row of dashes, starting with | at the line's first column, "
    "with a cell such as --- for each of its {width}"
)
UNTESTED = "; until it is mended, the lines after it, {lines}, make no test"
PASTED = (
    "it is a values table's header, but with no blank line before it, GitHub shows it and the "
    "lines under it as rows of the table above: leave a blank line before it"
)
DASHES_WIDTH = (
    "it is a row of dashes with {count} cells, under a header, line {line}, with {width}, so "
    "GitHub makes no table of them, and shows them as text: give it a cell for each of its "
    "header's {width}"
)
DASHES_ROW = "it is a row of dashes, which GitHub shows here as a row of the table above: delete it"
NOT_A_ROW = (
    "it does not start with |, so it is no row of the values table above it, whose rows run to "
    "the first blank line: leave a blank line before this line, to end the table"
)
ROW_NOT_AT = (
    "it does not start with |, so it is no row of the values table above it: start it with | "
    "at the line's first column, as a row starts"
)
NOT_A_BAR = (
    "it starts with {what}, not with |, so it is no row of the values table above it: write | "
    "in its place"
)
LONE_BAR = (
    "a | alone ends the table above on GitHub, so the lines after it are none of its rows: "
    "delete this line"
)
INDENTED = (
    "it is indented: start it with | at the line's first column, as a values table's rows start"
)
CELLS = "it has {count} cells, and its header, line {header}, has {width}"
DROPS = ', so GitHub drops the rest, "{rest}"'
DROPS_EMPTY = ", so GitHub drops the empty cell after them"
CELLS_MEND = ": give the row a cell for each of its header's {width}"
NOTE_MEND = ", the note's too, and write a | in a note as \\|"
VALUES_MEND = (
    ": a row of values under this table needs a blank line before it, to end the table, and a "
    "values table's header above it; a | in a cell is written \\|"
)
PLAIN_MEND = (
    ": give it no more cells than its header, or its header as many; a | in a cell is written \\|"
)
NOT_INTEGER = "write {it} in digits, with a - before them if it is below zero"
DIGIT = "write 0 for false or 1 for true"
TWICE = (
    "it gives a = {a}, b = {b}, c = {c}, as line {line} does, but other digits: the test "
    "values_{a}_{b}_{c} tests line {line}'s digits, so this line's are not tested: keep one of "
    "the two rows, or give this one other values"
)
LOOKS_LIKE_A_ROW = (
    f"it has {WIDE} cells or more, {INTEGERS} or more of them integers, as a row of values has, "
)
CELL_ROW = (
    "a cell of it shows a row of values, at the bars that its \\| or entities write, and nothing "
    "tests it: a row to test goes on a line of its own, under a values table's last row"
)
ELSEWHERE = (
    LOOKS_LIKE_A_ROW + "but it is not in a values table, so nothing tests it: a row to test goes "
    "under a values table's last row, with | at the line's first column, and an example of one "
    "in a fenced code block"
)
OPEN_COMMENT = (
    "an HTML comment starts here and does not end on its line, so what GitHub hides after it "
    "depends on the lines that follow: end it on its line with -->, or, to show it as text, "
    "write it \\<!--, and in code <code>&lt;!--</code>"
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


@dataclass(frozen=True)
class Line:
    number: int
    text: str  # as it stands, decoded
    expanded: str  # with its tabs expanded

    @property
    def blank(self):
        return not self.text.strip(" \t")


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


def layouts(start, lists=True):
    """Each way that list items left open by the lines before may hold the
    line that START opens, where LISTS says that a line before it starts a
    list item: where a line starts, or after a >, the next marker or the
    rest may be in one, of a width up to the blanks before it. Each is
    the containers, as Fence.containers, and how many blanks then come
    before the rest; four or more, where they come before a marker too, mean
    that the rest is code. None if there are more than READINGS."""
    # Each way's containers so far, innermost first, as (container, outer)
    # pairs: a line of many markers takes time in proportion to them.
    ways = [None]
    done = []
    held = lists  # whether a list item from the lines before may hold what comes next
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
        held = lists and marker.mark == ">"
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


def closer(text, start, mark):
    """A line that closes the block that MARK opens on TEXT, as START opens
    it: what comes before the fence, with a list item's marker as blanks."""
    kept = "".join(ch if ch in "> " else " " for ch in text[: start.content])
    return kept + mark


# Markup within a line, read by CommonMark's grammar. Each construct is
# matched where it may start, and what an attempt finds is kept for the
# next, so that reading a text takes time in proportion to its length,
# whatever it holds.

# What a tag's blanks are, as each version counts them: 0.29 takes a form
# feed and a vertical tab for one.
TAG_BLANKS = {"0.29": " \t\v\f", "0.31": " \t"}
NAME_START = frozenset("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
TAG_NAME = NAME_START | frozenset("0123456789-")
ATTRIBUTE_START = NAME_START | frozenset("_:")
ATTRIBUTE = TAG_NAME | frozenset("_.:")
NOT_UNQUOTED = frozenset(" \t\n\v\f\r\"'=<>`")
# What may start markup within a line.
MARKED = re.compile(r"[\\`<&\[\]!]")
PUNCTUATION = frozenset("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")
AUTOLINK = re.compile(
    r"""<(?:
        [A-Za-z][A-Za-z0-9+.-]{1,31}:[^\x00-\x20<>]*+      # a URI
      | [A-Za-z0-9.!\#$%&'*+/=?^_`{|}~-]++@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?
        (?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*+   # an address
    )>""",
    re.X,
)
DECLARATION = {"0.29": re.compile(r"<![A-Z]++[ \t\v\f]++"), "0.31": re.compile(r"<![A-Za-z]")}
CDATA = {"0.29": re.compile(r"<!\[CDATA\[", re.I), "0.31": re.compile(r"<!\[CDATA\[")}
# A link's destination may nest parentheses this deep, as in cmark-gfm.
NESTED = 32
# And a link's label may be this long.
LABEL = 999


class Places:
    """The places where NEEDLE stands in TEXT, overlapping ones too, less
    those that a backslash escapes where ESCAPES counts them, each next one
    found by bisection."""

    def __init__(self, text, needle, escapes=False):
        found = re.finditer(f"(?={re.escape(needle)})", text)
        self.places = [m.start() for m in found if not (escapes and escaped(text, m.start()))]

    def find(self, at):
        """The first place at or after AT; -1 if none."""
        after = bisect.bisect_left(self.places, at)
        return self.places[after] if after < len(self.places) else -1


def comment_end(text, at, version, finder):
    """Where the comment that <!-- starts at AT of TEXT ends, in VERSION's
    grammar; None if none does on the line. In 0.29 its text has no --, and
    neither starts with > or -> nor ends with -; in 0.31 it is <!-->,
    <!---> or anything up to the first -->."""
    body = at + len(COMMENT_START)
    if version == "0.29":
        end = finder("--").find(body)
        if end < 0 or not text.startswith(COMMENT_END, end):
            return None
        if end > body and (text.startswith(">", body) or text.startswith("->", body)):
            return None
        return end + len(COMMENT_END)
    for short in (">", "->"):
        if text.startswith(short, body):
            return body + len(short)
    end = finder(COMMENT_END).find(body)
    return end + len(COMMENT_END) if end >= 0 else None


def comment_goes_on(text, at, version, finder):
    """Whether the <!-- at AT of TEXT may start a comment in VERSION's
    grammar that ends on a later line: nothing on this one rules it out."""
    body = at + len(COMMENT_START)
    if text.startswith((">", "->"), body):
        return False
    return finder("--" if version == "0.29" else COMMENT_END).find(body) < 0


class Markup:
    """TEXT, a line or a cell, as one version of CommonMark reads the markup
    within a line: what GitHub shows of it, and where raw HTML starts in it
    and ends."""

    def __init__(self, text, version, spans=True, labels=frozenset()):
        self.text = text
        self.version = version
        self.spans = spans  # whether backticks make code spans
        self.labels = labels  # the link labels that the document defines
        self.blanks = TAG_BLANKS[version]
        self.finders = {}
        self.dead = set()  # (place, state) from which no tag ends
        self.runs = None  # the places of each length of run of backticks
        self.open_comment = False  # whether a comment starts that does not end

    def finder(self, needle, escapes=False):
        """The Places of NEEDLE in the text, less escaped ones where ESCAPES."""
        if (needle, escapes) not in self.finders:
            self.finders[needle, escapes] = Places(self.text, needle, escapes)
        return self.finders[needle, escapes]

    def html_end(self, at):
        """Where the raw HTML that starts at AT ends: an open or closing tag,
        a comment, a processing instruction, a declaration or CDATA; None if
        none starts there."""
        text = self.text
        if text.startswith(COMMENT_START, at):
            return comment_end(text, at, self.version, self.finder)
        if text.startswith("<?", at):
            end = self.finder("?>").find(at + 2)
            return end + 2 if end >= 0 else None
        for pattern, needle in ((CDATA, "]]>"), (DECLARATION, ">")):
            start = pattern[self.version].match(text, at)
            if start:
                end = self.finder(needle).find(start.end())
                return end + len(needle) if end >= 0 else None
        return self.tag_end(at)

    def tag_end(self, at):
        """Where the open or closing tag at AT ends, by CommonMark's grammar;
        None if none does. Each (place, state) that an attempt passes in
        vain is kept, so a later attempt that reaches it stops there."""
        text, blanks = self.text, self.blanks
        passed = []
        state, place = "<", at + 1
        while place < len(text) and (place, state) not in self.dead:
            passed.append((place, state))
            ch = text[place]
            state = tag_step(state, ch, ch in blanks)
            place += 1
            if state == ">":
                return place
            if state is None:
                break
        self.dead.update(passed)
        return None

    def code_span_end(self, at, run):
        """Where the code span that a run of RUN backticks at AT opens ends:
        after the next run of just as many; None if there is none."""
        if self.runs is None:
            self.runs = {}
            for found in re.finditer("`+", self.text):
                self.runs.setdefault(len(found.group()), []).append(found.start())
        starts = self.runs.get(run, [])
        after = bisect.bisect_left(starts, at + run)
        return starts[after] + run if after < len(starts) else None

    def unescaped(self, needle, at):
        """Where NEEDLE, a character, next stands at or after AT with no
        backslash escaping it; -1 if nowhere."""
        return self.finder(needle, escapes=True).find(at)

    def unended(self):
        """Whether a comment starts in the text that does not end there."""
        self.shown()
        return self.open_comment

    def shown(self):
        """What GitHub shows of the text: less raw HTML and the marks of
        links, images, escapes and code spans, with entities read. The marks
        of emphasis are left to the caller."""
        text, out, openers = self.text, [], []
        at = 0
        while at < len(text):
            marked = MARKED.search(text, at)
            if marked is None or marked.start() > at:
                out.append(text[at : marked.start() if marked else len(text)])
                at = marked.start() if marked else len(text)
                continue
            ch = text[at]
            if ch == "\\" and at + 1 < len(text) and text[at + 1] in PUNCTUATION:
                out.append(text[at + 1])
                at += 2
            elif ch == "`" and self.spans:
                run = backticks(text, at)
                end = self.code_span_end(at, run)
                out.append(text[at + run : end - run] if end else "`" * run)
                at = end or at + run
            elif ch == "<":
                link = AUTOLINK.match(text, at)
                end = link.end() if link else self.html_end(at)
                out.append(link.group()[1:-1] if link else "" if end else "<")
                if not end and text.startswith(COMMENT_START, at):
                    self.open_comment |= comment_goes_on(text, at, self.version, self.finder)
                at = end or at + 1
            elif ch == "&" and ENTITY.match(text, at):
                found = ENTITY.match(text, at)
                out.append(html.unescape(found.group()))
                at = found.end()
            elif ch == "[" or (ch == "!" and text.startswith("[", at + 1)):
                image = ch == "!"
                openers.append((len(out), image, at + 1 + image))
                out.append(text[at : at + 1 + image])
                at += 1 + image
            elif ch == "]" and openers:
                piece, image, start = openers.pop()
                end = self.link_end(start, at)
                out.append("" if end else "]")
                if end:
                    out[piece] = ""
                    if not image:
                        # A link holds no link, so no [ before it opens one.
                        openers = [opener for opener in openers if opener[1]]
                at = end or at + 1
            else:
                out.append(ch)
                at += 1
        return "".join(out)

    def link_end(self, start, close):
        """Where a link or an image ends whose text runs from START to the ]
        at CLOSE: after an inline destination and title, or a label that the
        document defines; None if it is no link."""
        text, at = self.text, close + 1
        end = self.inline_link_end(at)
        if end is not None:
            return end
        own = text[start:close] if close - start <= LABEL else ""
        if text.startswith("[", at):
            shut = self.unescaped("]", at + 1)
            opens = self.unescaped("[", at + 1)
            if 0 <= shut <= at + 1 + LABEL and not 0 <= opens < shut:
                label = text[at + 1 : shut]
                if defined(label or own, self.labels):
                    return shut + 1
                if label:
                    return None
        return at if defined(own, self.labels) else None

    def inline_link_end(self, at):
        """Where the (destination "title") of an inline link at AT ends;
        None if there is none."""
        text = self.text
        if not text.startswith("(", at):
            return None
        place = skip_blanks(text, at + 1)
        if text.startswith("<", place):
            shut = self.unescaped(">", place + 1)
            opens = self.unescaped("<", place + 1)
            if shut < 0 or 0 <= opens < shut:
                return None
            place = shut + 1
        else:
            place = destination_end(text, place)
            if place is None:
                return None
        after = skip_blanks(text, place)
        if after > place and after < len(text) and text[after] in "\"'(":
            mark = ")" if text[after] == "(" else text[after]
            shut = self.unescaped(mark, after + 1)
            if shut < 0 or (mark == ")" and 0 <= self.unescaped("(", after + 1) < shut):
                return None
            after = skip_blanks(text, shut + 1)
        return after + 1 if text.startswith(")", after) else None


def escaped(text, at):
    """Whether the character at AT of TEXT follows a backslash that escapes
    it: an odd number of them."""
    start = at
    while start > 0 and text[start - 1] == "\\":
        start -= 1
    return (at - start) % 2 == 1


def backticks(text, at):
    """How many backticks run from AT in TEXT."""
    end = at
    while end < len(text) and text[end] == "`":
        end += 1
    return end - at


def skip_blanks(text, at):
    while at < len(text) and text[at] in " \t":
        at += 1
    return at


def destination_end(text, at):
    """Where a link's destination that starts at AT ends, not in <>: at a
    blank or at a ) that closes no ( of its own, with
    parentheses nested no deeper than NESTED; None if it cannot end."""
    depth = 0
    place = at
    while place < len(text):
        ch = text[place]
        if ch == "\\" and place + 1 < len(text) and text[place + 1] in PUNCTUATION:
            place += 2
            continue
        if ch in " \t\n\v\f\r":
            break
        if ch == "(":
            depth += 1
            if depth > NESTED:
                return None
        elif ch == ")":
            if depth == 0:
                break
            depth -= 1
        place += 1
    return place if depth == 0 else None


def defined(label, labels):
    """Whether LABEL, as a link's text or label, names a link that the
    document defines."""
    return bool(label) and len(label) <= LABEL and label_key(label) in labels


def label_key(label):
    return " ".join(label.split()).casefold()


def tag_step(state, ch, blank):
    """The state that CH moves a tag in STATE to, by CommonMark's grammar of
    an open or closing tag: ">" where it ends there, None where it cannot
    go on. BLANK says whether CH is a blank."""
    if state in ('"', "'"):
        return "value end" if ch == state else state
    if state == "<":
        return "</" if ch == "/" else "name" if ch in NAME_START else None
    if state in ("</", "closing name"):
        if ch in (NAME_START if state == "</" else TAG_NAME):
            return "closing name"
        if state == "closing name":
            return "closing blanks" if blank else ">" if ch == ">" else None
        return None
    if state == "closing blanks":
        return state if blank else ">" if ch == ">" else None
    if state == "=":
        if blank:
            return state
        if ch in "\"'":
            return ch
        return "unquoted" if ch not in NOT_UNQUOTED else None
    if state == "/":
        return ">" if ch == ">" else None
    if ch == ">":
        return ">"
    if state == "unquoted":
        return "blanks" if blank else state if ch not in NOT_UNQUOTED else None
    if state == "name":
        return "blanks" if blank else "/" if ch == "/" else state if ch in TAG_NAME else None
    if state == "attribute":
        if ch in ATTRIBUTE:
            return state
        return "after attribute" if blank else "=" if ch == "=" else "/" if ch == "/" else None
    if state in ("blanks", "after attribute", "value end"):
        if blank:
            return "blanks" if state == "value end" else state
        if ch == "/":
            return "/"
        if ch == "=" and state == "after attribute":
            return "="
        return "attribute" if ch in ATTRIBUTE_START and state != "value end" else None
    return None


# What a browser makes of the raw HTML that GitHub passes on: the state it
# is in, as HTML's tokenizer has it, and what it shows. GitHub's tag filter
# writes the < of these tags as text, so a browser reads none of them as a
# tag.
FILTERED = re.compile(
    r"</?(?:title|textarea|style|xmp|iframe|noembed|noframes|script|plaintext)"
    r"(?=[ \t\n\v\f\r/>]|$)",
    re.I,
)
DATA = "data"
BROWSER_BLANKS = frozenset(" \t\n\f\r")
# The states whose end a browser finds by a text, and the state it is in
# after it.
ENDS_AT = {
    "comment": (("-->", "--!>"), DATA),
    "bogus comment": ((">",), DATA),
    "cdata": (("]]>",), DATA),
    '"': (('"',), "after value"),
    "'": (("'",), "after value"),
}
# What each state, left open where raw HTML ends, is, and how to end it.
OPEN = {
    "comment": ("a comment", "end it with -->"),
    "bogus comment": ("a comment that <! or <? opens", "end it with >"),
    "cdata": ("CDATA", "end it with ]]>"),
    '"': ("an attribute value", 'end it with "'),
    "'": ("an attribute value", "end it with '"),
}
OPEN_TAG = ("a tag", "end it with >")


def browse(text, state):
    """What a browser shows of TEXT, from STATE, with its entities read, and
    the state it is in after it."""
    shown, at = [], 0
    while at < len(text):
        if state == DATA:
            lt = text.find("<", at)
            shown.append(html.unescape(text[at : lt if lt >= 0 else len(text)]))
            if lt < 0:
                break
            state, at = tag_opened(text, lt)
            if state == DATA and at == lt + 1:
                shown.append("<")
        elif state in ENDS_AT:
            ends, after = ENDS_AT[state]
            found = [(place, end) for end in ends if (place := text.find(end, at)) >= 0]
            if not found:
                break
            place, end = min(found)
            state, at = after, place + len(end)
        else:
            state = in_tag(state, text[at])
            at += 1
    return "".join(shown), state


def tag_opened(text, at):
    """What the < at AT of TEXT opens for a browser: its state, and where it
    goes on; DATA one character on where the < is text."""
    if FILTERED.match(text, at):
        return DATA, at + 1
    if text.startswith("<!--", at):
        # <!--> and <!---> are comments that end at once.
        for short in (">", "->"):
            if text.startswith(short, at + 4):
                return DATA, at + 4 + len(short)
        return "comment", at + 4
    if text.startswith("<![CDATA[", at):
        return "cdata", at + 9
    if text.startswith(("<!", "<?"), at):
        return "bogus comment", at + 2
    name = at + 1 + text.startswith("/", at + 1)
    if name < len(text) and text[name] in NAME_START:
        return "name", name + 1
    if text.startswith("</>", at):
        return DATA, at + 3
    if name > at + 1 and name < len(text):
        return "bogus comment", name
    return DATA, at + 1


def in_tag(state, ch):
    """The state that CH moves a browser to from STATE, one of its states in
    a tag; DATA where the tag ends."""
    blank = ch in BROWSER_BLANKS
    if state == "before value":
        if blank:
            return state
        return ch if ch in "\"'" else DATA if ch == ">" else "unquoted"
    if state == "unquoted":
        return "before attribute" if blank else DATA if ch == ">" else state
    if ch == ">":
        return DATA
    if state == "name":
        return "before attribute" if blank else "self-closing" if ch == "/" else state
    if state in ("attribute", "after attribute"):
        if ch == "=":
            return "before value"
        if blank:
            return "after attribute"
        if ch == "/":
            return "self-closing"
        return "attribute"
    # Before an attribute, after a quoted value, or after a /.
    if blank:
        return "before attribute"
    return "self-closing" if ch == "/" else "attribute"


# CommonMark's seven kinds of raw HTML block, as the versions that the
# reader follows start and end them, a row for each: for each version, what
# starts one, matched at what follows a line's quote and list markers, and
# the texts that end it, any of them in any case on a line of it, or none
# for the blank line after it. The first kind's end is its own end tag
# first. The seventh kind's start must be all that follows the markers, and
# it does not break a paragraph.
VERBATIM = {"0.29": "script|pre|style", "0.31": "script|pre|style|textarea"}
BLOCK_TAGS = {
    version: (
        "address|article|aside|base|basefont|blockquote|body|caption|center|col|colgroup|dd|"
        "details|dialog|dir|div|dl|dt|fieldset|figcaption|figure|footer|form|frame|frameset|"
        "h1|h2|h3|h4|h5|h6|head|header|hr|html|iframe|legend|li|link|main|menu|menuitem|nav|"
        "noframes|ol|optgroup|option|p|param|section|summary|table|tbody|td|tfoot|th|thead|"
        "title|tr|track|ul" + newer
    )
    for version, newer in (("0.29", ""), ("0.31", "|search|source"))
}
# What follows a tag's name where raw HTML starts, as each version counts a
# blank: 0.29 takes a form feed and a vertical tab for one.
AFTER_NAME = {"0.29": r"(?=[ \t\v\f>]|$)", "0.31": r"(?=[ \t>]|$)"}


class Alone:
    """How the seventh kind starts: a complete open or closing tag, and
    blanks, as VERSION reads a tag, all that follows a line's markers."""

    def __init__(self, version):
        self.version = version

    def match(self, content):
        end = Markup(content, self.version).tag_end(0) if content.startswith("<") else None
        return end is not None and not content[end:].strip(TAG_BLANKS[self.version])


# fmt: off
HTML_KINDS = [
    # 1: a tag whose lines are taken as they stand, to any of their end tags
    {version: (re.compile(rf"<({VERBATIM[version]}){AFTER_NAME[version]}", re.I),
               tuple(f"</{tag}>" for tag in VERBATIM[version].split("|")))
     for version in VERSIONS},
    # 2: a comment
    {version: (re.compile("<!--"), ("-->",)) for version in VERSIONS},
    # 3: a processing instruction
    {version: (re.compile(r"<\?"), ("?>",)) for version in VERSIONS},
    # 4: a declaration, which cmark-gfm takes only with a capital after <!
    {"0.29": (re.compile("<![A-Z]"), (">",)),
     "0.31": (re.compile("<![A-Za-z]"), (">",))},
    # 5: CDATA, which cmark-gfm takes in any case
    {"0.29": (re.compile(r"<!\[CDATA\[", re.I), ("]]>",)),
     "0.31": (re.compile(r"<!\[CDATA\["), ("]]>",))},
    # 6: a block tag, open or closing
    {version: (re.compile(rf"</?(?:{BLOCK_TAGS[version]})(?:{AFTER_NAME[version]}|/>)", re.I), ())
     for version in VERSIONS},
    # 7: any other complete tag, alone on its line
    {version: (Alone(version), ()) for version in VERSIONS},
]
# fmt: on


def html_starts(content, after_blank):
    """What ends the raw HTML that CONTENT, what follows a line's quote and
    list markers, may start, in each version of CommonMark and whether or
    not a paragraph is open: a set of tuples of texts, () for a blank line,
    and None where no raw HTML starts."""
    found = set()
    for version in VERSIONS:
        for kind in HTML_KINDS:
            start, ends = kind[version]
            opener = start.match(content)
            if not opener:
                continue
            if getattr(opener, "lastindex", None):
                own = f"</{opener.group(1).lower()}>"
                ends = (own, *(end for end in ends if end != own))
            # The seventh kind does not break a paragraph.
            alone = isinstance(start, Alone)
            found.update([ends, None] if alone and not after_blank else [ends])
            break
        else:
            found.add(None)
    return found


# The first pass: the blocks that span lines.

HIDDEN, CODE, RAW = "hidden", "code", "raw HTML"  # how a block shows a line it holds


@dataclass(frozen=True)
class Held:
    """A block that holds a line: its state, the line that opens it, and how
    it shows the line."""

    block: object
    since: int
    how: str


@dataclass(frozen=True)
class Step:
    """What one way of reading makes of a line: the column from which it
    shows the line, None if it hides it; the block that holds the line, if
    any; the states it goes on in, each with the line since which it is
    open; what fails at the line; and whether the line is the end of the
    block that holds it."""

    column: int
    held: Held
    states: tuple
    problems: tuple = ()
    closes: bool = False


@dataclass(frozen=True)
class Outside:
    """Nothing open: the line is read as it stands."""


OUTSIDE = Outside()


class At:
    """A line where nothing is open, as each kind of block sees it: what
    starts it, and the ways that list items from the lines before may hold
    what it opens."""

    def __init__(self, line, before, sure, lists):
        self.line = line
        self.lists = lists  # whether a line before it starts a list item
        self.number = line.number
        self.text = line.expanded
        self.after_blank = before is None or before.blank
        self.sure = sure  # every way of reading has nothing open before it
        self.start = opening(self.text)
        self.content = self.text[self.start.content :]

    @cached_property
    def layout(self):
        """What layouts() gives for what the line opens."""
        return layouts(self.start, self.lists)

    @property
    def ways(self):
        return self.layout or []

    @property
    def problems(self):
        """What fails where the line may open a block in more ways than the
        reader follows."""
        return (TANGLED.format(count=READINGS),) if self.layout is None else ()

    @property
    def held(self):
        """The containers of each way that holds what the line opens."""
        return [containers for containers, past in self.ways if past < 4]

    @property
    def unsure(self):
        """Whether what the line opens may be text after all: four blanks
        in, it may be code or text; and an ordered list item not numbered 1
        does not break a paragraph, so what it opens may be its text."""
        return any(past >= 4 for _, past in self.ways) or (
            not self.after_blank
            and any(m.mark[0].isdigit() and int(m.mark[:-1]) != 1 for m in self.start.markers)
        )


@dataclass(frozen=True)
class Fence:
    """A fenced code block that a fence closes. From a line of ``` or ~~~ to
    the next line of at least as many of the same mark, alone, in the same
    quote or list item, GitHub shows the lines as code, whatever they hold:
    ```, a row, ``` hides the row, which an example in the README needs. A
    block that no fence closes, as when its quote or list item ends, or the
    file does, hides nothing: GitHub shows it as code too, but it is most
    likely a slip."""

    mark: str  # the fence: its backticks or tildes
    # What holds the block, outermost first: ">" for a quote, and for a list
    # item how far its text starts past where what holds it starts.
    containers: tuple
    closer: str  # a line that would close it, for a message
    report: bool = False  # whether it may be the example of the report
    stray: int = None  # the first line in it of a fence alone that does not close it

    IN_CODE = (
        "it may be in the code block that line {start} opens, where GitHub shows it as code, as "
        "no fence closes that block: {mend}"
    )
    IN_BLOCK = (
        "it may be in the code block that line {start} opens, which GitHub shows as code: end "
        'that block with the line "{closer}" before the blank line above this one'
    )
    UNCLOSED = (
        LOOKS_LIKE_A_ROW + "but it is in the code block that line {start} opens, and no fence "
        "closes that block: {mend}"
    )
    CLOSE = 'close it with the line "{closer}" after its last line'
    STRAY = (
        'the fence on line {stray} does not close it, as only one of at least "{mark}" does: '
        'write that line "{closer}"'
    )
    MISPAIRED = (
        LOOKS_LIKE_A_ROW + "and it is in no code block: the fence on line {fence} closes the one "
        "that line {start} opens, so GitHub shows this line as text: close the block that line "
        '{start} opens with the line "{closer}" after its last line'
    )

    @staticmethod
    def opens(at):
        fence = FENCE.fullmatch(at.content)
        if not fence:
            return None
        mark = fence.group(1) or fence.group(2)
        report = at.ways == [((), 0)] and at.sure
        shut = closer(at.text, at.start, mark)
        states = tuple((Fence(mark, held, shut, report), at.number) for held in at.held)
        if at.unsure or not states:
            return Step(0, None, states + ((OUTSIDE, at.number),), at.problems)
        return Step(None, Held(states[0][0], at.number, HIDDEN), states, at.problems)

    def read(self, since, line):
        at = inside(self.containers, line.expanded)
        if at is None:
            return None
        held = Held(self, since, HIDDEN)
        rest = line.expanded[at:]
        if closes(self.mark, rest):
            return Step(None, held, ((OUTSIDE, line.number),), closes=True)
        if self.stray is None and FENCE_ALONE.fullmatch(rest):
            return Step(None, held, ((replace(self, stray=line.number), since),))
        return Step(None, held, ((self, since),))

    def at_end(self, since):
        return Held(self, since, CODE), ()

    def header_in(self, since, how):
        if how == CODE:
            return self.IN_CODE.format(start=since, mend=self.mend())
        return self.IN_BLOCK.format(start=since, closer=self.closer)

    def row_in(self, since, how):
        return self.UNCLOSED.format(start=since, mend=self.mend()) if how == CODE else None

    def mend(self):
        """How to close the block, which no fence closes: where a fence in it
        was meant to, by writing that fence as one that does."""
        if self.stray is None:
            return self.CLOSE.format(closer=self.closer)
        return self.STRAY.format(stray=self.stray, mark=self.mark, closer=self.closer)

    def row_after(self, since, line):
        """What is wrong with a row shown as text after LINE, which closes
        this block, opened on line SINCE, if its fence is placed otherwise
        than the opener's, and so may be meant for another block."""
        placed = closer(line.expanded, opening(line.expanded), "")
        if self.closer == placed + self.mark:
            return None
        return self.MISPAIRED.format(fence=line.number, start=since, closer=self.closer)


@dataclass(frozen=True)
class Comment:
    """An HTML comment from <!-- at a line's first column, to the end of the
    first -->. Every version of CommonMark takes it for raw HTML that ends
    there, and a browser hides it: <!--, a row, --> hides the row. A browser
    ends a comment at --!> too, where GitHub does not, so a --!> before the
    --> fails."""

    BROWSER_END = "--!>"
    IN_COMMENT = (
        "it may be in the comment that line {start} opens, which GitHub hides: end that comment "
        "with --> before the blank line above this one"
    )
    NEVER_ENDS = (
        "an HTML comment starts here and never ends, so GitHub hides all that follows it: end it "
        "with -->"
    )
    ENDS_TWICE = (
        "a browser ends the comment that line {start} starts here, at --!>, and GitHub only at "
        "the next -->: write --> in place of --!>"
    )

    @staticmethod
    def opens(at):
        if not at.line.text.startswith(COMMENT_START):
            return None
        # Its --> may start within the <!--, as in <!-->.
        return Comment().up_to_end(at.number, at.line, at.line.text[2:])

    def read(self, since, line):
        return self.up_to_end(since, line, line.text)

    def up_to_end(self, since, line, text):
        """What the comment, open since line SINCE, makes of LINE, TEXT from
        where it may be open there: it hides the line up to its -->."""
        end = text.find(COMMENT_END)
        browser = text.find(self.BROWSER_END)
        problems = ()
        if 0 <= browser and (end < 0 or browser < end):
            problems = (self.ENDS_TWICE.format(start=since),)
        if end < 0:
            return Step(None, Held(self, since, HIDDEN), ((self, since),), problems)
        # What follows the --> on its line is raw HTML still, which GitHub shows.
        shown = len(line.text) - len(text) + end + len(COMMENT_END)
        browser = browse(line.text[shown:] + "\n", DATA)[1]
        held = Held(Html((COMMENT_END,), ()), since, RAW)
        return Step(shown, held, ((Html.after(browser), since),), problems)

    def at_end(self, since):
        return None, (self.NEVER_ENDS,)

    def header_in(self, since, how):
        return self.IN_COMMENT.format(start=since)

    def row_in(self, since, how):
        return None


@dataclass(frozen=True)
class Html:
    """Raw HTML, which starts and ends as CommonMark versions 0.29
    (cmark-gfm's, GitHub's) and 0.31 say, with form feeds and vertical tabs
    as each counts them, in the table HTML_KINDS. It hides nothing: GitHub
    shows it as text, so a row or a header there fails; and a fence in it
    opens no block. Where it ends with a browser still in a tag, an
    attribute value, a comment or CDATA, the browser reads on into what
    follows, so every line after it is read as raw HTML too: no comment or
    code block after it hides anything."""

    ends: tuple  # the texts that end it, any case; none for a blank line; None if nothing does
    containers: tuple  # as Fence.containers
    browser: str = DATA  # the state a browser is in at the start of the next line

    IN_HTML = (
        "it may be in the raw HTML that starts on line {start}, where GitHub shows it as text: "
        "end the HTML before it, {how}"
    )
    LEFT_OPEN = (
        "it may be in the raw HTML that starts on line {start}, which leaves {construct} open, "
        "so that a browser reads on into what follows it: {mend}, in that HTML"
    )
    ROW_LEFT_OPEN = (
        LOOKS_LIKE_A_ROW + "and the raw HTML that starts on line {start} leaves {construct} open "
        "before it, so that a browser may show it as text: {mend}, in that HTML"
    )

    @staticmethod
    def opens(at):
        found = html_starts(at.content, at.after_blank)
        if found == {None}:
            return None
        browser = browse(at.content + "\n", DATA)[1]
        known = sorted(ends for ends in found if ends is not None)
        lower = at.content.lower()[1:]
        states = []
        for ends in known:
            if ends and any(end in lower for end in ends):
                # It ends on its own line.
                states.append((Html.after(browser), at.number))
            else:
                states += [(Html(ends, held, browser), at.number) for held in at.held]
        if at.unsure or None in found or not states:
            states.append((OUTSIDE, at.number))
        held = Held(Html(known[0], ()), at.number, RAW)
        return Step(0, held, tuple(dict.fromkeys(states)), at.problems)

    @staticmethod
    def after(browser):
        """The state after raw HTML that leaves a browser in BROWSER."""
        return OUTSIDE if browser == DATA else Html(None, (), browser)

    def read(self, since, line):
        if self.ends is None:
            return Step(0, Held(self, since, RAW), ((self, since),))
        at = inside(self.containers, line.expanded)
        if at is None:
            if self.browser == DATA:
                return None
            return self.after(self.browser).read(since, line)
        rest = line.expanded[at:]
        if not (self.ends or rest.strip(" ")):
            return Step(0, None, ((self.after(self.browser), since),))
        browser = browse(rest + "\n", self.browser)[1]
        ended = any(end in rest.lower() for end in self.ends)
        goes_on = self.after(browser) if ended else Html(self.ends, self.containers, browser)
        return Step(0, Held(self, since, RAW), ((goes_on, since),))

    def at_end(self, since):
        return None, ()

    def header_in(self, since, how):
        if self.ends is None:
            construct, mend = OPEN.get(self.browser, OPEN_TAG)
            return self.LEFT_OPEN.format(start=since, construct=construct, mend=mend)
        how = f"with a line that holds {self.ends[0]}" if self.ends else "with a blank line"
        return self.IN_HTML.format(start=since, how=how)

    def row_in(self, since, how):
        if self.ends is not None:
            return None
        construct, mend = OPEN.get(self.browser, OPEN_TAG)
        return self.ROW_LEFT_OPEN.format(start=since, construct=construct, mend=mend)


# The kinds of block that the first pass follows. Where nothing is open, the
# first kind that opens a line takes it; where none does, the line is text.
KINDS = (Fence, Comment, Html)


@dataclass(frozen=True)
class Verdict:
    """How GitHub may show a line, over every way of reading the lines before
    it: the first column that any way shows, None if every way hides it;
    whether any way shows it as text or raw HTML, not only as code; each
    block that may hold it, as a Held; each block it ends, as a Held; and
    whether it is certain, shown whole as text by the one way of reading,
    with nothing open before or after it."""

    column: int
    as_text: bool
    held: tuple
    closes: tuple
    certain: bool


class Seen:
    """What the ways of reading have made of a line so far."""

    def __init__(self):
        self.column = None
        self.as_text = False
        self.held = []
        self.closes = []
        self.certain = False

    def add(self, step):
        if step.column is not None:
            self.show(step.column)
            self.as_text = True
        if step.held and step.held not in self.held:
            self.held.append(step.held)
        if step.closes:
            self.closes.append(step.held)

    def show(self, column):
        self.column = column if self.column is None else min(self.column, column)

    def verdict(self):
        held, closes = tuple(self.held), tuple(self.closes)
        return Verdict(self.column, self.as_text, held, closes, self.certain)


class Blocks:
    """One pass over a README's lines that follows every way GitHub may read
    its blocks at once, and gives a Verdict for each line."""

    def __init__(self, lines):
        self.lines = lines
        self.ways = {OUTSIDE: 1}  # each way's state, and the line since which it is open
        self.seen = [Seen() for _ in lines]
        self.failures = []
        self.lists = False  # whether a line so far starts a list item

    def read(self):
        for line in self.lines:
            self.read_line(line)
        for state, since in self.ways.items():
            if state is not OUTSIDE:
                self.leave(state, since, len(self.lines) + 1)
        return [seen.verdict() for seen in self.seen]

    def fail(self, number, problem):
        line = self.lines[number - 1]
        self.failures.append(Failure(number, problem, visible(line.text)))

    def read_line(self, line):
        sure = list(self.ways) == [OUTSIDE]
        seen = self.seen[line.number - 1]
        now = {}
        for state, since in self.ways.items():
            step = self.step(state, since, line, sure)
            seen.add(step)
            for problem in step.problems:
                self.fail(line.number, problem)
            for new, start in step.states:
                if new not in now or start < now[new]:
                    now[new] = start
        if len(now) > READINGS:
            self.fail(line.number, TANGLED.format(count=READINGS))
            for state, start in now.items():
                if state is not OUTSIDE:
                    self.leave(state, start, line.number + 1, quietly=True)
            now = {OUTSIDE: line.number}
        self.ways = now
        seen.certain = sure and list(now) == [OUTSIDE] and seen.column == 0
        self.lists |= any(marker.mark != ">" for marker in opening(line.expanded).markers)

    def step(self, state, since, line, sure):
        """What STATE, open since line SINCE, makes of LINE."""
        if state is not OUTSIDE:
            step = state.read(since, line)
            if step is not None:
                return step
            # The line leaves what holds the block, which ends before it.
            self.leave(state, since, line.number)
        before = self.lines[line.number - 2] if line.number > 1 else None
        at = At(line, before, sure, self.lists)
        for kind in KINDS:
            step = kind.opens(at)
            if step is not None:
                return step
        return Step(0, None, ((OUTSIDE, line.number),))

    def leave(self, state, since, end, quietly=False):
        """Ends STATE, open since line SINCE, before line END, which is not
        its own end: it may show its lines otherwise, and fail."""
        shown, problems = state.at_end(since)
        if shown is not None:
            for seen in self.seen[since - 1 : end - 1]:
                seen.show(0)
                if shown not in seen.held:
                    seen.held.append(shown)
        if not quietly:
            for problem in problems:
                self.fail(since, problem)


def visible(text):
    """TEXT with what a terminal would not show as it is, or would act on,
    written as an escape: a control character, an invisible format
    character, or a line or paragraph separator."""
    shown = []
    for ch in text:
        if unicodedata.category(ch) in ("Cc", "Cf", "Zl", "Zp") and ch != "\t":
            shown.append(f"\\x{ord(ch):02x}" if ord(ch) < 0x100 else f"\\u{ord(ch):04x}")
        else:
            shown.append(ch)
    return "".join(shown)


def described(ch):
    """CH, a character that a row's cell should not hold, in words."""
    if ch == "\ufffd":
        return "the replacement character (U+FFFD), for a byte that is not UTF-8"
    kind = {"Cc": "a control character", "Co": "a private-use character"}.get(
        unicodedata.category(ch)
    )
    name = unicodedata.name(ch, "").lower()
    return f"{kind or name or 'an unassigned character'} (U+{ord(ch):04X})"


def holding(cell):
    """What CELL holds that a row's cell or a header's name should not, as a
    clause to follow it in a message, or nothing: an entity, or a character
    that is not printable ASCII."""
    entity = ENTITY.search(cell)
    if entity:
        return f", which holds the entity {entity.group()}"
    odd = next((ch for ch in cell if not " " <= ch <= "~"), None)
    return f", which holds {described(odd)}" if odd else ""


def quoted(cell):
    return "empty" if cell == "" else f'"{visible(cell)}"'


def read_value(column, cell):
    """CELL as the integer of COLUMN, or a Wrong that says what is wrong."""
    if not INTEGER.fullmatch(cell):
        return Wrong(f"{column} is {quoted(cell)}{holding(cell)}, not an integer", NOT_INTEGER)
    # Leading zeros aside, a value of more digits than the largest is out of
    # range, however many it has: int() refuses thousands of digits.
    digits = cell.lstrip("-").lstrip("0") or "0"
    if len(digits) > len(str(LARGEST)) or int(digits) > LARGEST:
        shown = cell if len(cell) <= 20 else f"a number of {len(digits)} digits"
        return Wrong(f"{column} is {shown}", RANGE)
    return -int(digits) if cell[0] == "-" else int(digits)


def read_digit(column, cell):
    """CELL as the digit of COLUMN, or a Wrong that says what is wrong."""
    if cell in ("0", "1"):
        return int(cell)
    return Wrong(f"{column} is {quoted(cell)}{holding(cell)}", DIGIT)


@dataclass(frozen=True)
class Wrong:
    """What is wrong with a cell of a row, and how to mend it."""

    problem: str
    mend: str


def told(wrongs):
    """WRONGS, each cell's, all at once: those of one mend together, then
    the mend."""
    groups = []
    for wrong in wrongs:
        if groups and groups[-1][0] == wrong.mend:
            groups[-1][1].append(wrong.problem)
        else:
            groups.append((wrong.mend, [wrong.problem]))
    return "; ".join(
        "; ".join(problems) + ": " + mend.format(it="it" if len(problems) == 1 else "each")
        for mend, problems in groups
    )


def split(text, bar=BAR):
    """TEXT's cells, as GitHub splits a table's row, at each BAR, and where
    each ends: the place of the bar after it, or the end of TEXT; None if it
    has no bar."""
    bars = [found.start() for found in bar.finditer(text)]
    if not bars:
        return None
    starts = [0] + [at + 1 for at in bars]
    ends = bars + [len(text)]
    cells = [(text[start:end].strip(" \t"), end) for start, end in zip(starts, ends)]
    # A bar that starts or ends the line adds no cell.
    if not cells[0][0].strip(CELL_SPACE):
        cells = cells[1:]
    if cells and not cells[-1][0].strip(CELL_SPACE):
        cells = cells[:-1]
    return cells


def less_comments(cell):
    """CELL less each comment that every version of CommonMark and a browser
    take for one, and end in the same place: <!-- text -->, whose text has
    no --, and neither starts with > or -> nor ends with -. What the versions
    read otherwise is kept, and so is what it holds."""
    markups = [Markup(cell, version) for version in VERSIONS]
    kept, at = [], 0
    while (start := cell.find(COMMENT_START, at)) >= 0:
        ends = {comment_end(cell, start, markup.version, markup.finder) for markup in markups}
        end = ends.pop() if len(ends) == 1 else None
        if end is None:
            end = max((end for end in ends if end), default=start + len(COMMENT_START))
            kept.append(cell[at:end])
        else:
            kept.append(cell[at:start])
        at = end
    return "".join(kept) + cell[at:]


def renderings(text, labels=frozenset(), lazily=False):
    """What GitHub may show of TEXT, a line or a cell, its markup read by
    each version of CommonMark, with backticks making code spans, and
    without, as they may pair with backticks on other lines: a list, or
    where LAZILY, each as it is asked for."""
    ways = ((version, spans) for version in VERSIONS for spans in (True, False))
    shown = (Markup(text, version, spans, labels).shown() for version, spans in ways)
    return shown if lazily else list(shown)


def plain(text):
    """TEXT, as GitHub shows it, less invisible format characters and the
    marks of emphasis, trimmed as a table trims a cell."""
    if not text.isascii():
        text = "".join(ch for ch in text if unicodedata.category(ch) != "Cf")
    return text.translate(MARKUP).strip(CELL_SPACE)


def normal(cell, labels=frozenset()):
    """CELL as GitHub shows its text, as cmark-gfm reads its markup, less
    invisible format characters and the marks of emphasis."""
    return plain(Markup(cell, VERSIONS[0], labels=labels).shown())


def is_integer(cell, labels):
    """Whether CELL may show as an integer, in any way of reading it."""
    if not MARKED.search(cell):
        return bool(INTEGER.fullmatch(plain(cell)))
    return any(INTEGER.fullmatch(plain(shown)) for shown in renderings(cell, labels))


def looks_like_a_row(texts, labels=frozenset(), browsed=()):
    """Whether TEXTS, ways of reading a line, have WIDE cells or more and
    INTEGERS of them integers, however they are marked up: split as a
    table's row, and at every bar that a paragraph may show, a bar after a
    backslash or written as an entity too, with or without its semicolon,
    as each version of CommonMark shows the line, and in BROWSED, what a
    browser shows of it as raw HTML. The most cells of any reading count,
    and the most integers of any."""
    readings = itertools.chain(
        ((each, BAR, True) for each in texts),
        ((decoded, EVERY_BAR, True) for each in texts for decoded in decodings(each)),
        ((shown, EVERY_BAR, False) for each in texts for shown in renderings(each, labels, True)),
        ((each, EVERY_BAR, False) for each in browsed),
    )
    if max(text.count("|") + len(BAR_ENTITY.findall(text)) for text in texts) < WIDE - 1:
        return False  # too few bars, however it is read
    cells = integers = 0
    for seen, bar, marked in readings:
        found = [cell for cell, _ in split(seen, bar) or []]
        count = sum(1 for cell in found if integer(cell, labels, marked))
        cells, integers = max(cells, len(found)), max(integers, count)
        if cells >= WIDE and integers >= INTEGERS:
            return True
    return False


def decodings(text):
    """TEXT with its entities read as CommonMark reads them, and as a
    browser does, with or without their semicolons."""
    return ENTITY.sub(entity, text), html.unescape(text)


def integer(cell, labels, marked):
    """Whether CELL shows as an integer: in any way of reading its markup
    where MARKED, or as it stands."""
    return is_integer(cell, labels) if marked else bool(INTEGER.fullmatch(plain(cell)))


def entity(found):
    """The character that FOUND, an entity, stands for."""
    return html.unescape(found.group())


def names_answer(cell, labels=frozenset()):
    """Whether CELL names any of answer1 to answer6, less all markup and
    case, or with each mark of code or emphasis read as a break between
    words."""
    if "&" not in cell and not ANSWER_LETTERS <= set(cell.lower()):
        return False  # only an entity could write a letter that it lacks
    shown = renderings(cell, labels) + renderings(cell.translate(MARKS_AS_BLANKS), labels)
    return any(NAMES_ANSWER.search(plain(name).lower()) for name in shown)


def opens_comment(text):
    """Whether a comment may start in TEXT, in a way of reading it, that does
    not end there."""
    return any(Markup(text, version, spans=False).unended() for version in VERSIONS)


def is_dashes(cells):
    return bool(cells) and all(DASHES.fullmatch(cell.strip(CELL_SPACE)) for cell, _ in cells)


def controlled(text):
    """Whether a control character starts TEXT."""
    return bool(text) and unicodedata.category(text[0]) == "Cc"


def lone_bar(text):
    """Whether TEXT is a | alone, which ends a table."""
    return text.strip(CELL_SPACE) == "|"


def lines_named(lines):
    if len(lines) == 1:
        return f"line {lines[0]}"
    if lines == list(range(lines[0], lines[-1] + 1)):
        return f"lines {lines[0]} to {lines[-1]}"
    return "lines " + listed([str(line) for line in lines])


def decoded(number, raw, failures):
    """TEXT, line NUMBER, as a Line; a byte that is not UTF-8 fails, and is
    read as U+FFFD."""
    try:
        text = raw.decode()
    except UnicodeDecodeError as e:
        text = raw.decode("utf-8", "replace")
        failures.append(Failure(number, NOT_UTF8.format(byte=raw[e.start]), visible(text)))
    if number == 1 and text.startswith(BOM):
        text = text[len(BOM) :]
    return Line(number, text, text.expandtabs(4))


# The tables that the reader may be in.


@dataclass
class ValuesTable:
    header: int  # the header's line
    width: int  # its cells
    dashes: int = None  # the line of its row of dashes


@dataclass
class BrokenTable:
    """A values table that fails, whose lines are not read."""

    failure: Failure  # the line that broke it, whose message lists the lines after it
    dashes: int = None
    untested: list = field(default_factory=list)


@dataclass
class Paragraph:
    """What would be another table, but that its row of dashes has other
    cells than its header: GitHub shows it as text, to the first blank
    line."""


@dataclass
class OtherTable:
    header: int
    width: int
    ways: list  # as layouts() gives them for its header
    dashes: int


class Reader:
    """A second pass over a README's lines, in order, that reads each as the
    first pass says it may be shown."""

    def __init__(self, markdown):
        self.failures = []
        self.rows = {}  # Row, by its values
        self.table = None  # the table open
        raw = LINE_END.split(markdown)[::2]
        self.lines = [decoded(n, line, self.failures) for n, line in enumerate(raw, 1)]
        self.verdicts = []  # the first pass's, one for each line
        self.report = None
        # The labels of the links that the lines may define.
        self.labels = frozenset(
            label_key(found.group(1))
            for line in self.lines
            if (found := DEFINITION.match(line.expanded, opening(line.expanded).content))
        )

    def fail(self, line, problem):
        failure = Failure(line.number, problem, visible(line.text))
        self.failures.append(failure)
        return failure

    def read(self):
        blocks = Blocks(self.lines)
        self.verdicts = blocks.read()
        self.failures += blocks.failures
        self.report = self.find_report()
        for line in self.lines:
            self.read_line(line)
        self.end_table()

    def find_report(self):
        """The example of the report: the first code block that closes, on
        which every way of reading agrees, whose first line is "$ answers"."""
        for line, verdict in zip(self.lines, self.verdicts):
            for held in verdict.closes:
                first = self.lines[held.since]
                if held.block.report and line.number > held.since + 1:
                    if first.text == REPORT_COMMAND:
                        body = self.lines[held.since + 1 : line.number - 1]
                        return Report(held.since, "".join(kept.text + "\n" for kept in body))
        return None

    def verdict(self, line):
        return self.verdicts[line.number - 1]

    def before(self, line):
        """The line before LINE, or None."""
        return self.lines[line.number - 2] if line.number > 1 else None

    def after(self, line):
        """The line after LINE, or None."""
        return self.lines[line.number] if line.number < len(self.lines) else None

    def read_line(self, line):
        table = self.table
        if isinstance(table, (ValuesTable, BrokenTable)):
            # Its rows run to the first blank line, whatever else they are.
            if line.blank:
                self.end_table()
            elif line.number == table.dashes:
                pass
            elif isinstance(table, ValuesTable):
                self.read_row(line)
            else:
                table.untested.append(line.number)
            return
        if self.verdict(line).column is None or (isinstance(table, Paragraph) and line.blank):
            self.end_table()
            return
        if isinstance(table, Paragraph):
            # Only a header over a row of dashes may start a table in it.
            below = self.after(line)
            if not (below and is_dashes(split(below.text)) and self.read_header(line)):
                self.text(line)
            return
        if table:
            if self.in_table(line):
                return
            self.end_table()
        if line.blank or self.read_header(line):
            return
        self.text(line)

    def read_header(self, line):
        """Opens the table that LINE heads, if it heads one, and says whether
        it does."""
        text = line.expanded
        start = opening(text)
        content = text[start.content :]
        cells = split(content) or [(content.strip(" "), len(content))]
        names = [cell for cell, _ in cells]
        below = self.after(line)
        dashes = below and split(below.expanded[opening(below.expanded).content :])
        first = below is not None and below.text.startswith("|")
        shaped = content.startswith("|") or is_dashes(dashes)
        if not (shaped and any(names_answer(name, self.labels) for name in names)):
            return self.other_table(line, start, content, cells)
        problems = []
        held = holder(self.verdict(line))
        if held:
            problems.append(held.block.header_in(held.since, held.how))
        dashes_right = is_dashes(dashes) and len(dashes) == len(cells)
        if start.markers or not line.text.startswith("|"):
            problems.append(BOTH_AT if dashes_right and not first else HEADER_AT)
        elif dashes_right and not first:
            problems.append(DASHES_AT)
        if not dashes_right:
            problems.append(HEADER_DASHES.format(width=len(cells)))
        before = self.before(line)
        if before is not None and not before.blank:
            problems.append(HEADER_AFTER)
        if names[: len(COLUMNS)] != COLUMNS or len(names) > len(COLUMNS) + 1:
            wrong = wrong_names(names)
            problems.append(f"{HEADER_NAMES}: {wrong}" if wrong else HEADER_NAMES)
        at = line.number + 1 if is_dashes(dashes) else None
        if problems:
            failure = self.fail(line, f"{HEADER_IS}: " + "; ".join(problems))
            self.table = BrokenTable(failure, at)
        else:
            self.table = ValuesTable(line.number, len(cells), at)
        return True

    def other_table(self, line, start, content, cells):
        """Opens another table at LINE, if GitHub surely shows one there, and
        says whether it does."""
        before, below = self.before(line), self.after(line)
        if below is None or not (self.verdict(line).certain and (before is None or before.blank)):
            return False
        ways = layouts(start)
        if not ways or any(past >= 4 for _, past in ways) or BLOCK_START.match(content):
            return False
        rest = rests(ways, below.expanded)
        if rest is None or not self.verdict(below).certain or LIST_MARKER.match(rest):
            return False
        # cmark-gfm makes no table of lines that a form feed or the like starts.
        if controlled(content) or controlled(rest):
            return False
        dashes = split(rest)
        if not is_dashes(dashes):
            return False
        if len(dashes) != len(cells):
            # Where a form feed or a vertical tab may make a cell, their counts are not certain.
            if split(content) and not any(ch in content + rest for ch in "\v\f"):
                width = DASHES_WIDTH.format(count=len(dashes), line=line.number, width=len(cells))
                self.fail(below, width)
                self.table = Paragraph()
            return False
        self.table = OtherTable(line.number, len(cells), ways, line.number + 1)
        return True

    def in_table(self, line):
        """Reads LINE as a row of the other table open, and says whether it
        is one."""
        table = self.table
        if line.number == table.dashes:
            return True
        text = line.expanded
        rest = rests(table.ways, text)
        if not (rest and self.verdict(line).certain) or BLOCK_START.match(rest) or lone_bar(rest):
            return False
        content = text[len(text) - len(rest) :]
        cells = split(content)
        if cells and self.pasted(line, cells):
            self.table = BrokenTable(self.fail(line, PASTED), self.dashes_after(line))
        elif cells and len(cells) > table.width:
            mend = VALUES_MEND if looks_like_a_row([content], self.labels) else PLAIN_MEND
            self.fail(line, cells_of(table, content, cells) + mend)
        elif any(looks_like_a_row([cell], self.labels) for cell, _ in cells or [(content, 0)]):
            self.fail(line, CELL_ROW)
        return True

    def pasted(self, line, cells):
        """Whether LINE, of CELLS, in a table, is a values table's header:
        it names three answers or more, or names one after a, b and c, or
        with a row of dashes under it."""
        names = [normal(cell, self.labels).lower() for cell, _ in cells]
        answers = {found for name in names for found in NAMES_ANSWER.findall(name)}
        dashes = self.dashes_after(line) is not None
        return len(answers) >= 3 or answers and (names[:3] == VALUES or dashes)

    def dashes_after(self, line):
        """The line after LINE, if it is a row of dashes."""
        below = self.after(line)
        return below.number if below is not None and is_dashes(split(below.text)) else None

    def end_table(self):
        table = self.table
        if isinstance(table, BrokenTable) and table.untested:
            table.failure.problem += UNTESTED.format(lines=lines_named(table.untested))
        self.table = None

    def read_row(self, line):
        """Reads LINE, a row of the values table open."""
        table = self.table
        if lone_bar(line.text):
            self.table = BrokenTable(self.fail(line, LONE_BAR))
            return
        if not line.text.startswith("|"):
            self.table = BrokenTable(self.fail(line, self.no_row(line)))
            return
        cells = split(line.text)
        if self.pasted(line, cells):
            self.table = BrokenTable(self.fail(line, PASTED), self.dashes_after(line))
            return
        if is_dashes(cells):
            self.fail(line, DASHES_ROW)
            return
        if len(cells) != table.width:
            mend = CELLS_MEND.format(width=table.width)
            if table.width > len(COLUMNS):
                mend += NOTE_MEND
            self.fail(line, cells_of(table, line.text, cells) + mend)
            return
        texts = [less_comments(cell).strip(" \t") for cell, _ in cells]
        read = [read_value(column, text) for column, text in zip(VALUES, texts)]
        read += [read_digit(column, text) for column, text in zip(DIGITS, texts[3:])]
        if any(looks_like_a_row([note], self.labels) for note, _ in cells[len(COLUMNS) :]):
            self.fail(line, CELL_ROW)
        wrongs = [each for each in read if isinstance(each, Wrong)]
        if wrongs:
            self.fail(line, told(wrongs))
            return
        values, digits = read[:3], "".join(str(digit) for digit in read[3:])
        row = self.rows.setdefault(tuple(values), Row(*values, digits))
        if row.digits != digits:
            self.fail(line, TWICE.format(a=row.a, b=row.b, c=row.c, line=row.lines[0]))
            return
        row.lines.append(line.number)

    def no_row(self, line):
        """What is wrong with LINE, in a values table, which does not start
        with |, and how to mend it."""
        first = line.text.lstrip(" \t")[:1]
        if first == "|":
            return INDENTED
        if first and not first.isascii():
            return NOT_A_BAR.format(what=described(first))
        expanded = line.expanded
        if looks_like_a_row([expanded, expanded[opening(expanded).content :]], self.labels):
            return ROW_NOT_AT
        return NOT_A_ROW

    def text(self, line):
        """Reads LINE, which GitHub shows as text, raw HTML or code: fails it
        if it reads as a row of values, whether or not what starts it is a
        quote's or a list's, or if a comment starts in it that does not end
        on it."""
        verdict = self.verdict(line)
        shown = line.text[verdict.column :].expandtabs(4)
        if verdict.as_text and opens_comment(shown):
            self.fail(line, OPEN_COMMENT)
        # Where raw HTML holds it, what a browser shows of it.
        raw = [held for held in verdict.held if held.how == RAW]
        browsed = [browse(shown, held.block.browser)[0] for held in raw]
        readings = [shown, shown[opening(shown).content :]]
        if not looks_like_a_row(readings, self.labels, browsed):
            return
        if not verdict.as_text:
            code = next(held for held in verdict.held if held.how == CODE)
            self.fail(line, code.block.row_in(code.since, code.how))
            return
        before = self.before(line)
        while before is not None and before.blank:
            before = self.before(before)
        closed = self.verdict(before).closes if before is not None else ()
        problems = [held.block.row_in(held.since, held.how) for held in raw]
        problems += [held.block.row_after(held.since, before) for held in closed]
        self.fail(line, next((problem for problem in problems if problem), ELSEWHERE))


def holder(verdict):
    """The block that may hold a line, for what a values header there is
    told: raw HTML that shows it as text, the earliest first, then a block
    that shows it as code, then one that hides it."""
    text = [held for held in verdict.held if held.how == RAW]
    if text:
        return min(text, key=lambda held: held.since)
    return next((held for how in (CODE, HIDDEN) for held in verdict.held if held.how == how), None)


def wrong_names(names):
    """What is wrong with NAMES as a values table's header, or nothing: all
    of it at once, where a few cells are wrong, or what to do for them
    all."""
    count = len(COLUMNS)
    if names[:count] == COLUMNS and len(names) <= count + 1:
        return ""
    wrong = [
        f"cell {at + 1} is {quoted(name)}{holding(name)}, where {column} belongs"
        for at, (name, column) in enumerate(zip(names, COLUMNS))
        if name != column
    ]
    shown = [normal(name).lower() for name in names[:count]]
    if shown == COLUMNS and len(names) <= count + 1:
        return "; ".join([*wrong, PLAINLY] if len(wrong) <= FEW else [PLAINLY])
    if len(names) < count:
        missing = COLUMNS[len(names) :]
        wrong.append(f"it has no cell for {listed(missing)}")
    elif len(names) > count + 1:
        wrong.append(f"it has {len(names)} cells")
    mistakes = sum(1 for name, column in zip(names, COLUMNS) if name != column)
    mistakes += abs(len(names) - count) if len(names) < count else len(names) > count + 1
    return "; ".join(wrong) if mistakes <= FEW else ""


def listed(words):
    """WORDS as a list in a sentence."""
    return words[0] if len(words) == 1 else ", ".join(words[:-1]) + f" and {words[-1]}"


def cells_of(table, text, cells):
    """How many CELLS, the cells of TEXT, a row of TABLE has, and what GitHub
    drops of them past its header's."""
    said = CELLS.format(count=len(cells), header=table.header, width=table.width)
    if len(cells) <= table.width:
        return said
    rest = text[cells[table.width - 1][1] + 1 :].strip(" \t")
    if rest.endswith("|") and not rest.endswith("\\|"):
        rest = rest[:-1].rstrip(" \t")
    return said + (DROPS.format(rest=visible(rest)) if rest else DROPS_EMPTY)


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
