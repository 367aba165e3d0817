#!/usr/bin/env bash
# Start-up cost of answers, in user-space instructions per run as callgrind
# counts them (the same count on every run, however busy the machine), and in
# peak memory. The floor is a static C program that makes the same seven
# writes and nothing else; the static PIE and dynamic builds are there to show
# what the default static link saves.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$bench")
out=$root/build/bench
mkdir -p "$out"

build() {
    local name=$1
    shift
    cmake -S "$root" -B "$out/$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
    cmake --build "$out/$name" >/dev/null
}
build static
build static-pie -DANSWERS_STATIC=OFF -DCMAKE_EXE_LINKER_FLAGS=-static-pie
build dynamic -DANSWERS_STATIC=OFF
cc -O2 -static -o "$out/floor" "$bench/floor.c"

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

peak_kib() {
    /usr/bin/time -f %M -o "$out/peak" "$1" >/dev/null
    cat "$out/peak"
}

floor=$(instructions "$out/floor")
row() {
    local n
    n=$(instructions "$2")
    printf '| %-28s | %12s | %8s | %14s |\n' "$1" "$n" \
        "$(awk -v n="$n" -v f="$floor" 'BEGIN { printf "%.2f", n / f }')" "$(peak_kib "$2")"
}

echo '| program                      | instructions |  x floor | peak RSS (KiB) |'
echo '|------------------------------|-------------:|---------:|---------------:|'
row 'answers (static, default)' "$out/static/answers"
row 'answers (static PIE)' "$out/static-pie/answers"
row 'answers (dynamic)' "$out/dynamic/answers"
row 'floor (static C, 7 writes)' "$out/floor"
row /bin/true /bin/true
