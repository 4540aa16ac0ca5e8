// Serves the built page (web/dist) with the game's own server on a free loopback port for the
// whole run; the workers read its address from TH_BASE_URL. BASE_URL=http://... tests a server
// that is already running instead.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { serve } from '../../scripts/serve.mjs';

export default async function globalSetup() {
  if (process.env.BASE_URL) {
    process.env.TH_BASE_URL = process.env.BASE_URL;
    return undefined;
  }
  const dist = path.resolve(import.meta.dirname, '..', 'dist');
  if (!existsSync(path.join(dist, 'index.html'))) throw new Error('web/dist is not built (run ./test or vite build)');
  const server = await serve({ root: dist });
  process.env.TH_BASE_URL = `http://127.0.0.1:${server.address().port}/`;
  return async () => {
    server.closeAllConnections?.();
    await new Promise((resolve) => server.close(resolve));
  };
}
