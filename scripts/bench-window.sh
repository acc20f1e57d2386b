#!/usr/bin/env bash
# Measures the windowed game as a player runs it: in a real X window (a private Xvfb display), the
# whole process tree's CPU share of one core and its PSS, with peer_cpu.py (warm-up, then a window of
# seconds), once at the idle menu and once during a scripted series (xdotool presses Enter to start a
# series and Space to raise the shield, again and again); and the time from start to the first
# presented frame (the game's "first frame presented" log line), the median of a few starts. Every
# run starts as a returning player: the first start's welcome panel is already closed.
#
#   bash scripts/bench-window.sh [-- GAME_ARGS...]
#
# With BENCH_PANELS=1 it also measures the menu with each panel of the menu row open (the player at
# level 20, so that every entry is there; the entry is clicked once the window is up, and the pointer
# then rests in a corner) and a fight running (a player who blocks every blow and strikes softly, so
# that the fight runs until its turns are up, about 22 s: its warm-up is 4 s and its window 15 s).
# With BENCH_LONG=600 it also plays a ten-minute series and samples its PSS every 30 s.
#
# Environment: STICKGUARD_GAME (the executable; default build-test/stickguard, built if missing),
# BENCH_WARMUP and BENCH_WINDOW (seconds; default 15 and 30), BENCH_STARTS (default 5),
# BENCH_PANELS (default 0), BENCH_LONG and BENCH_SAMPLE (a long series, see below; default none),
# PEER_CPU (default /work/shared/tools/peer_cpu.py, else tools/peer_cpu.py).
# Needs Debian's xvfb and xdotool (installed when missing and running as root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${STICKGUARD_BUILD_DIR:-$root/build-test}"
game="${STICKGUARD_GAME:-$build/stickguard}"
warmup="${BENCH_WARMUP:-15}"
window="${BENCH_WINDOW:-30}"
starts="${BENCH_STARTS:-5}"
peer_cpu="${PEER_CPU:-/work/shared/tools/peer_cpu.py}"
[[ -f "$peer_cpu" ]] || peer_cpu="$root/tools/peer_cpu.py"
game_args=()
if [[ "${1:-}" == "--" ]]; then
    shift
    game_args=("$@")
fi

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    if [[ $(id -u) -eq 0 ]]; then
        apt-get install -y --no-install-recommends xvfb xdotool >/dev/null
    else
        echo "bench-window: needs xvfb and xdotool (apt-get install xvfb xdotool)" >&2
        exit 2
    fi
fi
if [[ ! -f "$peer_cpu" ]]; then
    echo "bench-window: peer_cpu.py not found (set PEER_CPU)" >&2
    exit 2
