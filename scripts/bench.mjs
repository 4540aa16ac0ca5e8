// Every figure in one table: the native benchmarks (build/release, with the machine's core
// count beside them), the balance simulator's week in the headless host, and the browser
// measurements of the built page (web/tests/bench.mjs: bytes on the wire, first paint and first
// frame cold at 1x, 4x and 4x + slow 4G, the start-up stages and longest task, the wait past the
// designed loading screen, Lighthouse's mobile scores, frames at real speed, the idle main thread,
// memory after five minutes). Medians of --runs runs (default 5); with --before DIR the start-up
// figures of a second build of the page are measured interleaved with these and shown beside
// them against their targets. Figures only: nothing here passes or fails on a time.
//   node scripts/bench.mjs [--no-build] [--runs N] [--before DIR] [--full-week]
import { spawnSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const build = !args.includes('--no-build');
const runs = args.includes('--runs') ? args[args.indexOf('--runs') + 1] : '5';
const before = args.includes('--before') ? path.resolve(args[args.indexOf('--before') + 1]) : null;
const env = { ...process.env, NODE_PATH: `/usr/share/nodejs${process.env.NODE_PATH ? `:${process.env.NODE_PATH}` : ''}` };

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
  run('cmake', ['--build', '--preset', 'release', '-j2', '--target', 'th_bench', 'headless'], { stdio: ['ignore', 'ignore', 'inherit'] });
  run('bash', ['-c', 'source scripts/env.sh && build_web'], { stdio: ['ignore', 'ignore', 'inherit'] });
}

const rows = [];
const row = (figure, value) => rows.push([figure, value]);
const cores = os.availableParallelism?.() ?? os.cpus().length;
row('machine', `${cores} cores, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' / ')} at the start`);

// Native: the mean time per iteration of each benchmark.
const native = JSON.parse(run(path.join(repo, 'build/release/bench/th_bench'), ['--benchmark_format=json', '--benchmark_min_time=0.2']));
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
const web = JSON.parse(run('node', ['web/tests/bench.mjs', '--json', '--runs', runs, ...(before ? ['--before', before] : [])]));
const kb = (b) => `${(b / 1024).toFixed(1)} KiB`;
const ms = (v) => `${Math.round(v)} ms`;
for (const r of web.wire) row(`wire ${r.file}`, `${kb(r.br)} brotli (${kb(r.gzip)} gzip, ${kb(r.raw)} raw)`);
row('wire page (brotli, as served)', kb(web.wire.reduce((s, r) => s + r.br, 0)));
const startRow = (c) =>
  `FCP ${ms(c.fcp)}, first frame ${ms(c.firstFrame)}; own work ${ms(c.own)} (${Object.entries(c.stages).map(([k, v]) => `${k} ${Math.round(v)}`).join(', ')}); longest task ${ms(c.longest)}, blocking ${ms(c.blocking)} (to the first build press: ${ms(c.longestToPlay)}, ${ms(c.blockingToPlay)})`;
for (const [name, c] of Object.entries(web.start.after)) {
  row(`cold start, ${name}`, startRow(c));
  row(`first build press past the 6 s loading screen, ${name}`, ms(c.pressable));
}
const lh = (l) =>
  `score ${l.score}, FCP ${ms(l.fcp)}, LCP ${ms(l.lcp)}, TBT ${ms(l.tbt)}, speed index ${ms(l.si)}, longest task ${ms(l.longest)} ` +
  `(the page's own long tasks: longest ${ms(l.longestOwn)}, blocking ${ms(l.blockingOwn)}; longest unattributable ${ms(l.unattributed)})`;
