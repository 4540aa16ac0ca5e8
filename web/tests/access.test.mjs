// The page for assistive technology and keyboards, for players who ask for less motion, and its
// audio: every control and bar has a name in the game's language, a window is a dialog that takes
// the focus and gives it back, Escape presses its close button, a key held on a build button
// builds as a held touch does, decorations and the idle camera keep still, the melody off
// schedules no notes.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert, until, playing, shown } from './harness.mjs';
import { BY_OPERATION, BY_RECORD, showByRecord } from './screens.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const PAST_TUTORIAL = [
  (s) => localStorage.setItem('twohouses.save', s),
  JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, Money: { float: 5000 } }),
];

// Shown controls and bars without a name, and the names of a few controls.
function names() {
  const shown = (el) => el.getClientRects().length > 0 && !el.closest('[hidden]');
  const nameOf = (el) => (el.getAttribute('aria-label') ?? el.textContent).trim();
  const unnamed = [...document.querySelectorAll('#ui button, #ui [role="progressbar"]')]
    .filter((el) => shown(el) && !/[\p{L}\p{N}]/u.test(nameOf(el)))
    .map((el) => el.dataset.node);
  const of = Object.fromEntries(
    ['SettingsButton', 'RuletkaButton', 'TapButton', 'LvlSlider', 'ProgressSlider_1_0'].map((n) => [
      n,
      nameOf(document.querySelector(`[data-node="${n}"]`)),
    ]),
  );
  const meta = document.querySelector('meta[name="description"]').content;
  return { unnamed, of, meta, lang: document.documentElement.lang };
}

test('every shown control and bar has a name in the game language, and the page its description', async ({
  openGame,
}) => {
  const want = {
    'en-US': {
      SettingsButton: 'Settings',
      RuletkaButton: 'Prize wheel',
      LvlSlider: 'Level progress',
      meta: /^Two Houses is a free/,
    },
    'ru-RU': {
      SettingsButton: 'Настройки',
      RuletkaButton: 'Колесо призов',
      LvlSlider: 'Прогресс уровня',
      meta: /^Два дома — бесплатная/,
    },
  };
  for (const [locale, w] of Object.entries(want)) {
    const page = await openGame({ context: { locale }, knobs: { timescale: 8 }, init: PAST_TUTORIAL });
    await playing(page);
    const n = await page.evaluate(names);
    assert.deepEqual(n.unnamed, [], locale);
    for (const k of ['SettingsButton', 'RuletkaButton', 'LvlSlider']) assert.equal(n.of[k], w[k], `${locale} ${k}`);
    assert.match(n.meta, w.meta);
    // Pinch zoom is the browser's again; a double tap neither zooms nor scrolls the page.
    const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]').content);
    assert.doesNotMatch(viewport, /user-scalable=no|maximum-scale/);
    const view = await page.locator('[data-node="CamTouchArea"]').boundingBox();
    for (let i = 0; i < 2; ++i) await page.touchscreen.tap(view.x + 40, view.y + view.height - 40);
    await page.waitForTimeout(400);
    assert.deepEqual(await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]), [1, 0, 0]);
    await page.close();
  }
});

// Controls, bars and fields the browser would announce without a name, by its own naming (what
// a button shows counts, as does the name read before it), in the accessibility tree's terms.
async function unnamedIn(page, scope) {
  const tree = await page.locator(scope).ariaSnapshot();
  return tree
    .split('\n')
    .filter((line) => /^\s*- (button|progressbar|textbox)\b/.test(line) && !/^\s*- \w+ "[^"]*[\p{L}\p{N}]/u.test(line))
    .map((line) => line.trim());
}

test(
  'every button, bar and field has a name in every window, in both languages',
  async ({ openGame }) => {
    const byOperation = BY_OPERATION;
    const faults = [];
    for (const locale of ['en-US', 'ru-RU']) {
      const page = await openGame({ context: { locale }, knobs: { timescale: 8 }, init: PAST_TUTORIAL });
      await playing(page);
      const check = async (where, node) => {
        // A window's element is made when it first shows; one still unmade has nothing to name.
        if (node && !(await page.evaluate((n) => window.__twoHouses.element(n) != null, node)))
          return faults.push(`${locale} ${where}: no element`);
        for (const line of await unnamedIn(page, node ? `[data-node="${node}"]` : '#ui'))
          faults.push(`${locale} ${where}: ${line}`);
      };
      await check('main screen', null);
      for (const [name, open, close] of byOperation) {
        await page.evaluate((op) => window.__twoHouses.invoke(op), open);
        await check(name, name);
        await page.evaluate((op) => window.__twoHouses.invoke(op), close);
      }
      for (const w of BY_RECORD) {
        await showByRecord(page, w, true);
        await check(w[0], w[0]);
        await showByRecord(page, w, false);
      }
      // A counter on a button stays in its name.
      assert.match(await page.locator('[data-node="AlmazPremButton"]').ariaSnapshot(), /"[^"]+ 0 \/ 5"/);
      await page.close();
    }
    assert.deepEqual(faults, []);
  },
  { timeout: 180_000 },
);

