// Installable and playable offline: the manifest and its icons, the service worker that keeps
// the game's files, a start with no network, a new build taken at the next start with the save
// left alone, a build kept only whole, a first visit that fetches each file once, and a start
// that recovers by itself from a damaged kept file.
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
    localStorage.setItem(
      'twohouses.save',
      JSON.stringify({ ObuchClick: { int: 50 }, AgreementInt: { int: 1 }, Lvl: { int: 4 }, Money: { float: 777 } }),
    );
};

// The build the worker of this page was made for, once it is the active one.
const activeWorker = (page) =>
  until(page, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg?.active?.state === 'activated' ? reg.active.scriptURL : null;
  });

async function waitReady(page) {
  await page.waitForFunction(() => window.__twoHouses?.ready || !document.getElementById('fatal')?.hidden, null, {
    timeout: 30_000,
  });
  assert.equal(await page.evaluate(() => document.getElementById('fatal').textContent), '');
}

test('install: the manifest in both languages, its icons, and an offline start that plays', async ({ openGame }) => {
  const page = await openGame({ init: seedSave, knobs: { timescale: 20 } });
  const m = await page.evaluate(async () => {
    const get = async (u) => (await fetch(u)).json();
    return {
      link: document.querySelector('link[rel=manifest]').getAttribute('href'),
      en: await get('manifest.json'),
      ru: await get('manifest.ru.json'),
    };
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
    for (const want of ['192x192', '512x512'])
      assert.ok(
        pngs.some((i) => i.sizes === want && i.purpose === 'any'),
        want,
      );
    assert.ok(pngs.some((i) => i.purpose === 'maskable'));
    const sizes = await page.evaluate(
      (icons) =>
        Promise.all(
          icons.map(async (i) => {
            const bmp = await createImageBitmap(await (await fetch(i.src)).blob());
            return `${bmp.width}x${bmp.height}`;
          }),
        ),
      pngs,
    );
    assert.deepEqual(
      sizes,
      pngs.map((i) => i.sizes),
    );
  }

  await activeWorker(page);
  await playing(page);
  assert.equal(await field(page, 'Lvl'), 4);
  const saved = await page.evaluate((k) => localStorage.getItem(k), SAVE);

  await page.context().setOffline(true);
  await page.reload();
  await waitReady(page);
  assert.ok(
    await page.evaluate(() => !!navigator.serviceWorker.controller),
    'the offline start is served by the worker',
  );
  await playing(page);
  // It plays: the progress is the save's, and the income tick pays.
  assert.equal(await field(page, 'Lvl'), 4);
  const coins = await field(page, 'Money');
  await until(page, (c) => window.__twoHouses.field('Money') > c, coins);
  assert.ok(JSON.parse(saved).Lvl.int === 4);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

// A copy of the built page that a test can rebuild, served by its own server, which logs every
// answer ({ path, status, bytes }). compressed: keep the build's compressed copies (as served);
// without them every change is served as it is.
async function builtCopy({ compressed = false } = {}) {
  const root = mkdtempSync(path.join(os.tmpdir(), 'th-build-'));
  cpSync(path.join(webDir, 'dist'), root, { recursive: true });
  const drop = (dir) => {
    for (const e of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) drop(full);
      else if (/\.(br|gz)$/.test(e.name)) rmSync(full);
    }
  };
  if (!compressed) drop(root);
  const wasmFile = path.join(root, 'wasm', 'twohouses.wasm');
  const wasm = readFileSync(wasmFile);
  // A new build: another page and, with `wasmMark`, a module with another custom section at its end.
  const rebuild = (marker, { wasmMark = null } = {}) => {
    const index = path.join(root, 'index.html');
    const html = readFileSync(index, 'utf8').replace(/<meta name="th-build"[^>]*>/, '');
    writeFileSync(index, html.replace('<head>', `<head><meta name="th-build" content="${marker}">`));
    if (wasmMark !== null) writeFileSync(wasmFile, Buffer.concat([wasm, Buffer.from([0, 3, 2, 0x74, wasmMark])]));
    writeFileSync(path.join(root, 'sw.js'), readFileSync(path.join(webDir, 'public', 'sw.js')));
    return writeWorker(root);
  };
  const build = rebuild('1');
  const log = [];
  const server = await serve({ root });
  server.on('request', (req, res) => {
    let bytes = 0;
    const writeHead = res.writeHead;
    res.writeHead = (status, headers) => {
      bytes = Number(headers?.['Content-Length'] ?? 0);
      return writeHead.call(res, status, headers);
    };
    res.on('finish', () => log.push({ path: req.url.split('?')[0], status: res.statusCode, bytes }));
  });
  return {
    root,
    build,
    rebuild,
    log,
    wasmFile,
    url: `http://127.0.0.1:${server.address().port}/`,
    close() {
      server.close();
      server.closeAllConnections?.();
      rmSync(root, { recursive: true, force: true });
    },
  };
}

const shownBuild = (p) => p.evaluate(() => document.querySelector('meta[name=th-build]')?.content);
const activeVersion = (context) =>
  Promise.all(
    context
      .serviceWorkers()
      .map((w) =>
        w.evaluate(() => (self.serviceWorker?.state === 'activated' ? BUILD.version : null)).catch(() => null),
      ),
  );

// Asks for the worker on the server now and says how its install ended: 'installed' (waiting for
// the old build's pages to close) or 'redundant' (refused).
const updateOutcome = (page) =>
  page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    const ended = new Promise((resolve) =>
      reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        w.addEventListener('statechange', () => ['installed', 'redundant'].includes(w.state) && resolve(w.state));
      }),
    );
    await reg.update();
    return ended;
  });

