// What assistive technology and a keyboard need of the page, on top of what the renderer mirrors:
// accessible names given by the content in both languages (`render.aria` = { ru, en }), windows
// as dialogs named by their title, and the keyboard's rules (keys.js: focus into the layer on
// top and back, Escape for a window's close button, `render.cancel`, Space or Enter held on a
// hold-to-build button as a held touch). It holds no text of its own: every name comes from the
// content.
import { KeyRules, shown } from './keys.js';

const language = () => (document.documentElement.lang === 'ru' ? 'ru' : 'en');
const pick = (texts) => (texts && typeof texts === 'object' ? texts[language()] ?? texts.en ?? '' : '');
const hasClass = (render, name) => new RegExp(`(^|\\s)${name}(\\s|$)`).test(render.class ?? '');

export class Access {
  constructor(root) {
    this.root = root;
    this.keys = new KeyRules(root, { onOpen: (el) => this.nameWindow(el) });
  }

  // Called for every element the renderer makes, with its node's render hints.
  decorate(el, render) {
    const name = pick(render.aria);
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

  // A window is named by its title as it shows.
  nameWindow(el) {
    if (el.getAttribute('role') !== 'dialog') return;
    const title = [...el.querySelectorAll('[data-label]')].find((t) => shown(t) && t.textContent.trim());
    if (title) el.setAttribute('aria-label', title.textContent.trim());
  }
}
