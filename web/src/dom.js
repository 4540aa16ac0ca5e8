// The DOM half of the mirror: every node without a transform (and a transformed node marked
// `ui`) is an element under #ui, made when the node is first shown; its parts (text, button
// state, slider, sprite, animator flags, layout moves) become attributes, text and CSS. Render
// hints come from the content (`render`): see content/README.md.
import { ancestorsActive, container, flagList } from './tree.js';
import { bindClick, bindPointer } from './input.js';
import { Access } from './a11y.js';
import { timescale } from './page.js';

const REF_W = 1080;
// How far (degrees) a steadily turning element's animation may be from the game's angle before it
// is set back to it: the game turns in fixed steps between frames, the animation smoothly.
export const SPIN_SLACK = 1;
// A player who asks for less motion sees the rays still (style.css): they are not animated.
// (No media queries in the game's worker, which imports the tree's code but makes no element.)
const lessMotion = globalThis.matchMedia?.('(prefers-reduced-motion: reduce)');
const REF_H = 1920;

const NAMED_COLORS = {
  green: '#3f9a45',
  red: '#c8463c',
  blue: '#3b7bd4',
  yellow: '#f0c23a',
  orange: '#ee8a2e',
  purple: '#8a52c8',
  pink: '#e07ab0',
  gold: '#e0b43a',
  grey: '#8a8f96',
  gray: '#8a8f96',
  white: '#f4f4f4',
  black: '#202020',
  brown: '#8a5a34',
};

function hash(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  return h >>> 0;
}

// A sprite without CSS of its own in the content still looks like something, and the same each time.
function spriteColor(name) {
  const word = Object.keys(NAMED_COLORS).find((c) => name.toLowerCase().includes(c));
  if (word) return NAMED_COLORS[word];
  const h = hash(name);
  return `hsl(${h % 360} ${45 + ((h >>> 9) % 30)}% ${38 + ((h >>> 17) % 24)}%)`;
}

// The longhand properties a CSS text sets, so a sprite's look can be taken off again.
const cssCache = new Map();
export function cssDeclarations(text) {
  let decls = cssCache.get(text);
  if (!decls) {
    const probe = document.createElement('div').style;
    probe.cssText = text;
    decls = [];
    for (let i = 0; i < probe.length; ++i)
      decls.push([probe[i], probe.getPropertyValue(probe[i]), probe.getPropertyPriority(probe[i])]);
    cssCache.set(text, decls);
  }
  return decls;
}

// The z angle (degrees, clockwise on screen) of a node's turn; a DOM node cannot tilt out of the
// screen plane.
export function screenAngle([qx, qy, qz, qw]) {
  const deg = (-2 * Math.atan2(qz, qw) * 180) / Math.PI;
  return Math.abs(qx) + Math.abs(qy) < 1e-6 && Number.isFinite(deg) ? deg : 0;
}

// A node marked `spin` (degrees per game second, clockwise) only turns, steadily: while it is
// shown the compositor plays the turn as an animation of `rotate` from the game's angle, so the
// game's turns write no style. True when that animation shows the turn `q`: each turn is
// compared with it, so a stall, a pause or a new speed sets it back to the game.
function spinsInStep(entry, q) {
  const anim = entry.spinning;
  if (!q || !entry.render.spin) return false;
  if (!anim) return !!lessMotion?.matches;
  const off = screenAngle(q) - entry.spinFrom - (entry.render.spin * anim.currentTime) / 1000;
  return Math.abs(off - 360 * Math.round(off / 360)) <= SPIN_SLACK;
}

// Starts the turn's animation from the game's angle `deg`.
function spin(entry, deg) {
  stopSpin(entry);
  if (lessMotion?.matches) return;
  const rate = entry.render.spin;
  entry.spinFrom = deg;
  entry.spinning = entry.el.animate(
    { rotate: [`${deg}deg`, `${deg + 360 * Math.sign(rate)}deg`] },
    { duration: 360000 / Math.abs(rate), iterations: Infinity },
  );
  entry.spinning.playbackRate = timescale();
}

