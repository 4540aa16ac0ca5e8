// House selection, the second house's offer and the boost lists, added to a generated content
// set after the rest of it is written:
//  - the selector tabs, the boost-list button and every group's boost button call their
//    operations; tab captions come in both languages;
//  - the offer panel of the second house (for coins or for gems) under the tabs;
//  - the arrays of the boost lists and of the shared boost rows that head them;
//  - the window sound, and the tutorial's hints on these screens (where the set has none yet);
//  - in the small set, a provisional three-group second house, while the set has none of its own.
// It works on the written JSON by node names, so it does not depend on how the rest is built.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as lib from './lib.mjs';

// ---------------------------------------------------------------- nodes

function walk(nodes, fn, parent = null) {
  for (const n of nodes) {
    fn(n, parent);
    if (n.children) walk(n.children, fn, n);
  }
}
function find(nodes, name) {
  let hit = null;
  walk(nodes, (n, parent) => {
    if (!hit && n.name === name) hit = { node: n, parent };
  });
  return hit;
}
function has(nodes, name) {
  return find(nodes, name) !== null;
}
function appendStyle(n, css) {
  n.render = n.render || {};
  const s = n.render.style || '';
  if (!s.includes(css)) n.render.style = s ? `${s};${css}` : css;
}

// The shared node builders, with the style written even when empty, as this pass always has.
const label = (name, text, fontSize, style = '', extra = {}) =>
  lib.label(name, text, fontSize, style, { ...extra, render: { style } });
const box = (name, style, children = [], extra = {}) => lib.ui(name, style, children, { ...extra, render: { style } });
const { paintedCoinIcon: coinIcon, paintedGemIcon: gemIcon } = lib;

// A caption in both languages: `<name>RU` (hidden) and `<name>ENG`, registered as a pair so
// start-up shows the Russian one on Russian devices.
function captions() {
  const pairs = [];
  const caption = (name, ru, en, fontSize, style = '', extra = {}) => {
    pairs.push([`${name}RU`, `${name}ENG`]);
    return box(
      name,
      style,
      [label(`${name}RU`, ru, fontSize, '', { active: false }), label(`${name}ENG`, en, fontSize, '')],
      { ...extra, cls: extra.cls || 'caption' },
    );
  };
  return { pairs, caption };
}

// ---------------------------------------------------------------- the UI

const TABS = [
  ['House1Button', 'Build_1_Void', 'Дом 1', 'House 1'],
  ['House2Button', 'Build_2_Void', 'Дом 2', 'House 2'],
  ['House2LockedTab', 'House2LockedVoid', 'Дом 2', 'House 2'],
  ['House_2_BuyButton', 'Build_2_Void', 'Дом 2', 'House 2'],
  ['BoostMenuButon', 'BoostMenu_1_Void', 'Улучшения', 'Boosts'],
];

function offerPanel(caption) {
  const buy = (name, click, icon, price, bg) =>
    box(
      name,
      `flex:1 1 0;min-height:14vmin;display:flex;align-items:center;justify-content:center;gap:2vmin;border-radius:3vmin;background:${bg};color:#fff;font-weight:800;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25)`,
      [icon, label(`${name}Price`, price, 56, '')],
      { button: { click }, cls: 'button house2-buy' },
    );
  return box(
    'House_2_BuyPanel',
    'flex:1 1 auto;min-height:0;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:3vmin;padding:4% 6%;background:#f4efe6;color:#3a2f25;text-align:center',
    [
      caption('House2BuyTitle', 'Второй дом', 'The second house', 56, 'font-weight:800'),
      caption(
        'House2BuyText',
        'Дом побольше: больше групп и больше дохода. Покупается один раз.',
        'A bigger house: more groups, more income. Bought once.',
        38,
        'line-height:1.3',
      ),
      box('House2BuyChoices', 'width:100%;display:flex;gap:4%', [
        buy('House2BuyMoneyButton', 'Buy_2_House_ForMoney', coinIcon('House2BuyCoinIcon'), '40.0M', '#a85400'),
        buy('House2BuyGemsButton', 'Buy_2_House_ForGems', gemIcon('House2BuyGemIcon'), '85', '#0a6ca8'),
      ]),
    ],
    { active: false, cls: 'house2-offer' },
  );
}

