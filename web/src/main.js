// Page start-up: loads the wasm game, makes sure this is the only tab running it, starts it on
// the save and hands it to the frame loop (loop.js). The save's storage is in save.js, the
// test handle in testHandle.js.
import './style.css';
import { Renderer } from './renderer.js';
import { AdOverlay } from './ads.js';
import { OneTab } from './tabs.js';
import { changeReader, readChanges } from './wire.js';
import { vibrateShort } from './haptics.js';
import { fatal, knobs, mark, platformName, showNotice, state, timescale } from './page.js';
import { saveHooks } from './save.js';
import { frameLoop, phoneGestures } from './loop.js';
import { publishTestHandle } from './testHandle.js';
import { Transfer } from './transfer.js';
import { registerWorker, useManifestLanguage } from './install.js';

const TAKE_OVER_KEY = 'twohouses.takeOver'; // sessionStorage: this tab reloads to take the game over

// Start-up runs in stages with the browser's turn between them, so no one task holds input,
// painting and the network up for the whole start.
const nextTask = () => new Promise((r) => setTimeout(r));

// Runs step() until it returns true, handing the browser its turn before a step would take the
// task past its slice (judged by the step before it: the steps of one kind come in runs of
// about the same length), so no task of the start-up runs long even on a slow phone, and no
// turn is taken that the slice had room for. A slice is short enough that the same work on a
// phone four times slower than this device still stays within 50 ms. The turn is a posted
// message rather than a timer: chained timers wait at least 4 ms each.
const SLICE_MS = 12;
const turn = new MessageChannel();
const yieldTurn = () =>
  new Promise((r) => {
    turn.port1.onmessage = () => r();
    turn.port2.postMessage(0);
  });
async function inSlices(step) {
  for (;;) {
    const t0 = performance.now();
    for (let t = t0; ; ) {
      if (step()) return;
      const now = performance.now();
      if (2 * now - t - t0 > SLICE_MS) break;
      t = now;
    }
    await yieldTurn();
  }
}

// What the loading screen covers at the first frame is revealed behind it, a part each display
// frame (the renderer reveals all of it at once should the screen end before), from the frame
// after the one that first draws the 3D view.
function revealBehindCover(renderer) {
  const more = () => {
    if (renderer.revealSome()) requestAnimationFrame(more);
    else mark('revealed');
  };
  requestAnimationFrame(() => requestAnimationFrame(more));
}

