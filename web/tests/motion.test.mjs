// Decorative motion costs the page no style recalculation, layout or paint of its own: every
// animation of the page's CSS moves or fades (the compositor's properties), and a frame in which
// only a 3D node moved touches no element.
import { test, assert, until } from './harness.mjs';

const COMPOSITED = new Set(['transform', 'translate', 'rotate', 'scale', 'opacity']);

test('motion: every CSS animation only moves, turns, scales or fades', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 } });
  const others = await page.evaluate(
    (allowed) => {
      const out = [];
      const visit = (rules) => {
        for (const rule of rules) {
          if (rule instanceof CSSKeyframesRule) {
            for (const frame of rule.cssRules)
              for (let i = 0; i < frame.style.length; ++i) {
                const prop = frame.style[i];
                if (prop !== 'animation-timing-function' && !allowed.includes(prop)) out.push(`${rule.name}: ${prop}`);
              }
          } else if (rule.cssRules) visit(rule.cssRules);
        }
      };
      for (const sheet of document.styleSheets) visit(sheet.cssRules);
      return [...new Set(out)];
    },
    [...COMPOSITED],
  );
  assert.deepEqual(others, []);
});

test('motion: a frame in which only the camera moved changes no element', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 } });
  await page.waitForFunction(() => window.__twoHouses.gameTime > 3, null, { polling: 100 });
  const seen = await page.evaluate(async () => {
    const r = window.__twoHouses.renderer;
    const cam = r.find('CameraParent');
    const p = cam.obj.position;
    const changes = [];
    const watch = new MutationObserver((list) =>
      changes.push(
        ...list.map((m) => `${m.type} ${m.attributeName ?? ''} ${m.target.dataset?.node ?? m.target.nodeName}`),
      ),
    );
    watch.observe(document.body, { subtree: true, attributes: true, childList: true, characterData: true });
    const drawn = r.gl.info.render.frame;
    r.apply([{ id: cam.id, transform: { position: [p[0] + 0.5, p[1], -p[2]] } }]);
    r.render();
    await Promise.resolve();
    const out = {
      changes: [...changes, ...watch.takeRecords().map((m) => `${m.type} ${m.target.nodeName}`)],
      draws: r.gl.info.render.frame - drawn,
    };
    watch.disconnect();
    return out;
  });
  assert.deepEqual(seen, { changes: [], draws: 1 });
});

// The game turns the rays of closed windows and of buttons not shown yet on every tick: those
// turns write nothing and keep the frame quiet until the rays are shown, which writes the last one.
test('motion: turning an element nobody sees changes no element until it is shown', async ({ openGame }) => {
  // Past the loading screen, which would cover the window's rays.
  const page = await playing(openGame);
  const seen = await page.evaluate(async () => {
    const r = window.__twoHouses.renderer;
    const rays = r.find('RuletkaLuchi');
    let win = rays.parent;
    while (win && !win.render.window) win = win.parent;
    const flag = [win.render.window].flat()[0];
    const before = { made: !!rays.el, shown: rays.el?.checkVisibility(), transform: rays.el?.style.transform };
    const turn = (deg) => ({
      id: rays.id,
      transform: { quaternion: [0, 0, Math.sin((deg * Math.PI) / 360), Math.cos((deg * Math.PI) / 360)] },
    });
    const changes = [];
    const watch = new MutationObserver((list) =>
      changes.push(
        ...list.map((m) => `${m.type} ${m.attributeName ?? ''} ${m.target.dataset?.node ?? m.target.nodeName}`),
      ),
    );
    watch.observe(document.body, { subtree: true, attributes: true, childList: true, characterData: true });
    r.apply([turn(30)]);
    const quiet = r.quiet;
    await Promise.resolve();
    const hidden = [...changes, ...watch.takeRecords().map((m) => `${m.type} ${m.target.nodeName}`)];
    watch.disconnect();
    r.apply([{ id: win.id, animator: { [flag]: true } }]);
    // The rays turn steadily: the angle shown is their animation's, started from the game's.
    const angle = () => Math.round(parseFloat(getComputedStyle(rays.el).rotate));
    const opened = { quiet: r.quiet, shown: rays.el.checkVisibility(), angle: angle() };
    r.apply([turn(40)]);
    return { before, quiet, hidden, opened, shownTurn: { quiet: r.quiet, angle: angle() } };
  });
  assert.equal(seen.before.made, true);
  assert.equal(seen.before.shown, false);
  assert.deepEqual({ quiet: seen.quiet, changes: seen.hidden }, { quiet: true, changes: [] });
  assert.equal(seen.opened.quiet, false);
  assert.equal(seen.opened.shown, true);
  assert.equal(seen.opened.angle, -30);
  assert.equal(seen.shownTurn.quiet, false);
  assert.equal(seen.shownTurn.angle, -40);
});

