// Browser measurements of the built page, printed and never asserted, each beside reference
// pages measured in the same run and the machine's load average at its start and end:
//   wire        the page's files on the wire (brotli, as served) and a first visit's every byte
//               (the service worker's install included), counted at the server
//   start       cold starts (empty cache, a consented player) at 4x CPU and 4x CPU on slow 4G:
//               first contentful paint (an empty page's beside it), the page's own stages from
//               the game's module ready to its first frame and each thread's work in that span,
//               the longest main-thread task up to the first build press, and how long past six
//               seconds (from navigation, and from the first paint the loading screen shows at)
//               that press becomes possible
//   lighthouse  Lighthouse 12.2.3's mobile preset three times (an empty page's beside it)
//   idle        nobody touching, 4x CPU, a new game and both houses complete: each thread's work
//               per second, display frames and drawn frames per second, work per drawn frame
//               (beside a still page, a bare rAF loop, a bare WebGL2 loop at 60 and at 30 fps,
//               and the same 60 fps loop drawn from a worker)
//   building    4x CPU at real speed, every group of the first house held in turn until it is
//               complete: display-frame intervals (p50 / p99) while pieces go up, and each
//               thread's work per second and per frame
//   memory      after five minutes of game time (run at the test knob's 100x game speed)
// Threads' work comes from a performance trace of the whole browser (the top-level tasks of each
// thread of the page's process: its main thread, its dedicated workers, the rest such as the
// compositor and a service worker; and of the GPU process), and display
// frames from the animation frames each thread ran, so the figures hold whether the game runs
// on the main thread or in a worker. SwiftShader draws on the CPU here: compare figures only
// within one run.
//   node web/tests/bench.mjs [--runs N] [--lighthouse-runs N] [--json] [--only PART,...] [--dist DIR] [--before DIR]
// --before DIR measures a second build of the page (its dist) run by run beside this one.
import { existsSync, readFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { PHONE } from './harness.mjs';
import { serve } from '../../scripts/serve.mjs';
import { fetchRaw } from './wire.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoDir = path.resolve(here, '..', '..');

const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const FLAGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];
// The phone of the measurements: 390 x 844 at a device pixel ratio of 2.
const DEVICE = { ...PHONE, deviceScaleFactor: 2 };

const args = process.argv.slice(2);
const opt = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const onlyParts = args.includes('--only') ? opt('--only').split(',') : null;
const runs = Number(opt('--runs')) || 5;
const lighthouseRuns = Number(opt('--lighthouse-runs')) || 3;
const asJson = args.includes('--json');
const dist = path.resolve(opt('--dist', path.join(repoDir, 'web', 'dist')));
const beforeDist = args.includes('--before') ? path.resolve(opt('--before')) : null;

const CPU = 4;
const LOADING_SECONDS = 6; // the game's designed loading screen
// Slow 4G as Lighthouse's mobile preset throttles it: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up.
const SLOW_4G = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6e6 / 8) * 0.9,
  uploadThroughput: (750e3 / 8) * 0.9,
};
const START_CASES = [
  ['4x', null],
  ['4x slow 4G', SLOW_4G],
];

const groups = (h) =>
  JSON.parse(readFileSync(path.join(repoDir, 'content', 'game', `house${h}.json`), 'utf8')).groups[
    `Build_${h}_Class_Box`
  ];

// A consented player past the tutorial, rich, with the first `built1` / `built2` groups of the
// houses complete and no level-up to interrupt a hold.
function saveWith(built1, built2) {
  const v = {
    AgreementInt: { int: 1 },
    ObuchClick: { int: 50 },
    Money: { float: 1e12 },
    BdfAdR: { int: 1 },
    IntToLvlUp: { int: 1e9 },
  };
  groups(1)
    .slice(0, built1)
    .forEach((g, i) => (v[`BuildIndex${i}`] = { int: g.BuildObjectBox.length }));
  groups(2)
    .slice(0, built2)
    .forEach((g, i) => (v[`BuildIndex_2${i}`] = { int: g.BuildObjectBox.length }));
  if (built1) v.Visota_Y_New = { float: 13 };
  if (built2) v.Visota_Y_New2 = { float: 13 };
  return JSON.stringify(v);
}
const NEW_GAME = JSON.stringify({ AgreementInt: { int: 1 } });

