#!/usr/bin/env bash
# Installs the Debian packages Stickguard needs to build, run and test. Idempotent: it asks apt-get
# only for the packages that are missing, and does nothing when all are there.
#
# --tests also installs what only the tests use: Mono's C# compiler and runtime, the .NET reference
# implementation against which the cloud saved game's binary format is checked.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libbox2d-dev libsqlite3-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "${1:-}" = "--tests" ]; then
    packages+=(mono-mcs mono-runtime)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# One line says what is installed; apt's and dpkg's progress goes to a log file, shown only when the
# install fails.
log="${TMPDIR:-/tmp}/stickguard-install-deps.log"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: ${#missing[@]} Debian packages are missing and installing them needs root; run as root:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        echo "(or install sudo and run this again)" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
echo "Installing ${#missing[@]} Debian packages: ${missing[*]} (log: $log)"
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo_cmd[@]}" apt-get update -qq &&
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps: installing the packages failed; apt-get's output is above and in $log" >&2
    exit 1
fi
