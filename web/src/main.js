// Page start-up: loads the wasm game, makes sure this is the only tab running it, wires the
// page's life cycle to it and drives the frames.
import './style.css';
import { Renderer } from './renderer.js';
import { AdOverlay } from './ads.js';
import { OneTab } from './tabs.js';
import { readChanges } from './wire.js';
import { vibrateShort } from './haptics.js';

const SAVE_KEY = 'twohouses.save';
const TAKE_OVER_KEY = 'twohouses.takeOver'; // sessionStorage: this tab reloads to take the game over
const MAX_DT = 0.25; // a background tab or a long stall must not jump the game ahead
const MAX_TIMESCALE = 100;

// Knobs for automated tests, set by the test runner before the page's scripts run; a link
// cannot reach them. { timescale, manual (no frame loop: tests step the game), clock, seed }.
const knobs = Object.freeze({ ...(window.__twoHousesTest ?? {}) });

const state = (window.__twoHouses = {
  ready: false,
  elsewhere: false,
  frames: 0,
  gameTime: 0,
  vibrations: 0, // short vibrations the device was asked for
  errors: [],
  // What reached the page's storage: write attempts, successes, failures and the last error.
  save: { attempts: 0, written: 0, failures: 0, error: null, persistence: null },
  // Milliseconds from the navigation to each step of the start (the measurement script reads them).
  startup: {},
});
const mark = (step) => (state.startup[step] = performance.now());

function fatal(message) {
  const el = document.getElementById('fatal');
  el.textContent = message;
  el.hidden = false;
  state.fatal = message;
  console.error(message);
}

function showNotice(text) {
  const el = document.getElementById('notice');
  el.textContent = text;
  el.hidden = false;
  el.addEventListener('click', () => (el.hidden = true), { once: true });
}

function platformName() {
  // A test run may pose as a given device (set before the page's scripts run).
  const forced = window.__twoHousesPlatform;
  if (['android', 'ios', 'other'].includes(forced)) return forced;
  const ua = navigator.userAgent || '';
  if (/android/i.test(ua)) return 'android';
  if (/iphone|ipad|ipod/i.test(ua) || (/macintosh/i.test(ua) && navigator.maxTouchPoints > 1)) return 'ios';
  return 'other';
}

function timescale() {
  const v = Number(knobs.timescale ?? 1);
  return Number.isFinite(v) && v > 0 ? Math.min(v, MAX_TIMESCALE) : 1;
}

// The save exactly as stored, or '' when there is none (or storage is refused).
function readSave() {
  try {
    return localStorage.getItem(SAVE_KEY) ?? '';
  } catch {
    return '';
  }
}

// Once, at the first save: storage the browser may clear under pressure is asked to be kept.
let persistenceAsked = false;
function askPersistence() {
  if (persistenceAsked) return;
  persistenceAsked = true;
  try {
    const s = navigator.storage;
    if (typeof s?.persist !== 'function') return;
    Promise.resolve(s.persisted?.())
      .then((already) => already || s.persist())
      .then((granted) => (state.save.persistence = granted ? 'granted' : 'refused'))
      .catch(() => (state.save.persistence = 'refused'));
  } catch {
    /* not offered here */
  }
}

// Takes the game over when this tab was reloaded for that ("Play here").
function takeOverRequested() {
  try {
    const asked = sessionStorage.getItem(TAKE_OVER_KEY) === '1';
    sessionStorage.removeItem(TAKE_OVER_KEY);
    return asked;
  } catch {
    return false;
  }
}

