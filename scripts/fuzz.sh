#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS (default 60) from
# its seed corpus in tests/fuzz/corpus/NAME. New inputs the fuzzer finds go to build-fuzz/corpus/NAME
# (not committed); a crash leaves its input in build-fuzz/findings/NAME. Extra arguments go to every
# target (for example -runs=10000000 or -jobs=2). FUZZ_TARGETS="a b" runs only those.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${STICKGUARD_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true

# STICKGUARD_FUZZ_SKIP_BUILD=1 runs the targets already in the build directory as they are.
if [ "${STICKGUARD_FUZZ_SKIP_BUILD:-0}" != "1" ]; then
    bash "$root/scripts/install-deps.sh"
    if ! command -v clang++ >/dev/null || [ ! -e "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
        sudo_cmd=()
        [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
        export DEBIAN_FRONTEND=noninteractive
        "${sudo_cmd[@]}" apt-get update -qq
        "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DSTICKGUARD_FUZZ=ON -DSTICKGUARD_BUILD_TESTS=OFF -DSTICKGUARD_BUILD_BENCH=OFF -DSTICKGUARD_BUILD_SDL=OFF
    cmake --build "$build" -j "$(nproc)"
fi

# The targets' scratch files (content they write per input) live here and go at the end.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/stickguard-fuzz.XXXXXX")"
[ -d /dev/shm ] && { rmdir "$scratch"; scratch="$(mktemp -d /dev/shm/stickguard-fuzz.XXXXXX)"; }
trap 'rm -rf "$scratch"' EXIT
export STICKGUARD_FUZZ_SCRATCH="$scratch"

targets="${FUZZ_TARGETS:-$(sed -n 's/^    \(fuzz_[a-z0-9_]*\).*/\1/p' "$root/tests/fuzz/CMakeLists.txt")}"
[ -n "$targets" ] || { echo "!! no fuzz targets listed in tests/fuzz/CMakeLists.txt" >&2; exit 1; }
status=0
for target in $targets; do
    if [ ! -x "$build/tests/fuzz/$target" ] || [ ! -d "$root/tests/fuzz/corpus/$target" ]; then
        echo "!! $target: no such target (no $build/tests/fuzz/$target or no seed corpus)"
        status=1
        continue
    fi
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "== $target: $seconds s"
    # The committed seeds are read, new inputs are written to the build's corpus only.
    set +e
    ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "$@" \
        "$corpus" "$root/tests/fuzz/corpus/$target" 2>&1 |
        { grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|fuzz check failed|artifact_prefix|Test unit written)" || true; }
    exit_code=${PIPESTATUS[0]}
    set -e
    if [ "$exit_code" -ne 0 ]; then
        echo "!! $target: the fuzzer exited with status $exit_code"
        status=1
    fi
    # Any one finding of any kind fails the run, named by its file.
    for finding in "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-*; do
        [ -e "$finding" ] || continue
        echo "!! $target: finding $finding"
        status=1
    done
done
exit $status
