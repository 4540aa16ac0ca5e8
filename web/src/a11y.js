// What assistive technology and a keyboard need of the page, on top of what the renderer mirrors:
// accessible names given by the content in both languages (`render.aria` = { ru, en }), windows
// as dialogs named by their title, and the keyboard's rules (keys.js: focus into the layer on
// top and back, Escape for a window's close button, `render.cancel`, Space or Enter held on a
// hold-to-build button as a held touch). It holds no text of its own: every name comes from the
// content.
import { KeyRules, shown } from './keys.js';

const language = () => (document.documentElement.lang === 'ru' ? 'ru' : 'en');
const pick = (texts) => (texts && typeof texts === 'object' ? (texts[language()] ?? texts.en ?? '') : '');
const hasClass = (render, name) => new RegExp(`(^|\\s)${name}(\\s|$)`).test(render.class ?? '');

export class Access {
  constructor(root) {
    this.root = root;
    this.keys = new KeyRules(root, { onOpen: (el) => this.nameWindow(el) });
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
    if (hasClass(render, 'window')) {
      el.setAttribute('role', 'dialog');
      el.setAttribute('aria-modal', 'true');
      el.tabIndex = -1;
    }
    if (hasClass(render, 'modal')) this.keys.layer(el);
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

  // A window is named by its title as it shows.
  nameWindow(el) {
    if (el.getAttribute('role') !== 'dialog') return;
    const title = [...el.querySelectorAll('[data-label]')].find((t) => shown(t) && t.textContent.trim());
    if (title) el.setAttribute('aria-label', title.textContent.trim());
  }
}
