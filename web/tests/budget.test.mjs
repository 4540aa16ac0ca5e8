// The page on the wire: the server sends the build's pre-compressed copies with the right
// headers, and everything the page loads, as a browser that takes brotli receives it, stays
// within its budget. The figures are printed; ./bench prints them per file.
import zlib from 'node:zlib';
import { test, assert } from './harness.mjs';
import { fetchRaw, pageFiles, wireSizes } from './wire.mjs';

// Bytes on the wire of the whole page (brotli, as served): raise it only for a reason, in the
// commit that needs it. 190 → 200 KiB: the web's ad network's adapter in the game (1.7 KiB of wasm),
// the keyboard's layer rules (1.2 KiB of script), every build row's button, bar and lock read by its
// group in both languages with the next goal after each house (2.6 KiB), each window's own owed
// record (1.5 KiB), and the loader of the game's worker path (0.4 KiB). 200 KiB → 200 KB: the
// content pack's text references counted back to each text's last use, one text table per kind
// (−9.9 KB), and a second round of the optimiser over the wasm (−0.5 KB).
export const PAGE_BUDGET_BYTES = 200_000;

test('wire: pre-compressed copies with their headers, and the page within its budget', async ({
  openGame,
  baseUrl,
}) => {
  const wasm = new URL('wasm/twohouses.wasm', baseUrl).href;
  const plain = await fetchRaw(wasm, null);
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.headers['content-type'], 'application/wasm');
  const cases = [
    ['gzip, deflate, br', 'br', (b) => zlib.brotliDecompressSync(b)],
    ['gzip;q=1, br;q=0', 'gzip', (b) => zlib.gunzipSync(b)],
    ['identity', undefined, (b) => b],
  ];
  for (const [accept, encoding, decode] of cases) {
    const res = await fetchRaw(wasm, accept);
    assert.equal(res.status, 200, accept);
    assert.equal(res.headers['content-encoding'], encoding, accept);
    assert.equal(res.headers['content-type'], 'application/wasm', accept);
    assert.equal(res.headers.vary, 'Accept-Encoding', accept);
    assert.equal(Number(res.headers['content-length']), res.body.length, accept);
    assert.ok(decode(res.body).equals(plain.body), `${accept}: the bytes decode to the file`);
  }

  const rows = await wireSizes(await pageFiles(openGame));
  assert.ok(
    rows.some((r) => r.path.endsWith('.wasm')) && rows.some((r) => r.path.endsWith('.js')),
    JSON.stringify(rows),
  );
  const total = rows.reduce((sum, r) => sum + r.br, 0);
  console.log(
    `  wire: page ${(total / 1024).toFixed(1)} KiB = ${total} bytes brotli (budget ${PAGE_BUDGET_BYTES} bytes): ` +
      rows.map((r) => `${r.path} ${(r.br / 1024).toFixed(1)}`).join(', '),
  );
  assert.ok(
    total <= PAGE_BUDGET_BYTES,
    `the page is ${total} bytes on the wire, past its budget of ${PAGE_BUDGET_BYTES}`,
  );
});
