// Mirrors the game's scene: nodes with a transform part become nodes of our small 3D scene
// (web/src/gl), every other node (and a transformed node marked `ui`) a DOM element under #ui. It
// applies the change records the game hands over each frame and turns DOM input back into the
// game's calls; it holds no game rule. Render hints come from the content (`render`): see
// content/README.md.
//
// Handedness: the game's space is left-handed (x right, y up, z forward), the drawing space
// right-handed. We mirror through the z = 0 plane: position (x, y, z) -> (x, y, -z), rotation
// quaternion (x, y, z, w) -> (-x, -y, z, w), scale unchanged. A camera looking along the game's +z
// then looks along the drawing space's -z, which is the way our cameras look.
import { Node, bake, join, structureStamp, unitShape } from './gl/scene.js';
import { GLRenderer, VERTEX_LOOKS, parseColor, toLinear } from './gl/draw.js';
import { Sounds } from './sounds.js';
import { Access } from './a11y.js';

const REF_W = 1080;
const REF_H = 1920;

const NAMED_COLORS = {
  green: '#3f9a45', red: '#c8463c', blue: '#3b7bd4', yellow: '#f0c23a', orange: '#ee8a2e', purple: '#8a52c8',
  pink: '#e07ab0', gold: '#e0b43a', grey: '#8a8f96', gray: '#8a8f96', white: '#f4f4f4', black: '#202020', brown: '#8a5a34',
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

// Render hints arrive as the content's JSON text; the pieces of a house share a few, so each text
// is parsed once. The parsed hints are only ever read.
const renderCache = new Map();
function parseRender(render) {
  if (render == null || render === '') return {};
  if (typeof render !== 'string') return render;
  let parsed = renderCache.get(render);
  if (parsed === undefined) {
    try {
      parsed = JSON.parse(render) ?? {};
    } catch {
      parsed = {};
    }
    renderCache.set(render, parsed);
  }
  return parsed;
}

// The longhand properties a CSS text sets, so a sprite's look can be taken off again.
const cssCache = new Map();
function cssDeclarations(text) {
  let decls = cssCache.get(text);
  if (!decls) {
    const probe = document.createElement('div').style;
    probe.cssText = text;
    decls = [];
    for (let i = 0; i < probe.length; ++i) decls.push([probe[i], probe.getPropertyValue(probe[i]), probe.getPropertyPriority(probe[i])]);
    cssCache.set(text, decls);
  }
  return decls;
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
    if (style !== null) el.setAttribute('style', style);
    if (cls) el.className = cls;
    blank = { el, transform: el.style.transform };
    blanks.set(key, blank);
  }
  return { el: blank.el.cloneNode(false), transform: blank.transform };
}

const flagList = (v) => (v == null ? [] : Array.isArray(v) ? v : [v]);

export class Renderer {
  // game: { tap(id, gen), pointer(id, gen, kind, x, y) } — calls into the wasm module, naming the
  // node by slot and generation as the records do.
  constructor({ canvas, ui, game }) {
    this.canvas = canvas;
    this.ui = ui;
    this.game = game;
    this.nodes = new Map(); // slot index -> entry
    this.root = { id: null, children: [], el: ui, obj: null, active: true, root: true };
    this.time = 0; // game time seen by the renderer (sum of the frames' dt)
    this.sounds = new Sounds();
    this.access = new Access(ui);
    this.cameraEntry = null;
    this.viewEntry = null;
    this.viewRect = '';
    this.contentLights = 0;
    this.progress = new Set();
    this.twins = new Set(); // entries marked `merge` not merged yet
    this.batches = new Map(); // 3D node -> the merged children drawn from one buffer under it
    this.cameras = new Set(); // entries with a camera, in creation order
    this.scrolls = new Set(); // entries with a scroll view
    this.refreshPass = 0;
    // What the last structure refresh visited (tests check that a small change stays small).
    this.stats = { refreshed: 0, maxRefreshed: 0 };
    this.materials = new Map();
    this.geometries = new Map();
    // The canvas is sized once, at the first render, when the view's box is known; after that
    // only when the window, the view's box or the camera may have changed (no layout read per frame).
    this.viewDirty = true;
    this.needsRender = true; // something drawn changed since the last render
    this.initGL();
    this.setUnit();
    window.addEventListener('resize', () => this.resize());
    this.viewObserver = typeof ResizeObserver === 'function' ? new ResizeObserver(() => (this.viewDirty = true)) : null;
  }