test('a window takes the focus and gives it back; Escape closes it as its close button does', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 8 }, init: PAST_TUTORIAL });
  await playing(page);
  const focus = () =>
    page.evaluate(() => ({
      node: document.activeElement?.dataset?.node ?? null,
      dialog: document.activeElement?.closest('[role="dialog"]')?.dataset.node ?? null,
    }));
  await page.focus('[data-node="SettingsButton"]');
  await page.keyboard.press('Enter');
  await until(
    page,
    () =>
      window.__twoHouses.get('SettingsAnimator').flags?.Active === true ||
      document.querySelector('[data-node="SettingsAnimator"]')?.dataset.windowOpen === 'true',
  );
  await until(page, () => document.activeElement?.closest('[data-node="SettingsAnimator"]') != null);
  const inside = await focus();
  assert.equal(inside.dialog, 'SettingsAnimator');
  assert.equal(
    await page.evaluate(() => document.querySelector('[data-node="SettingsAnimator"]').getAttribute('aria-modal')),
    'true',
  );
  await page.keyboard.press('Escape');
  await until(page, () => document.querySelector('[data-node="SettingsAnimator"]').dataset.windowOpen === 'false');
  // The close went through the game: the same operation as the close button.
  assert.equal(await page.evaluate(() => window.__twoHouses.inputs.at(-1).node), 'SettingsCloseButton');
  await until(page, () => document.activeElement?.dataset?.node === 'SettingsButton');

  // The wheel's window too; a window without a close button ignores Escape (the calendar).
  await page.evaluate(() => window.__twoHouses.invoke('RuletkaOpen'));
  await until(page, () => document.activeElement?.closest('[data-node="RuletkaMenuAnimator"]') != null);
  await page.keyboard.press('Escape');
  await until(page, () => document.querySelector('[data-node="RuletkaMenuAnimator"]').dataset.windowOpen === 'false');
  assert.equal(await page.evaluate(() => window.__twoHouses.field('RuletkaActiveBool')), false);

  // The progress code's window, whose focus starts in its code box, not on a button.
  await page.evaluate(() => window.__twoHouses.invoke('SaveExportOpen'));
  await until(page, () => document.activeElement?.closest('[data-node="SaveExportMenu"]') != null);
  await page.keyboard.press('Escape');
  await until(page, () => !document.querySelector('[data-node="SaveExportMenu"]').offsetParent);
  assert.equal(await page.evaluate(() => window.__twoHouses.inputs.at(-1).node), 'SaveExportCloseButton');
});

test('a question before an irreversible step opens on its way out, and Escape takes it', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 8 }, init: PAST_TUTORIAL });
  await playing(page);
  const focused = () => page.evaluate(() => document.activeElement?.dataset?.node ?? null);
  for (const [open, question, safe] of [
    ['AgreementNoAsk', 'AgreementNoPanel', 'AgreementNoCancelButton'],
    ['SaveImportOpen', 'SaveImportMenu', 'SaveImportCloseButton'],
  ]) {
    await page.evaluate((op) => window.__twoHouses.invoke(op), open);
    await until(page, (n) => document.activeElement?.closest(`[data-node="${n}"]`) != null, question);
    assert.equal(await focused(), safe, `${question} opens on ${safe}`);
    await page.keyboard.press('Escape');
    await until(page, (n) => !document.querySelector(`[data-node="${n}"]`)?.checkVisibility(), question);
  }
  // Consent was not withdrawn on the way: no consent screen came up.
  assert.equal(await shown(page, 'AgreementPanel'), false);
});

test('Space held on a focused build button builds as a held touch does, and stops at the release', async ({
  openGame,
}) => {
  const page = await openGame({ knobs: { timescale: 2 }, init: PAST_TUTORIAL });
  await playing(page);
  await page.focus('[data-node="Buy_Button_1_0"]');
  await page.keyboard.down(' ');
  await page.waitForTimeout(900); // several beats of the hold rhythm (game time runs at 2x)
  await page.keyboard.up(' ');
  const pieces = () =>
    page.evaluate(() => parseInt(document.querySelector('[data-node="Slider_Text_1_0"]').textContent, 10));
  const built = await pieces();
  assert.ok(built >= 2, `held Space built ${built} pieces`);
  await page.waitForTimeout(500);
  assert.equal(await pieces(), built, 'the hold ended at the release');
  // The presses reached the game as a press and a release of that button.
  const inputs = await page.evaluate(() =>
    window.__twoHouses.inputs.filter((i) => i.node === 'Buy_Button_1_0').map((i) => i.what),
  );
  assert.deepEqual(inputs, ['press', 'release']);
});

