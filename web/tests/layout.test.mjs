// The page's screen size picks the game's layout: a tablet gets the tablet rows, a phone held
// sideways keeps every main control on screen; and a finished house draws its groups merged.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert, until } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const groups1 = JSON.parse(readFileSync(path.join(here, '..', '..', 'content', 'game', 'house1.json'), 'utf8')).groups
  .Build_1_Class_Box;

const TABLET = {
  viewport: { width: 768, height: 1024 },
  deviceScaleFactor: 2,
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Tab S9) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Safari/537.36',
};

// Past the tutorial, which hides the menu buttons from a new player.
async function openPlaying(openGame, context, save = { AgreementInt: { int: 1 }, ObuchClick: { int: 50 } }) {
  const page = await openGame({
    context,
    knobs: { timescale: 8 },
    init: [(s) => localStorage.setItem('twohouses.save', s), JSON.stringify(save)],
  });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') != null);
  return page;
}

const field = (page, name) => page.evaluate((n) => JSON.parse(window.__twoHouses.api.field(n)), name);

test('a tablet-sized page gets the tablet layout; a phone keeps the phone layout', async ({ openGame }) => {
  for (const [context, tablet] of [
    [TABLET, true],
    [{}, false],
  ]) {
    const page = await openPlaying(openGame, context);
    assert.equal(await field(page, 'CameraZoom_Float_House_1'), tablet ? -47 : -55);
    // The scaled rects reach the page: the level panel's inside, a window's card, a menu button.
    const rows = [
      ['LvlPanelRect', 0.8],
      ['SettingsRect', 0.85],
      ['ObmenButton', 0.8],
    ];
    const styles = await page.evaluate(
      (names) => names.map((n) => document.querySelector(`[data-node="${n}"]`).style.transform),
      rows.map((r) => r[0]),
    );
    rows.forEach(([n, k], i) => assert.equal(styles[i].includes(`scale(${k}, ${k})`), tablet, `${n}: "${styles[i]}"`));
    // The top panel stays at the top edge.
    const top = await page.evaluate(() => document.querySelector('[data-node="TopBar"]').getBoundingClientRect().top);
    assert.equal(top, 0);
    await page.close();
  }
});

test('a phone held sideways shows the main controls on screen, and the build list scrolls', async ({ openGame }) => {
  const page = await openPlaying(openGame, { viewport: { width: 844, height: 390 } });
  const report = await page.evaluate(() => {
    const out = {};
    for (const n of [
      'Money_Text',
      'SettingsButton',
      'House1Button',
      'BoostMenuButon',
      'Buy_Button_1_0',
      'TapButton',
      'x2Button',
      'AlmazPremButton',
    ]) {
      const el = document.querySelector(`[data-node="${n}"]`);
      const r = el.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      // Labels are read, not pressed: only buttons need to be on top and of a finger's size.
      const pressed = el.matches('button, [data-pointer]');
      out[n] = {
        hit: hit?.dataset.node ?? hit?.tagName,
        inside: r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
        reachable: !pressed || hit === el || el.contains(hit),
        size: pressed ? Math.min(r.width, r.height) : 44,
      };
    }
    const scroll = document.querySelector('[data-node="MainScroll"]');
    out.scrolls = scroll.scrollHeight > scroll.clientHeight;
    return out;
  });
  for (const [n, r] of Object.entries(report)) {
    if (n === 'scrolls') continue;
    assert.ok(r.inside && r.reachable && r.size >= 43.5, `${n}: ${JSON.stringify(r)}`);
  }
  assert.ok(report.scrolls, 'the build list scrolls');
  await page.screenshot({
    path: path.join(here, '..', '..', 'build', 'browser-tests', 'screens', 'landscape-phone.png'),
  });
});