function stopSpin(entry) {
  entry.spinning?.cancel();
  entry.spinning = null;
}

// Many nodes share a kind, a style text and a class list: each such blank is built once and the
// nodes get copies of it, which share its parsed style instead of parsing the text again. The
// blank also knows the transform its style sets, read once.
const blanks = new Map();
function blankElement(button, style, cls) {
  const key = `${button ? 'b' : 'd'}${style === null ? '-' : '+'}\n${cls}\n${style ?? ''}`;
  let blank = blanks.get(key);
  if (!blank) {
    const el = document.createElement(button ? 'button' : 'div');
    if (button) el.type = 'button';
    // Through the CSSOM, which the page's security policy allows; a style attribute it refuses.
    if (style !== null) el.style.cssText = style;
    if (cls) el.className = cls;
    blank = { el, transform: el.style.transform };
    blanks.set(key, blank);
  }
  return { el: blank.el.cloneNode(false), transform: blank.transform };
}

export class DomMirror {
  // root: the renderer's top entry (its `el` is #ui); nodes: slot -> entry; input: { game,
  // unlock } for the elements' handlers; view: the 3D mirror, told which element is the 3D view.
  constructor({ ui, root, nodes, input, view }) {
    this.ui = ui;
    this.root = root;
    this.nodes = nodes;
    this.input = input;
    this.view = view;
    this.access = new Access(ui);
    this.time = 0; // game time seen by the renderer (sum of the frames' dt)
    this.progress = new Set(); // entries with a loading bar
    this.scrolls = new Set(); // entries with a scroll view
    // Elements whose turn or move was not written because they are not shown (the rays of a
    // closed window turn on every tick): written when they are shown again.
    this.unwritten = new Set();
    this.setUnit();
  }

  // The page's length unit: a reference pixel of the 1080 x 1920 layout, fitted to the window.
  setUnit() {
    const w = window.innerWidth;
    const h = window.innerHeight;
    document.documentElement.style.setProperty('--u', `${Math.min(w / REF_W, h / REF_H)}px`);
  }

  // Presentation that runs on game time (the loading bar); true while a bar fills.
  advance(dt) {
    this.time += dt;
    let moving = false;
    for (const entry of this.progress) if (this.refreshProgress(entry)) moving = true;
    return moving;
  }

  reset() {
    this.ui.replaceChildren();
    this.progress.clear();
    this.scrolls.clear();
    this.unwritten.clear();
  }

  // Most of the UI (closed windows, locked rows, other tabs) is not shown at start-up: a UI
  // node's element is made when the node is first active in the whole hierarchy; until then
  // its parts are kept and applied then (see materialize).
  create(entry, r) {
    entry.el = null;
    entry.make = { button: !!r.button, label: !!r.label, slider: !!r.slider };
    entry.pending = {};
    if (r.button) entry.button = { interactable: true, enabled: true, click: '' };
    if (entry.render.progress) this.progress.add(entry);
  }

  detach(entry) {
    stopSpin(entry);
    entry.el?.remove();
    this.unwritten.delete(entry);
    this.progress.delete(entry);
    this.scrolls.delete(entry);
  }

  // --- elements ---

  // Makes the element of a UI node that is about to be shown, with every part it was given so
  // far, and puts it in its place among its siblings.
  materialize(entry) {
    const parts = entry.pending;
    entry.pending = null;
    this.createElement(entry, entry.make);
    if (entry.scroll) entry.el.dataset.scroll = entry.scroll.scrolling ? 'on' : 'off';
    this.applyParts(entry, { ...parts, animator: Object.keys(entry.flags).length ? entry.flags : undefined });
    if (entry.rect || entry.uiTransform) this.refreshCssTransform(entry);
    if (entry.render.progress) this.refreshProgress(entry);
    entry.el.hidden = !(entry.active && ancestorsActive(entry, 'el', this.root));
    this.place(entry);
  }