// The tutorial's pointers and panels on these screens; its own steps show them.
function tutorialHints(ui, caption) {
  const ring = (name) =>
    box(name, 'position:absolute;inset:0;border-radius:inherit;pointer-events:none', [], {
      active: false,
      cls: 'hint-ring',
    });
  const panel = (name, ru, en) =>
    box(
      name,
      'position:absolute;left:6%;right:6%;bottom:4%;padding:2.5% 4%;border-radius:3vmin;background:rgba(24,34,58,0.9);color:#fff;font-weight:700;text-align:center;pointer-events:none;z-index:4',
      [caption(`${name}Text`, ru, en, 42)],
      { active: false, cls: 'hint-panel' },
    );
  const add = (parentName, node) => {
    if (has(ui, node.name)) return;
    const p = find(ui, parentName);
    if (!p) throw new Error(`ui_houses: no node ${parentName} for ${node.name}`);
    (p.node.children = p.node.children || []).push(node);
  };
  add('House1Button', ring('Build1Button_Animator'));
  add('BoostMenuButon', ring('BoostButton_Animator'));
  add('ViewArea', panel('ObuchPanel_3', 'Откройте «Улучшения»: там подарок!', 'Open the Boosts: a gift is waiting!'));
  add('ViewArea', panel('ObuchPanel_4', 'Вернитесь к стройке: нажмите «Дом 1»', 'Back to building: tap House 1'));
  add('ViewArea', panel('ObuchPanel_5', 'Улучшите доход за нажатие три раза', 'Upgrade the coins per tap three times'));
  const tapRow = find(ui, 'TapBoostPanel');
  if (tapRow) appendStyle(tapRow.node, 'position:relative');
  add(
    'TapBoostPanel',
    label(
      'BoostStrelka',
      '◀',
      64,
      'position:absolute;right:-1%;top:50%;transform:translateY(-50%);color:#a85400;pointer-events:none',
      { active: false, cls: 'label hint bounce-x' },
    ),
  );
}

function addUi(ui, scene) {
  const { pairs, caption } = captions();

  for (const [name, click, ru, en] of TABS) {
    const hit = find(ui, name);
    if (!hit) throw new Error(`ui_houses: no tab ${name}`);
    const n = hit.node;
    n.button = { ...(n.button || {}), click };
    appendStyle(n, 'position:relative');
    const cls = (n.render.class || 'button').split(' ');
    if (!cls.includes('house-tab')) n.render.class = [...cls, 'house-tab'].join(' ');
    // A caption that is the button's own label has one language only: split it into a pair.
    if (n.label) {
      const fontSize = n.label.fontSize;
      delete n.label;
      n.children = [caption(`${name}Caption`, ru, en, fontSize, ''), ...(n.children || [])];
    }
  }

  // What opens the second house, on its tab in place of a bare lock: the price of the offer
  // (the tab opens it), or, while the tutorial keeps the tabs shut, more building.
  const needs = [
    [
      'House2Button',
      'House2TabNeeds',
      () =>
        box('House2TabNeeds', '', [coinIcon('House2TabCoinIcon'), label('House2TabPrice', '40.0M', 32, '')], {
          cls: 'house-tab-needs',
        }),
    ],
    [
      'House2LockedTab',
      'House2LockedNeeds',
      () => caption('House2LockedNeeds', 'Стройте Дом 1', 'Build House 1', 32, '', { cls: 'caption house-tab-needs' }),
    ],
  ];
  for (const [tab, name, make] of needs) {
    const n = find(ui, tab).node;
    if (!has(n.children || [], name)) n.children.push(make());
    appendStyle(n, 'flex-wrap:wrap;row-gap:0.4vmin');
  }

  // Every group's boost button, of either house, buys that group's next level.
  walk(ui, (n) => {
    const m = /^BoostUpgradeButton_([12])_(\d+)$/.exec(n.name);
    if (m) n.button = { ...(n.button || {}), click: `BoostVoid_Build_${Number(m[1]) - 1}`, arg: Number(m[2]) };
  });

  if (!has(ui, 'House_2_BuyPanel')) {
    const bottom = find(ui, 'BottomPanel').node;
    const at = bottom.children.findIndex((c) => c.name === 'MainScroll');
    bottom.children.splice(at < 0 ? bottom.children.length : at, 0, offerPanel(caption));
  }
  tutorialHints(ui, caption);

  const sounds = find(ui, 'Sounds').node;
  if (!sounds.children.some((c) => c.name === 'WindowSound'))
    sounds.children.push({ name: 'WindowSound', sound: { clip: 'window', volume: 1 } });

  const a = scene.arrays;
  for (const [ru, en] of pairs) {
    a.FreeTextBoxRU.push(ru);
    a.FreeTextBoxENG.push(en);
  }
  a.BoostMenu_Box = ['BoostList1', 'BoostList2'];
  // The shared rows are the ones heading the first boost list, before the groups' rows.
  const first = find(ui, 'BoostList1').node.children || [];
  a.BoostButtons = first.filter((c) => !/^BoostButton_\d+_\d+$/.test(c.name)).map((c) => c.name);
}

// ---------------------------------------------------------------- provisional second house

// Three wide groups whose heights walk the second house's camera table: a foundation, walls with
// a cornice, and a roof that grows in. Numbers a step above the small first house's.
const HOUSE2 = [
  { ru: 'Фундамент', en: 'Foundation', method: 0, ys: [5.6, 5.61], size: [9, 0.5, 7], color: '#9b9b96', cost: 1000 },
  {
    ru: 'Стены',
    en: 'Walls',
    method: 2,
    ys: [6.9, 7.9, 8.86],
    size: [8.4, 0.95, 6.4],
    color: '#e9d8b4',
    cost: 3000,
    names: ['P0', 'P1', 'bv'],
  },
  { ru: 'Крыша', en: 'Roof', method: 1, ys: [9.86, 10.9], size: [9.2, 0.8, 7.2], color: '#b5462f', cost: 9000 },
];

