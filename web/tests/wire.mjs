// The page as the server sends it: raw answers, the files the page loads, their bytes on the
// wire per encoding. Shared by the budget test and the benchmarks (web/tests/bench.mjs).
import http from 'node:http';

// One request with the given Accept-Encoding; the body exactly as it came over the wire.
export const fetchRaw = (url, encoding) =>
  new Promise((resolve, reject) => {
    const headers = encoding === null ? {} : { 'accept-encoding': encoding };
    http
      .get(url, { headers }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      })
      .on('error', reject);
  });

// Every file the page loads until its first frame is drawn, as the browser asked for them.
export async function pageFiles(openGame) {
  const page = await openGame();
  const urls = await page.evaluate(() => [
    location.href,
    ...performance.getEntriesByType('resource').map((e) => e.name),
  ]);
  const local = [...new Set(urls.filter((u) => u.startsWith(new URL('/', urls[0]).href)).map((u) => u.split('#')[0]))];
  return local;
}

// [{ path, raw, br, gzip }]: each file's size and its bytes on the wire in each encoding.
export async function wireSizes(urls) {
  const rows = [];
  for (const url of urls) {
    const plain = await fetchRaw(url, null);
    const br = await fetchRaw(url, 'gzip, deflate, br');
    const gz = await fetchRaw(url, 'gzip');
    rows.push({ path: new URL(url).pathname, raw: plain.body.length, br: br.body.length, gzip: gz.body.length });
  }
  return rows;
}
