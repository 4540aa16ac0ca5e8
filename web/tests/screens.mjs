// What a player can read on a screen: the size of every shown text as drawn, its contrast with
// what is painted behind it, and whatever a window shows that lies out of reach (past the
// screen's edge, or clipped by a box that does not scroll). Runs in the page: pass `measureScreen`
// to page.evaluate with the name of the open window (or null for the main screen).

export const SCREENS = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  'small phone': { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  tablet: {
    viewport: { width: 820, height: 1180 },
    deviceScaleFactor: 2,
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Tab S9) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Safari/537.36',
  },
  landscape: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
};
// The smallest text each screen may draw: 12 px on a phone, and on the tablet in proportion to
// its bigger layout (its windows are scaled to 0.8 by the game).
export const SMALLEST_PX = { phone: 12, 'small phone': 12, tablet: 16, landscape: 12 };

// Windows the game opens by an operation, closed by the one their close button calls.
export const BY_OPERATION = [
  ['SettingsAnimator', 'SettingsOpen', 'SettingsClose'],
  ['RuletkaMenuAnimator', 'RuletkaOpen', 'RuletkaClose'],
  ['ObmenMenuAnimator', 'ObmenMenuOpen', 'ObmenMenuClose'],
  ['ShopMenuAnimator', 'ShopMenuOpen', 'ShopMenuClose'],
  ['DoubleMoneyMenuAnimator', 'DoubleMoneyMenuOpen', 'DoubleMoneyMenuClose'],
  ['SaveExportMenu', 'SaveExportOpen', 'SaveExportClose'],
  ['SaveImportMenu', 'SaveImportOpen', 'SaveImportClose'],
  ['AgreementNoPanel', 'AgreementNoAsk', 'AgreementNoCancel'],
];
// Windows that only a moment of play opens: shown as the game's records would show them, with
// the nodes inside that the game shows with them.
export const BY_RECORD = [
  ['LvlUpMenuAnimator', 'Active'],
  ['OfflineDohodAnimator', 'Active'],
  ['AdsPredlMenuAnimator', 'Active', ['AdsPredlPanel_4']],
  ['MoneyPrizeMenuAnimator', 'Active'],
  ['PremMoneyPrizeMenuAnimator', 'Active'],
  ['DoubleMoneyPrizeMenuAnimator', 'Active'],
  ['RuletkaWinMenuAnimator', 'Active', ['RWM_DoubleMoney']],
  ['RuletkaWinMenuAnimator', 'Active', ['RWM_Money']],
  ['DailyMenuReward', null],
  ['AgreementPanel', null],
];

// Shows (or hides) a window as the game's change records do.
export const showByRecord = (page, [name, flag, inside = []], on) =>
  page.evaluate(
    ({ name, flag, inside, on }) => {
      const r = window.__twoHouses.renderer;
      const id = (n) => r.find(n).id;
      const records = [flag ? { id: id(name), animator: { [flag]: on } } : { id: id(name), active: on }];
      for (const n of inside) records.push({ id: id(n), active: on });
      r.apply(records);
    },
    { name, flag, inside, on },
  );

