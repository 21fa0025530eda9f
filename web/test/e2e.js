'use strict';
// The page in the system's headless Chromium, loaded unchanged from a local
// server, with navigator.serial replaced by a test port bridged to igate-sim
// on a pseudo-terminal. Usage:
//   node test/e2e.js PAGE_DIR IGATE_SIM [SCREENSHOT [MONITOR_SCREENSHOT]]
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const tty = require('node:tty');
const puppeteer = require('puppeteer-core');

const [pageDir, simPath, screenshot, monitorShot] = process.argv.slice(2);
if (!pageDir || !simPath) {
  console.error('usage: node test/e2e.js PAGE_DIR IGATE_SIM [SCREENSHOT [MONITOR_SCREENSHOT]]');
  process.exit(2);
}
// E2E_BROWSER=firefox runs the page in Debian's Firefox ESR over WebDriver
// BiDi instead of Chromium over the DevTools protocol.
const firefox = process.env.E2E_BROWSER === 'firefox';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'igate-web-e2e-'));
// Where the browser saves downloads (the page's Save buttons).
const downloads = path.join(work, 'downloads');

async function allowDownloads(page) {
  // Firefox takes the folder from its preferences at launch.
  if (firefox) return;
  const cdp = await page.target().createCDPSession();
  await cdp.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
}

// The device's settings: none of them the page's start values.
const deviceSettings = {
  wifi_ssid: 'HamShack', wifi_password: 'correct-horse-battery', aprs_server: 'rotate.aprs2.net',
  aprs_port: '14580', aprs_login: 'N0CALL-10', aprs_passcode: '13023', aprs_filter: 'm/50',
  max_packets: '12',
};
const boxes = {
  wifi_ssid: 'edtWifiSSID', wifi_password: 'edtWifiPASSWD', aprs_server: 'edtAPRSServer',
  aprs_port: 'EdtAPRSSVPort', aprs_login: 'edtaprsLogin', aprs_passcode: 'edtaprspasswd',
  aprs_filter: 'edtFilter', max_packets: 'edtmax',
};

// ---- igate-sim on a pseudo-terminal, and the bridge to it -------------------
class Sim {
  constructor(name, extra = []) {
    this.state = path.join(work, `${name}.state`);
    const simKeys = { wifi_ssid: 'ssid', wifi_password: 'password', aprs_server: 'server',
      aprs_port: 'port', aprs_login: 'login', aprs_passcode: 'passcode', aprs_filter: 'filter',
      max_packets: 'max' };
    fs.writeFileSync(this.state, '# igate-sim settings\n'
      + Object.entries(deviceSettings).map(([k, v]) => `${simKeys[k]}=${v}\n`).join(''));
    this.log = '';
    this.process = childProcess.spawn(simPath, ['--log', '--state', this.state, ...extra]);
    this.process.stdout.on('data', (data) => { this.log += data; });
    this.process.stderr.on('data', () => {});
  }
  async device() {
    await waitFor(() => /Simulated iGate on (\S+)/.test(this.log), 5000, 'igate-sim start');
    return /Simulated iGate on (\S+)/.exec(this.log)[1];
  }
  count(event) {
    return this.log.split('\n').filter((line) => line.includes(event)).length;
  }
  stop() {
    this.process.kill('SIGTERM');
  }
}

// What the test port's streams are connected to.
class PtyBridge {
  constructor(device, page) {
    this.device = device;
    this.page = page;
    this.written = [];
    this.fd = null;
  }
  open() {
    childProcess.execFileSync('stty', ['-F', this.device, 'raw', '-echo', '9600']);
    this.fd = fs.openSync(this.device, fs.constants.O_RDWR | fs.constants.O_NOCTTY);
    this.stream = new tty.ReadStream(this.fd);
    this.stream.on('data', (data) => {
      this.page.evaluate((bytes) => window.__testPort.push(bytes), Array.from(data)).catch(() => {});
    });
    // The device hung up (igate-sim --hangup-after): the adapter is gone.
    const gone = () => {
      if (this.stream) this.page.evaluate(() => window.__testPort.unplug()).catch(() => {});
    };
    this.stream.on('error', gone);
    this.stream.on('end', gone);
  }
  write(bytes) {
    this.written.push(Buffer.from(bytes));
    fs.writeSync(this.fd, Buffer.from(bytes));
  }
  close() {
    if (this.stream) this.stream.destroy();
    this.stream = null;
    this.fd = null;
  }
}

