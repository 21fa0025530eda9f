'use strict';
// Settings files in the page: a download to save, a file picker to load. The
// core writes and reads the JSON and puts the values in the boxes; this only
// moves the text between the core and the browser. No server is involved.

window.IgateFiles = {
  wire(glue, texts, refresh, setStatus, showMessage) {
    const $ = (id) => document.getElementById(id);
    $('save-file').addEventListener('click', async () => {
      const json = await glue.run((core) => core.saveSettings());
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([json], { type: 'application/json' }));
      link.download = texts.fileName;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
      setStatus(texts.fileSaved);
    });
    $('load-file').addEventListener('click', () => $('file-picker').click());
    $('file-picker').addEventListener('change', async (event) => {
      const file = event.target.files[0];
      event.target.value = '';
      if (!file || $('load-file').disabled) return; // an exchange runs: the boxes stay
      // The core gets the file's bytes as they are, not the browser's reading
      // of them as text: it judges them itself.
      const bytes = new Uint8Array(await file.arrayBuffer());
      const refusal = await glue.run((core) => core.loadSettings(file.name, bytes));
      if (refusal) {
        await showMessage(refusal);
      } else {
        setStatus(texts.fileLoaded);
        refresh();
      }
    });
  },
};
