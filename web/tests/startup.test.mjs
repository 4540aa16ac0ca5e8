// What the loading screen covers at start-up is left out of the first frame and revealed behind
// it: nobody can tell. The display's frames are held back by the test (as on the slowest phone,
// nothing gets revealed on its own) and the game is stepped by hand.
import { test, assert, until, differingShare } from './harness.mjs';

const CONSENTED = JSON.stringify({ AgreementInt: { int: 1 } });

// Runs the page's held animation-frame callbacks (see openHeld) until nothing is deferred.
const runHeldFrames = (page) =>
  page.evaluate(async () => {
    const held = window.__heldFrames;
    for (let i = 0; i < 1000 && (held.length || document.querySelector('[data-deferred]')); ++i) {
      for (const cb of held.splice(0)) cb(performance.now());
      await new Promise((r) => setTimeout(r, 5)); // the page's own timers between frames
    }
  });

const deferred = (page) => page.evaluate(() => document.querySelectorAll('[data-deferred]').length);

// The game with its display frames held back: the page's animation-frame callbacks wait for the test.
async function openHeld(openGame, save) {
  return openGame({
    knobs: { manual: true, seed: 1 },
    init: [
      (s) => {
        if (s) localStorage.setItem('twohouses.save', s);
        // Only the page's own (its scripts are under /assets/), not the test runner's polling.
        const held = (window.__heldFrames = []);
        const real = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (cb) => (/\/assets\//.test(new Error().stack) ? held.push(cb) : real(cb));
      },
      save,
    ],
  });
}

test('start-up: what the loading screen covers is not drawn nor read out, and revealing it changes no pixel', async ({
  openGame,
}) => {
  const page = await openHeld(openGame, CONSENTED);
  assert.ok((await deferred(page)) > 10, 'the covered subtrees are deferred');
  // Screen readers do not meet the deferred controls (the build list) before they are revealed.
  const ui = page.locator('#ui');
  const list = page.locator('[data-node="MainScroll"]');
  assert.match(await ui.ariaSnapshot(), /Loading/);
  assert.doesNotMatch(await list.ariaSnapshot(), /button/);
  const first = await page.screenshot();

  await runHeldFrames(page);
  assert.equal(await deferred(page), 0);
  assert.ok(await page.evaluate(() => window.__twoHouses.startup.revealed > 0));
  assert.match(await list.ariaSnapshot(), /button "[^"]*BUILD/i);
  // Still the loading screen, the same to the pixel.
  assert.ok(await page.evaluate(() => document.querySelector('[data-node="LoadingMenu"]').checkVisibility()));
  // The browser may composite the screen's gradients a rounding step apart from one frame to
  // the next; anything revealed on top would differ by far more.
  const changed = await differingShare(page, first, await page.screenshot());
  assert.equal(changed, 0, `${(changed * 100).toFixed(3)} % of the screen changed while the covered UI was revealed`);
});

test('start-up: the loading screen ending reveals everything at once, however little was revealed', async ({
  openGame,
}) => {
  const page = await openHeld(openGame, CONSENTED);
  assert.ok((await deferred(page)) > 0);
  // Seven seconds of game frames in one go, with no display frame in between.
  await page.evaluate(() => window.__twoHouses.step(7 * 30, 1 / 30));
  const state = await page.evaluate(() => {
    const button = document.querySelector('[data-node="Buy_Button_1_0"]');
    const r = button.getBoundingClientRect();
    return {
      loading: document.querySelector('[data-node="LoadingMenu"]').checkVisibility(),
      deferred: document.querySelectorAll('[data-deferred]').length,
      hidden: document.querySelectorAll('#ui [aria-hidden]').length,
      button: button.checkVisibility() && r.width > 0 && r.height > 0,
    };
  });
  assert.deepEqual(state, { loading: false, deferred: 0, hidden: 0, button: true });
  // A window opened right away works: shown, laid out, and it takes the focus.
  await page.evaluate(() => window.__twoHouses.tap('SettingsButton'));
  await until(page, () => document.activeElement?.closest('[data-node="SettingsAnimator"]') != null);
  const close = page.locator('[data-node="SettingsCloseButton"]');
  assert.ok(await close.isVisible());
  assert.ok((await close.boundingBox()).height > 0);
});

