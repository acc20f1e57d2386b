#!/usr/bin/env bash
# Kills a scripted play-through at random moments and checks after each kill that the store holds one
# complete save: every key a finished run saves, all from the same save (each save writes its own
# number into several fields, which must agree), or no save yet when the kill came before the first.
#
#   scripts/soak.sh [N] [PARALLEL]     N kills (default 100), PARALLEL at a time (default 4)
#
# Uses the build of scripts/test.sh (build-test), or STICKGUARD_BINARY. Prints one line per failed
# kill and a summary; the exit status is 1 when any kill left anything but one complete save.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${STICKGUARD_BINARY:-$root/build-test/stickguard}"
kills="${1:-100}"
parallel="${2:-4}"
[ -x "$binary" ] || { echo "soak: no game at $binary (run scripts/test.sh first)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/stickguard-soak.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The play-through: 150 saves, each marked with its number, from pauses and from the autosave.
script="$work/play.txt"
{
    for save in $(seq 1 150); do
        echo "set playerCash $save"
        echo "set playerLevel $save"
        echo "set skillPoints $save"
        echo "set actualExperience $save"
        if [ $((save % 5)) -ne 0 ]; then
            echo "pause"
            echo "resume"
        fi
        # Every fifth save comes from the minute's autosave instead of a pause.
        if [ $((save % 5)) -eq 0 ]; then
            echo "tick 3601"
        else
            echo "tick 20"
        fi
    done
    echo "quit"
} > "$script"

# A finished run gives the full set of saved keys.
reference="$work/reference"
"$binary" --headless --data-dir "$reference" --clock 1800000000 --seed 1 --script "$script" >/dev/null
echo prefs | "$binary" --headless --data-dir "$reference" --clock 1800000000 2>/dev/null | cut -f1 | sort > "$work/keys"
full=$(wc -l < "$work/keys")
# How long a run takes, so that kills land anywhere in it (start-up included).
start=$(date +%s%N)
"$binary" --headless --data-dir "$work/timing" --clock 1800000000 --seed 1 --script "$script" >/dev/null
duration_ms=$(( ( $(date +%s%N) - start ) / 1000000 + 20 ))

# One kill: run, SIGKILL after a random delay, then read the store back and judge it.
one_kill() {
    local n=$1 dir="$work/run$1"
    local delay_us=$(( (RANDOM * 32768 + RANDOM) % (duration_ms * 1000) ))
    "$binary" --headless --data-dir "$dir" --clock 1800000000 --seed "$n" --script "$script" >/dev/null 2>&1 &
    local pid=$!
    sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local prefs
    prefs="$(echo prefs | "$binary" --headless --data-dir "$dir" --clock 1800000000 2>"$dir.err")" || {
        echo "kill $n at ${delay_us}us: the store could not be read back: $(head -c 300 "$dir.err")"
        return 1
    }
    local keys marks
    keys=$(printf '%s\n' "$prefs" | cut -f1 | sort)
    if [ -z "$(comm -13 <(echo checkTime) <(printf '%s\n' "$keys") | grep -v '^$' || true)" ]; then
        echo "none"  # killed before the first save landed
        rm -rf "$dir" "$dir.err"
        return 0
    fi
    if [ "$keys" != "$(cat "$work/keys")" ]; then
        echo "kill $n at ${delay_us}us: keys differ from a complete save: $(diff <(printf '%s\n' "$keys") "$work/keys" | head -5 | tr '\n' ' ')"
        return 1
    fi
    marks=$(printf '%s\n' "$prefs" | awk -F'\t' '$1=="actualCash"||$1=="playerLevel"||$1=="skillPoints"||$1=="actualExperience"{print $3}' | sort -u)
    if [ "$(printf '%s\n' "$marks" | wc -l)" -ne 1 ]; then
        echo "kill $n at ${delay_us}us: fields from different saves: $(echo $marks)"
        return 1
    fi
    echo "save $marks"
    rm -rf "$dir" "$dir.err"
}
export -f one_kill
export binary script work duration_ms

results="$work/results"
seq 1 "$kills" | xargs -P "$parallel" -I{} bash -c 'one_kill {}' > "$results" 2>&1 || true
failed=$(grep -c '^kill ' "$results" || true)
nosave=$(grep -c '^none$' "$results" || true)
saved=$(grep -c '^save ' "$results" || true)
grep '^kill ' "$results" || true
echo "soak: $kills kills over a ${duration_ms} ms play-through ($full saved keys): $saved left one complete save, $nosave came before the first save, $failed left anything else"
[ "$failed" -eq 0 ]