// ---- Helpers ---------------------------------------------------------------
async function waitFor(test, ms, what) {
  const end = Date.now() + ms;
  while (!(await test())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function openPage(browser, url, bridgeTo, remembered) {
  const page = await browser.newPage();
  if (remembered) await page.evaluateOnNewDocument(() => { window.__rememberPort = true; });
  await page.setViewport({ width: 560, height: 900 });
  const bridge = { current: null };
  if (process.env.E2E_DEBUG) page.on('console', (m) => console.log('page:', m.text()));
  // What the browser would log as an error: a failed load (a missing icon), a script error.
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(String(e)));
  page.on('response', (r) => { if (r.status() >= 400) page.problems.push(`${r.status()} ${r.url()}`); });
  await page.exposeFunction('__bridgeOpen', () => {
    bridge.current = bridgeTo ? bridgeTo(page) : null;
    if (bridge.current) bridge.current.open();
  });
  await page.exposeFunction('__bridgeWrite', (bytes) => bridge.current && bridge.current.write(bytes));
  await page.exposeFunction('__bridgeClose', () => bridge.current && bridge.current.close());
  await page.evaluateOnNewDocument(fs.readFileSync(path.join(__dirname, 'testPort.js'), 'utf8'));
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready !== undefined);
  page.bridge = bridge;
  return page;
}

const events = (page, what) => page.evaluate(
  (kind) => window.__testPort.events.filter((e) => !kind || e.what === kind), what);
const value = (page, id) => page.$eval(`#${id}`, (input) => input.value);
// The box's text, and its detail lines after a blank line as the window shows them.
const dialogText = (page) => page.evaluate(() => {
  if (!document.getElementById('message').open) return null;
  const text = document.getElementById('message-text').textContent;
  const detail = document.getElementById('message-detail').textContent;
  return detail ? `${text}\n\n${detail}` : text;
});
async function waitForDialog(page, ms) {
  await page.waitForFunction(() => document.getElementById('message').open, { timeout: ms });
  return dialogText(page);
}
async function dismiss(page) {
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('message').open);
}
async function setBox(page, id, text) {
  await page.$eval(`#${id}`, (input) => { input.value = ''; });
  await page.focus(`#${id}`);
  await page.keyboard.type(text);
}
// The buttons unlock once the port has closed after the outcome, and closing a
// Web Serial port is asynchronous: wait for it rather than look once.
const exchangeButtonsEnabled = (page) => page.waitForFunction(
  () => !document.getElementById('btRead').disabled && !document.getElementById('btWriteConfig').disabled,
  { timeout: 3000 }).then(() => true, () => false);

function signalTrail(list) {
  return list.filter((e) => e.what === 'signals').map((e) => {
    const [name, on] = Object.entries(e.detail)[0];
    return { line: name === 'dataTerminalReady' ? 'DTR' : 'RTS', on, at: e.at };
  });
}

// ---- Cases -----------------------------------------------------------------
const cases = [];
const test = (name, body) => cases.push({ name, body });

test('a read fills the boxes with the device settings, after the line sequence', async (ctx) => {
  const sim = ctx.sim();
  const page = await ctx.page(sim);
  await page.click('#connect');
  const [request] = await events(page, 'requestPort');
  assert.ok(request.detail.filters.length >= 6, 'the chooser offers the ESP32 bridges');
  assert.ok(request.detail.filters.some((f) => f.usbVendorId === 0x10c4 && f.usbProductId === 0xea60));
  assert.ok(request.detail.filters.some((f) => f.usbVendorId === 0x303a && f.usbProductId === undefined));

  await page.click('#btRead');
  await page.waitForFunction(() => document.getElementById('edtWifiSSID').value === 'HamShack',
    { timeout: 5000 });
  await page.waitForFunction(() => document.getElementById('reading').hidden);
  for (const [key, id] of Object.entries(boxes)) assert.equal(await value(page, id), deviceSettings[key], id);
  assert.equal(await dialogText(page), null, 'a good read shows no message');
  assert.equal(await page.$eval('#status', (s) => s.textContent), 'Done.');
  assert.ok(await exchangeButtonsEnabled(page));

  const [open] = await events(page, 'open');
  assert.deepEqual(open.detail, { baudRate: 9600, dataBits: 8, parity: 'none', stopBits: 1,
    flowControl: 'none', bufferSize: 4096 });
  const trail = signalTrail(await events(page));
  assert.deepEqual(trail.map((s) => `${s.line} ${s.on ? 'on' : 'off'}`), [
    'RTS on', 'DTR on', // as the port opens
    'DTR on', 'RTS on', 'DTR off', 'RTS off', // the read's line pulse
    'RTS off', 'DTR off', // as it closes
  ]);
  const hold = trail[4].at - trail[3].at;
  assert.ok(hold >= 295 && hold < 600, `DTR/RTS held ${hold} ms, not 300`);
  const writes = await events(page, 'write');
  assert.equal(Buffer.from(writes[0].detail).toString('latin1'), '^PRINTCONFIGS^\n');
  const firstRequest = writes[0].at - trail[5].at;
  assert.ok(firstRequest >= 490 && firstRequest < 900, `first request ${firstRequest} ms after the pulse`);
  const close = (await events(page, 'close'))[0];
  assert.ok(close, 'the port is closed after the read');
  if (screenshot) await (await page.$('main')).screenshot({ path: screenshot });
});

