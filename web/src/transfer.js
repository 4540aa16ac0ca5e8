// Carries progress texts between the game and the player: the clipboard, a file to keep, a file
// or a pasted text to load. The game (C++) holds every rule and every text; this module only
// moves the text, and gives the import window the text field the scene has no node kind for.
const ASIDE_KEY = 'twohouses.save.replaced'; // the progress an import replaced, never written over
const FIELD_NODE = 'SaveImportInput';
const MAX_FILE_BYTES = 8 * 1024 * 1024 + 1; // the longest text the game reads, and one byte to refuse

// The copy of old that needs no permission, for pages without the asynchronous clipboard (a
// plain-http address on the local network). Must run inside the tap.
function copyByCommand(text) {
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.cssText = 'position:fixed;left:-9999px;top:0;opacity:0';
  document.body.append(area);
  const before = document.activeElement;
  try {
    area.select();
    return document.execCommand('copy');
  } catch {
    return false;
  } finally {
    area.remove();
    before?.focus?.();
  }
}

export class Transfer {
  constructor() {
    this.invoke = () => {};
    this.restart = () => {};
    this.field = null;
    this.watch = null;
  }

  // The hooks the wasm module calls (hosts/web/main.cpp), for the module factory.
  hooks() {
    return {
      thCopy: (text) => this.copy(text),
      thDownload: (name, text) => this.download(name, text),
      thGiven: () => this.field?.value ?? '',
      thChooseFile: () => this.chooseFile(),
      thKeepAside: (text) => this.keepAside(text),
      thRestart: () => this.restart(),
    };
  }

  // invoke(op, arg) calls a game operation as a button does; restart() begins a new run.
  attach({ ui, invoke, restart }) {
    this.invoke = invoke;
    this.restart = restart;
    const place = () => {
      const box = ui.querySelector(`[data-node="${FIELD_NODE}"]`);
      if (!box) return false;
      this.makeField(box);
      return true;
    };
    // The import window's elements are made when it is first shown.
    if (!place()) {
      this.watch = new MutationObserver(() => place() && this.watch.disconnect());
      this.watch.observe(ui, { childList: true, subtree: true });
    }
  }

  makeField(box) {
    const field = document.createElement('textarea');
    field.className = 'transfer-field';
    field.rows = 4;
    field.spellcheck = false;
    field.autocomplete = 'off';
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('autocorrect', 'off');
    field.dataset.transferField = '';
    // Named by the window's title and described by its status line, in the game's language.
    const card = box.parentElement;
    const refer = (attr, node) => {
      const el = card?.querySelector(`[data-node="${node}"]`);
      if (!el) return;
      el.id ||= `th-${node}`;
      field.setAttribute(attr, el.id);
    };
    refer('aria-labelledby', 'SaveImportTitle');
    refer('aria-describedby', 'SaveImport_Text');
    // The page keeps its own context menu away from the game; pasting needs it here.
    field.addEventListener('contextmenu', (ev) => ev.stopPropagation());
    let pending = 0;
    field.addEventListener('input', () => {
      clearTimeout(pending);
      pending = setTimeout(() => this.invoke('SaveImportCheck'), 120);
    });
    box.append(field);
    this.field = field;
  }

  copy(text) {
    const report = (ok) => setTimeout(() => this.invoke('SaveCopyDone', ok ? 1 : 0));
    if (navigator.clipboard?.writeText) {
      navigator.clipboard.writeText(text).then(
        () => report(true),
        () => report(copyByCommand(text)),
      );
    } else {
      report(copyByCommand(text));
    }
    return true;
  }

  download(name, text) {
    try {
      const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.rel = 'noopener';
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60_000);
      return true;
    } catch {
      return false;
    }
  }

  chooseFile() {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.txt,text/plain';
    input.addEventListener('change', async () => {
      const file = input.files?.[0];
      if (!file || !this.field) return;
      try {
        this.field.value = await file.slice(0, MAX_FILE_BYTES).text();
      } catch {
        this.field.value = '';
      }
      this.invoke('SaveImportCheck');
    });
    input.click();
  }

  keepAside(text) {
    try {
      let key = ASIDE_KEY;
      for (let n = 2; localStorage.getItem(key) !== null; ++n) key = `${ASIDE_KEY}.${n}`;
      localStorage.setItem(key, text);
      return true;
    } catch {
      return false;
    }
  }
}
