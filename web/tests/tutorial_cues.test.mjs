// A new player's first minute: the words on screen, their counts and the one pointer agree with
// what the player must do next, and the boost prompt is not outshone by the other buttons.
import { test, assert, until, shown, nodeText, playing } from './harness.mjs';
import { SCREENS } from './screens.mjs';

const saveWith = (values) => `if (!localStorage.getItem('twohouses.save'))
  localStorage.setItem('twohouses.save', ${JSON.stringify(JSON.stringify({ AgreementInt: { int: 1 }, ...values }))});`;

// Every hint text and everything that moves to call for attention on the main screen.
const TEXTS = [
  'ObuchPanel_1',
  'ObuchPanel_2',
  'ObuchPanel_3',
  'ObuchPanel_4',
  'ObuchPanel_5',
  'ObuchPanelTap',
  'UnlockTextEmptyOtPustoti',
];
const CALLING = [
  'Build1Button_Animator',
  'TapButton_Animator',
  'LuchiTapButton',
  'ObmenButton_Animator',
  'Lucji_Button_Obmen',
  'DoubleMoneButton_Animator',
  'Lucji3_Button_x2',
  'Lucji2_Button_Ruletka',
  'Lucji4_Button_AlmazPrem',
  'BoostButton_Animator',
  'BoostStrelka',
  'UnlockObuchButtonPol',
];

async function onScreen(page, names) {
  const out = [];
  for (const n of names) if (await shown(page, n)) out.push(n);
  return out;
}
async function expectCue(page, what, { text, count, calling }) {
  assert.deepEqual(await onScreen(page, TEXTS), text ? [text] : [], `${what}: texts`);
  assert.deepEqual(await onScreen(page, CALLING), calling, `${what}: calling for attention`);
  if (count) assert.equal(await nodeText(page, count[0]), count[1], `${what}: count`);
}
// Real time: a build button is held, and at a speed-up a slow tap on a loaded machine would
// last long enough to build twice.
const counterAt = (page, n) => until(page, (k) => window.__twoHouses.field('ObuchClick') >= k, n);

test('tutorial cues: the first minute says what to do and how many times', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 1 }, init: saveWith({ Money: { float: 5000 } }) });
  await playing(page);
  await expectCue(page, 'start', {
    text: 'ObuchPanel_1',
    count: ['ObuchPanel1Count', '0 / 4'],
    calling: ['Build1Button_Animator'],
  });

  const build = page.locator('[data-node="Buy_Button_1_0"]');
  await build.tap();
  await counterAt(page, 1);
  await until(page, () => document.querySelector('[data-node="ObuchPanel1Count"]')?.textContent === '1 / 4');
  await expectCue(page, 'a first build', { text: 'ObuchPanel_1', calling: ['Build1Button_Animator'] });

  for (let i = 2; i <= 5; ++i) {
    await build.tap();
    await counterAt(page, i);
  }
  await until(page, () => document.querySelector('[data-node="ObuchPanelTap"]')?.closest('[hidden]') === null);
  await expectCue(page, 'the tap revealed', {
    text: 'ObuchPanelTap',
    count: ['ObuchPanelTapCount', '0 / 4'],
    calling: ['TapButton_Animator', 'LuchiTapButton'],
  });
  assert.match(await nodeText(page, 'ObuchPanelTapTextENG'), /Tap/);

  const tap = page.locator('[data-node="TapButton"]');
  await tap.tap();
  await tap.tap();
  await counterAt(page, 7);
  await until(page, () => document.querySelector('[data-node="ObuchPanelTapCount"]')?.textContent === '2 / 4');
  await tap.tap();
  await tap.tap();
  await counterAt(page, 9);
  await until(page, () => document.querySelector('[data-node="ObuchPanelTap"]')?.closest('[hidden]') !== null);
  // Nothing left to press but the build list: the floor marker alone points at it.
  await expectCue(page, 'the taps counted', { calling: ['UnlockObuchButtonPol'] });
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

