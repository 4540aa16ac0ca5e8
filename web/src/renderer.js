// Mirrors the game's scene: nodes with a transform part become three.js objects, every other node
// a DOM element under #ui. It applies the change records the game hands over each frame and turns
// DOM input back into the game's calls; it holds no game rule.
//
// Handedness: the game's space is left-handed (x right, y up, z forward), three.js's right-handed.
// We mirror through the z = 0 plane: position (x, y, z) -> (x, y, -z), rotation quaternion
// (x, y, z, w) -> (-x, -y, z, w), scale unchanged. A camera looking along the game's +z then
// looks along three.js's -z, which is the way a three.js camera looks by default.
import * as THREE from 'three';

const REF_W = 1080;
const REF_H = 1920;

// Sound clips are synthesised: a clip name picks a tone shape; unknown names get a pitch from
// their name so different clips stay distinguishable.
const TONES = [
  [/coin|money|cash|gold|gem|prize|reward/i, { freq: 1320, to: 1760, dur: 0.09, type: 'triangle' }],
  [/build|hammer|piece|place|construct/i, { freq: 180, to: 120, dur: 0.12, type: 'square' }],
  [/error|fail|deny|nehv|no_/i, { freq: 220, to: 160, dur: 0.18, type: 'sawtooth' }],
  [/level|lvl|upgrade|win|done|complete/i, { freq: 660, to: 1320, dur: 0.22, type: 'triangle' }],
  [/tap|click|button|ui/i, { freq: 880, to: 660, dur: 0.05, type: 'sine' }],
];

function hash(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  return h >>> 0;
}

function toneFor(clip) {
  for (const [re, tone] of TONES) if (re.test(clip)) return tone;
  const f = 300 + (hash(clip) % 900);
  return { freq: f, to: f * 0.8, dur: 0.08, type: 'sine' };
}

const NAMED_COLORS = {
  green: '#3f9a45', red: '#c8463c', blue: '#3b7bd4', yellow: '#f0c23a', orange: '#ee8a2e', purple: '#8a52c8',
  pink: '#e07ab0', gold: '#e0b43a', grey: '#8a8f96', gray: '#8a8f96', white: '#f4f4f4', black: '#202020', brown: '#8a5a34',
};

function spriteColor(name) {
  const word = Object.keys(NAMED_COLORS).find((c) => name.toLowerCase().includes(c));
  if (word) return NAMED_COLORS[word];
  const h = hash(name);
  return `hsl(${h % 360} ${45 + (h >>> 9) % 30}% ${38 + (h >>> 17) % 24}%)`;
}

function parseRender(render) {
  if (render == null) return {};
  if (typeof render === 'string') {
    try {
      return JSON.parse(render) ?? {};
    } catch {
      return {};
    }
  }
  return render;
}

export class Renderer {
  // game: { tap(id), pointer(id, kind, x, y) } — calls into the wasm module.
  constructor({ canvas, ui, game }) {
    this.canvas = canvas;
    this.ui = ui;
    this.game = game;
    this.nodes = new Map(); // slot index -> entry
    this.root = { id: null, children: [], el: ui, obj: null, active: true, root: true };
    this.audio = null;
    this.cameraEntry = null;
    this.lightsFromContent = 0;
    this.materials = new Map();
    this.geometries = new Map();
    this.initThree();
    this.resize();
    window.addEventListener('resize', () => this.resize());
  }

  initThree() {
    this.scene3d = new THREE.Scene();
    this.scene3d.background = new THREE.Color('#87b8e0');
    this.root.obj = this.scene3d;
    this.defaultCamera = new THREE.PerspectiveCamera(40, 9 / 16, 0.1, 2000);
    this.defaultCamera.position.set(0, 12, 24);
    this.defaultCamera.lookAt(0, 0, 0);
    this.defaultLights = new THREE.Group();
    this.defaultLights.add(new THREE.HemisphereLight(0xffffff, 0x667755, 1.6));
    const sun = new THREE.DirectionalLight(0xffffff, 1.8);
    sun.position.set(8, 20, 12);
    this.defaultLights.add(sun);
    this.scene3d.add(this.defaultLights);
    try {
      this.gl = new THREE.WebGLRenderer({ canvas: this.canvas, antialias: true, powerPreference: 'low-power' });
      this.gl.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    } catch (e) {
      // No WebGL: the UI still works, the houses are simply not drawn.
      console.warn('WebGL unavailable:', e);
      this.gl = null;
    }
  }

