// The 3D half of the mirror: nodes with a transform become nodes of our small 3D scene
// (web/src/gl), with their meshes, cameras and lights; subtrees marked `merge` are baked into
// shared batches; and the scene is drawn only when something drawn changed. The view's box and
// the canvas fitted to it are in viewFit.js, the staged first draw in firstDraw.js.
//
// Handedness: the game's space is left-handed (x right, y up, z forward), the drawing space
// right-handed. We mirror through the z = 0 plane: position (x, y, z) -> (x, y, -z), rotation
// quaternion (x, y, z, w) -> (-x, -y, z, w), scale unchanged. A camera looking along the game's +z
// then looks along the drawing space's -z, which is the way our cameras look.
import { Node, bake, join, structureStamp, unitShape } from './gl/scene.js';
import { GLRenderer, VERTEX_LOOKS, parseColor, toLinear } from './gl/draw.js';
import { Lights } from './lights.js';
import { ViewFit } from './viewFit.js';
import { drawSteps, viewSteps } from './firstDraw.js';

export function shown(obj) {
  for (let o = obj; o; o = o.parent) if (!o.visible) return false;
  return true;
}

export class SceneMirror {
  // canvas: a canvas element, or an OffscreenCanvas in the game's worker. remote: the view's box
  // is measured on the page and handed over (setViewBox) instead of read here, where no layout is.
  constructor(canvas, { remote = false, pixelRatio = null } = {}) {
    this.canvas = canvas;
    this.root = new Node('scene');
    this.background = parseColor('#9fd8ff');
    // Looks at the origin from (0, 12, 24) until the content brings a camera of its own.
    const eye = new Node('default camera');
    eye.position = [0, 12, 24];
    const pitch = -Math.atan2(12, 24);
    eye.quaternion = [Math.sin(pitch / 2), 0, 0, Math.cos(pitch / 2)];
    this.defaultCamera = { node: eye, fov: 40, aspect: 9 / 16, near: 0.1, far: 2000 };
    this.lights = new Lights();
    this.cameras = new Set(); // entries with a camera, in creation order
    this.cameraEntry = null;
    this.twins = new Set(); // entries marked `merge` not merged yet
    this.twinsChecked = -1; // the scene's structure stamp when the twins were last looked at
    this.batches = new Map(); // 3D node -> the merged children drawn from one buffer under it
    this.materials = new Map();
    this.geometries = new Map();
    this.view = new ViewFit(canvas, {
      remote,
      firstBox: () => {
        this.measureView();
        this.fitView();
      },
    });
    this.drawing = false; // drawSteps are under way
    this.needsRender = true; // something drawn changed since the last render
    this.cameraMoved = false; // the camera moved since the last render (drawn once it moved a pixel)
    this.cameraDue = null; // whether that move reached a pixel, once asked (until the camera moves again)
    try {
      pixelRatio = Math.min(pixelRatio ?? (globalThis.devicePixelRatio || 1), 2);
      // The smallest drawing buffer until the view's box is known: it is made again at that size.
      this.canvas.width = 1;
      this.canvas.height = 1;
      this.gl = new GLRenderer(this.canvas, { pixelRatio, onRestored: () => (this.needsRender = true) });
    } catch (e) {
      // No WebGL: the UI still works, the houses are simply not drawn.
      console.warn('WebGL unavailable:', e);
      this.gl = null;
    }
  }

  // Bumped by every change to what is drawn (see structureStamp).
  structure() {
    return structureStamp(this.root);
  }

  // --- nodes ---