test('a write sends exactly the 218-byte frame, reads it back and only then reports it', async (ctx) => {
  const sim = ctx.sim();
  const page = await ctx.page(sim);
  await page.click('#connect');
  await setBox(page, 'edtWifiSSID', 'Field Day');
  await setBox(page, 'edtaprsLogin', 'py0xyz-7');
  await page.focus('#edtmax');
  await page.keyboard.press('ArrowDown'); // 20 -> 19
  await page.click('#btWriteConfig');
  // The stage in words, and the boxes locked: typing changes nothing.
  const status = (text, timeout) => page.waitForFunction(
    (t) => document.getElementById('status').textContent === t, { timeout }, text);
  await status('writing', 2000);
  assert.ok(await page.$eval('#edtWifiSSID', (i) => i.readOnly), 'the boxes are locked');
  await page.type('#edtWifiSSID', 'Z');
  await status('checking', 4000);
  assert.equal(await waitForDialog(page, 5000), 'Config uploaded!');
  const pad = (text, width) => text + ' '.repeat(width - Buffer.byteLength(text));
  const record = pad('Field Day', 30) + pad('978675645342', 50) + pad('brazil.aprs2.net', 30)
    + pad('PY0XYZ-7', 10) + pad('60718', 10) + pad('t/poim/PY0XYZ-10/80', 50) + pad('14580', 5) + '19';
  const frame = `^WRITECONFIGS^[${record}]^WRITECONFIGS^\n`;
  // Taken when the box opened: the read-back's print request came before it.
  const writes = await events(page, 'write');
  assert.equal(writes[0].detail.length, 218, 'the frame in one send');
  assert.equal(Buffer.from(writes[0].detail).toString('latin1'), frame);
  assert.equal(page.bridge.current.written[0].toString('latin1'), frame);
  assert.ok(writes.length >= 2, 'the settings were read back before "Config uploaded!"');
  for (const later of writes.slice(1)) {
    assert.equal(Buffer.from(later.detail).toString('latin1'), '^PRINTCONFIGS^\n');
  }
  await waitFor(() => sim.count('rx WRITECONFIGS ok') === 1, 3000, 'the device took the frame');
  assert.match(fs.readFileSync(sim.state, 'utf8'), /^ssid=Field Day$/m);

  const trail = signalTrail(await events(page));
  assert.deepEqual(trail.slice(0, 10).map((s) => `${s.line} ${s.on ? 'on' : 'off'}`),
    ['RTS on', 'DTR on', 'DTR on', 'RTS on', 'DTR off', 'RTS off', // open, the write's pulse
      'DTR on', 'RTS on', 'DTR off', 'RTS off']); // the read-back's pulse
  const hold = trail[4].at - trail[3].at;
  assert.ok(hold >= 195 && hold < 500, `DTR/RTS held ${hold} ms, not 200`);
  const settle = writes[0].at - trail[5].at;
  assert.ok(settle >= 995 && settle < 1500, `frame ${settle} ms after the pulse, not 1000`);
  const afterFrame = trail[6].at - writes[0].at;
  assert.ok(afterFrame >= 995 && afterFrame < 1500, `read-back ${afterFrame} ms after the frame, not 1000`);
  const readHold = trail[8].at - trail[7].at;
  assert.ok(readHold >= 295 && readHold < 600, `read-back pulse held ${readHold} ms, not 300`);
  const request = writes[1].at - trail[9].at;
  assert.ok(request >= 490 && request < 900, `print request ${request} ms after the pulse, not 500`);
  assert.equal((await events(page, 'close')).length, 0, 'the port stays open until OK');
  await dismiss(page);
  await waitFor(async () => (await events(page, 'close')).length === 1, 2000, 'close after OK');
  assert.equal(await page.$eval('#edtWifiSSID', (i) => i.value), 'Field Day');
  assert.ok(!(await page.$eval('#edtWifiSSID', (i) => i.readOnly)), 'unlocked once seen');
});

test('a port allowed on an earlier visit is offered again and used without the chooser', async (ctx) => {
  const sim = ctx.sim();
  const page = await ctx.page(sim, null, true);
  await page.waitForFunction(() => document.getElementById('port').textContent.startsWith('Remembered'));
  assert.equal(await page.$eval('#port', (p) => p.textContent),
    'Remembered from your last visit: USB serial 10C4:EA60 (Silicon Labs CP210x, likely iGate)');
  await page.click('#btRead');
  await page.waitForFunction(() => document.getElementById('edtWifiSSID').value === 'HamShack',
    { timeout: 5000 });
  assert.equal((await events(page, 'requestPort')).length, 0);
});