  // For tests and tools that look at elements of nodes not shown: makes the elements of the
  // subtree (all UI nodes when none is given) and of the nodes above it, shown or not.
  materializeAll(top = null) {
    const unmade = [];
    for (let p = top; p && !p.root; p = p.parent) if (p.pending) unmade.push(p);
    for (let i = unmade.length - 1; i >= 0; --i) if (unmade[i].pending) this.materialize(unmade[i]);
    const visit = (entry) => {
      if (entry.dead) return;
      if (entry.pending) this.materialize(entry);
      for (const c of entry.children) visit(c);
    };
    for (const c of top ? [top] : this.root.children) visit(c);
    this.refreshScrolls();
  }

  createElement(entry, r) {
    const render = entry.render;
    const blank = blankElement(
      !!r.button,
      typeof render.style === 'string' ? render.style : null,
      render.class ? String(render.class) : '',
    );
    const el = blank.el;
    entry.baseTransform = blank.transform;
    // Attributes rather than `dataset`: thousands of nodes at start-up.
    el.setAttribute('data-node', entry.name);
    if (render.window) el.setAttribute('data-window-open', 'false');
    if (render.animation) el.setAttribute('data-animation', render.animation);
    if (r.label) {
      el.setAttribute('data-label', '');
      entry.text = document.createTextNode('');
      el.append(entry.text);
    }
    if (r.slider) {
      el.dataset.slider = '';
      entry.fill = document.createElement('div');
      entry.fill.className = 'th-fill';
      if (render.fill) entry.fill.style.background = render.fill;
      el.append(entry.fill);
    }
    if (render.view3d) this.view.watchView(entry, el);
    if (r.button) bindClick(entry, el, this.input);
    if (render.pointer) bindPointer(entry, el, this.input);
    this.access.decorate(el, render);
    entry.el = el;
  }

  // A made element goes into the element of its nearest ancestor that has one, before the
  // element of its next sibling there.
  place(entry) {
    if (!entry.el) return;
    // A made element moved below a node not made yet: that node is made first (with the nodes
    // above and below it), so the element lands in its parent's element.
    if (entry.parent?.pending) this.materializeAll(entry.parent);
    const parent = entry.parent ?? this.root;
    const box = container(entry, 'el', this.root);
    let before = null;
    if (box === parent.el) {
      const siblings = parent.children;
      for (let i = siblings.indexOf(entry) + 1; i < siblings.length && !before; ++i) {
        const el = siblings[i].el;
        if (el && el.parentNode === box) before = el;
      }
    }
    box.insertBefore(entry.el, before);
  }

  // --- parts ---

