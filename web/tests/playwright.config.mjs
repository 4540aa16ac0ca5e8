// The browser tests under @playwright/test: every web/tests/*.test.mjs, in parallel workers, in
// Debian's Chromium (never a downloaded browser), against the built page that
// playwright.setup.mjs serves. No retries: a test that fails now and then is a fault to fix.
// A failed test keeps its trace and a screenshot of each of its pages in build/browser-tests/.
// Start it through run.mjs, which also takes name filters.
import path from 'node:path';
import { defineConfig } from '@playwright/test';

const here = import.meta.dirname;
const repoDir = path.resolve(here, '..', '..');

// Each test drives its own Chromium pages, which draw on the CPU (SwiftShader): on a 15-core
// machine shared with builds, four at a time finish in about half the time of one without
// starving the timing of any.
const WORKERS = 4;

const CHROMIUM_FLAGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  // WebGL on the CPU: headless machines have no GPU.
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];

const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// Name filters from run.mjs: a test runs when its name contains any of them.
const filters = JSON.parse(process.env.TH_BROWSER_FILTERS ?? '[]');

export default defineConfig({
  testDir: here,
  testMatch: '*.test.mjs',
  fullyParallel: true,
  workers: Number(process.env.TH_BROWSER_WORKERS) || WORKERS,
  retries: 0,
  forbidOnly: true,
  timeout: 60_000,
  grep: filters.length ? new RegExp(filters.map(escape).join('|')) : undefined,
  globalSetup: path.join(here, 'playwright.setup.mjs'),
  outputDir: path.join(repoDir, 'build', 'browser-tests', 'results'),
  reporter: [[path.join(here, 'reporter.mjs')]],
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: { executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: CHROMIUM_FLAGS },
    trace: 'retain-on-failure',
    screenshot: 'only-on-failure',
  },
});