test('a silent device: 25 print requests, then the no-reply message', async (ctx) => {
  const sim = ctx.sim(['--silent']);
  const page = await ctx.page(sim);
  await page.click('#connect');
  await page.click('#btRead');
  assert.equal(await page.$eval('#btRead', (b) => b.disabled), true, 'no second read meanwhile');
  assert.equal(await waitForDialog(page, 20000), 'Serial data error. Please try again...\n\n'
    + 'Nothing at all came from the device: check the cable and the port name, and that the '
    + 'board is powered.');
  assert.equal(sim.count('rx PRINTCONFIGS'), 25);
  const requests = (await events(page, 'write')).map((w) => w.at);
  assert.equal(requests.length, 25);
  const gaps = requests.slice(1).map((at, i) => at - requests[i]);
  assert.ok(Math.min(...gaps) >= 490, `print requests ${Math.min(...gaps)} ms apart, not 500`);
  assert.ok(Math.max(...gaps) < 900, `print requests ${Math.max(...gaps)} ms apart, not 500`);
  assert.equal((await events(page, 'close')).length, 1, 'closed before the message');
  await dismiss(page);
  assert.ok(await exchangeButtonsEnabled(page));
  assert.ok(await page.$eval('#reading', (r) => r.hidden));
});

test('a reply with a record too short is bad data and changes no box', async (ctx) => {
  // The device answers the first print request with 100 record bytes only.
  const page = await ctx.page(null, (p) => ({
    open() {},
    close() {},
    write(bytes) {
      if (Buffer.from(bytes).toString('latin1').startsWith('^PRINTCONFIGS^')) {
        const reply = Buffer.from(`boot\r\n^CONFIGS^[${'ShortNet'.padEnd(100, ' ')}]^`, 'latin1');
        p.evaluate((b) => window.__testPort.push(b), Array.from(reply)).catch(() => {});
      }
    },
  }));
  await page.click('#connect');
  await page.click('#btRead');
  assert.equal(await waitForDialog(page, 5000), 'Bad data! Load new settings.\n\n'
    + 'The reply did not hold a valid settings record: 100 bytes where the record has 187.');
  assert.equal(await page.$eval('#status', (s) => s.textContent), 'reading');
  assert.equal(await value(page, 'edtWifiSSID'), 'MyWIFI', 'a bad record changes no box');
  await dismiss(page);
  await waitFor(() => exchangeButtonsEnabled(page), 2000, 'buttons usable again');
  assert.equal(await page.$eval('#status', (s) => s.textContent), '', 'not done');
});

test('bytes that are not UTF-8 are kept exactly, with a hint, until the box is edited', async (ctx) => {
  const pad = (bytes, width) => Buffer.concat([bytes, Buffer.alloc(width - bytes.length, ' ')]);
  const ssid = Buffer.from([0x43, 0x61, 0x66, 0xe9]); // "Café" in Latin-1
  const record = Buffer.concat([pad(ssid, 30), pad(Buffer.from('pw'), 50),
    pad(Buffer.from('rotate.aprs2.net'), 30), pad(Buffer.from('N0CALL'), 10),
    pad(Buffer.from('13023'), 10), pad(Buffer.from('m/50'), 50), pad(Buffer.from('14580'), 5),
    Buffer.from('07')]);
  const page = await ctx.page(null, (p) => ({
    open() {},
    close() {},
    write(bytes) {
      if (Buffer.from(bytes).toString('latin1').startsWith('^PRINTCONFIGS^')) {
        const reply = Buffer.concat([Buffer.from('^CONFIGS^['), record, Buffer.from(']^')]);
        p.evaluate((b) => window.__testPort.push(b), Array.from(reply)).catch(() => {});
      }
    },
  }));
  await page.click('#connect');
  await page.click('#btRead');
  await page.waitForFunction(() => document.getElementById('edtmax').value === '7', { timeout: 5000 });
  assert.equal(await value(page, 'edtWifiSSID'), 'Caf\ufffd');
  await page.waitForFunction(() => document.getElementById('hint-edtWifiSSID').textContent !== '');
  assert.match(await page.$eval('#hint-edtWifiSSID', (h) => h.textContent), /not UTF-8/);

  await page.click('#btWriteConfig');
  assert.equal(await waitForDialog(page, 5000), 'Config uploaded!');
  await dismiss(page);
  const frames = (await events(page, 'write')).filter((w) => w.detail.length === 218);
  assert.equal(frames.length, 1);
  assert.deepEqual(Buffer.from(frames[0].detail).subarray(15, 15 + 187), record);

  await page.focus('#edtWifiSSID');
  await page.keyboard.press('End');
  await page.keyboard.press('Backspace');
  await page.waitForFunction(() => document.getElementById('hint-edtWifiSSID').textContent === '');
});

test('unplugged during a write: a port error, not an upload', async (ctx) => {
  const sim = ctx.sim();
  const page = await ctx.page(sim);
  await page.click('#connect');
  await page.click('#btWriteConfig');
  await page.waitForFunction(() => window.__testPort.events.some((e) => e.what === 'signals'
    && e.detail.requestToSend === false));
  await page.evaluate(() => window.__testPort.unplug());
  assert.equal(await waitForDialog(page, 5000), 'Serial Port Error!\n\nThe device was disconnected.');
  assert.equal((await events(page, 'write')).length, 0, 'nothing was sent');
  await dismiss(page);
  assert.ok(await exchangeButtonsEnabled(page));
});

