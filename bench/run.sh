#!/usr/bin/env bash
# Start-up cost of answers: user-space instructions per run as callgrind
# counts them, their excess over a floor program, the installed size, and peak
# memory. The floor is a static C program that makes the same seven writes
# and nothing else; the static PIE and dynamic builds are there to show what
# the default static link saves, and a static build with clang++ and LLVM's
# libc++, where clang++ can link a static program with it, what the C++
# library's start-up costs.
#
# Every program runs with an empty environment and from its own folder, as
# ./NAME: glibc's start-up reads each environment variable, and the path a
# program is started by moves its stack, so the counts are the same from any
# shell and any checkout (on the same kind of CPU: glibc reads the caches'
# sizes through cpuid, vendor by vendor).
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$bench")
out=$root/build/bench
mkdir -p "$out"

# Builds answers one way and installs it as the README says, stripped.
build() {
    local name=$1
    shift
    cmake -S "$root" -B "$out/$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
    cmake --build "$out/$name" >/dev/null
    cmake --install "$out/$name" --strip --prefix "$out/$name/prefix" >/dev/null
}
build static
build static-pie -DANSWERS_STATIC=OFF "-DCMAKE_EXE_LINKER_FLAGS=-static-pie -Wl,--gc-sections"
build dynamic -DANSWERS_STATIC=OFF
# The libc++ row needs clang++ to link a static program with libc++, from
# whichever version of its packages the machine has.
libcxx=no
if echo 'int main() {}' | clang++ -x c++ -stdlib=libc++ -static -o "$out/libcxx-check" - \
    >/dev/null 2>&1; then
    libcxx=yes
    build libcxx -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
        -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++
else
    echo 'no libc++ row: clang++ cannot link a static program with -stdlib=libc++' >&2
fi
mkdir -p "$out/floor"
cc -O2 -static -s -o "$out/floor/floor" "$bench/floor.c"

valgrind=$(command -v valgrind)
# Runs the program PATH as ./NAME from its folder, with nothing in its
# environment.
run_bare() {
    local path=$1
    shift
    (cd "$(dirname "$path")" && env -i "$@" "./$(basename "$path")")
}

instructions() {
    run_bare "$1" "$valgrind" --tool=callgrind --callgrind-out-file=/dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

peak_kib() {
    run_bare "$1" /usr/bin/time -f %M -o "$out/peak" >/dev/null
    cat "$out/peak"
}

floor=$(instructions "$out/floor/floor")
row() {
    local n
    n=$(instructions "$2")
    printf '| %-26s | %12s | %14s | %15s | %14s |\n' "$1" "$n" "$((n - floor))" \
        "$(stat -c %s "$2")" "$(peak_kib "$2")"
}

echo '| program                    | instructions | over the floor | installed bytes | peak RSS (KiB) |'
echo '|----------------------------|-------------:|---------------:|----------------:|---------------:|'
row 'answers (static, default)' "$out/static/prefix/bin/answers"
row 'answers (static PIE)' "$out/static-pie/prefix/bin/answers"
row 'answers (dynamic)' "$out/dynamic/prefix/bin/answers"
if [[ $libcxx == yes ]]; then
    row 'answers (static, libc++)' "$out/libcxx/prefix/bin/answers"
fi
row 'floor (static C, 7 writes)' "$out/floor/floor"
row /bin/true /bin/true
