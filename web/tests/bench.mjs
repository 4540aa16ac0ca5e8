// Browser measurements of the built page (printed, never asserted): cold start to the first
// drawn frame at 1x and 4x CPU (a mid-range phone stand-in), the main-thread cost of a frame
// (game frame, change list, renderer) at p50/p99 while idle, building and dragging the camera
// with both houses complete, and the bytes on the wire of every file the page loads.
// Also the main thread's cost per second while nobody touches the page, and building at real speed.
//   node web/tests/bench.mjs [--runs N] [--json] [--idle-only] [--dist DIR]
// SwiftShader draws on the CPU here, so main-thread milliseconds are the figure, not fps.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { PHONE } from './harness.mjs';
import { serve } from '../../scripts/serve.mjs';
import { fetchRaw } from './wire.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoDir = path.resolve(here, '..', '..');

const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const FLAGS = ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

const args = process.argv.slice(2);
const runs = Number(args[args.indexOf('--runs') + 1]) || 5;
const asJson = args.includes('--json');
// --dist DIR measures another build of the page (a before-and-after comparison).
const dist = args.includes('--dist') ? path.resolve(args[args.indexOf('--dist') + 1]) : path.join(repoDir, 'web', 'dist');

const groups = (h) => JSON.parse(readFileSync(path.join(repoDir, 'content', 'game', `house${h}.json`), 'utf8')).groups[`Build_${h}_Class_Box`];

// A save with the first `built1` / `built2` groups of the houses complete, rich and consented.
function saveWith(built1, built2) {
  const v = { AgreementInt: { int: 1 }, Money: { float: 1e12 }, BdfAdR: { int: 1 } };
  groups(1).slice(0, built1).forEach((g, i) => (v[`BuildIndex${i}`] = { int: g.BuildObjectBox.length }));
  groups(2).slice(0, built2).forEach((g, i) => (v[`BuildIndex_2${i}`] = { int: g.BuildObjectBox.length }));
  v.Visota_Y_New = { float: 13 };
  v.Visota_Y_New2 = { float: 13 };
  return JSON.stringify(v);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};

async function page(browser, baseUrl, { save = null, knobs = null, cpu = 1 } = {}) {
  const context = await browser.newContext(PHONE);
  const p = await context.newPage();
  if (knobs) await p.addInitScript((k) => (window.__twoHousesTest = k), knobs);
  if (save) await p.addInitScript((s) => localStorage.setItem('twohouses.save', s), save);
  const cdp = await context.newCDPSession(p);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await p.goto(baseUrl);
  await p.waitForFunction(() => window.__twoHouses?.ready || window.__twoHouses?.fatal, null, { timeout: 60_000 });
  return { context, page: p, cdp };
}

// Cold start: a fresh context (empty cache) per run; runs at 1x and 4x interleaved.
async function coldStart(browser, baseUrl) {
  const out = { 1: [], 4: [] };
  for (let i = 0; i < runs; ++i) {
    for (const cpu of [1, 4]) {
      const { context, page: p } = await page(browser, baseUrl, { cpu });
      out[cpu].push(await p.evaluate(() => window.__twoHouses.startup));
      await context.close();
    }
  }
  const summary = {};
  for (const cpu of [1, 4]) {
    const steps = Object.keys(out[cpu][0]);
    summary[cpu] = Object.fromEntries(steps.map((s) => [s, median(out[cpu].map((r) => r[s]))]));
  }
  return summary;
}

