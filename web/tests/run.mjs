// Browser test runner: serves the built page (web/dist) with our static server on a free
// loopback port, starts Debian's Chromium through playwright-core and runs every registered test.
//   node web/tests/run.mjs [name-filter...]
// BASE_URL=http://127.0.0.1:8080/ uses a server that is already running instead.
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { registry, PHONE } from './harness.mjs';
import { serve } from '../../scripts/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(here, '..');
const repoDir = path.resolve(webDir, '..');
const failDir = path.join(repoDir, 'build', 'browser-tests');
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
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

async function startServer() {
  if (process.env.BASE_URL) return { baseUrl: process.env.BASE_URL, stop: () => {} };
  if (!existsSync(path.join(webDir, 'dist', 'index.html'))) throw new Error('web/dist is not built (run ./test or vite build)');
  const server = await serve({ root: path.join(webDir, 'dist') });
  const { port } = server.address();
  return {
    baseUrl: `http://127.0.0.1:${port}/`,
    stop: () => {
      server.close();
      server.closeAllConnections?.();
    },
  };
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what} timed out after ${ms / 1000} s`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

async function main() {
  const filters = process.argv.slice(2);
  const files = readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort();
  for (const f of files) await import(pathToFileURL(path.join(here, f)).href);
  const tests = registry.filter((t) => filters.length === 0 || filters.some((f) => t.name.includes(f)));

  let passed = 0;
  let failed = 0;
  const server = await startServer();
  let browser;
  try {
    browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
    for (const t of tests) {
      const contexts = [];
      const pages = [];
      const track = (page) => {
        page.log = [];
        page.on('console', (m) => page.log.push(`console.${m.type()}: ${m.text()}`));
        page.on('pageerror', (e) => page.log.push(`pageerror: ${e.stack ?? e}`));
        pages.push(page);
        return page;
      };
      const newPhonePage = async (options = {}) => {
        const context = await browser.newContext({ ...PHONE, ...options });
        contexts.push(context);
        return track(await context.newPage());
      };
      // Another tab beside `page`, sharing its storage.
      const newTab = async (page) => track(await page.context().newPage());
      // Opens the game in a fresh phone context (or in `page`) and waits until it runs, shows
      // that another tab runs it, or failed visibly. knobs: the page's test knobs (timescale...).
      const openGame = async ({ query = '', page = null, context = {}, init = null, knobs = null } = {}) => {
        page ??= await newPhonePage(context);
        if (knobs) await page.addInitScript((k) => (window.__twoHousesTest = k), knobs);
        // init: a function run before the page's scripts, or [function, argument].
        if (init) await (Array.isArray(init) ? page.addInitScript(init[0], init[1]) : page.addInitScript(init));
        await page.goto(new URL(query ? `?${query}` : '', server.baseUrl).href);
        await page.waitForFunction(
          () => window.__twoHouses?.ready || window.__twoHouses?.elsewhere || !document.getElementById('fatal')?.hidden,
          null,
          { timeout: 30_000 },
        );
        const fatalText = await page.evaluate(() => document.getElementById('fatal').textContent);
        if (fatalText) throw new Error(`the game failed to start: ${fatalText}`);
        return page;
      };
      try {
        await withTimeout(Promise.resolve(t.fn({ browser, baseUrl: server.baseUrl, openGame, newPhonePage, newTab })), t.timeout, t.name);
        passed++;
        console.log(`PASS ${t.name}`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${t.name}\n  ${String(e?.stack ?? e).split('\n').join('\n  ')}`);
        for (const [i, page] of pages.entries()) {
          for (const line of page.log.slice(-30)) console.log(`  | ${line}`);
          try {
            mkdirSync(failDir, { recursive: true });
            const file = path.join(failDir, `${t.name.replace(/[^\w.-]+/g, '_')}-${i}.png`);
            await page.screenshot({ path: file });
            console.log(`  screenshot: ${path.relative(repoDir, file)}`);
          } catch {
            /* page already gone */
          }
        }
      } finally {
        for (const c of contexts) await c.close().catch(() => {});
      }
    }
  } finally {
    await browser?.close().catch(() => {});
    server.stop();
  }
  if (tests.length === 0) {
    console.log('no browser test matched');
    failed++;
  }
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((e) => {
  console.log(`FAIL runner\n  ${e?.stack ?? e}`);
  console.log('browser: 0 passed, 1 failed');
  process.exitCode = 1;
});
