#!/bin/sh
# Stands in for valgrind under ctest -T memcheck. ctest names one log file for
# the test and every process it starts, so their reports would interleave
# mid-line: each process gets a report of its own here (valgrind's %p is its
# process ID), and the reports are joined into ctest's file once the test has
# ended, and shown when it failed.
set -u
case ${1-} in
--log-file=*) log=${1#--log-file=} ;;
*)
    echo "usage: $0 --log-file=FILE [valgrind option]... program [argument]..." >&2
    exit 2
    ;;
esac
shift

# Not into prlimit, and so not into the program it becomes: a file size limit
# would apply to valgrind's own reports too, and end valgrind itself.
status=0
valgrind --log-file="$log.%p" --trace-children-skip='*/prlimit' "$@" || status=$?
: >"$log"
for report in "$log".*; do
    [ -e "$report" ] || continue
    cat "$report" >>"$log"
    if [ "$status" -ne 0 ]; then
        cat "$report" >&2
    fi
    rm -f "$report"
done
exit "$status"
