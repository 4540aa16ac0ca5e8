// The browser tests' helpers. A test file imports `test` and registers its cases; each becomes a
// @playwright/test case (playwright.config.mjs runs them in parallel workers, run.mjs starts
// it), with fresh browser contexts of its own that are closed when it ends, however it ends.
//
//   import { test, assert } from './harness.mjs';
//   test('coins count up', async ({ openGame }) => {
//     const page = await openGame({ knobs: { timescale: 10 } });
//     ...
//   });
//
// Context of a test: { browser, baseUrl, openGame({query, context, init, page, knobs}),
// newPhonePage(contextOptions), newTab(page), testInfo }. knobs are the page's test knobs, which
// only a test runner can set: { timescale (capped at 100), manual (no frame loop; the test calls
// step(n, dt)), clock ('YYYY-MM-DDTHH:MM:SS': game dates from a clock that moves with game time),
// seed }.
// In the page, window.__twoHouses has: ready, elsewhere (another tab runs the game), frames, gameTime (sum of the dt handed to the game),
// inputs [{what, node, gameTime}] (when each tap or pointer event reached the game), errors (failed
// calls), get(name) (a node's state as the game sees it), field(name), invoke(op, arg), tap(name),
// element(name), sceneJson() (the whole scene as the game's JSON records), readChanges(ptr) (a
// binary change message read into records), save {attempts, written, failures, error, persistence},
// flush(), storeHash(), step(n, dt), renderer, api (the raw wasm calls).
import { test as base } from '@playwright/test';

export { default as assert } from 'node:assert/strict';

// The address of the page under test: the runner's own server (playwright.setup.mjs), or
// BASE_URL for a server that is already running.
const serverUrl = () => {
  const url = process.env.TH_BASE_URL ?? process.env.BASE_URL;
  if (!url) throw new Error('no page to test: run the browser tests through web/tests/run.mjs');
  return url;
};

export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  locale: 'en-US',
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
};

// The last lines of a page's console and errors, shown with a failure.
const LOG_LINES = 30;

// The contexts and pages one test opened, and the helpers that open them.
class Session {
  constructor(browser, testInfo) {
    this.browser = browser;
    this.testInfo = testInfo;
    this.contexts = [];
    this.pages = [];
  }

  track(page) {
    const log = [];
    page.on('console', (m) => log.push(`console.${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`pageerror: ${e.stack ?? e}`));
    this.pages.push({ page, log });
    return page;
  }

  helpers() {
    const newPhonePage = async (options = {}) => {
      const context = await this.browser.newContext({ ...PHONE, ...options });
      this.contexts.push(context);
      return this.track(await context.newPage());
    };
    // Another tab beside `page`, sharing its storage.
    const newTab = async (page) => this.track(await page.context().newPage());
    // Opens the game in a fresh phone context (or in `page`) and waits until it runs, shows that
    // another tab runs it, or failed visibly. knobs: the page's test knobs (timescale...).
    const openGame = async ({ query = '', page = null, context = {}, init = null, knobs = null } = {}) => {
      page ??= await newPhonePage(context);
      // TH_GAME_PATH=worker runs the tests with the game in its worker (the `worker` knob).
      if (process.env.TH_GAME_PATH === 'worker') knobs = { worker: true, ...knobs };
      if (knobs) await page.addInitScript((k) => (window.__twoHousesTest = k), knobs);
      // init: a function run before the page's scripts, or [function, argument].
      if (init) await (Array.isArray(init) ? page.addInitScript(init[0], init[1]) : page.addInitScript(init));
      await page.goto(new URL(query ? `?${query}` : '', serverUrl()).href);
      await page.waitForFunction(
        () => window.__twoHouses?.ready || window.__twoHouses?.elsewhere || !document.getElementById('fatal')?.hidden,
        null,
        { timeout: 30_000 },
      );
      // The details the page kept for the console, not the player's text.
      const fatalText = await page.evaluate(() =>
        document.getElementById('fatal').hidden
          ? ''
          : (window.__twoHouses?.fatal ?? document.getElementById('fatal').textContent),
      );
      if (fatalText) throw new Error(`the game failed to start: ${fatalText}`);
      return page;
    };
    return { browser: this.browser, baseUrl: serverUrl(), openGame, newPhonePage, newTab, testInfo: this.testInfo };
  }

  // Closing a context ends its trace and, for a failed test, keeps a screenshot of its pages.
  async close() {
    const failed = this.testInfo.status !== this.testInfo.expectedStatus;
    if (failed) {
      for (const [i, { log }] of this.pages.entries()) {
        if (log.length)
          await this.testInfo.attach(`page ${i} log`, {
            body: log.slice(-LOG_LINES).join('\n'),
            contentType: 'text/plain',
          });
      }
    }
    for (const c of this.contexts) await c.close().catch(() => {});
  }
}

const pwTest = base.extend({
  // Test-scoped, so its teardown closes the test's contexts even after a timeout.
  session: async ({ browser }, use, testInfo) => {
    const session = new Session(browser, testInfo);
    await use(session);
    await session.close();
  },
});

// Registers a browser test. options: { timeout } in ms (default 60 s).
export function test(name, fn, options = {}) {
  pwTest(name, async ({ session }, testInfo) => {
    testInfo.setTimeout(options.timeout ?? 60_000);
    await fn(session.helpers());
  });
}

// The text of the element of a scene node, or null when it has none.
export async function nodeText(page, name) {
  // A node never shown has its element made for the question.
  return page.evaluate(
    (n) => (document.querySelector(`[data-node="${n}"]`) ?? window.__twoHouses.element(n))?.textContent ?? null,
    name,
  );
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

// Share of pixels that differ by more than a rounding step between two PNG screenshots, counted
// in the page (the browser decodes them; the tests carry no image library).
export function differingShare(page, a, b) {
  return page.evaluate(
    async ([a, b]) => {
      const pixels = async (b64) => {
        // From bytes, not a data: address: the page's policy lets it fetch only its own origin.
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return g.getImageData(0, 0, bitmap.width, bitmap.height).data;
      };
      const [pa, pb] = [await pixels(a), await pixels(b)];
      if (pa.length !== pb.length) return 1;
      let differ = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
        if (d > 8) differ++;
      }
      return differ / (pa.length / 4);
    },
    [a.toString('base64'), b.toString('base64')],
  );
}
