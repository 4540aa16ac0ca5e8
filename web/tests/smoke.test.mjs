import { test, assert, nodeText } from './harness.mjs';

test('smoke: the page starts the game and shows the money label', async ({ openGame }) => {
  const page = await openGame();
  assert.equal(await page.evaluate(() => document.getElementById('fatal').textContent), '');
  await page.waitForFunction(() => window.__twoHouses.frames > 2);
  const money = await nodeText(page, 'Money_Text');
  assert.ok(money !== null, 'no element for Money_Text');
  assert.notEqual(money.trim(), '', 'Money_Text is empty');
});
