// The game in a worker (the `worker` knob) and on the main thread (the page's default): both
// start, take a tap and save it; in the worker, frames in which only the 3D view moves send the
// page nothing, and the view is drawn there.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test, assert, until, playing } from './harness.mjs';
import { changeReader, messageIn, pickRecords, readChanges } from '../src/wire.js';

const SAVE = 'twohouses.save';
const repoDir = path.resolve(import.meta.dirname, '..', '..');
const groups = (h) =>
  JSON.parse(readFileSync(path.join(repoDir, 'content', 'game', `house${h}.json`), 'utf8')).groups[
    `Build_${h}_Class_Box`
  ];

// Past the tutorial, consented, and both houses complete: nothing on screen moves but the camera.
function bothHousesComplete() {
  const v = { AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, Money: { float: 1e6 }, BdfAdR: { int: 1 } };
  groups(1).forEach((g, i) => (v[`BuildIndex${i}`] = { int: g.BuildObjectBox.length }));
  groups(2).forEach((g, i) => (v[`BuildIndex_2${i}`] = { int: g.BuildObjectBox.length }));
  v.Visota_Y_New = { float: 13 };
  v.Visota_Y_New2 = { float: 13 };
  return JSON.stringify(v);
}

const PATHS = [
  ['worker', { worker: true }],
  ['main thread', {}],
];

for (const [name, knobs] of PATHS) {
  test(`paths: on the ${name} the game starts, a tap pays and the save reaches storage`, async ({ openGame }) => {
    const init = [
      (s) => localStorage.getItem('twohouses.save') || localStorage.setItem('twohouses.save', s),
      JSON.stringify({ ObuchClick: { int: 50 } }),
    ];
    const page = await openGame({ knobs: { timescale: 10, ...knobs }, init });
    assert.equal(await page.evaluate(() => window.__twoHouses.path), knobs.worker ? 'worker' : 'main');
    await playing(page);
    const before = await page.evaluate(() => window.__twoHouses.field('Money'));
    await page.locator('[data-node="TapButton"]').tap();
    await until(page, (v) => Number(document.querySelector('[data-node="Money_Text"]').textContent) >= v, before + 100);
    assert.ok((await page.evaluate(() => window.__twoHouses.field('Money'))) >= before + 100);
    assert.ok(await page.evaluate(() => window.__twoHouses.flush()), 'the save was not written');
    await until(page, (v) => JSON.parse(localStorage.getItem('twohouses.save'))?.Money?.float >= v, before + 100);
    assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
  });
}

test('paths: in the worker, frames that only move the camera send the page nothing, and the view is drawn there', async ({
  openGame,
}) => {
  const page = await openGame({
    knobs: { worker: true },
    init: [(s) => localStorage.setItem('twohouses.save', s), bothHousesComplete()],
  });
  // The canvas is the worker's: the page holds no context of its own.
  assert.equal(await page.evaluate(() => window.__twoHouses.webgl), true);
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  await until(page, async () => (await window.__twoHouses.ask('stats')).drawnFrames > 0);
  // Let the camera's glide settle, then watch a stretch of idle frames.
  await page.waitForTimeout(4000);
  const a = await page.evaluate(async () => ({
    messages: window.__twoHouses.messages,
    ...(await window.__twoHouses.ask('stats')),
  }));
  await page.waitForTimeout(1500);
  const b = await page.evaluate(async () => ({
    messages: window.__twoHouses.messages,
    ...(await window.__twoHouses.ask('stats')),
  }));
  assert.ok(b.frames - a.frames >= 10, `the worker ran ${b.frames - a.frames} frames`);
  assert.ok(b.drawnFrames > a.drawnFrames, 'the idle turn drew nothing');
  assert.equal(
    b.messages - a.messages,
    0,
    `${b.messages - a.messages} messages reached the page in ${b.frames - a.frames} idle frames`,
  );
  // And the canvas sits over the view's box, placed by the page.
  const [canvas, view] = await page.evaluate(() =>
    [document.getElementById('scene'), document.querySelector('[data-node="ViewArea"]')].map((e) =>
      e.getBoundingClientRect().toJSON(),
    ),
  );
  assert.deepEqual([canvas.width, canvas.height], [view.width, view.height]);
});

// The worker's split of a frame's message, on a message made by hand (see platform/scene_wire.hpp):
// a camera move, a node shown, a node removed.
test('paths: the records the page needs are copied out whole, each asked about once', async () => {
  const words = new Uint32Array(1 + 3 + 13 + 4 + 3);
  const f32 = new Float32Array(words.buffer);
  words.set([0x54484331, 3, words.length - 1], 1);
  words.set([7, 1, 1 << 9], 4); // transform: position, rotation, scale
  f32.set([1, 2, 3, 0, 0, 0, 1, 1, 1, 1], 7);
  words.set([8, 2, 1 << 2, 1], 17); // active: on
  words.set([9, 3, 1 << 1], 21); // removed
  const mod = { HEAPU32: words, HEAPF32: f32, HEAPU8: new Uint8Array(words.buffer) };
  const cases = [
    [
      'all but the move',
      (r) => r.transform === undefined,
      [
        { id: 8, gen: 2, active: true },
        { id: 9, gen: 3, removed: true },
      ],
    ],
    [
      'the move alone',
      (r) => !!r.transform,
      [{ id: 7, gen: 1, transform: { position: [1, 2, 3], quaternion: [0, 0, 0, 1], scale: [1, 1, 1] } }],
    ],
    ['none', () => false, null],
  ];
  for (const [name, want, expected] of cases) {
    const reader = changeReader(mod, 4);
    reader.read(Infinity);
    const asked = [];
    const picked = pickRecords(reader, (i) => (asked.push(i), want(reader.records[i])));
    assert.deepEqual(asked, [0, 1, 2], name);
    const { mod: copy, ptr } = picked ? messageIn(picked) : {};
    assert.deepEqual(picked ? readChanges(copy, ptr) : null, expected, name);
  }
});
