// The real content on a phone: touch targets, captions and the page language in both languages,
// and both houses partly and fully built, drawn and kept as screenshots for a look by eye
// (build/browser-tests/screens).
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert, until } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoDir = path.resolve(here, '..', '..');
const screens = path.join(repoDir, 'build', 'browser-tests', 'screens');
const groupsOf = (h) =>
  JSON.parse(readFileSync(path.join(repoDir, 'content', 'game', `house${h}.json`), 'utf8')).groups[
    `Build_${h}_Class_Box`
  ];

// A save (the store's snapshot) with the first `built[h]` groups of each house complete.
function saveWith({ built1 = 0, built2 = 0, house = 0, money = 1000 } = {}) {
  const v = {
    AgreementInt: { int: 1 },
    Money: { float: money },
    VibranDomInt: { int: house },
    BdfAdR: { int: built2 > 0 || house === 1 ? 1 : 0 },
  };
  groupsOf(1)
    .slice(0, built1)
    .forEach((g, i) => (v[`BuildIndex${i}`] = { int: g.BuildObjectBox.length }));
  groupsOf(2)
    .slice(0, built2)
    .forEach((g, i) => (v[`BuildIndex_2${i}`] = { int: g.BuildObjectBox.length }));
  // The saved house on screen counts only past the tutorial, which an owner of the second house has finished.
  if (house === 1) v.ObuchClick = { int: 50 };
  if (built1 > 0) v.Visota_Y_New = { float: 13 };
  if (built2 > 0) v.Visota_Y_New2 = { float: built2 > 14 ? 13 : 10.5 };
  return JSON.stringify(v);
}

async function openWithSave(openGame, save, locale = 'en-US') {
  const page = await openGame({
    knobs: { timescale: 8 },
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

test('phone layout: touch targets of at least 44 px, captions and the page language follow the game', async ({
  openGame,
}) => {
  for (const [locale, lang] of [
    ['en-US', 'en'],
    ['ru-RU', 'ru'],
  ]) {
    const page = await openWithSave(openGame, saveWith({ built1: 2 }), locale);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
    const shown = await page.evaluate(() => {
      const el = (n) => document.querySelector(`[data-node="${n}"]`);
      // A node never shown has no element yet.
      const on = (n) =>
        el(n) ? el(n).getClientRects().length > 0 : window.__twoHouses.renderer.find(n) ? false : null;
      return { ru: on('House1ButtonCaptionRU'), en: on('House1ButtonCaptionENG') };
    });
    assert.deepEqual(shown, { ru: lang === 'ru', en: lang === 'en' }, `house tab caption in ${lang}`);

    // Open every window and list the content has, let the windows' opening animation end, then
    // measure whatever a finger can press.
    await page.evaluate(() => {
      // Sizes at rest: the windows' opening animation must not be caught midway on a busy machine.
      const still = document.createElement('style');
      still.textContent = '*, *::before, *::after { animation: none !important; transition: none !important; }';
      document.head.append(still);
      // Elements of nodes never shown are made only when first shown: make them all.
      window.__twoHouses.renderer.materializeAll();
      for (const el of document.querySelectorAll('[data-window-open]')) el.dataset.windowOpen = 'true';
      for (const el of document.querySelectorAll('.window, .boost-row, .list')) el.hidden = false;
      for (const el of document.querySelectorAll('[data-off-scroll]')) el.removeAttribute('data-off-scroll');
    });
    // On a busy machine the pop can take longer than its quarter second.
    await until(page, () =>
      document
        .getAnimations()
        .every((a) => a.effect?.getTiming().iterations === Infinity || a.playState === 'finished'),
    );
    const small = await page.evaluate(() => {
      const out = [];
      for (const el of document.querySelectorAll('#ui button, #ui [data-pointer]')) {
        const r = el.getBoundingClientRect();
        if (el.getClientRects().length === 0) continue;
        if (r.width < 43.5 || r.height < 43.5)
          out.push(`${el.dataset.node} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`);
      }
      return out;
    });
    assert.deepEqual(small, [], `touch targets under 44 px in ${lang}`);
  }
});

// How many distinct colours a PNG has: a scene that failed to draw leaves the house's area one
// flat colour, or nearly so.
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    // Decoded here, not fetched as a data: address, which the page's policy refuses.
    const blob = new Blob([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], { type: 'image/png' });
    const bitmap = await createImageBitmap(blob);
    const ctx = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const data = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    // Colours to 5 bits a channel, so that dithering and smooth gradients count for little.
    for (let i = 0; i < data.length; i += 4)
      seen.add(((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3));
    return seen.size;
  }, png.toString('base64'));
}

test('both houses partly and fully built: the scene is drawn on a phone', async ({ openGame }) => {
  mkdirSync(screens, { recursive: true });
  const all1 = groupsOf(1).length;
  const all2 = groupsOf(2).length;
  const cases = [
    ['house1-part-en', saveWith({ built1: 7 }), 'en-US'],
    ['house1-full-ru', saveWith({ built1: all1 }), 'ru-RU'],
    ['house2-part-ru', saveWith({ built1: all1, built2: 12, house: 1 }), 'ru-RU'],
    ['house2-full-en', saveWith({ built1: all1, built2: all2, house: 1 }), 'en-US'],
  ];
  const drawn = {};
  const shades = {};
  for (const [name, save, locale] of cases) {
    const page = await openWithSave(openGame, save, locale);
    const house = name.startsWith('house2') ? 1 : 0;
    const shown = await page.evaluate(() => [
      window.__twoHouses.get('House1').active,
      window.__twoHouses.get('House2').active,
    ]);
    assert.deepEqual(shown, [house === 0, house === 1], `${name}: the house on screen`);
    // The house's own triangles: the frame's, less those of the same frame with the house hidden.
    drawn[name] = await page.evaluate(
      (h) => {
        const r = window.__twoHouses.renderer;
        const triangles = () => {
          r.needsRender = true;
          r.render();
          return r.gl?.info.render.triangles ?? 0;
        };
        const all = triangles();
        const obj = r.find(h).obj;
        obj.visible = false;
        const without = triangles();
        obj.visible = true;
        triangles();
        return all - without;
      },
      `House${house + 1}`,
    );
    await page.screenshot({ path: path.join(screens, `${name}.png`) });
    // The scene alone: the middle of the screen, between the top bar and the build list, is where
    // the house stands, partly under the tap button.
    await page.evaluate(() => document.getElementById('ui').style.setProperty('visibility', 'hidden', 'important'));
    const { width, height } = page.viewportSize();
    const box = { x: width * 0.2, y: height * 0.25, width: width * 0.6, height: height * 0.25 };
    shades[name] = await colours(page, await page.screenshot({ clip: box }));
    await page.close();
  }
  const seen = JSON.stringify({ triangles: drawn, shades });
  // More of a house is more to draw (in triangles: a completed group costs no draw call of its own).
  assert.ok(drawn['house1-part-en'] > 0, seen);
  assert.ok(drawn['house1-full-ru'] > drawn['house1-part-en'], seen);
  assert.ok(drawn['house2-part-ru'] > 0, seen);
  assert.ok(drawn['house2-full-en'] > drawn['house2-part-ru'], seen);
  for (const [name, n] of Object.entries(shades))
    assert.ok(n > 100, `${name}: the house's area is nearly flat, ${seen}`);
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
