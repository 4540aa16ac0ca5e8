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
import { bindAbi } from './abi.js';
import { Transfer } from './transfer.js';
import { refetchFiles, registerWorker, startedOnFiles, useManifestLanguage } from './install.js';
import {
  TAKE_OVER_KEY,
  endBootScreen,
  inSlices,
  nextTask,
  revealBehindCover,
  showElsewhere,
  takeOverRequested,
  yieldTurn,
} from './boot.js';

// A start that failed on the game's own files: the worker's copies are fetched again once and
// the page starts over (install.js); otherwise the failure is shown.
async function failedOnFiles(message) {
  if (!(await refetchFiles())) fatal('start', message);
}

// The game came free and runs here: the screen that said otherwise goes with the first frame.
function hideElsewhere() {
  if (!state.elsewhere) return;
  document.getElementById('elsewhere').hidden = true;
  state.elsewhere = false;
}

// The module's calls the page uses (see abi.js), and the full scene's message in one call, for tests.
function gameApi(mod) {
  const api = bindAbi(mod);
  api.fullScene = () => {
    api.fullSceneBegin();
    while (api.fullSceneStep(1e9) === 3);
    return api.fullSceneMessage();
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
    await failedOnFiles(`The game could not start: ${api.error()}`);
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

// The worker path needs a canvas the worker can draw to. Tests turn it on with the `worker`
// knob; the page itself does not yet (the main-thread path in main.js runs).
function workerWanted() {
  return (
    knobs.worker === true &&
    typeof Worker === 'function' &&
    typeof OffscreenCanvas === 'function' &&
    typeof HTMLCanvasElement.prototype.transferControlToOffscreen === 'function'
  );
}

// The web's ad network when the build was given a publisher (web/src/adnet.js, loaded only then,
// beside the game's start); the game's answers reach it once the game runs (attach). Without one,
// the demonstration network.
function webAdNetwork() {
  if (!document.querySelector('meta[name="twohouses:ad-client"]')) return null;
  let deliver = () => {};
  const early = []; // commands sent before the module is in (none come before the game starts)
  let net = null;
  // Its file is copied as it is (no bundler's loading helper in the page for a module most builds never load).
  import(/* @vite-ignore */ new URL('./adnet.js', import.meta.url).href)
    .then(({ adNetworkSettings, openAdNetwork }) => {
      const settings = adNetworkSettings();
      if (!settings) return;
      net = openAdNetwork(settings, (e) => deliver(e));
      early.splice(0).forEach((c) => net.command(c));
    })
    .catch(() => {}); // never ready: as with no network
  return { hooks: { thAdCommand: (c) => (net ? net.command(c) : early.push(c)) }, attach: (fn) => (deliver = fn) };
}

async function main() {
  state.path = 'main';
  const adNetwork = webAdNetwork();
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
    ...adNetwork?.hooks,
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
    await failedOnFiles(`The game module could not be loaded: ${e?.message ?? e}`);
    return;
  }
  let mod;
  try {
    mod = await createTwoHouses(storage);
  } catch (e) {
    await failedOnFiles(`The game module could not start: ${e?.message ?? e}`);
    return;
  }
  mark('module');
  await nextTask();

  const lang = (navigator.language || 'en').toLowerCase();
  const api = gameApi(mod);
  const text = (key) => api.text(key, lang);

  if (!(await claimed)) {
    // Held elsewhere, or by a page of this game that has just closed: it starts here once free.
    showElsewhere(text);
    await tabs.waitForGame();
  }
  // Read only once this tab holds the game: the last holder saves as it lets go.
  const rawSave = save.hold();
  let packBytes;
  try {
    packBytes = new Uint8Array(await pack);
  } catch (e) {
    await failedOnFiles(`The game's content could not be loaded: ${e?.message ?? e}`);
    return;
  }

  await window.__twoHousesPainted; // the loading screen is on screen before the game's long first task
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

  // An operation called as a button calls it (the import's "Load it" calls one).
  const invoke = (op, arg) => settle(checked(`invoke ${op}`, api.invoke(op, arg === undefined ? 0 : 1, arg ?? 0)));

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
  const ads = new AdOverlay(api, () => settle());
  adNetwork?.attach(({ kind, id, status }) => settle(checked(`ad event ${kind}`, api.adEvent(kind, id, status))));
  await nextTask();

  // Less motion asked of the device stills the camera's idle orbit too (the styles still the rest).
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const followMotion = () => api.idleTurn(lessMotion.matches ? 0 : 1);
  followMotion();
  lessMotion.addEventListener('change', followMotion);

  // The player has watched the loading screen since the first paint: the game's loading wait
  // counts that as passed (not under a scripted clock, whose runs must match the native host's).
  const painted = performance.getEntriesByName('first-contentful-paint')[0]?.startTime;
  api.start(
    knobs.manual || knobs.clock || painted === undefined ? 0 : ((performance.now() - painted) / 1000) * timescale(),
  );
  mark('start');
  startedOnFiles();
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
  hideElsewhere();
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
    // Once the other tab lets go, this one starts over on what it saved (asked once this tab has
    // let go itself, just after this call).
    queueMicrotask(() =>
      tabs.waitForGame({ afterLoss: true }).then(() => {
        tabs.release();
        location.reload();
      }),
    );
  };
  // Past pagehide this page writes nothing more (the game saved at its quit): the next page
  // need not wait for the browser to free the lock of a page that is going.
  window.addEventListener('pagehide', () => {
    save.letGo();
    tabs.release();
  });

  phoneGestures(renderer);
  publishTestHandle({ mod, api, renderer, ads, loop, scale, invoke });

  // An imported progress is stored: this run writes nothing more and the page starts afresh on it.
  transfer.attach({
    ui: document.getElementById('ui'),
    invoke,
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

// The game and its 3D view run in a worker where the browser can draw from one and the page
// asks for it (pageSide.js, loaded only then); here otherwise.
(workerWanted() ? import('./pageSide.js').then((side) => side.mainInWorker()) : main()).catch((e) =>
  fatal('stopped', `The game stopped: ${e?.stack ?? e}`),
);
registerWorker();
