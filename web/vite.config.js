import { defineConfig } from 'vite';

// The wasm module lives in public/wasm (written by the CMake wasm build) and is loaded at run
// time, so the bundler never touches it.
export default defineConfig({
  root: import.meta.dirname,
  base: './',
  build: { outDir: 'dist', emptyOutDir: true, target: 'es2022', chunkSizeWarningLimit: 1024 },
  server: { host: '127.0.0.1', strictPort: true },
  preview: { host: '127.0.0.1', strictPort: true },
});