test('tutorial cues: the boost prompt is the only call, and its gift is said', async ({ openGame }) => {
  // A player one build before the floor, the free exchange taken long ago, who then builds on to
  // the prompt without taking the free double income.
  const page = await openGame({
    knobs: { timescale: 1 },
    init: saveWith({ Money: { float: 5000 }, ObuchClick: { int: 36 }, FreeObmen: { int: 0 } }),
  });
  await playing(page);
  const builds = [...Array(6).fill('Buy_Button_1_0'), 'Buy_Button_1_1', 'Buy_Button_1_1'];
  await page.locator(`[data-node="${builds[0]}"]`).tap();
  await counterAt(page, 38);
  await until(
    page,
    () => document.querySelector('[data-node="DoubleMoneButton_Animator"]')?.closest('[hidden]') === null,
  );
  await expectCue(page, 'the floor', { calling: ['DoubleMoneButton_Animator', 'Lucji3_Button_x2'] });
  for (const [i, b] of builds.slice(1).entries()) {
    await page.locator(`[data-node="${b}"]`).tap();
    await counterAt(page, 39 + i);
  }
  await until(page, () => document.querySelector('[data-node="ObuchPanel_3"]')?.closest('[hidden]') === null);
  await expectCue(page, 'the prompt', { text: 'ObuchPanel_3', calling: ['BoostButton_Animator'] });
  // The other buttons are there, only quiet.
  for (const b of ['x2Button', 'RuletkaButton', 'ObmenButton', 'AlmazPremButton'])
    assert.equal(await shown(page, b), true, b);

  await page.locator('[data-node="BoostMenuButon"]').tap();
  await until(page, () => document.querySelector('[data-node="ObuchPanel_5"]')?.closest('[hidden]') === null);
  // The gift is said in the prompt's panel, where no notice covers the words.
  assert.equal(await nodeText(page, 'ObuchPanel5Gift'), 'Gift: +10.0K coins');
  await expectCue(page, 'the boost list', {
    text: 'ObuchPanel_5',
    count: ['ObuchPanel5Count', '0 / 3'],
    calling: ['BoostStrelka'],
  });
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

// On every screen and in both languages: the tutorial's words lie under no control, and a
// notice covers neither the words nor the control a step introduces (the floor step's double
// income button and its pointer).
const boxOf = (page, names) =>
  page.evaluate(
    (ns) =>
      ns
        .map((n) => {
          const el = document.querySelector(`[data-node="${n}"]`);
          if (!el?.checkVisibility()) return null;
          const r = el.getBoundingClientRect();
          return { n, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        })
        .filter(Boolean),
    names,
  );
const meets = (a, b) =>
  a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
const CONTROLS = ['TapButton', 'ObmenButton', 'RuletkaButton', 'x2Button', 'AlmazPremButton', 'PremMoneyDayliText1'];

for (const [size, context] of Object.entries(SCREENS)) {
  test(
    `tutorial cues on a ${size}: no words under a control, no notice over a cue, in both languages`,
    async ({ openGame }) => {
      const faults = [];
      for (const locale of ['en-US', 'ru-RU']) {
        const at = `${locale}`;
        // The floor: its banner comes with the double income button and its pointer.
        let page = await openGame({
          context: { ...context, locale },
          knobs: { timescale: 1 },
          init: saveWith({ Money: { float: 5000 }, ObuchClick: { int: 36 }, FreeObmen: { int: 0 } }),
        });
        await playing(page);
        await page.evaluate(() => window.__twoHouses.invoke('House_1_Build_Standart', 0));
        await until(
          page,
          () => document.querySelector('[data-node="NehvatkaAnimator"]')?.dataset.windowOpen === 'true',
        );
        const [notice] = await boxOf(page, ['NehvatkaAnimator']);
        for (const c of await boxOf(page, ['x2Button', 'DoubleMoneButton_Animator', ...CONTROLS]))
          if (meets(notice, c)) faults.push(`${at} the floor's notice covers ${c.n}`);
        await page.close();
        // The boost list's prompt and its gift.
        page = await openGame({
          context: { ...context, locale },
          knobs: { timescale: 1 },
          init: saveWith({ Money: { float: 5000 }, ObuchClick: { int: 45 } }),
        });
        await playing(page);
        await page.evaluate(() => window.__twoHouses.invoke('BoostMenu_1_Void'));
        await until(page, () => document.querySelector('[data-node="ObuchPanel_5"]')?.checkVisibility());
        await page.waitForTimeout(300);
        const [panel] = await boxOf(page, ['ObuchPanel_5']);
        for (const c of await boxOf(page, CONTROLS))
          if (meets(panel, c)) faults.push(`${at} the boost prompt's words lie under ${c.n}`);
        const open = await boxOf(page, ['NehvatkaAnimator']);
        if (
          open.length &&
          (await page.evaluate(
            () => document.querySelector('[data-node="NehvatkaAnimator"]').dataset.windowOpen === 'true',
          )) &&
          meets(open[0], panel)
        )
          faults.push(`${at} a notice covers the boost prompt`);
        await page.close();
      }
      assert.deepEqual(faults, []);
    },
    { timeout: 120_000 },
  );
}
