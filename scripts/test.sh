#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test through
# CTest (unit, scenario and e2e). Extra arguments go to ctest (for example `-L unit`).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${STICKGUARD_BUILD_DIR:-$root/build-test}"

bash "$root/scripts/install-deps.sh" --tests
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTICKGUARD_BUILD_TESTS=ON -DSTICKGUARD_BUILD_BENCH=ON -DSTICKGUARD_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