const pastTutorial = `if (!localStorage.getItem('twohouses.save'))
  localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 } }));`;

async function playing(openGame) {
  const page = await openGame({ knobs: { timescale: 2 }, init: pastTutorial });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  return page;
}

// The menu buttons' rays turn steadily: the compositor plays the turn, the game's turns only
// check that it shows the game's angle.
test("motion: a shown ray turns at the game's rate with no style written while it turns, and stands still while the game is paused", async ({
  openGame,
}) => {
  const page = await playing(openGame);
  const seen = await page.evaluate(async () => {
    const s = window.__twoHouses;
    const rays = s.renderer.find('Lucji_Button_Obmen');
    const game = () => {
      const [, , qz, qw] = rays.uiTransform.q;
      return (-2 * Math.atan2(qz, qw) * 180) / Math.PI;
    };
    const sample = () => ({ game: game(), shown: parseFloat(getComputedStyle(rays.el).rotate), time: s.gameTime });
    const writes = [];
    const watch = new MutationObserver((list) => writes.push(...list.map((m) => m.attributeName)));
    watch.observe(rays.el, { attributes: true });
    const a = sample();
    await new Promise((r) => setTimeout(r, 1500));
    const b = sample();
    watch.disconnect();
    // A hidden tab pauses the game, which turns nothing, and neither does the ray.
    const visibility = (state) => {
      Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    };
    visibility('hidden');
    await Promise.all(rays.el.getAnimations().map((a) => a.ready)); // a pause holds from the next frame
    const pausedAt = sample();
    await new Promise((r) => setTimeout(r, 500));
    const paused = { shown: sample().shown - pausedAt.shown, game: sample().game - pausedAt.game };
    visibility('visible');
    return { a, b, writes, rate: rays.render.spin, paused, playing: rays.el.getAnimations()[0]?.playState };
  });
  const wrap = (d) => d - 360 * Math.round(d / 360);
  assert.deepEqual(seen.writes, []);
  for (const at of [seen.a, seen.b])
    assert.ok(Math.abs(wrap(at.game - at.shown)) < 1.5, `shown ${at.shown}° beside the game's ${at.game}°`);
  // Clockwise on screen, at the game's own rate.
  const turned = seen.b.shown - seen.a.shown;
  assert.ok(
    Math.abs(turned - seen.rate * (seen.b.time - seen.a.time)) < 1.5,
    `turned ${turned}° in ${seen.b.time - seen.a.time} s`,
  );
  assert.ok(Math.abs(wrap(seen.b.game - seen.a.game) - turned) < 1.5);
  assert.deepEqual(seen.paused, { shown: 0, game: 0 }, 'the ray turned while the game was paused');
  assert.equal(seen.playing, 'running');
});