test('with less motion asked for, no decoration moves nor the idle camera; the melody off schedules no notes', async ({
  openGame,
}) => {
  const page = await openGame({
    context: { reducedMotion: 'reduce' },
    knobs: { timescale: 8 },
    init: [
      (s) => {
        localStorage.setItem('twohouses.save', s);
        const make = AudioContext.prototype.createOscillator;
        window.__oscillators = 0;
        AudioContext.prototype.createOscillator = function () {
          window.__oscillators++;
          return make.call(this);
        };
      },
      JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, Music: { int: 0 }, Zvuk: { int: 0 } }),
    ],
  });
  await playing(page);
  await page.waitForTimeout(500);
  const moving = await page.evaluate(() => ({
    animations: document
      .getAnimations()
      .filter((a) => a.playState === 'running')
      .map((a) => a.effect?.target?.dataset?.node ?? a.animationName),
    rays: [...document.querySelectorAll('#ui .rays')]
      .map((r) => getComputedStyle(r).transform)
      .filter((t) => t !== 'none' && t !== 'matrix(1, 0, 0, 1, 0, 0)'),
  }));
  assert.deepEqual(moving, { animations: [], rays: [] });
  // The camera's idle orbit stands still too, and turns again once more motion is allowed.
  const pose = () => page.evaluate(() => window.__twoHouses.get('CameraParent').rotation.join(','));
  const still = await pose();
  await page.waitForTimeout(700);
  assert.equal(await pose(), still, 'the camera turned while idle');
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  await until(page, (p) => window.__twoHouses.get('CameraParent').rotation.join(',') !== p, still);
  await page.emulateMedia({ reducedMotion: 'reduce' });

  // A touch lets the page start audio: the muted melody and the silent effects make no notes.
  await page.locator('[data-node="TapButton"]').tap();
  await until(page, () => window.__twoHouses.renderer.sounds.running());
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.__oscillators), 0);
  // Music on: the melody plays again.
  await page.evaluate(() => window.__twoHouses.invoke('MusicPerekl'));
  await until(page, () => window.__oscillators > 0);
  // Hidden and shown again: the audio runs again.
  await page.evaluate(() => window.__twoHouses.renderer.setPaused(true));
  await until(page, () => window.__twoHouses.renderer.sounds.ctx.state === 'suspended');
  await page.evaluate(() => window.__twoHouses.renderer.setPaused(false));
  await until(page, () => window.__twoHouses.renderer.sounds.running());
});

test('with a notch and a home bar, the top bar and every window keep clear of them', async ({
  newPhonePage,
  openGame,
}) => {
  const screens = [
    [{}, { top: 47, bottom: 34, left: 0, right: 0 }],
    [{ viewport: { width: 844, height: 390 } }, { top: 0, bottom: 21, left: 47, right: 47 }],
  ];
  for (const [context, insets] of screens) {
    const page = await newPhonePage(context);
    const cdp = await page.context().newCDPSession(page);
    try {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    } catch {
      console.log('  (this Chromium cannot pose insets: skipped)');
      return;
    }
    await openGame({ page, knobs: { timescale: 8 }, init: PAST_TUTORIAL });
    await playing(page);
    const inside = (names) =>
      page.evaluate(
        ({ names, insets }) =>
          names
            .map((n) => {
              const r = document.querySelector(`[data-node="${n}"]`).getBoundingClientRect();
              const ok =
                r.top >= insets.top - 0.5 &&
                r.bottom <= innerHeight - insets.bottom + 0.5 &&
                r.left >= insets.left - 0.5 &&
                r.right <= innerWidth - insets.right + 0.5;
              return ok
                ? null
                : `${n} ${Math.round(r.left)},${Math.round(r.top)}..${Math.round(r.right)},${Math.round(r.bottom)}`;
            })
            .filter(Boolean),
        { names, insets },
      );
    const size = JSON.stringify(context.viewport ?? 'phone');
    assert.deepEqual(await inside(['Money_Text', 'SettingsButton']), [], size);
    // Every control on the main screen as well (sideways the menu column once sat in the notch).
    const controls = await page.evaluate(() =>
      [...document.querySelectorAll('#ui button')]
        .filter((b) => b.checkVisibility() && !b.closest('[data-node="MainScroll"]'))
        .map((b) => b.dataset.node),
    );
    assert.deepEqual(await inside(controls), [], `${size} controls`);
    for (const [open, card, close] of [
      ['SettingsOpen', 'SettingsWindow', 'SettingsClose'],
      ['RuletkaOpen', 'RuletkaWindow', 'RuletkaClose'],
    ]) {
      await page.evaluate((op) => window.__twoHouses.invoke(op), open);
      await page.waitForTimeout(400);
      assert.deepEqual(await inside([card]), [], `${size} ${card}`);
      await page.evaluate((op) => window.__twoHouses.invoke(op), close);
    }
    await page.close();
  }
});

