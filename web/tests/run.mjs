// Browser test runner: runs every web/tests/*.test.mjs under @playwright/test
// (playwright.config.mjs: parallel workers, Debian's Chromium, the built page served on a free
// loopback port) and ends with "browser: N passed, N failed"; non-zero exit on any failure.
//   node web/tests/run.mjs [name-filter...] [--playwright-option...]
// A filter keeps the tests whose name (or file) contains it; options starting with "-" go to
// Playwright as they are (--workers=1, --trace=on). BASE_URL=http://127.0.0.1:8080/ tests a
// server that is already running; TH_BROWSER_WORKERS=N sets the number of workers.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const here = import.meta.dirname;
const args = process.argv.slice(2);
const filters = args.filter((a) => !a.startsWith('-'));
const options = args.filter((a) => a.startsWith('-'));

let cli;
try {
  cli = createRequire(path.join(here, '..', 'package.json')).resolve('@playwright/test/cli');
} catch {
  console.log('FAIL runner\n  @playwright/test is not installed (run scripts/setup.sh)');
  console.log('browser: 0 passed, 1 failed');
  process.exit(1);
}

const child = spawn(process.execPath, [cli, 'test', '--config', path.join(here, 'playwright.config.mjs'), ...options], {
  stdio: 'inherit',
  env: { ...process.env, TH_BROWSER_FILTERS: JSON.stringify(filters) },
});
// Ctrl-C reaches the child through the terminal; its end is ours.
process.on('SIGINT', () => {});
child.on('exit', (code, signal) => process.exit(code ?? (signal ? 1 : 0)));
