// Shared helpers of the content generator: node builders, palettes, the economy.

// ---------------------------------------------------------------- small helpers

// Positions are written with 4 decimals at most so the table heights (6.86, 15.9, ...) come out
// as the exact decimal literals the camera table compares against.
export const r4 = (v) => Math.round(v * 1e4) / 1e4;
export const vec = (v) => v.map(r4);

// The first node named `name` in a tree, depth first, with its parent; null when there is none.
export function findNode(nodes, name, parent = null) {
  for (const n of nodes) {
    if (n.name === name) return { node: n, parent };
    const hit = findNode(n.children || [], name, n);
    if (hit) return hit;
  }
  return null;
}

export function node(name, parts = {}, children) {
  const n = { name, ...parts };
  if (children && children.length) n.children = children;
  return n;
}

// ---- 3D
export function mesh(name, shape, pos, size, color, extra = {}) {
  const { euler, scale, active, comment, children, render } = extra;
  const t = { position: vec(pos) };
  if (euler) t.euler = vec(euler);
  if (scale) t.scale = vec(scale);
  const n = { name };
  if (comment) n.comment = comment;
  if (active !== undefined) n.active = active;
  n.transform = t;
  n.render = { mesh: { shape, size: vec(size), color }, ...(render || {}) };
  if (children && children.length) n.children = children;
  return n;
}
export function group3d(name, pos = [0, 0, 0], children = [], extra = {}) {
  const n = { name };
  if (extra.comment) n.comment = extra.comment;
  if (extra.active !== undefined) n.active = extra.active;
  n.transform = { position: vec(pos) };
  if (extra.euler) n.transform.euler = vec(extra.euler);
  if (extra.scale) n.transform.scale = vec(extra.scale);
  if (extra.render) n.render = extra.render;
  if (children.length) n.children = children;
  return n;
}

// ---- DOM UI
export function ui(name, style, children = [], extra = {}) {
  const n = { name };
  if (extra.comment) n.comment = extra.comment;
  if (extra.active !== undefined) n.active = extra.active;
  for (const part of ['label', 'button', 'slider', 'image', 'animator', 'rect', 'scroll', 'sound', 'transform']) {
    if (extra[part]) n[part] = extra[part];
  }
  const render = { ...(extra.render || {}) };
  if (style) render.style = style;
  if (extra.cls) render.class = extra.cls;
  if (Object.keys(render).length) n.render = render;
  if (children.length) n.children = children;
  return n;
}
export function label(name, text, fontSize, style = '', extra = {}) {
  return ui(name, style, extra.children || [], { ...extra, label: { text, fontSize }, cls: extra.cls || 'label' });
}
export function button(name, style, children = [], extra = {}) {
  const b = {};
  if (extra.click) b.click = extra.click;
  if (extra.arg !== undefined) b.arg = extra.arg;
  if (extra.interactable !== undefined) b.interactable = extra.interactable;
  return ui(name, style, children, { ...extra, button: b, cls: extra.cls || 'button' });
}
// A button whose caption is its own label part.
export function textButton(name, text, fontSize, style, extra = {}) {
  return button(name, style, [], { ...extra, label: { text, fontSize } });
}
// A caption's two labels: `<base>RU`, hidden until start-up picks Russian, and `<base>ENG`.
export const labelPair = (base, ru, en, fontSize, style = '') => [
  label(`${base}RU`, ru, fontSize, style, { active: false }),
  label(`${base}ENG`, en, fontSize, style),
];

// Captions a window switches by language: `pair` makes a caption's two labels and remembers
// their names, which the window adds to the FreeTextBox arrays start-up switches.
export function captionCollector() {
  const ru = [];
  const eng = [];
  const pair = (base, en, rus, fontSize, style = '') => {
    ru.push(`${base}RU`);
    eng.push(`${base}ENG`);
    return labelPair(base, rus, en, fontSize, style);
  };
  return { ru, eng, pair };
}

export const C = {
  panel: 'rgba(24,34,58,0.82)',
  cream: '#f6f0e4',
  ink: '#3a2f25',
  green: '#2e7d32',
  orange: '#a85400',
  blue: '#1c5fc4',
  gem: '#38c6f4',
};
export const coinIcon = (name) => ui(name, '', [], { cls: 'icon icon-coin' });
export const gemIcon = (name) => ui(name, '', [], { cls: 'icon icon-gem' });
// The same icons with their look in their own style, as the feature windows draw them.
export const paintedCoinIcon = (name, size = '1.3em') =>
  ui(
    name,
    `width:${size};height:${size};flex:0 0 auto;border-radius:50%;background:radial-gradient(circle at 35% 35%,#fff3a6,#f5b700 60%,#c98a00);box-shadow:0 0 0 0.12em #a86f00 inset`,
    [],
    { cls: 'icon icon-coin' },
  );
