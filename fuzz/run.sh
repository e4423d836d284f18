#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each of
# them for the given number of seconds (default 600), seeded from the test
# fixtures and from the writers' output for a few scenarios. Corpora grow in
# fuzz/corpus/<target>/; inputs that crash land in fuzz/findings/<target>/.
# Installs clang and its fuzzer runtime first when they are missing.
#   sh fuzz/run.sh [seconds] [target...]
set -eu

missing=""
for package in clang libclang-rt-14-dev cmake ninja-build; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=${*:-"fuzz_pc_reader fuzz_amiga_reader fuzz_roundtrip fuzz_findings"}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j2
seeds=$build/seeds
mkdir -p "$seeds"
"$build/make_seeds" "$seeds"
cat "$here/pc.dict" "$here/amiga.dict" >"$build/roundtrip.dict"

for target in $targets; do
    corpus=$here/corpus/$target
    findings=$here/findings/$target
    mkdir -p "$corpus" "$findings"
    dict=
    case $target in
        fuzz_pc_reader) dict=-dict=$here/pc.dict ;;
        fuzz_amiga_reader) dict=-dict=$here/amiga.dict ;;
        fuzz_roundtrip | fuzz_findings) dict=-dict=$build/roundtrip.dict ;;
    esac
    echo "== $target for $seconds s"
    nice -n 10 "$build/$target" "$corpus" "$root/tests/fixtures" "$seeds" $dict \
        -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/"
done
