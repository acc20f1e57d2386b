#!/usr/bin/env bash
# The game in a browser. Installs what is missing (Debian's emscripten, and the Debian source packages of
# SDL2, its font and image libraries, FreeType, libpng, zlib, Box2D and SQLite, which it builds
# for WebAssembly once, into build-web/deps), builds the game into build-web/ and serves the page on
# 127.0.0.1:8080, printing the address.
#
#   bash scripts/web.sh            install, build and serve
#   bash scripts/web.sh build      install and build only
#   bash scripts/web.sh install    install only: the Debian packages of the build and of its end-to-end
#                                  test, the source package lines, and the test's npm packages
#   bash scripts/web.sh serve      serve what is built
#   bash scripts/web.sh bench      bench_tick in WebAssembly through Node.js beside the native build
#   bash scripts/web.sh e2e        the page's end-to-end test in Debian's Chromium (builds first when
#                                  nothing is built; the desktop build's screenshots are compared when
#                                  build-test/stickguard exists); pictures and figures in build-web/e2e
#
# STICKGUARD_WEB_PORT changes the port. Nothing is downloaded at build time but Debian packages:
# emscripten's own ports (-sUSE_SDL=2 and the like) fetch from elsewhere and are not used.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${STICKGUARD_WEB_BUILD_DIR:-$root/build-web}"
deps="$build/deps"
prefix="$deps/prefix"
port="${STICKGUARD_WEB_PORT:-8080}"
jobs="$(nproc)"
if [ "$jobs" -gt 8 ]; then jobs=8; fi
# Debian's emcc finds its JavaScript tools (acorn, terser) only there.
export NODE_PATH=/usr/share/nodejs

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

install_packages() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "web: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        "${sudo_cmd[@]}" apt-get update -qq
        "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# The source packages come from Debian's deb-src lines; a machine without them gets one list file
# naming the same archive as its binary packages.
ensure_source_lines() {
    if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
    echo "web: adding Debian's source package lines"
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/stickguard-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks Debian's source package NAME (with Debian's patches) into deps/src and prints its folder.
source_of() {
    local name="$1"
    mkdir -p "$deps/src"
    local found
    found="$(find "$deps/src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -n 1)"
    if [ -z "$found" ]; then
        (cd "$deps/src" && apt-get source -qq "$name" >/dev/null 2>&1) || {
            echo "web: apt-get source $name failed" >&2
            exit 1
        }
        found="$(find "$deps/src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -n 1)"
    fi
    echo "$found"
}

# Builds one CMake library for WebAssembly into the prefix, once.
cmake_library() {
    local name="$1" source="$2"
    shift 2
    local stamp="$deps/stamps/$name"
    [ -f "$stamp" ] && return
    echo "web: building $name"
    local started=$SECONDS
    emcmake cmake -S "$source" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/logs/$name.log" 2>&1 &&
        cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/logs/$name.log" 2>&1 &&
        cmake --install "$deps/build/$name" >>"$deps/logs/$name.log" 2>&1 || {
        echo "web: building $name failed; see $deps/logs/$name.log" >&2
        exit 1
    }
    echo "web: $name built in $((SECONDS - started)) s"
    touch "$stamp"
}

build_packages=(emscripten dpkg-dev tcl nlohmann-json3-dev fonts-dejavu-core python3 gzip)

# What the end-to-end test needs: Debian's Chromium, Node.js and npm (which may come from elsewhere than
# Debian: NodeSource's nodejs carries its own npm), and the test's two npm packages.
install_e2e() {
    install_packages chromium
    command -v node >/dev/null || install_packages nodejs
    command -v npm >/dev/null || install_packages npm
    (cd "$root/web/e2e" && npm ci --no-audit --no-fund --silent)
}

