// The ad offer and the paced interstitials in a phone browser, on the demonstration network: the
// offer button pops up every two minutes of play, its window plays the bonus video, and an
// interstitial comes only when a window closes after one has become due.
import { test, assert, until, shown, field } from './harness.mjs';

// A consenting player past the tutorial on an Android phone, on the first start of the
// calendar (which only records the date).
const pastTutorial = `
  window.__twoHousesPlatform = 'android';
  if (!localStorage.getItem('twohouses.save'))
    localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 } }));`;

const adOnScreen = (page) =>
  page.evaluate(() =>
    document.getElementById('ad-overlay').hidden ? null : document.getElementById('ad-overlay').dataset.type,
  );
const offerShown = () => {
  const el = document.querySelector('[data-node="AdsPredlAnimator"]');
  return el && getComputedStyle(el).display !== 'none';
};

// Lets the page run n more frames (the overlay follows the game one frame later).
async function frames(page, n) {
  const from = await page.evaluate(() => window.__twoHouses.frames);
  await until(page, (f) => window.__twoHouses.frames >= f, from + n);
}

// The offer stays 30 s: 5 s of real time at this speed, ample for a tap on a busy machine.
async function start(openGame, { context = {}, timescale = 6 } = {}) {
  const page = await openGame({ knobs: { timescale }, init: pastTutorial, context });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  return page;
}

test(
  'ad offers: the offer button pops up every two minutes and its window plays the bonus video',
  async ({ openGame }) => {
    const page = await start(openGame);
    assert.equal(await shown(page, 'AdsPredlAnimator'), false);
    await until(page, offerShown, undefined, 60_000);
    const first = await field(page, 'AdsRandom');
    for (let k = 0; k < 5; k++) assert.equal(await shown(page, `AdsPredlIcon_${k}`), k === first, `icon ${k}`);
    const button = await page.locator('[data-node="AdsPredlAnimator"]').boundingBox();
    assert.ok(button.width >= 44 && button.height >= 44 && button.x + button.width <= 390, JSON.stringify(button));

    // Its window shows the same bonus; "No, thanks" closes it, and the interstitial due since
    // 30 s into the game plays now.
    await page.locator('[data-node="AdsPredlAnimator"]').tap();
    assert.equal(await shown(page, 'AdsPredlMenuAnimator'), true);
    assert.equal(await shown(page, 'AdsPredlAnimator'), false);
    for (let k = 0; k < 5; k++) assert.equal(await shown(page, `AdsPredlPanel_${k}`), k === first, `panel ${k}`);
    const card = await page.locator('[data-node="AdsPredlWindow"]').boundingBox();
    assert.ok(
      card.y >= 0 && card.y + card.height <= 844 && card.x >= 0 && card.x + card.width <= 390,
      JSON.stringify(card),
    );
    await page.locator('[data-node="AdsOtmenaButton"]').tap();
    assert.equal(await shown(page, 'AdsPredlMenuAnimator'), false);
    await until(page, () => !document.getElementById('ad-overlay').hidden);
    assert.equal(await adOnScreen(page), 'interstitial');
    await until(page, () => document.getElementById('ad-overlay').hidden); // the placeholder plays to its end
    assert.equal(await adOnScreen(page), null);
    assert.equal(await field(page, 'AdsReady'), 0);

    // The next offer, 90 s later, is a different bonus; watching its video grants it and closes
    // the window without an interstitial.
    await until(page, offerShown, undefined, 60_000);
    const second = await field(page, 'AdsRandom');
    assert.notEqual(second, first);
    await page.locator('[data-node="AdsPredlAnimator"]').tap();
    await page.locator(`[data-node="AdsPredlWatch_${second}"]`).tap();
    await until(page, () => !document.getElementById('ad-overlay').hidden);
    assert.equal(await adOnScreen(page), 'rewarded');
    await until(page, () => document.getElementById('ad-overlay').hidden);
    assert.equal(await shown(page, 'AdsPredlMenuAnimator'), false);
    assert.equal(await adOnScreen(page), null);
    assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
  },
  { timeout: 150_000 },
);

test(
  'ad offers: an interstitial plays on a window close only once one is due (Russian phone)',
  async ({ openGame }) => {
    // The first interstitial is due 90 s of play after the start: 18 s of real time at this speed,
    // ample for the first close to come before it on a busy machine.
    const page = await start(openGame, { context: { locale: 'ru-RU' }, timescale: 5 });
    const closeDoubleIncome = async () => {
      await page.locator('[data-node="x2Button"]').tap();
      await page.locator('[data-node="DoubleMoneyCloseButton"]').tap();
    };
    assert.equal(await field(page, 'AdsReady'), 0);
    await closeDoubleIncome();
    await frames(page, 3);
    assert.equal(await adOnScreen(page), null, 'nothing due yet');

    await until(page, () => window.__twoHouses.field('AdsReady') === 1, undefined, 60_000);
    await closeDoubleIncome();
    await until(page, () => !document.getElementById('ad-overlay').hidden);
    assert.equal(await adOnScreen(page), 'interstitial');
    assert.equal(
      await page.evaluate(() => document.querySelector('#ad-overlay [data-ad="label"]').textContent),
      'Реклама',
    );
    await until(page, () => document.getElementById('ad-overlay').hidden); // the placeholder plays to its end
    await closeDoubleIncome();
    await frames(page, 3);
    assert.equal(await adOnScreen(page), null, 'the next one is due 90 s after this one closed');
  },
  { timeout: 90_000 },
);