// Waits until the page runs the game or shows why not, across the reloads it makes by itself:
// '' once it plays, else the failure's details (the player sees only the fatal texts' line).
async function settled(page, timeout = 45_000) {
  const end = Date.now() + timeout;
  for (;;) {
    try {
      await page.waitForFunction(() => window.__twoHouses?.ready || !document.getElementById('fatal')?.hidden, null, {
        timeout: Math.max(1, end - Date.now()),
      });
      return page.evaluate(() => window.__twoHouses?.fatal ?? document.getElementById('fatal').textContent);
    } catch (e) {
      if (Date.now() >= end || !/context was destroyed|navigation/i.test(String(e?.message))) throw e;
    }
  }
}

test('install: a new build is fetched in the background and its files are used from the next start', async ({
  newPhonePage,
}) => {
  const copy = await builtCopy();
  const { url } = copy;
  const first = copy.build.version;
  try {
    const page = await newPhonePage();
    const context = page.context();
    await page.addInitScript(seedSave);
    const build = shownBuild;
    const workerVersion = () => activeVersion(context);

    await page.goto(url);
    await waitReady(page);
    await activeWorker(page);
    assert.equal(await build(page), '1');
    await playing(page);
    await page.evaluate(() => window.__twoHouses.flush());
    const save = await page.evaluate((k) => localStorage.getItem(k), SAVE);
    await page.close();

    const second = copy.rebuild('2').version;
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
    for (let i = 0; i < 100 && !(await workerVersion()).includes(second); ++i)
      await new Promise((r) => setTimeout(r, 100));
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
    copy.close();
  }
});

test("install: a first visit fetches each file once; the worker opens the game only at the page's own addresses", async ({
  newPhonePage,
}) => {
  const copy = await builtCopy({ compressed: true });
  try {
    const page = await newPhonePage();
    await page.addInitScript(seedSave);
    await page.goto(copy.url);
    await waitReady(page);
    await activeWorker(page);
    // The install took what the page had loaded: no file crossed the network twice, and the
    // images only an installer asks for did not cross it at all.
    const bodies = new Map();
    for (const r of copy.log) if (r.status === 200) bodies.set(r.path, (bodies.get(r.path) ?? 0) + 1);
    const twice = [...bodies].filter(([, n]) => n > 1).map(([p]) => p);
    assert.deepEqual(twice, []);
    for (const f of copy.build.files) assert.equal(bodies.has(`/${f.path}`), !f.onUse, f.path);
    const keys = await page.evaluate(async () =>
      (await (await caches.open((await caches.keys())[0])).keys()).map((r) => new URL(r.url).pathname).sort(),
    );
    assert.deepEqual(
      keys,
      copy.build.files
        .filter((f) => !f.onUse)
        .map((f) => `/${f.path}`)
        .sort(),
    );
    const wire = copy.log.reduce((sum, r) => sum + r.bytes, 0);
    console.log(`  a first visit: ${copy.log.length} answers, ${(wire / 1024).toFixed(1)} KiB of bodies`);
    // An installer's image is kept once asked for.
    await page.evaluate(() => fetch('icons/icon-192.png').then((r) => r.arrayBuffer()));
    await until(
      page,
      async () =>
        !!(await (
          await caches.open((await caches.keys())[0])
        ).match(new URL('icons/icon-192.png', location.href).href)),
    );

    // Offline, so the worker alone answers: the page's own addresses are the game, any other
    // address is that file, or nothing.
    await page.context().setOffline(true);
    const other = await page.context().newPage();
    await other.goto(`${copy.url}manifest.json`);
    assert.equal(JSON.parse(await other.evaluate(() => document.body.innerText)).name, 'Two Houses');
    assert.equal(await other.evaluate(() => !!document.getElementById('ui')), false);
    // (The first tab holds the game, so these say it is open there.)
    for (const address of ['?from=home', 'index.html']) {
      await other.goto(copy.url + address);
      await until(other, () => window.__twoHouses?.ready || window.__twoHouses?.elsewhere);
    }
    await assert.rejects(other.goto(`${copy.url}no/such/page`), /ERR_INTERNET_DISCONNECTED|ERR_FAILED/);
  } finally {
    copy.close();
  }
});

