// The same long scripted run on the page (wasm) and in the headless host (native) must leave the
// same saved values: their hashes are compared.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert } from './harness.mjs';

const repoDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const SCRIPT = path.join(repoDir, 'tests', 'hosts', 'long_run.script');
const FPS = 64; // frame lengths exact in binary: both hosts' clocks read the same seconds
const NOW = '2026-01-01T12:00:00';
const SEED = 7;

// The headless host: TH_HEADLESS (./test sets it to the build it has just made), or ./headless,
// which brings its own build up to date first.
function headless(args, input) {
  const cmd = process.env.TH_HEADLESS ? path.resolve(repoDir, process.env.TH_HEADLESS) : path.join(repoDir, 'headless');
  const r = spawnSync(cmd, args, { cwd: repoDir, input, encoding: 'utf8', timeout: 600_000 });
  if (r.status !== 0) throw new Error(`headless failed (${r.status}): ${r.stderr || r.error}`);
  return r.stdout
    .trim()
    .split('\n')
    .map((l) => JSON.parse(l));
}

// The script's commands as the headless host reads them: words, comments dropped.
function parse(script) {
  return script
    .split('\n')
    .map((l) => l.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean))
    .filter((w) => w.length > 0);
}

test(
  'determinism: the long run leaves the same store in the browser as natively',
  async ({ openGame }) => {
    const lines = parse(readFileSync(SCRIPT, 'utf8'));
    const start = lines.findIndex((w) => w[0] === 'start');
    const save = {};
    for (const [cmd, key, type, value] of lines.slice(0, start)) {
      assert.equal(cmd, 'set', 'only set lines may come before start');
      save[key] = { [type]: type === 'string' ? value : Number(value) };
    }
    const init = ([k, text]) => localStorage.setItem(k, text);
    const page = await openGame({
      init: [init, ['twohouses.save', JSON.stringify(save)]],
      knobs: { manual: true, clock: NOW, seed: SEED },
    });
    const system = await page.evaluate(() => ({
      lang: navigator.language.slice(0, 2),
      width: Math.round(innerWidth * devicePixelRatio),
      height: Math.round(innerHeight * devicePixelRatio),
    }));
    const web = await page.evaluate(
      ({ steps, fps }) => {
        const th = window.__twoHouses;
        const slot = (name) => {
          const entry = th.entry(name);
          if (!entry) throw new Error(`no node ${name}`);
          return entry;
        };
        const hashes = [];
        for (const [cmd, a, b] of steps) {
          if (cmd === 'advance') th.step(Math.round(Number(a) * fps), 1 / fps);
          else if (cmd === 'frames') th.step(Number(a), 1 / fps);
          else if (cmd === 'press' || cmd === 'release') {
            const node = slot(a);
            if (th.api.pointer(node.id, node.gen, cmd === 'press' ? 0 : 1, 0, 0) !== 0)
              throw new Error(`${cmd} ${a}: ${th.api.error()}`);
          } else if (cmd === 'click') {
            if (th.api.invoke(a, b === undefined ? 0 : 1, Number(b ?? 0)) !== 0)
              throw new Error(`click ${a}: ${th.api.error()}`);
          } else if (cmd === 'hash') hashes.push(th.storeHash());
          else throw new Error(`the page cannot play '${cmd}'`);
        }
        return { hashes, level: th.field('Lvl') };
      },
      { steps: lines.slice(start + 1), fps: FPS },
    );
    const native = headless(
      [
        '--fps',
        String(FPS),
        '--seed',
        String(SEED),
        '--now',
        NOW,
        '--lang',
        system.lang,
        '--platform',
        'android',
        '--screen',
        `${system.width}x${system.height}`,
      ],
      readFileSync(SCRIPT, 'utf8'),
    ).map((o) => o.hash);
    console.log(`  determinism: native ${native.join(' ')}, browser ${web.hashes.join(' ')}`);
    assert.ok(web.level >= 2, 'the run should reach a level-up');
    assert.equal(web.hashes.length, 1);
    assert.deepEqual(web.hashes, native);
  },
  { timeout: 600_000 },
);