test('unplugged during a read: a message, the port closed, the boxes as they were', async (ctx) => {
  const sim = ctx.sim(['--silent', '--hangup-after', '2']);
  const page = await ctx.page(sim);
  await page.click('#connect');
  const before = await Promise.all(Object.values(boxes).map((id) => value(page, id)));
  await page.click('#btRead');
  await waitFor(() => sim.count('line hangup') === 1, 5000, 'the hang-up');
  const text = await waitForDialog(page, 20000);
  assert.equal(text, 'Serial Port Error!\n\nThe device was disconnected.');
  await dismiss(page);
  await waitFor(() => exchangeButtonsEnabled(page), 2000, 'buttons usable again');
  assert.equal((await events(page, 'close')).length, 1);
  assert.deepEqual(await Promise.all(Object.values(boxes).map((id) => value(page, id))), before);
});

test('a port held elsewhere: the port error with its cause, buttons usable', async (ctx) => {
  const page = await ctx.page(null);
  await page.click('#connect');
  await page.evaluate(() => window.__testPort.failNextOpen('NetworkError', 'Failed to open serial port.'));
  await page.focus('#btRead');
  await page.keyboard.press('Enter');
  const text = await waitForDialog(page, 3000);
  assert.match(text, /^Serial Port Error!\n\n.*\(Failed to open serial port\.\)/s);
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'message-ok', 'focus stays in the box');
  assert.equal(await page.$eval('#message', (d) => d.getAttribute('role')), 'alertdialog');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('message').open);
  // The port error is shown before the exchange lets go of the port.
  await waitFor(() => exchangeButtonsEnabled(page), 2000, 'buttons usable again');
  assert.ok(await page.$eval('#reading', (r) => r.hidden));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'connect');
});

test('cancelling the chooser changes nothing and says so once, beside Connect', async (ctx) => {
  const page = await ctx.page(null);
  await page.evaluate(() => window.__testPort.cancelChooser(true));
  assert.equal(await page.$eval('#port', (p) => p.textContent), 'No port chosen. Press Connect.');
  await page.click('#btRead');
  await page.waitForFunction(() => document.getElementById('port').textContent === 'No port was chosen.');
  // One status: the older one is replaced, nothing else speaks of the port.
  const said = await page.evaluate(() => Array.from(document.querySelectorAll('main p'))
    .map((p) => p.textContent).filter((t) => /port/i.test(t) && !/APRS-IS/.test(t)));
  assert.deepEqual(said, ['No port was chosen.']);
  assert.equal(await page.$eval('#status', (s) => s.textContent), '');
  // Where Connect is: within a line of it, on the first screen.
  const place = await page.evaluate(() => ({
    connect: document.getElementById('connect').getBoundingClientRect().toJSON(),
    port: document.getElementById('port').getBoundingClientRect().toJSON(),
    screen: window.innerHeight,
  }));
  assert.ok(place.port.top - place.connect.bottom < 40, JSON.stringify(place));
  assert.ok(place.port.bottom <= place.screen, JSON.stringify(place));
  assert.equal(await dialogText(page), null);
  assert.equal((await events(page, 'open')).length, 0);
  assert.ok(await exchangeButtonsEnabled(page));
});

test('password boxes: a show/hide toggle each, with its name and pressed state', async (ctx) => {
  const page = await ctx.page(null);
  for (const [id, name] of [['edtWifiPASSWD', 'Show Wifi Password'],
    ['edtaprspasswd', 'Show APRS-IS Password']]) {
    const button = `#reveal-${id}`;
    const state = () => page.evaluate((b, i) => ({
      tag: document.querySelector(b).tagName,
      name: document.querySelector(b).getAttribute('aria-label'),
      pressed: document.querySelector(b).getAttribute('aria-pressed'),
      type: document.getElementById(i).type,
    }), button, id);
    assert.deepEqual(await state(), { tag: 'BUTTON', name, pressed: 'false', type: 'password' });
    await page.click(button);
    assert.deepEqual(await state(), { tag: 'BUTTON', name, pressed: 'true', type: 'text' });
    await page.focus(button);
    await page.keyboard.press(' ');
    assert.deepEqual(await state(), { tag: 'BUTTON', name, pressed: 'false', type: 'password' });
  }
});

test('the page: its icon, the APRS-IS note, no browser errors, no axe-core violations', async (ctx) => {
  const page = await ctx.page(null);
  await page.waitForFunction(() => document.getElementById('aprs-note').textContent !== '');
  const note = await page.$eval('#aprs-note', (n) => n.textContent);
  assert.match(note, /^A browser cannot test the APRS-IS login/);
  assert.equal(await page.$eval('#aprs-note code', (c) => c.textContent),
    'igate-config aprs-test igate-settings.json');
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const response = await fetch(link.href);
    return { status: response.status, svg: (await response.text()).includes('<svg') };
  });
  assert.deepEqual(icon, { status: 200, svg: true });
  assert.equal(await page.title(), 'ESP32 Quillon iGate Config');
  // A hint on show, and the message box open, for the checker to see both.
  await setBox(page, 'edtaprspasswd', '12345');
  await page.waitForFunction(() => document.getElementById('hint-edtaprspasswd').textContent !== '');
  const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  const check = async () => {
    await page.evaluate(axe);
    return page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  };
  assert.deepEqual(await check(), []);
  await page.evaluate(() => window.__testPort.cancelChooser(true));
  await page.setViewport({ width: 360, height: 740 });
  assert.deepEqual(await check(), []);
  assert.deepEqual(page.problems, [], 'the browser logged errors');
});

