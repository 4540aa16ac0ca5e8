// Mirrors the game's scene on the page and applies the change records the game hands over each
// frame, in the order they must be applied; it holds no game rule. The 3D half (meshes,
// cameras, lights, merged batches, the canvas) is in scene3d.js, the DOM half (elements and
// their parts) in dom.js, input in input.js; here are the node tree and the record applier.
import { SceneMirror } from './scene3d.js';
import { DomMirror, cssDeclarations } from './dom.js';
import { Cover } from './cover.js';
import { activeInHierarchy, ancestorsActive, container, flagList, outOfPlace, parseRender } from './tree.js';
import { Sounds } from './sounds.js';

export class Renderer {
  // game: { tap(id, gen), pointer(id, gen, kind, x, y) } — calls into the wasm module, naming the
  // node by slot and generation as the records do. Where the game runs in a worker, each side
  // mirrors the whole tree but makes only its own half: scene replaces the 3D half (the page's
  // stands in for the worker's view), dom({ root, nodes, view }) and cover the DOM half (the
  // worker's make nothing).
  constructor({ canvas, ui, game, scene = null, dom = null, cover = null }) {
    this.canvas = canvas;
    this.ui = ui;
    // Inputs are timed: the frame loop keeps to the display's frames for a while after one.
    this.lastInput = -Infinity;
    const touched =
      (call) =>
      (...args) => {
        this.lastInput = performance.now();
        return call(...args);
      };
    this.game = game = { tap: touched(game.tap), pointer: touched(game.pointer) };
    // The last frame's changes moved nothing but the camera, and nothing else is in motion.
    this.quiet = false;
    this.nodes = new Map(); // slot index -> entry
    this.sounds = new Sounds();
    this.scene = scene ?? new SceneMirror(canvas);
    this.root = { id: null, children: [], el: ui, obj: this.scene.root, active: true, root: true };
    this.dom = dom
      ? dom({ root: this.root, nodes: this.nodes, view: this.scene })
      : new DomMirror({
          ui,
          root: this.root,
          nodes: this.nodes,
          input: { game, unlock: () => this.unlockAudio() },
          view: this.scene,
        });
    this.refreshPass = 0;
    // What the last structure refresh visited (tests check that a small change stays small).
    this.stats = { refreshed: 0, maxRefreshed: 0 };
    // What a screen-covering layer hides at start-up, revealed behind it (see cover.js).
    this.cover =
      cover ?? new Cover({ root: this.root, declarations: cssDeclarations, shown: (entry) => this.dom.shown(entry) });
    if (!dom) window.addEventListener('resize', () => this.resize());
  }

  // The drawing side, for tests and measurements.
  get gl() {
    return this.scene.gl;
  }

  get scene3d() {
    return this.scene.root;
  }

  get needsRender() {
    return this.scene.needsRender;
  }

  set needsRender(v) {
    this.scene.needsRender = v;
  }

  resize() {
    this.dom.setUnit();
    this.scene.resized();
  }

  // Presentation that runs on game time (the loading bar).
  advance(dt) {
    if (this.dom.advance(dt)) this.quiet = false;
  }

  // Draws when something drawn changed; a frame in which nothing moved costs nothing here.
  render(options) {
    this.scene.render(options);
  }

  // The next render from the frame loop would draw.
  drawDue() {
    return this.scene.drawDue();
  }

  // At the start of a display frame, while layout is clean: the view's box, when it may have moved.
  measure() {
    if (this.scene.viewDirty && !this.scene.awaitingView()) this.scene.measureView();
  }

  // The first frame's work in steps run before it (see SceneMirror.viewSteps and drawSteps).
  viewSteps() {
    return this.scene.viewSteps();
  }

  drawSteps() {
    return this.scene.drawSteps();
  }

  setPaused(paused) {
    this.sounds.setPaused(paused);
    this.dom.setPaused(paused);
  }

  unlockAudio() {
    this.sounds.unlock();
  }

  // --- applying change records ---

  reset() {
    this.cover.revealAll();
    for (const entry of this.nodes.values()) this.detach(entry);
    this.nodes.clear();
    this.root.children = [];
    this.dom.reset();
    this.scene.reset();
    this.sounds.stopAll();
  }

  // The UI's thousands of elements are put together out of the document and attached once:
  // each insert into a live tree would invalidate its styles again. Nothing here reads layout.
  applyFull(records) {
    for (const step of this.fullSteps(records));
  }