build_dependencies() {
    install_packages "${build_packages[@]}"
    ensure_source_lines
    mkdir -p "$deps/stamps" "$deps/logs" "$prefix/include" "$prefix/lib"

    if [ ! -f "$deps/stamps/zlib" ]; then
        echo "web: building zlib"
        local zlib
        zlib="$(source_of zlib)"
        (cd "$zlib" && emconfigure ./configure --static --prefix="$prefix" &&
            emmake make -j "$jobs" libz.a && emmake make install) >"$deps/logs/zlib.log" 2>&1 || {
            echo "web: building zlib failed; see $deps/logs/zlib.log" >&2
            exit 1
        }
        echo "web: zlib built"
        touch "$deps/stamps/zlib"
    fi
    cmake_library libpng "$(source_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    # FreeType reads compressed fonts with the zlib above (its own copy would clash with it at link).
    cmake_library freetype "$(source_of freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    cmake_library sdl2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cmake_library sdl2-ttf "$(source_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF
    # Only what the game reads: SVG sprites (nanosvg, inside SDL_image) and PNG pictures.
    local formats=()
    for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do
        formats+=("-DSDL2IMAGE_$format=OFF")
    done
    cmake_library sdl2-image "$(source_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${formats[@]}"
    cmake_library box2d "$(source_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF

    if [ ! -f "$deps/stamps/sqlite3" ]; then
        # The amalgamation is generated by the source tree's own (native) tools, then compiled for
        # WebAssembly: one thread, no extensions loaded at run time.
        echo "web: building sqlite3"
        local sqlite generated="$deps/build/sqlite3"
        sqlite="$(source_of sqlite3)"
        mkdir -p "$generated"
        (cd "$generated" && "$sqlite/configure" --disable-tcl && make -j "$jobs" sqlite3.c &&
            emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
                -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -DSQLITE_DQS=0 &&
            emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") \
            >"$deps/logs/sqlite3.log" 2>&1 || {
            echo "web: building sqlite3 failed; see $deps/logs/sqlite3.log" >&2
            exit 1
        }
        touch "$deps/stamps/sqlite3"
    fi
    if [ ! -f "$deps/stamps/nlohmann-json" ]; then
        # Header-only: the host's package, copied where the cross build looks.
        mkdir -p "$prefix/share/cmake"
        cp -r /usr/include/nlohmann "$prefix/include/"
        cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
        touch "$deps/stamps/nlohmann-json"
    fi
}

# Google Benchmark for WebAssembly, for the tick benchmark run through Node.js (bash scripts/web.sh bench).
build_benchmark() {
    build_dependencies
    cmake_library benchmark "$(source_of benchmark)" -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF \
        -DGIT_VERSION=0.0.0 -DHAVE_STD_REGEX=ON -DHAVE_STEADY_CLOCK=ON \
        -DHAVE_THREAD_SAFETY_ATTRIBUTES=OFF
}

build_game() {
    echo "web: building the game"
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DSTICKGUARD_BUILD_TESTS=OFF -DSTICKGUARD_BUILD_BENCH=OFF >"$deps/logs/game-configure.log" 2>&1 || {
        cat "$deps/logs/game-configure.log" >&2
        exit 1
    }
    cmake --build "$build" -j "$jobs" --target stickguard_web
    echo "web: the page is $build/web/index.html"
}

serve() {
    if [ ! -f "$build/web/index.html" ]; then
        echo "web: nothing built yet; run bash scripts/web.sh build" >&2
        exit 1
    fi
    echo "web: serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 "$root/web/serve.py" --directory "$build/web" --port "$port"
}

# bench_tick's cases in the browser build's WebAssembly (through Node.js, reading the content folder
# from the disk) beside the desktop build's native ones, on the same machine.
bench() {
    build_benchmark
    build_game
    cmake --build "$build" -j "$jobs" --target bench_tick_node
    local native_build="${STICKGUARD_BUILD_DIR:-$root/build-test}"
    local filter="${BENCH_FILTER:-.}"
    echo "web: bench_tick in WebAssembly (node $(node --version))"
    # Node.js 18 and later would fetch the .wasm by URL, which fails for a file path; without its
    # fetch the module reads the file.
    node --no-experimental-fetch "$build/bench/bench_tick_node.js" --benchmark_filter="$filter" --benchmark_repetitions="${BENCH_REPETITIONS:-3}" \
        --benchmark_report_aggregates_only=true
    if [ -x "$native_build/bench/bench_tick" ]; then
        echo "web: bench_tick native ($native_build)"
        "$native_build/bench/bench_tick" --benchmark_filter="$filter" --benchmark_repetitions="${BENCH_REPETITIONS:-3}" \
            --benchmark_report_aggregates_only=true
    fi
}

e2e() {
    if [ ! -f "$build/web/index.html" ]; then
        build_dependencies
        build_game
    fi
    install_e2e
    local out="$build/e2e"
    mkdir -p "$out"
    server_log="$(mktemp)"
    python3 "$root/web/serve.py" --directory "$build/web" --port 0 >"$server_log" 2>&1 &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null || true; rm -f "$server_log"' EXIT
    local url=""
    for _ in $(seq 1 100); do
        url="$(grep -o 'http://[0-9.:]*/' "$server_log" | head -n 1 || true)"
        [ -n "$url" ] && break
        sleep 0.1
    done
    if [ -z "$url" ]; then
        echo "web: the server did not start" >&2
        cat "$server_log" >&2
        exit 1
    fi
    local desktop=()
    local desktop_build="${STICKGUARD_BUILD_DIR:-$root/build-test}"
    if [ -x "$desktop_build/stickguard" ]; then desktop=(--desktop "$desktop_build/stickguard"); fi
    node "$root/web/e2e/e2e.mjs" --url "$url" --out "$out" "${desktop[@]}"
}

case "${1:-all}" in
    build)
        build_dependencies
        build_game
        ;;
    deps)
        build_dependencies
        ;;
    install)
        install_packages "${build_packages[@]}"
        ensure_source_lines
        install_e2e
        ;;
    serve)
        serve
        ;;
    e2e)
        e2e
        ;;
    bench)
        bench
        ;;
    all)
        build_dependencies
        build_game
        serve
        ;;
    *)
        echo "usage: bash scripts/web.sh [build|deps|install|serve|e2e|bench]" >&2
        exit 2
        ;;
esac
