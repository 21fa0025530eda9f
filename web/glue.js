'use strict';
// Glue between the WebAssembly core and the browser: the Web Serial port
// behind the exchanges' serial seam, the exchanges' two timers, and the one
// queue through which every call into the core goes. No rule and no text for
// the user lives here; the core decides everything.
//
// The core suspends itself (asyncify) while it waits, talks to the port or
// shows a message, and must not be entered again until it has finished: the
// port's data, timer ticks and the page's own calls wait their turn in the
// queue, in the order they happened.

/* exported createIgateGlue */
function createIgateGlue(ui) {
  let core = null;
  let chain = Promise.resolve();
  let busy = 0;

  // Runs task(core) after everything queued before it; returns its result.
  function run(task) {
    const next = chain.then(async () => {
      busy++;
      try {
        return await task(core);
      } finally {
        busy--;
      }
    });
    chain = next.catch((error) => console.error(error));
    return next;
  }

  function enter(name, types = [], args = []) {
    return run((c) => c.ccall(name, null, types, args, { async: true }));
  }

  // ---- The port --------------------------------------------------------
  let chosen = null; // the port Connect chose; used from the next open
  let port = null; // the port while open
  let isOpen = false;
  let lost = false;
  let reading = null; // the read loop's promise
  let stopping = false; // close() has begun: the read loop ends
  let reader = null;
  let chunks = [];
  let waiting = 0;
  let lastOpenError = '';
  let receivePosted = false;

  function postReceive() {
    if (receivePosted) return;
    receivePosted = true;
    run((c) => {
      receivePosted = false;
      return c.ccall('igate_receive', null, [], [], { async: true });
    });
  }

  // Bytes go into the queue as they come; the core takes them on its receive
  // event. A non-fatal line error (framing, parity, overrun) gives a new
  // readable stream and the loop goes on; a lost device (NetworkError) or no
  // readable stream means the device is gone.
  function startReading(p) {
    reading = (async () => {
      while (isOpen && !stopping && p.readable) {
        reader = p.readable.getReader();
        try {
          for (;;) {
            const { value, done } = await reader.read();
            if (done) break;
            if (value && value.length) {
              chunks.push(value);
              waiting += value.length;
              postReceive();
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
    ui.portLost();
    postReceive();
  }

  async function signal(name, on) {
    if (!isOpen || lost) return;
    try {
      await port.setSignals({ [name]: on });
    } catch (error) {
      if (!port.readable) markLost();
    }
  }

  const serial = {
    async open() {
      lastOpenError = '';
      if (isOpen) return true;
      if (!chosen) {
        lastOpenError = 'NoPort\n';
        return false;
      }
      try {
        await chosen.open({ baudRate: 9600, dataBits: 8, parity: 'none', stopBits: 1,
          flowControl: 'none', bufferSize: 4096 });
      } catch (error) {
        lastOpenError = `${(error && error.name) || 'Error'}\n${(error && error.message) || ''}`;
        return false;
      }
      port = chosen;
      isOpen = true;
      stopping = false;
      lost = false;
      chunks = [];
      waiting = 0;
      // As a desktop serial port opens: RTS on, then DTR on.
      await signal('requestToSend', true);
      await signal('dataTerminalReady', true);
      startReading(port);
      return true;
    },
    async close() {
      if (!isOpen) return;
      stopping = true;
      try {
        if (reader) await reader.cancel();
      } catch (error) { /* the device may be gone */ }
      try {
        await reading;
      } catch (error) { /* ended either way */ }
      await signal('requestToSend', false);
      await signal('dataTerminalReady', false);
      try {
        await port.close();
      } catch (error) { /* a lost device closes with an error */ }
      isOpen = false;
      lost = false;
      chunks = [];
      waiting = 0;
      port = null;
    },
    isOpen: () => isOpen,
    isLost: () => lost,
    async write(bytes) {
      if (!isOpen || lost || !port.writable) return false;
      const writer = port.writable.getWriter();
      try {
        await writer.write(bytes);
        return true;
      } catch (error) {
        if (!port.writable) markLost();
        return false;
      } finally {
        writer.releaseLock();
      }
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
    setSignal: signal,
    openError: () => lastOpenError,
  };

  // ---- Timers ------------------------------------------------------------
  const timers = new Map();
  const timerGlue = {
    setTimer(id, generation, ms) {
      clearTimeout(timers.get(id));
      timers.set(id, setTimeout(() => {
        timers.delete(id);
        enter('igate_timer_tick', ['number', 'number'], [id, generation]);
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

  return {
    // What the core calls (Module.glue).
    core: Object.assign({}, serial, timerGlue, {
      showMessage: (text, detail) => ui.showMessage(text, detail),
      fieldText: (field) => ui.fieldText(field),
      setFieldText: (field, text) => ui.setFieldText(field, text),
      windowState: (what, on) => ui.windowState(what, on),
    }),
    attach(instance) {
      core = instance;
    },
    run,
    busy: () => busy > 0,
    readConfig: () => enter('igate_start_read'),
    writeConfig: () => enter('igate_write_config'),
    choose(port) {
      chosen = port;
    },
    chosen: () => chosen,
  };
}