export const paintedGemIcon = (name, size = '1.2em') =>
  ui(
    name,
    `width:${size};height:${size};flex:0 0 auto;transform:rotate(45deg);border-radius:0.2em;background:linear-gradient(135deg,#b8f3ff,#38c6f4 55%,#1479b8)`,
    [],
    { cls: 'icon icon-gem' },
  );
export const windowBack =
  'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;background:rgba(0,0,0,0.55);z-index:40';
export const windowCard =
  'width:84%;max-height:80%;display:flex;flex-direction:column;align-items:center;gap:3vmin;padding:6vmin 5vmin;border-radius:4vmin;background:#fffaf0;color:#3a2f25;box-shadow:0 1vmin 4vmin rgba(0,0,0,0.4)';
export const bigButton = (bg) =>
  `display:flex;align-items:center;justify-content:center;gap:2vmin;min-width:50%;padding:2.5vmin 5vmin;border-radius:3vmin;background:${bg};color:#fff;font-weight:700;text-align:center;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25)`;

// ---------------------------------------------------------------- economy

// First price 100, x1.7 per group to the upper floor, so the start's 600 coins buy the first four
// pieces and the tutorial ends within a first five-minute session; then x2.1 to the chimney, so
// the fixed rewards of the first minutes (the free exchange, the tutorial's gift, a level-up, the
// first ad offers) each buy a few pieces rather than whole floors; then x1.45, so the last groups
// cost millions and take the income and the offline income of many sessions.
export function groupPrice(i) {
  const p =
    100 *
    Math.pow(1.7, Math.min(i, 6)) *
    Math.pow(2.1, Math.min(Math.max(i - 6, 0), 8)) *
    Math.pow(1.45, Math.max(i - 14, 0));
  return nice(p);
}
// Two significant digits, so prices read like prices.
export function nice(v) {
  if (v < 100) return Math.max(1, Math.round(v));
  const mag = Math.pow(10, Math.floor(Math.log10(v)) - 1);
  return Math.round(v / mag) * mag;
}
// `payback`: the seconds the first piece takes to earn its price back. It grows along each house
// so the income cannot outrun the prices: the first groups pay back in under a minute (the
// tutorial's pieces come quickly), the last ones in many minutes (the houses stay goals).
export function economy(cost, pieces, payback = 50) {
  const start = Math.max(1, Math.round(cost / payback));
  const dop = r4(start / 4);
  // Long groups grow their price more slowly, so their last piece is not absurdly dear.
  const procent = pieces >= 10 ? 1.12 : pieces >= 6 ? 1.15 : pieces >= 3 ? 1.18 : 1.2;
  const boost = [2, 4, 8, 16, 32].map((k) => Math.min(2000000000, nice(cost * k)));
  return { Cost: cost, StartFixedCost: start, FixedDop: dop, ProcentCost: procent, BoostCostBox: boost };
}
// ---------------------------------------------------------------- world

// Terrain top; both houses stand on it, their floors 1 unit higher.
export const GROUND = 5.36;
export const COL = {
  concrete: '#9b9b96',
  slab: '#c9c3b6',
  wall: '#efe3c8',
  wall2: '#e9d8b4',
  band: '#d8d0c0',
  frame: '#fbfbf7',
  glass: '#7fb8dc',
  door: '#8a5a36',
  roof: '#b5462f',
  roof2: '#9e3b27',
  ridge: '#6e2a1d',
  brick: '#a8553a',
  metal: '#5a5f66',
  wood: '#a0713f',
  stone: '#b9b4a8',
  leaf: '#4f9a3c',
  leaf2: '#3d7f2f',
  trunk: '#7a5230',
  soil: '#6b4a2e',
  lamp: '#fff3b0',
  flower1: '#f25f7a',
  flower2: '#ffd23f',
  flower3: '#b57cf2',
  fence: '#f4f1ea',
};
// Deterministic pseudo-random numbers, so the generated files only change when this code does.
export function mulberry(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const F = (field, h, i) => `${field}_${h}_${i}`; // UI node of a group's field: "Cost_Text_1_4"