test('the device monitor: lines without a restart, an exchange in it, secrets hidden, pause, clear, save, restart', async (ctx) => {
  const sim = ctx.sim(['--status-interval', '300']);
  const page = await ctx.page(sim);
  const logText = () => page.$eval('#monitor-log', (l) => l.innerText);
  const logHas = (text, timeout = 5000) => page.waitForFunction(
    (t) => document.getElementById('monitor-log').innerText.includes(t), { timeout }, text);
  await page.click('#connect');
  await page.click('#monitor-start');
  // The device's start-up log, with the times of day; opening touched no line.
  await logHas('rst:0x1 (POWERON_RESET)');
  await logHas('APRS-IS login: user N0CALL-10 pass');
  assert.match(await logText(), /^\d\d:\d\d:\d\d\.\d\d\d /m);
  assert.equal((await events(page, 'signals')).length, 0, 'watching does not pulse the lines');
  assert.equal(await page.$eval('#monitor-start', (b) => b.textContent), 'Stop');

  // A read while it watches: its traffic shows, the port stays open for it.
  await page.click('#btRead');
  await page.waitForFunction(() => document.getElementById('edtWifiSSID').value === 'HamShack',
    { timeout: 5000 });
  await logHas('> [print request] ^PRINTCONFIGS^');
  await logHas('[settings reply]');
  assert.ok(await exchangeButtonsEnabled(page));
  assert.equal((await events(page, 'close')).length, 0, 'the monitor keeps the port');
  // The boxes now hold the device's secrets: shown nowhere, the earlier login line included.
  await page.waitForFunction(() => !document.getElementById('monitor-log').innerText.includes('13023'));
  assert.match(await logText(), /pass \u2022\u2022\u2022\u2022 vers/);
  assert.ok(!(await logText()).includes('correct-horse-battery'));
  await logHas('Status: up');
  // A write too: its frame shows with the secrets masked, the device's
  // restart after it as well.
  await page.click('#btWriteConfig');
  assert.equal(await waitForDialog(page, 8000), 'Config uploaded!');
  await dismiss(page);
  await logHas('> [write frame] ^WRITECONFIGS^[HamShack');
  await waitFor(() => sim.count('rx WRITECONFIGS ok') === 1, 3000, 'the device took the frame');
  await page.waitForFunction(() => document.getElementById('monitor-log').innerText
    .split('APRS-IS login: user').length === 3, { timeout: 8000 });
  const afterWrite = await logText();
  assert.ok(!afterWrite.includes('13023') && !afterWrite.includes('correct-horse-battery'), afterWrite);
  assert.equal((await events(page, 'close')).length, 0, 'the monitor still has the port');
  if (monitorShot) {
    await page.setViewport({ width: 560, height: 1200 });
    await (await page.$('main')).screenshot({ path: monitorShot });
  }

  // Pause keeps what is shown; the lines still come and show once it is off.
  await page.click('#monitor-pause');
  assert.equal(await page.$eval('#monitor-pause', (b) => b.getAttribute('aria-pressed')), 'true');
  const paused = await logText();
  const statuses = sim.count('tx STATUS');
  await waitFor(() => sim.count('tx STATUS') >= statuses + 2, 5000, 'more status lines');
  assert.equal(await logText(), paused);
  await page.click('#monitor-pause');
  await page.waitForFunction((before) => document.getElementById('monitor-log').innerText !== before,
    {}, paused);

  // Save downloads what is shown, secrets hidden.
  await allowDownloads(page);
  await page.click('#monitor-save');
  const saved = path.join(downloads, 'igate-monitor.txt');
  await waitFor(() => fs.existsSync(saved) && fs.statSync(saved).size > 0, 5000, 'the download');
  const file = fs.readFileSync(saved, 'utf8');
  assert.match(file, /rst:0x1 \(POWERON_RESET\)/);
  assert.match(file, /\[settings reply\]/);
  assert.ok(!file.includes('13023') && !file.includes('correct-horse-battery'), 'secrets in the file');

  // Restart: the read's line pulse, DTR and RTS held 300 ms.
  const linesBefore = signalTrail(await events(page)).length;
  await page.click('#monitor-restart');
  await waitFor(async () => signalTrail(await events(page)).length >= linesBefore + 4, 3000, 'the pulse');
  const pulse = signalTrail(await events(page)).slice(-4);
  assert.deepEqual(pulse.map((e) => `${e.line} ${e.on ? 'on' : 'off'}`),
    ['DTR on', 'RTS on', 'DTR off', 'RTS off']);
  const hold = pulse[2].at - pulse[1].at;
  assert.ok(hold >= 295 && hold < 600, `held ${hold} ms, not 300`);

  // Clear empties it; Stop lets the port go without touching the lines.
  await page.click('#monitor-clear');
  await page.waitForFunction(() => !document.getElementById('monitor-log').innerText.includes('POWERON'));
  const signalsBefore = (await events(page, 'signals')).length;
  await page.click('#monitor-start');
  await waitFor(async () => (await events(page, 'close')).length === 1, 3000, 'the port closed');
  assert.equal((await events(page, 'signals')).length, signalsBefore);
  assert.equal(await page.$eval('#monitor-start', (b) => b.textContent), 'Watch');
});