const sorted = (xs) => [...xs].filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
const median = (xs) => {
  const s = sorted(xs);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const pct = (xs, p) => {
  const s = sorted(xs);
  return s.length ? s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))] : NaN;
};
// Medians, key by key, of a list of flat records of numbers (nested objects too).
function medians(rs) {
  const out = {};
  for (const k of Object.keys(rs[0] ?? {})) {
    const vs = rs.map((r) => r[k]);
    out[k] = typeof vs[0] === 'object' && vs[0] !== null ? medians(vs) : median(vs);
  }
  return out;
}
const load = () => os.loadavg()[0];
// Runs `measure` and returns its result with the one-minute load average at its start and end.
async function loaded(measure) {
  const start = load();
  const value = await measure();
  return { ...value, load: [start, load()] };
}

// ----- traces -----

const TASKS = new Set(['ThreadControllerImpl::RunTask', 'RunTask', 'ThreadPool_RunTask']);
const CATEGORIES = 'toplevel,devtools.timeline,blink.user_timing,__metadata';

async function startTrace(cdp, categories = CATEGORIES) {
  const events = [];
  const collect = ({ value }) => events.push(...value);
  cdp.on('Tracing.dataCollected', collect);
  await cdp.send('Tracing.start', { categories, transferMode: 'ReportEvents' });
  return async () => {
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.end');
    await done;
    cdp.off('Tracing.dataCollected', collect);
    return new Trace(events);
  };
}

