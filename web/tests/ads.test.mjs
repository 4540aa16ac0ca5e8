// The demonstration ad network in a phone browser: the level-up window's "x2" plays the
// placeholder video; waiting it out doubles the reward, closing it early does not.
import { test, assert, until } from './harness.mjs';

// A consenting player one build point short of a level-up, posing as the given device.
const seeded = (platform) =>
  `window.__twoHousesPlatform = ${JSON.stringify(platform)};
   if (!localStorage.getItem('twohouses.save'))
     localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 }, LvlUpInt: { int: 49 } }));`;

const overlayShown = (page) => page.evaluate(() => !document.getElementById('ad-overlay').hidden);
const adText = (page, part) =>
  page.evaluate((p) => document.querySelector(`#ad-overlay [data-ad="${p}"]`).textContent, part);
const field = (page, name) => page.evaluate((n) => window.__twoHouses.field(n), name);
const levelUpOpen = (page) => page.evaluate(() => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active);

async function openLevelUp(openGame, { platform = 'android', context = {}, timescale = 4 } = {}) {
  const page = await openGame({ knobs: { timescale }, init: seeded(platform), context });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  await page.locator('[data-node="Buy_Button_1_0"]').tap();
  await until(page, () => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active);
  return { page, reward: await field(page, 'MoneyKoef') };
}

test('ads: watching the demonstration video to the end doubles the level reward', async ({ openGame }) => {
  const { page, reward } = await openLevelUp(openGame);
  await page.locator('[data-node="LvlUpX2Button"]').tap();
  await until(page, () => !document.getElementById('ad-overlay').hidden);
  assert.equal(await adText(page, 'label'), 'Advertisement');
  assert.equal(await adText(page, 'title'), 'Demo video');
  assert.equal(await adText(page, 'close'), 'Close');
  assert.match(await adText(page, 'countdown'), /^Ends in [1-5] s$/);
  assert.equal(await field(page, 'Zvuk'), 0, 'the game is silent under the ad');
  assert.equal(await page.evaluate(() => window.__twoHouses.get('GameMelody').volume), 0);

  await until(page, () => document.getElementById('ad-overlay').hidden);
  assert.equal(await field(page, 'MoneyKoef'), 2 * reward);
  assert.equal(await levelUpOpen(page), false);
  assert.equal(await field(page, 'Zvuk'), 1);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

test('ads: closing the demonstration video early grants nothing (Russian phone)', async ({ openGame }) => {
  // At real speed, and the texts read at once: the five-second video must still be playing when
  // the close button is tapped, however busy the machine.
  const { page, reward } = await openLevelUp(openGame, { context: { locale: 'ru-RU' }, timescale: 1 });
  await page.locator('[data-node="LvlUpX2Button"]').tap();
  await until(page, () => !document.getElementById('ad-overlay').hidden);
  const texts = await page.evaluate(() =>
    ['label', 'title', 'close'].map((p) => document.querySelector(`#ad-overlay [data-ad="${p}"]`).textContent),
  );
  await page.locator('#ad-overlay [data-ad="close"]').tap();
  assert.deepEqual(texts, ['Реклама', 'Демо-видео', 'Закрыть']);
  assert.equal(await overlayShown(page), false);
  assert.equal(await field(page, 'MoneyKoef'), reward);
  assert.equal(await levelUpOpen(page), true, 'the window stays for the plain reward');
  assert.equal(await field(page, 'Zvuk'), 1);
});

test('ads: a device that is neither Android nor iOS gets no ads', async ({ openGame }) => {
  const { page, reward } = await openLevelUp(openGame, { platform: 'other' });
  await page.locator('[data-node="LvlUpX2Button"]').tap();
  await until(
    page,
    () => document.querySelector('[data-node="Nehvatka_Text"]').textContent === 'Wait for the ad to load',
  );
  assert.equal(await overlayShown(page), false);
  assert.equal(await field(page, 'MoneyKoef'), reward);
});
