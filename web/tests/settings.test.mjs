// The settings window on a phone: the toggles switch what the page's audio layer and the
// device's vibration are asked for, their keys reach the save, and a reload shows them again.
import { test, assert, until, playing, shown } from './harness.mjs';

const SAVE = 'twohouses.save';

// Records every request the renderer makes of the audio layer (a new play of a node, or its
// volume) and every vibration the device is asked for; installed before the page's scripts.
function spyOnDevice() {
  // Past the tutorial, which hides the tap button from a new player.
  if (!localStorage.getItem('twohouses.save'))
    localStorage.setItem('twohouses.save', JSON.stringify({ ObuchClick: { int: 50 } }));
  window.__vibrations = [];
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (ms) => (window.__vibrations.push(ms), true),
  });
  const install = () => {
    const s = window.__twoHouses?.renderer?.sounds;
    if (!s) return void setTimeout(install, 20);
    window.__audio = [];
    const update = s.update.bind(s);
    s.update = (id, part) => {
      const name = window.__twoHouses.renderer.nodes.get(id)?.name ?? null;
      window.__audio.push({ name, volume: part.volume, started: part.started });
      return update(id, part);
    };
  };
  install();
}

const visible = (page, name) =>
  page.evaluate((n) => {
    const el = document.querySelector(`[data-node="${n}"]`);
    return !!el && el.closest('[hidden]') === null && el.getClientRects().length > 0;
  }, name);

// What the audio layer was asked since `from`: the plays by node name, and the melody's volumes.
const audioSince = (page, from) =>
  page.evaluate((k) => {
    const log = window.__audio.slice(k);
    return {
      plays: log.filter((e) => e.started).map((e) => e.name),
      melody: log.filter((e) => e.name === 'GameMelody').map((e) => e.volume),
      at: window.__audio.length,
    };
  }, from);

const melodyVolume = (page) =>
  page.evaluate(() => {
    const t = window.__twoHouses;
    const v = t.renderer.sounds.nodes.get(t.entry('GameMelody').id)?.volume;
    return v === undefined ? v : Math.round(v * 1000) / 1000; // a 32-bit float on the game's side
  });

// The melody's gain in the audio graph once a change has settled, or null while the browser has
// not let the page start audio.
const melodyGain = (page) =>
  page.evaluate(async () => {
    const t = window.__twoHouses;
    const s = t.renderer.sounds;
    await new Promise((r) => setTimeout(r, 400));
    const g = s.nodes.get(t.entry('GameMelody').id)?.gain;
    return s.running() && g ? g.gain.value : null;
  });

