// A new player's first minute: the words on screen, their counts and the one pointer agree with
// what the player must do next, and the boost prompt is not outshone by the other buttons.
import { test, assert, until, shown, nodeText, playing } from './harness.mjs';

const saveWith = (values) => `if (!localStorage.getItem('twohouses.save'))
  localStorage.setItem('twohouses.save', ${JSON.stringify(JSON.stringify({ AgreementInt: { int: 1 }, ...values }))});`;

// Every hint text and everything that moves to call for attention on the main screen.
const TEXTS = ['ObuchPanel_1', 'ObuchPanel_2', 'ObuchPanel_3', 'ObuchPanel_4', 'ObuchPanel_5', 'ObuchPanelTap', 'UnlockTextEmptyOtPustoti'];
const CALLING = ['Build1Button_Animator', 'TapButton_Animator', 'LuchiTapButton', 'ObmenButton_Animator', 'Lucji_Button_Obmen',
  'DoubleMoneButton_Animator', 'Lucji3_Button_x2', 'Lucji2_Button_Ruletka', 'Lucji4_Button_AlmazPrem', 'BoostButton_Animator', 'BoostStrelka'];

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
  await expectCue(page, 'start', { text: 'ObuchPanel_1', count: ['ObuchPanel1Count', '0 / 4'], calling: ['Build1Button_Animator'] });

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
    text: 'ObuchPanelTap', count: ['ObuchPanelTapCount', '0 / 4'], calling: ['TapButton_Animator', 'LuchiTapButton'],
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
  await expectCue(page, 'the taps counted', { calling: [] });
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
  await until(page, () => document.querySelector('[data-node="DoubleMoneButton_Animator"]')?.closest('[hidden]') === null);
  await expectCue(page, 'the floor', { calling: ['DoubleMoneButton_Animator', 'Lucji3_Button_x2'] });
  for (const [i, b] of builds.slice(1).entries()) {
    await page.locator(`[data-node="${b}"]`).tap();
    await counterAt(page, 39 + i);
  }
  await until(page, () => document.querySelector('[data-node="ObuchPanel_3"]')?.closest('[hidden]') === null);
  await expectCue(page, 'the prompt', { text: 'ObuchPanel_3', calling: ['BoostButton_Animator'] });
  // The other buttons are there, only quiet.
  for (const b of ['x2Button', 'RuletkaButton', 'ObmenButton', 'AlmazPremButton']) assert.equal(await shown(page, b), true, b);

  await page.locator('[data-node="BoostMenuButon"]').tap();
  await until(page, () => document.querySelector('[data-node="ObuchPanel_5"]')?.closest('[hidden]') === null);
  // The gift is said in the prompt's panel, where no notice covers the words.
  assert.equal(await nodeText(page, 'ObuchPanel5Gift'), 'Gift: +10.0K coins');
  await expectCue(page, 'the boost list', { text: 'ObuchPanel_5', count: ['ObuchPanel5Count', '0 / 3'], calling: ['BoostStrelka'] });
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});
