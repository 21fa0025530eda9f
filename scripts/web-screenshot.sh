#!/usr/bin/env bash
# Takes the README's picture of the browser page, docs/web-monitor.png: the
# page in headless Chromium after a read from igate-sim, with the device
# monitor watching (the end-to-end test of the monitor, stopped there for the
# picture). The tests themselves leave their picture in build-web/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel 2 --target igate-sim
(cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
E2E_ONLY='the device monitor: lines' \
    node web/test/e2e.js build-web/page build/igate-sim '' docs/web-monitor.png
echo "Wrote docs/web-monitor.png"
