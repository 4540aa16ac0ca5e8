// ./play serves the built page with the right content types, and two can serve side by side.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../scripts/serve.mjs';
import { test, assert } from './harness.mjs';
import { fetchRaw } from './wire.mjs';

const repoDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

const freePort = () =>
  new Promise((resolve, reject) => {
    const srv = net.createServer().on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });

// A request with the path exactly as given (fetch would tidy "..").
const get = (port, rawPath) =>
  new Promise((resolve, reject) => {
    http
      .get({ host: '127.0.0.1', port, path: rawPath }, (res) => {
        res.resume();
        res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'] }));
      })
      .on('error', reject);
  });

function play(port) {
  const child = spawn(path.join(repoDir, 'play'), ['--no-build', '--port', String(port)], {
    cwd: repoDir,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  const served = new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      log += d;
      if (log.includes('being served')) resolve();
    });
    child.stderr.on('data', (d) => (log += d));
    child.on('exit', (code) => reject(new Error(`./play on ${port} exited with ${code}: ${log}`)));
  });
  return { child, served };
}

test('serve: two ./play servers on two ports, with the right content types', async () => {
  const ports = [await freePort(), await freePort()];
  const servers = ports.map(play);
  try {
    await Promise.all(servers.map((s) => s.served));
    for (const port of ports) {
      const index = await get(port, '/');
      assert.equal(index.status, 200);
      assert.match(index.type, /^text\/html/);
      assert.equal((await get(port, '/wasm/twohouses.wasm')).type, 'application/wasm');
      assert.match((await get(port, '/wasm/twohouses.js')).type, /^text\/javascript/);
      for (const outside of ['/../../package.json', '/%2e%2e/%2e%2e/package.json', '/wasm/..%2f..%2f..%2fplay', '/%00'])
        assert.equal((await get(port, outside)).status, 404, outside);
    }
  } finally {
    for (const s of servers) if (s.child.exitCode === null) s.child.kill('SIGTERM');
  }
});

