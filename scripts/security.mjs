// The page's security policy, in one place: scripts/serve.mjs sends it as headers (so does the
// browser tests' server, which is the same code), and the build writes it into index.html as a
// meta tag for hosts that serve the files without headers.
//
// Everything comes from the page's own origin. Scripts: files only (no inline script, no eval);
// 'wasm-unsafe-eval' lets the game's module compile its WebAssembly. Styles: the stylesheet
// files only; the renderer sets element styles through the CSSOM (el.style), which a policy
// does not govern, so no style attribute or <style> element is needed and 'unsafe-inline' stays
// out. Images: the stylesheet's icons are data: SVGs. The service worker and the manifest are
// same-origin files.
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

const join = (directives) => directives.map(([name, value]) => `${name} ${value}`).join('; ');

// The policy as the Content-Security-Policy header sends it.
export const CONTENT_SECURITY_POLICY = join(DIRECTIVES);

// The same policy without what a meta tag cannot hold.
export const META_CONTENT_SECURITY_POLICY = join(DIRECTIVES.filter(([name]) => name !== 'frame-ancestors'));

// The headers every answer of the page's server carries.
export const SECURITY_HEADERS = Object.freeze({
  'Content-Security-Policy': CONTENT_SECURITY_POLICY,
  'Referrer-Policy': 'no-referrer',
  'X-Content-Type-Options': 'nosniff',
});
