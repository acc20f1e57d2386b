#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Options are passed on to the game
# (see `scripts/play.sh --help`).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${STICKGUARD_BUILD_DIR:-$root/build}"

# The help needs no fresh build: a game that is already built prints it at once.
for argument in "$@"; do
    if [[ "$argument" == "--help" || "$argument" == "-h" ]] && [[ -x "$build/stickguard" ]]; then
        exec "$build/stickguard" --help
    fi
done

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSTICKGUARD_BUILD_TESTS=OFF -DSTICKGUARD_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target stickguard
exec "$build/stickguard" "$@"
