// While a shown layer covers the whole screen with an opaque background (the loading screen),
// what lies beneath it cannot be seen or touched, so the page need not style, lay out or paint
// it for the first frame: those subtrees are marked `data-deferred` (content-visibility: hidden,
// and hidden from assistive technology) and revealed a few at a time behind the layer, each
// display frame styling only a small part of the UI. Everything is revealed at once the moment
// the layer stops being shown, whatever the speed of the device. It reads no layout: only the
// content's render hints (the `modal` class of the touch layers and their own style) and the
// tree.
// At most this many elements revealed in one display frame (styled, laid out and painted in it).
const REVEAL_PER_FRAME = 60;
// A subtree of more elements than that is not deferred whole: its children are, one by one.
const MAX_UNIT = REVEAL_PER_FRAME;
// The first part is smaller: it also styles what the UI uses for the first time (its icons).
const FIRST_REVEAL = 15;

const hasClass = (render, name) => new RegExp(`(^|\\s)${name}(\\s|$)`).test(String(render.class ?? ''));
const zOf = (decls) => {
  const z = decls.find(([p]) => p === 'z-index')?.[1];
  return z === undefined || z === 'auto' ? null : Number(z) || 0;
};
const value = (decls, prop) => decls.find(([p]) => p === prop)?.[1] ?? '';

// Fills its containing block: positioned out of the flow at 0 on all four sides, not moved.
function fillsBox(decls) {
  const pos = value(decls, 'position');
  if (pos !== 'absolute' && pos !== 'fixed') return false;
  if (!['top', 'right', 'bottom', 'left'].every((side) => /^0(px|%)?$/.test(value(decls, side)))) return false;
  const t = value(decls, 'transform');
  return t === '' || t === 'none';
}

const outOfFlow = (decls) => ['absolute', 'fixed'].includes(value(decls, 'position'));
const length = (v) => v !== '' && !/auto|content|min|max|fit|stretch/.test(v);

// Its size does not depend on what it holds: a fixed height (or fixed flex basis that neither
// grows nor shrinks) in a column that stretches it across.
function fixedBox(decls, parentDecls) {
  if (value(parentDecls, 'display') !== 'flex' || value(parentDecls, 'flex-direction') !== 'column') return false;
  if (length(value(decls, 'height'))) return true;
  return value(decls, 'flex-grow') === '0' && value(decls, 'flex-shrink') === '0' && length(value(decls, 'flex-basis'));
}

