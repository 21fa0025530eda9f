'use strict';
// The page's load time: node test/measure.js PAGE_DIR SINGLE_FILE [RUNS]
// (scripts/web.sh prints its size). Load: from navigation
// start to the page being usable (boxes built, buttons wired; the
// WebAssembly core compiled and running), median of RUNS loads in headless
// Chromium from a local server. Also tells whether the one-file page opened
// from disk has Web Serial.
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const [pageDir, singleFile, runsText] = process.argv.slice(2);
const runs = Number(runsText || 15);

(async () => {
  const dir = path.resolve(pageDir);
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname;
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
    if (!file.startsWith(dir) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'igate-web-measure-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`],
  });
  const times = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.igatePage !== undefined);
    times.push(await page.evaluate(() => window.igatePage.ready));
    if (process.env.MEASURE_DETAIL) {
      console.log(await page.evaluate(() => JSON.stringify({
        dcl: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
        core: Number(document.documentElement.dataset.ready), ready: window.igatePage.ready })));
    }
    await page.close();
  }
  times.sort((a, b) => a - b);
  const page = await browser.newPage();
  await page.goto(`file://${path.resolve(singleFile)}`);
  await page.waitForFunction(() => window.igatePage !== undefined);
  const fileSerial = await page.evaluate(() => 'serial' in navigator && window.isSecureContext);
  const fileReady = await page.evaluate(() => window.igatePage.ready);
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  console.log(`load to usable: median ${times[times.length >> 1].toFixed(0)} ms, `
    + `min ${times[0].toFixed(0)}, max ${times[times.length - 1].toFixed(0)} (${runs} loads, no cache)`);
  console.log(`one-file page from file://: usable after ${fileReady.toFixed(0)} ms; `
    + `Web Serial ${fileSerial ? 'present' : 'absent'}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
