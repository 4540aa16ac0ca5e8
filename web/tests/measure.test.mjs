// Figures for the web build (printed, never asserted): the cost of one game frame across the
// wasm boundary, with and without reading its change list, idle and while building; the size of
// the change list; what the page downloads.
import { test, assert } from './harness.mjs';

test('measure: game frames through the wasm boundary and the download sizes', async ({ openGame }) => {
  // A rich save that has accepted the consent, so the run can hold one build button after another.
  const init = () => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('twohouses.save', JSON.stringify({ Money: { float: 1e9 }, AgreementInt: { int: 1 } }));
  };
  const page = await openGame({ init });
  const figures = await page.evaluate(() => {
    const s = window.__twoHouses;
    const { api, module: mod } = s;
    // The page's own loop must not run frames in between: time whole batches of frames.
    const batch = (frames, read) => {
      let bytes = 0;
      const t0 = performance.now();
      for (let i = 0; i < frames; ++i) {
        const ptr = api.frame(1 / 60);
        if (read) s.readChanges(ptr);
        else bytes += mod.HEAPU32[(ptr >>> 2) + 2] * 4; // the message's word count
      }
      return { us: ((performance.now() - t0) * 1000) / frames, bytes: bytes / frames };
    };
    batch(420, true); // the loading screen
    const idle = batch(1200, false);
    const idleRead = batch(1200, true);
    const build = [];
    const buildRead = [];
    for (let b = 0; b < 6; ++b) {
      const e = s.entry(`Buy_Button_1_${b}`);
      api.pointer(e.id, e.gen, 0, 10, 10);
      s.readChanges(api.changes());
      build.push(batch(120, false));
      buildRead.push(batch(120, true));
      api.pointer(e.id, e.gen, 1, 10, 10);
      s.readChanges(api.changes());
    }
    const mean = (list, key) => list.reduce((sum, x) => sum + x[key], 0) / list.length;
    const size = (suffix) =>
      performance
        .getEntriesByType('resource')
        .filter((e) => e.name.endsWith(suffix))
        .reduce((sum, e) => sum + e.decodedBodySize, 0);
    return {
      idle: idle.us,
      idleRead: idleRead.us,
      idleBytes: idle.bytes,
      build: mean(build, 'us'),
      buildRead: mean(buildRead, 'us'),
      buildBytes: mean(build, 'bytes'),
      built: s.get('Slider_Text_1_5')?.text,
      wasm: size('.wasm'),
      js: size('.js'),
    };
  });
  console.log(
    `  measure: th_frame ${figures.idle.toFixed(1)} µs idle, ${figures.build.toFixed(1)} µs building ` +
      `(${figures.idleRead.toFixed(1)} / ${figures.buildRead.toFixed(1)} µs with the change list read); ` +
      `${figures.idleBytes.toFixed(0)} / ${figures.buildBytes.toFixed(0)} bytes of changes per frame ` +
      `(group 6 built ${figures.built}); download: wasm ${(figures.wasm / 1024).toFixed(0)} KiB, ` +
      `scripts ${(figures.js / 1024).toFixed(0)} KiB`,
  );
  assert.ok(figures.idle > 0 && figures.build > 0);
});
