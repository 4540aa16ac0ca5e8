// Every figure in one table: the native benchmarks (build/release), the balance simulator's
// week in the headless host, and the browser measurements of the built page (web/dist: bytes
// on the wire per file, cold start at 1x and 4x CPU, frame p50/p99). Figures only: nothing here
// passes or fails on a time.
//   node scripts/bench.mjs [--no-build] [--runs N]
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const build = !args.includes('--no-build');
const runs = args.includes('--runs') ? args[args.indexOf('--runs') + 1] : '5';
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

// Native: the mean time per iteration of each benchmark.
const native = JSON.parse(run(path.join(repo, 'build/release/bench/th_bench'), ['--benchmark_format=json', '--benchmark_min_time=0.2']));
for (const b of native.benchmarks) {
  const extra = Object.entries(b)
    .filter(([k]) => ['nodes', 'bytes', 'bytes_per_frame'].includes(k))
    .map(([k, v]) => `, ${k} ${Math.round(v)}`)
    .join('');
  row(`native ${b.name}`, `${b.real_time.toFixed(b.real_time < 10 ? 2 : 0)} ${b.time_unit}${extra}`);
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
  row(label, `${s.toFixed(2)} s (${JSON.parse(out.split('\n')[0]).hash})`);
}

// Browser.
const web = JSON.parse(run('node', ['web/tests/bench.mjs', '--json', '--runs', runs]));
const kb = (b) => `${(b / 1024).toFixed(1)} KiB`;
for (const r of web.wire) row(`wire ${r.file}`, `${kb(r.br)} brotli (${kb(r.gzip)} gzip, ${kb(r.raw)} raw)`);
row('wire page (brotli, as served)', kb(web.wire.reduce((s, r) => s + r.br, 0)));
for (const cpu of ['1', '4']) {
  const s = web.start[cpu];
  row(`cold start to first frame, ${cpu}x CPU`, `${s.firstFrame.toFixed(0)} ms (${Object.entries(s).filter(([k]) => k !== 'firstFrame').map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ')})`);
}
for (const [name, f] of Object.entries(web.frames)) row(`frame at 4x CPU, ${name}`, `p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms (${f.frames} frames), ${f.calls} draw calls`);
for (const [name, c] of Object.entries(web.idle))
  for (const cpu of ['1', '4']) row(`idle main thread, ${name}, ${cpu}x CPU`, `${c[cpu].ms.toFixed(0)} ms/s (${c[cpu].fps.toFixed(1)} frames/s, ${c[cpu].draws.toFixed(1)} drawn/s)`);
row('building at real speed, 4x CPU', `p50 ${web.building.p50.toFixed(2)} ms, p99 ${web.building.p99.toFixed(2)} ms (${web.building.frames} frames)`);

const width = Math.max(...rows.map((r) => r[0].length));
console.log(`| ${'figure'.padEnd(width)} | value |`);
console.log(`|${'-'.repeat(width + 2)}|-------|`);
for (const [f, v] of rows) console.log(`| ${f.padEnd(width)} | ${v} |`);