function pieces(g) {
  return g.ys.map((y, k) => ({
    name: g.names ? g.names[k] : `P${k}`,
    transform: { position: [0, y, 0], scale: [1, 1, 1] },
    render: { mesh: { shape: 'box', size: g.size, color: g.color } },
  }));
}

// A copy of house 1's node tree with every name of group i renamed to group j of house 2.
function renamed(node, i, j, names) {
  const re = new RegExp(`_1_${i}(?![0-9])`);
  const copy = structuredClone(node);
  walk([copy], (n) => {
    if (re.test(n.name)) {
      const to = n.name.replace(re, `_2_${j}`);
      names.set(n.name, to);
      n.name = to;
    }
  });
  return copy;
}

function addSecondHouse(ui, scene, house1, house2) {
  if (house2.groups.Build_2_Class_Box.length > 0) return;
  const names = new Map();
  const list = (name) => {
    const n = find(ui, name).node;
    n.children = n.children || [];
    return n.children;
  };
  const build2 = list('BuildList2');
  const boost2 = list('BoostList2');
  const house = house2.nodes.find((n) => n.name === 'House2');
  house.children = house.children || [];
  const records = house1.groups.Build_1_Class_Box;

  HOUSE2.forEach((g, i) => {
    const src = records[Math.min(i, records.length - 1)];
    const si = src.GroupIndex;
    const row = renamed(find(ui, `BuildRow_1_${si}`).node, si, i, names);
    // Only the first house's first group carries a lock.
    row.children = row.children.filter((c) => !c.name.startsWith('LockButton_'));
    build2.push(row);
    boost2.push(renamed(find(ui, `BoostButton_1_${si}`).node, si, i, names));

    const ps = pieces(g);
    house.children.push(
      {
        name: `G${i}`,
        comment: g.en,
        transform: { position: [0, 0, 0] },
        children: ps.map((p) => ({ ...p, active: false })),
      },
      {
        name: `G${i}Opt`,
        comment: `${g.en}, optimised`,
        active: false,
        transform: { position: [0, 0, 0] },
        render: { merge: true },
        children: structuredClone(ps),
      },
    );

    const rec = {};
    for (const [k, v] of Object.entries(structuredClone(src))) {
      const swap = (s) => (typeof s === 'string' && names.has(s) ? names.get(s) : s);
      rec[k] = Array.isArray(v) ? v.map(swap) : swap(v);
    }
    rec.Buy_Button = {
      ...src.Buy_Button,
      node: names.get(src.Buy_Button.node),
      MainImage: names.get(src.Buy_Button.MainImage),
      BuildMetod: g.method,
    };
    const start = g.cost / 50;
    Object.assign(rec, {
      NameGroup: g.ru,
      NameGroup_ENG: g.en,
      GroupIndex: i,
      Cost: g.cost,
      StartFixedCost: start,
      FixedDop: start / 4,
      ProcentCost: 1.18,
      BoostCostBox: [2, 4, 8, 16, 32].map((k) => g.cost * k),
      UnlockNameRU: '',
      UnlockNameEng: '',
      LockButton: [],
      LockButtonCost_Text: [],
      BuildObjectBox: ps.map((p) => `House2/G${i}/${p.name}`),
      OptimizeOff_Object: [`House2/G${i}`],
      OptimizeOn_Object: [`House2/G${i}Opt`],
    });
    records2(house2).push(rec);
  });

  // Captions copied with the rows are translated like their originals.
  const a = scene.arrays;
  const n = a.FreeTextBoxRU.length;
  const kept = (name) => find(ui, name) !== null; // the rows' locks were not copied
  for (let k = 0; k < n; ++k) {
    if (names.has(a.FreeTextBoxRU[k]) && names.has(a.FreeTextBoxENG[k]) && kept(names.get(a.FreeTextBoxRU[k]))) {
      a.FreeTextBoxRU.push(names.get(a.FreeTextBoxRU[k]));
      a.FreeTextBoxENG.push(names.get(a.FreeTextBoxENG[k]));
    }
  }
}
const records2 = (house2) => house2.groups.Build_2_Class_Box;

// ---------------------------------------------------------------- entry

// Adds this feature to the content set in `dir` (written by generate.mjs just before).
export function addHouses(dir, { provisionalSecondHouse = false } = {}) {
  const path = (f) => join(dir, f);
  const read = (f) => JSON.parse(readFileSync(path(f), 'utf8'));
  const write = (f, doc) => writeFileSync(path(f), JSON.stringify(doc) + '\n');
  const scene = read('scene.json');
  const ui = read('ui.json');
  const house1 = read('house1.json');
  const house2 = read('house2.json');
  if (provisionalSecondHouse) addSecondHouse(ui.nodes, scene, house1, house2);
  addUi(ui.nodes, scene);
  write('scene.json', scene);
  write('ui.json', ui);
  write('house2.json', house2);
}
