// Every screen readable: on a phone, a small phone, a tablet and a phone held sideways, in both
// languages, the main screen and every window show their texts at 11 px or more with enough
// contrast, and nothing a window shows is out of reach.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert, until } from './harness.mjs';
import { SCREENS, measureScreen, summary } from './screens.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = path.join(here, '..', '..', 'build', 'browser-tests', 'screens');

// Windows the game opens by an operation, closed by the one their close button calls.
const BY_OPERATION = [
  ['SettingsAnimator', 'SettingsOpen', 'SettingsClose'],
  ['RuletkaMenuAnimator', 'RuletkaOpen', 'RuletkaClose'],
  ['ObmenMenuAnimator', 'ObmenMenuOpen', 'ObmenMenuClose'],
  ['ShopMenuAnimator', 'ShopMenuOpen', 'ShopMenuClose'],
  ['DoubleMoneyMenuAnimator', 'DoubleMoneyMenuOpen', 'DoubleMoneyMenuClose'],
];
// Windows that only a moment of play opens: shown as the game's records would show them, with
// the nodes inside that the game shows with them.
const BY_RECORD = [
  ['LvlUpMenuAnimator', 'Active'],
  ['OfflineDohodAnimator', 'Active'],
  ['AdsPredlMenuAnimator', 'Active', ['AdsPredlPanel_4']],
  ['MoneyPrizeMenuAnimator', 'Active'],
  ['PremMoneyPrizeMenuAnimator', 'Active'],
  ['DoubleMoneyPrizeMenuAnimator', 'Active'],
  ['RuletkaWinMenuAnimator', 'Active', ['RWM_DoubleMoney']],
  ['RuletkaWinMenuAnimator', 'Active', ['RWM_Money']],
  ['DailyMenuReward', null],
  ['AgreementPanel', null],
];

async function openPlaying(openGame, context) {
  const page = await openGame({
    context,
    knobs: { timescale: 8 },
    init: [
      (s) => {
        localStorage.setItem('twohouses.save', s);
        window.__twoHousesPlatform = 'other'; // no ads: no interstitial between the windows
      },
      JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, Money: { float: 12345 } }),
    ],
  });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') != null);
  await page.waitForTimeout(100);
  return page;
}

// Shows (or hides) a window as the game's change records do.
const showByRecord = (page, [name, flag, inside = []], on) =>
  page.evaluate(
    ({ name, flag, inside, on }) => {
      const r = window.__twoHouses.renderer;
      const id = (n) => r.find(n).id;
      const records = [flag ? { id: id(name), animator: { [flag]: on } } : { id: id(name), active: on }];
      for (const n of inside) records.push({ id: id(n), active: on });
      r.apply(records);
    },
    { name, flag, inside, on },
  );

async function measure(page, windowName) {
  // The window's pop-in has ended (endless decorations go on).
  await page.evaluate(() => Promise.all(document.getAnimations().filter((a) => a.effect?.getComputedTiming().iterations !== Infinity).map((a) => a.finished.catch(() => {}))));
  return summary(await page.evaluate(measureScreen, windowName));
}

for (const [size, context] of Object.entries(SCREENS)) {
  test(`every text on a ${size} is legible and within reach, in both languages`, async ({ openGame }) => {
    const figures = { smallest: Infinity, lowest: Infinity };
    const problems = [];
    for (const locale of ['en-US', 'ru-RU']) {
      const page = await openPlaying(openGame, { ...context, locale });
      const note = (where, s) => {
        if (s.smallest.px < figures.smallest) figures.smallest = s.smallest.px;
        if (s.lowest.contrast < figures.lowest) figures.lowest = s.lowest.contrast;
        for (const t of s.tooSmall) problems.push(`${locale} ${where}: ${t.node} "${t.text}" is ${t.px} px`);
        for (const t of s.tooFaint) problems.push(`${locale} ${where}: ${t.node} "${t.text}" contrast ${t.contrast} < ${t.need}`);
        for (const c of s.cut) problems.push(`${locale} ${where}: ${c} is out of reach`);
      };
      note('main screen', await measure(page, null));
      mkdirSync(shots, { recursive: true });
      await page.screenshot({ path: path.join(shots, `${size.replace(' ', '-')}-${locale}.png`), scale: 'css' });
      for (const [name, open, close] of BY_OPERATION) {
        await page.evaluate((op) => window.__twoHouses.invoke(op), open);
        note(name, await measure(page, name));
        if (name === 'SettingsAnimator') await page.screenshot({ path: path.join(shots, `${size.replace(' ', '-')}-${locale}-settings.png`), scale: 'css' });
        await page.evaluate((op) => window.__twoHouses.invoke(op), close);
      }
      for (const w of BY_RECORD) {
        await showByRecord(page, w, true);
        note(`${w[0]} ${w[2]?.join(' ') ?? ''}`, await measure(page, w[0]));
        await showByRecord(page, w, false);
      }
      await page.close();
    }
    console.log(`  ${size}: smallest text ${figures.smallest} px, lowest contrast ${figures.lowest}:1`);
    // One line for the rows of a list that share a fault.
    const rows = [...new Set(problems.map((p) => p.replace(/_\d+_\d+/g, '_h_i').replace(/"[^"]*" (is|contrast)/, '$1')))];
    for (const r of rows) console.log(`    ${r}`);
    assert.equal(rows.length, 0, `${rows.length} faults (listed above)`);
  }, { timeout: 180_000 });
}
