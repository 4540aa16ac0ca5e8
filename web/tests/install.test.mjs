// Installable and playable offline: the manifest and its icons, the service worker that keeps
// the game's files, a start with no network, and a new build taken at the next start with the
// save left alone.
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert, until, playing, field } from './harness.mjs';
import { serve } from '../../scripts/serve.mjs';
import { writeWorker } from '../tools/worker.mjs';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const SAVE = 'twohouses.save';
// Past the tutorial, with some progress of the player's own.
const seedSave = () => {
  if (!localStorage.getItem('twohouses.save'))
    localStorage.setItem('twohouses.save', JSON.stringify({ ObuchClick: { int: 50 }, AgreementInt: { int: 1 }, Lvl: { int: 4 }, Money: { float: 777 } }));
};

// The build the worker of this page was made for, once it is the active one.
const activeWorker = (page) =>
  until(page, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg?.active?.state === 'activated' ? reg.active.scriptURL : null;
  });

async function waitReady(page) {
  await page.waitForFunction(() => window.__twoHouses?.ready || !document.getElementById('fatal')?.hidden, null, { timeout: 30_000 });
  assert.equal(await page.evaluate(() => document.getElementById('fatal').textContent), '');
}

test('install: the manifest in both languages, its icons, and an offline start that plays', async ({ openGame }) => {
  const page = await openGame({ init: seedSave, knobs: { timescale: 20 } });
  const m = await page.evaluate(async () => {
    const get = async (u) => (await fetch(u)).json();
    return { link: document.querySelector('link[rel=manifest]').getAttribute('href'), en: await get('manifest.json'), ru: await get('manifest.ru.json') };
  });
  assert.equal(m.link, 'manifest.json');
  assert.equal(m.en.name, 'Two Houses');
  assert.equal(m.ru.name, 'Два дома');
  assert.equal(m.ru.lang, 'ru');
  for (const doc of [m.en, m.ru]) {
    assert.equal(doc.id, './');
    assert.equal(doc.display, 'standalone');
    assert.equal(doc.orientation, 'portrait');
    assert.match(doc.theme_color, /^#[0-9a-f]{6}$/);
    // Installability: a 192 and a 512 PNG, and a maskable one, each as large as it says.
    const pngs = doc.icons.filter((i) => i.type === 'image/png');
    for (const want of ['192x192', '512x512']) assert.ok(pngs.some((i) => i.sizes === want && i.purpose === 'any'), want);
    assert.ok(pngs.some((i) => i.purpose === 'maskable'));
    const sizes = await page.evaluate(
      (icons) => Promise.all(icons.map(async (i) => {
        const bmp = await createImageBitmap(await (await fetch(i.src)).blob());
        return `${bmp.width}x${bmp.height}`;
      })),
      pngs,
    );
    assert.deepEqual(sizes, pngs.map((i) => i.sizes));
  }

  await activeWorker(page);
  await playing(page);
  assert.equal(await field(page, 'Lvl'), 4);
  const saved = await page.evaluate((k) => localStorage.getItem(k), SAVE);

  await page.context().setOffline(true);
  await page.reload();
  await waitReady(page);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the offline start is served by the worker');
  await playing(page);
  // It plays: the progress is the save's, and the income tick pays.
  assert.equal(await field(page, 'Lvl'), 4);
  const coins = await field(page, 'Money');
  await until(page, (c) => window.__twoHouses.field('Money') > c, coins);
  assert.ok(JSON.parse(saved).Lvl.int === 4);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

test('install: a new build is fetched in the background and its files are used from the next start', async ({ newPhonePage }) => {
  // A copy of the built page that this test can rebuild; without compressed copies, so every
  // change is served as it is.
  const root = mkdtempSync(path.join(os.tmpdir(), 'th-build-'));
  cpSync(path.join(webDir, 'dist'), root, { recursive: true });
  const drop = (dir) => {
    for (const e of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) drop(full);
      else if (/\.(br|gz)$/.test(e.name)) rmSync(full);
    }
  };
  drop(root);
  const rebuild = (marker) => {
    const index = path.join(root, 'index.html');
    const html = readFileSync(index, 'utf8').replace(/<meta name="th-build"[^>]*>/, '');
    writeFileSync(index, html.replace('<head>', `<head><meta name="th-build" content="${marker}">`));
    writeFileSync(path.join(root, 'sw.js'), readFileSync(path.join(webDir, 'public', 'sw.js')));
    return writeWorker(root).version;
  };
  const first = rebuild('1');
  const server = await serve({ root });
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const page = await newPhonePage();
    const context = page.context();
    await page.addInitScript(seedSave);
    const build = (p) => p.evaluate(() => document.querySelector('meta[name=th-build]')?.content);
    const workerVersion = () =>
      Promise.all(context.serviceWorkers().map((w) => w.evaluate(() => (self.serviceWorker?.state === 'activated' ? BUILD.version : null)).catch(() => null)));

    await page.goto(url);
    await waitReady(page);
    await activeWorker(page);
    assert.equal(await build(page), '1');
    await playing(page);
    await page.evaluate(() => window.__twoHouses.flush());
    const save = await page.evaluate((k) => localStorage.getItem(k), SAVE);
    await page.close();

    const second = rebuild('2');
    assert.notEqual(second, first);
    // The start after the new build: served whole from the old build while the new one installs.
    const next = await context.newPage();
    await next.goto(url);
    await waitReady(next);
    assert.equal(await build(next), '1');
    await until(next, async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update().catch(() => {});
      return reg.waiting?.state === 'installed';
    });
    await next.close();

    // No page of the old build is left: the new worker takes over, and the next start is the new build.
    for (let i = 0; i < 100 && !(await workerVersion()).includes(second); ++i) await new Promise((r) => setTimeout(r, 100));
    const last = await context.newPage();
    await last.goto(url);
    await waitReady(last);
    assert.equal(await build(last), '2');
    await playing(last);
    // The save went through both updates untouched: the game read it as it was left.
    assert.equal(await field(last, 'Lvl'), 4);
    assert.ok(JSON.parse(save).Lvl.int === 4);
    assert.deepEqual(await last.evaluate(() => caches.keys()), [`twohouses-files-${second}`]);
  } finally {
    server.close();
    server.closeAllConnections?.();
    rmSync(root, { recursive: true, force: true });
  }
});