test('the device monitor: a lost device adds a line and stops', async (ctx) => {
  const sim = ctx.sim();
  const page = await ctx.page(sim);
  await page.click('#connect');
  await page.click('#monitor-start');
  await page.waitForFunction(() => document.getElementById('monitor-log').innerText.includes('rst:0x1'));
  await page.evaluate(() => window.__testPort.unplug());
  await page.waitForFunction(() => document.getElementById('monitor-log').innerText
    .includes('The device was disconnected.'));
  await page.waitForFunction(() => document.getElementById('monitor-start').textContent === 'Watch');
  assert.ok(await page.$eval('#monitor-restart', (b) => b.disabled));
  assert.equal(await dialogText(page), null, 'no message box for the monitor');
});

test('boxes: captions as labels, typing limits, digits only, the arrows stop at 0 and 20', async (ctx) => {
  const page = await ctx.page(null);
  const labels = await page.$$eval('label[for]', (all) => all.map((l) => [l.htmlFor, l.textContent]));
  assert.deepEqual(labels.slice(0, 8).map(([, text]) => text), ['Wifi SSID:', 'Wifi Password:',
    'APRS-IS Server:', 'APRS-IS Server Port:', 'APRS-IS Login:', 'APRS-IS Password:',
    'APRS-IS Filter Command:', 'Max Packets TX on Minute:']);
  await setBox(page, 'EdtAPRSSVPort', '1a4b5');
  assert.equal(await value(page, 'EdtAPRSSVPort'), '145');
  await setBox(page, 'edtWifiSSID', 'x'.repeat(40));
  assert.equal((await value(page, 'edtWifiSSID')).length, 30);
  await page.focus('#edtmax');
  await page.keyboard.type('7');
  assert.equal(await value(page, 'edtmax'), '20', 'the packets box takes no typing');
  await page.keyboard.press('ArrowUp');
  assert.equal(await value(page, 'edtmax'), '20');
  for (let i = 0; i < 25; i++) await page.keyboard.press('ArrowDown');
  await page.waitForFunction(() => document.getElementById('edtmax').value === '0');
  await page.click('button[aria-label="Increase Max Packets TX on Minute"]');
  await page.waitForFunction(() => document.getElementById('edtmax').value === '1');
  await page.click('button[aria-label="Decrease Max Packets TX on Minute"]');
  await page.waitForFunction(() => document.getElementById('edtmax').value === '0');
});

test('a phone-wide screen: one column, nothing wider than the screen', async (ctx) => {
  const page = await ctx.page(null);
  await page.setViewport({ width: 360, height: 740, isMobile: true, hasTouch: true });
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready !== undefined);
  const widths = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth,
    ssid: document.getElementById('edtWifiSSID').getBoundingClientRect().toJSON(),
    password: document.getElementById('edtWifiPASSWD').getBoundingClientRect().toJSON(),
  }));
  assert.ok(widths.page <= 360, `the page is ${widths.page} px wide`);
  assert.ok(widths.password.top > widths.ssid.bottom, `the boxes stack: ${JSON.stringify(widths)}`);
});

test('hints: a wrong passcode is marked with its reason; the helper fixes it', async (ctx) => {
  const page = await ctx.page(null);
  await setBox(page, 'edtaprspasswd', '12345');
  await page.waitForFunction(() => document.getElementById('hint-edtaprspasswd').textContent !== '');
  assert.ok(await page.$eval('#edtaprspasswd', (i) => i.classList.contains('hinted')));
  // Worded for the page's own control, the button right under the box.
  assert.equal(await page.$eval('#hint-edtaprspasswd', (h) => h.textContent),
    'The passcode does not belong to PY0XYZ: press the button under the box to use its passcode.');
  const helper = await page.$eval('#passcode-helper', (b) => b.textContent);
  assert.match(helper, /^Use the passcode for PY0XYZ: \d+$/);
  await page.click('#passcode-helper');
  await page.waitForFunction(() => document.getElementById('hint-edtaprspasswd').textContent === '');
  assert.equal(await value(page, 'edtaprspasswd'), helper.replace(/.*: /, ''));
  assert.ok(!(await page.$eval('#edtaprspasswd', (i) => i.classList.contains('hinted'))));
});

