// Offline income in a phone browser: the window after an absence shows the time away and the
// amount; taking it pays it, watching the demonstration video doubles it; leaving the page for
// three minutes and coming back offers those minutes.
import { test, assert, until, nodeText } from './harness.mjs';

// A consenting player earning 100 coins a second, last seen `minutesAgo` minutes ago (when given),
// posing as an Android phone so the demonstration network has videos.
const seeded = (minutesAgo) =>
  `window.__twoHousesPlatform = 'android';
   if (!localStorage.getItem('twohouses.save')) {
     const save = { AgreementInt: { int: 1 }, FixedMoney: { float: 100 } };
     if (${minutesAgo ?? 'null'} !== null) {
       // The moment as the game writes it: "12/18/2024 9:28:01 AM", local time.
       const d = new Date(Date.now() - ${minutesAgo ?? 0} * 60000);
       const two = (n) => String(n).padStart(2, '0');
       save.LastSession = { string: (d.getMonth() + 1) + '/' + d.getDate() + '/' + d.getFullYear() + ' ' +
         (d.getHours() % 12 || 12) + ':' + two(d.getMinutes()) + ':' + two(d.getSeconds()) + ' ' + (d.getHours() < 12 ? 'AM' : 'PM') };
     }
     localStorage.setItem('twohouses.save', JSON.stringify(save));
   }`;

const field = (page, name) => page.evaluate((n) => window.__twoHouses.field(n), name);
const windowOpen = (page) =>
  page.evaluate(() => {
    const el = document.querySelector('[data-node="OfflineDohodWindow"]');
    return !!el && el.getClientRects().length > 0;
  });
const loaded = (page) =>
  until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);

// Everything the player reads or presses lies on the screen, and the buttons are big enough.
async function assertFitsThePhone(page) {
  // Measured once the window has popped up to its full size.
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((a) => a.animationName === 'th-pop')
        .map((a) => a.finished),
    ),
  );
  const boxes = await page.evaluate(() =>
    [
      'OfflineDohodWindow',
      'OfflineRealTimeText',
      'OfflineIncomeText',
      'OfflineDohodX2Button',
      'OfflineDohodOtmenaButton',
    ].map((n) => {
      const r = document.querySelector(`[data-node="${n}"]`).getBoundingClientRect();
      return { n, left: r.left, top: r.top, right: r.right, bottom: r.bottom, height: r.height, width: r.width };
    }),
  );
  for (const b of boxes) {
    assert.ok(
      b.left >= 0 && b.top >= 0 && b.right <= 390 && b.bottom <= 844,
      `${b.n} is on the screen: ${JSON.stringify(b)}`,
    );
  }
  for (const b of boxes.filter((x) => x.n.endsWith('Button')))
    assert.ok(b.height >= 44 && b.width >= 44, `${b.n} is big enough to touch`);
}

test('offline: ten minutes away, the window shows the time and the amount, and the take pays it', async ({
  openGame,
}) => {
  const page = await openGame({ knobs: { timescale: 4 }, init: seeded(10) });
  await loaded(page);
  await until(page, () => {
    const el = document.querySelector('[data-node="OfflineDohodWindow"]');
    return !!el && el.getClientRects().length > 0;
  });
  assert.equal(await nodeText(page, 'FreeTextENG_OfflineTitle'), 'While you were away');
  assert.match(await nodeText(page, 'OfflineRealTimeText'), /^00:10:0\d$/);
  assert.equal(await nodeText(page, 'OfflineIncomeText'), '6.0K'); // 10 % of 100 a second for the 600 s limit
  await assertFitsThePhone(page);

  const before = await field(page, 'Money');
  const pending = await field(page, 'MoneyKoef');
  await page.locator('[data-node="OfflineDohodOtmenaButton"]').tap();
  assert.equal(await windowOpen(page), false);
  assert.equal(await field(page, 'MoneyKoef'), pending, 'a coin prize pending under the window keeps its amount');
  assert.ok((await field(page, 'Money')) >= before + 6000);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

test('offline: a Russian phone watches the video to double the amount', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 }, init: seeded(10), context: { locale: 'ru-RU' } });
  await loaded(page);
  await until(page, () => document.querySelector('[data-node="OfflineDohodWindow"]')?.getClientRects().length > 0);
  assert.equal(await nodeText(page, 'FreeTextRU_OfflineTitle'), 'Пока вас не было');
  assert.equal(await nodeText(page, 'OfflineDohodOtmenaText'), 'НЕТ, СПАСИБО');
  await assertFitsThePhone(page);

  await page.locator('[data-node="OfflineDohodX2Button"]').tap();
  await until(page, () => !document.getElementById('ad-overlay').hidden);
  await until(page, () => document.getElementById('ad-overlay').hidden);
  assert.equal(await windowOpen(page), false);
  assert.equal(await field(page, 'MoneyKoef'), 12000);
});

test('offline: leaving the page for three minutes offers those minutes on return', async ({
  openGame,
  newPhonePage,
}) => {
  const page = await newPhonePage();
  await page.clock.install();
  await openGame({ page, knobs: { timescale: 4 }, init: seeded(null) });
  await loaded(page);
  // A few income ticks record the moment of play.
  await until(page, () => window.__twoHouses.gameTime > 10);
  assert.equal(await windowOpen(page), false);

  const setVisible = (visible) =>
    page.evaluate((v) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (v ? 'visible' : 'hidden') });
      document.dispatchEvent(new Event('visibilitychange'));
      window.dispatchEvent(new Event(v ? 'focus' : 'blur'));
    }, visible);
  await setVisible(false);
  await page.clock.fastForward('03:05');
  await setVisible(true);

  await until(page, () => document.querySelector('[data-node="OfflineDohodWindow"]')?.getClientRects().length > 0);
  assert.match(await nodeText(page, 'OfflineRealTimeText'), /^00:03:0\d$/);
  assert.match(await nodeText(page, 'OfflineIncomeText'), /^1\.[89]K$/); // 10 % of 100 a second for 185 s or so
});