export function measureScreen(windowName) {
  const num = (s) => parseFloat(s) || 0;
  const parse = (s) => {
    const m = /rgba?\(([^)]+)\)/.exec(s);
    if (!m) return null;
    const [r, g, b, a = 1] = m[1]
      .split(/[\s,/]+/)
      .filter(Boolean)
      .map(Number);
    return [r, g, b, a];
  };
  const over = (top, under) => {
    const a = top[3];
    return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat(1);
  };
  const lerp = (a, b, k) => [0, 1, 2].map((i) => a[i] + (b[i] - a[i]) * k).concat(1);
  const lum = (c) => {
    const ch = c.slice(0, 3).map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * ch[0] + 0.7152 * ch[1] + 0.0722 * ch[2];
  };
  const ratio = (a, b) => {
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  // The colours an element may paint behind a point: its background colour over each colour of
  // its gradients (the worst one counts).
  const paints = (el) => {
    const cs = getComputedStyle(el);
    const bg = parse(cs.backgroundColor) ?? [0, 0, 0, 0];
    const stops = cs.backgroundImage === 'none' ? [] : (cs.backgroundImage.match(/rgba?\([^)]+\)/g) ?? []).map(parse);
    return stops.length
      ? stops.map((s) => over(s, bg.slice(0, 3).concat(1)).slice(0, 3).concat(Math.max(s[3], bg[3])))
      : [bg];
  };
  const shownEl = (el) => {
    for (let e = el; e && e !== document.documentElement; e = e.parentElement) {
      const cs = getComputedStyle(e);
      if (e.hidden || cs.display === 'none' || cs.visibility === 'hidden' || num(cs.opacity) === 0) return false;
    }
    return true;
  };
  const canvas = document.getElementById('scene').getBoundingClientRect();
  const page = parse(getComputedStyle(document.body).backgroundColor);
  const within = (r, b, slack = 1) =>
    r.left >= b.left - slack && r.top >= b.top - slack && r.right <= b.right + slack && r.bottom <= b.bottom + slack;
  const screen = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const scope = windowName ? window.__twoHouses.element(windowName) : document.getElementById('ui');
  if (!scope) return { texts: [], cutControls: [`${windowName} (no element)`] };

  // Out of reach: outside the screen or outside a clipping box, unless a scrolling box between
  // them can bring it into view.
  const reachable = (el, r) => {
    let bound = screen;
    for (let a = el.parentElement; a && a !== document.body; a = a.parentElement) {
      const cs = getComputedStyle(a);
      const scrolls = /(auto|scroll)/.test(cs.overflowY) && a.scrollHeight > a.clientHeight + 1;
      if (scrolls) return within(a.getBoundingClientRect(), screen);
      if (cs.overflowX !== 'visible' || cs.overflowY !== 'visible') {
        if (!within(r, a.getBoundingClientRect())) return false;
      }
    }
    return within(r, bound);
  };

  const texts = [];
  const walker = document.createTreeWalker(scope, NodeFilter.SHOW_TEXT);
  for (let t = walker.nextNode(); t; t = walker.nextNode()) {
    // Glyph-only texts (arrows, the close cross) are pictures, not words.
    if (!/[\p{L}\p{N}]/u.test(t.data)) continue;
    const el = t.parentElement;
    if (!shownEl(el)) continue;
    const range = document.createRange();
    range.selectNodeContents(t);
    const r = range.getBoundingClientRect();
    if (r.width < 1 || r.height < 1) continue;
    const cs = getComputedStyle(el);
    // As drawn: a scaled rect draws its text smaller than its font size.
    let scale = 1;
    for (let e = el; e && e !== document.documentElement; e = e.parentElement) {
      const s = getComputedStyle(e);
      const m = /matrix\(([^)]+)\)/.exec(s.transform);
      if (m) {
        const [a, b] = m[1].split(',').map(Number);
        scale *= Math.hypot(a, b);
      }
      if (s.scale !== 'none') scale *= num(s.scale);
    }
    const px = num(cs.fontSize) * scale;
    const chain = [];
    for (let e = el; e && e !== document.documentElement; e = e.parentElement) chain.unshift(e);
    const cx = r.left + r.width / 2;
    const cy = r.top + r.height / 2;
    const overScene = cx >= canvas.left && cx <= canvas.right && cy >= canvas.top && cy <= canvas.bottom;
    // Over the 3D scene the backdrop is anything from black to white.
    const backdrops = overScene
      ? [
          [0, 0, 0, 1],
          [255, 255, 255, 1],
        ]
      : [page];
    const layers = chain.map(paints);
    const ink = parse(cs.color);
    let worst = Infinity;
    const choose = (i, picked) => {
      if (i === layers.length) {
        for (const back of backdrops) {
          const paint = (withText) => {
            const f = (k, under) => {
              const c = over(picked[k], under);
              const inner = k === chain.length - 1 ? (withText ? over(ink, c) : c) : f(k + 1, c);
              return lerp(under, inner, num(getComputedStyle(chain[k]).opacity));
            };
            return f(0, back);
          };
          worst = Math.min(worst, ratio(paint(true), paint(false)));
        }
        return;
      }
      for (const p of layers[i].slice(0, 4)) choose(i + 1, [...picked, p]);
    };
    choose(0, []);
    const bold = num(cs.fontWeight) >= 700;
    const large = px >= 24 || (bold && px >= 18.66);
    texts.push({
      node: el.closest('[data-node]')?.dataset.node ?? el.id,
      text: t.data.trim().slice(0, 30),
      px: Math.round(px * 10) / 10,
      contrast: Math.round(worst * 100) / 100,
      need: large ? 3 : 4.5,
      cut: !reachable(el, r) || (cs.overflow !== 'visible' && el.scrollWidth > el.clientWidth + 1),
    });
  }
  const controls = [];
  for (const el of scope.querySelectorAll('button, [data-pointer]')) {
    if (!shownEl(el)) continue;
    const r = el.getBoundingClientRect();
    if (r.width < 1 || r.height < 1) continue;
    if (!reachable(el, r)) controls.push(el.dataset.node);
  }
  return { texts, cutControls: controls };
}

// The wheel's sector labels that run into their neighbours round the wheel: each ring (icons,
// amounts) is checked in the wheel's own frame, where a label's width lies along the rim.
export function wheelLabelsOverlap() {
  const sectors = [...document.querySelectorAll('[data-node^="SpinSector"].wheel-sector')];
  const out = [];
  for (const ring of [0, 1]) {
    const items = sectors.map((s) => {
      const el = ring === 0 ? s.firstElementChild : s.lastElementChild;
      return {
        node: el.dataset.node,
        width: el.offsetWidth,
        radius: -el.offsetTop,
        turn: parseFloat(s.style.getPropertyValue('--turn')),
      };
    });
    for (let k = 0; k < items.length; ++k) {
      const a = items[k];
      const b = items[(k + 1) % items.length];
      const chord = 2 * Math.min(a.radius, b.radius) * Math.sin(((b.turn - a.turn + 360) % 360) * (Math.PI / 360));
      if (chord < (a.width + b.width) / 2)
        out.push(`${a.node} and ${b.node}: ${(a.width + b.width) / 2} px wide on a ${chord.toFixed(1)} px chord`);
    }
  }
  return out;
}

// The smallest text and the lowest contrast of a measurement, and what falls short.
export function summary(m, smallest = 12) {
  const small = m.texts.reduce((a, t) => (t.px < a.px ? t : a), { px: Infinity });
  const low = m.texts.reduce((a, t) => (t.contrast / t.need < a.contrast / a.need ? t : a), {
    contrast: Infinity,
    need: 1,
  });
  return {
    smallest: small,
    lowest: low,
    tooSmall: m.texts.filter((t) => t.px < smallest - 0.05),
    tooFaint: m.texts.filter((t) => t.contrast < t.need),
    cut: [...m.texts.filter((t) => t.cut).map((t) => `${t.node} "${t.text}"`), ...m.cutControls],
  };
}
