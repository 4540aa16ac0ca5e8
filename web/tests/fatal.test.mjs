import { test, assert, until } from './harness.mjs';

// When the game cannot go on, the player reads what happened in the game's language, and only
// that: the error's details (a message, a stack, an address) go to the console.
const TEXTS = {
  en: {
    load: 'The game could not start. Check your connection and reload the page.',
    start: 'The game could not start. Check your connection and reload the page.',
    stopped: 'The game stopped because of an error. Reload the page.',
  },
  ru: {
    load: 'Не удалось запустить игру. Проверьте интернет и обновите страницу.',
    start: 'Не удалось запустить игру. Проверьте интернет и обновите страницу.',
    stopped: 'Игра остановилась из-за ошибки. Обновите страницу.',
  },
};

// How each kind of failure is brought about: a module that does not arrive, a content pack that
// is not one, an error thrown inside a running frame.
const FAILURES = {
  load: async (page) => page.route('**/wasm/twohouses.js', (route) => route.abort()),
  start: async (page) =>
    page.route('**/wasm/content.pack', (route) => route.fulfill({ status: 200, body: 'not a content pack' })),
  stopped: async (page) => {
    await page.addInitScript(() => {
      // The first frame after the game is ready throws, with a stack of its own.
      const poll = setInterval(() => {
        const th = window.__twoHouses;
        if (!th?.ready || !th.renderer) return;
        clearInterval(poll);
        th.renderer.advance = function thrownOnPurpose() {
          throw new Error('a fault put in by the test');
        };
      }, 10);
    });
  },
};

test(
  "fatal: the page says what happened in the player's language, and the details go only to the console",
  async ({ newPhonePage }) => {
    for (const [locale, lang] of [
      ['en-US', 'en'],
      ['ru-RU', 'ru'],
    ]) {
      for (const kind of ['load', 'start', 'stopped']) {
        const what = `${locale}, ${kind}`;
        const page = await newPhonePage({ locale });
        const errors = [];
        page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
        await page.addInitScript(() =>
          localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 } })),
        );
        await FAILURES[kind](page);
        await page.goto(process.env.TH_BASE_URL ?? process.env.BASE_URL);
        await until(page, () => !document.getElementById('fatal').hidden);
        const shown = await page.evaluate(() => {
          const el = document.getElementById('fatal');
          return { text: el.innerText.trim(), lang: el.lang, boot: !!document.getElementById('boot') };
        });
        assert.equal(shown.text, TEXTS[lang][kind], `${what}: the page reads ${JSON.stringify(shown.text)}`);
        assert.equal(shown.lang, lang, `${what}: the message's language`);
        assert.equal(shown.boot, false, `${what}: the loading screen stayed under the message`);
        assert.ok(
          errors.some((e) =>
            e.startsWith(
              kind === 'load'
                ? 'The game module could not be loaded'
                : kind === 'start'
                  ? 'The game could not start'
                  : 'The game stopped',
            ),
          ),
          `${what}: the console has no details: ${errors.join(' | ')}`,
        );
        if (kind === 'stopped')
          assert.ok(
            errors.some((e) => e.includes('thrownOnPurpose')),
            `${what}: the console has no stack: ${errors.join(' | ')}`,
          );
        await page.context().close();
      }
    }
  },
  { timeout: 120_000 },
);
