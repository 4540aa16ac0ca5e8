// One writer across tabs: a second tab does not run the game, taking it over loses nothing, and a
// tab that does not run it starts it by itself once it is free.
import { test, assert, until } from './harness.mjs';

const SAVE = 'twohouses.save';
const money = (page) => page.evaluate(() => window.__twoHouses.field('Money'));
const savedMoney = (page) =>
  page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? '{}').Money?.float ?? null, SAVE);
const elsewhere = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('elsewhere');
    return box.hidden
      ? null
      : { text: box.querySelector('p').textContent, button: box.querySelector('button').textContent };
  });

async function hideAndShow(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// Without the Web Locks API the tabs fall back to a heartbeat; without BroadcastChannel too,
// hand-over requests travel as storage events.
function withoutLocks() {
  Object.defineProperty(navigator, 'locks', { value: undefined, configurable: true });
  delete window.BroadcastChannel;
}

const cases = [
  {
    name: 'web locks',
    locale: 'en-US',
    init: null,
    mechanism: 'locks',
    texts: { text: 'The game is open in another tab', button: 'Play here' },
  },
  {
    name: 'heartbeat and storage events',
    locale: 'ru-RU',
    init: withoutLocks,
    mechanism: 'heartbeat',
    texts: { text: 'Игра открыта в другой вкладке', button: 'Играть здесь' },
  },
];

for (const c of cases) {
  test(
    `tabs (${c.name}): a second tab waits, takes over on request and no progress is lost`,
    async ({ openGame, newPhonePage, newTab }) => {
      const a = await newPhonePage({ locale: c.locale });
      await openGame({ page: a, init: c.init, knobs: { timescale: 8 } });
      assert.equal(await a.evaluate(() => window.__twoHouses.tabs), c.mechanism);
      if (c.locale === 'en-US') await a.locator('[data-node="AgreementYesButton"]').tap();
      await until(a, () => window.__twoHouses.field('Money') >= 610);
      await hideAndShow(a); // A saves what it has so far

      const b = await newTab(a);
      await openGame({ page: b, init: c.init, knobs: { timescale: 8 } });
      assert.deepEqual(await elsewhere(b), c.texts);
      assert.equal(await b.evaluate(() => window.__twoHouses.ready), false, 'the second tab runs the game too');

      // A plays on; B takes over and must start from everything A had.
      await until(a, () => window.__twoHouses.field('Money') >= 625);
      await b.locator('#elsewhere button').tap();
      await b.waitForFunction(() => window.__twoHouses?.ready, null, { timeout: 30_000 });
      assert.deepEqual(await elsewhere(a), c.texts, 'the first tab does not say it stopped');
      const handedOver = await savedMoney(b);
      assert.ok(handedOver >= 625, `the hand-over saved ${handedOver}`);
      assert.ok((await money(b)) >= handedOver, 'the new tab did not start from the hand-over save');
      const framesA = await a.evaluate(() => window.__twoHouses.frames);

      // B plays on and saves; A, stopped, must never write its older game over it.
      await until(b, (m) => window.__twoHouses.field('Money') >= m + 10, handedOver);
      await hideAndShow(b);
      const bSaved = await savedMoney(b);
      await hideAndShow(a);
      await a.close({ runBeforeUnload: true }); // pagehide in the old tab
      assert.equal(await savedMoney(b), bSaved, 'the stopped tab wrote its save over the new one');
      assert.ok(bSaved > handedOver);
      assert.equal(await b.evaluate(() => window.__twoHouses.errors.length), 0);
      assert.ok(framesA > 0);
    },
    { timeout: 120_000 },
  );
}

// A page of the game that has just closed keeps its hold for a moment (the browser frees a
// closed page's lock 0.6–2 s later; a heartbeat goes stale): a tab opened meanwhile says the game
// is open elsewhere, then starts it by itself once it is free.
const heldByAClosingPage = [
  {
    name: 'web locks',
    init: null,
    hold: (page) =>
      page.evaluate(() => {
        navigator.locks.request('twohouses.game', () => new Promise((r) => setTimeout(r, 1500)));
      }),
  },
  {
    name: 'heartbeat',
    init: withoutLocks,
    hold: (page) =>
      page.evaluate(() =>
        localStorage.setItem('twohouses.tabs.owner', JSON.stringify({ id: 'closed-tab', at: Date.now() })),
      ),
  },
];
for (const c of heldByAClosingPage) {
  test(`tabs (${c.name}): opened while a closing page still holds the game, it starts by itself once free`, async ({
    baseUrl,
    newPhonePage,
    newTab,
    openGame,
  }) => {
    const closing = await newPhonePage();
    await closing.goto(new URL('manifest.json', baseUrl).href);
    await c.hold(closing);
    const page = await newTab(closing);
    await openGame({ page, init: c.init, knobs: { timescale: 8 } });
    assert.equal((await elsewhere(page))?.text, 'The game is open in another tab');
    await until(page, () => window.__twoHouses.ready && !window.__twoHouses.elsewhere, undefined, 20_000);
    assert.equal(await elsewhere(page), null);
    const frames = await page.evaluate(() => window.__twoHouses.frames);
    await until(page, (f) => window.__twoHouses.frames > f + 10, frames);
    assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
  });
}

test('tabs (heartbeat): two tabs opened together end with exactly one running the game, and the other takes it when that one closes', async ({
  newPhonePage,
  newTab,
  openGame,
}) => {
  const a = await newPhonePage();
  const b = await newTab(a);
  await Promise.all([a, b].map((page) => openGame({ page, init: withoutLocks, knobs: { timescale: 8 } })));
  const running = (page) =>
    page.evaluate(() => (window.__twoHouses.ready && !window.__twoHouses.elsewhere ? window.__twoHouses.frames : null));
  // Past the start's back-off and a few beats, one runs on and the other says so.
  await a.waitForTimeout(3000);
  const frames = await Promise.all([a, b].map(running));
  assert.equal(frames.filter((f) => f !== null).length, 1, `running: ${frames}`);
  const [runner, other] = frames[0] !== null ? [a, b] : [b, a];
  assert.equal((await elsewhere(other))?.text, 'The game is open in another tab');
  await until(runner, (f) => window.__twoHouses.frames > f + 10, frames[frames[0] !== null ? 0 : 1]);
  assert.equal(await running(other), null);
  await runner.close({ runBeforeUnload: true });
  await until(other, () => window.__twoHouses.ready && !window.__twoHouses.elsewhere, undefined, 20_000);
});

test('tabs (web locks): a tab that handed the game over takes it back by itself once the other closes, on its progress', async ({
  openGame,
  newPhonePage,
  newTab,
}) => {
  const a = await newPhonePage();
  await openGame({ page: a, knobs: { timescale: 8 } });
  await a.locator('[data-node="AgreementYesButton"]').tap();
  await until(a, () => window.__twoHouses.field('Money') >= 610);
  const b = await newTab(a);
  await openGame({ page: b, knobs: { timescale: 8 } });
  await b.locator('#elsewhere button').tap();
  await b.waitForFunction(() => window.__twoHouses?.ready, null, { timeout: 30_000 });
  // The stopped tab's keys belong to its one button now.
  await until(a, () => document.activeElement === document.querySelector('#elsewhere button'));
  await until(b, () => window.__twoHouses.field('Money') >= 640);
  await b.evaluate(() => window.__twoHouses.flush());
  const bSaved = await savedMoney(b);
  await b.close({ runBeforeUnload: true });
  // A starts over by itself (a new page) on what B saved.
  await until(
    a,
    () => window.__twoHouses?.ready && !window.__twoHouses.elsewhere && window.__twoHouses.frames > 0,
    undefined,
    30_000,
  );
  assert.ok((await money(a)) >= bSaved, `${await money(a)} < ${bSaved}`);
  assert.equal(await elsewhere(a), null);
});
