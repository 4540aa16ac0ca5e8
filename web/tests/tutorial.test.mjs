// A new player's first minute on a phone: the hint panel and the hidden buttons, four builds
// that end the panel, the tap button that the fifth reveals with its pointer, and the taps that
// count until the pointer goes.
import { test, assert, until } from './harness.mjs';

const fresh = `if (!localStorage.getItem('twohouses.save'))
  localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 }, Money: { float: 5000 } }));`;

const shown = (page, name) =>
  page.evaluate((n) => {
    const el = document.querySelector(`[data-node="${n}"]`);
    return !!el && el.closest('[hidden]') === null;
  }, name);
const counter = (page) => page.evaluate(() => window.__twoHouses.field('ObuchClick'));

test('tutorial: a fresh game is led through its first builds and taps', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 }, init: fresh });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);

  assert.equal(await shown(page, 'ObuchPanel_1'), true);
  for (const hidden of ['TapButton', 'ObmenButton', 'RuletkaButton', 'x2Button', 'AlmazPremButton', 'BoostMenuButon']) {
    assert.equal(await shown(page, hidden), false, `${hidden} is shown at the start`);
  }
  // The hint sits inside the phone's screen and names the build button in the player's language.
  const panel = await page.locator('[data-node="ObuchPanel_1"]').boundingBox();
  assert.ok(panel.x >= 0 && panel.x + panel.width <= 390 && panel.y >= 0, `panel at ${JSON.stringify(panel)}`);
  assert.match(await page.locator('[data-node="ObuchPanel1TextENG"]').textContent(), /Build/);

  const build = page.locator('[data-node="Buy_Button_1_0"]');
  for (let i = 1; i <= 4; ++i) {
    await build.tap();
    await until(page, (n) => window.__twoHouses.field('ObuchClick') >= n, i);
  }
  assert.equal(await shown(page, 'ObuchPanel_1'), false);
  assert.equal(await shown(page, 'TapButton'), false);

  await build.tap();
  await until(page, () => window.__twoHouses.field('ObuchClick') >= 5);
  assert.equal(await shown(page, 'TapButton'), true);
  assert.equal(await shown(page, 'TapButton_Animator'), true);
  const box = await page.locator('[data-node="TapButton"]').boundingBox();
  assert.ok(box.width >= 44 && box.height >= 44 && box.x + box.width <= 390, `tap button ${JSON.stringify(box)}`);

  const tapButton = page.locator('[data-node="TapButton"]');
  for (let n = 6; n <= 9; ++n) {
    await tapButton.tap();
    await until(page, (k) => window.__twoHouses.field('ObuchClick') >= k, n);
  }
  assert.equal(await shown(page, 'TapButton_Animator'), false);
  await tapButton.tap();
  assert.equal(await counter(page), 9, 'taps past the ninth action still count');
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});
