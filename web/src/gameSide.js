// The game's side of the page where it runs in a worker (gameWorker.js): the wasm module, its
// frames and its 3D view, drawn to the canvas the page handed over. Each frame's change records
// are applied here to the 3D half of the mirror; the records the page needs (everything but the
// moves of 3D nodes) go to it as a buffer of their own, with what the game asked of the page
// (saves, notices, vibrations, links, progress texts) and the ad on screen, in one message a
// frame at most and none in a frame where only the 3D view moved. The page's side is pageSide.js.
import { bindAbi } from './abi.js';
import { Renderer } from './renderer.js';
import { SceneMirror } from './scene3d.js';
import { changeReader, copyMessage, pickRecords, transformOnly } from './wire.js';
import { SPIN_SLACK, screenAngle } from './dom.js';

const MAX_DT = 0.25; // a background tab or a long stall must not jump the game ahead

// The DOM half where there is no DOM: the tree is mirrored, nothing is made.
class NoDom {
  constructor() {
    this.unwritten = new Set();
  }
  setUnit() {}
  advance() {
    return false;
  }
  reset() {}
  create(entry) {
    entry.el = null;
  }
  detach() {}
  materialize(entry) {
    entry.pending = null;
  }
  materializeAll() {}
  place() {}
  applyParts() {}
  applyScroll() {}
  refreshScrolls() {}
  shown() {
    return false;
  }
  setPaused() {}
  movesUnseen() {
    return true;
  }
  writeShown() {}
}

// The page plays a steady turn (a node marked `spin`) on the compositor from the angle it was
// last sent, on game time; a turn that only goes on in step with that is not sent again.
class Spins {
  constructor() {
    this.sent = new WeakMap(); // entry -> { deg, time, position, scale } as last sent
  }
  // Whether the transform `t` of `entry` at game time `time` is the page's turn already.
  inStep(entry, t, time) {
    const was = this.sent.get(entry);
    if (
      !was ||
      !t.quaternion ||
      was.position.some((v, i) => v !== t.position[i]) ||
      was.scale.some((v, i) => v !== t.scale[i])
    )
      return false;
    const off = screenAngle(t.quaternion) - was.deg - entry.render.spin * (time - was.time);
    return Math.abs(off - 360 * Math.round(off / 360)) <= SPIN_SLACK;
  }
  note(entry, t, time) {
    if (entry.render.spin && t?.quaternion)
      this.sent.set(entry, { deg: screenAngle(t.quaternion), time, position: t.position, scale: t.scale });
  }
}

const NO_COVER = { active: false, revealAll() {}, still() {}, check() {}, defer() {}, revealSome: () => false };

