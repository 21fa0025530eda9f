'use strict';
// Runs in the page before its own scripts: replaces navigator.serial with one
// test port. Its streams are bridged to the test (CDP bindings
// __bridgeOpen/__bridgeWrite/__bridgeClose, and __testPort.push() from the
// test), and every call the page makes is recorded with its time.
(() => {
  const events = [];
  const record = (what, detail) => events.push({ what, detail, at: performance.now() });
  let controller = null;
  let failOpen = null; // {name, message}: the next open fails so
  let cancelChooser = false;

  class TestPort extends EventTarget {
    constructor() {
      super();
      this.readable = null;
      this.writable = null;
    }
    getInfo() {
      return { usbVendorId: 0x10c4, usbProductId: 0xea60 };
    }
    async open(options) {
      record('open', options);
      if (failOpen) throw new DOMException(failOpen.message, failOpen.name);
      if (this.readable) throw new DOMException('The port is already open.', 'InvalidStateError');
      await window.__bridgeOpen();
      this.readable = new ReadableStream({
        start: (c) => { controller = c; },
        cancel: () => { controller = null; },
      });
      this.writable = new WritableStream({
        write: async (chunk) => {
          record('write', Array.from(chunk));
          await window.__bridgeWrite(Array.from(chunk));
        },
      });
    }
    async setSignals(signals) {
      if (!this.readable && !this.writable) throw new DOMException('closed', 'InvalidStateError');
      record('signals', signals);
    }
    async close() {
      record('close');
      this.readable = null;
      this.writable = null;
      controller = null;
      await window.__bridgeClose();
    }
  }

  const port = new TestPort();
  const serial = new EventTarget();
  serial.requestPort = async (options) => {
    record('requestPort', options);
    if (cancelChooser) throw new DOMException('No port selected by the user.', 'NotFoundError');
    return port;
  };
  // A port the user allowed on an earlier visit (set by the test).
  serial.getPorts = async () => (window.__rememberPort ? [port] : []);
  Object.defineProperty(navigator, 'serial', { value: serial, configurable: true });

  window.__testPort = {
    events,
    push(bytes) {
      if (controller) controller.enqueue(new Uint8Array(bytes));
    },
    // The adapter is pulled out: reads fail, the streams go, the port says so.
    unplug() {
      record('unplug');
      const c = controller;
      port.readable = null;
      port.writable = null;
      controller = null;
      if (c) c.error(new DOMException('The device has been lost.', 'NetworkError'));
      const event = new Event('disconnect');
      serial.dispatchEvent(Object.defineProperty(event, 'target', { value: port }));
    },
    failNextOpen(name, message) {
      failOpen = { name, message };
    },
    cancelChooser(on) {
      cancelChooser = on;
    },
  };
})();
