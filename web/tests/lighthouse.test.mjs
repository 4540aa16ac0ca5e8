// Lighthouse's accessibility score, in both languages: 100 on the first screen in each of three
// runs (the consent window is up at the first paint of a first start, where a nameless dialog
// once cost points in some runs and not others), and 100 on the main screen and every window of
// a player past the tutorial. Lighthouse drives a Chromium of its own (Debian's, through
// puppeteer-core, both installed with it) on the page the runner serves.
import net from 'node:net';
import { test, assert } from './harness.mjs';
import { BY_OPERATION, BY_RECORD } from './screens.mjs';

const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
// Chromium refuses to run as root with its sandbox (Playwright adds this flag by itself).
const ROOT_FLAGS = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
const RUNS = 3;
const CONFIG = { extends: 'lighthouse:default', settings: { onlyCategories: ['accessibility'], formFactor: 'mobile' } };
const PAST_TUTORIAL = JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, Money: { float: 5000 } });

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

// The score and the audits that failed, as one line each.
function findings(where, lhr) {
  const score = Math.round((lhr.categories.accessibility.score ?? 0) * 100);
  const failed = Object.values(lhr.audits)
    .filter((a) => a.score === 0 && a.scoreDisplayMode === 'binary')
    .map((a) => a.id);
  return score === 100 ? [] : [`${where}: ${score} (${failed.join(', ')})`];
}

// A phone page in the given language, with a save (or none) and the test knobs.
async function phonePage(browser, language, save) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
  });
  await page.evaluateOnNewDocument(
    (lang, s) => {
      Object.defineProperty(navigator, 'language', { get: () => lang });
      Object.defineProperty(navigator, 'languages', { get: () => [lang] });
      window.__twoHousesTest = { timescale: 8 };
      if (s && !localStorage.getItem('twohouses.save')) localStorage.setItem('twohouses.save', s);
    },
    language,
    save,
  );
  return page;
}

const ready = (page) =>
  page.waitForFunction(
    () => window.__twoHouses?.ready && window.__twoHouses.element('LoadingMenu')?.closest('[hidden]'),
    { timeout: 30_000 },
  );

test(
  'Lighthouse accessibility is 100 on the first screen and every window, in both languages',
  async ({ baseUrl }) => {
    const { navigation, snapshot } = await import('lighthouse');
    const { launch } = await import('chrome-launcher');
    const puppeteer = (await import('puppeteer-core')).default;
    const faults = [];
    const chrome = await launch({
      chromePath: CHROMIUM,
      port: await freePort(),
      chromeFlags: [
        '--headless=new',
        '--no-first-run',
        '--disable-background-networking',
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        ...ROOT_FLAGS,
      ],
    });
    try {
      const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${chrome.port}` });
      for (const language of ['en-US', 'ru-RU']) {
        for (let run = 1; run <= RUNS; ++run) {
          // A first start each time: a fresh context has no save.
          const context = await browser.createBrowserContext();
          const page = await phonePage(context, language, null);
          const result = await navigation(page, baseUrl, { config: CONFIG, flags: { logLevel: 'error' } });
          faults.push(...findings(`${language} first screen, run ${run}`, result.lhr));
          await context.close();
        }
        const context = await browser.createBrowserContext();
        const page = await phonePage(context, language, PAST_TUTORIAL);
        await page.goto(baseUrl);
        await ready(page);
        const shot = async (where) =>
          faults.push(
            ...findings(
              `${language} ${where}`,
              (await snapshot(page, { config: CONFIG, flags: { logLevel: 'error' } })).lhr,
            ),
          );
        await shot('main screen');
        for (const [name, open, close] of BY_OPERATION) {
          await page.evaluate((op) => window.__twoHouses.invoke(op), open);
          await new Promise((r) => setTimeout(r, 300));
          await shot(name);
          await page.evaluate((op) => window.__twoHouses.invoke(op), close);
        }
        for (const [name, flag, inside = []] of BY_RECORD) {
          const show = (on) =>
            page.evaluate(
              (n, f, ins, v) => {
                const r = window.__twoHouses.renderer;
                const id = (x) => r.find(x).id;
                r.apply([
                  f ? { id: id(n), animator: { [f]: v } } : { id: id(n), active: v },
                  ...ins.map((x) => ({ id: id(x), active: v })),
                ]);
              },
              name,
              flag,
              inside,
              on,
            );
          await show(true);
          await new Promise((r) => setTimeout(r, 300));
          await shot(`${name} ${inside.join(' ')}`);
          await show(false);
        }
        await context.close();
      }
      await browser.disconnect();
    } finally {
      await chrome.kill();
    }
    assert.deepEqual(faults, []);
  },
  { timeout: 600_000 },
);
