// ./play serves the built page with the right content types, and two can serve side by side.
import { spawn } from 'node:child_process';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, assert } from './harness.mjs';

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
  const child = spawn(path.join(repoDir, 'play'), ['--no-build', '--port', String(port)], { cwd: repoDir, stdio: ['ignore', 'pipe', 'pipe'] });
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