async function main() {
  let rawSave = ''; // read only once this tab holds the game: the last holder saves as it lets go
  let writer = false; // this tab holds the game and may write the save
  const storage = {
    thWriteSave(text) {
      if (!writer) return false;
      state.save.attempts++;
      askPersistence();
      try {
        localStorage.setItem(SAVE_KEY, text);
        state.save.written++;
        state.save.error = null;
        return true;
      } catch (e) {
        // The game shows the failure and tries again at its next save.
        state.save.failures++;
        state.save.error = `${e?.name ?? 'Error'}: ${e?.message ?? e}`;
        console.warn(`The game could not be saved: ${state.save.error}`);
        return false;
      }
    },
    // The unreadable save, exactly as read, under a key of its own (never over an earlier one).
    thKeepDamaged() {
      if (!writer) return false;
      try {
        let key = `${SAVE_KEY}.damaged`;
        for (let n = 2; localStorage.getItem(key) !== null; ++n) key = `${SAVE_KEY}.damaged.${n}`;
        localStorage.setItem(key, rawSave);
        return true;
      } catch {
        return false;
      }
    },
    thNotice: showNotice,
    thVibrate: () => {
      if (vibrateShort()) state.vibrations++;
    },
  };

  // Asking for the game's lock runs while the module downloads (the page preloads both files).
  let stopHere = () => {};
  const tabs = new OneTab({ onLost: (how) => stopHere(how) });
  state.tabs = tabs.mechanism;
  const claimed = tabs.claim({ takeOver: takeOverRequested() });

  // The content pack downloads beside the module (the page preloads it too).
  const packUrl = new URL('wasm/content.pack', document.baseURI).href;
  const pack = fetch(packUrl).then((r) => {
    if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
    return r.arrayBuffer();
  });
  pack.catch(() => {}); // reported where it is awaited

  let createTwoHouses;
  try {
    const url = new URL('wasm/twohouses.js', document.baseURI).href;
    ({ default: createTwoHouses } = await import(/* @vite-ignore */ url));
  } catch (e) {
    fatal(`The game module could not be loaded: ${e?.message ?? e}`);
    return;
  }
  let mod;
  try {
    mod = await createTwoHouses(storage);
  } catch (e) {
    fatal(`The game module could not start: ${e?.message ?? e}`);
    return;
  }
  mark('module');

  const lang = (navigator.language || 'en').toLowerCase();
  const text = (key) => mod.ccall('th_text', 'string', ['string', 'string'], [key, lang]);

  // This tab does not run the game: say so, and offer to take it over.
  const showElsewhere = () => {
    const box = document.getElementById('elsewhere');
    box.querySelector('p').textContent = text('tab.elsewhere');
    const button = box.querySelector('button');
    button.textContent = text('tab.playHere');
    button.onclick = () => {
      button.disabled = true;
      try {
        sessionStorage.setItem(TAKE_OVER_KEY, '1');
      } catch {
        /* the reload then asks like a new tab */
      }
      location.reload();
    };
    box.hidden = false;
    state.elsewhere = true;
  };

  if (!(await claimed)) {
    showElsewhere();
    return;
  }
  writer = true;
  rawSave = readSave();
  let packBytes;
  try {
    packBytes = new Uint8Array(await pack);
  } catch (e) {
    fatal(`The game's content could not be loaded: ${e?.message ?? e}`);
    return;
  }

  const api = {
    init: mod.cwrap('th_init', 'number', ['number', 'number', 'number', 'number', 'string', 'string', 'number', 'number', 'number']),
    error: mod.cwrap('th_error', 'string', []),
    start: mod.cwrap('th_start', null, []),
    // The change calls return the address of a binary message (see wire.js).
    frame: mod.cwrap('th_frame', 'number', ['number']),
    changes: mod.cwrap('th_changes', 'number', []),
    fullScene: mod.cwrap('th_full_scene', 'number', []),
    fullSceneJson: mod.cwrap('th_full_scene_json', 'string', []),
    // Nodes are named by slot and generation; 2 means the node is gone.
    tap: mod.cwrap('th_tap', 'number', ['number', 'number']),
    pointer: mod.cwrap('th_pointer', 'number', ['number', 'number', 'number', 'number', 'number']),
    invoke: mod.cwrap('th_invoke', 'number', ['string', 'number', 'number']),
    node: mod.cwrap('th_node', 'string', ['string']),
    nodeAt: mod.cwrap('th_node_at', 'string', ['number', 'number']),
    field: mod.cwrap('th_field', 'string', ['string']),
    pause: mod.cwrap('th_pause', null, ['number']),
    focus: mod.cwrap('th_focus', null, ['number']),
    quit: mod.cwrap('th_quit', null, []),
    flush: mod.cwrap('th_flush', 'number', []),
    storeHash: mod.cwrap('th_store_hash', 'string', []),
    useManualClock: mod.cwrap('th_use_manual_clock', 'number', ['string']),
  };

  // Calls that may fail report through th_error; failures are kept for tests and the console.
  const checked = (what, rc) => {
    if (rc === 0) return true;
    const message = `${what}: ${api.error()}`;
    state.errors.push(message);
    console.warn(message);
    return false;
  };

  // What an input changed is shown at once, not a frame later.
  const settle = (result) => {
    renderer.apply(readChanges(mod, api.changes()));
    return result;
  };

  // The game time at which each input reached the game (tests measure from it).
  const noteInput = (what, id) => {
    state.inputs.push({ what, node: renderer.nodes.get(id)?.name ?? null, gameTime: state.gameTime });
    if (state.inputs.length > 100) state.inputs.shift();
  };
  state.inputs = [];

  const dpr = window.devicePixelRatio || 1;
  const seed = Number.isInteger(knobs.seed) ? knobs.seed : Date.now() % 2147483647;
  // The save goes in with its length: NUL bytes are part of a text, not its end.
  const saveBytes = new TextEncoder().encode(rawSave);
  const savePtr = mod._malloc(Math.max(1, saveBytes.length));
  mod.HEAPU8.set(saveBytes, savePtr);
  const packPtr = mod._malloc(Math.max(1, packBytes.length));
  mod.HEAPU8.set(packBytes, packPtr);
  const rc = api.init(
    savePtr,
    saveBytes.length,
    packPtr,
    packBytes.length,
    lang.slice(0, 2),
    platformName(),
    Math.round(window.innerWidth * dpr),
    Math.round(window.innerHeight * dpr),
    seed,
  );
  mod._free(savePtr);
  mod._free(packPtr);
  mark('init');
  if (rc !== 0) {
    fatal(`The game could not start: ${api.error()}`);
    return;
  }
  if (knobs.clock && !checked('clock', api.useManualClock(String(knobs.clock)))) {
    fatal(`The game could not start: ${api.error()}`);
    return;
  }

  const renderer = new Renderer({
    canvas: document.getElementById('scene'),
    ui: document.getElementById('ui'),
    game: {
      tap: (id, gen) => {
        noteInput('tap', id);
        return settle(checked(`tap ${id}/${gen}`, api.tap(id, gen)));
      },
      pointer: (id, gen, kind, x, y) => {
        noteInput(['press', 'release', 'drag'][kind], id);
        return settle(checked(`pointer ${id}/${gen}`, api.pointer(id, gen, kind, x, y)));
      },
    },
  });

  mark('renderer');
  const ads = new AdOverlay(mod, () => settle());

  api.start();
  mark('start');
  // The page speaks the language the game chose at start-up (screen readers, hyphenation, fonts).
  try {
    const ru = JSON.parse(api.field('Language')) === 'ru';
    document.documentElement.lang = ru ? 'ru' : 'en';
    document.title = ru ? 'Два дома' : 'Two Houses';
  } catch {
    /* the English defaults of the page stay */
  }
  renderer.applyFull(readChanges(mod, api.fullScene()));
  mark('scene');
  renderer.render();
  mark('firstFrame');

  const scale = timescale();
  let last = null;
  let quit = false;
  const runFrame = (dt) => {
    const changes = readChanges(mod, api.frame(dt));
    state.frames++;
    state.gameTime += dt;
    renderer.apply(changes);
    ads.update();
    renderer.advance(dt);
  };
  // Main-thread milliseconds of the last frames (game frame, changes, drawing), for measurements.
  const frameMs = (state.frameMs = []);
  const tick = (t) => {
    if (quit) return;
    requestAnimationFrame(tick);
    const dt = last === null ? 0 : Math.min(MAX_DT, Math.max(0, (t - last) / 1000)) * scale;
    last = t;
    try {
      const t0 = performance.now();
      runFrame(dt);
      renderer.render();
      if (frameMs.push(performance.now() - t0) > 1000) frameMs.shift();
    } catch (e) {
      quit = true;
      fatal(`The game stopped: ${e?.stack ?? e}`);
    }
  };

  // Another tab takes the game: save first when it asked, then stop writing and running here.
  stopHere = ({ handOver }) => {
    if (quit) {
      writer = false;
    } else {
      quit = true;
      if (handOver) api.quit();
      writer = false;
      renderer.setPaused(true);
    }
    showElsewhere();
  };

  // With the manual knob the test drives every event itself, so a test browser's own focus
  // changes cannot slip into a scripted run.
  if (!knobs.manual) {
    document.addEventListener('visibilitychange', () => {
      if (quit) return;
      const hidden = document.visibilityState === 'hidden';
      api.pause(hidden ? 1 : 0);
      renderer.setPaused(hidden);
      if (!hidden) last = null;
    });
    window.addEventListener('focus', () => quit || api.focus(1));
    window.addEventListener('blur', () => quit || api.focus(0));
  }
  window.addEventListener('pagehide', () => {
    if (quit) return;
    quit = true;
    api.quit();
  });
  // Back from the back-forward cache after a quit: start over from the saved state.
  window.addEventListener('pageshow', (ev) => {
    if (ev.persisted && quit) location.reload();
  });

  // A phone app, not a page: no context menu or double-tap zoom (a pinch may zoom, where it does
  // not start on a hold control).
  document.addEventListener('contextmenu', (ev) => ev.preventDefault());
  document.addEventListener('dblclick', (ev) => ev.preventDefault(), { passive: false });
  const unlock = () => renderer.unlockAudio();
  window.addEventListener('pointerdown', unlock, { capture: true });
  window.addEventListener('keydown', unlock, { capture: true });

  Object.assign(state, {
    module: mod,
    api,
    renderer,
    ads,
    timescale: scale,
    // Tests with the manual knob drive the frames themselves: n frames of dt seconds each.
    step: (n, dt) => {
      for (let i = 0; i < n; ++i) runFrame(dt);
      renderer.render();
    },
    flush: () => api.flush() === 0,
    storeHash: () => api.storeHash(),
    // Test helpers: find a node's element or object, call an operation as a button would.
    // Made on the spot for a node never shown (its element is hidden like the node).
    element: (name) => {
      const entry = renderer.find(name);
      if (entry?.pending) renderer.materializeAll(entry);
      return entry?.el ?? null;
    },
    entry: (name) => renderer.find(name),
    // The game's own view: a node's state (by node or handle-field name), a controller field.
    get: (name) => JSON.parse(api.node(name)),
    // The whole scene as the game's JSON records (the binary messages' human view).
    sceneJson: () => JSON.parse(api.fullSceneJson()),
    readChanges: (ptr) => readChanges(mod, ptr),
    field: (name) => JSON.parse(api.field(name)),
    invoke: (op, arg) => settle(checked(`invoke ${op}`, api.invoke(op, arg === undefined ? 0 : 1, arg ?? 0))),
    tap: (name) => {
      const entry = renderer.find(name);
      return entry ? renderer.game.tap(entry.id, entry.gen) : false;
    },
    ready: true,
  });
  if (!knobs.manual) requestAnimationFrame(tick);
}

main().catch((e) => fatal(`The game stopped: ${e?.stack ?? e}`));
