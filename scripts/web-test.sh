#!/usr/bin/env bash
# The browser page's tests: installs what is missing (Debian packages, and
# puppeteer-core from npm without any browser download), builds the page,
# runs the libraries' tests and the page's own, built with Emscripten, under
# Node, then the end-to-end tests in Debian's headless Chromium and Firefox
# ESR against igate-sim (built in build/ from the desktop sources). Leaves a
# screenshot of the page after a read in build-web/web-after-read.png (and
# -firefox.png). scripts/web-screenshot.sh takes the README's picture.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
igate_install_missing "${IGATE_BUILD_PACKAGES[@]}" "${IGATE_WEB_PACKAGES[@]}"
if ! command -v npm >/dev/null; then
    igate_install_missing npm
fi

bash scripts/web.sh --build-only
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --build build-web --parallel 2
ctest --test-dir build-web --output-on-failure

if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel 2 --target igate-sim

(cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node web/test/e2e.js build-web/page build/igate-sim build-web/web-after-read.png
# The same tests in Firefox ESR, over WebDriver BiDi.
E2E_BROWSER=firefox node web/test/e2e.js build-web/page build/igate-sim \
    build-web/web-after-read-firefox.png
node web/test/measure.js build-web/page build-web/igate-config.html 15
