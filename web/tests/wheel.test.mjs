// The prize wheel and the exchange in a phone browser: a free spin turns the wheel for 4.5 s of
// game time onto the drawn sector, the win window shows its prize and the take pays it; the
// exchange window shows its deals' amounts.
import { test, assert, nodeText, until, shown, field, gameTime } from './harness.mjs';

const consented = `if (!localStorage.getItem('twohouses.save'))
  localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 } }));`;

// The disc's turn on screen, in degrees, from its CSS transform.
const discTurn = (page) =>
  page.evaluate(() => {
    const m = /rotate\((-?[\d.e+-]+)deg\)/.exec(document.querySelector('[data-node="SpinWheel"]').style.transform);
    return m ? Number(m[1]) : 0;
  });

async function playing(openGame, context = {}) {
  const page = await openGame({ knobs: { timescale: 3 }, init: consented, context });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  return page;
}

test('wheel: a free spin turns the wheel for 4.5 s and the prize is taken', async ({ openGame }) => {
  const page = await playing(openGame);
  await page.locator('[data-node="RuletkaButton"]').tap();
  assert.equal(await shown(page, 'RuletkaMenuAnimator'), true);
  assert.equal(await nodeText(page, 'FreeSpinText'), '3 Spins');
  // Layout sizes: the window's opening pop scales the card for a moment.
  for (const name of ['FreeSpinButton', 'RuletkaForPremButton', 'RuletkaForAdsButton', 'RuletkaCloseButton']) {
    const [w, h] = await page.evaluate((n) => {
      const el = document.querySelector(`[data-node="${n}"]`);
      return [el.offsetWidth, el.offsetHeight];
    }, name);
    assert.ok(w >= 44 && h >= 44, `${name} is ${w} x ${h} px`);
  }

  const before = {
    money: await field(page, 'Money'),
    gems: await field(page, 'PremMoney'),
    time: await field(page, 'DoubleTime'),
  };
  await page.locator('[data-node="FreeSpinButton"]').tap();
  const started = await page.evaluate(
    () => window.__twoHouses.inputs.findLast((i) => i.node === 'FreeSpinButton').gameTime,
  );
  assert.equal(await shown(page, 'Spin_UI_Blocker'), true, 'input is blocked during the spin');
  const sector = await field(page, 'RuletkaRandom');
  assert.ok(sector >= 0 && sector < 12);
  assert.equal(await nodeText(page, 'FreeSpinText'), '2 Spins');

  // On the way the disc is visibly turning (angles read back within one turn, so the farthest
  // sample from the start is taken); the win window is not there yet.
  const start = await discTurn(page);
  let farthest = 0;
  for (const at of [0.5, 1, 1.5, 2]) {
    await until(page, ([t0, dt]) => window.__twoHouses.gameTime >= t0 + dt, [started, at]);
    const d = Math.abs((((((await discTurn(page)) - start) % 360) + 540) % 360) - 180);
    farthest = Math.max(farthest, d);
  }
  assert.ok(farthest > 30, `the disc has turned only ${farthest} degrees from where it was`);
  assert.equal(await shown(page, 'RuletkaWinMenuAnimator'), false);

  await until(page, () => window.__twoHouses.get('RuletkaWinMenuAnimator').animator.Active);
  const spun = (await gameTime(page)) - started;
  assert.ok(spun >= 4.45 && spun < 5.5, `the spin took ${spun} s of game time`);
  assert.equal(await shown(page, 'RuletkaMenuAnimator'), false);
  assert.equal(await shown(page, 'Spin_UI_Blocker'), false);
  // The disc rests with the drawn sector under the pointer: sector k is k x 30 degrees round.
  const rest = (((await discTurn(page)) % 360) + 360) % 360;
  const want = (((360 - sector * 30) % 360) + 360) % 360;
  assert.ok(
    Math.abs(rest - want) < 0.5 || Math.abs(rest - want) > 359.5,
    `the disc rests at ${rest}, sector ${sector} wants ${want}`,
  );

  const faces = {
    RWM_Money: 'RWM_MoneyTakeButton',
    RWM_PremMoney: 'RWM_PremMoneyTakeButton',
    RWM_DoubleMoney: 'RWM_DoubleMoneyTakeButton',
  };
  const open = [];
  for (const face of Object.keys(faces)) if (await shown(page, face)) open.push(face);
  assert.equal(open.length, 1, `faces shown: ${open}`);
  const face = open[0];
  const prize = {
    RWM_Money: await field(page, 'MoneyKoef'),
    RWM_PremMoney: await field(page, 'PremPrizeInt'),
    RWM_DoubleMoney: await field(page, 'DM_Koef'),
  }[face];
  await page.locator(`[data-node="${faces[face]}"]`).tap();

  assert.equal(await shown(page, 'RuletkaWinMenuAnimator'), false);
  assert.equal(await shown(page, 'RuletkaMenuAnimator'), true, 'back on the wheel after the take');
  if (face === 'RWM_Money') assert.ok((await field(page, 'Money')) >= before.money + prize, 'the coins were not paid');
  if (face === 'RWM_PremMoney') assert.equal(await field(page, 'PremMoney'), before.gems + prize);
  if (face === 'RWM_DoubleMoney') {
    assert.ok((await field(page, 'DoubleTime')) >= before.time + prize - 2, 'the double income was not added');
    assert.equal(await shown(page, 'x2DmPanel'), true);
  }
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

test('wheel: the exchange shows its deals (Russian phone)', async ({ openGame }) => {
  const page = await playing(openGame, { locale: 'ru-RU' });
  await page.locator('[data-node="ObmenButton"]').tap();
  assert.equal(await shown(page, 'ObmenMenuAnimator'), true);
  assert.equal(await nodeText(page, 'ObmenTitleRU'), 'Обмен');
  assert.equal(await shown(page, 'ObmenTitleENG'), false);
  assert.equal(await nodeText(page, 'MoneyObmen_1_Text'), '205.0K');
  assert.equal(await nodeText(page, 'MoneyObmen_2_Text'), '2.0M');
  assert.equal(await nodeText(page, 'MoneyObmen_3_Text'), '10.1M');
  assert.equal(await nodeText(page, 'MoneyObmen_4_Text'), '24.3M');
  assert.equal(await shown(page, 'FreeObmenPanel'), true);
  await until(page, () => {
    const el = document.querySelector('[data-node="StrelkaObmen"]');
    return el && getComputedStyle(el).display !== 'none' && !el.closest('[hidden]');
  });
  // Too few gems for a deal: the notice, and the window stays.
  await page.locator('[data-node="Obmen2Button"]').tap();
  assert.equal(await nodeText(page, 'Nehvatka_Text'), 'Не хватает алмазов');
  assert.equal(await shown(page, 'ObmenMenuAnimator'), true);
  await page.locator('[data-node="ObmenCloseButton"]').tap();
  assert.equal(await shown(page, 'ObmenMenuAnimator'), false);
});