// port: { postMessage(message, transfer), onmessage } — the worker's own scope.
export function gameSide(port) {
  let mod = null;
  let api = null;
  let renderer = null;
  let scale = 1;
  let quit = false;
  let paused = false;
  let wantTime = false; // the page plays presentation on game time (a loading bar) and asks for it
  let given = ''; // the progress text the player gave, sent with the call that reads it
  let adRevision = -1;
  let last = null;
  let gameTime = 0;
  let frames = 0;
  const stats = { posted: 0, drawn: 0 };
  const spins = new Spins();
  let effects = [];
  const effect = (e) => effects.push(e);

  // What the game asks of the page; answered at once as the page would answer (see pageSide.js).
  const hooks = {
    thWriteSave: (text) => (effect({ save: text }), true),
    thKeepDamaged: () => (effect({ keepDamaged: true }), true),
    thRetryRead: () => false,
    thNotice: (text) => effect({ notice: text }),
    thVibrate: () => effect({ vibrate: true }),
    thOpen: (url) => effect({ open: url }),
    thCopy: (text) => (effect({ copy: text }), true),
    thDownload: (name, text) => (effect({ download: [name, text] }), true),
    thGiven: () => given,
    thChooseFile: () => effect({ chooseFile: true }),
    thKeepAside: (text) => (effect({ keepAside: text }), true),
    thRestart: () => effect({ restart: true }),
  };

  // kind: which of the page's texts says it ('start' or 'stopped'); the message goes to the console.
  const fatal = (kind, message) => {
    quit = true;
    port.postMessage({ type: 'fatal', kind, message });
  };
  const checked = (what, rc) => {
    if (rc === 0) return true;
    const message = `${what}: ${api.error()}`;
    effect({ error: message });
    return false;
  };

  // The changes at `ptr` applied here, and what the page needs of them sent with the effects.
  const send = (ptr, { always = false } = {}) => {
    const reader = changeReader(mod, ptr);
    reader.read(Infinity);
    const { records, starts } = reader;
    const u32 = reader.words();
    renderer.apply(records);
    const ui = pickRecords(reader, (i) => {
      const r = records[i];
      const entry = renderer.nodes.get(r.id);
      if (!entry || !r.transform) return true;
      if (!transformOnly(u32, starts[i])) return (spins.note(entry, r.transform, gameTime), true);
      if (entry.spatial) return false;
      if (!entry.render.spin) return true;
      if (spins.inStep(entry, r.transform, gameTime)) return false;
      spins.note(entry, r.transform, gameTime);
      return true;
    });
    let ad;
    const revision = api.adRevision();
    if (revision !== adRevision) {
      adRevision = revision;
      ad = JSON.parse(api.adState());
    }
    if (!ui && effects.length === 0 && ad === undefined && !always) return;
    const message = { type: 'frame', ui, effects, ad, time: gameTime, frames };
    effects = [];
    stats.posted++;
    port.postMessage(message, ui ? [ui] : []);
  };

  const tick = (t) => {
    if (quit) return;
    try {
      const dt = last === null ? 0 : Math.min(MAX_DT, Math.max(0, (t - last) / 1000)) * scale;
      last = t;
      frames++;
      gameTime += dt;
      send(api.frame(dt), { always: wantTime });
      const before = renderer.gl?.info.render.frame ?? 0;
      renderer.render({ fromLoop: true });
      if ((renderer.gl?.info.render.frame ?? 0) !== before) stats.drawn++;
    } catch (e) {
      fatal('stopped', `The game stopped: ${e?.stack ?? e}`);
      return;
    }
    if (!paused) requestAnimationFrame(tick);
  };

  // The module loads while the page asks for the game's lock and reads the save.
  let loaded = null;
  const load = async (moduleUrl) => {
    const { default: createTwoHouses } = await import(/* @vite-ignore */ moduleUrl);
    mod = await createTwoHouses(hooks);
    api = bindAbi(mod);
  };

  async function start(m) {
    scale = m.timescale;
    await loaded;
    const saveBytes = new TextEncoder().encode(m.save ?? '');
    const savePtr = mod._malloc(Math.max(1, saveBytes.length));
    mod.HEAPU8.set(saveBytes, savePtr);
    const pack = new Uint8Array(m.pack);
    const packPtr = mod._malloc(Math.max(1, pack.length));
    mod.HEAPU8.set(pack, packPtr);
    const { screenW, screenH, seed } = m;
    let rc = api.initBegin(
      savePtr,
      m.save === null ? -1 : saveBytes.length,
      packPtr,
      pack.length,
      m.lang.slice(0, 2),
      m.platform,
      screenW,
      screenH,
      seed,
    );
    mod._free(savePtr);
    mod._free(packPtr);
    if (rc === 0)
      do rc = api.initStep();
      while (rc === 3);
    if (rc !== 0) return fatal('start', `The game could not start: ${api.error()}`);
    if (m.clock && api.useManualClock(String(m.clock)) !== 0)
      return fatal('start', `The game could not start: ${api.error()}`);
    renderer = new Renderer({
      ui: null,
      game: {},
      scene: new SceneMirror(m.canvas, { remote: true, pixelRatio: m.pixelRatio }),
      dom: () => new NoDom(),
      cover: NO_COVER,
    });
    api.idleTurn(m.idleTurn ? 1 : 0);
    api.start();
    api.fullSceneBegin();
    while (api.fullSceneStep(1e9) === 3);
    const reader = changeReader(mod, api.fullSceneMessage());
    reader.read(Infinity);
    const scene = copyMessage(reader);
    renderer.applyFull(reader.records);
    for (const r of reader.records)
      if (r.transform && renderer.nodes.get(r.id)?.render.spin)
        spins.note(renderer.nodes.get(r.id), r.transform, gameTime);
    port.postMessage(
      { type: 'started', scene, effects, language: JSON.parse(api.field('Language')), webgl: !!renderer.gl },
      scene ? [scene] : [],
    );
    effects = [];
    if (!m.manual) requestAnimationFrame(tick);
  }

  const answers = {
    field: (name) => JSON.parse(api.field(name)),
    get: (name) => JSON.parse(api.node(name)),
    flush: () => api.flush() === 0,
    storeHash: () => api.storeHash(),
    stats: () => ({ frames, gameTime, ...stats, drawnFrames: renderer.gl?.info.render.frame ?? 0 }),
  };

  const handle = (m) => {
    switch (m.type) {
      case 'load':
        loaded = load(m.moduleUrl);
        loaded.catch((e) => fatal('start', `The game module could not be loaded: ${e?.message ?? e}`));
        return;
      case 'start':
        return start(m).catch((e) => fatal('start', `The game could not start: ${e?.stack ?? e}`));
      case 'texts':
        // The texts the page shows around the game (no start needed), in the device's language.
        return loaded.then(
          () =>
            port.postMessage({
              type: 'reply',
              id: m.id,
              value: Object.fromEntries(m.keys.map((k) => [k, api.text(k, m.lang)])),
            }),
          () => {},
        );
      case 'view':
        return renderer?.scene.setViewBox(m.box);
      case 'tap':
        checked(`tap ${m.id}/${m.gen}`, api.tap(m.id, m.gen));
        return send(api.changes(), { always: true });
      case 'pointer':
        checked(`pointer ${m.id}/${m.gen}`, api.pointer(m.id, m.gen, m.kind, m.x, m.y));
        return send(api.changes(), { always: true });
      case 'invoke':
        if (typeof m.given === 'string') given = m.given;
        checked(`invoke ${m.op}`, api.invoke(m.op, m.arg === undefined ? 0 : 1, m.arg ?? 0));
        return send(api.changes(), { always: true });
      case 'adEnd':
        checked('ad end', api.adEnd(m.how));
        return send(api.changes(), { always: true });
      case 'pause':
        api.pause(m.paused ? 1 : 0);
        if (paused === m.paused) return;
        paused = m.paused;
        if (!paused && !quit) {
          last = null;
          requestAnimationFrame(tick);
        }
        return;
      case 'focus':
        return api.focus(m.focused ? 1 : 0);
      case 'idleTurn':
        return api.idleTurn(m.on ? 1 : 0);
      case 'ticks':
        wantTime = m.on;
        return;
      case 'quit':
        if (quit) return;
        quit = true;
        api.quit();
        return send(api.changes(), { always: true });
      case 'step':
        // Tests with the manual knob: n frames of dt seconds each.
        for (let i = 0; i < m.n; ++i) {
          frames++;
          gameTime += m.dt;
          send(api.frame(m.dt));
        }
        renderer.render();
        return port.postMessage({ type: 'reply', id: m.id, value: true });
      case 'ask':
        return port.postMessage({ type: 'reply', id: m.id, value: answers[m.what]?.(m.arg) ?? null });
    }
  };
  port.onmessage = (ev) => {
    try {
      handle(ev.data);
    } catch (e) {
      fatal('stopped', `The game stopped: ${e?.stack ?? e}`);
    }
  };
}