  // applyFull in steps: yields every few hundred records or entries, so the page can give the
  // browser its turn between them; the tree stays out of the document (nothing renders half
  // built) until the last step, which attaches it with what a covering layer hides deferred.
  *fullSteps(records, { defer = false } = {}) {
    const BATCH = 200;
    this.reset();
    if (!Array.isArray(records)) records = [];
    const holder = this.ui?.parentNode;
    const mark = holder ? document.createComment('ui') : null;
    if (holder) holder.replaceChild(mark, this.ui);
    try {
      this.quiet = false;
      const drawn = this.scene.structure();
      // The steps of apply(), for a message that creates every node.
      const removed = this.removeNodes(records);
      for (let i = 0; i < records.length; ++i) {
        const r = records[i];
        if (r.created && !r.removed) this.create(r);
        if (i % BATCH === BATCH - 1) yield;
      }
      const moves = [];
      const changed = [];
      for (let i = 0; i < records.length; i += BATCH) {
        const part = this.applyPartsOf(records.slice(i, i + BATCH));
        moves.push(...part.moves);
        changed.push(...part.changed);
        yield;
      }
      yield* this.relinkSteps(moves, BATCH);
      for (const entry of removed) this.dropChildren(entry);
      for (let i = 0; i < records.length; i += BATCH) {
        this.applyLinkedParts(records.slice(i, i + BATCH), true);
        yield;
      }
      if (changed.length > 0 || removed.length > 0) yield* this.refreshSteps(changed, BATCH / 2);
      if (this.scene.structure() !== drawn) this.scene.needsRender = true;
      if (defer) {
        yield;
        this.cover.defer(this.nodes, this.scene.viewEntry?.el ?? null);
        yield;
      }
    } finally {
      if (holder) holder.replaceChild(this.ui, mark);
    }
  }

  // One message of records, step by step: each step sees the tree the steps before it left.
  apply(records, { baseline = false } = {}) {
    if (!Array.isArray(records)) records = [];
    this.quiet = records.every((r) => this.movesUnseen(r));
    // Transforms only, none of them seen but the camera's: no tree or element changes, so the
    // steps below would each find nothing to do.
    if (this.quiet) {
      for (const r of records) this.applyParts(this.nodes.get(r.id), r);
      return;
    }
    // Only changes that reach the 3D scene call for drawing it again: a tree change (shown,
    // hidden, added, removed) or a 3D node's transform (setTransform).
    const drawn = this.scene.structure();
    // 1. Removals first: a slot freed and reused within one message then refers to the new node.
    const removed = this.removeNodes(records);
    // 2. Creations.
    for (const r of records) if (r.created && !r.removed) this.create(r);
    // 3. Activity and parts, in message order; moves are collected.
    const { moves, changed } = this.applyPartsOf(records);
    // 4. Parent links in final sibling order, then DOM and 3D placement.
    this.relink(moves);
    // 5. Children of removed nodes that were not moved elsewhere went with them.
    for (const entry of removed) this.dropChildren(entry);
    // 6. The parts that refer to other nodes or depend on the parents (a scroll's content may be
    //    created later in the message; a sound loops by its parent's hint).
    this.applyLinkedParts(records, baseline);
    // 7. Visibility for the subtrees that moved or changed their active flag, and nowhere else.
    if (changed.length > 0 || removed.length > 0) this.refreshStructure(changed);
    if (this.scene.structure() !== drawn) this.scene.needsRender = true;
    // A window's flags can show or hide a covering layer too (see refreshed).
    if (records.some((r) => r.animator)) this.cover.still(this.nodes);
    // Only a record with more than a transform can show an element held back.
    if (this.dom.unwritten.size > 0) this.dom.writeShown();
    if (this.cover.active) this.cover.check();
  }

  // Reveals a part of what the covering layer hides; true while some is left.
  revealSome() {
    return this.cover.revealSome();
  }

  // A record that only moves the camera (or the rig it hangs from), or only turns or moves a UI
  // node that is not shown, or turns one whose steady turn the page already plays: no element changes.
  movesUnseen(r) {
    if (!r.transform) return false;
    for (const key in r) if (key !== 'id' && key !== 'gen' && key !== 'transform') return false;
    const entry = this.nodes.get(r.id);
    if (!entry) return false;
    if (entry.obj) return this.scene.carriesCamera(entry.obj);
    return !entry.spatial && (!entry.el || this.dom.movesUnseen(entry, r.transform));
  }

  removeNodes(records) {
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
    return removed;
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
    if (entry.spatial) this.scene.create(entry);
    else this.dom.create(entry, r);
    if (render.background && entry.spatial) this.scene.setBackground(render.background);
    this.nodes.set(r.id, entry);
    return entry;
  }

