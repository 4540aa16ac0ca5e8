// The page's security policy, in one place: scripts/serve.mjs sends it as headers (so does the
// browser tests' server, which is the same code), and the build writes it into index.html as a
// meta tag for hosts that serve the files without headers.
//
// Everything comes from the page's own origin. Scripts: files, and the page's own inline blocks
// by the hash of their text (so the loading screen paints from the HTML alone), no other inline
// script, no eval; 'wasm-unsafe-eval' lets the game's module compile its WebAssembly. Styles: the
// stylesheet files and the page's inline blocks by their hashes; the renderer sets element
// styles through the CSSOM (el.style), which a policy does not govern, so no style attribute is
// needed and 'unsafe-inline' stays out. Images: the stylesheet's icons are data: SVGs. The
// service worker and the manifest are same-origin files.
import { createHash } from 'node:crypto';

const DIRECTIVES = [
  ['default-src', "'self'"],
  ['script-src', "'self' 'wasm-unsafe-eval'"],
  ['style-src', "'self'"],
  ['img-src', "'self' data:"],
  ['font-src', "'self'"],
  ['connect-src', "'self'"],
  ['media-src', "'self'"],
  ['worker-src', "'self'"],
  ['manifest-src', "'self'"],
  ['object-src', "'none'"],
  ['base-uri', "'none'"],
  // A meta tag cannot carry frame-ancestors (browsers ignore it there): the header only.
  ['frame-ancestors', "'none'"],
];

const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// The hash sources of the inline scripts and styles of a page's HTML, each once, in page order.
// A browser hashes an inline block's text exactly as it stands between its tags. Comments are
// skipped (nothing in them runs), and so are scripts that load a file (the file needs 'self').
export function inlineHashes(html) {
  const text = String(html ?? '').replace(/<!--[\s\S]*?-->/g, '');
  const blocks = (tag) =>
    [...text.matchAll(new RegExp(`<${tag}\\b([^>]*)>([\\s\\S]*?)</${tag}\\s*>`, 'gi'))]
      .filter(([, attrs]) => !/\bsrc\s*=/i.test(attrs))
      .map(([, , body]) => sha256(body));
  return { scripts: [...new Set(blocks('script'))], styles: [...new Set(blocks('style'))] };
}

function directives(html) {
  const { scripts, styles } = inlineHashes(html);
  const extra = { 'script-src': scripts, 'style-src': styles };
  return DIRECTIVES.map(([name, value]) => [name, [value, ...(extra[name] ?? [])].join(' ')]);
}

const join = (list) => list.map(([name, value]) => `${name} ${value}`).join('; ');

// The policy as the Content-Security-Policy header sends it, for the page whose HTML is given
// (without it: a page with no inline block).
export const contentSecurityPolicy = (html = '') => join(directives(html));

// The same policy without what a meta tag cannot hold.
export const metaContentSecurityPolicy = (html = '') => join(directives(html).filter(([name]) => name !== 'frame-ancestors'));

// The headers every answer of the page's server carries, for the page whose HTML is given.
export const securityHeaders = (html = '') =>
  Object.freeze({
    'Content-Security-Policy': contentSecurityPolicy(html),
    'Referrer-Policy': 'no-referrer',
    'X-Content-Type-Options': 'nosniff',
  });