  // The parts of a record that reach the DOM (all of them but a 3D node's transform, and the
  // scroll view and sound, which come after the tree is linked).
  applyParts(entry, r) {
    const el = entry.el;
    const pending = entry.pending;
    if (pending) {
      // Not made yet: the latest of each part waits for the element, the button's state merged.
      if (r.label) pending.label = r.label;
      if (r.button) pending.button = Object.assign(pending.button ?? {}, r.button);
      if (r.slider) pending.slider = r.slider;
      if (r.image) pending.image = r.image;
    }
    if (r.label && el) {
      if (!entry.text) {
        entry.text = document.createTextNode('');
        el.prepend(entry.text);
        el.dataset.label = '';
      }
      const text = r.label.text ?? '';
      if (entry.text.data !== text) entry.text.data = text;
      const fs = String(r.label.fontSize ?? 40);
      if (entry.fontSize !== fs) {
        entry.fontSize = fs;
        el.style.setProperty('--fs', fs);
      }
    }
    if (r.button && entry.button) Object.assign(entry.button, r.button);
    if (r.button && entry.button && el) {
      const b = entry.button;
      el.disabled = !b.interactable;
      if (b.click) el.dataset.click = b.click;
      else delete el.dataset.click;
      if (b.arg !== null && b.arg !== undefined) el.dataset.arg = String(b.arg);
      else delete el.dataset.arg;
      el.dataset.enabled = String(b.enabled);
    }
    if (r.slider && el) {
      const { value = 0, max = 1 } = r.slider;
      const pct = max > 0 ? Math.max(0, Math.min(1, value / max)) * 100 : 0;
      el.style.setProperty('--value', `${pct}%`);
      el.setAttribute('role', 'progressbar');
      // Seven digits: the values are 32-bit floats.
      el.setAttribute('aria-valuenow', String(+value.toPrecision(7)));
      el.setAttribute('aria-valuemax', String(+max.toPrecision(7)));
      const words =
        entry.render?.valueText &&
        this.access.valueText(entry.render.valueText, +value.toPrecision(7), +max.toPrecision(7));
      if (words) el.setAttribute('aria-valuetext', words);
    }
    if (r.image && el) this.applySprite(entry, r.image.sprite ?? '');
    if (r.animator) {
      Object.assign(entry.flags, r.animator);
      if (el) {
        for (const [flag, on] of Object.entries(r.animator))
          el.setAttribute(`data-anim-${flag.toLowerCase()}`, String(!!on));
        const win = flagList(entry.render.window);
        if (win.length) el.dataset.windowOpen = String(win.some((f) => entry.flags[f] === true));
        if (entry.render.progress) this.refreshProgress(entry);
      }
    }
    if (r.transform && !entry.spatial) {
      const { position: p, quaternion: q, scale: s } = r.transform;
      entry.uiTransform = { p: p ?? [0, 0, 0], q: q ?? [0, 0, 0, 1], s: s ?? [1, 1, 1] };
      if (el && this.seen(entry)) {
        if (!spinsInStep(entry, entry.uiTransform.q)) this.refreshCssTransform(entry);
      } else if (el) {
        stopSpin(entry);
        this.unwritten.add(entry);
      }
    }
    if (r.rect && !entry.spatial) {
      const p = r.rect.position ?? [0, 0, 0];
      // The first position is where the CSS places the node; later ones move it from there, on
      // the axes the CSS does not keep for itself.
      entry.rectOrigin ??= p;
      const keep = entry.render.cssAxes ?? '';
      const d = p.map((v, i) => (keep.includes('xyz'[i]) ? 0 : v - entry.rectOrigin[i]));
      entry.rect = { p: d, s: r.rect.scale ?? [1, 1, 1] };
      if (el) this.refreshCssTransform(entry);
    }
  }

  // Content may give CSS per sprite name (`render.sprites`); other sprites get a colour.
  applySprite(entry, sprite) {
    const el = entry.el;
    el.dataset.sprite = sprite;
    const looks = entry.render.sprites ?? {};
    for (const [prop] of entry.spriteDecls ?? []) el.style.removeProperty(prop);
    if (entry.spriteDecls && typeof entry.render.style === 'string') {
      for (const [prop, value, prio] of cssDeclarations(entry.render.style))
        if (entry.spriteDecls.some(([p]) => p === prop)) el.style.setProperty(prop, value, prio);
    }
    entry.spriteDecls = null;
    if (typeof looks[sprite] === 'string') {
      entry.spriteDecls = cssDeclarations(looks[sprite]);
      for (const [prop, value, prio] of entry.spriteDecls) el.style.setProperty(prop, value, prio);
      el.style.removeProperty('--sprite-color');
    } else if (sprite) {
      el.style.setProperty('--sprite-color', spriteColor(sprite));
    }
  }