// A trace of the whole browser, read from the page's main thread: the thread on which the
// page made its marks ("bench:…").
class Trace {
  constructor(events) {
    this.events = events;
    this.names = new Map();
    this.processes = new Map();
    for (const e of events) {
      if (e.ph !== 'M') continue;
      if (e.name === 'thread_name') this.names.set(`${e.pid}:${e.tid}`, e.args.name);
      if (e.name === 'process_name') this.processes.set(e.pid, e.args.name);
    }
    const sync = events.find((e) => e.name.startsWith('bench:'));
    this.pid = sync?.pid;
    this.tid = sync?.tid;
  }
  // The trace's time (µs) of a mark the page's main thread made.
  mark(name) {
    return this.events.find((e) => e.name === name && e.pid === this.pid)?.ts ?? NaN;
  }
  // The page's clock (ms) -> the trace's, from a mark made at a known page time.
  zero(syncName, syncAt) {
    return this.mark(syncName) - syncAt * 1000;
  }
  // The page's threads: its main thread, its workers, the rest of its process; and the GPU process.
  threads() {
    const out = { main: [], workers: [], rest: [], gpu: [] };
    const seen = new Set();
    for (const e of this.events) {
      const key = `${e.pid}:${e.tid}`;
      if (seen.has(key) || e.ph === 'M') continue;
      seen.add(key);
      const name = this.names.get(key) ?? '';
      const t = { pid: e.pid, tid: e.tid, name };
      if (e.pid === this.pid) {
        if (e.tid === this.tid) out.main.push(t);
        else if (/^DedicatedWorker/i.test(name)) out.workers.push(t);
        else out.rest.push(t);
      } else if (/GPU/i.test(this.processes.get(e.pid) ?? '')) out.gpu.push(t);
    }
    return out;
  }
  // Milliseconds a thread spent in top-level tasks within [from, to] (µs of the trace); nested
  // tasks count once.
  busy({ pid, tid }, from, to) {
    const spans = this.events
      .filter(
        (e) => e.ph === 'X' && TASKS.has(e.name) && e.pid === pid && e.tid === tid && e.ts + e.dur > from && e.ts < to,
      )
      .map((e) => [Math.max(from, e.ts), Math.min(to, e.ts + e.dur)])
      .sort((a, b) => a[0] - b[0]);
    let sum = 0;
    let end = -Infinity;
    for (const [a, b] of spans) {
      if (b <= end) continue;
      sum += b - Math.max(a, end);
      end = b;
    }
    return sum / 1000;
  }
  // The thread's tasks within [from, to]: the longest (ms), and the blocking time (each task's
  // time past 50 ms, summed), as Lighthouse counts them.
  tasks({ pid, tid }, from, to) {
    const ms = this.events
      .filter(
        (e) =>
          e.ph === 'X' &&
          (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask') &&
          e.pid === pid &&
          e.tid === tid &&
          e.ts >= from &&
          e.ts <= to,
      )
      .map((e) => e.dur / 1000);
    return { longest: Math.max(0, ...ms), blocking: ms.reduce((s, d) => s + Math.max(0, d - 50), 0) };
  }
  // The starts (µs) of the animation frames a thread ran within [from, to]: its display frames
  // (callbacks of one frame, a few ms apart at most, count once).
  frames({ pid, tid }, from, to) {
    const starts = this.events
      .filter((e) => e.name === 'FireAnimationFrame' && e.pid === pid && e.tid === tid && e.ts >= from && e.ts <= to)
      .map((e) => e.ts)
      .sort((a, b) => a - b);
    return starts.filter((t, i) => i === 0 || t - starts[i - 1] > 4000);
  }
  // The user-timing marks of the page (any of its threads) named `prefix…`, in the trace's time.
  marks(prefix) {
    const out = {};
    for (const e of this.events)
      if (e.pid === this.pid && e.name.startsWith(prefix) && out[e.name] === undefined)
        out[e.name.slice(prefix.length)] = e.ts;
    return out;
  }
  // Each thread group's work (ms) within [from, to], and the display frames of the thread that
  // ran the most of them (a worker drawing the game, or the main thread).
  work(from, to) {
    const t = this.threads();
    const sum = (list) => list.reduce((s, th) => s + this.busy(th, from, to), 0);
    const work = { main: sum(t.main), workers: sum(t.workers), rest: sum(t.rest), gpu: sum(t.gpu) };
    const drawing = [...t.workers, ...t.main]
      .map((th) => ({ th, starts: this.frames(th, from, to) }))
      .sort((a, b) => b.starts.length - a.starts.length)[0];
    return { work, workerCount: t.workers.length, starts: drawing?.starts ?? [], frameThread: drawing?.th.name ?? '' };
  }
}

// Intervals (ms) between consecutive display frames.
const intervals = (starts) => starts.slice(1).map((t, i) => (t - starts[i]) / 1000);

// ----- pages -----

async function open(browser, url, { save = null, knobs = null, cdpSetup = null } = {}) {
  const context = await browser.newContext(DEVICE);
  const p = await context.newPage();
  if (knobs) await p.addInitScript((k) => (window.__twoHousesTest = k), knobs);
  if (save) await p.addInitScript((s) => localStorage.setItem('twohouses.save', s), save);
  const cdp = await context.newCDPSession(p);
  if (cdpSetup) await cdpSetup(cdp);
  await p.goto(url);
  return { context, page: p, cdp };
}

// The loading screen is gone and the first build button takes a press: page time (ms).
const pressableAt = (p) =>
  p
    .waitForFunction(
      () => {
        const menu = document.querySelector('[data-node="LoadingMenu"]');
        const button = document.querySelector('[data-node="Buy_Button_1_0"]');
        if (window.__twoHouses?.fatal) throw new Error(window.__twoHouses.fatal);
        if (!menu || !button || menu.checkVisibility() || !button.checkVisibility() || button.disabled) return false;
        return performance.now();
      },
      null,
      { timeout: 120_000, polling: 'raf' },
    )
    .then((h) => h.jsonValue());

// The game past its loading screen, and the camera's glide after it.
async function playing(p) {
  await p.waitForFunction(
    () => {
      if (window.__twoHouses?.fatal) throw new Error(window.__twoHouses.fatal);
      const menu = document.querySelector('[data-node="LoadingMenu"]');
      return menu && !menu.checkVisibility();
    },
    null,
    { timeout: 120_000, polling: 250 },
  );
  await p.waitForTimeout(3000);
}

// Reference pages, served from memory: an empty page, a still page, a bare rAF loop, a bare
// WebGL2 loop (a clear and one draw) at 60 and at 30 fps, and the 60 fps loop from a worker.
const GL_LOOP = `
const VS = '#version 300 es\\nin vec2 p;void main(){gl_Position=vec4(p,0,1);}';
const FS = '#version 300 es\\nprecision mediump float;out vec4 c;void main(){c=vec4(.9,.6,.2,1);}';
function glLoop(gl, raf, every) {
  const sh = (t, s) => { const x = gl.createShader(t); gl.shaderSource(x, s); gl.compileShader(x); return x; };
  const prog = gl.createProgram();
  gl.attachShader(prog, sh(gl.VERTEX_SHADER, VS));
  gl.attachShader(prog, sh(gl.FRAGMENT_SHADER, FS));
  gl.linkProgram(prog);
  gl.useProgram(prog);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0.5, -0.5, 0, 0.5]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  let n = 0;
  const frame = () => {
    if (n++ % every === 0) {
      gl.clearColor(0.2, 0.3, 0.4 + 0.1 * Math.sin(n / 30), 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    }
    raf(frame);
  };
  raf(frame);
}`;
const page = (
  body,
) => `<!doctype html><html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1"><title>reference</title>
<style>html,body{margin:0;height:100%}canvas{display:block;width:100vw;height:100vh}</style></head><body>${body}</body></html>`;
const canvasSized = `const c=document.querySelector('canvas');c.width=innerWidth*devicePixelRatio;c.height=innerHeight*devicePixelRatio;`;
const REFERENCES = {
  '/empty/': page('<p>Loading…</p>'),
  '/still/': page('<h1>Two Houses</h1><p>A page on which nothing moves.</p><button>Play</button>'),
  '/raf/': page('<p>A bare rAF loop</p><script>const f=()=>requestAnimationFrame(f);f();</script>'),
  '/gl60/': page(
    `<canvas></canvas><script>${GL_LOOP}${canvasSized}glLoop(c.getContext('webgl2'),requestAnimationFrame,1);</script>`,
  ),
  '/gl30/': page(
    `<canvas></canvas><script>${GL_LOOP}${canvasSized}glLoop(c.getContext('webgl2'),requestAnimationFrame,2);</script>`,
  ),
  '/glworker/': page(
    `<canvas></canvas><script>${canvasSized}const o=c.transferControlToOffscreen();` +
      `const w=new Worker('worker.js');w.postMessage(o,[o]);</script>`,
  ),
  '/glworker/worker.js': `${GL_LOOP}\nonmessage=(e)=>glLoop(e.data.getContext('webgl2'),(f)=>requestAnimationFrame(f),1);`,
};
function referenceServer() {
  const server = http.createServer((req, res) => {
    const body = REFERENCES[new URL(req.url, 'http://x').pathname];
    if (body === undefined) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'content-type': req.url.endsWith('.js') ? 'text/javascript' : 'text/html; charset=utf-8',
      'cache-control': 'no-store',
    });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ----- cold starts -----

// One cold start of a consented player (a fresh context: empty cache, no service worker).
async function oneStart(browser, url, network, { game = true } = {}) {
  const {
    context,
    page: p,
    cdp,
  } = await open(browser, url, {
    save: game ? NEW_GAME : null,
    cdpSetup: async (cdp) => {
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      if (network) await cdp.send('Network.emulateNetworkConditions', network);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
      cdp.endTrace = await startTrace(cdp);
    },
  });
  try {
    const fcpOf = () => p.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN);
    if (!game) {
      await p.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null, {
        timeout: 60_000,
      });
      await cdp.endTrace();
      return { fcp: await fcpOf() };
    }
    const pressable = await pressableAt(p);
    const sync = await p.evaluate(() => performance.mark('bench:sync').startTime);
    const trace = await cdp.endTrace();
    const fcp = await fcpOf();
    const zero = trace.zero('bench:sync', sync);
    // The page's stages from its marks ("th:module", …, "th:firstFrame") in the trace, so they
    // are read the same from whichever thread made them.
    const marks = Object.fromEntries(Object.entries(trace.marks('th:')).map(([k, ts]) => [k, (ts - zero) / 1000]));
    const order = Object.entries(marks).sort((a, b) => a[1] - b[1]);
    const stages = Object.fromEntries(order.map(([k, t], i) => [k, t - (i ? order[i - 1][1] : 0)]));
    const main = trace.threads().main[0];
    const from = zero + marks.module * 1000;
    const to = zero + marks.firstFrame * 1000;
    const { work } = trace.work(from, to);
    const toPlay = main ? trace.tasks(main, zero, zero + pressable * 1000) : { longest: NaN, blocking: NaN };
    return {
      fcp,
      firstFrame: marks.firstFrame,
      own: marks.firstFrame - marks.module,
      ownMain: work.main,
      ownWorkers: work.workers,
      stages,
      longestToPlay: toPlay.longest,
      blockingToPlay: toPlay.blocking,
      pressable: pressable - LOADING_SECONDS * 1000,
      pressableFromPaint: pressable - fcp - LOADING_SECONDS * 1000,
    };
  } finally {
    await context.close();
  }
}

