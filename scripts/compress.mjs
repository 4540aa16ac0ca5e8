// Writes FILE.br and FILE.gz beside every file of the built page (web/dist), at the strongest
// settings: the server then sends the compressed bytes as they are, with no work per request.
// A compressed copy that would not be smaller is not written (the server sends the file itself).
//   node scripts/compress.mjs [DIR]     (default web/dist)
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

export const ENCODINGS = [
  {
    name: 'br',
    suffix: '.br',
    compress: (data, text) =>
      zlib.brotliCompressSync(data, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
          [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
          [zlib.constants.BROTLI_PARAM_MODE]: text
            ? zlib.constants.BROTLI_MODE_TEXT
            : zlib.constants.BROTLI_MODE_GENERIC,
          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
        },
      }),
  },
  { name: 'gzip', suffix: '.gz', compress: (data) => zlib.gzipSync(data, { level: 9, memLevel: 9 }) },
];

const TEXT = new Set(['.html', '.js', '.mjs', '.css', '.json', '.svg', '.txt']);
const isCompressedCopy = (file) => ENCODINGS.some((e) => file.endsWith(e.suffix));

function* files(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* files(full);
    else if (entry.isFile() && !isCompressedCopy(full)) yield full;
  }
}

// Returns [{ file, bytes, br, gzip }] with the sizes written (null: not worth a copy).
export function compressDir(dir) {
  const out = [];
  for (const file of files(dir)) {
    const data = readFileSync(file);
    const row = { file: path.relative(dir, file), bytes: data.length };
    for (const e of ENCODINGS) {
      const packed = e.compress(data, TEXT.has(path.extname(file).toLowerCase()));
      const target = file + e.suffix;
      if (packed.length < data.length) {
        writeFileSync(target, packed);
        row[e.name] = packed.length;
      } else {
        rmSync(target, { force: true });
        row[e.name] = null;
      }
    }
    out.push(row);
  }
  return out;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = path.resolve(
    process.argv[2] ?? path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'web', 'dist'),
  );
  if (!statSync(dir, { throwIfNoEntry: false })?.isDirectory()) {
    console.error(`compress: ${dir} is not a folder`);
    process.exit(1);
  }
  compressDir(dir);
}
