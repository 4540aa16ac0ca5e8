// The committed content JSON is the generator's output: content/tools/generate.mjs writes a copy
// into a scratch folder and every file of content/game and content/small must match it byte for
// byte (a hand edit, or a generator change committed without its output, fails here).
//   node tests/scripts/content_generated_test.mjs
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = join(dirname(fileURLToPath(import.meta.url)), '../..');
const scratch = mkdtempSync(join(process.env.TMPDIR || tmpdir(), 'th_content_'));
const problems = [];
try {
  const run = spawnSync(process.execPath, [join(repo, 'content/tools/generate.mjs'), scratch], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`content/tools/generate.mjs failed (${run.status}):\n${run.stderr}`);
  for (const set of ['game', 'small']) {
    const committed = readdirSync(join(repo, 'content', set)).sort();
    const written = readdirSync(join(scratch, set)).sort();
    for (const f of written.filter((f) => !committed.includes(f)))
      problems.push(`content/${set}/${f} is written by the generator but not committed`);
    for (const f of committed.filter((f) => !written.includes(f)))
      problems.push(`content/${set}/${f} is committed but the generator does not write it`);
    for (const f of written.filter((f) => committed.includes(f))) {
      const a = readFileSync(join(repo, 'content', set, f));
      const b = readFileSync(join(scratch, set, f));
      if (a.equals(b)) continue;
      let at = 0;
      while (at < a.length && a[at] === b[at]) at++;
      const around = (buf) => JSON.stringify(buf.subarray(Math.max(0, at - 40), at + 40).toString('utf8'));
      problems.push(
        `content/${set}/${f} differs from the generator's output at byte ${at}:\n  committed ${around(a)}\n  generated ${around(b)}`,
      );
    }
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
if (problems.length) {
  for (const p of problems) console.error(p);
  console.error('run `node content/tools/generate.mjs` and commit its output (edit the generator, not the JSON)');
  process.exit(1);
}
console.log('content: the committed JSON is what content/tools/generate.mjs writes');
