// The 3D half of the mirror: nodes with a transform become nodes of our small 3D scene
// (web/src/gl), with their meshes, cameras and lights; subtrees marked `merge` are baked into
// shared batches; the canvas fills the view's box; and the scene is drawn only when something
// drawn changed.
//
// Handedness: the game's space is left-handed (x right, y up, z forward), the drawing space
// right-handed. We mirror through the z = 0 plane: position (x, y, z) -> (x, y, -z), rotation
// quaternion (x, y, z, w) -> (-x, -y, z, w), scale unchanged. A camera looking along the game's +z
// then looks along the drawing space's -z, which is the way our cameras look.
import { Node, bake, join, structureStamp, unitShape } from './gl/scene.js';
import { GLRenderer, VERTEX_LOOKS, parseColor, toLinear } from './gl/draw.js';
import { Lights } from './lights.js';

export function shown(obj) {
  for (let o = obj; o; o = o.parent) if (!o.visible) return false;
  return true;
}

// The canvas element over the view's box; drawn from its first fitted box on: moved there, an
// undrawn canvas shifts nothing.
export function placeCanvas(canvas, box, first) {
  Object.assign(canvas.style, {
    left: `${box.left}px`,
    top: `${box.top}px`,
    width: `${box.width}px`,
    height: `${box.height}px`,
  });
  if (first) canvas.dataset.fitted = '';
}

