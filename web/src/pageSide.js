// The page's side where the game runs in a worker (gameSide.js): the main thread keeps only what
// must be here. It mirrors the DOM half of the scene from the records the worker posts, sends
// input (with its time stamp), plays the sounds, owns the storage (the save read at start and
// handed over, each save the game makes written as one snapshot, one tab writing), vibrates,
// opens links, moves progress texts to the clipboard and files, shows the ad overlay and turns
// the page's life cycle into the game's app events. It measures the 3D view's box and places the
// canvas element; the worker sizes and draws the canvas's picture.
import { Renderer } from './renderer.js';
import { AdOverlay } from './ads.js';
import { OneTab } from './tabs.js';
import { changeReader, messageIn, readChanges } from './wire.js';
import { vibrateShort } from './haptics.js';
import { fatal, knobs, mark, platformName, showNotice, state, timescale } from './page.js';
import { saveHooks } from './save.js';
import { phoneGestures } from './loop.js';
import { Transfer } from './transfer.js';
import { useManifestLanguage } from './install.js';
import { measureBox, placeCanvas } from './viewFit.js';
import {
  TAKE_OVER_KEY,
  endBootScreen,
  inSlices,
  nextTask,
  revealBehindCover,
  showElsewhere,
  takeOverRequested,
} from './boot.js';

// The 3D half of the page's mirror where the worker draws: the tree's 3D nodes have a stand-in
// object each (their moves never reach the page); the view's box is measured here, after the
// browser's layout, and sent to the worker when it changed.
class RemoteView {
  constructor(canvas, post) {
    this.canvas = canvas;
    this.post = post;
    this.root = { visible: true };
    this.gl = null;
    this.needsRender = false;
    this.viewEntry = null;
    this.viewDirty = true;
    this.sent = '';
    this.measuring = false;
    this.observer = new ResizeObserver(() => this.measureSoon());
  }
  structure() {
    return 0;
  }
  create(entry) {
    entry.obj = { visible: true };
  }
  setBackground() {}
  setTransform() {}
  carriesCamera() {
    return true;
  }
  place() {}
  detach(entry) {
    if (this.viewEntry !== entry) return;
    this.observer.unobserve(entry.el);
    this.viewEntry = null;
    this.measureSoon();
  }
  reset() {
    this.viewEntry = null;
  }
  pickCamera() {}
  watchView(entry, el) {
    this.viewEntry = entry;
    this.observer.observe(el);
    this.measureSoon();
  }
  awaitingView() {
    return false;
  }
  resized() {
    this.measureSoon();
  }
  drawDue() {
    return false;
  }
  // At the start of a display frame, with the layout of the last changes done.
  measureSoon() {
    if (this.measuring) return;
    this.measuring = true;
    requestAnimationFrame(() => {
      this.measuring = false;
      this.measureView();
    });
  }
  measureView() {
    this.viewDirty = false;
    const box = measureBox(this.viewEntry?.el);
    const key = JSON.stringify(box);
    if (key === this.sent) return;
    placeCanvas(this.canvas, box, this.sent === '');
    this.sent = key;
    this.post({ type: 'view', box });
  }
  *viewSteps() {
    this.measureView();
  }
  drawSteps() {
    return [][Symbol.iterator]();
  }
  render() {
    if (this.viewDirty) this.measureSoon();
    this.viewDirty = false;
  }
}

