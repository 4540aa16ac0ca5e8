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

import { META_CONTENT_SECURITY_POLICY } from '../scripts/security.mjs';

// The built page carries its security policy as a meta tag too, for hosts that serve the files
// without our headers. Only the build: the development server injects its styles inline.
const securityPolicyMeta = {
  name: 'security-policy-meta',
  apply: 'build',
  transformIndexHtml(html) {
    const anchor = /<meta charset="utf-8" \/>\n?/;
    if (!anchor.test(html)) throw new Error('index.html: no <meta charset="utf-8" /> to put the security policy after');
    // First after the charset: the policy governs only what comes after it.
    return html.replace(anchor, (m) => `${m}    <meta http-equiv="Content-Security-Policy" content="${META_CONTENT_SECURITY_POLICY}" />\n`);
  },
};

// The wasm module lives in public/wasm (written by the CMake wasm build) and is loaded at run
// time, so the bundler never touches it.
export default defineConfig({
  root: import.meta.dirname,
  base: './',
  plugins: [install(), securityPolicyMeta],
  build: { outDir, emptyOutDir: true, target: 'es2022', chunkSizeWarningLimit: 1024 },
  server: { host: '127.0.0.1', strictPort: true },
  preview: { host: '127.0.0.1', strictPort: true },
});
