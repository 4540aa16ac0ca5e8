// A small static server for the built page (web/dist): the right content types (the browser
// compiles the .wasm while it downloads only when it is served as application/wasm), the
// brotli or gzip copy the build wrote beside a file when the browser accepts it (as is, with
// Content-Encoding and Vary), validators (ETag, Last-Modified) so that asking again for a file the
// browser has costs a 304 and no body, the page's security headers (scripts/security.mjs) on every
// answer, their policy letting in the inline blocks of the index.html being served, no directory listings, nothing outside the folder, and no lock, so several can run
// side by side.
//   node scripts/serve.mjs [--root DIR] [--host 127.0.0.1] [--port N]
// Prints "serving http://HOST:PORT/" once it listens (port 0 picks a free one).
import { createReadStream } from 'node:fs';
import { readFile, realpath, stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { securityHeaders } from './security.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.pack': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

export function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// The regular file at `candidate` once every link on the way is followed, or null when there is
// none or it lies outside root (links inside the folder may point anywhere).
async function fileUnder(root, candidate) {
  try {
    const real = await realpath(candidate);
    if (real !== root && !real.startsWith(root + path.sep)) return null;
    const st = await stat(real);
    return st.isFile() ? { file: real, size: st.size, mtimeMs: st.mtimeMs, ino: st.ino } : null;
  } catch {
    return null;
  }
}

// The file under root that a request path names, or null when it names none (or lies outside).
export async function resolveFile(root, urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (rel.includes('\0')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  const candidate = path.resolve(root, `.${path.posix.normalize(`/${rel}`)}`);
  return fileUnder(root, candidate);
}

// The encodings the request accepts, best first, from its Accept-Encoding header (q=0 refuses).
export function acceptedEncodings(header) {
  const accepted = new Map();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0;
  return [
    { name: 'br', suffix: '.br' },
    { name: 'gzip', suffix: '.gz' },
  ].filter((e) => ok(e.name));
}

// The pre-compressed copy of `found` to send for this request, or null to send the file itself.
// A copy lies beside the file and is checked exactly as the file is: a link that leads out of
// root is no copy.
async function compressedCopy(root, found, header) {
  for (const e of acceptedEncodings(header)) {
    const copy = await fileUnder(root, found.file + e.suffix);
    if (copy) return { ...copy, encoding: e.name };
  }
  return null;
}

// The validators of the bytes sent: the ETag names the copy (its own inode, size and change time,
// so a file written anew, or another encoding's copy, is another tag).
export function validators(sent) {
  const tag = [sent.ino, sent.size, Math.round(sent.mtimeMs * 1000)].map((n) => n.toString(36)).join('-');
  return { ETag: `"${tag}"`, 'Last-Modified': new Date(Math.floor(sent.mtimeMs / 1000) * 1000).toUTCString() };
}

// Whether the request's conditions say the browser already has these bytes. If-None-Match
// decides when it is sent (weak comparison, as for GET); If-Modified-Since only without it.
export function notModified(reqHeaders, sent) {
  const { ETag, 'Last-Modified': lastModified } = validators(sent);
  const match = reqHeaders['if-none-match'];
  if (match !== undefined) {
    const tags = String(match)
      .split(',')
      .map((t) => t.trim().replace(/^W\//, ''));
    return tags.includes('*') || tags.includes(ETag);
  }
  const since = Date.parse(String(reqHeaders['if-modified-since'] ?? ''));
  return Number.isFinite(since) && Date.parse(lastModified) <= since;
}

// The security headers for the page as it now lies in root: its policy carries the hashes of
// index.html's inline blocks, read again whenever the file changes (a new build while serving).
function pageHeaders(root) {
  const index = path.join(root, 'index.html');
  let known = { key: null, headers: securityHeaders() };
  return async () => {
    const st = await stat(index).catch(() => null);
    const key = st ? `${st.mtimeMs}:${st.size}:${st.ino}` : 'none';
    if (key !== known.key) {
      const html = st ? await readFile(index, 'utf8').catch(() => '') : '';
      known = { key, headers: securityHeaders(html) };
    }
    return known.headers;
  };
}

export async function serve({ root, host = '127.0.0.1', port = 0 }) {
  const realRoot = await realpath(root);
  const security = pageHeaders(realRoot);
  const server = http.createServer(async (req, res) => {
    const headers = { ...(await security()), 'Cache-Control': 'no-cache' };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { ...headers, Allow: 'GET, HEAD' }).end();
      return;
    }
    const found = await resolveFile(realRoot, req.url ?? '/');
    if (!found) {
      res.writeHead(404, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    // The type is the original's, and caches keep one answer per encoding.
    const packed = await compressedCopy(realRoot, found, req.headers['accept-encoding']);
    const send = packed ?? found;
    const encoded = packed ? { 'Content-Encoding': packed.encoding } : {};
    const valid = validators(send);
    if (notModified(req.headers, send)) {
      res.writeHead(304, { ...headers, ...valid, Vary: 'Accept-Encoding' }).end();
      return;
    }
    res.writeHead(200, {
      ...valid,
      ...headers,
      'Content-Type': contentType(found.file),
      'Content-Length': send.size,
      Vary: 'Accept-Encoding',
      ...encoded,
    });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(send.file)
      .on('error', () => res.destroy())
      .pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  return server;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = {
    root: path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'web', 'dist'),
    host: '127.0.0.1',
    port: 0,
  };
  for (let i = 0; i < args.length; i += 2) {
    const [name, value] = [args[i], args[i + 1]];
    if (value === undefined) {
      console.error(`serve: ${name} needs a value`);
      process.exit(2);
    }
    if (name === '--root') opt.root = path.resolve(value);
    else if (name === '--host') opt.host = value;
    else if (name === '--port' && /^\d+$/.test(value) && Number(value) < 65536) opt.port = Number(value);
    else {
      console.error(`serve: bad option ${name} ${value}`);
      process.exit(2);
    }
  }
  serve(opt).then(
    (server) => {
      const { address, port } = server.address();
      console.log(`serving http://${address}:${port}/`);
      const stop = () => {
        server.close(() => process.exit(0));
        server.closeAllConnections?.();
      };
      process.on('SIGINT', stop);
      process.on('SIGTERM', stop);
    },
    (e) => {
      console.error(`serve: ${e.message}`);
      process.exit(1);
    },
  );
}