// Links, followed for a file and its compressed copies alike: whatever leads out of the folder
// is not served, whatever stays in it is.
test('serve: a compressed copy is resolved like the file, so a link out of the folder is never sent', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'th_serve_'));
  const server = await (async () => {
    const root = path.join(dir, 'dist');
    mkdirSync(path.join(root, 'sub'), { recursive: true });
    writeFileSync(path.join(dir, 'secret'), 'outside');
    for (const [name, text] of [
      ['in.txt', 'plain'],
      ['in.txt.gz', 'gzip copy'],
      ['two.txt', 'two'],
      ['real.br', 'brotli copy'],
    ])
      writeFileSync(path.join(root, 'sub', name), text);
    symlinkSync('../../secret', path.join(root, 'sub', 'in.txt.br')); // out of the folder
    symlinkSync('../../secret', path.join(root, 'sub', 'out.txt'));
    symlinkSync('real.br', path.join(root, 'sub', 'two.txt.br')); // inside it
    return serve({ root });
  })();
  try {
    const base = `http://127.0.0.1:${server.address().port}`;
    const cases = [
      // [path, Accept-Encoding, status, encoding, body]
      ['/sub/in.txt', 'br', 200, undefined, 'plain'],
      ['/sub/in.txt', 'br, gzip', 200, 'gzip', 'gzip copy'],
      ['/sub/in.txt', null, 200, undefined, 'plain'],
      ['/sub/out.txt', 'br', 404, undefined, 'not found\n'],
      ['/sub/two.txt', 'br', 200, 'br', 'brotli copy'],
    ];
    for (const [p, accept, status, encoding, body] of cases) {
      const res = await fetchRaw(base + p, accept);
      const what = `${p} (${accept})`;
      assert.equal(res.status, status, what);
      assert.equal(res.headers['content-encoding'], encoding, what);
      assert.equal(res.body.toString(), body, what);
    }
  } finally {
    server.closeAllConnections?.();
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// The policy lets in the inline blocks of the index.html being served, and follows the file when
// a new build replaces it while the server runs. Comments and scripts that load a file add nothing.
test("serve: the policy carries the hashes of the served page's inline blocks, as the page now is", async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'th_serve_csp_'));
  const index = path.join(dir, 'index.html');
  const sha = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
  const page = (script, style) =>
    `<!doctype html><head><script>${script}</script><script src="a.js"></script><!-- <script>old()</script> --><style>${style}</style><style media="print">${style}</style></head><body>Два</body>`;
  writeFileSync(index, page('one()', 'b{}'));
  const server = await serve({ root: dir });
  try {
    const url = `http://127.0.0.1:${server.address().port}/`;
    const policy = async (p) =>
      Object.fromEntries(
        (await fetchRaw(url + p, null)).headers['content-security-policy']
          .split('; ')
          .map((d) => d.split(/ (.*)/s).slice(0, 2)),
      );
    for (const p of ['', 'missing.js']) {
      const csp = await policy(p);
      assert.equal(csp['script-src'], `'self' 'wasm-unsafe-eval' ${sha('one()')}`, p);
      assert.equal(csp['style-src'], `'self' ${sha('b{}')}`, p);
    }
    // Written anew (a later time, another length): the next answer has the new page's hashes.
    writeFileSync(index, page('two("ü")', 'i{}'));
    utimesSync(index, new Date(), new Date(Date.now() + 5000));
    const csp = await policy('');
    assert.equal(csp['script-src'], `'self' 'wasm-unsafe-eval' ${sha('two("ü")')}`);
    assert.equal(csp['style-src'], `'self' ${sha('i{}')}`);
  } finally {
    server.closeAllConnections?.();
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// Asking again for a file the browser has costs a 304 without a body; a file written anew, or
// another encoding's copy, is other bytes and is sent whole.
test('serve: validators answer a repeated request with 304, and a changed file with its bytes', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'th_serve_tags_'));
  writeFileSync(path.join(dir, 'a.js'), 'one()');
  writeFileSync(path.join(dir, 'a.js.br'), 'brotli');
  const server = await serve({ root: dir });
  const url = `http://127.0.0.1:${server.address().port}/a.js`;
  const ask = (headers) =>
    new Promise((resolve, reject) => {
      http
        .get(url, { headers }, (res) => {
          const chunks = [];
          res.on('data', (c) => chunks.push(c));
          res.on('end', () =>
            resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString() }),
          );
        })
        .on('error', reject);
    });
  try {
    const plain = await ask({});
    const br = await ask({ 'accept-encoding': 'br' });
    assert.equal(plain.body, 'one()');
    assert.match(plain.headers.etag, /^"[0-9a-z-]+"$/);
    assert.notEqual(br.headers.etag, plain.headers.etag, 'each encoding is its own representation');
    assert.ok(Date.parse(plain.headers['last-modified']) > 0);
    const cases = [
      // [request headers, status]
      [{ 'if-none-match': plain.headers.etag }, 304],
      [{ 'if-none-match': `"x", W/${plain.headers.etag}` }, 304],
      [{ 'if-none-match': '*' }, 304],
      [{ 'if-none-match': br.headers.etag }, 200],
      [{ 'if-none-match': br.headers.etag, 'accept-encoding': 'br' }, 304],
      [{ 'if-none-match': '"other"', 'if-modified-since': plain.headers['last-modified'] }, 200],
      [{ 'if-modified-since': plain.headers['last-modified'] }, 304],
      [{ 'if-modified-since': new Date(Date.parse(plain.headers['last-modified']) - 1000).toUTCString() }, 200],
      [{ 'if-modified-since': 'yesterday' }, 200],
    ];
    for (const [headers, status] of cases) {
      const res = await ask(headers);
      assert.equal(res.status, status, JSON.stringify(headers));
      assert.equal(res.headers.etag, headers['accept-encoding'] ? br.headers.etag : plain.headers.etag);
      if (status === 304) assert.equal(res.body, '');
    }
    // Written anew: the old tag no longer matches.
    writeFileSync(path.join(dir, 'a.js'), 'two()');
    utimesSync(path.join(dir, 'a.js'), new Date(), new Date(Date.now() + 5000));
    const again = await ask({ 'if-none-match': plain.headers.etag });
    assert.equal(again.status, 200);
    assert.equal(again.body, 'two()');
  } finally {
    server.closeAllConnections?.();
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