fi
if [[ ! -x "$game" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target stickguard >/dev/null
fi

work="$(mktemp -d)"
xvfb_pid=""
driver_pid=""
cleanup() {
    [[ -n "$driver_pid" ]] && kill "$driver_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so that nothing else draws or types into it.
display=""
for number in $(seq 90 140); do
    if [[ ! -e "/tmp/.X11-unix/X$number" && ! -e "/tmp/.X$number-lock" ]]; then
        display=":$number"
        break
    fi
done
[[ -n "$display" ]] || { echo "bench-window: no free X display" >&2; exit 2; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break
    sleep 0.1
done
export DISPLAY="$display"
export SDL_AUDIODRIVER=dummy

# Start to first frame: the time from starting the process to its log line saying the first frame
# was presented, measured by this script's clock.
first_frame() {
    local log="$work/start.log"
    local begin end
    rm -f "$log"
    local data
    data="$(fresh_data)"
    begin=$(date +%s%N)
    "$game" --data-dir "$data" "${game_args[@]}" 2>"$log" &
    local pid=$!
    for _ in $(seq 2000); do
        if grep -q "first frame presented" "$log" 2>/dev/null; then
            end=$(date +%s%N)
            break
        fi
        sleep 0.002
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ -n "${end:-}" ]] && echo $(( (end - begin) / 1000000 )) || echo "none"
}

# A player who has started the game before: the welcome panel of the first start is closed (headless,
# through the automation driver), the game has run once in a window, and every run starts from a copy
# of that data directory.
seed="$work/seed"
mkdir -p "$seed"
printf 'tick 2\npress welcomePanel/closeButton\ntick 2\nquit\n' |
    "$game" --headless --data-dir "$seed" "${game_args[@]}" >/dev/null 2>&1 || true
# One windowed start fills the player's caches (rasterised pictures), as any earlier start would.
"$game" --data-dir "$seed" "${game_args[@]}" >/dev/null 2>&1 &
warm_pid=$!
sleep 3
kill "$warm_pid" 2>/dev/null || true
wait "$warm_pid" 2>/dev/null || true
fresh_data() {
    local data
    data="$(mktemp -d "$work/data.XXXX")"
    cp -a "$seed/." "$data/"
    echo "$data"
}

# peer_cpu.py runs one command; this one starts the game with a fresh copy of the data directory.
launcher="$work/launch.sh"
{
    echo '#!/usr/bin/env bash'
    printf 'data="$(mktemp -d %q)"; cp -a %q "$data/"\n' "$work/data.XXXX" "$seed/."
    printf 'exec %q --data-dir "$data"' "$game"
    for argument in "${game_args[@]}"; do printf ' %q' "$argument"; done
    echo
} >"$launcher"
chmod +x "$launcher"

echo "game: $game ${game_args[*]}"
echo "display: $display (Xvfb 1920x1080), audio: SDL dummy driver"
renderer_line="$("$game" --data-dir "$(fresh_data)" "${game_args[@]}" 2>&1 &
    pid=$!; sleep 2; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null)" || true
echo "$renderer_line" | grep -iE "renderer|first frame" | sed 's/^/log: /' || true

read -r idle_cpu idle_pss < <(python3 "$peer_cpu" "$warmup" "$window" -- "$launcher")
echo "idle menu:  cpu ${idle_cpu} % of one core, pss ${idle_pss} MB (peer_cpu.py $warmup $window)"

# The series: once the window exists, Enter starts a series (or the next one after the stickman
# fell) and Space raises the shield, a few times a second, until driver_pid is killed.
play_series() {
    (
        for _ in $(seq 100); do
            wid="$(xdotool search --name '^Stickguard$' 2>/dev/null | head -n 1)" && [[ -n "$wid" ]] && break
            sleep 0.1
        done
        xdotool windowfocus --sync "$wid" 2>/dev/null || true
        while true; do
            xdotool key --clearmodifiers Return 2>/dev/null || true
            sleep 0.15
            xdotool key --clearmodifiers space 2>/dev/null || true
            sleep 0.15
        done
    ) &
    driver_pid=$!
}
play_series
read -r series_cpu series_pss < <(python3 "$peer_cpu" "$warmup" "$window" -- "$launcher")
kill "$driver_pid" 2>/dev/null || true
wait "$driver_pid" 2>/dev/null || true
driver_pid=""
echo "series:     cpu ${series_cpu} % of one core, pss ${series_pss} MB (peer_cpu.py $warmup $window)"

# A player further on, seeded headless: SETUP (driver commands) runs on a copy of the seed. Prints
# the data directory.
seed_with() {
    local data
    data="$(mktemp -d "$work/player.XXXX")"
    cp -a "$seed/." "$data/"
    printf '%s\ntick 2\nquit\n' "$1" | "$game" --headless --data-dir "$data" "${game_args[@]}" >/dev/null 2>&1 || true
    echo "$data"
}

# Starts the game on a copy of DATA under peer_cpu.py, clicks the control NAME once the window is up
# and reports the CPU share and PSS over WINDOW seconds after WARMUP.
measure_after_click() {
    local name="$1" data="$2" warm="$3" span="$4"
    local box
    box="$(printf 'box %s\nquit\n' "$name" | "$game" --headless --data-dir "$(cp -a "$data" "$work/box.$$" && echo "$work/box.$$")" "${game_args[@]}" 2>/dev/null | tail -n 1)"
    rm -rf "$work/box.$$"
    local start="$work/click.sh"
    {
        echo '#!/usr/bin/env bash'
        printf 'copy="$(mktemp -d %q)"; cp -a %q "$copy/"\n' "$work/data.XXXX" "$data/."
        printf 'exec %q --data-dir "$copy"' "$game"
        for argument in "${game_args[@]}"; do printf ' %q' "$argument"; done
        echo
    } >"$start"
    chmod +x "$start"
    (
        for _ in $(seq 100); do
            wid="$(xdotool search --name '^Stickguard$' 2>/dev/null | head -n 1)" && [[ -n "$wid" ]] && break
            sleep 0.1
        done
        sleep 1
        read -r width height < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}')
        read -r bx by _ _ <<<"$box"
        # Canvas reference pixels (1920x1080, origin at the centre, y up) to window pixels.
        read -r px py < <(awk -v w="$width" -v h="$height" -v x="$bx" -v y="$by" 'BEGIN{
            s = (w / 1920 < h / 1080) ? w / 1920 : h / 1080
            printf "%d %d\n", (w - 1920 * s) / 2 + (x + 960) * s, (h - 1080 * s) / 2 + (540 - y) * s }')
        xdotool mousemove --window "$wid" "$px" "$py" click 1 2>/dev/null || true
        sleep 0.3
        xdotool mousemove --window "$wid" 2 2 2>/dev/null || true
    ) &
    driver_pid=$!
    read -r cpu pss < <(python3 "$peer_cpu" "$warm" "$span" -- "$start")
    wait "$driver_pid" 2>/dev/null || true
    driver_pid=""
    printf '%-11s cpu %s %% of one core, pss %s MB (peer_cpu.py %s %s)\n' "$name:" "$cpu" "$pss" "$warm" "$span"
}

