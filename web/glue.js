'use strict';
// Glue between the WebAssembly core and the browser: the Web Serial port
// behind the exchanges' serial seam and the exchanges' three timers. No rule
// and no text for the user lives here; the core decides everything.
//
// The core never waits: each call into it returns at once. The port's
// promises (opening, the line signals, writes, closing) run here, one after
// the other, and their news reaches the core as calls of its entry points
// from the browser's own events, never from inside another call into it.

/* exported createIgateGlue */
function createIgateGlue(ui) {
  let core = null;

  // Calls an entry point of the core ('igate_receive' ...) from an event.
  function enter(name, ...args) {
    try {
      return core[`_${name}`](...args);
    } catch (error) {
      console.error(error);
      return undefined;
    }
  }

  // Runs fn after the current call into the core has returned.
  function later(fn) {
    Promise.resolve().then(fn).catch((error) => console.error(error));
  }

  // ---- The port --------------------------------------------------------
  let chosen = null; // the port Connect chose; used from the next open
  let port = null; // the port while open
  let isOpen = false;
  let held = false; // an exchange of the core has the port
  let monitoring = false; // the device monitor watches the port
  let pulsedAtOpen = false; // the open set RTS and DTR (an exchange's open)
  let lost = false;
  let reading = null; // the read loop's promise
  let stopping = false; // close() has begun: the read loop ends
  let reader = null;
  let chunks = [];
  let waiting = 0;
  let lastOpenError = '';
  let receivePosted = false;
  // The port's operations in the order the core asked for them.
  let operations = Promise.resolve();

  function queue(operation) {
    const next = operations.then(operation);
    operations = next.catch((error) => console.error(error));
    return next;
  }

  function postReceive() {
    if (receivePosted) return;
    receivePosted = true;
    later(() => {
      receivePosted = false;
      enter('igate_receive');
    });
  }

  // Bytes are kept as they come; the core takes them on its receive event.
  // A non-fatal line error (framing, parity, overrun) gives a new readable
  // stream and the loop goes on; a lost device (NetworkError) or no readable
  // stream means the device is gone.
  function startReading(p) {
    reading = (async () => {
      while (isOpen && !stopping && p.readable) {
        reader = p.readable.getReader();
        try {
          for (;;) {
            const { value, done } = await reader.read();
            if (done) break;
            if (value && value.length) {
              if (monitoring) monitorBytes(false, value);
              if (held) {
                chunks.push(value);
                waiting += value.length;
                postReceive();
              }
            }
          }
        } catch (error) {
          // The device was lost: the stream errs and no new one comes.
          if (isOpen && !stopping && ((error && error.name === 'NetworkError') || !p.readable)) {
            markLost();
          }
        } finally {
          reader.releaseLock();
          reader = null;
        }
      }
      // The streams ended while nobody closed the port: the device is gone.
      if (isOpen && !stopping) markLost();
    })();
  }

  function markLost() {
    if (!isOpen || lost) return;
    lost = true;
    if (monitoring) {
      monitoring = false;
      const at = localNow();
      later(() => core.monitorLost(at));
      ui.monitorStopped();
    }
    if (!held) {
      closePort();
      return;
    }
    ui.portLost();
    postReceive();
  }

  // ---- The device monitor's feed -------------------------------------------
  // The page's local time: the monitor shows times of day.
  const localNow = () => Date.now() - new Date().getTimezoneOffset() * 60000;

  function monitorBytes(sent, bytes) {
    const at = localNow();
    const copy = new Uint8Array(bytes);
    later(() => {
      core.monitorBytes(sent, at, copy);
      ui.monitorChanged();
    });
  }

  async function setSignals(p, name, on) {
    try {
      await p.setSignals({ [name]: on });
    } catch (error) {
      if (!p.readable) markLost();
    }
  }

  // Opens the chosen port before the core starts an exchange (the core's
  // open only takes the result). Waits for an earlier close to finish.
  async function prepareOpen(forMonitor = false) {
    await operations;
    lastOpenError = '';
    if (isOpen) return;
    if (!chosen) {
      lastOpenError = 'NoPort\n';
      return;
    }
    try {
      await chosen.open({ baudRate: 9600, dataBits: 8, parity: 'none', stopBits: 1,
        flowControl: 'none', bufferSize: 4096 });
    } catch (error) {
      lastOpenError = `${(error && error.name) || 'Error'}\n${(error && error.message) || ''}`;
      return;
    }
    port = chosen;
    isOpen = true;
    stopping = false;
    lost = false;
    chunks = [];
    waiting = 0;
    // As a desktop serial port opens: RTS on, then DTR on. The monitor
    // leaves the lines alone, so watching does not restart the board.
    pulsedAtOpen = !forMonitor;
    if (pulsedAtOpen) {
      await setSignals(port, 'requestToSend', true);
      await setSignals(port, 'dataTerminalReady', true);
    }
    startReading(port);
  }

  // Lets go of the port: once neither an exchange nor the monitor uses it.
  function closePort() {
    if (!isOpen) return;
    const p = port;
    const wasLost = lost;
    const lowerLines = pulsedAtOpen;
    isOpen = false;
    held = false;
    stopping = true;
    lost = false;
    chunks = [];
    waiting = 0;
    port = null;
    queue(async () => {
      try {
        if (reader) await reader.cancel();
      } catch (error) { /* the device may be gone */ }
      try {
        await reading;
      } catch (error) { /* ended either way */ }
      if (!wasLost && lowerLines) {
        await setSignals(p, 'requestToSend', false);
        await setSignals(p, 'dataTerminalReady', false);
      }
      try {
        await p.close();
      } catch (error) { /* a lost device closes with an error */ }
    });
  }

  // The core's view of the port: open while one of its exchanges has it.
  const serial = {
    open() {
      held = isOpen;
      return held;
    },
    close() {
      if (!held) return;
      held = false;
      chunks = [];
      waiting = 0;
      if (!monitoring || lost) closePort();
    },
    isOpen: () => held,
    isLost: () => lost,
    // Starts one write; the core hears when the port has taken it all.
    write(bytes) {
      if (!held || lost || !port.writable) return false;
      const p = port;
      if (monitoring) monitorBytes(true, bytes);
      queue(async () => {
        if (!held || p !== port || !p.writable) return;
        const writer = p.writable.getWriter();
        try {
          await writer.write(bytes);
          if (held && p === port) later(() => enter('igate_written'));
        } catch (error) {
          if (!p.writable) markLost();
        } finally {
          writer.releaseLock();
        }
      });
      return true;
    },
    waiting: () => waiting,
    take(size) {
      const bytes = new Uint8Array(size);
      let at = 0;
      while (at < size && chunks.length) {
        const chunk = chunks[0];
        const part = Math.min(chunk.length, size - at);
        bytes.set(chunk.subarray(0, part), at);
        at += part;
        if (part === chunk.length) chunks.shift();
        else chunks[0] = chunk.subarray(part);
      }
      waiting -= at;
      return bytes;
    },
    discard() {
      chunks = [];
      waiting = 0;
    },
    setSignal(name, on) {
      if (!isOpen || lost) return;
      const p = port;
      queue(() => (p === port && isOpen ? setSignals(p, name, on) : undefined));
    },
    openError: () => lastOpenError,
  };

  // ---- Timers ------------------------------------------------------------
  const timers = new Map();
  const timerGlue = {
    setTimer(id, generation, ms) {
      clearTimeout(timers.get(id));
      timers.set(id, setTimeout(() => {
        timers.delete(id);
        enter('igate_timer_tick', id, generation);
      }, ms));
    },
    clearTimer(id) {
      clearTimeout(timers.get(id));
      timers.delete(id);
    },
  };

  if (navigator.serial) {
    navigator.serial.addEventListener('disconnect', (event) => {
      if (event.target === port) markLost();
      if (event.target === chosen) ui.portUnplugged();
    });
  }

  // An exchange: the port opened first (unless the core will refuse the
  // write before touching it), then the core's entry point.
  async function start(name, opensPort) {
    if (core._igate_busy()) return;
    if (opensPort) await prepareOpen();
    if (core._igate_busy()) return;
    enter(name);
    // The core did not take the port (nothing to do): it is let go again.
    if (!core._igate_busy()) {
      if (held) serial.close();
      else if (isOpen && !monitoring) closePort();
    }
  }

  // The monitor watches the chosen port: opened without touching its lines,
  // or the port an exchange has open. Returns why it could not be opened.
  async function startMonitor() {
    if (monitoring) return '';
    await prepareOpen(true);
    if (!isOpen) {
      const [name, message] = lastOpenError.split('\n');
      return core.openFailureText(name, message || '');
    }
    monitoring = true;
    return '';
  }

  function stopMonitor() {
    if (!monitoring) return;
    monitoring = false;
    later(() => {
      core.monitorFinish();
      ui.monitorChanged();
    });
    if (!held) closePort();
  }

  return {
    // What the core calls (Module.glue).
    core: Object.assign({}, serial, timerGlue, {
      report: (text, detail) => later(() => ui.showMessage(text, detail)
        .then(() => enter('igate_acknowledge'))),
      fieldText: (field) => ui.fieldText(field),
      setFieldText: (field, text) => ui.setFieldText(field, text),
      windowState: (what, value) => ui.windowState(what, value),
    }),
    attach(instance) {
      core = instance;
    },
    // Synchronous calls of the core's bound functions, as a promise.
    run: (task) => new Promise((resolve) => { resolve(task(core)); }),
    call: (task) => task(core),
    readConfig: () => start('igate_start_read', true),
    writeConfig: () => start('igate_write_config', !core.writeRefused()),
    choose(port) {
      chosen = port;
    },
    startMonitor,
    stopMonitor,
    monitoring: () => monitoring,
    chosen: () => chosen,
  };
}