// Cold starts, each case and each build interleaved run by run, the empty page among them.
async function startUp(browser, builds, refUrl) {
  const out = {};
  for (const [name, network] of START_CASES) {
    out[name] = await loaded(async () => {
      const samples = {};
      for (let i = 0; i < runs; ++i) {
        for (const [build, url] of builds) (samples[build] ??= []).push(await oneStart(browser, url, network));
        (samples.empty ??= []).push(await oneStart(browser, `${refUrl}empty/`, network, { game: false }));
      }
      return Object.fromEntries(Object.entries(samples).map(([k, rs]) => [k, medians(rs)]));
    });
  }
  return out;
}

// ----- Lighthouse -----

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

// Lighthouse's mobile preset (simulated 4x CPU and slow 4G) on Debian's Chromium, each run in a
// fresh browser, the pages interleaved run by run.
async function lighthouseScores(pages) {
  process.env.CHROME_PATH ??= CHROMIUM;
  const { default: lighthouse } = await import('lighthouse');
  const { launch } = await import('chrome-launcher');
  return loaded(async () => {
    const samples = {};
    for (let i = 0; i < lighthouseRuns; ++i) {
      for (const [name, url] of pages) {
        // A port of our own choosing: the launcher's wait for a port Chromium picks does not work with Debian's build.
        const chrome = await launch({
          chromePath: CHROMIUM,
          port: await freePort(),
          chromeFlags: ['--headless=new', ...FLAGS, ...ROOT_FLAGS],
        });
        try {
          const { lhr } = await lighthouse(url, {
            port: chrome.port,
            onlyCategories: ['performance'],
            output: 'json',
            logLevel: 'error',
          });
          const a = (id) => lhr.audits[id]?.numericValue ?? NaN;
          const long = lhr.audits['long-tasks']?.details?.items ?? [];
          (samples[name] ??= []).push({
            score: Math.round((lhr.categories.performance.score ?? NaN) * 100),
            fcp: a('first-contentful-paint'),
            lcp: a('largest-contentful-paint'),
            tbt: a('total-blocking-time'),
            longest: Math.max(0, ...long.map((t) => t.duration)),
          });
        } finally {
          await chrome.kill();
        }
      }
    }
    return { runs: lighthouseRuns, ...Object.fromEntries(Object.entries(samples).map(([k, rs]) => [k, medians(rs)])) };
  });
}