test(
  'install: a half-uploaded module while a new build installs keeps the old build, and the new one installs once whole',
  async ({ newPhonePage }) => {
    const copy = await builtCopy();
    try {
      const page = await newPhonePage();
      const context = page.context();
      await page.addInitScript(seedSave);
      await page.goto(copy.url);
      await waitReady(page);
      await activeWorker(page);
      await playing(page);

      // The new build's module is on the server only in part, sent with 200 as if whole.
      const second = copy.rebuild('2', { wasmMark: 1 }).version;
      const whole = readFileSync(copy.wasmFile);
      writeFileSync(copy.wasmFile, whole.subarray(0, whole.length >> 1));
      assert.equal(await updateOutcome(page), 'redundant');
      assert.deepEqual(await page.evaluate(() => caches.keys()), [`twohouses-files-${copy.build.version}`]);
      await page.close();
      // Every start meanwhile is the old build, whole, and plays.
      for (let i = 0; i < 2; ++i) {
        const next = await context.newPage();
        await next.goto(copy.url);
        assert.equal(await settled(next), '');
        assert.equal(await shownBuild(next), '1');
        await playing(next);
        await next.close();
      }

      // Whole again: the new build installs, and the start after the old pages are gone is it.
      writeFileSync(copy.wasmFile, whole);
      const probe = await context.newPage();
      await probe.goto(copy.url);
      await settled(probe);
      assert.equal(await updateOutcome(probe), 'installed');
      await probe.close();
      for (let i = 0; i < 100 && !(await activeVersion(context)).includes(second); ++i)
        await new Promise((r) => setTimeout(r, 100));
      const last = await context.newPage();
      await last.goto(copy.url);
      assert.equal(await settled(last), '');
      assert.equal(await shownBuild(last), '2');
      await playing(last);
      assert.equal(await field(last, 'Lvl'), 4);
    } finally {
      copy.close();
    }
  },
  { timeout: 120_000 },
);

test(
  'install: a start that fails on a damaged kept module fetches the files again by itself, once',
  async ({ newPhonePage }) => {
    const copy = await builtCopy();
    // The kept module, cut short where it lies in the worker's cache.
    const damageKept = (p) =>
      p.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        const url = new URL('wasm/twohouses.wasm', location.href).href;
        const bytes = await (await cache.match(url)).arrayBuffer();
        await cache.put(
          url,
          new Response(bytes.slice(0, bytes.byteLength >> 1), { headers: { 'Content-Type': 'application/wasm' } }),
        );
      });
    const keptSize = (p) =>
      p.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        const kept = await cache.match(new URL('wasm/twohouses.wasm', location.href).href);
        return kept ? (await kept.arrayBuffer()).byteLength : null;
      });
    try {
      const page = await newPhonePage();
      const context = page.context();
      await page.addInitScript(seedSave);
      await page.goto(copy.url);
      await waitReady(page);
      await activeWorker(page);
      await playing(page);
      const whole = readFileSync(copy.wasmFile);
      await damageKept(page);
      await page.close();

      // The next start fails to compile, asks for the files again, and plays on whole ones.
      const next = await context.newPage();
      await next.goto(copy.url);
      assert.equal(await settled(next), '');
      await playing(next);
      assert.equal(await field(next, 'Lvl'), 4);
      assert.equal(await keptSize(next), whole.length);

      // With the server's copy damaged too, the files are fetched once more and the failure shown:
      // no start over without end.
      // (The browser's HTTP cache, where a good copy would be found, is emptied.)
      await damageKept(next);
      await (await context.newCDPSession(next)).send('Network.clearBrowserCache');
      await next.close();
      writeFileSync(copy.wasmFile, whole.subarray(0, whole.length >> 1));
      const broken = await context.newPage();
      let loads = 0;
      broken.on('load', () => ++loads);
      await broken.goto(copy.url);
      assert.match(await settled(broken), /^The game module could not start: /);
      assert.equal(loads, 2);
      // Once the server's file is whole, a start plays again (from the network, the cache being dropped).
      writeFileSync(copy.wasmFile, whole);
      await broken.reload();
      assert.equal(await settled(broken), '');
    } finally {
      copy.close();
    }
  },
  { timeout: 120_000 },
);
