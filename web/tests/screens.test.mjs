// Every screen readable: on a phone, a small phone, a tablet and a phone held sideways, in both
// languages, the main screen and every window show their texts at 12 px or more (more on the
// tablet) with enough contrast, nothing a window shows is out of reach, and the wheel's sector
// labels stand apart.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert, until } from './harness.mjs';
import {
  SCREENS,
  SMALLEST_PX,
  BY_OPERATION,
  BY_RECORD,
  measureScreen,
  showByRecord,
  summary,
  wheelLabelsOverlap,
} from './screens.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = path.join(here, '..', '..', 'build', 'browser-tests', 'screens');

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

async function measure(page, windowName, smallest) {
  // The window's pop-in has ended (endless decorations go on).
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((a) => a.effect?.getComputedTiming().iterations !== Infinity)
        .map((a) => a.finished.catch(() => {})),
    ),
  );
  return summary(await page.evaluate(measureScreen, windowName), smallest);
}

for (const [size, context] of Object.entries(SCREENS)) {
  test(
    `every text on a ${size} is legible and within reach, in both languages`,
    async ({ openGame }) => {
      const figures = { smallest: Infinity, lowest: Infinity };
      const problems = [];
      for (const locale of ['en-US', 'ru-RU']) {
        const page = await openPlaying(openGame, { ...context, locale });
        const note = (where, s) => {
          if (s.smallest.px < figures.smallest) figures.smallest = s.smallest.px;
          if (s.lowest.contrast < figures.lowest) figures.lowest = s.lowest.contrast;
          for (const t of s.tooSmall) problems.push(`${locale} ${where}: ${t.node} "${t.text}" is ${t.px} px`);
          for (const t of s.tooFaint)
            problems.push(`${locale} ${where}: ${t.node} "${t.text}" contrast ${t.contrast} < ${t.need}`);
          for (const c of s.cut) problems.push(`${locale} ${where}: ${c} is out of reach`);
        };
        const smallest = SMALLEST_PX[size];
        note('main screen', await measure(page, null, smallest));
        mkdirSync(shots, { recursive: true });
        await page.screenshot({ path: path.join(shots, `${size.replace(' ', '-')}-${locale}.png`), scale: 'css' });
        for (const [name, open, close] of BY_OPERATION) {
          await page.evaluate((op) => window.__twoHouses.invoke(op), open);
          note(name, await measure(page, name, smallest));
          if (name === 'RuletkaMenuAnimator')
            for (const o of await page.evaluate(wheelLabelsOverlap)) problems.push(`${locale} wheel: ${o}`);
          if (name === 'SettingsAnimator')
            await page.screenshot({
              path: path.join(shots, `${size.replace(' ', '-')}-${locale}-settings.png`),
              scale: 'css',
            });
          await page.evaluate((op) => window.__twoHouses.invoke(op), close);
        }
        for (const w of BY_RECORD) {
          await showByRecord(page, w, true);
          note(`${w[0]} ${w[2]?.join(' ') ?? ''}`, await measure(page, w[0], smallest));
          await showByRecord(page, w, false);
        }
        await page.close();
      }
      console.log(`  ${size}: smallest text ${figures.smallest} px, lowest contrast ${figures.lowest}:1`);
      // One line for the rows of a list that share a fault.
      const rows = [
        ...new Set(problems.map((p) => p.replace(/_\d+_\d+/g, '_h_i').replace(/"[^"]*" (is|contrast)/, '$1'))),
      ];
      for (const r of rows) console.log(`    ${r}`);
      assert.equal(rows.length, 0, `${rows.length} faults (listed above)`);
    },
    { timeout: 180_000 },
  );
}

// The pieces of the first house's building (its groups up to the roof windows; the garden
// round it may pass under the controls) whose screen box, as drawn, meets the tap button's box.
function piecesUnderTap() {
  const r = window.__twoHouses.renderer;
  r.needsRender = true;
  r.render();
  const vp = r.gl.viewProj;
  const canvas = document.getElementById('scene').getBoundingClientRect();
  const t = document.querySelector('[data-node="TapButton"]').getBoundingClientRect();
  const shownFrom = (o) => {
    for (let p = o; p; p = p.parent) if (!p.visible) return false;
    return true;
  };
  const group = (o) => {
    for (let p = o; p; p = p.parent) {
      const m = /^G(\d+)(Opt)?$/.exec(p.name);
      if (m) return Number(m[1]);
    }
    return -1;
  };
  const under = [];
  let pieces = 0;
  r.find('House1').obj.traverse((o) => {
    // Merged pieces are hidden one by one and drawn from their parent's buffer: their parents say.
    if (!o.mesh || o.merged || !shownFrom(o.parent) || group(o) < 0 || group(o) > 15) return;
    ++pieces;
    const w = o.world;
    const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
    for (let k = 0; k < 8; ++k) {
      const c = [k & 1 ? 0.5 : -0.5, k & 2 ? 0.5 : -0.5, k & 4 ? 0.5 : -0.5];
      const p = [0, 1, 2].map((i) => w[i] * c[0] + w[4 + i] * c[1] + w[8 + i] * c[2] + w[12 + i]);
      const clip = [0, 1, 3].map((i) => vp[i] * p[0] + vp[4 + i] * p[1] + vp[8 + i] * p[2] + vp[12 + i]);
      if (clip[2] <= 0) continue;
      const x = canvas.left + ((clip[0] / clip[2] + 1) / 2) * canvas.width;
      const y = canvas.top + ((1 - clip[1] / clip[2]) / 2) * canvas.height;
      Object.assign(box, {
        left: Math.min(box.left, x),
        right: Math.max(box.right, x),
        top: Math.min(box.top, y),
        bottom: Math.max(box.bottom, y),
      });
    }
    if (t.left < box.right && t.right > box.left && t.top < box.bottom && t.bottom > box.top)
      under.push(`${o.parent?.name} of G${group(o)}`);
  });
  return { pieces, under };
}

test(
  'the tap button hides no part of the first house, from its first walls to its roof, on every screen',
  async ({ openGame }) => {
    const groups1 = (await import('node:fs')).readFileSync(
      path.join(here, '..', '..', 'content', 'game', 'house1.json'),
      'utf8',
    );
    const pieces = JSON.parse(groups1).groups.Build_1_Class_Box.map((g) => g.BuildObjectBox.length);
    const found = [];
    for (const [size, context] of Object.entries(SCREENS)) {
      for (const built of [3, 9, 16]) {
        const save = { AgreementInt: { int: 1 }, ObuchClick: { int: 50 } };
        pieces.slice(0, built).forEach((n, i) => (save[`BuildIndex${i}`] = { int: n }));
        const page = await openGame({
          context,
          knobs: { timescale: 8 },
          init: [(s) => localStorage.setItem('twohouses.save', s), JSON.stringify(save)],
        });
        await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') != null);
        // The camera has glided to the height of what is built.
        await page.waitForTimeout(1500);
        const { pieces: seen, under } = await page.evaluate(piecesUnderTap);
        assert.ok(seen > 0, `${size}: no piece of the house is drawn`);
        if (under.length) found.push(`${size}, ${built} groups built: ${under.join(', ')}`);
        if (size === 'phone' && built === 16)
          await page.screenshot({ path: path.join(shots, 'phone-house.png'), scale: 'css' });
        await page.close();
      }
    }
    assert.deepEqual(found, []);
  },
  { timeout: 240_000 },
);
