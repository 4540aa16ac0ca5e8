#!/usr/bin/env node
// Screenshots of the content by a rough stand-in renderer (preview.html), for checking a change
// by eye:  node content/tools/preview.mjs out.png "dir=game&built=23&camy=13"
// Query members: dir, built (groups shown as built), ui=0, show=NodeA,NodeB, flags=Node.Flag,
// camy (camera pivot height), w, h, house=2 with built2 (groups of the second house built).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, dirname, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';

const repo = normalize(join(dirname(fileURLToPath(import.meta.url)), '..', '..'));
const [out = '/tmp/preview.png', query = ''] = process.argv.slice(2);
const types = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.json': 'application/json',
};

const server = createServer(async (req, res) => {
  const path = normalize(join(repo, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
  if (!path.startsWith(repo)) return res.writeHead(403).end();
  try {
    const body = await readFile(path);
    res.writeHead(200, { 'content-type': types[extname(path)] || 'application/octet-stream' }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const port = server.address().port;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--no-sandbox'],
});
try {
  const q = new URLSearchParams(query);
  const page = await browser.newPage({
    viewport: { width: Number(q.get('w') || 540), height: Number(q.get('h') || 960) },
  });
  page.on('console', (m) => console.log('page:', m.text()));
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(`http://127.0.0.1:${port}/content/tools/preview.html?${query}`);
  await page.waitForFunction(() => window.done === true, null, { timeout: 30000 });
  await page.screenshot({ path: out });
  console.log('wrote', out);
} finally {
  await browser.close();
  server.close();
}