test('settings files: save downloads the boxes, load fills them, a bad file changes nothing', async (ctx) => {
  const page = await ctx.page(null);
  await allowDownloads(page);
  await setBox(page, 'edtWifiSSID', 'Café');
  await page.click('#save-file');
  const saved = path.join(downloads, 'igate-settings.json');
  await waitFor(() => fs.existsSync(saved), 5000, 'the download');
  const json = JSON.parse(fs.readFileSync(saved, 'utf8'));
  assert.equal(json.wifi_ssid, 'Café');
  assert.equal(json.max_packets, '20');
  assert.equal(Object.keys(json).length, 8);

  const load = async (name, text) => {
    const file = path.join(work, name);
    fs.writeFileSync(file, text);
    if (firefox) {
      // Puppeteer's WebDriver BiDi has no file chooser: the picker gets the
      // file as a drop would give it, and fires the same change event.
      await page.evaluate((fileName, content) => {
        const picker = document.getElementById('file-picker');
        const transfer = new DataTransfer();
        transfer.items.add(new File([content], fileName, { type: 'application/json' }));
        picker.files = transfer.files;
        picker.dispatchEvent(new Event('change'));
      }, name, text);
      return;
    }
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#load-file')]);
    await chooser.accept([file]);
  };
  await load('device.json', JSON.stringify(deviceSettings));
  await page.waitForFunction(() => document.getElementById('edtWifiSSID').value === 'HamShack',
    { polling: 50, timeout: 5000 });
  for (const [key, id] of Object.entries(boxes)) assert.equal(await value(page, id), deviceSettings[key], id);

  const before = await Promise.all(Object.values(boxes).map((id) => value(page, id)));
  await load('bad.json', JSON.stringify({ ...deviceSettings, wifi_ssid: 'Elsewhere', aprs_port: '145801' }));
  const refusal = await waitForDialog(page, 3000);
  assert.match(refusal, /^bad\.json: /);
  assert.match(refusal, /aprs_port/);
  await dismiss(page);
  assert.deepEqual(await Promise.all(Object.values(boxes).map((id) => value(page, id))), before);
  await load('broken.json', '{"wifi_ssid": ');
  assert.match(await waitForDialog(page, 3000), /^broken\.json: /);
  await dismiss(page);
  assert.equal(await value(page, 'edtWifiSSID'), 'HamShack');
});

test('without Web Serial the page names the browsers that have it and keeps the rest', async (ctx) => {
  const page = await ctx.browser.newPage();
  await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serial; });
  await page.goto(ctx.url);
  await page.waitForFunction(() => document.documentElement.dataset.ready !== undefined);
  const note = await page.$eval('#no-serial', (n) => (n.hidden ? '' : n.textContent));
  assert.match(note, /Chrome/);
  assert.match(note, /Safari has none/);
  assert.ok(await page.$eval('#connect', (b) => b.disabled));
  assert.ok(!(await page.$eval('#save-file', (b) => b.disabled)));
  await page.close();
});

// ---- Run -------------------------------------------------------------------
// A page that stops answering must not hang the run.
const watchdog = setTimeout(() => {
  console.log('FAIL the run took more than 5 minutes');
  process.exit(3);
}, 300000);

(async () => {
  const server = await serve(path.resolve(pageDir));
  const url = `http://127.0.0.1:${server.address().port}/`;
  fs.mkdirSync(downloads);
  const browser = await puppeteer.launch(firefox ? {
    product: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    protocolTimeout: 30000,
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/json,text/plain',
      // No downloads panel: it would take the keyboard from the page.
      'browser.download.alwaysOpenPanel': false,
      'browser.download.panel.shown': true,
    },
  } : {
    executablePath: chromium,
    headless: 'new',
    protocolTimeout: 30000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${path.join(work, 'profile')}`],
  });
  let failed = 0;
  const only = process.env.E2E_ONLY;
  for (const { name, body } of cases) {
    if (only && !name.includes(only)) continue;
    const sims = [];
    const pages = [];
    const ctx = {
      browser,
      url,
      sim(extra) {
        const sim = new Sim(`sim${sims.length}`, extra);
        sims.push(sim);
        return sim;
      },
      async page(sim, fake, remembered) {
        const device = sim ? await sim.device() : null;
        const page = await openPage(browser, url,
          fake || (device ? (p) => new PtyBridge(device, p) : null), remembered);
        pages.push(page);
        return page;
      },
    };
    const started = Date.now();
    try {
      await body(ctx);
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}\n     ${String(error.stack || error).split('\n').slice(0, 4).join('\n     ')}`);
    } finally {
      for (const page of pages) await page.close().catch(() => {});
      sims.forEach((sim) => sim.stop());
    }
  }
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  clearTimeout(watchdog);
  console.log(failed ? `${failed} failed` : 'all passed');
  process.exit(failed ? 1 : 0);
})();
