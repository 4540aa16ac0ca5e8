// Tapping on a phone: the tap button pays at once and sends a floating label up from it; a
// stored auto-tap stock swaps the button for the auto-tapper with its countdown.
import { test, assert, until, playing } from './harness.mjs';

const SAVE = 'twohouses.save';

test('tap: the button pays the tap value and a label drifts up from it and fades', async ({ openGame }) => {
  // Past the tutorial, which hides the tap button from a new player.
  const pastTutorial = `if (!localStorage.getItem('${SAVE}')) localStorage.setItem('${SAVE}', JSON.stringify({ ObuchClick: { int: 50 } }));`;
  const page = await openGame({ knobs: { timescale: 1 }, init: pastTutorial });
  await playing(page);
  const button = page.locator('[data-node="TapButton"]');
  const box = await button.boundingBox();
  const view = await page.locator('[data-node="ViewArea"]').boundingBox();
  // A thumb-sized round button inside the 3D view, on screen.
  assert.ok(box.width >= 100 && Math.abs(box.width - box.height) < 1, `tap button ${box.width}x${box.height}`);
  assert.ok(box.x >= view.x && box.x + box.width <= view.x + view.width, 'the tap button leaves the view sideways');
  assert.ok(box.y >= view.y && box.y + box.height <= view.y + view.height, 'the tap button leaves the view vertically');

  const before = await page.evaluate(() => window.__twoHouses.field('Money'));
  await button.tap();
  const after = await page.evaluate(() => window.__twoHouses.field('Money'));
  assert.ok(after - before >= 100 && after - before <= 102, `a tap paid ${after - before}`);
  await until(page, (v) => Number(document.querySelector('[data-node="Money_Text"]').textContent) >= v, before + 100);

  const floating = () =>
    page.evaluate(() => {
      const el = document.querySelector('[data-node="TapSpot1"] > .tap-float');
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return {
        text: el.textContent,
        top: r.top,
        opacity: Number(getComputedStyle(el).opacity),
        hidden: el.closest('[hidden]') !== null,
      };
    });
  const first = await floating();
  assert.ok(first, 'no floating label after the tap');
  assert.equal(first.text, '100');
  assert.equal(first.hidden, false);
  await page.waitForTimeout(450);
  const later = await floating();
  assert.ok(later, 'the label went before its second was up');
  assert.ok(later.top < first.top - 20, `the label did not drift up (${first.top} -> ${later.top})`);
  assert.ok(later.opacity > 0.3, `the label is already faded at half its life (${later.opacity})`);
  await until(page, () => !document.querySelector('[data-node="TapSpot1"] > .tap-float'));
});

test('tap: a stored auto-tap stock shows the auto-tapper counting down while the coins climb', async ({
  newPhonePage,
  openGame,
}) => {
  const page = await newPhonePage();
  await page.addInitScript((k) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(
        k,
        JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, zDADTF: { int: 4 } }),
      );
    }
  }, SAVE);
  await openGame({ page, knobs: { timescale: 2 } });
  await playing(page);
  await until(page, () => document.querySelector('[data-node="AutoTapButton"]')?.closest('[hidden]') === null);
  assert.equal(await page.evaluate(() => document.querySelector('[data-node="TapButton"]').dataset.enabled), 'false');
  await until(page, () =>
    /^00:00:0[34]$/.test(document.querySelector('[data-node="TimerTapText"]')?.textContent ?? ''),
  );
  const start = await page.evaluate(() => window.__twoHouses.field('Money'));
  await until(page, (v) => window.__twoHouses.field('Money') >= v + 400, start);
  // The stock runs out and the tap button comes back.
  await until(
    page,
    () => document.querySelector('[data-node="TapButton"]').dataset.enabled === 'true',
    undefined,
    20_000,
  );
  assert.equal(
    await page.evaluate(() => document.querySelector('[data-node="AutoTapButton"]').closest('[hidden]') !== null),
    true,
  );
});
