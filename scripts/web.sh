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
igate_install_missing "${IGATE_WEB_PACKAGES[@]}"
if ! command -v npm >/dev/null; then
    igate_install_missing npm
fi

# Debian's Emscripten runs its JavaScript optimizer with Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f build-web/build.ninja ]; then
    emcmake cmake -S web -B build-web -G Ninja >/dev/null
fi
cmake --build build-web --parallel 2 --target igate-page igate-single

gz_size() { gzip -9 -c "$@" | wc -c; }
page_bytes=$(cat build-web/page/*.html build-web/page/*.js build-web/page/*.css build-web/page/*.wasm | gzip -9 | wc -c)
echo "Page with its WebAssembly: $((page_bytes / 1024)) KiB compressed (gzip -9)"
echo "One-file page: build-web/igate-config.html ($(( $(gz_size build-web/igate-config.html) / 1024 )) KiB compressed)"

[ "${1:-}" = "--build-only" ] && exit 0
port=${1:-${PORT:-8080}}
echo "Serving the page on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/page "$port"
