// Browser measurements of the built page (printed, never asserted): first contentful paint and
// the game's first frame cold (empty cache) at 1x, 4x CPU and 4x CPU on a slow 4G network, the
// page's start-up stages, its longest task and blocking time up to the first frame and up to the
// first build button's first possible press (what runs behind the loading screen), the time until that button can be
// pressed beyond the game's designed six-second loading screen, the Lighthouse mobile scores
// (lighthouse 12.2.3 on Debian's Chromium, its simulated 4x CPU and slow 4G), the main-thread cost
// of a frame at p50/p99 at real speed while idle, building and dragging the camera with both
// houses complete, the main thread's cost per second while nobody touches the page, memory after
// five minutes of game time (run at a game-time speed-up), and the bytes on the wire of every file.
//   node web/tests/bench.mjs [--runs N] [--json] [--only PART,...] [--dist DIR] [--before DIR]
// PARTs: wire, start, lighthouse, frames, idle, building, memory (--idle-only: idle,building).
// --before DIR measures a second build of the page for the start-up, Lighthouse, idle and building
// figures, each run of the two interleaved with the other's. SwiftShader draws on the CPU here, so main-thread milliseconds are
// the figure, not fps.
import { existsSync, readFileSync } from 'node:fs';
import net from 'node:net';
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
// --only start,lighthouse,...: measure only these parts (for a quick look at one figure).
const onlyParts = args.includes('--only') ? args[args.indexOf('--only') + 1].split(',') : null;
const runs = Number(args[args.indexOf('--runs') + 1]) || 5;
const asJson = args.includes('--json');
// --dist DIR measures another build of the page (a before-and-after comparison).
const dist = args.includes('--dist') ? path.resolve(args[args.indexOf('--dist') + 1]) : path.join(repoDir, 'web', 'dist');
const beforeDist = args.includes('--before') ? path.resolve(args[args.indexOf('--before') + 1]) : null;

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

// Slow 4G as Lighthouse's mobile preset throttles it: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9 };
const START_CASES = [
  ['1x', 1, null],
  ['4x', 4, null],
  ['4x slow 4G', 4, SLOW_4G],
];
const LOADING_SECONDS = 6; // the game's designed loading screen

// The page's main-thread tasks from its navigation until `until` (ms of the page's clock), from a
// performance trace: the longest, and the blocking time (each task's time past 50 ms, summed), as
// Lighthouse counts it.
function tracedTasks(events, until, sync) {
  // A mark made from outside at the end ties the page's clock to the trace's.
  const at = events.find((e) => e.name === 'bench:sync');
  if (!at) return { longest: NaN, blocking: NaN };
  const zero = at.ts - sync * 1000;
  const tasks = events.filter(
    // The tasks as Lighthouse counts them ("RunTask" of the timeline category, which also covers
    // the tasks V8 posts itself, such as a wasm module's compile finishing and what runs after it).
    (e) => e.name === 'RunTask' && e.dur >= 0 && e.pid === at.pid && e.tid === at.tid && e.ts >= zero && e.ts <= zero + until * 1000,
  );
  const ms = tasks.map((e) => e.dur / 1000);
  return { longest: Math.max(0, ...ms), blocking: ms.reduce((sum, d) => sum + Math.max(0, d - 50), 0) };
}

async function startTrace(cdp) {
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  await cdp.send('Tracing.start', { categories: 'toplevel,v8,blink.user_timing,devtools.timeline,disabled-by-default-devtools.timeline', transferMode: 'ReportEvents' });
  return async () => {
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.end');
    await done;
    return events;
  };
}

