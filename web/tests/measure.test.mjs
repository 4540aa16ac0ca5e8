// Figures for the web build (printed, never asserted): the cost of one game frame across the
// wasm boundary, the size of its change list, and what the page downloads.
import { test, assert } from './harness.mjs';

test('measure: game frames through the wasm boundary and the download sizes', async ({ openGame }) => {
  const page = await openGame();
  await page.locator('[data-node="AgreementYesButton"]').tap();
  const figures = await page.evaluate(() => {
    const api = window.__twoHouses.api;
    const frames = 1200;  // 20 s of game time: loading, income ticks, the camera's orbit
    let bytes = 0;
    const t0 = performance.now();
    for (let i = 0; i < frames; ++i) bytes += api.frame(1 / 60).length;
    const ms = performance.now() - t0;
    const size = (suffix) =>
      performance.getEntriesByType('resource').filter((e) => e.name.endsWith(suffix)).reduce((s, e) => s + e.decodedBodySize, 0);
    return { usPerFrame: (ms * 1000) / frames, bytesPerFrame: bytes / frames, wasm: size('.wasm'), js: size('.js') };
  });
  console.log(
    `  measure: ${figures.usPerFrame.toFixed(1)} µs per game frame incl. its change list, ` +
      `${figures.bytesPerFrame.toFixed(0)} bytes of changes per frame; ` +
      `download: wasm ${(figures.wasm / 1024).toFixed(0)} KiB, scripts ${(figures.js / 1024).toFixed(0)} KiB`,
  );
  assert.ok(figures.usPerFrame > 0);
});