// ----- idle -----

// Each thread's work per second over four seconds at 4x CPU with nobody touching the page,
// display frames per second (the animation frames of the thread that ran the most), drawn
// frames per second (the page's own count of its 3D view's frames, where it has one; else the
// display frames), and the work of the page's threads (main and workers) per drawn frame.
// every: display frames per drawn frame, for a page that does not count its draws.
async function idleOnce(p, cdp, every = 1) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
  await cdp.send('Performance.enable');
  await p.waitForTimeout(500);
  const drawn = () => p.evaluate(() => window.__twoHouses?.renderer?.gl?.info.render.frame ?? null);
  const taskDuration = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const endTrace = await startTrace(cdp);
  const [d0, task0] = [await drawn(), await taskDuration()];
  const t0 = await p.evaluate(() => performance.mark('bench:a').startTime);
  await p.waitForTimeout(4000);
  const t1 = await p.evaluate(() => performance.mark('bench:b').startTime);
  const [d1, task1] = [await drawn(), await taskDuration()];
  const trace = await endTrace();
  const from = trace.mark('bench:a');
  const to = trace.mark('bench:b');
  const s = (to - from) / 1e6;
  const { work, starts } = trace.work(from, to);
  const gaps = intervals(starts);
  const perS = Object.fromEntries(Object.entries(work).map(([k, v]) => [k, v / s]));
  const frames = starts.length / s;
  const draws = d0 === null || d1 === null ? frames / every : (d1 - d0) / ((t1 - t0) / 1000);
  return {
    ...perS,
    // Chromium's own count of the main thread's task time (CDP Performance metrics), for comparison.
    taskDuration: ((task1 - task0) * 1000) / ((t1 - t0) / 1000),
    frames,
    draws,
    perDraw: draws > 0 ? (perS.main + perS.workers) / draws : NaN,
    p50: pct(gaps, 50),
    p99: pct(gaps, 99),
  };
}

