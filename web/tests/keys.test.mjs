// The keyboard obeys the screen as a finger does: the layer on top (the consent panel, a window,
// an ad) holds the focus and every key, a key held on a build button builds only where a touch
// would, and Escape presses only the close of the window on top.
import { test, assert, until, playing } from './harness.mjs';

const save = (keys) => [
  (s) => localStorage.setItem('twohouses.save', s),
  JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, ...keys }),
];
const focusIn = (page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    return {
      node: el?.dataset?.node ?? null,
      layer: el?.closest('.modal, #ad-overlay')?.dataset?.node ?? el?.closest('#ad-overlay')?.id ?? null,
    };
  });
const pieces = (page) =>
  page.evaluate(() => parseInt(document.querySelector('[data-node="Slider_Text_1_0"]').textContent, 10));
const presses = (page, node) =>
  page.evaluate((n) => window.__twoHouses.inputs.filter((i) => i.node === n).length, node);
const seemHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
// Space held on the build button as if the focus were there, whatever the focus now is.
const holdSpaceOn = (page, node, ms) =>
  page.evaluate(
    async ([n, ms]) => {
      const el = document.querySelector(`[data-node="${n}"]`);
      const key = (type, repeat = false) =>
        el.dispatchEvent(new KeyboardEvent(type, { key: ' ', code: 'Space', bubbles: true, cancelable: true, repeat }));
      key('keydown');
      for (let t = 0; t < ms; t += 100) {
        await new Promise((r) => setTimeout(r, 100));
        key('keydown', true);
      }
      key('keyup');
    },
    [node, ms],
  );

test('keys: the consent panel takes the focus when it shows, Tab stays in it, and no key builds under it', async ({
  openGame,
}) => {
  const page = await openGame({
    knobs: { timescale: 4 },
    init: [(s) => localStorage.setItem('twohouses.save', s), JSON.stringify({ Money: { float: 100000 } })],
  });
  await until(page, () => document.activeElement?.closest('[data-node="AgreementPanel"]') != null);
  assert.equal((await focusIn(page)).layer, 'AgreementPanel');
  const stops = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Tab');
    stops.push(await focusIn(page));
  }
  assert.deepEqual(new Set(stops.map((s) => s.layer)), new Set(['AgreementPanel']));
  assert.ok(
    stops.some((s) => s.node === 'AgreementYesButton'),
    JSON.stringify(stops),
  );
  // Focus sent under the panel comes back into it; a held key there builds nothing.
  await page.evaluate(() => document.querySelector('[data-node="Buy_Button_1_0"]').focus());
  assert.equal((await focusIn(page)).layer, 'AgreementPanel');
  const before = await pieces(page);
  await holdSpaceOn(page, 'Buy_Button_1_0', 800);
  assert.equal(await pieces(page), before);
  assert.equal(await presses(page, 'Buy_Button_1_0'), 0);
  // Accepted by the keyboard alone; the loading screen then holds the keys until the game shows.
  while ((await focusIn(page)).node !== 'AgreementYesButton') await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await until(page, () => !document.querySelector('[data-node="AgreementPanel"]').checkVisibility());
  assert.equal((await focusIn(page)).layer, null);
  await holdSpaceOn(page, 'Buy_Button_1_0', 400);
  assert.equal(await presses(page, 'Buy_Button_1_0'), 0, 'a key built under the loading screen');
});

test('keys: a window that opens under a held key takes the focus, and neither the key nor a later one builds under it', async ({
  openGame,
}) => {
  // One build point short of a level-up: the first piece opens the level-up window.
  const page = await openGame({
    knobs: { timescale: 2 },
    init: save({ LvlUpInt: { int: 49 }, Money: { float: 100000 } }),
  });
  await playing(page);
  await page.focus('[data-node="Buy_Button_1_0"]');
  await page.keyboard.down('Enter');
  await until(page, () => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active);
  await until(page, () => document.activeElement?.closest('[data-node="LvlUpMenuAnimator"]') != null);
  const built = await pieces(page);
  // Still held (the key repeats where the focus went), then let go: nothing is pressed.
  for (let i = 0; i < 5; ++i) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  assert.equal(
    await page.evaluate(() => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active),
    true,
    'the held key pressed a button of the window',
  );
  await holdSpaceOn(page, 'Buy_Button_1_0', 800);
  assert.equal(await pieces(page), built);
  assert.deepEqual(
    await page.evaluate(() => window.__twoHouses.inputs.filter((i) => i.node === 'Buy_Button_1_0').map((i) => i.what)),
    ['press', 'release'],
  );
});

