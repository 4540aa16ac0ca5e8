// The keyboard obeys the screen as a finger does. The open layer on top (a window, the consent
// panel, the wheel's blocker, the loading screen: the UI's `modal` elements, highest z-index, a
// later one above an earlier one at the same z; or, above all of them, a shown page-wide dialog
// outside the UI, such as an ad) holds the keyboard:
// - focus moves into it when it shows (its `focusFirst` button, else its first usable control;
//   a layer with no control takes the focus off what lies under it), Tab stays inside it, and
//   when it closes the focus goes back where it was, or else into the layer now on top;
// - no key reaches a control under it; Escape presses the close button (`cancel`) of a window on
//   top, and nothing while a dialog over the page shows (an ad);
// - Space or Enter held on a hold-to-build button is a held touch at the button's centre, and
//   starts only where a finger there would press that button.
// It reads the DOM only; the windows' and buttons' own roles come from a11y.js.

const KEY_POINTER = 7001; // the pointer id of a key held on a hold-to-build button
const FOCUSABLE = 'button, input, textarea, select, a[href], [tabindex]:not([tabindex="-1"])';
const activates = (key) => key === ' ' || key === 'Enter';

// Shown on the page: connected, and neither it nor a box above it hidden, closed, scrolled out
// of its list, or not yet revealed behind the loading screen.
export function shown(el) {
  if (!el?.isConnected) return false;
  for (let e = el; e; e = e.parentElement)
    if (
      e.hidden ||
      e.dataset?.windowOpen === 'false' ||
      e.hasAttribute('data-off-scroll') ||
      e.hasAttribute('data-deferred')
    )
      return false;
  return true;
}

const usable = (el) => shown(el) && !el.disabled && el.dataset?.enabled !== 'false';

export class KeyRules {
  // onOpen(el): a layer has just opened (a11y.js names a window by its title then).
  constructor(root, { onOpen = () => {} } = {}) {
    this.root = root; // the UI's box (#ui)
    this.onOpen = onOpen;
    this.layers = new Set(); // the UI's modal elements
    this.open = []; // open layers, lowest first, each { el, back }
    this.held = null; // the hold-to-build button a key holds
    this.pressedOn = null; // where the Space or Enter now down went down
    this.queued = false;
    const refresh = () => this.queueRefresh();
    new MutationObserver(refresh).observe(root, {
      subtree: true,
      attributes: true,
      attributeFilter: ['data-window-open', 'data-deferred'],
    });
    // The UI is put together out of the document and attached whole; dialogs over the page come and go.
    new MutationObserver(refresh).observe(root, { childList: true });
    new MutationObserver(refresh).observe(document.body, { childList: true });
    new MutationObserver(refresh).observe(document.body, {
      subtree: true,
      attributes: true,
      attributeFilter: ['hidden'],
    });
    document.addEventListener('keydown', (ev) => this.keydown(ev), true);
    document.addEventListener('keyup', (ev) => this.keyup(ev), true);
    document.addEventListener('focusin', (ev) => this.focusin(ev));
  }

  // A modal element of the UI, as it is made.
  layer(el) {
    this.layers.add(el);
    this.queueRefresh();
  }

  queueRefresh() {
    if (this.queued) return;
    this.queued = true;
    queueMicrotask(() => {
      this.queued = false;
      this.refresh();
    });
  }

  // The dialog over the whole page that shows (an ad), or null.
  overPage() {
    for (const el of document.body.children)
      if (el.getAttribute('aria-modal') === 'true' && !el.hidden && el !== this.root) return el;
    return null;
  }

