// The browser tests' registry and helpers. A test file imports `test` and registers its cases;
// the runner (run.mjs) imports every *.test.mjs in this folder and runs them one by one, each
// with a fresh browser context.
//
//   import { test, assert } from './harness.mjs';
//   test('coins count up', async ({ openGame }) => {
//     const page = await openGame({ knobs: { timescale: 10 } });
//     ...
//   });
//
// Context of a test: { browser, baseUrl, openGame({query, context, init, page, knobs}),
// newPhonePage(contextOptions), newTab(page) }. knobs are the page's test knobs, which only a
// test runner can set: { timescale (capped at 100), manual (no frame loop; the test calls
// step(n, dt)), clock ('YYYY-MM-DDTHH:MM:SS': game dates from a clock that moves with game time),
// seed }.
// In the page, window.__twoHouses has: ready, elsewhere (another tab runs the game), frames, gameTime (sum of the dt handed to the game),
// inputs [{what, node, gameTime}] (when each tap or pointer event reached the game), errors (failed
// calls), get(name) (a node's state as the game sees it), field(name), invoke(op, arg), tap(name),
// element(name), sceneJson() (the whole scene as the game's JSON records), readChanges(ptr) (a
// binary change message read into records), save {attempts, written, failures, error, persistence},
// flush(), storeHash(), step(n, dt), renderer, api (the raw wasm calls).
export { default as assert } from 'node:assert/strict';

export const registry = [];

// options: { timeout } in ms (default 60 s).
export function test(name, fn, options = {}) {
  registry.push({ name, fn, timeout: options.timeout ?? 60_000 });
}

export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  locale: 'en-US',
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
};

// The text of the element of a scene node, or null when it has none.
export async function nodeText(page, name) {
  // A node never shown has its element made for the question.
  return page.evaluate((n) => (document.querySelector(`[data-node="${n}"]`) ?? window.__twoHouses.element(n))?.textContent ?? null, name);
}

// Waits until fn(arg) is truthy in the page; returns its value.
export async function until(page, fn, arg, timeout = 30_000) {
  const handle = await page.waitForFunction(fn, arg, { timeout, polling: 50 });
  return handle.jsonValue();
}

// Whether a scene node's element is on screen: neither it nor a parent is hidden or not
// displayed; false for a node whose element was never made (it was never shown), null when the
// scene has no such node.
export function shown(page, name) {
  return page.evaluate((n) => {
    const el = document.querySelector(`[data-node="${n}"]`);
    if (!el) return window.__twoHouses.renderer.find(n) ? false : null;
    for (let e = el; e; e = e.parentElement) if (e.hidden || getComputedStyle(e).display === 'none') return false;
    return true;
  }, name);
}

// A field of the game's script, as the game holds it.
export const field = (page, name) => page.evaluate((n) => window.__twoHouses.field(n), name);
export const gameTime = (page) => page.evaluate(() => window.__twoHouses.gameTime);

// Waits for the consent panel, accepts it when it shows, then waits out the loading screen.
export async function playing(page) {
  await until(page, () => !!window.__twoHouses?.renderer?.find('AgreementYesButton'));
  if (await page.evaluate(() => !!document.querySelector('[data-node="AgreementYesButton"]')?.offsetParent)) {
    await page.locator('[data-node="AgreementYesButton"]').tap();
  }
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
}