// Beneath a layer that covers the whole screen opaquely nothing decorative needs to move.
test('motion: decorative motion beneath a screen-covering layer waits until it is gone', async ({ openGame }) => {
  const page = await playing(openGame);
  const seen = await page.evaluate(async () => {
    const r = window.__twoHouses.renderer;
    const rays = r.find('Lucji_Button_Obmen');
    let layer = r.find('LoadingMenu');
    while (layer.active && layer.parent && !layer.parent.root) layer = layer.parent;
    const frame = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const state = () => ({
      css: [
        ...new Set(
          document
            .getAnimations()
            .filter((a) => a.animationName)
            .map((a) => a.playState),
        ),
      ],
      turning: rays.el.getAnimations().length,
    });
    const before = state();
    r.apply([{ id: layer.id, active: true }]);
    await frame();
    const covered = state();
    r.apply([{ id: layer.id, active: false }]);
    await frame();
    return { before, covered, after: state() };
  });
  // Past the tutorial the menu button's rays are what calls (the CSS motion of a calling control
  // beneath a cover is proven with the windows below).
  assert.deepEqual(seen.before, { css: [], turning: 1 });
  assert.deepEqual(seen.covered, { css: [], turning: 0 });
  assert.deepEqual(seen.after, { css: [], turning: 1 });
});

// Only the control that calls moves: the tap button's pulse runs while its rays are up (the tap
// calls) and nowhere else, and an open window stills everything decorative beneath it.
const running = () =>
  document
    .getAnimations()
    .filter((a) => a.playState === 'running' && a.effect?.getComputedTiming().iterations === Infinity)
    .map((a) => a.effect.target.closest('[data-node]')?.dataset.node);

for (const [what, save, tapCalls] of [
  ['a new game (the build button calls)', { AgreementInt: { int: 1 } }, false],
  [
    'past the tutorial (the tap button calls)',
    {
      AgreementInt: { int: 1 },
      ObuchClick: { int: 50 },
      FreeObmen: { int: 0 },
      FreeDM: { int: 0 },
      FreeSpin: { int: 0 },
    },
    true,
  ],
]) {
  test(`motion: on ${what} only the calling control moves, and nothing beneath an open window`, async ({
    openGame,
  }) => {
    const init = `if (!localStorage.getItem('twohouses.save')) localStorage.setItem('twohouses.save', ${JSON.stringify(JSON.stringify(save))});`;
    const page = await openGame({ knobs: { timescale: 2 }, init });
    await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
    const rays = await page.evaluate(
      () => document.querySelector('[data-node="LuchiTapButton"]')?.checkVisibility() ?? false,
    );
    assert.equal(rays, tapCalls, "the tap button's rays");
    const pulse = await page.evaluate(() =>
      document
        .querySelector('[data-node="TapOblast"]')
        .getAnimations()
        .map((a) => a.playState),
    );
    assert.deepEqual(
      pulse,
      tapCalls ? ['running'] : [],
      `the tap pulse (the tap ${tapCalls ? 'calls' : 'does not call'})`,
    );
    const calling = (await page.evaluate(running)).sort();
    assert.ok(calling.length > 0, 'something calls');

    // A window opens over the screen: only its own motion runs.
    const opened = await page.evaluate(async () => {
      const r = window.__twoHouses.renderer;
      let win = r.find('RuletkaLuchi').parent;
      while (win && !win.render.window) win = win.parent;
      r.apply([{ id: win.id, animator: { [[win.render.window].flat()[0]]: true } }]);
      return win.el.dataset.node;
    });
    await until(
      page,
      (name) =>
        document
          .getAnimations()
          .every(
            (a) =>
              a.playState !== 'running' || document.querySelector(`[data-node="${name}"]`).contains(a.effect.target),
          ),
      opened,
    );
    // Closed again, what called calls again.
    await page.evaluate((name) => {
      const r = window.__twoHouses.renderer;
      const win = r.find(name);
      r.apply([{ id: win.id, animator: { [[win.render.window].flat()[0]]: false } }]);
    }, opened);
    await until(
      page,
      (names) =>
        JSON.stringify(names) ===
        JSON.stringify(
          document
            .getAnimations()
            .filter((a) => a.playState === 'running' && a.effect?.getComputedTiming().iterations === Infinity)
            .map((a) => a.effect.target.closest('[data-node]')?.dataset.node)
            .sort(),
        ),
      calling,
    );
  });
}