// axe-core's serious and critical findings on the first screen (the consent window up), the main
// screen and every window, in both languages; and the names a screen reader gives the build
// list: each button and bar by its group, a closed row as the words saying what opens it.
const AXE = path.join(here, '..', 'node_modules', 'axe-core', 'axe.min.js');
async function axeFindings(page, scope) {
  return page.evaluate(async (sel) => {
    const scope = sel ? window.__twoHouses.element(sel) : document;
    if (!scope) return [`${sel} has no element`];
    const r = await window.axe.run(scope, { resultTypes: ['violations'] });
    return r.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map(
        (v) =>
          `${v.id}: ${v.nodes
            .slice(0, 3)
            .map((n) => n.target.join(' '))
            .join(', ')}`,
      );
  }, scope);
}

test(
  'axe finds nothing serious on any window, and the build list reads by group, in both languages',
  async ({ openGame }) => {
    const faults = [];
    const want = {
      'en-US': {
        title: 'Two Houses',
        build: /button "Foundation: BUILD \d/,
        bar: ['Foundation', /^\d+ of 6 built$/],
        lock: /Ground floor slab locked\. First: Foundation/,
      },
      'ru-RU': {
        title: 'Два дома',
        build: /button "Фундамент: СТРОИТЬ \d/,
        bar: ['Фундамент', /^\d+ из 6 построено$/],
        lock: /Пол первого этажа закрыто\. Сначала: Фундамент/,
      },
    };
    for (const [locale, w] of Object.entries(want)) {
      // The first start: the consent window is up at the first paint.
      const first = await openGame({ context: { locale, bypassCSP: true }, knobs: { timescale: 8 } });
      await until(
        first,
        () =>
          window.__twoHouses?.element('AgreementPanel')?.checkVisibility() ||
          window.__twoHouses?.element('LoadingMenu')?.checkVisibility(),
      );
      await first.addScriptTag({ path: AXE });
      for (const f of await axeFindings(first, null)) faults.push(`${locale} first screen: ${f}`);
      await first.close();

      const page = await openGame({
        context: { locale, bypassCSP: true },
        knobs: { timescale: 8 },
        init: PAST_TUTORIAL,
      });
      await playing(page);
      await page.addScriptTag({ path: AXE });
      for (const f of await axeFindings(page, null)) faults.push(`${locale} main screen: ${f}`);
      for (const [name, open, close] of BY_OPERATION) {
        await page.evaluate((op) => window.__twoHouses.invoke(op), open);
        await page.waitForTimeout(300);
        for (const f of await axeFindings(page, name)) faults.push(`${locale} ${name}: ${f}`);
        await page.evaluate((op) => window.__twoHouses.invoke(op), close);
      }
      for (const win of BY_RECORD) {
        await showByRecord(page, win, true);
        await page.waitForTimeout(300);
        for (const f of await axeFindings(page, win[0])) faults.push(`${locale} ${win[0]}: ${f}`);
        await showByRecord(page, win, false);
      }

      const tree = await page.locator('#ui').ariaSnapshot();
      assert.match(tree, new RegExp(`heading "${w.title}" \\[level=1\\]`), `${locale}: the page's heading`);
      const row = page.locator('[data-node="BuildRow_1_0"]');
      assert.match(await page.locator('[data-node="Buy_Button_1_0"]').ariaSnapshot(), w.build);
      const bar = page.locator('[data-node="ProgressSlider_1_0"]');
      assert.equal(await bar.getAttribute('aria-label'), w.bar[0]);
      assert.match(await bar.getAttribute('aria-valuetext'), w.bar[1]);
      assert.ok(await row.isVisible());
      // A closed row: its lock's words, and no button of it in the tree or in the keyboard's way.
      const locked = page.locator('[data-node="BuildRow_1_1"]');
      const lockedTree = await locked.ariaSnapshot();
      assert.doesNotMatch(lockedTree, /button|progressbar/, `${locale}: ${lockedTree}`);
      assert.match(lockedTree, w.lock);
      // The export code is reached by the keyboard.
      await page.evaluate(() => window.__twoHouses.invoke('SaveExportOpen'));
      await until(page, () => document.querySelector('[data-node="SaveExport_Text"]')?.checkVisibility());
      const code = page.locator('[data-node="SaveExport_Text"]');
      assert.equal(await code.getAttribute('tabindex'), '0');
      await code.focus();
      assert.equal(await page.evaluate(() => document.activeElement?.dataset.node), 'SaveExport_Text');
      await page.close();
    }
    assert.deepEqual(faults, []);
  },
  { timeout: 240_000 },
);