// The box of the view's element (the whole window when it has none) and the page's shift of the
// picture in it (--view-shift-x / -y, fractions of the box).
export function measureBox(el) {
  const r = el && !el.hidden ? el.getBoundingClientRect() : null;
  const box = r && r.width > 0 && r.height > 0 ? r : { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
  // The page's style may shift the picture in its box (--view-shift-x / -y, fractions of it).
  const style = el ? getComputedStyle(el) : null;
  const shift = style ? [parseFloat(style.getPropertyValue('--view-shift-x')) || 0, parseFloat(style.getPropertyValue('--view-shift-y')) || 0] : [0, 0];
  return { left: box.left, top: box.top, width: box.width, height: box.height, shift: shift[0] || shift[1] ? shift : null };
}

export class SceneMirror {
  // canvas: a canvas element, or an OffscreenCanvas in the game's worker. remote: the view's box
  // is measured on the page and handed over (setViewBox) instead of read here, where no layout is.
  constructor(canvas, { remote = false, pixelRatio = null } = {}) {
    this.canvas = canvas;
    this.remote = remote;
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
    // The canvas is sized once, at the first render, when the view's box is known; after that
    // only when the window, the view's box or the camera may have changed (no layout read per frame).
    this.viewEntry = null;
    this.viewRect = '';
    this.viewDirty = true;
    this.viewBox = null; // the last measured box (measureView)
    this.viewStale = false; // the box or the camera changed since the canvas was fitted
    // The first sizing happens as soon as the view's box is laid out, before the page paints the
    // UI around it: resizing the drawing buffer waits for the GPU process, which is then still
    // idle rather than busy rasterising that first paint (a second and more on a slow phone).
    this.sized = false;
    this.sizing = false; // viewSteps sizes the canvas in a task of its own
    this.drawing = false; // drawSteps are under way
    this.viewObserver =
      !remote && typeof ResizeObserver === 'function'
        ? new ResizeObserver(() => {
            this.viewDirty = true;
            // Not while the UI is still being put together out of the document (no box yet).
            if (!this.sized && !this.sizing && this.viewEntry?.el?.isConnected) {
              this.measureView();
              this.fitView();
            }
          })
        : null;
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
      entry.camera = { node: obj, fov: camera.fov ?? 40, aspect: 9 / 16, near: camera.near ?? 0.1, far: camera.far ?? 2000 };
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
    if (this.viewEntry === entry) {
      this.viewObserver?.unobserve(entry.el);
      this.viewEntry = null;
      this.viewDirty = true;
    }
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
    this.viewEntry = null;
    this.cameras.clear();
  }

  // The last active camera, else the first one.
  pickCamera(active) {
    let camera = null;
    for (const entry of this.cameras) if (!camera || active(entry)) camera = entry;
    if (camera !== this.cameraEntry) {
      this.cameraEntry = camera;
      this.viewRect = '';
      this.viewStale = true;
    }
  }

  // --- the view's box ---

  // The 3D view fills the box of the node marked `view3d` (its element), or the whole window.
  watchView(entry, el) {
    this.viewEntry = entry;
    this.viewDirty = true;
    this.viewObserver?.observe(el);
  }

  // The view's box has not been laid out yet: its observer measures it after the first layout,
  // and the frame loop draws from then on (measuring sooner would force that layout).
  awaitingView() {
    if (this.remote) return !this.viewBox;
    return !this.viewBox && !!this.viewObserver && !!this.viewEntry;
  }

  // The view's box as the page measured it (a remote mirror's only source of it).
  setViewBox(box) {
    this.viewDirty = false;
    this.viewStale = true;
    this.viewBox = box;
  }

  resized() {
    this.viewRect = '';
    this.viewDirty = true;
  }

  // Reads the view's box and the page's shift of the picture. Called where layout is clean (the
  // start of a display frame, before the game's changes are applied), it costs no layout of its
  // own; called after DOM writes, it would force one.
  measureView() {
    this.viewDirty = false;
    if (this.remote) return;
    this.viewStale = true;
    this.viewBox = measureBox(this.viewEntry?.el);
  }

  // The first frame's work on the 3D view in steps before that frame, so its own task finds the
  // view sized and drawn (and its observer nothing to resize): first the attached UI's style, its
  // layout (the view's box) and the canvas's size, each a task of its own...
  *viewSteps() {
    this.sizing = true;
    try {
      const el = this.viewEntry?.el;
      if (el?.isConnected) {
        getComputedStyle(el).getPropertyValue('--view-shift-x');
        yield;
      }
      this.measureView();
      yield;
      this.fitView();
    } finally {
      this.sizing = false;
    }
  }

  // ...then, after the first frame (the loading screen covers the view meanwhile), the program,
  // each shown merged subtree, each batch, the buffers and the first draw (render's work), as
  // many to a task as fit; the frame loop draws nothing from now until they are done.
  drawSteps() {
    this.drawing = true;
    const steps = function* () {
      try {
        yield* this.firstDraw();
      } finally {
        this.drawing = false;
      }
      // As the loop draws: with the box it measured (between frames, a layout read would force one).
      this.render({ fromLoop: true });
    };
    return steps.call(this);
  }

  *firstDraw() {
    if (!this.linked()) return;
    yield;
    for (const entry of [...this.twins]) {
      if (!shown(entry.obj)) continue;
      this.mergeTwin(entry);
      this.needsRender = true;
      yield;
    }
    // The twins are looked at again by the last render: the loop may have shown more meanwhile.
    for (const batch of this.batches.values()) {
      if (!batch.dirty) continue;
      this.rebuildBatch(batch);
      yield;
    }
    for (const node of this.gl.drawList(this.root)) {
      if (node.mesh.geometry.gpu) continue;
      this.gl.upload(node.mesh.geometry);
      yield;
    }
  }

  fitView() {
    this.viewStale = false;
    const box = this.viewBox;
    const key = `${box.left},${box.top},${box.width},${box.height},${box.shift},${this.cameraEntry?.id}`;
    if (key === this.viewRect) return;
    this.viewRect = key;
    this.needsRender = true;
    // A remote mirror's canvas element is placed by the page (see pageSide.js).
    if (!this.remote) placeCanvas(this.canvas, box, !this.sized);
    if (this.gl) this.gl.setSize(Math.max(1, box.width), Math.max(1, box.height));
    this.sized = true;
    for (const cam of [this.defaultCamera, this.cameraEntry?.camera]) {
      if (!cam) continue;
      cam.aspect = box.width / Math.max(1, box.height);
      cam.shift = box.shift;
    }
  }

  // --- drawing ---

  // Whether render({ fromLoop: true }) would draw now (a merge of twins aside, found only there).
  drawDue() {
    if (!this.gl || this.drawing) return false;
    if (this.needsRender || this.viewStale) return true;
    for (const batch of this.batches.values()) if (batch.dirty) return true;
    return this.cameraMoved && this.cameraMovedPixel();
  }

  // The camera's move since the last drawn frame reached a pixel: asked by drawDue and again by
  // the render that follows it, so the answer is kept until the camera moves again.
  cameraMovedPixel() {
    this.cameraDue ??= this.gl.pixelsMoved(this.cameraEntry?.camera ?? this.defaultCamera, 1) >= 1;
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
    if (this.viewDirty && !(fromLoop && this.viewBox)) this.measureView();
    if (this.viewBox && this.viewStale) this.fitView();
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