  initGL() {
    this.scene3d = new Node('scene');
    this.background = parseColor('#9fd8ff');
    this.root.obj = this.scene3d;
    // Looks at the origin from (0, 12, 24) until the content brings a camera of its own.
    const eye = new Node('default camera');
    eye.position = [0, 12, 24];
    const pitch = -Math.atan2(12, 24);
    eye.quaternion = [Math.sin(pitch / 2), 0, 0, Math.cos(pitch / 2)];
    this.defaultCamera = { node: eye, fov: 40, aspect: 9 / 16, near: 0.1, far: 2000 };
    // Until the content brings lights of its own: a white sky over a green-grey ground and a sun
    // from above right, in front.
    const d = [8, 20, 12];
    const len = Math.hypot(...d);
    this.defaultLights = [
      { type: 'hemisphere', color: [1, 1, 1], ground: toLinear(parseColor('#667755')), intensity: (1.6 / Math.PI) * 0.925 },
      { type: 'sun', direction: d.map((v) => v / len), color: [1, 1, 1], intensity: 1.8 / Math.PI },
    ];
    this.lights = new Set(); // entries with a light
    try {
      const pixelRatio = Math.min(window.devicePixelRatio || 1, 2);
      this.gl = new GLRenderer(this.canvas, { pixelRatio, onRestored: () => (this.needsRender = true) });
    } catch (e) {
      // No WebGL: the UI still works, the houses are simply not drawn.
      console.warn('WebGL unavailable:', e);
      this.gl = null;
    }
  }

  setUnit() {
    const w = window.innerWidth;
    const h = window.innerHeight;
    document.documentElement.style.setProperty('--u', `${Math.min(w / REF_W, h / REF_H)}px`);
  }

  resize() {
    this.setUnit();
    this.viewRect = '';
    this.viewDirty = true;
  }