  // Open layers, lowest first: the UI's by z and document order, then a dialog over the page.
  openLayers() {
    const open = [];
    for (const el of this.layers) {
      if (!this.root.contains(el)) this.layers.delete(el);
      else if (shown(el)) open.push(el);
    }
    const z = (el) => Number(el.style.zIndex) || 0;
    open.sort((a, b) => z(a) - z(b) || (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
    const over = this.overPage();
    if (over) open.push(over);
    return open;
  }

  // The layer that holds the keyboard, or null when none is open.
  top() {
    return this.open.at(-1)?.el ?? null;
  }

  refresh() {
    const now = this.openLayers();
    const was = this.top();
    // Closed: the focus goes back where it was before the layer opened, if that can take it now.
    for (let i = this.open.length - 1; i >= 0; --i) {
      const o = this.open[i];
      if (now.includes(o.el)) continue;
      this.open.splice(i, 1);
      const focusInside =
        o.el.contains(document.activeElement) || document.activeElement === document.body || !document.activeElement;
      const top = now.at(-1) ?? null;
      if (!focusInside) continue;
      if (o.back && usable(o.back) && (!top || top.contains(o.back))) o.back.focus({ preventScroll: true });
      else if (top && top !== was) this.focusInto(top);
    }
    // Opened: it takes the focus when it is on top.
    for (const el of now) {
      if (this.open.some((o) => o.el === el)) continue;
      const active = document.activeElement;
      this.open.push({ el, back: active && active !== document.body && !el.contains(active) ? active : null });
      this.onOpen(el);
    }
    this.open.sort((a, b) => now.indexOf(a.el) - now.indexOf(b.el));
    const top = this.top();
    if (top && top !== was) this.focusInto(top);
  }

  // Controls inside a layer that take the focus, in order.
  controls(layer) {
    return [...layer.querySelectorAll(FOCUSABLE)].filter(usable);
  }

  focusInto(layer) {
    if (layer.contains(document.activeElement)) return;
    // A window that asks before an irreversible step starts on its way out (`focusFirst`).
    const first = [...layer.querySelectorAll('button[data-focus-first]')].find(usable) ?? this.controls(layer)[0];
    if (first) first.focus({ preventScroll: true });
    else if (layer.tabIndex >= 0 || layer.hasAttribute('tabindex')) layer.focus({ preventScroll: true });
    else document.activeElement?.blur?.();
  }

  // Outside the layer on top, in the game's UI: a finger could not reach it now.
  under(el) {
    const top = this.top();
    return !!top && !!el && !top.contains(el) && (this.root.contains(el) || el === document.body);
  }

  focusin(ev) {
    const top = this.top();
    if (top && this.root.contains(ev.target) && !top.contains(ev.target)) this.focusInto(top);
  }

  keydown(ev) {
    const top = this.top();
    const el = ev.target;
    if (ev.key === 'Tab' && top) return this.tab(ev, top);
    if (ev.key === 'Escape') {
      if (!top) return;
      ev.preventDefault();
      ev.stopPropagation();
      if (!this.layers.has(top)) return; // over the page (an ad): Escape presses nothing under it
      const close = [...top.querySelectorAll('[data-cancel]')].find(usable);
      close?.click();
      return;
    }
    if (!activates(ev.key)) {
      if (top && !this.layers.has(top) && !top.contains(el)) this.swallow(ev);
      return;
    }
    // A key held down from before the focus moved (a window opened under the player's hold)
    // presses nothing where the focus went.
    if (!ev.repeat) this.pressedOn = el;
    else if (this.pressedOn !== el) return this.swallow(ev);
    if (this.under(el)) return this.swallow(ev);
    if (!el?.dataset || !('holdKey' in el.dataset)) return;
    ev.preventDefault();
    if (ev.repeat || this.held) return;
    const r = el.getBoundingClientRect();
    const at = { clientX: r.left + r.width / 2, clientY: r.top + r.height / 2 };
    // The touch rule: what a finger at the button's centre would press.
    if (!el.contains(document.elementFromPoint(at.clientX, at.clientY))) return;
    this.held = el;
    const send = (type) =>
      el.dispatchEvent(
        new PointerEvent(type, { pointerId: KEY_POINTER, isPrimary: true, bubbles: true, button: 0, ...at }),
      );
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
    if (!activates(ev.key)) return;
    const pressedOn = this.pressedOn;
    this.pressedOn = null;
    if (this.held) {
      ev.preventDefault();
      this.release('pointerup');
      return;
    }
    // A button pressed by Space acts at the key's release: only where the key went down.
    if (this.under(ev.target) || pressedOn !== ev.target) this.swallow(ev);
  }

  swallow(ev) {
    ev.preventDefault();
    ev.stopPropagation();
  }

  // Tab and Shift+Tab go round the layer's controls.
  tab(ev, top) {
    const list = this.controls(top);
    ev.preventDefault();
    if (!list.length) return;
    const at = list.indexOf(document.activeElement);
    const next =
      at < 0 ? (ev.shiftKey ? list.length - 1 : 0) : (at + (ev.shiftKey ? -1 : 1) + list.length) % list.length;
    list[next].focus();
  }
}
