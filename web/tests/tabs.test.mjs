// One writer across tabs: a second tab does not run the game, and taking it over loses nothing.
import { test, assert, until } from './harness.mjs';

const SAVE = 'twohouses.save';
const money = (page) => page.evaluate(() => window.__twoHouses.field('Money'));
const savedMoney = (page) =>
  page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? '{}').Money?.float ?? null, SAVE);
const elsewhere = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('elsewhere');
    return box.hidden ? null : { text: box.querySelector('p').textContent, button: box.querySelector('button').textContent };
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
  { name: 'web locks', locale: 'en-US', init: null, mechanism: 'locks',
    texts: { text: 'The game is open in another tab', button: 'Play here' } },
  { name: 'heartbeat and storage events', locale: 'ru-RU', init: withoutLocks, mechanism: 'heartbeat',
    texts: { text: 'Игра открыта в другой вкладке', button: 'Играть здесь' } },
];

for (const c of cases) {
  test(`tabs (${c.name}): a second tab waits, takes over on request and no progress is lost`, async ({ openGame, newPhonePage, newTab }) => {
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
  }, { timeout: 120_000 });
}