  // The 3D view fills the box of the node marked `view3d`, or the whole window.
  fitView() {
    const el = this.viewEntry?.el;
    const r = el && !el.hidden ? el.getBoundingClientRect() : null;
    const box = r && r.width > 0 && r.height > 0 ? r : { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    const key = `${box.left},${box.top},${box.width},${box.height},${this.cameraEntry?.id}`;
    if (key === this.viewRect) return;
    this.viewRect = key;
    this.needsRender = true;
    Object.assign(this.canvas.style, {
      left: `${box.left}px`,
      top: `${box.top}px`,
      width: `${box.width}px`,
      height: `${box.height}px`,
    });
    if (this.gl) this.gl.setSize(Math.max(1, box.width), Math.max(1, box.height));
    // The page's style may shift the picture in its box (--view-shift-x / -y, fractions of it).
    const style = el ? getComputedStyle(el) : null;
    const shift = style ? [parseFloat(style.getPropertyValue('--view-shift-x')) || 0, parseFloat(style.getPropertyValue('--view-shift-y')) || 0] : null;
    for (const cam of [this.defaultCamera, this.cameraEntry?.camera]) {
      if (!cam) continue;
      cam.aspect = box.width / Math.max(1, box.height);
      cam.shift = shift && (shift[0] || shift[1]) ? shift : null;
    }
  }

  // Presentation that runs on game time (the loading bar).
  advance(dt) {
    this.time += dt;
    for (const entry of this.progress) this.refreshProgress(entry);
  }

  // Draws when something drawn changed; a frame in which nothing moved costs nothing here.
  render() {
    if (this.viewDirty) {
      this.viewDirty = false;
      this.fitView();
    }
    if (!this.gl) return;
    for (const entry of this.twins) {
      if (!this.shown(entry.obj)) continue;
      this.mergeTwin(entry);
      this.needsRender = true;
    }
    for (const batch of this.batches.values()) if (batch.dirty) this.rebuildBatch(batch);
    if (!this.needsRender) return;
    this.needsRender = false;
    const lights = [];
    for (const entry of this.lights) if (this.shown(entry.obj)) lights.push(entry.light);
    this.gl.render(this.scene3d, this.cameraEntry?.camera ?? this.defaultCamera, this.contentLights > 0 ? lights : this.defaultLights, this.background);
  }

  setPaused(paused) {
    this.sounds.setPaused(paused);
  }

  unlockAudio() {
    this.sounds.unlock();
  }

  // --- applying change records ---

  reset() {
    for (const entry of this.nodes.values()) this.detach(entry);
    this.nodes.clear();
    this.root.children = [];
    this.ui.replaceChildren();
    this.cameraEntry = null;
    this.viewEntry = null;
    this.progress.clear();
    this.cameras.clear();
    this.scrolls.clear();
    this.sounds.stopAll();
  }

  // The UI's thousands of elements are put together out of the document and attached once:
  // each insert into a live tree would invalidate its styles again. Nothing here reads layout.
  applyFull(records) {
    this.reset();
    const holder = this.ui.parentNode;
    const mark = holder ? document.createComment('ui') : null;
    if (holder) holder.replaceChild(mark, this.ui);
    try {
      this.apply(records, { baseline: true });
    } finally {
      if (holder) holder.replaceChild(this.ui, mark);
    }
  }

  // Removals first (a slot freed and reused within one message then refers to the new node),
  // then creations, then everything else; parent links in final sibling order; last the parts
  // that refer to other nodes or depend on the parents (a scroll's content may be created later
  // in the message; a sound loops by its parent's hint). Visibility is then brought up to date
  // for the subtrees that moved or changed their active flag, and nowhere else.
  apply(records, { baseline = false } = {}) {
    if (!Array.isArray(records)) records = [];
    // Only changes that reach the 3D scene call for drawing it again: a tree change (shown,
    // hidden, added, removed) or a 3D node's transform (applyParts).
    const drawn = structureStamp();
    const removed = [];
    for (const r of records) {
      if (!r.removed) continue;
      const entry = this.nodes.get(r.id);
      if (!entry) continue;
      this.nodes.delete(r.id);
      this.unlink(entry);
      this.detach(entry);
      entry.dead = true;
      removed.push(entry);
    }
    for (const r of records) if (r.created && !r.removed) this.create(r);

    const moves = [];
    const changed = [];
    for (const r of records) {
      if (r.removed) continue;
      const entry = this.nodes.get(r.id);
      if (!entry) continue;
      if ('parent' in r) {
        moves.push([entry, r.parent, r.sibling ?? -1]);
        changed.push(entry);
      } else if ('active' in r && r.active !== entry.active) {
        changed.push(entry);
      }
      if ('active' in r) entry.active = r.active;
      this.applyParts(entry, r);
    }
    // Detach every moved node first, then link in ascending final sibling index, so each insert
    // lands where it ends up; then DOM and 3D placement in message order (parents first).
    const sorted = moves.slice().sort((a, b) => a[2] - b[2]);
    for (const [entry] of sorted) this.unlink(entry);
    for (const [entry, parentId, sibling] of sorted) this.link(entry, parentId, sibling);
    for (const [entry] of moves) this.place(entry);

    // Children of removed nodes that were not moved elsewhere went with them.
    const drop = (entry) => {
      for (const c of entry.children) {
        if (c.parent !== entry || c.dead) continue;
        c.dead = true;
        if (this.nodes.get(c.id) === c) this.nodes.delete(c.id);
        this.detach(c);
        drop(c);
      }
    };
    for (const entry of removed) drop(entry);

    for (const r of records) {
      const entry = !r.removed && this.nodes.get(r.id);
      if (entry && r.scroll) this.applyScroll(entry, r.scroll);
      if (entry && r.sound) this.applySound(entry, r.sound, baseline);
    }
    if (changed.length > 0 || removed.length > 0) this.refreshStructure(changed);
    if (structureStamp() !== drawn) this.needsRender = true;
  }

  create(r) {
    const old = this.nodes.get(r.id);
    if (old) {
      this.unlink(old);
      this.detach(old);
      old.dead = true;
    }
    const render = parseRender(r.render);
    const entry = {
      id: r.id,
      gen: r.gen ?? 0,
      name: r.name ?? '',
      render,
      spatial: !!r.transform && !render.ui,
      active: r.active !== false,
      parent: null,
      children: [],
      flags: {},
    };
    if (entry.spatial) {
      this.createObject(entry);
    } else {
      // Most of the UI (closed windows, locked rows, other tabs) is not shown at start-up: a UI
      // node's element is made when the node is first active in the whole hierarchy; until then
      // its parts are kept and applied then (see materialize).
      entry.el = null;
      entry.make = { button: !!r.button, label: !!r.label, slider: !!r.slider };
      entry.pending = {};
      if (r.button) entry.button = { interactable: true, enabled: true, click: '' };
      if (render.progress) this.progress.add(entry);
    }
    if (render.background && entry.spatial) {
      this.background = parseColor(render.background);
      this.needsRender = true;
    }
    this.nodes.set(r.id, entry);
    return entry;
  }

  // World matrices are recomputed at drawing time, and only below nodes whose transform changed.
  createObject(entry) {
    const obj = new Node(entry.name);
    obj.nodeId = entry.id;
    const { mesh, camera, light } = entry.render;
    if (mesh) {
      const m = obj.add(new Node());
      m.mesh = { geometry: this.geometry(mesh.shape), material: this.material(mesh.color, !!entry.render.emissive) };
      const s = mesh.size ?? [1, 1, 1];
      m.scale = [s[0] ?? 1, s[1] ?? 1, s[2] ?? 1];
    }
    if (camera) {
      entry.camera = { node: obj, fov: camera.fov ?? 40, aspect: 9 / 16, near: camera.near ?? 0.1, far: camera.far ?? 2000 };
      this.cameras.add(entry);
    }
    if (light) {
      const color = toLinear(parseColor(light.color ?? '#ffffff'));
      const type = light.type === 'ambient' || light.type === 'hemisphere' ? light.type : 'sun';
      // Intensities as the content has always been tuned to them: a hemisphere's acts at 1/pi,
      // ambient light and suns at 0.8; a rough surface takes a little less of the light from
      // all around (0.925) than of a sun's.
      const k = type === 'sun' ? 0.8 : (type === 'hemisphere' ? 1 / Math.PI : 0.8) * 0.925;
      entry.light = { type, node: obj, color, ground: toLinear(parseColor(light.ground ?? '#667755')), intensity: (light.intensity ?? (type === 'ambient' ? 0.6 : 1)) * k };
      this.lights.add(entry);
      ++this.contentLights;
    }
    entry.obj = obj;
    if (entry.render.merge) this.twins.add(entry);
  }

  shown(obj) {
    for (let o = obj; o; o = o.parent) if (!o.visible) return false;
    return true;
  }

  // A subtree marked `merge` (a completed group's twin, the scenery) is baked the first time it
  // is shown: its pieces never move, so their meshes go into one geometry in its parent's space,
  // with their materials in the vertices, and are hidden. The merged subtrees under one parent
  // share a buffer (a house's twins, both houses' surroundings) drawn as one call while all of
  // them are shown; one that is hidden or out of view is left out of the draw, not the buffer.
  mergeTwin(entry) {
    this.twins.delete(entry);
    const root = entry.obj;
    const parent = root.parent;
    if (!parent) return;
    const baked = bake(root, parent);
    if (!baked) return;
    for (const o of baked.meshes) o.visible = false;
    let batch = this.batches.get(parent);
    if (!batch) this.batches.set(parent, (batch = { parent, parts: [], node: null, geometry: null, dirty: false }));
    batch.parts.push({ entry, geometry: baked.geometry, meshes: baked.meshes });
    batch.dirty = true;
    entry.batch = batch;
  }

  // A merged subtree moved under another parent: its pieces come back and it is merged again there.
  unmerge(entry) {
    const batch = entry.batch;
    entry.batch = null;
    batch.dirty = true;
    for (const o of batch.parts.find((p) => p.entry === entry)?.meshes ?? []) o.visible = true;
    this.twins.add(entry);
  }

  // Made again whenever a subtree joins or leaves (a group completed, a node removed).
  rebuildBatch(batch) {
    batch.dirty = false;
    batch.parts = batch.parts.filter((p) => !p.entry.dead && p.entry.obj.parent === batch.parent);
    if (batch.geometry) this.gl.dispose(batch.geometry);
    batch.node?.removeFromParent();
    batch.node = null;
    batch.geometry = null;
    if (batch.parts.length === 0) return;
    const { geometry, spans } = join(batch.parts.map((p) => p.geometry));
    const node = batch.parent.add(new Node('merged'));
    node.mesh = {
      geometry,
      material: VERTEX_LOOKS,
      spans,
      parts: batch.parts.map((p) => ({ node: p.entry.obj, center: p.geometry.center, radius: p.geometry.radius })),
    };
    node.merged = true;
    batch.node = node;
    batch.geometry = geometry;
    this.needsRender = true;
  }

  geometry(shape = 'box') {
    let g = this.geometries.get(shape);
    if (g) return g;
    // Unit shapes (1 x 1 x 1 bounding box, centred); the node's mesh size scales them.
    g = unitShape(shape);
    this.geometries.set(shape, g);
    return g;
  }

  // In linear light: a slightly metallic diffuse colour (a twentieth of it goes to the
  // highlight's tint); emissive pieces glow with most of their own colour on top.
  material(color = '#cccccc', emissive = false) {
    const key = `${color}|${emissive}`;
    let m = this.materials.get(key);
    if (!m) {
      const c = toLinear(parseColor(color));
      m = {
        id: this.materials.size + 1,
        color: new Float32Array(c.map((v) => v * 0.95)),
        specular: new Float32Array(c.map((v) => 0.04 * 0.95 + v * 0.05)),
        emissive: new Float32Array(c.map((v) => (emissive ? v * 0.9 : 0))),
      };
      this.materials.set(key, m);
    }
    return m;
  }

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
    entry.el.hidden = !(entry.active && this.ancestorsActive(entry, 'el'));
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
    for (const entry of this.scrolls) this.refreshScroll(entry);
  }