test('a finished first house draws its completed groups merged, in one call, every piece once', async ({
  openGame,
}) => {
  const save = { AgreementInt: { int: 1 }, Visota_Y_New: { float: 13 } };
  groups1.forEach((g, i) => (save[`BuildIndex${i}`] = { int: g.BuildObjectBox.length }));
  const page = await openPlaying(openGame, {}, save);
  await page.waitForTimeout(300);
  // All in one go, so the camera (which drifts while idle) sees the same view each time; then the
  // same scene with the merged subtrees' pieces drawn one by one, as before the merge. Triangles
  // are counted without culling: merged pieces are culled by subtree, not one by one.
  const { merged, unmerged, houseCalls, gap, want } = await page.evaluate(() => {
    const r = window.__twoHouses.renderer;
    const draw = (culling = true) => {
      r.gl.culling = culling;
      r.needsRender = true; // it draws only when something changed
      r.render();
      r.gl.culling = true;
      return { calls: r.gl.info.render.calls, triangles: r.gl.info.render.triangles };
    };
    const count = () => ({ calls: draw().calls, triangles: draw(false).triangles });
    const merged = count();
    const house = r.find('House1').obj.children.find((o) => o.merged);
    house.visible = false;
    const houseCalls = merged.calls - draw().calls;
    house.visible = true;
    // One twin hidden in the middle of the house's buffer: the rest in two runs, without its triangles.
    const parts = house.mesh.parts;
    const middle = parts[parts.length >> 1];
    middle.node.visible = false;
    const gap = { calls: draw().calls - merged.calls, triangles: merged.triangles - draw(false).triangles };
    middle.node.visible = true;
    const want = { calls: 1, triangles: house.mesh.spans[parts.indexOf(middle)].count / 3 };
    const swapped = [];
    r.scene3d.traverse((o) => {
      if (o.mesh) swapped.push([o, o.visible]);
    });
    for (const [o] of swapped) o.visible = !o.merged;
    const unmerged = count();
    for (const [o, v] of swapped) o.visible = v;
    return { merged, unmerged, houseCalls, gap, want };
  });
  console.log(
    `  finished first house: ${unmerged.calls} draw calls unmerged, ${merged.calls} merged (${merged.triangles} triangles)`,
  );
  assert.ok(merged.calls * 10 < unmerged.calls, JSON.stringify({ merged, unmerged }));
  assert.equal(houseCalls, 1);
  assert.deepEqual(gap, want);
  assert.equal(merged.triangles, unmerged.triangles);
});

test('the top bar keeps its longest amounts on one line and its panels apart, double income running', async ({
  openGame,
}) => {
  // Late-game amounts at their widest: prices reach hundreds of millions, and 1000.0K / sec is
  // the rate format's longest text.
  const save = {
    AgreementInt: { int: 1 },
    ObuchClick: { int: 50 },
    Money: { float: 999.9e6 },
    FixedMoney: { float: 499999 },
    PremMoney: { int: 999 },
    Lvl: { int: 99 },
    DoubleTime: { int: 35999 },
  };
  const screens = [
    ['small phone, Russian', { viewport: { width: 360, height: 640 }, locale: 'ru-RU' }],
    ['phone, English', { locale: 'en-US' }],
    ['tablet, English', { ...TABLET, locale: 'en-US' }],
  ];
  for (const [what, context] of screens) {
    const page = await openPlaying(openGame, context, save);
    await until(page, () => document.querySelector('[data-node="DoubleTimeText"]')?.textContent.startsWith('09:59'));
    const found = await page.evaluate(() => {
      const box = (n) => document.querySelector(`[data-node="${n}"]`).getBoundingClientRect();
      const out = [];
      for (const n of ['Money_Text', 'FixedMoney_Text', 'x2Text', 'DoubleTimeText', 'LvlText', 'PremMoneyText']) {
        const el = document.querySelector(`[data-node="${n}"]`);
        const r = el.getBoundingClientRect();
        const line = parseFloat(getComputedStyle(el).fontSize) * 1.6;
        if (r.height > line) out.push(`${n} "${el.textContent}" breaks over lines (${r.height.toFixed(0)} px)`);
        if (r.left < 0 || r.right > innerWidth) out.push(`${n} "${el.textContent}" leaves the screen`);
      }
      const panels = ['MoneyPanel', 'LvlPanel', 'GemPanel', 'SettingsButton'];
      for (let i = 1; i < panels.length; ++i) {
        if (box(panels[i - 1]).right > box(panels[i]).left + 0.5) out.push(`${panels[i - 1]} runs into ${panels[i]}`);
      }
      for (const n of ['FixedMoney_Text', 'x2DmPanel'])
        if (box(n).right > box('LvlPanel').left + 0.5) out.push(`${n} runs into LvlPanel`);
      const timer = box('TimeDmPanel');
      const exchange = box('ObmenButton');
      if (timer.left < exchange.right && timer.bottom > exchange.top) out.push('the timer covers the exchange button');
      return out;
    });
    assert.deepEqual(found, [], what);
    await page.close();
  }
});
