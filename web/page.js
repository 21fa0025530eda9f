'use strict';
// The page: builds the boxes from the core's field table, wires the DOM to
// the core through the glue, and shows what the core says. Every caption,
// limit, rule and message comes from the core.
/* global IgateCore, createIgateGlue */

(function () {
  const $ = (id) => document.getElementById(id);
  const byField = []; // record field index -> input
  let texts = {};
  let glue = null;
  let lastPosition = 0; // the packet arrows' position, as the window keeps it
  let hintsQueued = false;
  let locked = false; // from an exchange's click to the end of its outcome
  let monitor = null; // the device monitor section (monitor.js)

  // ---- The in-page message box ---------------------------------------------
  function showMessage(text, detail = '') {
    const dialog = $('message');
    const before = document.activeElement;
    $('message-text').textContent = text;
    $('message-detail').textContent = detail;
    $('message-detail').hidden = !detail;
    return new Promise((resolve) => {
      const done = () => {
        dialog.removeEventListener('close', done);
        if (before && before.focus && document.contains(before)) before.focus();
        resolve();
      };
      dialog.addEventListener('close', done);
      dialog.showModal();
      $('message-ok').focus();
    });
  }

  // Tab stays on the box's one button.
  function trapFocus(event) {
    if (event.key === 'Tab') {
      event.preventDefault();
      $('message-ok').focus();
    }
  }

  // ---- What the core calls -------------------------------------------------
  const ui = {
    showMessage,
    fieldText: (field) => byField[field].value,
    setFieldText(field, text) {
      byField[field].value = text;
      queueHints();
      return byField[field].value;
    },
    windowState(what, value) {
      if (what === 0) {
        const word = [null, texts.reading, texts.writing, texts.checking][value];
        $('reading').hidden = !word;
        if (word) $('reading').textContent = word;
        setStatus(word || '');
      } else if (what === 1) {
        $('connect').focus();
      } else if (what === 2) {
        lock(value !== 0);
      } else if (what === 4) {
        setStatus(texts.done);
      }
    },
    portLost: () => setStatus(texts.portGone),
    monitorChanged: () => monitor && monitor.changed(),
    monitorStopped: () => monitor && monitor.stopped(),
    portUnplugged: () => showPort(null, texts.portGone),
  };

  // While an exchange runs its settings stay as they were at its click: the
  // boxes are read-only (still selectable), the buttons off.
  function lock(on) {
    locked = on;
    byField.forEach((input) => {
      if (!input.dataset.designReadOnly) input.dataset.designReadOnly = String(input.readOnly);
      input.readOnly = on || input.dataset.designReadOnly === 'true';
    });
    ['btRead', 'btWriteConfig', 'load-file', 'passcode-helper'].forEach((id) => {
      if ($(id)) $(id).disabled = on || (id === 'passcode-helper' && !$(id).dataset.usable);
    });
  }

  function setStatus(text) {
    $('status').textContent = text || '';
  }

  // ---- Boxes -------------------------------------------------------------
  function makeField(row) {
    const box = document.createElement('div');
    box.className = 'field';
    const label = document.createElement('label');
    label.htmlFor = row.id;
    label.textContent = row.caption;
    const input = document.createElement('input');
    input.id = row.id;
    input.value = row.defaultValue;
    input.type = row.masked ? 'password' : 'text';
    input.spellcheck = false;
    input.autocomplete = 'off';
    if (row.typingLimit > 0) input.maxLength = row.typingLimit;
    if (row.digitsOnly) input.inputMode = 'numeric';
    const hint = document.createElement('p');
    hint.className = 'hint';
    hint.id = `hint-${row.id}`;
    input.setAttribute('aria-describedby', hint.id);
    box.append(label);
    if (row.readOnly) {
      input.readOnly = true;
      box.append(makeStepper(input, row));
    } else if (row.masked) {
      box.append(makeSecretBox(input, row));
    } else {
      box.append(input);
    }
    box.append(hint);
    byField[row.field] = input;
    input.addEventListener('beforeinput', (event) => filterTyping(event, row.field));
    input.addEventListener('input', queueHints);
    return box;
  }

  // Typed characters go through the core's filter; pasted text is taken as
  // it is, as the window does.
  function filterTyping(event, field) {
    if (event.inputType !== 'insertText' || event.data === null) return;
    if (!glue.call((core) => core.typedTextAllowed(field, event.data))) {
      event.preventDefault();
    }
  }

  // A password box with the window's show/hide button: a toggle whose name
  // stays and whose pressed state says whether the box shows its text.
  function makeSecretBox(input, row) {
    const line = document.createElement('div');
    line.className = 'secret';
    const reveal = document.createElement('button');
    reveal.type = 'button';
    reveal.className = 'reveal';
    reveal.id = `reveal-${row.id}`;
    reveal.textContent = texts.show;
    reveal.setAttribute('aria-label', row.revealLabel);
    reveal.setAttribute('aria-pressed', 'false');
    reveal.setAttribute('aria-controls', row.id);
    reveal.addEventListener('click', () => {
      const shown = input.type === 'password';
      input.type = shown ? 'text' : 'password';
      reveal.setAttribute('aria-pressed', String(shown));
    });
    line.append(input, reveal);
    return line;
  }

  function makeStepper(input, row) {
    const stepper = document.createElement('div');
    stepper.className = 'stepper';
    input.setAttribute('role', 'spinbutton');
    input.setAttribute('aria-valuemin', String(row.minimum));
    input.setAttribute('aria-valuemax', String(row.maximum));
    input.setAttribute('aria-valuenow', row.defaultValue);
    lastPosition = row.maximum;
    const down = arrowButton(texts.decrease, '\u25BC', input, -1);
    const up = arrowButton(texts.increase, '\u25B2', input, +1);
    input.addEventListener('keydown', (event) => {
      if ((event.key === 'ArrowUp' || event.key === 'ArrowDown') && !event.shiftKey
          && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        step(input, event.key === 'ArrowUp' ? +1 : -1);
      }
    });
    input.addEventListener('wheel', (event) => {
      event.preventDefault();
      step(input, event.deltaY < 0 ? +1 : -1);
    }, { passive: false });
    stepper.append(input, down, up);
    return stepper;
  }

  function arrowButton(label, mark, input, delta) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = mark;
    button.setAttribute('aria-label', label);
    button.tabIndex = -1; // as the window's arrows: the box takes the keys
    let repeat = null;
    const stop = () => {
      clearTimeout(repeat);
      clearInterval(repeat);
      repeat = null;
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      step(input, delta);
      stop();
      repeat = setTimeout(() => {
        repeat = setInterval(() => step(input, delta), 100);
      }, 400);
    });
    ['pointerup', 'pointerleave', 'pointercancel'].forEach((name) => button.addEventListener(name, stop));
    button.addEventListener('click', (event) => {
      if (event.detail === 0) step(input, delta); // keyboard or assistive click
    });
    return button;
  }

  function step(input, delta) {
    if (locked) return;
    glue.run((core) => core.step(input.value, lastPosition, delta)).then((result) => {
      lastPosition = result.position;
      if (result.changed) {
        input.value = result.text;
        input.setAttribute('aria-valuenow', result.text);
        queueHints();
      }
    });
  }

  // ---- Hints and the passcode helper ----------------------------------------
  // Once the current event is over (a read fills eight boxes in one go).
  function queueHints() {
    if (hintsQueued) return;
    hintsQueued = true;
    Promise.resolve().then(() => glue.run((core) => {
      hintsQueued = false;
      return { hints: core.hints(), passcode: core.passcode() };
    })).then(showHints);
  }

  function showHints({ hints, passcode }) {
    hints.forEach((hint, field) => {
      const input = byField[field];
      input.classList.toggle('hinted', hint !== '');
      $(`hint-${input.id}`).textContent = hint;
    });
    const helper = $('passcode-helper');
    helper.textContent = passcode.label;
    helper.dataset.usable = passcode.usable ? 'yes' : '';
    helper.disabled = locked || !passcode.usable;
    helper.dataset.passcode = passcode.passcode;
  }

  function addPasscodeHelper(passcodeField) {
    const helper = document.createElement('button');
    helper.type = 'button';
    helper.id = 'passcode-helper';
    helper.className = 'passcode-helper';
    helper.addEventListener('click', () => {
      if (locked) return;
      byField[passcodeField].value = helper.dataset.passcode;
      queueHints();
    });
    byField[passcodeField].closest('.field').append(helper);
  }

  // ---- The port ------------------------------------------------------------
  function showPort(port, prefix) {
    if (!port) {
      $('port').textContent = prefix || texts.noPort;
      return;
    }
    const info = port.getInfo();
    glue.run((core) => core.portText(info.usbVendorId, info.usbProductId)).then((name) => {
      $('port').textContent = `${prefix} ${name}`;
    });
  }

  async function connect() {
    const showAll = $('show-all').checked;
    const filters = showAll ? [] : await glue.run((core) => core.bridgeFilters());
    try {
      const port = await navigator.serial.requestPort(showAll ? {} : { filters });
      glue.choose(port);
      showPort(port, texts.portChosen);
      setStatus('');
      return true;
    } catch (error) {
      // One status, where Connect is: the port line says it; nothing below.
      if (!glue.chosen()) showPort(null, texts.chooserCancelled);
      setStatus('');
      return false;
    }
  }

  async function rememberedPort() {
    const ports = await navigator.serial.getPorts();
    if (ports.length && !glue.chosen()) {
      glue.choose(ports[0]);
      showPort(ports[0], texts.remembered);
    }
  }

  // An exchange without a chosen port asks for one first (the click still
  // counts as the user's gesture the chooser needs).
  async function exchange(start) {
    if (!glue.chosen() && !(await connect())) return;
    start();
  }

  // ---- Start ---------------------------------------------------------------
  function fillTexts() {
    document.title = texts.appTitle; // the program's title, from the core
    $('title').textContent = texts.title;
    $('message-title').textContent = texts.appTitle;
    $('message-ok').textContent = texts.ok;
    $('btRead').textContent = texts.readConfig;
    $('btWriteConfig').textContent = texts.writeConfig;
    $('reading').textContent = texts.reading;
    $('connect').textContent = texts.connect;
    $('show-all-text').textContent = texts.showAll;
    $('serial-caption').textContent = texts.serial;
    $('save-file').textContent = texts.saveFile;
    $('load-file').textContent = texts.loadFile;
    // The APRS-IS login test needs a connection a page may not open: the
    // note names the command, set apart so it can be copied.
    const note = texts.aprsIsNote;
    const command = texts.aprsIsCommand;
    const code = document.createElement('code');
    code.textContent = command;
    $('aprs-note').replaceChildren(note.endsWith(command) ? note.slice(0, -command.length) : `${note} `,
      code);
  }

  function buildForm(core) {
    const fields = core.fields();
    const list = $('fields');
    for (const row of fields) {
      if (row.id === 'edtFilter') {
        const heading = document.createElement('h2');
        heading.className = 'filters-title';
        heading.textContent = texts.filters;
        list.append(heading);
      }
      const box = makeField(row);
      if (row.id === 'edtFilter') box.classList.add('wide');
      list.append(box);
    }
    addPasscodeHelper(fields.find((row) => row.id === 'edtaprspasswd').field);
  }

  function wireButtons() {
    $('btRead').addEventListener('click', () => exchange(glue.readConfig));
    $('btWriteConfig').addEventListener('click', () => exchange(glue.writeConfig));
    $('message').addEventListener('keydown', trapFocus);
    $('message-ok').addEventListener('click', () => $('message').close());
    window.IgateFiles.wire(glue, texts, queueHints, setStatus, showMessage);
    monitor = window.IgateMonitor.wire(glue, texts, connect, setStatus, showMessage);
    const hasSerial = 'serial' in navigator;
    if (!hasSerial) {
      $('no-serial').textContent = texts.noSerial;
      $('no-serial').hidden = false;
      ['connect', 'btRead', 'btWriteConfig', 'show-all', 'monitor-start'].forEach((id) => {
        $(id).disabled = true;
      });
      return;
    }
    $('connect').addEventListener('click', connect);
    showPort(null);
    rememberedPort();
  }

  async function start() {
    const started = performance.now();
    glue = createIgateGlue(ui);
    const instance = await IgateCore({ glue: glue.core });
    glue.attach(instance);
    texts = instance.texts();
    fillTexts();
    buildForm(instance);
    wireButtons();
    queueHints();
    $('page').setAttribute('aria-busy', 'false');
    document.documentElement.dataset.ready = String(performance.now() - started);
    window.igatePage = { ready: performance.now() };
  }

  start().catch((error) => {
    console.error(error);
    setStatus(String(error));
  });
}());