  resize() {
    const w = window.innerWidth;
    const h = window.innerHeight;
    document.documentElement.style.setProperty('--u', `${Math.min(w / REF_W, h / REF_H)}px`);
    if (this.gl) this.gl.setSize(w, h, false);
    for (const cam of [this.defaultCamera, this.cameraEntry?.camera]) {
      if (!cam) continue;
      cam.aspect = w / Math.max(1, h);
      cam.updateProjectionMatrix();
    }
  }

  render() {
    if (!this.gl) return;
    const cam = this.cameraEntry?.camera ?? this.defaultCamera;
    this.gl.render(this.scene3d, cam);
  }

  // --- applying change records ---

  reset() {
    for (const entry of this.nodes.values()) this.detach(entry);
    this.nodes.clear();
    this.root.children = [];
    this.ui.replaceChildren();
    this.cameraEntry = null;
    this.lightsFromContent = 0;
    this.defaultLights.visible = true;
  }

  applyFull(records) {
    this.reset();
    this.apply(records, { baseline: true });
  }

  // Removals first (a slot freed and reused within one message then refers to the new node),
  // then creations, then everything else, parent links in final sibling order, then the parts
  // that refer to other nodes.
  apply(records, { baseline = false } = {}) {
    if (!Array.isArray(records)) records = records?.records ?? records?.nodes ?? [];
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
    let structure = removed.length > 0;
    for (const r of records) {
      if (r.removed) continue;
      const entry = this.nodes.get(r.id);
      if (!entry) continue;
      if ('parent' in r) {
        moves.push([entry, r.parent, r.sibling ?? -1]);
        structure = true;
      }
      if ('active' in r && r.active !== entry.active) {
        entry.active = r.active;
        structure = true;
      }
      this.applyParts(entry, r, baseline);
    }
    // Model links in ascending final sibling index (each insert then lands where it ends up),
    // then DOM and three.js placement in message order, which has parents first.
    const sorted = moves.slice().sort((a, b) => a[2] - b[2]);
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
    }
    if (structure) this.refreshStructure();
  }

  create(r) {
    const old = this.nodes.get(r.id);
    if (old) {
      this.unlink(old);
      this.detach(old);
    }
    const render = parseRender(r.render);
    const three = !!r.transform;
    const entry = {
      id: r.id,
      name: r.name ?? '',
      render,
      three,
      active: r.active !== false,
      parent: null,
      children: [],
      flags: {},
      plays: 0,
    };
    if (three) this.createObject(entry);
    else this.createElement(entry, r);
    this.nodes.set(r.id, entry);
    return entry;
  }

  createObject(entry) {
    const obj = new THREE.Object3D();
    obj.name = entry.name;
    obj.userData.node = entry.id;
    const { mesh, camera, light } = entry.render;
    if (mesh) {
      const m = new THREE.Mesh(this.geometry(mesh.shape), this.material(mesh.color));
      const s = mesh.size ?? [1, 1, 1];
      m.scale.set(s[0] ?? 1, s[1] ?? 1, s[2] ?? 1);
      if (mesh.offset) m.position.set(mesh.offset[0], mesh.offset[1], -mesh.offset[2]);
      obj.add(m);
    }
    if (camera) {
      const cam = new THREE.PerspectiveCamera(camera.fov ?? 40, window.innerWidth / window.innerHeight, camera.near ?? 0.1, camera.far ?? 2000);
      obj.add(cam);
      entry.camera = cam;
      if (camera.background) this.scene3d.background = new THREE.Color(camera.background);
    }
    if (light) {
      const color = new THREE.Color(light.color ?? '#ffffff');
      let l;
      if (light.type === 'ambient') l = new THREE.AmbientLight(color, light.intensity ?? 0.6);
      else if (light.type === 'hemisphere') l = new THREE.HemisphereLight(color, new THREE.Color(light.ground ?? '#667755'), light.intensity ?? 1);
      else if (light.type === 'point') l = new THREE.PointLight(color, light.intensity ?? 1, light.distance ?? 0);
      else {
        // Directional: shines along the node's forward axis (three.js's -z after the mirror).
        l = new THREE.DirectionalLight(color, light.intensity ?? 1.5);
        l.position.set(0, 0, 0);
        l.target.position.set(0, 0, -1);
        obj.add(l.target);
      }
      obj.add(l);
      entry.light = l;
      this.lightsFromContent++;
      this.defaultLights.visible = false;
    }
    entry.obj = obj;
  }

  geometry(shape = 'box') {
    let g = this.geometries.get(shape);
    if (g) return g;
    // Unit shapes (1 x 1 x 1 bounding box, centred); the node's mesh size scales them.
    if (shape === 'cylinder') g = new THREE.CylinderGeometry(0.5, 0.5, 1, 24);
    else if (shape === 'cone') g = new THREE.ConeGeometry(0.5, 1, 24);
    else if (shape === 'sphere') g = new THREE.SphereGeometry(0.5, 24, 16);
    else g = new THREE.BoxGeometry(1, 1, 1);
    this.geometries.set(shape, g);
    return g;
  }

  material(color = '#cccccc') {
    let m = this.materials.get(color);
    if (!m) {
      m = new THREE.MeshStandardMaterial({ color: new THREE.Color(color), roughness: 0.85, metalness: 0.05 });
      this.materials.set(color, m);
    }
    return m;
  }

  createElement(entry, r) {
    const el = document.createElement(r.button ? 'button' : 'div');
    if (r.button) el.type = 'button';
    const render = entry.render;
    if (typeof render.style === 'string') el.setAttribute('style', render.style);
    if (render.class) el.className = render.class;
    el.dataset.node = entry.name;
    if (render.window) el.dataset.window = render.window;
    if (r.label) {
      el.dataset.label = '';
      entry.text = document.createTextNode('');
      el.append(entry.text);
    }
    if (r.button) {
      entry.button = { interactable: true, enabled: true, click: '' };
      el.addEventListener('click', (ev) => {
        ev.stopPropagation();
        this.unlockAudio();
        const b = entry.button;
        if (!b.click || !b.interactable || !b.enabled || entry.dead) return;
        this.game.tap(entry.id);
      });
    }
    if (render.pointer) this.bindPointer(entry, el);
    entry.el = el;
  }

  // Hold-to-build buttons and the camera's touch area: press, drag and release go to the game in
  // canvas pixels; the pointer is captured so the release arrives even off the element.
  bindPointer(entry, el) {
    el.dataset.pointer = '';
    let active = null;
    const send = (kind, ev) => {
      const dpr = window.devicePixelRatio || 1;
      this.game.pointer(entry.id, kind, ev.clientX * dpr, ev.clientY * dpr);
    };
    const end = (ev) => {
      if (active === null || ev.pointerId !== active) return;
      active = null;
      if (!entry.dead) send(1, ev);
    };
    el.addEventListener('pointerdown', (ev) => {
      this.unlockAudio();
      if (active !== null || entry.dead) return;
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

  applyParts(entry, r, baseline) {
    const el = entry.el;
    if (r.label && el) {
      if (!entry.text) {
        entry.text = document.createTextNode('');
        el.prepend(entry.text);
        el.dataset.label = '';
      }
      if (entry.text.data !== r.label.text) entry.text.data = r.label.text ?? '';
      el.style.setProperty('--fs', String(r.label.fontSize ?? 40));
    }
    if (r.button && entry.button) {
      const b = entry.button;
      Object.assign(b, r.button);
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
      el.dataset.slider = '';
      el.style.setProperty('--value', `${pct}%`);
      el.setAttribute('role', 'progressbar');
      el.setAttribute('aria-valuenow', String(value));
      el.setAttribute('aria-valuemax', String(max));
    }
    if (r.image && el) {
      const sprite = r.image.sprite ?? '';
      el.dataset.sprite = sprite;
      el.style.setProperty('--sprite-color', spriteColor(sprite));
    }
    if (r.animator) {
      Object.assign(entry.flags, r.animator);
      if (el) {
        for (const [flag, on] of Object.entries(r.animator)) el.setAttribute(`data-anim-${flag.toLowerCase()}`, String(!!on));
        if (entry.render.window) el.dataset.windowOpen = String(entry.flags[entry.render.window] === true);
      }
    }
    if (r.transform && entry.obj) {
      const { position: p, quaternion: q, scale: s } = r.transform;
      if (p) entry.obj.position.set(p[0], p[1], -p[2]);
      if (q) entry.obj.quaternion.set(-q[0], -q[1], q[2], q[3]);
      if (s) entry.obj.scale.set(s[0], s[1], s[2]);
    }
    if (r.rect && el) {
      const { position: p = [0, 0, 0], scale: s = [1, 1, 1] } = r.rect;
      el.dataset.rect = '';
      el.style.setProperty('--rect-x', String(p[0]));
      el.style.setProperty('--rect-y', String(p[1]));
      el.style.setProperty('--rect-sx', String(s[0]));
      el.style.setProperty('--rect-sy', String(s[1]));
    }
    if (r.sound) {
      const plays = r.sound.plays ?? 0;
      entry.clip = r.sound.clip ?? '';
      entry.volume = r.sound.volume ?? 1;
      if (!baseline && plays > entry.plays) this.playTone(entry.clip, entry.volume);
      entry.plays = plays;
    }
  }

  applyScroll(entry, scroll) {
    entry.scroll = { content: scroll.content ?? null, scrolling: scroll.scrolling !== false };
    if (entry.el) entry.el.dataset.scroll = entry.scroll.scrolling ? 'on' : 'off';
    this.refreshScroll(entry);
  }

  // Of a scroll view's children only the one that is (or holds) its content is shown.
  refreshScroll(entry) {
    if (!entry.scroll) return;
    const content = this.nodes.get(entry.scroll.content);
    const onPath = new Set();
    for (let n = content; n && !n.root; n = n.parent) onPath.add(n);
    for (const c of entry.children) {
      if (!c.el) continue;
      c.el.toggleAttribute('data-off-scroll', !onPath.has(c));
    }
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
    if (entry.light) {
      entry.light = null;
      if (--this.lightsFromContent <= 0) this.defaultLights.visible = true;
    }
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
      return;
    }
    if (!entry.el) return;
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

  // Activity of the ancestors that the DOM or three.js hierarchy does not carry for us.
  ancestorsActive(entry, kind) {
    const box = this.container(entry, kind);
    for (let p = entry.parent; p && !p.root && p[kind] !== box; p = p.parent) if (!p.active) return false;
    return true;
  }

  refreshStructure() {
    let camera = null;
    for (const entry of this.nodes.values()) {
      if (entry.obj) entry.obj.visible = entry.active && this.ancestorsActive(entry, 'obj');
      else if (entry.el) entry.el.hidden = !(entry.active && this.ancestorsActive(entry, 'el'));
      if (entry.camera && this.activeInHierarchy(entry)) camera = entry;
      if (entry.scroll) this.refreshScroll(entry);
    }
    if (camera !== this.cameraEntry) {
      this.cameraEntry = camera;
      this.resize();
    }
  }

  activeInHierarchy(entry) {
    for (let n = entry; n && !n.root; n = n.parent) if (!n.active) return false;
    return true;
  }

  // --- sound ---

  // Browsers start audio only after a user gesture.
  unlockAudio() {
    if (this.audio) {
      if (this.audio.state === 'suspended') this.audio.resume().catch(() => {});
      return;
    }
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      this.audio = new Ctx();
    } catch {
      this.audio = null;
    }
  }

  playTone(clip, volume) {
    const ac = this.audio;
    if (!ac || ac.state !== 'running' || !(volume > 0)) return;
    const t = toneFor(clip);
    const now = ac.currentTime;
    const osc = ac.createOscillator();
    const gain = ac.createGain();
    osc.type = t.type;
    osc.frequency.setValueAtTime(t.freq, now);
    osc.frequency.exponentialRampToValueAtTime(t.to, now + t.dur);
    gain.gain.setValueAtTime(0.0001, now);
    gain.gain.exponentialRampToValueAtTime(0.25 * Math.min(1, volume), now + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, now + t.dur);
    osc.connect(gain).connect(ac.destination);
    osc.start(now);
    osc.stop(now + t.dur + 0.02);
  }

  // For tests and debugging: the entry of the first node with this name.
  find(name) {
    for (const entry of this.nodes.values()) if (entry.name === name) return entry;
    return null;
  }
}