  // World matrices are recomputed at drawing time, and only below nodes whose transform changed.
  create(entry) {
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
      entry.camera = {
        node: obj,
        fov: camera.fov ?? 40,
        aspect: 9 / 16,
        near: camera.near ?? 0.1,
        far: camera.far ?? 2000,
      };
      this.cameras.add(entry);
    }
    if (light) this.lights.add(entry, obj, light);
    entry.obj = obj;
    if (entry.render.merge) this.twins.add(entry);
  }

  setBackground(color) {
    this.background = parseColor(color);
    this.needsRender = true;
  }

  // A transform record, mirrored into the drawing space.
  setTransform(obj, { position: p, quaternion: q, scale: s }) {
    if (p) obj.position = [p[0], p[1], -p[2]];
    if (q) obj.quaternion = [-q[0], -q[1], q[2], q[3]];
    if (s) obj.scale = [s[0], s[1], s[2]];
    obj.localDirty = true;
    if (this.carriesCamera(obj)) {
      this.cameraMoved = true;
      this.cameraDue = null;
    } else this.needsRender = true;
  }

  // The camera in use, or one of the nodes it hangs from (the rig's pivot).
  carriesCamera(obj) {
    for (let o = (this.cameraEntry?.camera ?? this.defaultCamera).node; o; o = o.parent) if (o === obj) return true;
    return false;
  }

  // Under `box`, the 3D node of the nearest ancestor that has one.
  place(entry, box) {
    box.add(entry.obj);
    if (entry.batch && entry.obj.parent !== entry.batch.parent) this.unmerge(entry);
  }

  detach(entry) {
    entry.obj?.removeFromParent();
    if (this.cameraEntry === entry) this.cameraEntry = null;
    this.view.forget(entry);
    this.twins.delete(entry);
    this.cameras.delete(entry);
    this.lights.remove(entry);
    if (entry.batch) entry.batch.dirty = true;
    entry.batch = null;
    const batch = entry.obj && this.batches.get(entry.obj);
    if (batch) {
      if (batch.geometry) this.gl?.dispose(batch.geometry);
      this.batches.delete(entry.obj);
    }
  }

  reset() {
    this.cameraEntry = null;
    this.view.entry = null;
    this.cameras.clear();
  }

  // The last active camera, else the first one.
  pickCamera(active) {
    let camera = null;
    for (const entry of this.cameras) if (!camera || active(entry)) camera = entry;
    if (camera !== this.cameraEntry) {
      this.cameraEntry = camera;
      this.view.invalidate();
    }
  }

  // --- the view's box (see viewFit.js) ---

  get viewEntry() {
    return this.view.entry;
  }

  get viewDirty() {
    return this.view.dirty;
  }

  set viewDirty(v) {
    this.view.dirty = v;
  }

  watchView(entry, el) {
    this.view.watch(entry, el);
  }

  awaitingView() {
    return this.view.awaiting();
  }

  setViewBox(box) {
    this.view.setBox(box);
  }

  resized() {
    this.view.resized();
  }

  measureView() {
    this.view.measure();
  }

  // The canvas's drawing buffer and the cameras follow the box when it changed.
  fitView() {
    const box = this.view.fit(this.cameraEntry?.id);
    if (!box) return;
    this.needsRender = true;
    if (this.gl) this.gl.setSize(Math.max(1, box.width), Math.max(1, box.height));
    for (const cam of [this.defaultCamera, this.cameraEntry?.camera]) {
      if (!cam) continue;
      cam.aspect = box.width / Math.max(1, box.height);
      cam.shift = box.shift;
    }
  }

  // The first frame's work in steps (see firstDraw.js).
  viewSteps() {
    return viewSteps(this);
  }

  drawSteps() {
    return drawSteps(this);
  }

  // --- drawing ---

  // Whether render({ fromLoop: true }) would draw now (a merge of twins aside, found only there).
  drawDue() {
    if (!this.gl || this.drawing) return false;
    if (this.needsRender || this.view.stale) return true;
    for (const batch of this.batches.values()) if (batch.dirty) return true;
    return this.cameraMoved && this.cameraMovedPixel();
  }

  // The camera's move since the last drawn frame reached a pixel of the page (a CSS pixel: on a
  // sharp screen that is two of the drawing buffer's, and the slow idle turn in half-pixel steps
  // looks no smoother than in whole ones, at twice the frames): asked by drawDue and again by the
  // render that follows it, so the answer is kept until the camera moves again.
  cameraMovedPixel() {
    const step = this.gl.pixelRatio;
    this.cameraDue ??= this.gl.pixelsMoved(this.cameraEntry?.camera ?? this.defaultCamera, step) >= step;
    return this.cameraDue;
  }

  // Draws when something drawn changed; a frame in which nothing moved costs nothing here.
  // fromLoop: the frame loop measured the view at the frame's start, so a box that may have
  // moved since is measured at the next frame's start (one frame late) rather than by forcing
  // layout now (the first render always measures); and a camera that moved less than a pixel
  // since the last drawn frame waits until its moves add up to one (the idle turn moves the
  // picture by a fraction of a pixel a frame).
  render({ fromLoop = false } = {}) {
    if (fromLoop && (this.drawing || this.awaitingView())) return;
    if (this.view.dirty && !(fromLoop && this.view.box)) this.measureView();
    if (this.view.box && this.view.stale) this.fitView();
    if (!this.gl) return;
    // A twin can only come into view by a change of the tree: it is looked for only then.
    if (this.twins.size > 0 && this.structure() !== this.twinsChecked) {
      for (const entry of this.twins) {
        if (!shown(entry.obj)) continue;
        this.mergeTwin(entry);
        this.needsRender = true;
      }
      this.twinsChecked = this.structure();
    }
    for (const batch of this.batches.values()) if (batch.dirty) this.rebuildBatch(batch);
    const camera = this.cameraEntry?.camera ?? this.defaultCamera;
    if (this.cameraMoved && !this.needsRender) this.needsRender = !fromLoop || this.cameraMovedPixel();
    if (!this.needsRender) return;
    this.needsRender = false;
    this.cameraMoved = false;
    this.cameraDue = null;
    if (this.linked()) this.gl.render(this.root, camera, this.lights.current(shown), this.background);
  }

  // The program is compiled and linked (waiting for it if need be); a program that fails leaves
  // the page as when the context could not be made: the UI still works without the houses.
  linked() {
    try {
      this.gl?.link();
    } catch (e) {
      console.warn('WebGL unavailable:', e);
      this.gl = null;
    }
    return !!this.gl;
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
}
