// What assistive technology and a keyboard need of the page, on top of what the renderer mirrors:
// accessible names given by the content in both languages (`render.aria` = { ru, en }), windows
// as dialogs that take the focus while open and give it back when they close, Escape for a
// window's close button (`render.cancel`), and Space or Enter held on a hold-to-build button as a
// held touch. It holds no text of its own: every name comes from the content.

const KEY_POINTER = 7001; // the pointer id of a key held on a hold-to-build button

const language = () => (document.documentElement.lang === 'ru' ? 'ru' : 'en');
const pick = (texts) => (texts && typeof texts === 'object' ? texts[language()] ?? texts.en ?? '' : '');

function shown(el) {
  for (let e = el; e; e = e.parentElement) if (e.hidden || e.dataset.windowOpen === 'false' || e.hasAttribute('data-off-scroll')) return false;
  return el.isConnected;
}

export class Access {
  constructor(root) {
    this.root = root;
    this.windows = new Set(); // window elements
    this.open = []; // open windows, in the order they opened, each { el, back }
    new MutationObserver(() => this.refreshWindows()).observe(root, {
      subtree: true,
      attributes: true,
      attributeFilter: ['hidden', 'data-window-open'],
    });
    document.addEventListener('keydown', (ev) => this.keydown(ev));
    document.addEventListener('keyup', (ev) => this.keyup(ev));
  }

  // Called for every element the renderer makes, with its node's render hints.
  decorate(el, render) {
    // Shared words come once, on the UI's root, which is made before the nodes inside it; a build
    // row is made before its button and bar, which take its group's name.
    if (render.words) this.words = render.words;
    if (render.group) this.group = pick(render.group);
    const name = this.text(render.aria);
    // Words read rather than drawn (a closed row's state, the page's heading): an element that
    // has no role of its own takes no name, so they are text.
    const said = this.text(render.said);
    if (said) {
      const words = document.createElement('span');
      words.className = 'a11y-name';
      words.textContent = said;
      el.prepend(words);
    }
    if (render.heading) {
      el.setAttribute('role', 'heading');
      el.setAttribute('aria-level', String(render.heading));
    }
    // A text box the keyboard reaches, to select and copy what it shows.
    if (render.focusable) {
      el.tabIndex = 0;
      el.setAttribute('role', 'textbox');
      el.setAttribute('aria-readonly', 'true');
      el.setAttribute('aria-multiline', 'true');
    }
    if (name && el.tagName === 'BUTTON') {
      // Read before what the button shows rather than instead of it: a counter or a glyph on the
      // button ("0 / 5", "x2") stays part of its name, so speech and voice control match the screen.
      const said = document.createElement('span');
      said.className = 'a11y-name';
      said.textContent = name;
      el.prepend(said);
    } else if (name) {
      el.setAttribute('aria-label', name);
    }
    if (render.cancel) el.dataset.cancel = '';
    if (render.focusFirst) el.dataset.focusFirst = '';
    if (render.description) {
      const meta = document.querySelector('meta[name="description"]');
      if (meta) meta.content = pick(render.description);
    }
    if (/(^|\s)window(\s|$)/.test(render.class ?? '')) {
      el.setAttribute('role', 'dialog');
      el.setAttribute('aria-modal', 'true');
      el.tabIndex = -1;
      this.windows.add(el);
      queueMicrotask(() => this.refreshWindows());
    }
    if (render.pointer && el.tagName === 'BUTTON') el.dataset.holdKey = '';
  }

  // A hint's words in the game's language: its own { ru, en }, or the shared words of its key.
  text(hint) {
    if (typeof hint !== 'string') return pick(hint);
    return pick(this.words?.[hint]).replace('{group}', this.group ?? '');
  }

  // A bar's value in words ("4 of 6 built"), from the content's pattern in the game's language.
  valueText(key, value, max) {
    const pattern = pick(this.words?.[key]);
    return pattern ? pattern.replace('{value}', String(value)).replace('{max}', String(max)) : null;
  }

  refreshWindows() {
    // Only windows taken out of the UI are forgotten: the whole UI is put together out of the
    // document at start-up.
    for (const w of this.windows) if (!this.root.contains(w)) this.windows.delete(w);
    const now = [...this.windows].filter(shown);
    // Closed: the focus goes back where it was before the window opened.
    for (let i = this.open.length - 1; i >= 0; --i) {
      const o = this.open[i];
      if (now.includes(o.el)) continue;
      this.open.splice(i, 1);
      const focusInside = o.el.contains(document.activeElement) || document.activeElement === document.body;
      if (focusInside && o.back?.isConnected && shown(o.back)) o.back.focus({ preventScroll: true });
    }
    for (const el of now) {
      if (this.open.some((o) => o.el === el)) continue;
      this.open.push({ el, back: document.activeElement !== document.body ? document.activeElement : null });
      this.focusInto(el);
    }
  }

  focusInto(el) {
    const title = [...el.querySelectorAll('[data-label]')].find((t) => shown(t) && t.textContent.trim());
    if (title) el.setAttribute('aria-label', title.textContent.trim());
    // A window that asks before an irreversible step starts on its way out (`focusFirst`).
    const usable = (b) => shown(b) && !b.disabled;
    const first = [...el.querySelectorAll('button[data-focus-first]')].find(usable) ?? [...el.querySelectorAll('button')].find(usable);
    (first ?? el).focus({ preventScroll: true });
  }

  keydown(ev) {
    if (ev.key === 'Escape') {
      const top = this.open[this.open.length - 1];
      const close = top && [...top.el.querySelectorAll('[data-cancel]')].find((b) => shown(b) && !b.disabled);
      if (close) {
        ev.preventDefault();
        close.click();
      }
      return;
    }
    const el = ev.target;
    if (!(ev.key === ' ' || ev.key === 'Enter') || !el?.dataset || !('holdKey' in el.dataset)) return;
    ev.preventDefault();
    if (ev.repeat || this.held) return;
    this.held = el;
    const r = el.getBoundingClientRect();
    const at = { clientX: r.left + r.width / 2, clientY: r.top + r.height / 2 };
    const send = (type) => el.dispatchEvent(new PointerEvent(type, { pointerId: KEY_POINTER, isPrimary: true, bubbles: true, button: 0, ...at }));
    send('pointerdown');
    const release = (type) => {
      if (this.held !== el) return;
      this.held = null;
      el.removeEventListener('blur', onBlur);
      send(type);
    };
    const onBlur = () => release('pointercancel');
    el.addEventListener('blur', onBlur);
    this.release = release;
  }

  keyup(ev) {
    if ((ev.key === ' ' || ev.key === 'Enter') && this.held) {
      ev.preventDefault();
      this.release('pointerup');
    }
  }
}