if [[ "${BENCH_PANELS:-0}" == "1" ]]; then
    panels="$(seed_with $'set playerLevel 20\nset showedInformations 1\nset chosedClass [1,1]')"
    for entry in shopButton statisticButton trainingButton settingsButton cloudButton; do
        measure_after_click "$entry" "$panels" "$warmup" "$window"
    done
    fighter="$(seed_with $'set playerLevel 5\nset showedInformations 1\nset basicDefense 100000\nset basicAttack 1')"
    measure_after_click fightButton "$fighter" 4 15
fi

# A long series: PSS sampled every BENCH_SAMPLE seconds (default 30) over BENCH_LONG seconds. The
# player has chosen both specializations and read the fights' notice, so that no panel that asks for
# a choice stops the series as the levels come. Prints every sample, then the spread of those taken
# after the first two minutes around their median.
if [[ "${BENCH_LONG:-0}" != "0" ]]; then
    every="${BENCH_SAMPLE:-30}"
    long="$(seed_with $'set showedInformations 1\nset chosedClass [1,1]')"
    "$game" --data-dir "$long" "${game_args[@]}" >/dev/null 2>&1 &
    long_pid=$!
    play_series
    samples=()
    for (( at = every; at <= BENCH_LONG; at += every )); do
        sleep "$every"
        # PSS, and the private part of it (what no other process shares), in kB.
        read -r pss_kb private_kb < <(awk '/^Pss:/{p = $2} /^Private_(Clean|Dirty):/{u += $2}
            END {print p, u}' "/proc/$long_pid/smaps_rollup" 2>/dev/null) || break
        [[ -n "$pss_kb" ]] || break
        samples+=("$at $pss_kb")
        printf 'long series: %4d s  pss %.1f MB, private %.1f MB\n' "$at" \
            "$(awk -v k="$pss_kb" 'BEGIN{print k / 1024}')" "$(awk -v k="$private_kb" 'BEGIN{print k / 1024}')"
    done
    kill "$driver_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
    driver_pid=""
    kill "$long_pid" 2>/dev/null || true
    wait "$long_pid" 2>/dev/null || true
    printf '%s\n' "${samples[@]}" | awk '$1 > 120 { v[++n] = $2 / 1024 }
        END {
            if (n == 0) { print "long series: no samples after two minutes"; exit }
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            printf "long series: after two minutes %d samples, median %.1f MB, min %.1f (%+.1f %%), max %.1f (%+.1f %%)\n",
                n, m, v[1], (v[1] / m - 1) * 100, v[n], (v[n] / m - 1) * 100
        }'
fi

times=()
for _ in $(seq "$starts"); do times+=("$(first_frame)"); done
sorted="$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')"
median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (starts + 1) / 2 ))p")"
echo "first frame: median ${median} ms of ${starts} starts (${sorted% })"