async function idle(browser, builds, refUrl) {
  const cases = [
    ['new game', NEW_GAME],
    ['both houses complete', saveWith(groups(1).length, groups(2).length)],
  ];
  const out = {};
  for (const [name, save] of cases) {
    out[name] = await loaded(async () => {
      const samples = {};
      for (let i = 0; i < runs; ++i)
        for (const [build, url] of builds) {
          const { context, page: p, cdp } = await open(browser, url, { save, knobs: { seed: 1 } });
          try {
            await playing(p);
            (samples[build] ??= []).push(await idleOnce(p, cdp));
          } finally {
            await context.close();
          }
        }
      return Object.fromEntries(Object.entries(samples).map(([k, rs]) => [k, medians(rs)]));
    });
  }
  out.references = await loaded(async () => {
    const samples = {};
    for (let i = 0; i < runs; ++i)
      for (const ref of ['still', 'raf', 'gl60', 'gl30', 'glworker']) {
        const { context, page: p, cdp } = await open(browser, `${refUrl}${ref}/`);
        try {
          await p.waitForTimeout(1500);
          (samples[ref] ??= []).push(await idleOnce(p, cdp, ref === 'gl30' ? 2 : 1));
        } finally {
          await context.close();
        }
      }
    return Object.fromEntries(Object.entries(samples).map(([k, rs]) => [k, medians(rs)]));
  });
  return out;
}

// ----- building -----

// A new first house, every group held in turn at real speed and 4x CPU until it is complete (a
// real press on the button, scrolled into view, as a finger would): the intervals between the
// display frames while a button is held, and each thread's work per second and per frame.
async function buildOnce(browser, url) {
  const {
    context,
    page: p,
    cdp,
  } = await open(browser, url, { save: saveWith(0, groups(2).length), knobs: { seed: 1 } });
  try {
    await playing(p);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
    await p.waitForTimeout(500);
    const endTrace = await startTrace(cdp);
    const n = groups(1).length;
    let held = 0;
    for (let i = 0; i < n; ++i) {
      const button = p.locator(`[data-node="Buy_Button_1_${i}"]`);
      await button.scrollIntoViewIfNeeded({ timeout: 10_000 });
      const box = await button.boundingBox();
      if (!box) break;
      await p.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await p.evaluate((k) => performance.mark(`bench:hold${k}`), i);
      await p.mouse.down();
      // Held until the group is complete (its build panel gives way to the complete one); on a
      // machine too slow for that the figures cover the groups held so far.
      const complete = await p
        .waitForFunction((k) => !document.querySelector(`[data-node="Buy_Button_1_${k}"]`)?.checkVisibility(), i, {
          timeout: 90_000,
          polling: 100,
        })
        .then(
          () => true,
          () => false,
        );
      await p.evaluate((k) => performance.mark(`bench:release${k}`), i);
      await p.mouse.up();
      ++held;
      if (!complete) break;
    }
    await p.evaluate(() => performance.mark('bench:end'));
    const trace = await endTrace();
    const all = [];
    const work = { main: 0, workers: 0, rest: 0, gpu: 0 };
    let seconds = 0;
    let frameCount = 0;
    for (let i = 0; i < held; ++i) {
      const from = trace.mark(`bench:hold${i}`);
      const to = trace.mark(`bench:release${i}`);
      const w = trace.work(from, to);
      for (const k of Object.keys(work)) work[k] += w.work[k];
      seconds += (to - from) / 1e6;
      frameCount += w.starts.length;
      all.push(...intervals(w.starts));
    }
    return {
      groups: held,
      frames: frameCount,
      seconds,
      p50: pct(all, 50),
      p99: pct(all, 99),
      ...Object.fromEntries(Object.entries(work).map(([k, v]) => [k, v / seconds])),
      perFrame: (work.main + work.workers) / frameCount,
    };
  } finally {
    await context.close();
  }
}

async function building(browser, builds) {
  return loaded(async () => {
    const samples = {};
    for (let i = 0; i < Math.min(runs, 3); ++i)
      for (const [build, url] of builds) (samples[build] ??= []).push(await buildOnce(browser, url));
    return Object.fromEntries(Object.entries(samples).map(([k, rs]) => [k, medians(rs)]));
  });
}

// ----- memory -----