export async function mainInWorker() {
  state.path = 'worker';
  state.messages = 0; // messages from the worker (at most one a frame; none while only the 3D view moves)
  const worker = new Worker(new URL('./gameWorker.js', import.meta.url), { type: 'module' });
  const post = (message, transfer = []) => worker.postMessage(message, transfer);
  // Answers to questions asked of the worker (texts, and the test handle's queries).
  const replies = new Map();
  let asked = 0;
  const ask = (type, fields = {}) =>
    new Promise((resolve) => {
      replies.set(++asked, resolve);
      post({ type, id: asked, ...fields });
    });
  let onFrame = () => {};
  let started = null;
  const startedMessage = new Promise((r) => (started = r));
  worker.onmessage = ({ data: m }) => {
    if (m.type === 'reply') {
      replies.get(m.id)?.(m.value);
      replies.delete(m.id);
    } else if (m.type === 'frame') onFrame(m);
    else if (m.type === 'started') started(m);
    else if (m.type === 'fatal') fatal(m.kind ?? 'stopped', m.message);
  };
  worker.onerror = (ev) => fatal('stopped', `The game stopped: ${ev.message ?? ev}`);
  post({ type: 'load', moduleUrl: new URL('wasm/twohouses.js', document.baseURI).href });

  const save = saveHooks();
  const transfer = new Transfer();
  const transferHooks = transfer.hooks();
  let stopHere = () => {};
  const tabs = new OneTab({ onLost: (how) => stopHere(how) });
  state.tabs = tabs.mechanism;
  const claimed = tabs.claim({ takeOver: takeOverRequested() });
  const pack = fetch(new URL('wasm/content.pack', document.baseURI).href).then((r) => {
    if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
    return r.arrayBuffer();
  });
  pack.catch(() => {});

  const lang = (navigator.language || 'en').toLowerCase();
  const texts = await ask('texts', { keys: ['tab.elsewhere', 'tab.playHere'], lang });
  const text = (key) => texts[key] ?? key;
  if (!(await claimed)) {
    worker.terminate();
    showElsewhere(text);
    return;
  }
  const rawSave = save.hold();
  let packBytes;
  try {
    packBytes = await pack;
  } catch (e) {
    fatal('start', `The game's content could not be loaded: ${e?.message ?? e}`);
    return;
  }
  await window.__twoHousesPainted;

  const canvasEl = document.getElementById('scene');
  const offscreen = canvasEl.transferControlToOffscreen();
  const dpr = window.devicePixelRatio || 1;
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
  post(
    {
      type: 'start',
      canvas: offscreen,
      pack: packBytes,
      save: rawSave,
      lang,
      platform: platformName(),
      screenW: Math.round(window.innerWidth * dpr),
      screenH: Math.round(window.innerHeight * dpr),
      pixelRatio: Math.min(dpr, 2),
      seed: Number.isInteger(knobs.seed) ? knobs.seed : Date.now() % 2147483647,
      clock: knobs.clock ?? null,
      manual: !!knobs.manual,
      timescale: timescale(),
      idleTurn: !lessMotion.matches,
    },
    [offscreen, packBytes],
  );
  lessMotion.addEventListener('change', () => post({ type: 'idleTurn', on: !lessMotion.matches }));

  // The game's requests of the page, in the order it made them.
  let restartAsked = false;
  const effects = {
    save: (text) => save.thWriteSave(text),
    keepDamaged: () => save.thKeepDamaged(),
    notice: (text) => showNotice(text),
    vibrate: () => vibrateShort() && state.vibrations++,
    open: (url) => {
      const u = new URL(url);
      if (u.protocol === 'https:') window.open(u.href, '_blank', 'noopener,noreferrer');
    },
    copy: (text) => transferHooks.thCopy(text),
    download: ([name, text]) => transferHooks.thDownload(name, text),
    chooseFile: () => transferHooks.thChooseFile(),
    keepAside: (text) => transferHooks.thKeepAside(text),
    restart: () => (restartAsked = true),
    error: (message) => {
      state.errors.push(message);
      console.warn(message);
    },
  };
  const applyEffects = (list) => {
    for (const e of list ?? []) for (const [kind, value] of Object.entries(e)) effects[kind]?.(value);
    if (restartAsked) {
      restartAsked = false;
      transferHooks.thRestart();
    }
  };

  const first = await startedMessage;
  mark('init');
  applyEffects(first.effects);
  const ru = first.language === 'ru';
  document.documentElement.lang = ru ? 'ru' : 'en';
  document.title = ru ? 'Два дома' : 'Two Houses';
  useManifestLanguage(ru);

  const noteInput = (what, id) => {
    state.inputs.push({ what, node: renderer.nodes.get(id)?.name ?? null, gameTime: state.gameTime });
    if (state.inputs.length > 100) state.inputs.shift();
  };
  state.inputs = [];
  const renderer = new Renderer({
    canvas: canvasEl,
    ui: document.getElementById('ui'),
    scene: new RemoteView(canvasEl, post),
    game: {
      tap: (id, gen) => {
        noteInput('tap', id);
        post({ type: 'tap', id, gen, t: performance.now() });
        return true;
      },
      pointer: (id, gen, kind, x, y) => {
        noteInput(['press', 'release', 'drag'][kind], id);
        post({ type: 'pointer', id, gen, kind, x, y, t: performance.now() });
        return true;
      },
    },
  });

  // The ad overlay reads the ad the worker last sent; its end goes back to the worker.
  let ad = { revision: 0, text: 'null' };
  const ads = new AdOverlay(
    {
      adRevision: () => ad.revision,
      adState: () => ad.text,
      adEnd: (how) => (post({ type: 'adEnd', how }), 0),
    },
    () => {},
  );

  // The scene as the worker first sent it, put together in slices as on the main-thread path.
  const fullScene = first.scene ? changeReader(messageIn(first.scene).mod, 4) : { records: [], read: () => true };
  await inSlices(() => fullScene.read(256));
  mark('decode');
  await nextTask();
  const building = renderer.fullSteps(fullScene.records, { defer: true });
  await inSlices(() => building.next().done);
  mark('scene');
  for (const _ of renderer.viewSteps());
  mark('view');
  endBootScreen();
  requestAnimationFrame(() =>
    setTimeout(() => {
      mark('firstFrame');
      revealBehindCover(renderer);
    }),
  );

  // Presentation on game time (a loading bar) needs the game's time each frame while it moves.
  let lastTime = first.time ?? 0;
  let ticks = false;
  const wantTicks = (on) => {
    if (on === ticks) return;
    ticks = on;
    post({ type: 'ticks', on });
  };
  onFrame = (m) => {
    state.messages++;
    state.frames = m.frames;
    state.gameTime = m.time;
    applyEffects(m.effects);
    if (m.ui) renderer.apply(readChanges(messageIn(m.ui).mod, 4));
    if (m.ad !== undefined) {
      ad = { revision: ad.revision + 1, text: JSON.stringify(m.ad) };
      ads.update();
    }
    // Only a bar on screen needs the time each frame: a hidden one catches up when it is shown.
    const moving = renderer.dom.advance(Math.max(0, m.time - lastTime));
    lastTime = m.time;
    wantTicks(moving && [...renderer.dom.progress].some((entry) => entry.el && renderer.dom.shown(entry)));
    renderer.render();
  };
  wantTicks(true);

  let quit = false;
  if (!knobs.manual) {
    document.addEventListener('visibilitychange', () => {
      if (quit) return;
      const hidden = document.visibilityState === 'hidden';
      post({ type: 'pause', paused: hidden });
      renderer.setPaused(hidden);
    });
    window.addEventListener('focus', () => quit || post({ type: 'focus', focused: true }));
    window.addEventListener('blur', () => quit || post({ type: 'focus', focused: false }));
  }
  window.addEventListener('pagehide', () => {
    if (quit) return;
    quit = true;
    post({ type: 'quit' });
  });
  window.addEventListener('pageshow', (ev) => {
    if (ev.persisted && quit) location.reload();
  });

  // Another tab takes the game: the quit's save reaches storage before this tab lets go.
  stopHere = async ({ handOver }) => {
    if (!quit) {
      quit = true;
      if (handOver) post({ type: 'quit' });
      post({ type: 'pause', paused: true });
      renderer.setPaused(true);
      await ask('ask', { what: 'stats' });
    }
    save.letGo();
    worker.terminate();
    showElsewhere(text);
  };
  phoneGestures(renderer);

  const invoke = (op, arg) => {
    post({ type: 'invoke', op, arg, given: transferHooks.thGiven() });
    return true;
  };
  transfer.attach({
    ui: document.getElementById('ui'),
    invoke,
    restart: () => {
      quit = true;
      post({ type: 'pause', paused: true });
      save.letGo();
      try {
        sessionStorage.setItem(TAKE_OVER_KEY, '1');
      } catch {
        /* the reload then asks like a new tab */
      }
      location.reload();
    },
  });

  // The test handle: what the game knows is asked of the worker (each answer a promise).
  Object.assign(state, {
    renderer,
    ads,
    timescale: timescale(),
    ask: (what, arg) => ask('ask', { what, arg }),
    field: (name) => ask('ask', { what: 'field', arg: name }),
    get: (name) => ask('ask', { what: 'get', arg: name }),
    flush: () => ask('ask', { what: 'flush' }),
    storeHash: () => ask('ask', { what: 'storeHash' }),
    step: (n, dt) => ask('step', { n, dt }),
    invoke,
    element: (name) => {
      const entry = renderer.find(name);
      if (entry?.pending) renderer.materializeAll(entry);
      return entry?.el ?? null;
    },
    entry: (name) => renderer.find(name),
    tap: (name) => {
      const entry = renderer.find(name);
      return entry ? renderer.game.tap(entry.id, entry.gen) : false;
    },
    webgl: first.webgl,
    ready: true,
  });
}