  createElement(entry, r) {
    const render = entry.render;
    const blank = blankElement(!!r.button, typeof render.style === 'string' ? render.style : null, render.class ? String(render.class) : '');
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
    if (render.view3d) {
      this.viewEntry = entry;
      this.viewDirty = true;
      this.viewObserver?.observe(el);
    }
    if (r.button) {
      el.addEventListener('click', (ev) => {
        ev.stopPropagation();
        this.unlockAudio();
        const b = entry.button;
        if (!b.click || !b.interactable || !b.enabled || entry.dead) return;
        this.game.tap(entry.id, entry.gen);
      });
    }
    if (render.pointer) this.bindPointer(entry, el);
    this.access.decorate(el, render);
    entry.el = el;
  }

  // Hold-to-build buttons and the camera's touch area: press, drag and release go to the game in
  // canvas pixels; the pointer is captured so the release arrives even off the element.
  bindPointer(entry, el) {
    el.dataset.pointer = '';
    let active = null;
    const send = (kind, ev) => {
      const dpr = window.devicePixelRatio || 1;
      this.game.pointer(entry.id, entry.gen, kind, ev.clientX * dpr, ev.clientY * dpr);
    };
    const end = (ev) => {
      if (active === null || ev.pointerId !== active) return;
      active = null;
      if (!entry.dead) send(1, ev);
    };
    el.addEventListener('pointerdown', (ev) => {
      this.unlockAudio();
      if (active !== null || entry.dead || ev.button > 0) return;
      ev.stopPropagation();
      active = ev.pointerId;
      try {
        el.setPointerCapture(ev.pointerId);
      } catch {
        /* synthetic events have no capturable pointer */
      }
      send(0, ev);
    });
    el.addEventListener('pointermove', (ev) => {
      if (ev.pointerId === active && !entry.dead) send(2, ev);
    });
    el.addEventListener('pointerup', end);
    el.addEventListener('pointercancel', end);
    el.addEventListener('lostpointercapture', end);
  }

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
    }
    if (r.image && el) this.applySprite(entry, r.image.sprite ?? '');
    if (r.animator) {
      Object.assign(entry.flags, r.animator);
      if (el) {
        for (const [flag, on] of Object.entries(r.animator)) el.setAttribute(`data-anim-${flag.toLowerCase()}`, String(!!on));
        const win = flagList(entry.render.window);
        if (win.length) el.dataset.windowOpen = String(win.some((f) => entry.flags[f] === true));
        if (entry.render.progress) this.refreshProgress(entry);
      }
    }
    if (r.transform) {
      const { position: p, quaternion: q, scale: s } = r.transform;
      const o = entry.obj;
      if (o) {
        if (p) o.position = [p[0], p[1], -p[2]];
        if (q) o.quaternion = [-q[0], -q[1], q[2], q[3]];
        if (s) o.scale = [s[0], s[1], s[2]];
        o.localDirty = true;
        this.needsRender = true;
      } else if (!entry.spatial) {
        entry.uiTransform = { p: p ?? [0, 0, 0], q: q ?? [0, 0, 0, 1], s: s ?? [1, 1, 1] };
        if (el) this.refreshCssTransform(entry);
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

  // A higher play count than seen means a play; a looped clip already playing in a full scene
  // (the melody starts with the game) starts too.
  applySound(entry, sound, baseline) {
    const plays = sound.plays ?? 0;
    const loop = this.loopedSound(entry);
    const started = baseline ? loop && plays > 0 : plays > (entry.plays ?? 0);
    entry.plays = plays;
    this.sounds.update(entry.id, { clip: sound.clip ?? '', volume: sound.volume ?? 1, loop, started });
  }

  // Content may give CSS per sprite name (`render.sprites`); other sprites get a colour.
  applySprite(entry, sprite) {
    const el = entry.el;
    el.dataset.sprite = sprite;
    const looks = entry.render.sprites ?? {};
    for (const [prop] of entry.spriteDecls ?? []) el.style.removeProperty(prop);
    if (entry.spriteDecls && typeof entry.render.style === 'string') {
      for (const [prop, value, prio] of cssDeclarations(entry.render.style)) if (entry.spriteDecls.some(([p]) => p === prop)) el.style.setProperty(prop, value, prio);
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

  // Layout rects and transformed DOM nodes move (reference units, y up), turn about z and scale
  // from where their CSS places them.
  refreshCssTransform(entry) {
    const parts = [];
    if (entry.baseTransform) parts.push(entry.baseTransform);
    for (const t of [entry.rect, entry.uiTransform]) {
      if (!t) continue;
      const [x, y] = t.p;
      if (x || y) parts.push(`translate(calc(${x} * var(--u)), calc(${-y} * var(--u)))`);
      if (t.q) {
        const [qx, qy, qz, qw] = t.q;
        // The angle about z; a DOM node cannot tilt out of the screen plane.
        const deg = (2 * Math.atan2(qz, qw) * 180) / Math.PI;
        if (deg && Number.isFinite(deg) && Math.abs(qx) + Math.abs(qy) < 1e-6) parts.push(`rotate(${-deg}deg)`);
      }
      const [sx, sy] = t.s;
      if (sx !== 1 || sy !== 1) parts.push(`scale(${sx}, ${sy})`);
    }
    entry.el.style.transform = parts.join(' ');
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
  }

  loopedSound(entry) {
    for (let p = entry.parent; p && !p.root; p = p.parent) if (flagList(p.render.loop).includes(entry.name)) return true;
    return false;
  }

  applyScroll(entry, scroll) {
    entry.scroll = { content: scroll.content ?? null, scrolling: scroll.scrolling !== false };
    this.scrolls.add(entry);
    if (entry.el) entry.el.dataset.scroll = entry.scroll.scrolling ? 'on' : 'off';
    this.refreshScroll(entry);
  }

  // Of a scroll view's children only the one that is (or holds) its content is shown.
  refreshScroll(entry) {
    if (!entry.scroll) return;
    const content = this.nodes.get(entry.scroll.content);
    const onPath = new Set();
    for (let n = content; n && !n.root; n = n.parent) onPath.add(n);
    for (const c of entry.children) if (c.el) c.el.toggleAttribute('data-off-scroll', !onPath.has(c));
  }

  // --- structure ---

  unlink(entry) {
    const p = entry.parent;
    if (p) {
      const i = p.children.indexOf(entry);
      if (i >= 0) p.children.splice(i, 1);
    }
    entry.parent = null;
  }

  detach(entry) {
    entry.el?.remove();
    entry.obj?.removeFromParent();
    if (this.cameraEntry === entry) this.cameraEntry = null;
    if (this.viewEntry === entry) {
      this.viewObserver?.unobserve(entry.el);
      this.viewEntry = null;
      this.viewDirty = true;
    }
    this.progress.delete(entry);
    this.twins.delete(entry);
    this.cameras.delete(entry);
    this.scrolls.delete(entry);
    if (entry.light) {
      entry.light = null;
      this.lights.delete(entry);
      --this.contentLights;
    }
    if (entry.batch) entry.batch.dirty = true;
    entry.batch = null;
    const batch = entry.obj && this.batches.get(entry.obj);
    if (batch) {
      if (batch.geometry) this.gl?.dispose(batch.geometry);
      this.batches.delete(entry.obj);
    }
    if (entry.plays !== undefined) this.sounds.remove(entry.id);
  }

  link(entry, parentId, sibling) {
    const parent = (parentId !== null && parentId !== undefined && this.nodes.get(parentId)) || this.root;
    this.unlink(entry);
    const at = sibling < 0 ? parent.children.length : Math.min(sibling, parent.children.length);
    parent.children.splice(at, 0, entry);
    entry.parent = parent;
  }

  place(entry) {
    if (entry.dead) return;
    if (entry.obj) {
      this.container(entry, 'obj').add(entry.obj);
      if (entry.batch && entry.obj.parent !== entry.batch.parent) this.unmerge(entry);
      return;
    }
    if (!entry.el) return;
    // A made element moved below a node not made yet: that node is made first (with the nodes
    // above and below it), so the element lands in its parent's element.
    if (entry.parent?.pending) this.materializeAll(entry.parent);
    const parent = entry.parent ?? this.root;
    const box = this.container(entry, 'el');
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

  // The nearest ancestor that can hold this kind of node (nodes without a transform are identity
  // in 3D, and 3D nodes have no box in the DOM).
  container(entry, kind) {
    for (let p = entry.parent; p; p = p.parent) if (p[kind]) return p[kind];
    return this.root[kind];
  }

  // Activity of the ancestors that the DOM or 3D hierarchy does not carry for us.
  ancestorsActive(entry, kind) {
    const box = this.container(entry, kind);
    for (let p = entry.parent; p && !p.root && p[kind] !== box; p = p.parent) if (!p.active) return false;
    return true;
  }

  // An element placed anywhere but in its parent's element goes after what is there (see place):
  // such a node is made at once, in message order, as it always was.
  outOfPlace(entry) {
    const p = entry.parent;
    return !!p && !p.root && !p.el && !p.pending;
  }

  activeInHierarchy(entry) {
    for (let n = entry; n && !n.root; n = n.parent) if (!n.active) return false;
    return true;
  }

  // Visibility and audibility of the given entries and everything below them (all entries when
  // none are given): a node's activity reaches only its own subtree. Then the few scroll views
  // and cameras, which depend on the structure anywhere.
  refreshStructure(roots = null) {
    // Shown or hidden boxes may move the 3D view's box: measure it again at the next render.
    this.viewDirty = true;
    const pass = ++this.refreshPass;
    let visited = 0;
    // `up`: every ancestor is active.
    const visit = (entry, up) => {
      if (entry.dead || entry.refreshPass === pass) return;
      entry.refreshPass = pass;
      ++visited;
      const on = up && entry.active;
      if (entry.pending && (on || this.outOfPlace(entry))) this.materialize(entry);
      if (entry.obj) entry.obj.visible = entry.active && this.ancestorsActive(entry, 'obj');
      else if (entry.el) entry.el.hidden = !(entry.active && this.ancestorsActive(entry, 'el'));
      if (entry.plays !== undefined) this.sounds.setAudible(entry.id, on);
      for (const c of entry.children) visit(c, on);
    };
    for (const entry of roots ?? this.nodes.values()) visit(entry, !entry.parent || this.activeInHierarchy(entry.parent));
    this.stats.refreshed = visited;
    this.stats.maxRefreshed = Math.max(this.stats.maxRefreshed, visited);

    for (const entry of this.scrolls) this.refreshScroll(entry);
    // The last active camera, else the first one.
    let camera = null;
    for (const entry of this.cameras) if (!camera || this.activeInHierarchy(entry)) camera = entry;
    if (camera !== this.cameraEntry) {
      this.cameraEntry = camera;
      this.viewRect = '';
    }
  }

  // For tests and debugging: the entry of the first node with this name.
  find(name) {
    for (const entry of this.nodes.values()) if (entry.name === name) return entry;
    return null;
  }
}