// A new game left running for five minutes of game time at the test knob's game-time speed-up
// of 100: the JavaScript heap after a collection and the number of DOM nodes (CDP metrics of the
// page), and the wasm module's memory where the page shows it.
async function memory(browser, url) {
  const { context, page: p, cdp } = await open(browser, url, { save: NEW_GAME, knobs: { timescale: 100, seed: 1 } });
  try {
    await playing(p);
    await p.waitForTimeout(3000);
    await cdp.send('HeapProfiler.enable');
    await cdp.send('HeapProfiler.collectGarbage');
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const metric = (name) => metrics.find((m) => m.name === name)?.value ?? NaN;
    const [wasm, gameSeconds] = await p.evaluate(() => [
      window.__twoHouses?.module?.HEAPU8?.length ?? NaN,
      window.__twoHouses?.gameTime ?? NaN,
    ]);
    return { gameSeconds, jsHeap: metric('JSHeapUsedSize'), wasm, domNodes: metric('Nodes') };
  } finally {
    await context.close();
  }
}

// ----- the wire -----

async function wire(root, baseUrl) {
  const files = ['', 'wasm/twohouses.js', 'wasm/twohouses.wasm', 'wasm/content.pack'];
  const html = readFileSync(path.join(root, 'index.html'), 'utf8');
  for (const m of html.matchAll(/(?:src|href)="\.?\/?(assets\/[^"]+)"/g)) files.push(m[1]);
  const rows = [];
  for (const f of [...new Set(files)]) {
    const url = new URL(f, baseUrl).href;
    const [plain, br, gz] = [
      await fetchRaw(url, null),
      await fetchRaw(url, 'gzip, deflate, br'),
      await fetchRaw(url, 'gzip'),
    ];
    rows.push({ file: f || 'index.html', raw: plain.body.length, gzip: gz.body.length, br: br.body.length });
  }
  return rows;
}

// Every byte a first visit makes the server send (headers included; the service worker's
// install among them), counted at a server of its own, until nothing more has come for two
// seconds after the worker is ready; and the number of requests.
async function firstVisit(browser, root) {
  const server = await serve({ root });
  const sockets = new Set();
  let requests = 0;
  server.on('connection', (s) => sockets.add(s));
  server.on('request', () => ++requests);
  const sent = () => [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0);
  const { context, page: p } = await open(browser, `http://127.0.0.1:${server.address().port}/`, { save: NEW_GAME });
  try {
    await p.evaluate(() => navigator.serviceWorker?.ready.then(() => true)).catch(() => false);
    let last = -1;
    for (let quiet = 0; quiet < 4;) {
      await p.waitForTimeout(500);
      const now = sent();
      quiet = now === last ? quiet + 1 : 0;
      last = now;
    }
    return { bytes: sent(), requests };
  } finally {
    await context.close();
    server.close();
    server.closeAllConnections?.();
  }
}

async function main() {
  if (!existsSync(path.join(dist, 'index.html')))
    throw new Error('web/dist is not built (source scripts/env.sh && build_web)');
  if (beforeDist && !existsSync(path.join(beforeDist, 'index.html')))
    throw new Error(`${beforeDist} is not a built page`);
  const servers = [];
  const builds = [];
  const roots = Object.fromEntries(
    [
      ['after', dist],
      ['before', beforeDist],
    ].filter(([, r]) => r),
  );
  for (const [name, root] of Object.entries(roots)) {
    const server = await serve({ root });
    servers.push(server);
    builds.push([name, `http://127.0.0.1:${server.address().port}/`]);
  }
  const refServer = await referenceServer();
  servers.push(refServer);
  const refUrl = `http://127.0.0.1:${refServer.address().port}/`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
  try {
    const parts = onlyParts ?? ['wire', 'start', 'lighthouse', 'idle', 'building', 'memory'];
    const want = async (part, measure) => (parts.includes(part) ? measure() : null);
    const result = {
      wire: await want('wire', async () => {
        const out = {};
        for (const [name, url] of builds) {
          const files = await wire(roots[name], url);
          out[name] = {
            files,
            page: files.reduce((s, r) => s + r.br, 0),
            firstVisit: await loaded(() => firstVisit(browser, roots[name])),
          };
        }
        return out;
      }),
      start: await want('start', () => startUp(browser, builds, refUrl)),
      lighthouse: await want('lighthouse', () => lighthouseScores([...builds, ['empty', `${refUrl}empty/`]])),
      idle: await want('idle', () => idle(browser, builds, refUrl)),
      building: await want('building', () => building(browser, builds)),
      memory: await want('memory', () => memory(browser, builds[0][1])),
    };
    if (asJson) console.log(JSON.stringify(result));
    else console.log(JSON.stringify(result, null, 2));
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