test('start-up: a layer above the loading screen (the consent panel) is drawn and usable at once', async ({
  openGame,
}) => {
  const page = await openHeld(openGame, null);
  assert.ok((await deferred(page)) > 0);
  const yes = page.locator('[data-node="AgreementYesButton"]');
  assert.ok(
    await page.evaluate(() => !document.querySelector('[data-node="AgreementPanel"]').closest('[data-deferred]')),
  );
  assert.ok(await yes.isVisible());
  assert.match(await page.locator('#ui').ariaSnapshot(), /Before you play/);
});

// The canvas's drawing buffer takes the view's size once, before the first frame's task: a second
// resize while the GPU process rasterises that frame waits for it (a second and more on a slow phone).
test(
  'start-up: nothing shifts while the page starts and the covered parts are revealed, and the canvas is sized once',
  async ({ openGame }) => {
    const page = await openGame({
      knobs: { seed: 1 },
      init: [
        (s) => {
          localStorage.setItem('twohouses.save', s);
          window.__sizes = [];
          for (const side of ['width', 'height']) {
            const real = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
            Object.defineProperty(HTMLCanvasElement.prototype, side, {
              ...real,
              set(v) {
                if (this.id === 'scene' && v > 1 && v !== real.get.call(this))
                  window.__sizes.push([side, v, performance.now()]);
                real.set.call(this, v);
              },
            });
          }
          window.__shifts = [];
          new PerformanceObserver((list) => {
            for (const e of list.getEntries())
              window.__shifts.push({
                value: e.value,
                sources: e.sources.map((x) => x.node?.dataset?.node ?? x.node?.id ?? x.node?.nodeName),
              });
          }).observe({ type: 'layout-shift', buffered: true });
        },
        CONSENTED,
      ],
    });
    // Until the loading screen has gone and every part under it is in place.
    await until(
      page,
      () => {
        const menu = document.querySelector('[data-node="LoadingMenu"]');
        return menu && !menu.checkVisibility() && !document.querySelector('[data-deferred],[data-covered]');
      },
      undefined,
      60_000,
    );
    assert.deepEqual(await page.evaluate(() => window.__shifts), []);
    // Sized in a task of its own before the first frame's (the start-up's `view` stage).
    const { sizes, view } = await page.evaluate(() => ({
      sizes: window.__sizes,
      view: window.__twoHouses.startup.view,
    }));
    assert.deepEqual(sizes.map(([side]) => side).sort(), ['height', 'width'], JSON.stringify(sizes));
    assert.ok(
      sizes.every(([, , t]) => t < view),
      `sized in the first frame or later: ${JSON.stringify(sizes)} (view stage ${view})`,
    );
  },
  { timeout: 90_000 },
);

// The player watches the loading screen from the first paint, so the game's six seconds run from
// there: with the content held back three seconds, the game itself waits only what is left of
// them, and the screen still never ends before six seconds after the paint.
test('start-up: the loading screen lasts six seconds from the first paint, however late the game starts', async ({
  openGame,
  newPhonePage,
}) => {
  const page = await newPhonePage();
  await page.route('**/wasm/content.pack', async (route) => {
    await new Promise((r) => setTimeout(r, 3000));
    await route.continue();
  });
  await page.addInitScript((s) => localStorage.setItem('twohouses.save', s), CONSENTED);
  await openGame({ page, knobs: { seed: 1 } });
  const ended = await (
    await page.waitForFunction(
      () => {
        const menu = document.querySelector('[data-node="LoadingMenu"]');
        if (menu.checkVisibility()) return false;
        return {
          at: performance.now(),
          gameTime: window.__twoHouses.gameTime,
          paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
        };
      },
      null,
      { timeout: 30_000, polling: 'raf' },
    )
  ).jsonValue();
  assert.ok(
    ended.at - ended.paint >= 6000 - 1,
    `the loading screen ended ${Math.round(ended.at - ended.paint)} ms after the first paint`,
  );
  // Game time only runs from the game's start, at least three seconds after the paint.
  assert.ok(ended.gameTime < 4.5, `the game waited ${ended.gameTime.toFixed(2)} s of its own`);
});
