// The page's side of the store: what reaches localStorage, and what happens when it cannot.
import { test, assert, nodeText } from './harness.mjs';

const SAVE = 'twohouses.save';

test('host: leaving the page writes the save and the next visit reads it', async ({ openGame }) => {
  const page = await openGame();
  await page.tap('[data-node="AgreementYesButton"]');
  await page.reload(); // pagehide -> quit
  await page.waitForFunction(() => window.__twoHouses?.ready);
  const save = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE));
  assert.deepEqual(save.AgreementInt, { int: 1 });
  assert.equal(await page.evaluate(() => document.querySelector('[data-node="AgreementYesButton"]')?.offsetParent ?? null), null,
    'the consent panel came back after it was accepted');
});

test('host: a damaged save is kept aside, noticed, and the game starts fresh', async ({ newPhonePage, openGame }) => {
  const page = await newPhonePage();
  // Only before the first load: the reload below must see what the game wrote.
  await page.addInitScript((k) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(k, '{"Money": {"float": 12');
      localStorage.setItem(`${k}.damaged`, 'an older damaged save');
    }
  }, SAVE);
  await openGame({ page });
  const kept = await page.evaluate((k) => [localStorage.getItem(`${k}.damaged`), localStorage.getItem(`${k}.damaged.2`)], SAVE);
  assert.deepEqual(kept, ['an older damaged save', '{"Money": {"float": 12']);
  const notice = await page.evaluate(() => {
    const el = document.getElementById('notice');
    return el.hidden ? '' : el.textContent;
  });
  assert.match(notice, /could not be read/);
  assert.equal(await nodeText(page, 'Money_Text'), '600');
  await page.tap('[data-node="AgreementYesButton"]');
  await page.reload();
  await page.waitForFunction(() => window.__twoHouses?.ready);
  assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE)).AgreementInt, { int: 1 });
});

test('host: a full storage does not stop the game', async ({ openGame }) => {
  const init = () => {
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
  };
  const page = await openGame({ init });
  await page.tap('[data-node="AgreementYesButton"]');
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const frames = await page.evaluate(() => window.__twoHouses.frames);
  await page.waitForFunction((f) => window.__twoHouses.frames > f + 3, frames);
  assert.equal(await page.evaluate(() => document.getElementById('fatal').textContent), '');
});
