// The game in a phone browser: consent, the loading screen, income, holding a build button and
// turning the camera, seen through the page's own elements.
import { test, assert, nodeText, until, shown as visible, gameTime } from './harness.mjs';

async function acceptConsent(page) {
  await until(page, () => document.querySelector('[data-node="AgreementYesButton"]'));
  await page.locator('[data-node="AgreementYesButton"]').tap();
}

test('fresh page: consent, six seconds of loading, then the coins count up each second', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 } });
  assert.equal(await visible(page, 'AgreementPanel'), true, 'the consent panel covers a first start');
  assert.equal(await visible(page, 'LoadingMenu'), true);
  await acceptConsent(page);
  // The game time at which the tap reached the game, as the page recorded it.
  const accepted = await page.evaluate(
    () => window.__twoHouses.inputs.findLast((i) => i.node === 'AgreementYesButton').gameTime,
  );
  assert.equal(await visible(page, 'AgreementPanel'), false);
  await until(page, () => {
    const el = document.querySelector('[data-node="LoadingMenu"]');
    return el && el.closest('[hidden]') !== null;
  });
  const loaded = await gameTime(page);
  assert.ok(loaded - accepted >= 5.99 && loaded - accepted < 8, `loading took ${loaded - accepted} s of game time`);
  assert.equal(await nodeText(page, 'FixedMoney_Text'), '1 / sec');
  const first = Number(await nodeText(page, 'Money_Text'));
  await until(page, (v) => Number(document.querySelector('[data-node="Money_Text"]').textContent) >= v + 2, first);
  assert.ok(Number(await nodeText(page, 'Money_Text')) > first);
});

test('a Russian phone gets the Russian texts and no consent panel', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 }, context: { locale: 'ru-RU' } });
  assert.equal(await visible(page, 'AgreementPanel'), false);
  assert.equal(await nodeText(page, 'AdsOtmenaText'), 'НЕТ, СПАСИБО');
  assert.equal(await nodeText(page, 'UpgradeTextBox1'), 'Улучшить');
});

test('holding a build button builds pieces at the rhythm and raises the income', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 2 } });
  await acceptConsent(page);
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  // A drag that starts on a build button belongs to the button; the list scrolls only vertically
  // (a pinch there may zoom the page).
  const touch = (n) =>
    page.evaluate((m) => getComputedStyle(document.querySelector(`[data-node="${m}"]`)).touchAction, n);
  assert.equal(await touch('Buy_Button_1_0'), 'none');
  assert.equal(await touch('MainScroll'), 'pan-y pinch-zoom');
  const priceBefore = await nodeText(page, 'Cost_Text_1_0');
  const button = page.locator('[data-node="Buy_Button_1_0"]');
  const box = await button.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const start = await gameTime(page);
  await page.dispatchEvent('[data-node="Buy_Button_1_0"]', 'pointerdown', {
    clientX: x,
    clientY: y,
    pointerId: 7,
    pointerType: 'touch',
    isPrimary: true,
    bubbles: true,
  });
  await until(page, (t0) => window.__twoHouses.gameTime >= t0 + 2.0, start);
  await page.dispatchEvent('[data-node="Buy_Button_1_0"]', 'pointerup', {
    clientX: x,
    clientY: y,
    pointerId: 7,
    pointerType: 'touch',
    isPrimary: true,
    bubbles: true,
  });
  const progress = await nodeText(page, 'Slider_Text_1_0');
  const built = Number(progress.split('/')[0]);
  assert.ok(built >= 3, `only ${progress} built in two seconds of holding`);
  assert.notEqual(await nodeText(page, 'Cost_Text_1_0'), priceBefore, 'the price label did not change');
  assert.notEqual(await nodeText(page, 'FixedMoney_Text'), '1 / sec', 'the income did not rise');
});

test('dragging the scene turns the camera', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 2 } });
  await acceptConsent(page);
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  const yaw = () => page.evaluate(() => window.__twoHouses.get('CameraParent').rotation[1]);
  const area = await page.locator('[data-node="CamTouchArea"]').boundingBox();
  const x = area.x + area.width / 2;
  const y = area.y + area.height / 3;
  const opts = (cx) => ({
    clientX: cx,
    clientY: y,
    pointerId: 3,
    pointerType: 'touch',
    isPrimary: true,
    bubbles: true,
  });
  await page.dispatchEvent('[data-node="CamTouchArea"]', 'pointerdown', opts(x));
  const before = await yaw();
  for (let i = 1; i <= 10; ++i) await page.dispatchEvent('[data-node="CamTouchArea"]', 'pointermove', opts(x + i * 10));
  await until(page, (b) => Math.abs(window.__twoHouses.get('CameraParent').rotation[1] - b) > 1, before);
  const after = await yaw();
  await page.dispatchEvent('[data-node="CamTouchArea"]', 'pointerup', opts(x + 100));
  // 100 CSS px at a device scale of 3 are 300 screen pixels: 12 degrees at 25 pixels a degree.
  const turned = ((after - before + 540) % 360) - 180;
  assert.ok(Math.abs(Math.abs(turned) - 12) < 1.5, `the camera turned ${turned} degrees`);
});
