import { readFileSync } from 'node:fs';
import path from 'node:path';
import { defineConfig } from 'vite';
import { rasteriseIcons } from './tools/icons.mjs';
import { writeWorker } from './tools/worker.mjs';
const outDir = path.join(import.meta.dirname, 'dist');

// Installable and playable offline: the icons are drawn as SVG and rasterised before the build
// copies public/, and the built worker learns the build's files once they are all written.
// A failed build still closes its bundle: the worker is left alone then, so the build's own
// error is the one reported.
const install = () => {
  let failed = false;
  return {
    name: 'two-houses-install',
    async buildStart() {
      failed = false;
      await rasteriseIcons();
    },
    buildEnd(error) {
      failed = !!error;
    },
    closeBundle: {
      order: 'post',
      handler() {
        if (!failed) writeWorker(outDir);
      },
    },
  };
};

import { adNetworkSettings, metaContentSecurityPolicy, withAdNetwork } from '../scripts/security.mjs';

// The web's ad network when TH_AD_CLIENT names a publisher (checked here, before anything is built).
const adNetwork = adNetworkSettings();

// The built page as it is sent: the game's stylesheet moved from the head to the place the page
// marks for it after the loading screen's markup, so the first paint waits for no file but the
// page, and fetched at low priority; and the security policy as
// a meta tag, letting in the page's inline blocks by their hashes, for hosts that serve the files
// without our headers (the servers compute the same policy from this file). Done on the finished
// file, so the hashes are those of the bytes sent. Only the build: the development server
// injects its styles inline.
const STYLESHEET_PLACE = /^[ \t]*<!-- The game's stylesheet goes here[\s\S]*?-->\n/m;
function finishPage(html) {
  const charset = /<meta charset="utf-8" \/>\n?/;
  if (!charset.test(html)) throw new Error('index.html: no <meta charset="utf-8" /> to put the security policy after');
  if (!STYLESHEET_PLACE.test(html))
    throw new Error('index.html: no "The game\'s stylesheet goes here" comment to put the stylesheet at');
  const head = html.slice(0, html.indexOf('</head>'));
  const links = head.match(/^[ \t]*<link rel="stylesheet"[^>]*>\n?/gm) ?? [];
  let out = html;
  for (const link of links) out = out.replace(link, '');
  // Wanted for the game's first frame, not for the first paint: not the browser's highest priority.
  // (The game's files stay as they are: at low priority Chromium holds them back behind it.)
  const low = (tag) => (tag.includes('fetchpriority=') ? tag : tag.replace(/^<link\b/, '<link fetchpriority="low"'));
  out = out.replace(STYLESHEET_PLACE, (m) => m + links.map((l) => `    ${low(l.trim())}\n`).join(''));
  out = withAdNetwork(out, adNetwork);
  // First after the charset: the policy governs only what comes after it.
  return out.replace(
    charset,
    (m) => `${m}    <meta http-equiv="Content-Security-Policy" content="${metaContentSecurityPolicy(out)}" />\n`,
  );
}
const finishedPage = {
  name: 'two-houses-page',
  apply: 'build',
  generateBundle: {
    order: 'post',
    handler(_options, bundle) {
      const page = bundle['index.html'];
      if (!page) throw new Error('the build wrote no index.html');
      page.source = finishPage(String(page.source));
    },
  },
};

// The loading screen picks its language before the game runs, by the game's own list of the
// device languages that get the Russian texts: read from the one line that holds it in the C++,
// in the development server and the build alike.
const RUSSIAN_LANGUAGES_SOURCE = path.join(import.meta.dirname, '..', 'core', 'texts.hpp');
function russianDeviceLanguages() {
  const line = /^#define TH_RUSSIAN_DEVICE_LANGUAGES\(X\)((?: X\("[a-z]{2}"\))+)\s*$/m.exec(
    readFileSync(RUSSIAN_LANGUAGES_SOURCE, 'utf8'),
  );
  if (!line) throw new Error(`${RUSSIAN_LANGUAGES_SOURCE}: no TH_RUSSIAN_DEVICE_LANGUAGES(X) X("..") … line`);
  return [...line[1].matchAll(/"([a-z]{2})"/g)].map((m) => m[1]);
}
const pageLanguages = {
  name: 'two-houses-languages',
  transformIndexHtml(html) {
    if (!html.includes('__RUSSIAN_DEVICE_LANGUAGES__'))
      throw new Error('index.html: no __RUSSIAN_DEVICE_LANGUAGES__ to write the languages into');
    return html.replaceAll('__RUSSIAN_DEVICE_LANGUAGES__', russianDeviceLanguages().join('|'));
  },
};

// The wasm module lives in public/wasm (written by the CMake wasm build) and is loaded at run
// time, so the bundler never touches it.
export default defineConfig({
  root: import.meta.dirname,
  base: './',
  plugins: [install(), pageLanguages, finishedPage],
  // The game's worker (src/gameWorker.js) is a module, as the page's own script is.
  worker: { format: 'es' },
  // No modulepreload polyfill: a browser without the hint loads the glue when it is imported.
  build: {
    outDir,
    emptyOutDir: true,
    target: 'es2022',
    chunkSizeWarningLimit: 1024,
    modulePreload: { polyfill: false },
  },
  // The page reads the wasm entry's list of calls from hosts/web (see src/abi.js).
  server: {
    host: '127.0.0.1',
    strictPort: true,
    fs: { allow: [import.meta.dirname, path.join(import.meta.dirname, '../hosts/web')] },
  },
  preview: { host: '127.0.0.1', strictPort: true },
});
