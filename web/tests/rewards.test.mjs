// The daily calendar in a phone browser: a start on a new date opens it with today's reward
// ringed and the taken days ticked; taking the reward shows the coin prize window, whose close
// pays the coins.
import { test, assert, nodeText, until, shown, field } from './harness.mjs';

// A consenting player last seen yesterday, who has taken days 0 and 1.
const yesterdaysPlayer = `
  if (!localStorage.getItem('twohouses.save')) {
    const d = new Date(Date.now() - 86400000);
    const two = (n) => String(n).padStart(2, '0');
    const date = two(d.getMonth() + 1) + '/' + two(d.getDate()) + '/' + d.getFullYear();
    localStorage.setItem('twohouses.save', JSON.stringify({
      AgreementInt: { int: 1 }, date: { string: date }, DayReward: { int: 1 },
      DayRewardGet_0: { int: 1 }, DayRewardGet_1: { int: 1 },
    }));
  }`;

const saved = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('twohouses.save')));

test('rewards: the first start of a new date offers the day, and its coins are paid by the prize window', async ({
  openGame,
}) => {
  const page = await openGame({ knobs: { timescale: 4 }, init: yesterdaysPlayer });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  assert.equal(await shown(page, 'DailyMenuReward'), true);
  for (const [day, ringed, ticked] of [
    [0, false, true],
    [1, false, true],
    [2, true, false],
    [3, false, false],
    [6, false, false],
  ]) {
    assert.equal(await shown(page, `DailyPanelBox_Type_2_${day}`), ringed, `day ${day} ringed`);
    assert.equal(await shown(page, `DailyPanelBox_Type_3_${day}`), ticked, `day ${day} ticked`);
  }

  // The calendar fits the phone and today's button is a comfortable touch target.
  const card = await page.locator('[data-node="DailyWindow"]').boundingBox();
  assert.ok(
    card.y >= 0 && card.y + card.height <= 844 && card.x >= 0 && card.x + card.width <= 390,
    JSON.stringify(card),
  );
  const today = page.locator('[data-node="DailyPanelBox_Type_2_2"]');
  const box = await today.boundingBox();
  assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));

  await today.tap();
  assert.equal(await shown(page, 'DailyMenuReward'), false);
  await until(page, () => window.__twoHouses.get('MoneyPrizeMenuAnimator').animator.Active);
  assert.equal(await nodeText(page, 'MoneyPrizeText'), '1.0M');
  assert.equal(await shown(page, 'MoneyPrizeTakeButton'), true);
  // From here until the close, the prize is in the page's save.
  assert.equal((await saved(page)).MoneyPrizePending?.float, 1000000);

  const before = await field(page, 'Money');
  await page.locator('[data-node="MoneyPrizeTakeButton"]').tap();
  assert.equal(await shown(page, 'MoneyPrizeTakeButton'), false);
  assert.ok((await field(page, 'Money')) >= before + 1000000);
  await until(page, () => document.querySelector('[data-node="Money_Text"]').textContent === '1.0M');
  assert.equal((await saved(page)).MoneyPrizePending, undefined);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});