  // Returns the moves ([entry, parent id, sibling index]) and the entries whose subtree's
  // visibility may have changed.
  applyPartsOf(records) {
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
    return { moves, changed };
  }

  applyParts(entry, r) {
    this.dom.applyParts(entry, r);
    if (r.transform && entry.obj) this.scene.setTransform(entry.obj, r.transform);
  }

  // Detach every moved node first, then link in ascending final sibling index, so each insert
  // lands where it ends up; then DOM and 3D placement in message order (parents first).
  relink(moves) {
    for (const _ of this.relinkSteps(moves));
  }

  // relink in steps of `batch` links or placements.
  *relinkSteps(moves, batch = Infinity) {
    const sorted = moves.slice().sort((a, b) => a[2] - b[2]);
    for (const [entry] of sorted) this.unlink(entry);
    for (let i = 0; i < sorted.length; ++i) {
      const [entry, parentId, sibling] = sorted[i];
      this.link(entry, parentId, sibling);
      if ((i + 1) % batch === 0) yield;
    }
    for (let i = 0; i < moves.length; ++i) {
      this.place(moves[i][0]);
      if ((i + 1) % batch === 0) yield;
    }
  }

  dropChildren(entry) {
    for (const c of entry.children) {
      if (c.parent !== entry || c.dead) continue;
      c.dead = true;
      if (this.nodes.get(c.id) === c) this.nodes.delete(c.id);
      this.detach(c);
      this.dropChildren(c);
    }
  }

  applyLinkedParts(records, baseline) {
    for (const r of records) {
      const entry = !r.removed && this.nodes.get(r.id);
      if (entry && r.scroll) this.dom.applyScroll(entry, r.scroll);
      if (entry && r.sound) this.applySound(entry, r.sound, baseline);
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

  loopedSound(entry) {
    for (let p = entry.parent; p && !p.root; p = p.parent)
      if (flagList(p.render.loop).includes(entry.name)) return true;
    return false;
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
    this.dom.detach(entry);
    this.scene.detach(entry);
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
    if (entry.obj) this.scene.place(entry, container(entry, 'obj', this.root));
    else this.dom.place(entry);
  }

  // Visibility and audibility of the given entries and everything below them (all entries when
  // none are given): a node's activity reaches only its own subtree. Then the few scroll views
  // and cameras, which depend on the structure anywhere.
  refreshStructure(roots = null) {
    for (const _ of this.refreshSteps(roots ?? this.nodes.values()));
  }

  // refreshStructure in steps of `batch` entries: a walk in document order that can stop
  // between any two entries.
  *refreshSteps(roots, batch = Infinity) {
    // Shown or hidden boxes may move the 3D view's box: measure it again at the next render.
    this.scene.viewDirty = true;
    const pass = ++this.refreshPass;
    let visited = 0;
    for (const root of roots) {
      const stack = [[root, !root.parent || activeInHierarchy(root.parent)]];
      while (stack.length) {
        const [entry, up] = stack.pop();
        if (entry.dead || entry.refreshPass === pass) continue;
        entry.refreshPass = pass;
        const on = this.refreshEntry(entry, up);
        for (let i = entry.children.length - 1; i >= 0; --i) stack.push([entry.children[i], on]);
        if (++visited % batch === 0) yield;
      }
    }
    this.refreshed(visited);
  }

  // One entry's element made, shown or hidden, its sound audible or not; `up`: every ancestor
  // is active. Returns whether the entry is active in the whole hierarchy.
  refreshEntry(entry, up) {
    const on = up && entry.active;
    if (entry.pending && (on || outOfPlace(entry))) this.dom.materialize(entry);
    if (entry.obj) entry.obj.visible = entry.active && ancestorsActive(entry, 'obj', this.root);
    else if (entry.el) entry.el.hidden = !(entry.active && ancestorsActive(entry, 'el', this.root));
    if (entry.plays !== undefined) this.sounds.setAudible(entry.id, on);
    return on;
  }

  // After a change of the tree: what a screen-covering layer hides is marked still (see cover.js).
  refreshed(visited) {
    this.cover.still(this.nodes);
    this.stats.refreshed = visited;
    this.stats.maxRefreshed = Math.max(this.stats.maxRefreshed, visited);
    this.dom.refreshScrolls();
    this.scene.pickCamera(activeInHierarchy);
  }

  // For tests and tools that look at elements of nodes not shown (see DomMirror.materializeAll).
  materializeAll(top = null) {
    this.dom.materializeAll(top);
  }

  // For tests and debugging: the entry of the first node with this name.
  find(name) {
    for (const entry of this.nodes.values()) if (entry.name === name) return entry;
    return null;
  }
}
