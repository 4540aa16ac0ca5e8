import { test, assert, until, differingShare } from './harness.mjs';

// The HTML alone draws the loading screen, before the game's stylesheet or any script of the
// game has arrived, and shows nothing else until the stylesheet is in; the game's own loading
// screen then replaces it with no visible change, in the language the game picks.
test("boot: the first paint is the loading screen from the HTML alone, in the game's language, and the game's own replaces it unchanged", async ({
  openGame,
  newPhonePage,
}) => {
  for (const [locale, lang, title] of [
    ['en-US', 'en', 'Two Houses'],
    ['ru-RU', 'ru', 'Два дома'],
    ['uk-UA', 'ru', 'Два дома'],
  ]) {
    const page = await newPhonePage({ locale });
    let release;
    const held = new Promise((r) => (release = r));
    for (const file of ['**/wasm/twohouses.js', '**/assets/*.css'])
      await page.route(file, async (route) => {
        await held;
        await route.continue();
      });
    const save = JSON.stringify({ AgreementInt: { int: 1 } });
    await page.addInitScript((s) => localStorage.setItem('twohouses.save', s), save);
    const opened = openGame({ page, knobs: { manual: true, seed: 1 } });
    opened.catch(() => {}); // awaited below
    await until(page, () => document.getElementById('boot')?.checkVisibility());
    await page.evaluate(() => document.fonts.ready);
    const boot = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      text: document.getElementById('boot').innerText,
      started: !!window.__twoHouses?.startup?.module,
      sheets: [...document.styleSheets].filter((s) => s.href).length,
      parsedOn: !!document.getElementById('scene'),
    }));
    assert.equal(boot.started, false, `${locale}: the game's module ran before the first look`);
    assert.equal(boot.sheets, 0, `${locale}: the game's stylesheet was in before the first look`);
    assert.equal(
      boot.parsedOn,
      false,
      `${locale}: the page's elements after the loading screen were there before its stylesheet`,
    );
    assert.equal(boot.lang, lang, `${locale}: language of the page before the game`);
    assert.ok(
      boot.text.includes(title) && !boot.text.includes(lang === 'ru' ? 'Two Houses' : 'Два дома'),
      `${locale}: the loading screen reads ${JSON.stringify(boot.text)}`,
    );
    const before = await page.screenshot();

    release();
    await opened;
    assert.equal(
      await page.evaluate(() => document.getElementById('boot')),
      null,
      `${locale}: the HTML's loading screen is still there`,
    );
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang, `${locale}: language the game picked`);
    const after = await page.screenshot();
    const share = await differingShare(page, before, after);
    assert.ok(
      share < 0.002,
      `${locale}: ${(share * 100).toFixed(2)} % of the screen changed when the game's loading screen took over`,
    );
    await page.context().close();
  }
});
