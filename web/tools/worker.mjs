// Writes the build's file list and version into the built service worker (dist/sw.js), so the
// worker keeps exactly the files of this build and a new build is a new worker. Each file comes
// with its size and SHA-256: the worker keeps a build only when every file it got is the one
// built, so a half-uploaded or damaged file on the server can never become the game's copy.
// The version is a hash of every file's path and contents.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const SKIP = [/\.(br|gz)$/, /^sw\.js$/, /\.svg$/];
// The icons the page may show or install come along; their sources (SVG) do not.
const keep = (rel) => !SKIP.some((re) => re.test(rel)) || rel === 'icons/icon.svg';
// Images only an installer or a home screen asks for: kept when first asked for rather than at
// install, so a first visit downloads nothing the game does not use.
const ON_USE = /^icons\/.*\.png$/;

function* files(dir, base = dir) {
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) yield* files(full, base);
    else if (e.isFile()) yield path.relative(base, full).split(path.sep).join('/');
  }
}

export function writeWorker(outDir) {
  const list = [...files(outDir)].filter(keep).sort();
  const hash = createHash('sha256');
  const entries = list.map((rel) => {
    const bytes = readFileSync(path.join(outDir, rel));
    hash.update(rel).update('\0').update(bytes);
    const entry = { path: rel, size: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex') };
    return ON_USE.test(rel) ? { ...entry, onUse: true } : entry;
  });
  const version = hash.digest('hex').slice(0, 16);
  const file = path.join(outDir, 'sw.js');
  const source = readFileSync(file, 'utf8');
  const marker = "const BUILD = { version: 'dev', files: [] }; // replaced by the build";
  if (!source.includes(marker)) throw new Error('sw.js: the build line is missing');
  const build = { version, files: entries };
  writeFileSync(file, source.replace(marker, `const BUILD = ${JSON.stringify(build)};`));
  return build;
}