test('settings: sound and music toggles silence the page and come back, saved across a reload', async ({
  openGame,
}) => {
  const page = await openGame({ knobs: { timescale: 4 }, init: spyOnDevice });
  await playing(page);
  await until(page, () => Array.isArray(window.__audio));
  assert.equal(await melodyVolume(page), 0.85);

  await page.locator('[data-node="SettingsButton"]').tap();
  await until(page, () => document.querySelector('[data-node="SettingsWindow"]')?.getClientRects().length > 0);
  let heard = await audioSince(page, 0);
  assert.ok(heard.plays.includes('TapSound') && heard.plays.includes('WindowSound'), `opening played ${heard.plays}`);
  // Every toggle fits the phone and is a comfortable target.
  for (const name of ['ZvukOff_Button', 'MusicOff_Button', 'VibrOff_Button']) {
    const box = await page.locator(`[data-node="${name}"]`).boundingBox();
    assert.ok(box && box.height >= 44 && box.x >= 0 && box.x + box.width <= 390, `${name}: ${JSON.stringify(box)}`);
  }

  // Sound off: silent at once, and what used to click stays silent.
  await page.locator('[data-node="ZvukOff_Button"]').tap();
  assert.equal(await visible(page, 'ZvukOn_Button'), true);
  assert.equal(await visible(page, 'ZvukOff_Button'), false);
  // Music off: the melody is muted, not stopped; vibration off clicks nothing either.
  await page.locator('[data-node="MusicOff_Button"]').tap();
  await page.locator('[data-node="VibrOff_Button"]').tap();
  heard = await audioSince(page, heard.at);
  assert.deepEqual(heard.plays, []);
  assert.deepEqual(heard.melody, [0]);
  assert.equal(await melodyVolume(page), 0);
  // Where the browser let the page start audio, the melody's gain really falls to silence.
  const muted = await melodyGain(page);
  if (muted !== null) assert.ok(muted < 0.001, `the melody still sounds at gain ${muted}`);
  assert.deepEqual(await page.evaluate(() => window.__vibrations), []);

  await page.locator('[data-node="SettingsCloseButton"]').tap();
  await until(page, () => document.querySelector('[data-node="SettingsWindow"]')?.getClientRects().length === 0);
  // A tap of the coin makes no pick sound with sound off.
  const from = heard.at;
  await page.locator('[data-node="TapButton"]').tap();
  heard = await audioSince(page, from);
  assert.deepEqual(heard.plays, []);

  assert.equal(await page.evaluate(() => window.__twoHouses.flush()), true);
  const saved = await page.evaluate((k) => JSON.parse(localStorage.getItem(k)), SAVE);
  assert.deepEqual([saved.Zvuk, saved.Music, saved.Vibr], [{ int: 0 }, { int: 0 }, { int: 0 }]);

  // A reload starts muted, with the toggles showing it.
  await page.reload();
  await page.waitForFunction(() => window.__twoHouses?.ready && Array.isArray(window.__audio));
  await playing(page);
  assert.equal(await melodyVolume(page), 0);
  // The second start of the first day offers day 0 of the calendar, which covers the screen.
  if (await shown(page, 'DailyMenuReward')) {
    await page.locator('[data-node="DailyPanelBox_Type_2_0"]').tap();
    await page.locator('[data-node="MoneyPrizeTakeButton"]').tap();
  }
  await page.locator('[data-node="SettingsButton"]').tap();
  for (const name of ['ZvukOn_Button', 'MusicOn_Button', 'VibrOn_Button'])
    assert.equal(await visible(page, name), true, name);
  heard = await audioSince(page, 0);
  assert.deepEqual(
    heard.plays.filter((n) => n !== 'GameMelody'),
    [],
  );

  // Back on: one click for sound, the melody at its volume again, and vibration on a build.
  const mark = heard.at;
  await page.locator('[data-node="ZvukOn_Button"]').tap();
  await page.locator('[data-node="MusicOn_Button"]').tap();
  await page.locator('[data-node="VibrOn_Button"]').tap();
  heard = await audioSince(page, mark);
  assert.deepEqual(heard.plays, ['TapSound', 'TapSound', 'TapSound']);
  assert.deepEqual(
    heard.melody.map((v) => Math.round(v * 1000) / 1000),
    [0.85],
  );
  assert.equal(await melodyVolume(page), 0.85);
  const audible = await melodyGain(page);
  if (audible !== null) assert.ok(audible > 0.01, `the melody stays silent at gain ${audible}`);
  await page.locator('[data-node="SettingsCloseButton"]').tap();
  await page.evaluate(() => window.__twoHouses.flush());
  const back = await page.evaluate((k) => JSON.parse(localStorage.getItem(k)), SAVE);
  assert.deepEqual([back.Zvuk, back.Music, back.Vibr], [{ int: 1 }, { int: 1 }, { int: 1 }]);
});

test('settings: vibration reaches a phone that has it and is skipped where there is none', async ({ openGame }) => {
  const { vibrateShort } = await import('../src/haptics.js');
  // No vibration at all, one that throws, one refused before the first touch, and a working one.
  const calls = [];
  const cases = [
    [undefined, false],
    [{}, false],
    [
      {
        vibrate: () => {
          throw new Error('blocked');
        },
      },
      false,
    ],
    [{ vibrate: (ms) => (calls.push(ms), true), userActivation: { hasBeenActive: false } }, false],
    [{ vibrate: (ms) => (calls.push(ms), true), userActivation: { hasBeenActive: true } }, true],
  ];
  for (const [nav, asked] of cases) assert.equal(vibrateShort(nav), asked, JSON.stringify(nav));
  assert.equal(calls.length, 1);

  // On the phone page, a build asks the device for one short vibration.
  const page = await openGame({ knobs: { timescale: 4 }, init: spyOnDevice });
  await playing(page);
  await until(page, () => window.__twoHouses.field('Money') >= 100);
  await page.locator('[data-node="Buy_Button_1_0"]').tap();
  await until(page, () => window.__vibrations.length > 0);
  assert.deepEqual(await page.evaluate(() => window.__vibrations), [15]);
  assert.equal(await page.evaluate(() => window.__twoHouses.vibrations), 1);
});
