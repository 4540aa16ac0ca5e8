// Every figure in two tables. First the page's (web/tests/bench.mjs): first paint, the page's
// own start-up work, the first build press past the designed six seconds, the idle threads, the
// work per drawn frame, Lighthouse's mobile preset, the longest task, the building frames, the
// bytes on the wire; each beside the same reference pages measured in the same run and the
// machine's load average at the start and end of its measurement, and with --before DIR beside a
// second build of the page (its dist) measured run by run with this one. Then the native
// benchmarks (build/release, with the machine's core count), the balance simulator's week, the
// files on the wire and memory. Medians of --runs runs (default 5; Lighthouse three times).
// Figures only: nothing here passes or fails on a time.
//   node scripts/bench.mjs [--no-build] [--runs N] [--lighthouse-runs N] [--before DIR] [--full-week]
import { spawnSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const build = !args.includes('--no-build');
const runs = args.includes('--runs') ? args[args.indexOf('--runs') + 1] : '5';
const before = args.includes('--before') ? path.resolve(args[args.indexOf('--before') + 1]) : null;
const env = {
  ...process.env,
  NODE_PATH: `/usr/share/nodejs${process.env.NODE_PATH ? `:${process.env.NODE_PATH}` : ''}`,
};

function run(cmd, argv, opts = {}) {
  const r = spawnSync(cmd, argv, { cwd: repo, env, encoding: 'utf8', maxBuffer: 64 << 20, ...opts });
  if (r.status !== 0) {
    process.stderr.write(r.stdout ?? '');
    process.stderr.write(r.stderr ?? '');
    throw new Error(`${cmd} ${argv.join(' ')} failed (${r.status})`);
  }
  return r.stdout;
}

if (build) {
  run('cmake', ['--preset', 'release'], { stdio: ['ignore', 'ignore', 'inherit'] });
  run('cmake', ['--build', '--preset', 'release', '-j2', '--target', 'th_bench', 'headless'], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  run('bash', ['-c', 'source scripts/env.sh && build_web'], { stdio: ['ignore', 'ignore', 'inherit'] });
}

const rows = [];
const row = (figure, value) => rows.push([figure, value]);
const cores = os.availableParallelism?.() ?? os.cpus().length;
row(
  'machine',
  `${cores} cores, load average ${os
    .loadavg()
    .map((l) => l.toFixed(1))
    .join(' / ')} at the start`,
);

// Native: the mean time per iteration of each benchmark.
const native = JSON.parse(
  run(path.join(repo, 'build/release/bench/th_bench'), ['--benchmark_format=json', '--benchmark_min_time=0.2']),
);
for (const b of native.benchmarks) {
  const extra = Object.entries(b)
    .filter(([k]) => ['nodes', 'bytes', 'bytes_per_frame'].includes(k))
    .map(([k, v]) => `, ${k} ${Math.round(v)}`)
    .join('');
  row(`native ${b.name} (${cores} cores)`, `${b.real_time.toFixed(b.real_time < 10 ? 2 : 0)} ${b.time_unit}${extra}`);
}

// The balance simulator's week, in the form it runs fastest with the same saved values.
const headless = path.join(repo, 'build/release/hosts/native/headless');
const script = { input: (await import('node:fs')).readFileSync(path.join(repo, 'bench/week.script')) };
for (const [label, argv] of [
  ['simulator week (--fps 2 --motion off)', ['--fps', '2', '--motion', 'off']],
  ['simulator week (--fps 60)', ['--fps', '60']],
]) {
  if (label.includes('60') && !args.includes('--full-week')) continue;
  const t0 = process.hrtime.bigint();
  const out = run(headless, argv, script);
  const s = Number(process.hrtime.bigint() - t0) / 1e9;
  row(`${label} (${cores} cores)`, `${s.toFixed(2)} s (${JSON.parse(out.split('\n')[0]).hash})`);
}

// Browser.
const startLoad = os.loadavg()[0];
const lighthouseRuns = args.includes('--lighthouse-runs')
  ? ['--lighthouse-runs', args[args.indexOf('--lighthouse-runs') + 1]]
  : [];
const web = JSON.parse(
  run('node', [
    'web/tests/bench.mjs',
    '--json',
    '--runs',
    runs,
    ...lighthouseRuns,
    ...(before ? ['--before', before] : []),
  ]),
);
const kb = (b) => `${(b / 1024).toFixed(1)} KiB`;
const ms = (v) => (Number.isFinite(v) ? `${Math.round(v)} ms` : '–');
const ms1 = (v) => (Number.isFinite(v) ? `${v.toFixed(1)} ms` : '–');
const loadOf = (x) => (x?.load ? `${x.load[0].toFixed(1)} → ${x.load[1].toFixed(1)}` : '');
const builds = before ? ['after', 'before'] : ['after'];

// The page's table: one row per figure, a column per build, the references, the load.
const table = [];
const add = (figure, value, reference, load) => table.push([figure, ...builds.map((b) => value(b)), reference, load]);

const st = web.start;
for (const [name, label] of [
  ['4x', '4x'],
  ['4x slow 4G', '4x + slow 4G'],
])
  add(
    `first contentful paint, ${label}`,
    (b) => ms(st[name][b].fcp),
    `an empty page: ${ms(st[name].empty.fcp)}`,
    loadOf(st[name]),
  );
const stages = (c) =>
  Object.entries(c.stages)
    .filter(([k]) => !['module', 'revealed'].includes(k))
    .map(([k, v]) => `${k} ${Math.round(v)}`)
    .join(', ');
add(
  "page's own work, module ready → first frame, 4x",
  (b) =>
    `${ms(st['4x'][b].own)} (main thread busy ${ms(st['4x'][b].ownMain)}, workers ${ms(st['4x'][b].ownWorkers)}; ${stages(st['4x'][b])})`,
  '',
  loadOf(st['4x']),
);
for (const [name, label] of [
  ['4x', '4x'],
  ['4x slow 4G', 'slow 4G'],
])
  add(
    `first build press possible, past 6 s from the first paint, ${label}`,
    (b) => `+${ms(st[name][b].pressableFromPaint)} (past 6 s from navigation: +${ms(st[name][b].pressable)})`,
    '',
    loadOf(st[name]),
  );
const idle = web.idle;
const refs = idle.references;
const idleRef = `a still page ${refs.still.main.toFixed(1)}; a bare rAF loop ${refs.raf.main.toFixed(0)}; rAF + WebGL2 clear and one draw at 60 fps ${refs.gl60.main.toFixed(0)}, at 30 fps ${refs.gl30.main.toFixed(0)}; the 60 fps loop from a worker ${refs.glworker.main.toFixed(0)} (worker ${refs.glworker.workers.toFixed(0)})`;
for (const name of ['new game', 'both houses complete'])
  add(
    `idle main thread, 4x, ${name}`,
    (b) => {
      const c = idle[name][b];
      return `${c.main.toFixed(0)} ms/s (workers ${c.workers.toFixed(0)}; ${c.draws.toFixed(1)} drawn frames/s, ${ms1(c.perDraw)} each; CDP TaskDuration ${c.taskDuration.toFixed(0)})`;
    },
    idleRef,
    loadOf(idle[name]),
  );
add(
  "work per drawn frame, all the page's threads (main + workers), 4x",
  (b) =>
    `new game ${ms1(idle['new game'][b].perDraw)}, both houses complete ${ms1(idle['both houses complete'][b].perDraw)}`,
  `bare WebGL2 draw loop ${ms1(refs.gl60.perDraw)} (from a worker ${ms1(refs.glworker.perDraw)})`,
  loadOf(idle['both houses complete']),
);
const lh = web.lighthouse;
add(
  `Lighthouse 12.2.3 mobile, median of ${lh.runs}: performance · TBT`,
  (b) =>
    `${lh[b].score} · ${ms(lh[b].tbt)} (FCP ${ms(lh[b].fcp)}, LCP ${ms(lh[b].lcp)}, longest task ${ms(lh[b].longest)})`,
  `an empty page: ${lh.empty.score} · ${ms(lh.empty.tbt)}`,
  loadOf(lh),
);
add(
  'longest main-thread task up to the first build press, 4x',
  (b) => `${ms(st['4x'][b].longestToPlay)} (blocking ${ms(st['4x'][b].blockingToPlay)})`,
  '',
  loadOf(st['4x']),
);
const bu = web.building;
add(
  `building at real speed, 4x, every group held in turn: display-frame p50 / p99`,
  (b) => {
    const c = bu[b];
    return `${ms1(c.p50)} / ${ms1(c.p99)} over ${Math.round(c.frames)} frames (${(c.frames / c.seconds).toFixed(1)} fps; ${c.groups} groups); main thread ${c.main.toFixed(0)} ms/s, workers ${c.workers.toFixed(0)} ms/s, ${ms1(c.perFrame)} a frame`;
  },
  `bare WebGL2 loop p50 / p99 ${ms1(refs.gl60.p50)} / ${ms1(refs.gl60.p99)}`,
  loadOf(bu),
);
add(`page on the wire (${web.wire.after.files.length} files, brotli)`, (b) => kb(web.wire[b].page), '', '');
add(
  'a first visit on the wire, all requests',
  (b) => `${kb(web.wire[b].firstVisit.bytes)} (${web.wire[b].firstVisit.requests} requests)`,
  '',
  loadOf(web.wire.after.firstVisit),
);

console.log(`| figure | ${builds.map((b) => (before ? b : 'value')).join(' | ')} | reference in the same run | load |`);
console.log(`|---|${builds.map(() => '---|').join('')}---|---|`);
for (const r of table) console.log(`| ${r.join(' | ')} |`);
console.log('');

// The rest: the threads beside the page's main thread and workers, each file on the wire,
// memory, and the native figures above.
const other = (c) => `rest of the page's process ${c.rest.toFixed(0)} ms/s, GPU process ${c.gpu.toFixed(0)} ms/s`;
for (const name of ['new game', 'both houses complete'])
  for (const b of builds) row(`idle, 4x, ${name}, other threads (${b})`, other(idle[name][b]));
for (const [ref, c] of Object.entries(refs))
  if (ref !== 'load')
    row(
      `idle reference ${ref}, 4x`,
      `main ${c.main.toFixed(1)} ms/s, workers ${c.workers.toFixed(1)}, ${other(c)}; ${c.frames.toFixed(1)} frames/s, p50 / p99 ${ms1(c.p50)} / ${ms1(c.p99)}`,
    );
for (const b of builds) row(`building, 4x, other threads (${b})`, other(bu[b]));
for (const r of web.wire.after.files)
  row(`wire ${r.file}`, `${kb(r.br)} brotli (${kb(r.gzip)} gzip, ${kb(r.raw)} raw)`);
const m = web.memory;
row(
  `memory after ${Math.round(m.gameSeconds)} s of game time (run at 100x game speed)`,
  `JS heap ${kb(m.jsHeap)}, wasm ${kb(m.wasm)}, ${m.domNodes} DOM nodes`,
);
row(
  'machine, browser figures',
  `load average ${startLoad.toFixed(1)} at their start, ${os.loadavg()[0].toFixed(1)} at their end`,
);

const width = Math.max(...rows.map((r) => r[0].length));
console.log(`| ${'figure'.padEnd(width)} | value |`);
console.log(`|${'-'.repeat(width + 2)}|-------|`);
for (const [f, v] of rows) console.log(`| ${f.padEnd(width)} | ${v} |`);
