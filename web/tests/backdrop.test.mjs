// An open window takes every touch outside it on the page, as the game's press rule says: a tap
// through its backdrop on a side button or a build button reaches nothing and closes nothing.
import { test, assert, until, shown } from './harness.mjs';

// A device without ads: no interstitial comes over the windows as they close.
const consented = `window.__twoHousesPlatform = 'other';
if (!localStorage.getItem('twohouses.save'))
  localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 } }));`;

// Each window, opened the way its button or its giver opens it.
const windows = [
  { name: 'RuletkaMenuAnimator', open: [['RuletkaOpen']] },
  { name: 'ObmenMenuAnimator', open: [['ObmenMenuOpen']] },
  { name: 'DoubleMoneyMenuAnimator', open: [['DoubleMoneyMenuOpen']] },
  { name: 'DoubleMoneyPrizeMenuAnimator', open: [['DoubleMoneyMenuOpen'], ['DoubleMoneyFree']] },
  { name: 'MoneyPrizeMenuAnimator', open: [['ObmenMenuOpen'], ['FreeObmenVoid']] },
  { name: 'SettingsAnimator', open: [['SettingsOpen']] },
  { name: 'ShopMenuAnimator', open: [['ShopMenuOpen']] },
  { name: 'AdsPredlMenuAnimator', open: [['AdsPredlOpen']] },
];
const closes = [
  ['MoneyPrizeMenuAnimator', 'MoneyPrizeMenuClose'],
  ['DoubleMoneyPrizeMenuAnimator', 'DoubleMoneyPrizeMenuClose'],
  ['RuletkaMenuAnimator', 'RuletkaClose'],
  ['ObmenMenuAnimator', 'ObmenMenuClose'],
  ['DoubleMoneyMenuAnimator', 'DoubleMoneyMenuClose'],
  ['SettingsAnimator', 'SettingsClose'],
  ['ShopMenuAnimator', 'ShopMenuClose'],
  ['AdsPredlMenuAnimator', 'AdsPredlClose'],
];
const under = ['RuletkaButton', 'ObmenButton', 'x2Button', 'AlmazPremButton', 'Buy_Button_1_0'];

test('backdrop: a tap through an open window reaches nothing under it', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 3 }, init: consented });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  // Where the buttons under the windows stand, measured with no window open.
  const spots = {};
  for (const name of under) {
    spots[name] = await page.evaluate((n) => {
      const r = document.querySelector(`[data-node="${n}"]`).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, name);
  }
  for (const w of windows) {
    for (const [op, arg] of w.open) await page.evaluate(([o, a]) => window.__twoHouses.invoke(o, a), [op, arg]);
    assert.equal(await shown(page, w.name), true, `${w.name} opens`);
    // A window that is still sliding in would move its own buttons under the spots after they
    // were looked at: the test looks once it stands still.
    await page.evaluate(() =>
      Promise.all(
        document
          .getAnimations()
          .filter((a) => a.effect?.getTiming().iterations !== Infinity)
          .map((a) => a.finished.catch(() => {})),
      ),
    );
    const inputs = await page.evaluate(() => window.__twoHouses.inputs.length);
    let tapped = 0;
    for (const name of under) {
      // What the touch lands on: the window, and only a button of its own where one stands there
      // or close by (the browser moves a touch onto a button a few pixels off).
      const hit = await page.evaluate(
        ([n, { x, y }]) => {
          const win = document.querySelector(`[data-node="${n}"]`);
          const ownAt = (px, py) => {
            const b = document.elementFromPoint(px, py)?.closest('button, [data-pointer]');
            return !!b && win.contains(b);
          };
          const el = document.elementFromPoint(x, y);
          const near = [
            [0, 0],
            [-16, 0],
            [16, 0],
            [0, -16],
            [0, 16],
          ].some(([dx, dy]) => ownAt(x + dx, y + dy));
          return { inside: !!el && win.contains(el), own: near };
        },
        [w.name, spots[name]],
      );
      assert.ok(hit.inside, `${w.name}: a touch at ${name} lands outside the window`);
      if (hit.own) continue;
      await page.touchscreen.tap(spots[name].x, spots[name].y);
      await page.mouse.click(spots[name].x, spots[name].y);
      ++tapped;
    }
    assert.ok(tapped >= 3, `${w.name}: only ${tapped} of the spots lie on its backdrop`);
    const went = await page.evaluate((k) => window.__twoHouses.inputs.slice(k).map((i) => i.node), inputs);
    assert.deepEqual(went, [], `${w.name}: touches went through`);
    assert.equal(await shown(page, w.name), true, `${w.name}: its backdrop closed it`);
    const opened = await page.evaluate(
      ([own, all]) => all.map(([n]) => n).filter((n) => n !== own && window.__twoHouses.get(n).animator?.Active),
      [w.name, closes],
    );
    assert.deepEqual(opened, [], `${w.name}: a window opened under it`);
    assert.equal(await page.evaluate(() => window.__twoHouses.errors.length), 0);
    // Closed again, so the next window opens on the bare screen.
    await page.evaluate((ops) => {
      for (const [n, op] of ops) if (window.__twoHouses.get(n).animator?.Active) window.__twoHouses.invoke(op);
    }, closes);
  }
});
