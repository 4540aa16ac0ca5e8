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
//
// A build given a publisher's client id (TH_AD_CLIENT) plays the web's ad network's ads: the
// page then also lets in that network's origins, and only then (AD_NETWORK_SOURCES below); the
// policy of a build without one stays exactly as it is.
import { createHash } from 'node:crypto';

// The web's ad network (web/src/adnet.js loads its script once the player's consent is known).
// script: its loader and the scripts it loads (the ads, its consent dialog, its traffic checks);
// frame: the ads and the consent dialog draw in frames of their own; connect: ad requests and
// reports; img: the reporting pixels it adds to the page. The page's own styles stay as they
// are: the network draws inside its frames.
export const AD_NETWORK_SOURCES = Object.freeze({
  'script-src': [
    'https://pagead2.googlesyndication.com',
    'https://tpc.googlesyndication.com',
    'https://fundingchoicesmessages.google.com',
    'https://*.adtrafficquality.google',
  ],
  'img-src': [
    'https://pagead2.googlesyndication.com',
    'https://*.googlesyndication.com',
    'https://*.doubleclick.net',
    'https://www.google.com',
    'https://*.adtrafficquality.google',
  ],
  'connect-src': [
    'https://pagead2.googlesyndication.com',
    'https://*.googlesyndication.com',
    'https://*.doubleclick.net',
    'https://fundingchoicesmessages.google.com',
    'https://*.adtrafficquality.google',
  ],
  'frame-src': [
    'https://googleads.g.doubleclick.net',
    'https://*.googlesyndication.com',
    'https://www.google.com',
    'https://fundingchoicesmessages.google.com',
    'https://*.adtrafficquality.google',
  ],
});

// A publisher's client id: it goes into a script address and decides the policy, so nothing but
// this form is taken.
const AD_CLIENT = /^ca-pub-\d{10,20}$/;

// The ad network's settings from the build's environment: TH_AD_CLIENT (the publisher's client
// id, none: the demonstration network) and TH_AD_TEST=on (the network's test ads). A bad value
// stops the build with a message saying what was expected.
export function adNetworkSettings(env = process.env) {
  const client = String(env.TH_AD_CLIENT ?? '').trim();
  const test = String(env.TH_AD_TEST ?? '')
    .trim()
    .toLowerCase();
  if (!['', 'on', 'off'].includes(test))
    throw new Error(`TH_AD_TEST must be on or off, not ${JSON.stringify(env.TH_AD_TEST)}`);
  if (!client) {
    if (test === 'on')
      throw new Error("TH_AD_TEST=on needs TH_AD_CLIENT, the publisher's client id (ca-pub- and its digits)");
    return null;
  }
  if (!AD_CLIENT.test(client))
    throw new Error(
      `TH_AD_CLIENT must be a publisher's client id, ca-pub- and 10 to 20 digits, not ${JSON.stringify(client.slice(0, 40))}`,
    );
  return { client, test: test === 'on' };
}

const AD_CLIENT_META = /<meta name="twohouses:ad-client" content="([^"]*)" \/>/;

// The page with the network's settings as meta tags (which web/src/adnet.js reads), its policy
// meta tag, if it has one, rewritten for them.
export function withAdNetwork(html, settings) {
  if (!settings) return html;
  const tags =
    `    <meta name="twohouses:ad-client" content="${settings.client}" />\n` +
    (settings.test ? '    <meta name="twohouses:ad-test" content="on" />\n' : '');
  const out = html.replace(AD_CLIENT_META, '').replace(/[ \t]*<\/head>/, `${tags}  </head>`);
  return out.replace(
    /(<meta http-equiv="Content-Security-Policy" content=")[^"]*(")/,
    (_, a, b) => `${a}${metaContentSecurityPolicy(out)}${b}`,
  );
}

// Whether the page plays the web's ad network.
export const adNetworkIn = (html) => AD_CLIENT.test(String(html ?? '').match(AD_CLIENT_META)?.[1] ?? '');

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
  const ads = adNetworkIn(html) ? AD_NETWORK_SOURCES : {};
  const extra = { 'script-src': [...scripts, ...(ads['script-src'] ?? [])], 'style-src': styles };
  for (const name of ['img-src', 'connect-src']) extra[name] = ads[name];
  const list = DIRECTIVES.map(([name, value]) => [name, [value, ...(extra[name] ?? [])].join(' ')]);
  // Frames: none of the page's own, so only the network's, before the header-only frame-ancestors.
  if (ads['frame-src']) list.splice(list.length - 1, 0, ['frame-src', ads['frame-src'].join(' ')]);
  return list;
}

const join = (list) => list.map(([name, value]) => `${name} ${value}`).join('; ');

// The policy as the Content-Security-Policy header sends it, for the page whose HTML is given
// (without it: a page with no inline block).
export const contentSecurityPolicy = (html = '') => join(directives(html));

// The same policy without what a meta tag cannot hold.
export const metaContentSecurityPolicy = (html = '') =>
  join(directives(html).filter(([name]) => name !== 'frame-ancestors'));

// The headers every answer of the page's server carries, for the page whose HTML is given.
export const securityHeaders = (html = '') =>
  Object.freeze({
    'Content-Security-Policy': contentSecurityPolicy(html),
    'Referrer-Policy': 'no-referrer',
    'X-Content-Type-Options': 'nosniff',
  });
