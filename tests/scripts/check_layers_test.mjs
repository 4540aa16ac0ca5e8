// The layering check must fail on a tree that breaks the layering, naming every fault and
// nothing else: tests/fixtures/layers holds one include of each kind it must refuse beside ones
// it must let through (see the README there).
//   node tests/scripts/check_layers_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = join(dirname(fileURLToPath(import.meta.url)), '../..');
const run = spawnSync(process.execPath, [join(repo, 'scripts/check_layers.mjs'), join(repo, 'tests/fixtures/layers')], {
  encoding: 'utf8',
});

// Each fault as file:line and the include, in the check's words.
const expected = [
  'platform/clock.hpp:2: includes "core/main_script.hpp": platform/ may not include a higher layer (core/)',
  'platform/store.hpp:3: includes <core/saved.hpp>: platform/ may not include a higher layer (core/)',
  'core/main_script.hpp:4: includes "tapping/tap.hpp": core/ may not include a higher layer (tapping/)',
  'construction/steps.cpp:3: includes "tapping/tap.hpp": construction/ may not include another feature (tapping/)',
  'tapping/tap.hpp:2: includes "player.hpp": name it from the repository root',
  'hosts/native/headless.cpp:3: includes "hosts/web/main.hpp": hosts/native/ may not include another host (hosts/web/)',
  "rewards/prize.cpp:3: reaches into offline/'s state (offline.Dohod)",
].sort();
const found = run.stderr
  .split('\n')
  .filter((l) => /^[\w/]+\.(cpp|hpp|h):\d+: /.test(l))
  .map((l) => l.replace(/; (layers:|call what) .*$/, '').replace(/ \(platform\/, core\/, a feature or hosts\/\)$/, ''))
  .sort();

assert.equal(run.status, 1, `the check passed a tree that breaks the layering:\n${run.stderr}`);
assert.deepEqual(found, expected, `the check named other faults than the fixture's:\n${run.stderr}`);
assert.match(run.stderr, /\n6 includes against the layering\n/);
assert.match(run.stderr, /\n1 use of another feature's state\n/);
console.log(`check_layers: all ${expected.length} faults of the fixture found, nothing else`);