  // Whether the element can be on screen: the node and its ancestors are active, and none of
  // their elements is a closed window or a list its scroll view is not showing (both display:
  // none). Reads attributes only, never style or layout.
  shown(entry) {
    for (let n = entry; n && !n.root; n = n.parent) {
      if (!n.active) return false;
      const el = n.el;
      if (el && (el.getAttribute('data-window-open') === 'false' || el.hasAttribute('data-off-scroll'))) return false;
    }
    return true;
  }

  // A paused game (a hidden tab, another tab playing) turns nothing: its steady turns stand still
  // with it, so they show the game's angle again when it goes on.
  setPaused(paused) {
    for (const entry of this.nodes.values()) if (entry.spinning) entry.spinning[paused ? 'pause' : 'play']();
  }

  // Its turns and moves are seen: it is shown, and if it spins, not beneath a covering layer
  // (see Cover.still).
  seen(entry) {
    return this.shown(entry) && !(entry.render.spin && entry.el.closest('[data-still]'));
  }

  // A transform `t` of a made element would change nothing on screen.
  movesUnseen(entry, t) {
    return !this.seen(entry) || spinsInStep(entry, t.quaternion ?? [0, 0, 0, 1]);
  }

  // Writes the turns and moves held back from elements that are shown now.
  writeShown() {
    for (const entry of this.unwritten) if (this.seen(entry)) this.refreshCssTransform(entry);
  }

  // Layout rects and transformed DOM nodes move (reference units, y up), turn about z and scale
  // from where their CSS places them.
  refreshCssTransform(entry) {
    const parts = [];
    if (entry.baseTransform) parts.push(entry.baseTransform);
    for (const t of [entry.rect, entry.uiTransform]) {
      if (!t) continue;
      const [x, y] = t.p;
      if (x || y) parts.push(`translate(calc(${x} * var(--u)), calc(${-y} * var(--u)))`);
      // A spinning node's turn is its animation's (only a node's own transform turns it).
      if (t.q && !entry.render.spin) {
        const deg = screenAngle(t.q);
        if (deg) parts.push(`rotate(${deg}deg)`);
      }
      const [sx, sy] = t.s;
      if (sx !== 1 || sy !== 1) parts.push(`scale(${sx}, ${sy})`);
    }
    this.unwritten.delete(entry);
    entry.el.style.transform = parts.join(' ');
    if (entry.render.spin && entry.uiTransform) spin(entry, screenAngle(entry.uiTransform.q));
  }

  // The loading bar: fills over `seconds` of game time while its flag is on, empty otherwise.
  refreshProgress(entry) {
    const { flag = 'Active', seconds = 1 } = entry.render.progress;
    const on = entry.flags[flag] === true;
    if (on && entry.progressStart === undefined) entry.progressStart = this.time;
    if (!on) entry.progressStart = undefined;
    const k = on ? Math.min(1, (this.time - entry.progressStart) / Math.max(1e-6, seconds)) : 0;
    // Runs every frame: a style write only when the bar moved, or the page's style is redone.
    const width = `${k * 100}%`;
    if (entry.el && entry.progressWidth !== width) entry.el.style.width = entry.progressWidth = width;
    return on && k < 1;
  }

  applyScroll(entry, scroll) {
    entry.scroll = { content: scroll.content ?? null, scrolling: scroll.scrolling !== false };
    this.scrolls.add(entry);
    if (entry.el) entry.el.dataset.scroll = entry.scroll.scrolling ? 'on' : 'off';
    this.refreshScroll(entry);
  }

  refreshScrolls() {
    for (const entry of this.scrolls) this.refreshScroll(entry);
  }

  // Of a scroll view's children only the one that is (or holds) its content is shown.
  refreshScroll(entry) {
    if (!entry.scroll) return;
    const content = this.nodes.get(entry.scroll.content);
    const onPath = new Set();
    for (let n = content; n && !n.root; n = n.parent) onPath.add(n);
    for (const c of entry.children) if (c.el) c.el.toggleAttribute('data-off-scroll', !onPath.has(c));
  }
}