// Per-frame main-thread cost of the page's own frame loop (game frame, change list, drawing),
// at 4x CPU, over a few seconds of each case: idle, holding the last build button of the first
// house, dragging the camera. The loop runs on the display's frames, so the drawing keeps up.
async function frames(browser, baseUrl) {
  const result = {};
  const n1 = groups(1).length;
  const n2 = groups(2).length;
  const cases = [
    ['idle', saveWith(n1, n2), null],
    ['building', saveWith(n1 - 1, n2), `Buy_Button_1_${n1 - 1}`],
    ['dragging', saveWith(n1, n2), 'CamTouchArea'],
  ];
  for (const [name, save, hold] of cases) {
    const { context, page: p, cdp } = await page(browser, baseUrl, { save, knobs: { timescale: 4, seed: 1 }, cpu: 1 });
    // The loading screen and the camera's glide.
    await p.waitForFunction(() => window.__twoHouses.gameTime > 9, null, { timeout: 60_000, polling: 100 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const times = await p.evaluate(async (hold) => {
      const s = window.__twoHouses;
      const e = hold && s.entry(hold);
      if (e) s.renderer.game.pointer(e.id, e.gen, 0, 200, 900);
      await new Promise((r) => setTimeout(r, 500));
      s.frameMs.length = 0;
      const t0 = performance.now();
      let i = 0;
      await new Promise((resolve) => {
        const move = () => {
          if (performance.now() - t0 > 4000) return resolve();
          if (e && hold === 'CamTouchArea') s.renderer.game.pointer(e.id, e.gen, 2, 200 + 3 * (i++ % 100), 900);
          requestAnimationFrame(move);
        };
        requestAnimationFrame(move);
      });
      if (e) s.renderer.game.pointer(e.id, e.gen, 1, 200, 900);
      return [...s.frameMs];
    }, hold);
    const calls = await p.evaluate(() => window.__twoHouses.renderer.gl?.info.render.calls ?? -1);
    result[name] = { p50: pct(times, 50), p99: pct(times, 99), frames: times.length, calls };
    await context.close();
  }
  return result;
}

// Main-thread milliseconds per second while nobody touches the page, at real game speed (the
// camera's idle turn and the UI's decorative motion running), with the frames the page ran and
// the frames the 3D view drew per second: a new game and both houses complete, at 1x and 4x.
// Chromium's own count of the main thread's task time (style, layout, paint, compositing and
// the page's scripts), over a few seconds; medians of the runs.
async function idle(browser, baseUrl) {
  const cases = [
    ['new game', JSON.stringify({ AgreementInt: { int: 1 } })],
    ['both houses complete', saveWith(groups(1).length, groups(2).length)],
  ];
  const result = {};
  for (const [name, save] of cases) {
    const samples = { 1: [], 4: [] };
    for (let i = 0; i < runs; ++i) {
      const { context, page: p, cdp } = await page(browser, baseUrl, { save, knobs: { seed: 1 }, cpu: 1 });
      await cdp.send('Performance.enable');
      // The loading screen and the camera's glide, at real speed.
      await p.waitForFunction(() => window.__twoHouses.gameTime > 9, null, { timeout: 60_000, polling: 250 });
      for (const cpu of [1, 4]) {
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
        await p.waitForTimeout(500);
        const read = async () => {
          const { metrics } = await cdp.send('Performance.getMetrics');
          const task = metrics.find((m) => m.name === 'TaskDuration').value;
          const [frames, draws] = await p.evaluate(() => [window.__twoHouses.frames, window.__twoHouses.renderer.gl?.info.render.frame ?? 0]);
          return { t: performance.now(), task, frames, draws };
        };
        const a = await read();
        await p.waitForTimeout(4000);
        const b = await read();
        const s = (b.t - a.t) / 1000;
        samples[cpu].push({ ms: ((b.task - a.task) * 1000) / s, fps: (b.frames - a.frames) / s, draws: (b.draws - a.draws) / s });
      }
      await context.close();
    }
    result[name] = {};
    for (const cpu of [1, 4]) result[name][cpu] = Object.fromEntries(['ms', 'fps', 'draws'].map((k) => [k, median(samples[cpu].map((x) => x[k]))]));
  }
  return result;
}

// Holding the last build button of the first house at real game speed (no time-scale knob),
// 4x CPU: the page's own frame time over at least 300 frames (or two minutes, if the machine draws fewer).
async function buildingRealSpeed(browser, baseUrl) {
  const n1 = groups(1).length;
  const hold = `Buy_Button_1_${n1 - 1}`;
  const { context, page: p, cdp } = await page(browser, baseUrl, { save: saveWith(n1 - 1, groups(2).length), knobs: { seed: 1 }, cpu: 1 });
  try {
    await p.waitForFunction(() => window.__twoHouses.gameTime > 9, null, { timeout: 60_000, polling: 250 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const times = await p.evaluate(async (hold) => {
      const s = window.__twoHouses;
      const e = s.entry(hold);
      s.renderer.game.pointer(e.id, e.gen, 0, 200, 900);
      s.frameMs.length = 0;
      const t0 = performance.now();
      await new Promise((resolve) => {
        const wait = () => (s.frameMs.length >= 300 || performance.now() - t0 > 120_000 ? resolve() : setTimeout(wait, 100));
        wait();
      });
      s.renderer.game.pointer(e.id, e.gen, 1, 200, 900);
      return [...s.frameMs];
    }, hold);
    return { p50: pct(times, 50), p99: pct(times, 99), frames: times.length };
  } finally {
    await context.close();
  }
}

async function wire(baseUrl) {
  const files = ['', 'wasm/twohouses.js', 'wasm/twohouses.wasm', 'wasm/content.pack'];
  const html = readFileSync(path.join(dist, 'index.html'), 'utf8');
  for (const m of html.matchAll(/(?:src|href)="\.?\/?(assets\/[^"]+)"/g)) files.push(m[1]);
  const rows = [];
  for (const f of [...new Set(files)]) {
    const url = new URL(f, baseUrl).href;
    const [plain, br, gz] = [await fetchRaw(url, null), await fetchRaw(url, 'gzip, deflate, br'), await fetchRaw(url, 'gzip')];
    rows.push({ file: f || 'index.html', raw: plain.body.length, gzip: gz.body.length, br: br.body.length });
  }
  return rows;
}

async function main() {
  if (!existsSync(path.join(dist, 'index.html'))) throw new Error('web/dist is not built (source scripts/env.sh && build_web)');
  const server = await serve({ root: dist });
  const baseUrl = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
  try {
    const only = args.includes('--idle-only');
    const result = only
      ? { wire: [], start: null, frames: {}, idle: await idle(browser, baseUrl), building: await buildingRealSpeed(browser, baseUrl) }
      : { wire: await wire(baseUrl), start: await coldStart(browser, baseUrl), frames: await frames(browser, baseUrl), idle: await idle(browser, baseUrl), building: await buildingRealSpeed(browser, baseUrl) };
    if (asJson) {
      console.log(JSON.stringify(result));
      return;
    }
    const kb = (b) => `${(b / 1024).toFixed(1)} KiB`;
    for (const r of result.wire) console.log(`wire ${r.file}: ${kb(r.raw)} raw, ${kb(r.gzip)} gzip, ${kb(r.br)} brotli`);
    console.log(`wire page: ${kb(result.wire.reduce((s, r) => s + r.br, 0))} brotli`);
    for (const cpu of result.start ? [1, 4] : []) {
      const s = result.start[cpu];
      console.log(`cold start ${cpu}x: first frame ${s.firstFrame.toFixed(0)} ms (${Object.entries(s).filter(([k]) => k !== 'firstFrame').map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ')})`);
    }
    for (const [name, f] of Object.entries(result.frames))
      console.log(`frame 4x ${name}: p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms over ${f.frames} frames, ${f.calls} draw calls`);
    for (const [name, c] of Object.entries(result.idle))
      for (const cpu of [1, 4]) console.log(`idle ${cpu}x ${name}: main thread ${c[cpu].ms.toFixed(0)} ms/s, ${c[cpu].fps.toFixed(1)} frames/s, ${c[cpu].draws.toFixed(1)} drawn/s`);
    const b = result.building;
    console.log(`building at real speed 4x: p50 ${b.p50.toFixed(2)} ms, p99 ${b.p99.toFixed(2)} ms over ${b.frames} frames`);
  } finally {
    await browser.close();
    server.close();
    server.closeAllConnections?.();
  }
}

main().catch((e) => {
  console.error(`bench: ${e?.stack ?? e}`);
  process.exitCode = 1;
});