row('Lighthouse 12.2.3 mobile (simulated 4x CPU, slow 4G)', lh(web.lighthouse.after));
for (const [name, f] of Object.entries(web.frames)) row(`frame at real speed, 4x CPU, ${name}`, `p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms (${f.frames} frames), ${f.calls} draw calls`);
for (const [name, c] of Object.entries(web.idle.after))
  for (const cpu of ['1', '4']) row(`idle main thread, ${name}, ${cpu}x CPU`, `${c[cpu].ms.toFixed(0)} ms/s (${c[cpu].fps.toFixed(1)} frames/s, ${c[cpu].draws.toFixed(1)} drawn/s)`);
const built = web.building.after;
row('building at real speed, 4x CPU', `p50 ${built.p50.toFixed(2)} ms, p99 ${built.p99.toFixed(2)} ms (${built.frames} frames)`);
const m = web.memory;
row(`memory after ${Math.round(m.gameSeconds)} s of game time (run at 100x game speed)`, `JS heap ${kb(m.jsHeap)}, wasm ${kb(m.wasm)}, ${m.domNodes} DOM nodes`);

// The start-up targets, before and after, from this one run.
if (web.start.before) {
  const [b, a] = [web.start.before, web.start.after];
  const targets = [
    ['first contentful paint, 4x CPU', b['4x'].fcp, a['4x'].fcp, '≤ 300 ms'],
    ['first contentful paint, 4x CPU + slow 4G', b['4x slow 4G'].fcp, a['4x slow 4G'].fcp, '≤ 800 ms'],
    ["the page's own work, module ready to first frame, 4x CPU", b['4x'].own, a['4x'].own, '≤ 300 ms'],
    ['longest start-up task to the first frame, 4x CPU', b['4x'].longest, a['4x'].longest, '≤ 50 ms'],
    ['longest task to the first build press, 4x CPU', b['4x'].longestToPlay, a['4x'].longestToPlay, '≤ 50 ms'],
    ['blocking time to the first build press, 4x CPU', b['4x'].blockingToPlay, a['4x'].blockingToPlay, ''],
    ["the game's first frame, 4x CPU", b['4x'].firstFrame, a['4x'].firstFrame, ''],
    ['first build press past the 6 s loading screen, 4x CPU', b['4x'].pressable, a['4x'].pressable, ''],
    ['Lighthouse mobile: total blocking time', web.lighthouse.before.tbt, web.lighthouse.after.tbt, '≤ 200 ms'],
  ];
  console.log('| target | before | after | goal |');
  console.log('|---|---|---|---|');
  for (const [t, x, y, goal] of targets) console.log(`| ${t} | ${ms(x)} | ${ms(y)} | ${goal} |`);
  console.log(`| Lighthouse mobile: blocking time of the page's own long tasks | ${ms(web.lighthouse.before.blockingOwn)} | ${ms(web.lighthouse.after.blockingOwn)} | |`);
  console.log(`| Lighthouse mobile: performance score | ${web.lighthouse.before.score} | ${web.lighthouse.after.score} | ≥ 95 |`);
  const idleRow = (c, cpu) => `${c[cpu].ms.toFixed(0)} ms/s, ${c[cpu].draws.toFixed(1)} drawn/s`;
  for (const name of Object.keys(web.idle.after))
    for (const cpu of ['1', '4'])
      console.log(`| idle main thread, ${name}, ${cpu}x CPU | ${idleRow(web.idle.before[name], cpu)} | ${idleRow(web.idle.after[name], cpu)} | ${cpu === '4' ? '≤ 60 ms/s' : ''} |`);
  const hold = (b) => `${b.p99.toFixed(1)} ms (p50 ${b.p50.toFixed(1)})`;
  console.log(`| building at real speed, 4x CPU, p99 | ${hold(web.building.before)} | ${hold(built)} | ≤ 16.7 ms |`);
  console.log('');
}

const width = Math.max(...rows.map((r) => r[0].length));
console.log(`| ${'figure'.padEnd(width)} | value |`);
console.log(`|${'-'.repeat(width + 2)}|-------|`);
for (const [f, v] of rows) console.log(`| ${f.padEnd(width)} | ${v} |`);
