// What the page itself shows and knows outside the game: the fatal message, the notice, the
// device kind, and the knobs automated tests set.

const MAX_TIMESCALE = 100;

// Knobs for automated tests, set by the test runner before the page's scripts run; a link
// cannot reach them. { timescale, manual (no frame loop: tests step the game), clock, seed }.
export const knobs = Object.freeze({ ...(globalThis.__twoHousesTest ?? {}) }); // (none in the game's worker)

// The page's state as tests and measurements read it (window.__twoHouses).
export const state = (globalThis.__twoHouses = {
  ready: false,
  elsewhere: false,
  frames: 0,
  gameTime: 0,
  vibrations: 0, // short vibrations the device was asked for
  errors: [],
  // What reached the page's storage: write attempts, successes, failures and the last error.
  save: { attempts: 0, written: 0, failures: 0, error: null, persistence: null, readError: null },
  // Milliseconds from the navigation to each step of the start (the measurement script reads them).
  startup: {},
});
// Each also a user-timing mark ("th:init", ...), so a performance trace shows the stages among its tasks.
export const mark = (step) => {
  state.startup[step] = performance.now();
  performance.mark?.(`th:${step}`);
};

// The page cannot go on. The player reads what happened and what to do, in the game's words and
// language (the page's texts in index.html, `fatal-texts`: kind "start" when the game could not
// be loaded or started, "stopped" when it stopped);
// the details, an error's message and stack, go to the console and to the tests only.
export function fatal(kind, details) {
  const el = document.getElementById('fatal');
  const lang = document.documentElement.lang === 'ru' ? 'ru' : 'en';
  const texts = document.getElementById('fatal-texts')?.content;
  const text = (k) => texts?.querySelector(`[data-fatal="${k}"][lang="${lang}"]`)?.textContent.trim();
  el.textContent = text(kind) ?? text('stopped') ?? '';
  el.lang = lang;
  el.hidden = false;
  document.getElementById('boot')?.remove(); // no "Loading…" under a failure
  state.fatal = details;
  console.error(details);
}

export function showNotice(text) {
  const el = document.getElementById('notice');
  el.textContent = text;
  el.hidden = false;
  el.addEventListener('click', () => (el.hidden = true), { once: true });
}

export function platformName() {
  // A test run may pose as a given device (set before the page's scripts run).
  const forced = window.__twoHousesPlatform;
  if (['android', 'ios', 'other'].includes(forced)) return forced;
  const ua = navigator.userAgent || '';
  if (/android/i.test(ua)) return 'android';
  if (/iphone|ipad|ipod/i.test(ua) || (/macintosh/i.test(ua) && navigator.maxTouchPoints > 1)) return 'ios';
  return 'other';
}

export function timescale() {
  const v = Number(knobs.timescale ?? 1);
  return Number.isFinite(v) && v > 0 ? Math.min(v, MAX_TIMESCALE) : 1;
}