// One cold start of a consented player (a fresh context: empty cache, no service worker): first
// contentful paint, the page's marks, its long tasks up to the first frame and up to the moment
// the first build button can be pressed (work the page moved behind the loading screen counts
// there), and when that is.
async function oneStart(browser, baseUrl, cpu, network) {
  const context = await browser.newContext(PHONE);
  try {
    const p = await context.newPage();
    await p.addInitScript((s) => localStorage.setItem('twohouses.save', s), JSON.stringify({ AgreementInt: { int: 1 } }));
    const cdp = await context.newCDPSession(p);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (network) await cdp.send('Network.emulateNetworkConditions', network);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    const endTrace = await startTrace(cdp);
    await p.goto(baseUrl);
    await p.waitForFunction(() => window.__twoHouses?.startup?.firstFrame || window.__twoHouses?.fatal, null, { timeout: 120_000, polling: 50 });
    // Pressable: the loading screen is gone and the first build button takes a press.
    const pressable = await (
      await p.waitForFunction(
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
    const sync = await p.evaluate(() => performance.mark('bench:sync').startTime);
    const events = await endTrace();
    const r = await p.evaluate(() => ({
      fcp: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
      marks: window.__twoHouses.startup,
    }));
    const toPlay = tracedTasks(events, pressable, sync);
    return { ...r, ...tracedTasks(events, r.marks.firstFrame, sync), longestToPlay: toPlay.longest, blockingToPlay: toPlay.blocking, pressable: pressable - LOADING_SECONDS * 1000 };
  } finally {
    await context.close();
  }
}

// Cold starts, each case and each build interleaved run by run; medians per case and build.
async function startUp(browser, builds) {
  const samples = {};
  for (let i = 0; i < runs; ++i) {
    for (const [name, cpu, network] of START_CASES) {
      for (const [build, url] of builds) {
        ((samples[build] ??= {})[name] ??= []).push(await oneStart(browser, url, cpu, network));
      }
    }
  }
  const out = {};
  for (const [build, cases] of Object.entries(samples)) {
    out[build] = {};
    for (const [name, rs] of Object.entries(cases)) {
      const m = (f) => median(rs.map(f));
      const steps = Object.keys(rs[0].marks);
      out[build][name] = {
        fcp: m((r) => r.fcp),
        firstFrame: m((r) => r.marks.firstFrame),
        // The page's own work: from the game's module ready to its first frame.
        own: m((r) => r.marks.firstFrame - r.marks.module),
        stages: Object.fromEntries(steps.map((st, k) => [st, m((r) => r.marks[st] - (k ? r.marks[steps[k - 1]] : 0))])),
        longest: m((r) => r.longest),
        blocking: m((r) => r.blocking),
        longestToPlay: m((r) => r.longestToPlay),
        blockingToPlay: m((r) => r.blockingToPlay),
        pressable: m((r) => r.pressable),
      };
    }
  }
  return out;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

// Chromium refuses to run as root with its sandbox (Playwright adds this flag by itself).
const ROOT_FLAGS = process.getuid?.() === 0 ? ['--no-sandbox'] : [];

// Lighthouse's mobile preset (simulated 4x CPU and slow 4G) on Debian's Chromium, the builds
// interleaved run by run: performance score, first contentful paint, largest contentful paint,
// total blocking time, speed index.
async function lighthouseScores(builds) {
  process.env.CHROME_PATH ??= CHROMIUM;
  const { default: lighthouse } = await import('lighthouse');
  const { launch } = await import('chrome-launcher');
  const samples = {};
  for (let i = 0; i < runs; ++i) {
    for (const [build, url] of builds) {
      // A port of our own choosing: the launcher's wait for a port Chromium picks does not work with Debian's build.
      const chrome = await launch({ chromePath: CHROMIUM, port: await freePort(), chromeFlags: ['--headless=new', ...FLAGS, '--disable-sync', '--disable-quic', ...ROOT_FLAGS] });
      try {
        const result = await lighthouse(url, { port: chrome.port, onlyCategories: ['performance'], output: 'json', logLevel: 'error' });
        const lhr = result.lhr;
        const a = (id) => lhr.audits[id]?.numericValue ?? NaN;
        // Its long tasks (simulated durations) by the script they are laid to; a task with none
        // (the browser's own, such as tearing down the blank page it navigated from) is
        // "Unattributable" and is counted apart.
        const long = lhr.audits['long-tasks']?.details?.items ?? [];
        const own = long.filter((t) => t.url !== 'Unattributable');
        (samples[build] ??= []).push({
          score: Math.round((lhr.categories.performance.score ?? NaN) * 100),
          fcp: a('first-contentful-paint'),
          lcp: a('largest-contentful-paint'),
          tbt: a('total-blocking-time'),
          si: a('speed-index'),
          longest: Math.max(0, ...long.map((t) => t.duration)),
          longestOwn: Math.max(0, ...own.map((t) => t.duration)),
          blockingOwn: own.reduce((sum, t) => sum + Math.max(0, t.duration - 50), 0),
          unattributed: Math.max(0, ...long.filter((t) => t.url === 'Unattributable').map((t) => t.duration)),
        });
      } finally {
        await chrome.kill();
      }
    }
  }
  return Object.fromEntries(Object.entries(samples).map(([b, rs]) => [b, Object.fromEntries(Object.keys(rs[0]).map((k) => [k, median(rs.map((r) => r[k]))]))]));
}

// Per-frame main-thread cost of the page's own frame loop (game frame, change list, drawing),
// at real game speed and 4x CPU, over at least 300 frames of each case (or two minutes, if the
// machine draws fewer): idle, holding the last build button of the first house, dragging the
// camera. The loop runs on the display's frames.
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
    const { context, page: p, cdp } = await page(browser, baseUrl, { save, knobs: { seed: 1 }, cpu: 1 });
    // The loading screen and the camera's glide, at real speed.
    await p.waitForFunction(() => window.__twoHouses.gameTime > 9, null, { timeout: 60_000, polling: 250 });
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
          if (s.frameMs.length >= 300 || performance.now() - t0 > 120_000) return resolve();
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
// Each build of `builds` ([name, url]) is measured run by run beside the others.
async function idle(browser, builds) {
  const cases = [
    ['new game', JSON.stringify({ AgreementInt: { int: 1 } })],
    ['both houses complete', saveWith(groups(1).length, groups(2).length)],
  ];
  const result = Object.fromEntries(builds.map(([build]) => [build, {}]));
  for (const [name, save] of cases) {
    const samples = Object.fromEntries(builds.map(([build]) => [build, { 1: [], 4: [] }]));
    for (let i = 0; i < runs; ++i) for (const [build, baseUrl] of builds) {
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
        samples[build][cpu].push({ ms: ((b.task - a.task) * 1000) / s, fps: (b.frames - a.frames) / s, draws: (b.draws - a.draws) / s });
      }
      await context.close();
    }
    for (const [build] of builds) {
      const c = (result[build][name] = {});
      for (const cpu of [1, 4]) c[cpu] = Object.fromEntries(['ms', 'fps', 'draws'].map((k) => [k, median(samples[build][cpu].map((x) => x[k]))]));
    }
  }
  return result;
}

// Holding the last build button of the first house at real game speed (no time-scale knob),
// 4x CPU: the page's own frame time over at least 300 frames (or two minutes, if the machine draws fewer).
async function buildingRealSpeed(browser, builds) {
  const result = {};
  for (const [build, baseUrl] of builds) result[build] = await holdingLastButton(browser, baseUrl);
  return result;
}

async function holdingLastButton(browser, baseUrl) {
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

// Memory of a new game left running for five minutes of game time, at the test knob's game-time
// speed-up of 100 (three seconds of real time): the JavaScript heap after a collection, the wasm
// module's memory and the number of DOM nodes.
async function memory(browser, baseUrl) {
  const { context, page: p, cdp } = await page(browser, baseUrl, { save: JSON.stringify({ AgreementInt: { int: 1 } }), knobs: { timescale: 100, seed: 1 }, cpu: 1 });
  try {
    await p.waitForFunction(() => window.__twoHouses.gameTime >= 300, null, { timeout: 120_000, polling: 250 });
    await cdp.send('HeapProfiler.enable');
    await cdp.send('HeapProfiler.collectGarbage');
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const metric = (n) => metrics.find((m) => m.name === n)?.value ?? NaN;
    const wasm = await p.evaluate(() => window.__twoHouses.module.HEAPU8.length);
    return { gameSeconds: await p.evaluate(() => window.__twoHouses.gameTime), jsHeap: metric('JSHeapUsedSize'), wasm, domNodes: metric('Nodes') };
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
  if (beforeDist && !existsSync(path.join(beforeDist, 'index.html'))) throw new Error(`${beforeDist} is not a built page`);
  const servers = [];
  const builds = [];
  for (const [name, root] of [['after', dist], ['before', beforeDist]]) {
    if (!root) continue;
    const server = await serve({ root });
    servers.push(server);
    builds.push([name, `http://127.0.0.1:${server.address().port}/`]);
  }
  const baseUrl = builds[0][1];
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
  try {
    const parts = onlyParts ?? (args.includes('--idle-only') ? ['idle', 'building'] : ['wire', 'start', 'lighthouse', 'frames', 'idle', 'building', 'memory']);
    const want = async (part, measure) => (parts.includes(part) ? measure() : null);
    const result = {
      wire: (await want('wire', () => wire(baseUrl))) ?? [],
      start: await want('start', () => startUp(browser, builds)),
      lighthouse: await want('lighthouse', () => lighthouseScores(builds)),
      frames: (await want('frames', () => frames(browser, baseUrl))) ?? {},
      idle: (await want('idle', () => idle(browser, builds))) ?? {},
      building: (await want('building', () => buildingRealSpeed(browser, builds))) ?? {},
      memory: await want('memory', () => memory(browser, baseUrl)),
    };
    if (asJson) {
      console.log(JSON.stringify(result));
      return;
    }
    const kb = (b) => `${(b / 1024).toFixed(1)} KiB`;
    const ms = (v) => `${Math.round(v)} ms`;
    for (const r of result.wire) console.log(`wire ${r.file}: ${kb(r.raw)} raw, ${kb(r.gzip)} gzip, ${kb(r.br)} brotli`);
    console.log(`wire page: ${kb(result.wire.reduce((s, r) => s + r.br, 0))} brotli`);
    for (const [build, cases] of Object.entries(result.start ?? {}))
      for (const [name, c] of Object.entries(cases))
        console.log(
          `start ${build} ${name}: FCP ${ms(c.fcp)}, first frame ${ms(c.firstFrame)}, own ${ms(c.own)} (${Object.entries(c.stages).map(([k, v]) => `${k} ${Math.round(v)}`).join(', ')}), ` +
            `longest task ${ms(c.longest)}, blocking ${ms(c.blocking)} (to pressable: ${ms(c.longestToPlay)}, ${ms(c.blockingToPlay)}), pressable +${ms(c.pressable)}`,
        );
    for (const [build, l] of Object.entries(result.lighthouse ?? {}))
      console.log(
        `lighthouse ${build}: score ${l.score}, FCP ${ms(l.fcp)}, LCP ${ms(l.lcp)}, TBT ${ms(l.tbt)}, SI ${ms(l.si)}, longest task ${ms(l.longest)} ` +
          `(the page's own: longest ${ms(l.longestOwn)}, blocking ${ms(l.blockingOwn)}; longest unattributable ${ms(l.unattributed)})`,
      );
    for (const [name, f] of Object.entries(result.frames))
      console.log(`frame 4x ${name}: p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms over ${f.frames} frames, ${f.calls} draw calls`);
    for (const [build, cases] of Object.entries(result.idle))
      for (const [name, c] of Object.entries(cases))
        for (const cpu of [1, 4]) console.log(`idle ${build} ${cpu}x ${name}: main thread ${c[cpu].ms.toFixed(0)} ms/s, ${c[cpu].fps.toFixed(1)} frames/s, ${c[cpu].draws.toFixed(1)} drawn/s`);
    for (const [build, b] of Object.entries(result.building))
      console.log(`building ${build} at real speed 4x: p50 ${b.p50.toFixed(2)} ms, p99 ${b.p99.toFixed(2)} ms over ${b.frames} frames`);
    const m = result.memory;
    if (m) console.log(`memory after ${Math.round(m.gameSeconds)} s of game time: JS heap ${kb(m.jsHeap)}, wasm ${kb(m.wasm)}, ${m.domNodes} DOM nodes`);
  } finally {
    await browser.close();
    for (const server of servers) {
      server.close();
      server.closeAllConnections?.();
    }
  }
}

main().catch((e) => {
  console.error(`bench: ${e?.stack ?? e}`);
  process.exitCode = 1;
});
