// A small probe of the main thread's load, on each path the game runs (on the main thread, and
// in its worker with the `worker` knob), 390 x 844 at DPR 2 under 4x CPU throttling:
//   idle: the main thread's busy ms per second (Chromium's own TaskDuration) on a new game and
//         with both houses complete, after the loading screen and the camera's glide;
//   start: the longest main-thread task from the navigation until the first build button takes
//          a press (a consented player; the designed loading screen lasts 6 s).
// Medians of --runs N (3). Prints figures; asserts nothing.
//   node web/tests/main_thread.mjs [--runs N] [--dist DIR]
import { readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/serve.mjs';

const repoDir = path.resolve(import.meta.dirname, '..', '..');
const args = process.argv.slice(2);
const runs = Number(args[args.indexOf('--runs') + 1]) || 3;
const dist = args.includes('--dist')
  ? path.resolve(args[args.indexOf('--dist') + 1])
  : path.join(repoDir, 'web', 'dist');
const FLAGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];
const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
  locale: 'en-US',
};

const groups = (h) =>
  JSON.parse(readFileSync(path.join(repoDir, 'content', 'game', `house${h}.json`), 'utf8')).groups[
    `Build_${h}_Class_Box`
  ];
function bothHousesComplete() {
  const v = { AgreementInt: { int: 1 }, Money: { float: 1e12 }, BdfAdR: { int: 1 } };
  groups(1).forEach((g, i) => (v[`BuildIndex${i}`] = { int: g.BuildObjectBox.length }));
  groups(2).forEach((g, i) => (v[`BuildIndex_2${i}`] = { int: g.BuildObjectBox.length }));
  v.Visota_Y_New = { float: 13 };
  v.Visota_Y_New2 = { float: 13 };
  return JSON.stringify(v);
}
const CONSENTED = JSON.stringify({ AgreementInt: { int: 1 } });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function open(browser, url, { save, knobs, cpu }) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.addInitScript((k) => (window.__twoHousesTest = k), knobs);
  await page.addInitScript((s) => localStorage.setItem('twohouses.save', s), save);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  return { context, page, cdp };
}

// The page at `url` (null: a still page of one paragraph, for reference).
async function idle(browser, url, knobs, save) {
  const { context, page, cdp } = await open(browser, url, { save, knobs, cpu: 1 });
  try {
    if (url) {
      await page.goto(url);
      await page.waitForFunction(() => window.__twoHouses?.ready || window.__twoHouses?.fatal, null, {
        timeout: 60_000,
      });
      await page.waitForFunction(
        () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null,
        null,
        { timeout: 60_000 },
      );
      await page.waitForTimeout(3000); // the camera's glide
    } else await page.setContent('<p>A still page.</p>');
    await cdp.send('Performance.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.waitForTimeout(500);
    const task = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const t0 = Date.now();
    const a = await task();
    await page.waitForTimeout(4000);
    const b = await task();
    return ((b - a) * 1000) / ((Date.now() - t0) / 1000);
  } finally {
    await context.close();
  }
}

async function start(browser, url, knobs) {
  const { context, page, cdp } = await open(browser, url, { save: CONSENTED, knobs, cpu: 4 });
  try {
    const events = [];
    cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
    await cdp.send('Tracing.start', {
      categories: 'toplevel,v8,blink.user_timing,devtools.timeline,disabled-by-default-devtools.timeline',
      transferMode: 'ReportEvents',
    });
    await page.goto(url);
    const pressable = await (
      await page.waitForFunction(
        () => {
          const menu = document.querySelector('[data-node="LoadingMenu"]');
          const button = document.querySelector('[data-node="Buy_Button_1_0"]');
          if (!menu || !button || menu.checkVisibility() || !button.checkVisibility() || button.disabled) return false;
          return performance.now();
        },
        null,
        { timeout: 120_000, polling: 'raf' },
      )
    ).jsonValue();
    const sync = await page.evaluate(() => performance.mark('probe:sync').startTime);
    const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
    await cdp.send('Tracing.end');
    await done;
    const at = events.find((e) => e.name === 'probe:sync');
    const zero = at.ts - sync * 1000;
    const tasks = events.filter(
      (e) =>
        e.name === 'RunTask' &&
        e.dur >= 0 &&
        e.pid === at.pid &&
        e.tid === at.tid &&
        e.ts >= zero &&
        e.ts <= zero + pressable * 1000,
    );
    return Math.max(0, ...tasks.map((e) => e.dur / 1000));
  } finally {
    await context.close();
  }
}

const server = await serve({ root: dist });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: FLAGS,
});
try {
  console.log(
    `load ${os
      .loadavg()
      .map((l) => l.toFixed(1))
      .join(' ')}, ${runs} runs, 4x CPU`,
  );
  const still = [];
  for (let i = 0; i < runs; ++i) still.push(await idle(browser, null, {}, CONSENTED));
  console.log(`reference, a still page: ${median(still).toFixed(1)} ms/s`);
  for (const [name, knobs] of [
    ['main thread', { seed: 1 }],
    ['worker', { seed: 1, worker: true }],
  ]) {
    const newGame = [];
    const complete = [];
    const longest = [];
    for (let i = 0; i < runs; ++i) {
      newGame.push(await idle(browser, url, knobs, CONSENTED));
      complete.push(await idle(browser, url, knobs, bothHousesComplete()));
      longest.push(await start(browser, url, knobs));
    }
    console.log(
      `${name}: idle ${median(newGame).toFixed(0)} ms/s new game, ${median(complete).toFixed(0)} ms/s both houses complete; ` +
        `longest task to the first build press ${median(longest).toFixed(0)} ms (runs: ${longest.map((x) => x.toFixed(0)).join(', ')})`,
    );
  }
  console.log(
    `load ${os
      .loadavg()
      .map((l) => l.toFixed(1))
      .join(' ')}`,
  );
} finally {
  await browser.close();
  server.close();
  server.closeAllConnections?.();
}
