'use strict';
// The device monitor section: Watch/Stop, Pause, Clear, Save and Restart the
// device. The core (the monitor's C++) keeps and words the lines and hides
// the secrets; this only asks it what changed and puts that on the page.

window.IgateMonitor = {
  wire(glue, texts, connect, setStatus, showMessage) {
    const $ = (id) => document.getElementById(id);
    const log = $('monitor-log');
    let shown = { total: 0, rewrites: 0 };
    let paused = false;
    let queued = false;

    const row = (line, extra) => {
      const div = document.createElement('div');
      div.textContent = line.text;
      if (line.sent) div.classList.add('sent');
      if (line.lost) div.classList.add('lost');
      if (extra) div.classList.add(extra);
      return div;
    };

    // Follows the end unless the user scrolled back.
    function refresh() {
      queued = false;
      if (paused) return;
      const view = glue.call((core) => core.monitorView(shown.total, shown.rewrites));
      const atEnd = log.scrollHeight - log.scrollTop - log.clientHeight < 8;
      log.querySelectorAll('.under-way, .dropped').forEach((div) => div.remove());
      if (view.reset) log.replaceChildren();
      if (view.dropped) log.prepend(row({ text: view.dropped }, 'dropped'));
      log.append(...view.lines.map((line) => row(line)),
        ...view.underWay.map((line) => row(line, 'under-way')));
      // The page keeps as many rows as the core keeps lines.
      const first = view.dropped ? 1 : 0;
      let extra = log.children.length - first - view.underWay.length - view.kept;
      while (extra-- > 0) log.children[first].remove();
      shown = { total: view.total, rewrites: view.rewrites };
      $('monitor-count').textContent = view.count;
      if (atEnd) log.scrollTop = log.scrollHeight;
    }

    function changed() {
      if (queued) return;
      queued = true;
      requestAnimationFrame(refresh);
    }

    function showRunning(on) {
      $('monitor-start').textContent = on ? texts.monitorStop : texts.monitorStart;
      $('monitor-pause').disabled = !on;
      $('monitor-restart').disabled = !on;
    }

    $('monitor-title').textContent = texts.monitorTitle;
    $('monitor-about').textContent = texts.monitorAbout;
    $('monitor-pause').textContent = texts.monitorPause;
    $('monitor-clear').textContent = texts.monitorClear;
    $('monitor-save').textContent = texts.monitorSave;
    $('monitor-restart').textContent = texts.monitorRestart;
    showRunning(false);
    changed();

    $('monitor-start').addEventListener('click', async () => {
      if (glue.monitoring()) {
        glue.stopMonitor();
        showRunning(false);
        return;
      }
      if (!glue.chosen() && !(await connect())) return;
      const refusal = await glue.startMonitor();
      if (refusal) {
        await showMessage(refusal);
        return;
      }
      showRunning(true);
      setStatus('');
    });
    $('monitor-pause').addEventListener('click', () => {
      paused = !paused;
      $('monitor-pause').setAttribute('aria-pressed', String(paused));
      changed();
    });
    $('monitor-clear').addEventListener('click', () => {
      glue.call((core) => core.monitorClear());
      changed();
    });
    $('monitor-save').addEventListener('click', () => {
      const text = glue.call((core) => core.monitorLog());
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      link.download = texts.monitorFileName;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    });
    $('monitor-restart').addEventListener('click', () => {
      glue.call((core) => core.monitorRestart());
    });

    return {
      changed,
      stopped: () => {
        showRunning(false);
        changed();
      },
    };
  },
};
