// The real content on a phone: touch targets, captions and the page language in both languages,
// and the first house partly and fully built, drawn and kept as screenshots for a look by eye
// (build/browser-tests/screens).
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert, until } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoDir = path.resolve(here, '..', '..');
const screens = path.join(repoDir, 'build', 'browser-tests', 'screens');
const groupsOf = (h) =>
  JSON.parse(readFileSync(path.join(repoDir, 'content', 'game', `house${h}.json`), 'utf8')).groups[`Build_${h}_Class_Box`];

// A save (the store's snapshot) with the first `built[h]` groups of each house complete.
function saveWith({ built1 = 0, built2 = 0, house = 0, money = 1000 } = {}) {
  const v = { AgreementInt: { int: 1 }, Money: { float: money }, VibranDomInt: { int: house }, BdfAdR: { int: built2 > 0 || house === 1 ? 1 : 0 } };
  groupsOf(1).slice(0, built1).forEach((g, i) => (v[`BuildIndex${i}`] = { int: g.BuildObjectBox.length }));
  groupsOf(2).slice(0, built2).forEach((g, i) => (v[`BuildIndex_2${i}`] = { int: g.BuildObjectBox.length }));
  if (built1 > 0) v.Visota_Y_New = { float: 13 };
  if (built2 > 0) v.Visota_Y_New2 = { float: built2 > 14 ? 13 : 10.5 };
  return JSON.stringify(v);
}

async function openWithSave(openGame, save, locale = 'en-US') {
  const page = await openGame({
    query: 'timescale=8',
    context: { locale },
    init: { content: `localStorage.setItem('twohouses.save', ${JSON.stringify(save)})` },
  });
  await until(page, () => {
    const el = document.querySelector('[data-node="LoadingMenu"]');
    return el !== null && el.closest('[hidden]') !== null;
  });
  await page.waitForTimeout(400); // let the camera settle a little
  return page;
}

test('phone layout: touch targets of at least 44 px, captions and the page language follow the game', async ({ openGame }) => {
  for (const [locale, lang] of [['en-US', 'en'], ['ru-RU', 'ru']]) {
    const page = await openWithSave(openGame, saveWith({ built1: 2 }), locale);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
    const shown = await page.evaluate(() => {
      const el = (n) => document.querySelector(`[data-node="${n}"]`);
      const on = (n) => el(n) && el(n).getClientRects().length > 0;
      return { ru: on('House1ButtonCaptionRU'), en: on('House1ButtonCaptionENG') };
    });
    assert.deepEqual(shown, { ru: lang === 'ru', en: lang === 'en' }, `house tab caption in ${lang}`);

    // Open every window and list the content has, let the windows' opening animation end, then
    // measure whatever a finger can press.
    await page.evaluate(() => {
      for (const el of document.querySelectorAll('[data-window-open]')) el.dataset.windowOpen = 'true';
      for (const el of document.querySelectorAll('.window, .boost-row, .list')) el.hidden = false;
      for (const el of document.querySelectorAll('[data-off-scroll]')) el.removeAttribute('data-off-scroll');
    });
    // On a loaded machine frames come slowly and the animation with them: wait for its end.
    await page.evaluate(() => Promise.all(document.getAnimations().filter((a) => a.animationName === 'th-pop').map((a) => a.finished)));
    const small = await page.evaluate(() => {
      const out = [];
      for (const el of document.querySelectorAll('#ui button, #ui [data-pointer]')) {
        const r = el.getBoundingClientRect();
        if (el.getClientRects().length === 0) continue;
        if (r.width < 43.5 || r.height < 43.5) out.push(`${el.dataset.node} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`);
      }
      return out;
    });
    assert.deepEqual(small, [], `touch targets under 44 px in ${lang}`);
  }
});

test('the first house partly and fully built: the scene is drawn on a phone', async ({ openGame }) => {
  mkdirSync(screens, { recursive: true });
  const cases = [
    ['house1-part-en', saveWith({ built1: 7 }), 'en-US'],
    ['house1-full-ru', saveWith({ built1: groupsOf(1).length }), 'ru-RU'],
  ];
  const calls = {};
  for (const [name, save, locale] of cases) {
    const page = await openWithSave(openGame, save, locale);
    calls[name] = await page.evaluate(() => window.__twoHouses.renderer.gl?.info.render.calls ?? 0);
    await page.screenshot({ path: path.join(screens, `${name}.png`) });
    await page.close();
  }
  // More of the house is more to draw.
  assert.ok(calls['house1-part-en'] > 20, JSON.stringify(calls));
  assert.ok(calls['house1-full-ru'] > calls['house1-part-en'], JSON.stringify(calls));
});

test('every sound node of the content has a synthesised sound of its own, and the melody loops', async () => {
  const { RECIPES } = await import('../src/sounds.js');
  const ui = JSON.parse(readFileSync(path.join(repoDir, 'content', 'game', 'ui.json'), 'utf8'));
  const sounds = ui.nodes.find((n) => n.name === 'Sounds');
  const clips = sounds.children.map((c) => [c.name, c.sound.clip]);
  assert.ok(clips.length >= 12, JSON.stringify(clips));
  for (const [name, clip] of clips) {
    if (sounds.render.loop.includes(name)) continue;
    assert.ok(RECIPES[clip]?.length > 0, `${name} plays "${clip}", which has no sound`);
  }
  assert.deepEqual(sounds.render.loop, ['GameMelody']);
});