// Nothing shows through its background: a gradient or colour with no translucent stop, and no
// opacity of its own.
function opaque(decls) {
  const op = value(decls, 'opacity');
  if (op !== '' && Number(op) < 1) return false;
  const image = value(decls, 'background-image');
  const color = value(decls, 'background-color');
  const solid = (v) => !/rgba|hsla|transparent|\/|color-mix|currentcolor|url\(/i.test(v);
  if (/gradient\(/.test(image)) return solid(image);
  return /^rgb\(/.test(color) && (image === '' || image === 'none' || image === 'initial');
}

export class Cover {
  // declarations(style text) -> [[property, value, priority]]; root: the renderer's top entry;
  // shown(entry): whether the DOM mirror shows it.
  constructor({ root, declarations, shown }) {
    this.root = root;
    this.declarations = declarations;
    this.isShown = shown;
    this.entry = null; // the covering layer while something is deferred
    this.units = []; // deferred elements, in document order
    this.covered = []; // the boxes beneath the layer, undrawn until all is revealed
    this.frame = 0; // reveals so far
    // The shown covering layers whose boxes beneath are marked still, and those boxes (see still).
    this.stillKey = '';
    this.stillBoxes = [];
  }

  get active() {
    return this.entry !== null;
  }

  decls(entry) {
    return typeof entry.render?.style === 'string' ? this.declarations(entry.render.style) : [];
  }

  // The topmost shown layer that covers the screen, or null. Each element between it and the
  // UI's box must fill its parent too, so the layer fills the screen. Asked after every change of
  // the tree, so each node's own hints are read once (they never change).
  find(nodes) {
    let best = null;
    let bestZ = -Infinity;
    for (const entry of nodes.values()) {
      if (!entry.el || entry.dead) continue;
      entry.coverZ ??= this.ownCoverZ(entry);
      const z = entry.coverZ;
      if (z === false || z < bestZ || !this.shown(entry)) continue;
      let fills = true;
      for (let p = entry.parent; p && !p.root && fills; p = p.parent) if (p.el) fills = fillsBox(this.decls(p));
      if (fills) [best, bestZ] = [entry, z];
    }
    return best;
  }

  // The layer's z when the node itself is a touch layer that fills its box opaquely, else false.
  ownCoverZ(entry) {
    if (!hasClass(entry.render, 'modal')) return false;
    const d = this.decls(entry);
    return fillsBox(d) && opaque(d) ? (zOf(d) ?? 0) : false;
  }

  shown(entry) {
    return !entry.dead && this.isShown(entry);
  }

  // Marks what lies beneath the covering layer; keeps what is above it, the layer itself, the
  // boxes that hold it and the 3D view's box (its size is measured for the canvas), whose
  // children are looked at one by one.
  defer(nodes, view) {
    const cover = this.find(nodes);
    if (!cover) return false;
    // A deferred box is laid out as if empty; so that the view's box keeps its size, what can
    // move it (the boxes in the flow beside it and above it, sized by what they hold) is only
    // looked into, for boxes out of the flow or of a fixed size.
    const kept = new Set();
    for (let e = view; e; e = e.parentElement) kept.add(e);
    const entries = new Map();
    for (const entry of nodes.values()) if (entry.el) entries.set(entry.el, entry);
    const declsOf = (el) => {
      const entry = entries.get(el);
      return entry ? this.decls(entry) : [];
    };
    const units = [];
    const add = (el, held) => {
      if (el.hidden) return;
      const d = declsOf(el);
      const free = !held || outOfFlow(d) || fixedBox(d, declsOf(el.parentElement));
      if (!kept.has(el) && free && el.getElementsByTagName('*').length < MAX_UNIT) {
        units.push(el);
        return;
      }
      for (const c of el.children) add(c, kept.has(el) || !free);
    };
    // The siblings beneath the layer, each box up from it.
    const tops = this.beneath(cover);
    for (const el of tops) add(el, kept.has(el.parentNode));
    for (const el of units) {
      el.setAttribute('data-deferred', '');
      el.setAttribute('aria-hidden', 'true');
    }
    // The boxes beneath the layer are not drawn either until the last part is revealed: a part
    // revealed takes its size and moves what follows it, and a box that is not drawn moves
    // unseen (the page's layout shift stays what the player sees: none).
    const covered = units.length ? tops : [];
    for (const el of covered) el.setAttribute('data-covered', '');
    this.covered = covered;
    this.frame = 0;
    this.units = units;
    this.entry = units.length ? cover : null;
    return units.length > 0;
  }

  // Up from the layer, in each box: the siblings painted under it (a lower z, or the same z and
  // earlier), where z is the layer's own until a box with a z-index of its own holds it.
  beneath(cover) {
    const tops = [];
    let z = zOf(this.decls(cover)) ?? 0;
    for (let e = cover; e.parent && !e.root; e = e.parent) {
      const parent = e.parent;
      const box = parent.el ?? this.root.el;
      const siblings = parent.children;
      const at = siblings.indexOf(e);
      siblings.forEach((s, i) => {
        if (s === e || !s.el || s.el.parentNode !== box) return;
        const sz = zOf(this.decls(s)) ?? 0;
        if (sz < z || (sz === z && i < at)) tops.push(s.el);
      });
      if (parent.el) z = zOf(this.decls(parent)) ?? z;
    }
    return tops;
  }

  // Decorative motion under a shown screen-covering layer, or under an open window (a modal card
  // over the whole screen), is unseen or beside the point: the boxes beneath them are marked
  // `data-still` (their animations wait, see style.css, and the DOM mirror's turns stop) while
  // they are up. Redone after each change of the tree or of a window's flags; marks only when
  // the set of those layers changed.
  still(nodes) {
    const layers = [];
    const cover = this.find(nodes);
    if (cover) layers.push(cover);
    for (const entry of nodes.values()) if (entry !== cover && this.openWindow(entry)) layers.push(entry);
    const key = layers.map((e) => e.id).join(' ');
    if (key === this.stillKey) return;
    this.stillKey = key;
    for (const el of this.stillBoxes) el.removeAttribute('data-still');
    this.stillBoxes = [...new Set(layers.flatMap((layer) => this.beneath(layer)))];
    for (const el of this.stillBoxes) el.setAttribute('data-still', '');
  }

  // An open modal window that fills the screen (each box up from it fills its parent).
  openWindow(entry) {
    if (!entry.el || entry.dead) return false;
    entry.screenWindow ??=
      hasClass(entry.render, 'window') && hasClass(entry.render, 'modal') && fillsBox(this.decls(entry));
    if (!entry.screenWindow || !this.shown(entry)) return false;
    // A window the game opens by its flags is open when they say so; a panel drawn as one (the
    // consent) is open while shown.
    if (entry.render.window && entry.el.getAttribute('data-window-open') !== 'true') return false;
    for (let p = entry.parent; p && !p.root; p = p.parent) if (p.el && !fillsBox(this.decls(p))) return false;
    return true;
  }

  // Reveals the next few subtrees; true while some are left.
  revealSome() {
    if (!this.entry) return false;
    let budget = this.frame++ ? REVEAL_PER_FRAME : FIRST_REVEAL;
    while (this.units.length && budget > 0) {
      const el = this.units.shift();
      budget -= 1 + el.getElementsByTagName('*').length;
      this.show(el);
    }
    if (!this.units.length) this.finish();
    return this.entry !== null;
  }

  revealAll() {
    for (const el of this.units) this.show(el);
    this.units = [];
    this.finish();
  }

  finish() {
    for (const el of this.covered) el.removeAttribute('data-covered');
    this.covered = [];
    this.entry = null;
  }

  show(el) {
    el.removeAttribute('data-deferred');
    el.removeAttribute('aria-hidden');
  }

  // After each change: once the layer is gone (hidden, closed or removed), nothing stays deferred.
  check() {
    if (this.entry && !this.shown(this.entry)) this.revealAll();
  }
}
