// Rasterises the project's vector icons (web/public/icons/*.svg) into the PNG sizes an
// installable page needs, with Debian's Chromium (CHROMIUM= picks another binary). A PNG newer
// than its SVG is left as it is, so only the first build after a change pays for the browser.
//   node web/tools/icons.mjs
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ICON_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'public', 'icons');

// [svg, png, size]: the manifest's icons (any and maskable) and the one iOS puts on its screen.
export const ICONS = [
  ['icon.svg', 'icon-192.png', 192],
  ['icon.svg', 'icon-512.png', 512],
  ['icon-maskable.svg', 'icon-maskable-192.png', 192],
  ['icon-maskable.svg', 'icon-maskable-512.png', 512],
  ['icon-maskable.svg', 'apple-touch-icon.png', 180],
];

const stale = (dir) =>
  ICONS.filter(([svg, png]) => {
    const out = path.join(dir, png);
    return !existsSync(out) || statSync(out).mtimeMs < statSync(path.join(dir, svg)).mtimeMs;
  });

export async function rasteriseIcons(dir = ICON_DIR) {
  const todo = stale(dir);
  if (todo.length === 0) return [];
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
  try {
    const page = await browser.newPage({ deviceScaleFactor: 1 });
    for (const [svg, png, size] of todo) {
      const data = Buffer.from(readFileSync(path.join(dir, svg))).toString('base64');
      await page.setViewportSize({ width: size, height: size });
      await page.setContent(
        `<html><body style="margin:0;background:transparent"><img style="display:block;width:${size}px;height:${size}px" src="data:image/svg+xml;base64,${data}"></body></html>`,
      );
      await page.waitForFunction(() => document.images[0]?.complete);
      writeFileSync(path.join(dir, png), await page.screenshot({ omitBackground: true, type: 'png' }));
    }
  } finally {
    await browser.close();
  }
  return todo.map(([, png]) => png);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const made = await rasteriseIcons();
  console.log(made.length ? `icons: ${made.join(', ')}` : 'icons: up to date');
}
