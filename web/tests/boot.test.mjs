import { test, assert, until } from './harness.mjs';

// Share of pixels that differ by more than a rounding step between two PNG screenshots, counted
// in the page (the browser decodes them; the tests carry no image library).
function differingShare(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (b64) => {
      // From bytes, not a data: address: the page's policy lets it fetch only its own origin.
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const [pa, pb] = [await pixels(a), await pixels(b)];
    if (pa.length !== pb.length) return 1;
    let differ = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > 8) differ++;
    }
    return differ / (pa.length / 4);
  }, [a.toString('base64'), b.toString('base64')]);
}

// The HTML alone draws the loading screen, before the game's stylesheet or any script of the
// game has arrived, and shows nothing else until the stylesheet is in; the game's own loading
// screen then replaces it with no visible change, in the language the game picks.
test('boot: the first paint is the loading screen from the HTML alone, in the game\'s language, and the game\'s own replaces it unchanged', async ({ openGame, newPhonePage }) => {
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
    assert.equal(boot.parsedOn, false, `${locale}: the page's elements after the loading screen were there before its stylesheet`);
    assert.equal(boot.lang, lang, `${locale}: language of the page before the game`);
    assert.ok(boot.text.includes(title) && !boot.text.includes(lang === 'ru' ? 'Two Houses' : 'Два дома'), `${locale}: the loading screen reads ${JSON.stringify(boot.text)}`);
    const before = await page.screenshot();

    release();
    await opened;
    assert.equal(await page.evaluate(() => document.getElementById('boot')), null, `${locale}: the HTML's loading screen is still there`);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang, `${locale}: language the game picked`);
    const after = await page.screenshot();
    const share = await differingShare(page, before, after);
    assert.ok(share < 0.002, `${locale}: ${(share * 100).toFixed(2)} % of the screen changed when the game's loading screen took over`);
    await page.context().close();
  }
});
