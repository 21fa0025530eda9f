#!/usr/bin/env bash
# Builds the browser page into build-web/ and serves it on
# http://127.0.0.1:PORT (default 8080; a secure context, so Web Serial works)
# until stopped with Ctrl+C. Also builds build-web/igate-config.html, the
# whole page in one file to save and open from disk.
#   scripts/web.sh [PORT]
#   scripts/web.sh --build-only
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# The desktop build draws the program's icon (Qt), the page's favicon.
igate_install_missing "${IGATE_WEB_PACKAGES[@]}" "${IGATE_BUILD_PACKAGES[@]}"
if ! command -v npm >/dev/null; then
    igate_install_missing npm
fi

# Debian's Emscripten runs its JavaScript optimizer with Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The whole tree, configured with Emscripten: the Qt-free libraries, their
# tests and the page (web/). A build-web/ made from web/ alone (before the page
# was built from the tree) is set up again.
if [ -f build-web/CMakeCache.txt ] \
    && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" build-web/CMakeCache.txt; then
    rm -rf build-web
fi
cmake_args=(-DCMAKE_BUILD_TYPE=MinSizeRel)
# ccache, where installed, shares compiled objects between checkouts of the tree.
if command -v ccache >/dev/null; then
    cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
# The icon as SVG, drawn by the desktop build's own icon code.
icon_svg=data/icons/hicolor/scalable/apps/org.example.IgateConfig.svg
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]:1}" >/dev/null
fi
cmake --build build --parallel 2 --target "$icon_svg" >/dev/null
cmake_args+=("-DIGATE_PAGE_ICON=$PWD/build/$icon_svg")
if [ ! -f build-web/build.ninja ] \
    || ! grep -qx "IGATE_PAGE_ICON:FILEPATH=$PWD/build/$icon_svg" build-web/CMakeCache.txt; then
    emcmake cmake -S . -B build-web -G Ninja "${cmake_args[@]}" >/dev/null
fi
cmake --build build-web --parallel 2 --target igate-page igate-single

# What a server sends when it compresses each file: gzip -9 of every file on
# its own, added up.
gzip_kib() {
    local total=0 file
    for file in "$@"; do
        total=$((total + $(gzip -9 -c "$file" | wc -c)))
    done
    awk -v b="$total" 'BEGIN { printf "%.1f", b / 1024 }'
}
page_files=(build-web/page/*)
echo "Page: $(gzip_kib "${page_files[@]}") KiB compressed (gzip -9, ${#page_files[@]} files;" \
    "WebAssembly $(( $(wc -c < build-web/page/igate-core.wasm) / 1024 )) KiB before compression)"
echo "One-file page: build-web/igate-config.html ($(gzip_kib build-web/igate-config.html) KiB compressed)"

[ "${1:-}" = "--build-only" ] && exit 0
port=${1:-${PORT:-8080}}
echo "Serving the page on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/page "$port"