test("keys: during an ad no key reaches the window under it, and the ad's reward is paid", async ({ openGame }) => {
  const page = await openGame({
    knobs: { timescale: 2 },
    init: [
      (s) => ((window.__twoHousesPlatform = 'android'), localStorage.setItem('twohouses.save', s)),
      save({ LvlUpInt: { int: 49 }, Money: { float: 100000 } })[1],
    ],
  });
  await playing(page);
  await page.locator('[data-node="Buy_Button_1_0"]').tap();
  await until(page, () => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active);
  const reward = await page.evaluate(() => window.__twoHouses.field('MoneyKoef'));
  await page.locator('[data-node="LvlUpX2Button"]').tap();
  await until(page, () => !document.getElementById('ad-overlay').hidden);
  await until(page, () => document.getElementById('ad-overlay').contains(document.activeElement));
  // The game paused (the page posing as hidden), so the video waits while the keys are tried.
  await seemHidden(page, true);
  const inputs = await page.evaluate(() => window.__twoHouses.inputs.length);
  // (The focus sent to the window under the ad comes back to the ad, whose own close is the one
  // control a key may press.)
  for (const key of ['Escape', 'Tab', 'Escape']) {
    await page.evaluate(() => document.querySelector('[data-node="LvlUpMenuAnimator"] button').focus());
    await page.keyboard.press(key);
  }
  assert.ok(
    await page.evaluate(() => document.getElementById('ad-overlay').contains(document.activeElement)),
    'the focus left the ad',
  );
  assert.equal(
    await page.evaluate(() => window.__twoHouses.inputs.length),
    inputs,
    'a key reached the game under the ad',
  );
  assert.equal(await page.evaluate(() => document.getElementById('ad-overlay').hidden), false);
  await seemHidden(page, false);
  // Watched to the end: the ad's reward, not the plain one.
  await until(page, () => document.getElementById('ad-overlay').hidden);
  assert.equal(await page.evaluate(() => window.__twoHouses.field('MoneyKoef')), 2 * reward);
});

test("keys: Escape with two windows stacked presses only the top one's close, and the focus steps back", async ({
  openGame,
}) => {
  const page = await openGame({ knobs: { timescale: 4 }, init: save({}) });
  await playing(page);
  const open = (node) =>
    page.evaluate((n) => document.querySelector(`[data-node="${n}"]`)?.checkVisibility() ?? false, node);
  await page.focus('[data-node="SettingsButton"]');
  await page.keyboard.press('Enter');
  await until(page, () => document.activeElement?.closest('[data-node="SettingsAnimator"]') != null);
  await page.focus('[data-node="WithdrawConsentButton"]');
  await page.keyboard.press('Enter');
  await until(page, () => document.activeElement?.closest('[data-node="AgreementNoPanel"]') != null);
  await page.keyboard.press('Escape');
  await until(page, () => document.activeElement?.dataset?.node === 'WithdrawConsentButton');
  assert.deepEqual([await open('AgreementNoPanel'), await open('SettingsWindow')], [false, true]);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.inputs.slice(-1).map((i) => i.node)), [
    'AgreementNoCancelButton',
  ]);
  await page.keyboard.press('Escape');
  await until(page, () => document.activeElement?.dataset?.node === 'SettingsButton');
  assert.equal(await open('SettingsWindow'), false);
  assert.equal(await open('AgreementPanel'), false, 'consent was withdrawn on the way');
});
