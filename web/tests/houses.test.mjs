// Houses and boosts on a phone: a rich player opens the boost list, buys a boost level for
// coins and the next one with the demonstration video, buys the second house and switches
// between the houses.
import { test, assert, nodeText, until, shown as visible, field } from './harness.mjs';

// Past the tutorial on an Android phone, with 50M coins and the first group built and boosted
// to level 4.
const richSave = `window.__twoHousesPlatform = 'android';
  if (!localStorage.getItem('twohouses.save'))
    localStorage.setItem('twohouses.save', JSON.stringify({
      AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, Money: { float: 50000000 },
      BuildIndex0: { int: 6 }, BoostInt0: { int: 4 },
    }));`;

const boostLevel = (page) => page.evaluate(() => window.__twoHouses.field('Build_1_Class_Box')[0].BoostInt);
const cameraDepth = (page) => page.evaluate(() => window.__twoHouses.get('MainCamera').localPosition[2]);
const tap = (page, name) => page.locator(`[data-node="${name}"]`).tap();

test('houses: boosts for coins and by video, the second house bought and switched to and back', async ({
  openGame,
}) => {
  const page = await openGame({ knobs: { timescale: 4 }, init: richSave });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);

  // The boost list, headed by the shared rows.
  await tap(page, 'BoostMenuButon');
  assert.equal(await visible(page, 'BoostList1'), true);
  assert.equal(await visible(page, 'BuildList1'), false);
  const head = await page.evaluate(() =>
    [...document.querySelector('[data-node="BoostList1"]').children].slice(0, 3).map((e) => e.dataset.node),
  );
  assert.deepEqual(head, ['TapBoostPanel', 'OfflineDohodBoostPanel', 'OfflineTimeBoostPanel']);
  for (const name of ['House1Button', 'BoostMenuButon', 'BoostUpgradeButton_1_0']) {
    const box = await page.locator(`[data-node="${name}"]`).boundingBox();
    assert.ok(box.height >= 44 && box.width >= 44, `${name} is ${box.width}x${box.height} px`);
  }

  // Level 4 to 5 for coins; the button then offers a video.
  // The price is the content's (32 times the group's first price), shown in the group price format.
  const price = await page.evaluate(() => window.__twoHouses.field('Build_1_Class_Box')[0].BoostCost);
  assert.ok(price >= 1000 && price < 1000000, `boost price ${price}`);
  assert.equal(await nodeText(page, 'BoostCost_Text_1_0'), `${(price / 1000).toFixed(1)}K`);
  const coins = await field(page, 'Money');
  await tap(page, 'BoostUpgradeButton_1_0');
  assert.equal(await boostLevel(page), 5);
  assert.equal(await field(page, 'Money'), coins - price);
  await until(page, () => !document.querySelector('[data-node="BoostFreePanel_1_0"]').closest('[hidden]'));
  await tap(page, 'BoostUpgradeButton_1_0');
  await until(page, () => !document.getElementById('ad-overlay').hidden);
  assert.equal(await boostLevel(page), 5, 'nothing before the video ends');
  await until(page, () => document.getElementById('ad-overlay').hidden);
  assert.equal(await boostLevel(page), 6);

  // The locked second house offers itself; buying it puts it on screen.
  await tap(page, 'House2Button');
  assert.equal(await visible(page, 'House_2_BuyPanel'), true);
  assert.equal(await visible(page, 'MainScroll'), false);
  assert.equal(await field(page, 'VibranDomInt'), 0);
  await tap(page, 'House2BuyMoneyButton');
  assert.equal(await nodeText(page, 'Nehvatka_Text'), 'The house is unlocked!');
  assert.equal(await field(page, 'VibranDomInt'), 1);
  assert.equal(await visible(page, 'House_2_BuyPanel'), false);
  assert.equal(await visible(page, 'House2Button'), false);
  assert.equal(await visible(page, 'House_2_BuyButton'), true);
  assert.equal(await page.locator('[data-node="House_2_BuyButton"]').isDisabled(), true);
  assert.equal(await page.evaluate(() => window.__twoHouses.get('House2').active), true);
  assert.equal(await page.evaluate(() => window.__twoHouses.get('House1').active), false);
  const saved = JSON.parse(await page.evaluate(() => localStorage.getItem('twohouses.save')));
  assert.deepEqual(saved.BdfAdR, { int: 1 }, 'the purchase is written to storage at once');
  // The camera starts ten units nearer and glides back out to the second house's distance.
  await until(page, () => window.__twoHouses.get('MainCamera').localPosition[2] < -69.9);

  // Back to the first house: its build list, the camera at its own distance.
  await tap(page, 'House1Button');
  assert.equal(await field(page, 'VibranDomInt'), 0);
  assert.equal(await visible(page, 'BuildList1'), true);
  assert.equal(await page.locator('[data-node="House_2_BuyButton"]').isDisabled(), false);
  await until(page, () => window.__twoHouses.get('MainCamera').localPosition[2] < -54.999);
  assert.ok(Math.abs((await cameraDepth(page)) + 55) < 1e-3);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});