// The loading screen the HTML drew leaves once the game's own, which looks the same, is in place.
function endBootScreen() {
  document.getElementById('boot')?.remove();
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

// This tab does not run the game: say so, and offer to take it over.
function showElsewhere(text) {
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
  endBootScreen();
  state.elsewhere = true;
}

// The module's calls the page uses.
function gameApi(mod) {
  const api = {
    // The start in steps: begin, then step while it returns 3 (more to do).
    initBegin: mod.cwrap('th_init_begin', 'number', ['number', 'number', 'number', 'number', 'string', 'string', 'number', 'number', 'number']),
    initStep: mod.cwrap('th_init_step', 'number', []),
    initStage: mod.cwrap('th_init_stage', 'string', []),
    error: mod.cwrap('th_error', 'string', []),
    start: mod.cwrap('th_start', null, []),
    // The change calls return the address of a binary message (see wire.js).
    frame: mod.cwrap('th_frame', 'number', ['number']),
    changes: mod.cwrap('th_changes', 'number', []),
    // The full scene's message in parts: begin, then step while it returns 3; then its address.
    fullSceneBegin: mod.cwrap('th_full_scene_begin', 'number', []),
    fullSceneStep: mod.cwrap('th_full_scene_step', 'number', ['number']),
    fullSceneMessage: mod.cwrap('th_full_scene_message', 'number', []),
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
    idleTurn: mod.cwrap('th_idle_turn', null, ['number']),
    flush: mod.cwrap('th_flush', 'number', []),
    storeHash: mod.cwrap('th_store_hash', 'string', []),
    useManualClock: mod.cwrap('th_use_manual_clock', 'number', ['string']),
    // The full scene in one call, for tests.
    fullScene: () => {
      api.fullSceneBegin();
      while (api.fullSceneStep(1e9) === 3);
      return api.fullSceneMessage();
    },
  };
  return api;
}

// Starts the game on the save and the content pack in bounded steps, with the browser's turn
// between short runs of them so it keeps painting and taking input; false (with the fatal
// message shown) when it cannot.
async function startGame(mod, api, rawSave, packBytes, lang) {
  const dpr = window.devicePixelRatio || 1;
  const seed = Number.isInteger(knobs.seed) ? knobs.seed : Date.now() % 2147483647;
  // The save goes in with its length: NUL bytes are part of a text, not its end.
  const saveBytes = new TextEncoder().encode(rawSave ?? '');
  const savePtr = mod._malloc(Math.max(1, saveBytes.length));
  mod.HEAPU8.set(saveBytes, savePtr);
  const packPtr = mod._malloc(Math.max(1, packBytes.length));
  mod.HEAPU8.set(packBytes, packPtr);
  let rc = api.initBegin(
    savePtr,
    rawSave === null ? -1 : saveBytes.length,
    packPtr,
    packBytes.length,
    lang.slice(0, 2),
    platformName(),
    Math.round(window.innerWidth * dpr),
    Math.round(window.innerHeight * dpr),
    seed,
  );
  // The game keeps its own copies.
  mod._free(savePtr);
  mod._free(packPtr);
  state.initSteps = []; // each step's stage, in order (tests check the order)
  if (rc === 0) {
    await yieldTurn();
    await inSlices(() => {
      state.initSteps.push({ step: api.initStage() });
      rc = api.initStep();
      return rc !== 3;
    });
  }
  mark('init');
  if (rc !== 0) {
    fatal('start', `The game could not start: ${api.error()}`);
    return false;
  }
  if (knobs.clock && api.useManualClock(String(knobs.clock)) !== 0) {
    const message = `clock: ${api.error()}`;
    state.errors.push(message);
    console.warn(message);
    fatal('start', `The game could not start: ${api.error()}`);
    return false;
  }
  return true;
}

async function main() {
  const save = saveHooks();
  const transfer = new Transfer();
  const storage = {
    thWriteSave: (text) => save.thWriteSave(text),
    thKeepDamaged: () => save.thKeepDamaged(),
    thRetryRead: () => save.thRetryRead(),
    thNotice: showNotice,
    thVibrate: () => {
      if (vibrateShort()) state.vibrations++;
    },
    ...transfer.hooks(),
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
    fatal('start', `The game module could not be loaded: ${e?.message ?? e}`);
    return;
  }
  let mod;
  try {
    mod = await createTwoHouses(storage);
  } catch (e) {
    fatal('start', `The game module could not start: ${e?.message ?? e}`);
    return;
  }
  mark('module');
  await nextTask();

  const lang = (navigator.language || 'en').toLowerCase();
  const text = (key) => mod.ccall('th_text', 'string', ['string', 'string'], [key, lang]);

  if (!(await claimed)) {
    showElsewhere(text);
    return;
  }
  // Read only once this tab holds the game: the last holder saves as it lets go.
  const rawSave = save.hold();
  let packBytes;
  try {
    packBytes = new Uint8Array(await pack);
  } catch (e) {
    fatal('start', `The game's content could not be loaded: ${e?.message ?? e}`);
    return;
  }

  await window.__twoHousesPainted; // the loading screen is on screen before the game's long first task
  const api = gameApi(mod);
  if (!(await startGame(mod, api, rawSave, packBytes, lang))) return;
  await nextTask();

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
  await nextTask();

  // Less motion asked of the device stills the camera's idle orbit too (the styles still the rest).
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const followMotion = () => api.idleTurn(lessMotion.matches ? 0 : 1);
  followMotion();
  lessMotion.addEventListener('change', followMotion);

  api.start();
  mark('start');
  // The page speaks the language the game chose at start-up (screen readers, hyphenation, fonts).
  try {
    const ru = JSON.parse(api.field('Language')) === 'ru';
    document.documentElement.lang = ru ? 'ru' : 'en';
    document.title = ru ? 'Два дома' : 'Two Houses';
    useManifestLanguage(ru);
  } catch {
    /* the English defaults of the page stay */
  }
  await nextTask();
  // Nothing runs the game between th_start and the first frame, so the scene stays as it
  // started (and its message where it lies) while it is read and applied in slices.
  api.fullSceneBegin();
  await inSlices(() => api.fullSceneStep(500) !== 3);
  const fullScene = changeReader(mod, api.fullSceneMessage());
  await inSlices(() => fullScene.read(256));
  mark('decode');
  await nextTask();
  const building = renderer.fullSteps(fullScene.records, { defer: true });
  await inSlices(() => building.next().done);
  mark('scene');
  // The attached UI's style and layout and the canvas's size in steps, so the first frame's task
  // is little more than its paint (the 3D view's first draw follows it in steps). The one layout
  // read lays out only what is not deferred (a deferred subtree is laid out as if empty), which
  // the first frame would.
  for (const _ of renderer.viewSteps()) await yieldTurn();
  await yieldTurn();
  const drawing = renderer.drawSteps();
  mark('view');
  // The first frame is the browser's own rendering of the attached tree (marked once it has run).
  endBootScreen();
  requestAnimationFrame(() =>
    setTimeout(() => {
      mark('firstFrame');
      revealBehindCover(renderer);
      inSlices(() => drawing.next().done).catch((e) => fatal('stopped', `The game stopped: ${e?.stack ?? e}`));
    }),
  );

  const scale = timescale();
  const loop = frameLoop({ mod, api, renderer, ads, scale });

  // Another tab takes the game: save first when it asked, then stop writing and running here.
  stopHere = ({ handOver }) => {
    if (!loop.stopped()) {
      loop.stop();
      if (handOver) api.quit();
      renderer.setPaused(true);
    }
    save.letGo();
    showElsewhere(text);
  };

  phoneGestures(renderer);
  publishTestHandle({ mod, api, renderer, ads, loop, scale, settle, checked });

  // An imported progress is stored: this run writes nothing more and the page starts afresh on it.
  transfer.attach({
    ui: document.getElementById('ui'),
    invoke: (op, arg) => state.invoke(op, arg),
    restart: () => {
      loop.stop();
      save.letGo();
      try {
        sessionStorage.setItem(TAKE_OVER_KEY, '1');
      } catch {
        /* the reload then asks like a new tab */
      }
      location.reload();
    },
  });

  loop.start();
}

main().catch((e) => fatal('stopped', `The game stopped: ${e?.stack ?? e}`));
registerWorker();
