// Page start-up: loads the wasm game, wires the page's life cycle to it and drives the frames.
import './style.css';
import { Renderer } from './renderer.js';

const SAVE_KEY = 'twohouses.save';
const MAX_DT = 0.25; // a background tab or a long stall must not jump the game ahead

const state = (window.__twoHouses = {
  ready: false,
  frames: 0,
  gameTime: 0,
  errors: [],
});

function fatal(message) {
  const el = document.getElementById('fatal');
  el.textContent = message;
  el.hidden = false;
  state.fatal = message;
  console.error(message);
}

// Shown by the game when a save could not be read (it has been kept aside by then).
window.__twoHousesNotice = (text) => {
  const el = document.getElementById('notice');
  el.textContent = text;
  el.hidden = false;
  el.addEventListener('click', () => (el.hidden = true), { once: true });
};

function platformName() {
  const ua = navigator.userAgent || '';
  if (/android/i.test(ua)) return 'android';
  if (/iphone|ipad|ipod/i.test(ua) || (/macintosh/i.test(ua) && navigator.maxTouchPoints > 1)) return 'ios';
  return 'other';
}

function timescale() {
  const v = Number(new URLSearchParams(location.search).get('timescale'));
  return Number.isFinite(v) && v > 0 ? v : 1;
}

function readSave() {
  try {
    return localStorage.getItem(SAVE_KEY) ?? '';
  } catch {
    return '';
  }
}

async function main() {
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
    mod = await createTwoHouses();
  } catch (e) {
    fatal(`The game module could not start: ${e?.message ?? e}`);
    return;
  }

  const api = {
    init: mod.cwrap('th_init', 'number', ['string', 'string', 'string', 'number', 'number', 'number']),
    error: mod.cwrap('th_error', 'string', []),
    start: mod.cwrap('th_start', null, []),
    frame: mod.cwrap('th_frame', 'string', ['number']),
    changes: mod.cwrap('th_changes', 'string', []),
    fullScene: mod.cwrap('th_full_scene', 'string', []),
    tap: mod.cwrap('th_tap', 'number', ['number']),
    pointer: mod.cwrap('th_pointer', 'number', ['number', 'number', 'number', 'number']),
    invoke: mod.cwrap('th_invoke', 'number', ['string', 'number', 'number']),
    node: mod.cwrap('th_node', 'string', ['string']),
    field: mod.cwrap('th_field', 'string', ['string']),
    pause: mod.cwrap('th_pause', null, ['number']),
    focus: mod.cwrap('th_focus', null, ['number']),
    quit: mod.cwrap('th_quit', null, []),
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
    renderer.apply(JSON.parse(api.changes()));
    return result;
  };

  // The game time at which each input reached the game (tests measure from it).
  const noteInput = (what, id) => {
    state.inputs.push({ what, node: renderer.nodes.get(id)?.name ?? null, gameTime: state.gameTime });
    if (state.inputs.length > 100) state.inputs.shift();
  };
  state.inputs = [];

  const dpr = window.devicePixelRatio || 1;
  const lang = (navigator.language || 'en').slice(0, 2).toLowerCase();
  const seed = Date.now() % 2147483647;
  const rc = api.init(
    readSave(),
    lang,
    platformName(),
    Math.round(window.innerWidth * dpr),
    Math.round(window.innerHeight * dpr),
    seed,
  );
  if (rc !== 0) {
    fatal(`The game could not start: ${api.error()}`);
    return;
  }

  const renderer = new Renderer({
    canvas: document.getElementById('scene'),
    ui: document.getElementById('ui'),
    game: {
      tap: (id) => {
        noteInput('tap', id);
        return settle(checked(`tap ${id}`, api.tap(id)));
      },
      pointer: (id, kind, x, y) => {
        noteInput(['press', 'release', 'drag'][kind], id);
        return settle(checked(`pointer ${id}`, api.pointer(id, kind, x, y)));
      },
    },
  });

  api.start();
  // The page speaks the language the game chose at start-up (screen readers, hyphenation, fonts).
  try {
    const ru = JSON.parse(api.field('Language')) === 'ru';
    document.documentElement.lang = ru ? 'ru' : 'en';
    document.title = ru ? 'Два дома' : 'Two Houses';
  } catch {
    /* the English defaults of the page stay */
  }
  renderer.applyFull(JSON.parse(api.fullScene()));
  renderer.render();

  const scale = timescale();
  let last = null;
  let quit = false;
  const tick = (t) => {
    if (quit) return;
    requestAnimationFrame(tick);
    const dt = last === null ? 0 : Math.min(MAX_DT, Math.max(0, (t - last) / 1000)) * scale;
    last = t;
    try {
      const changes = api.frame(dt);
      state.frames++;
      state.gameTime += dt;
      renderer.apply(JSON.parse(changes));
      renderer.advance(dt);
      renderer.render();
    } catch (e) {
      quit = true;
      fatal(`The game stopped: ${e?.stack ?? e}`);
    }
  };

  document.addEventListener('visibilitychange', () => {
    if (quit) return;
    const hidden = document.visibilityState === 'hidden';
    api.pause(hidden ? 1 : 0);
    renderer.setPaused(hidden);
    if (!hidden) last = null;
  });
  window.addEventListener('focus', () => quit || api.focus(1));
  window.addEventListener('blur', () => quit || api.focus(0));
  window.addEventListener('pagehide', () => {
    if (quit) return;
    quit = true;
    api.quit();
  });
  // Back from the back-forward cache after a quit: start over from the saved state.
  window.addEventListener('pageshow', (ev) => {
    if (ev.persisted && quit) location.reload();
  });

  // A phone app, not a page: no context menu, no pinch or double-tap zoom.
  document.addEventListener('contextmenu', (ev) => ev.preventDefault());
  document.addEventListener('gesturestart', (ev) => ev.preventDefault());
  document.addEventListener('dblclick', (ev) => ev.preventDefault(), { passive: false });
  const unlock = () => renderer.unlockAudio();
  window.addEventListener('pointerdown', unlock, { capture: true });
  window.addEventListener('keydown', unlock, { capture: true });

  Object.assign(state, {
    module: mod,
    api,
    renderer,
    timescale: scale,
    // Test helpers: find a node's element or object, call an operation as a button would.
    element: (name) => renderer.find(name)?.el ?? null,
    entry: (name) => renderer.find(name),
    // The game's own view: a node's state (by node or handle-field name), a controller field.
    get: (name) => JSON.parse(api.node(name)),
    field: (name) => JSON.parse(api.field(name)),
    invoke: (op, arg) => settle(checked(`invoke ${op}`, api.invoke(op, arg === undefined ? 0 : 1, arg ?? 0))),
    tap: (name) => {
      const entry = renderer.find(name);
      return entry ? renderer.game.tap(entry.id) : false;
    },
    ready: true,
  });
  requestAnimationFrame(tick);
}

main().catch((e) => fatal(`The game stopped: ${e?.stack ?? e}`));
