#!/usr/bin/env node
// Writes the scene content of content/game and content/small. The JSON files are committed
// data; change them by changing this generator and running it:  node content/tools/generate.mjs
// (`node content/tools/generate.mjs DIR` writes DIR/game and DIR/small instead: the test that
// the committed files are this generator's output compares such a copy with them)
//
// Conventions the renderer relies on (see content/README.md):
//  - a node with a "transform" part is 3D (left-handed, y up, z forward), any other node is DOM;
//  - "render.mesh" {shape, size, color} draws a mesh centred on the node's origin;
//  - UI coordinates are a 1080x1920 portrait reference canvas; layout is CSS in "render.style".
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { mesh, group3d, GROUND, COL, F, mulberry, economy, groupPrice, nice } from './lib.mjs';
import { house1Groups, smallGroups } from './house1.mjs';
import { house2Groups, surroundings2 } from './house2.mjs';
import { uiTree } from './ui.mjs';
import { offlineArrays } from './ui_offline.mjs';
import { withTapping } from './ui_tapping.mjs';
import { addRewardsContent } from './ui_rewards.mjs';
import { addWheelContent } from './ui_wheel.mjs';
import { addHouses } from './ui_houses.mjs';
import { addLayoutContent } from './ui_layout.mjs';
import { addSettingsContent } from './ui_settings.mjs';
import { addAdsContent } from './ui_ads.mjs';
import { addShopContent } from './ui_shop.mjs';
import { addTutorial } from './ui_tutorial.mjs';
import { addAccessContent } from './ui_a11y.mjs';

const root = process.argv[2] ? resolve(process.argv[2]) : join(dirname(fileURLToPath(import.meta.url)), '..');

// ---------------------------------------------------------------- house nodes and records

// Pieces are named P0..Pn inside House<h>/G<i>; a piece that needs its own name (the cornice
// step tells "bv" and "lv" pieces apart) sits alone in a holder S<k> so its path stays unique.
// Children inside a piece keep their own names.
function pieceNodes(g, shown) {
  return g.pieces.map((p, k) => {
    const { pieceName, ...rest } = p;
    const n = { ...rest, name: pieceName || `P${k}` };
    if (!shown) n.active = false;
    return pieceName ? group3d(`S${k}`, [0, 0, 0], [n]) : n;
  });
}
const piecePath = (h, i, g, k) =>
  g.pieces[k].pieceName ? `House${h}/G${i}/S${k}/${g.pieces[k].pieceName}` : `House${h}/G${i}/P${k}`;

function houseNode(h, groups, extras) {
  const gnodes = [];
  groups.forEach((g, i) => {
    gnodes.push(group3d(`G${i}`, [0, 0, 0], pieceNodes(g, false), { comment: `${g.en}` }));
    // The optimised twin: the same pieces, all shown, under one node the renderer may merge.
    gnodes.push(
      group3d(`G${i}Opt`, [0, 0, 0], pieceNodes(g, true), {
        active: false,
        render: { merge: true },
        comment: `${g.en}, optimised`,
      }),
    );
  });
  return group3d(`House${h}`, [0, 0, 0], [...extras, ...gnodes], { active: h === 1 });
}

// The groups that stand on each group: their rows carry its locks.
function dependents(groups) {
  const out = groups.map(() => []);
  groups.forEach((g, j) => {
    for (const i of g.on || []) {
      if (!(i >= 0 && i < j))
        throw new Error(`group ${j} (${g.en}) stands on group ${i}, which is not an earlier group`);
      out[i].push(j);
    }
  });
  return out;
}

function groupRecords(h, groups, economyOf) {
  const standOn = dependents(groups);
  return groups.map((g, i) => {
    const e = economyOf(i);
    return {
      NameGroup: g.ru,
      NameGroup_ENG: g.en,
      GroupIndex: i,
      ...e,
      UnlockNameRU: g.unlock ? g.unlock[0] : '',
      UnlockNameEng: g.unlock ? g.unlock[1] : '',
      BuildObjectBox: g.pieces.map((_, k) => piecePath(h, i, g, k)),
      GroupName_Text: F('GroupName_Text', h, i),
      GroupName_Full_Text: F('GroupName_Full_Text', h, i),
      FixedCost_Text: F('FixedCost_Text', h, i),
      ProgressSlider: F('ProgressSlider', h, i),
      Slider_Text: F('Slider_Text', h, i),
      Buy_Button: {
        node: F('Buy_Button', h, i),
        MainImage: F('Buy_Button', h, i),
        EnabledSprite: 'build_on',
        DisabledSprite: 'build_off',
        BuildMetod: g.method,
      },
      Cost_Text: F('Cost_Text', h, i),
      ButtonPanel: F('ButtonPanel', h, i),
      FullButtonPanel: F('FullButtonPanel', h, i),
      LockButton: standOn[i].map((j) => `LockButton_${h}_${i}_${j}`),
      LockButtonCost_Text: standOn[i].map((j) => `LockButtonCost_Text_${h}_${i}_${j}`),
      BoostButton: F('BoostButton', h, i),
      BoostName_Text: F('BoostName_Text', h, i),
      FixedBoostCost_Text: F('FixedBoostCost_Text', h, i),
      BoostSlider: F('BoostSlider', h, i),
      BoostUpgradeButton: F('BoostUpgradeButton', h, i),
      BoostCostPanel: F('BoostCostPanel', h, i),
      BoostCost_Text: F('BoostCost_Text', h, i),
      BoostFreePanel: F('BoostFreePanel', h, i),
      BoostProcent_Text: F('BoostProcent_Text', h, i),
      BoostFullText: F('BoostFullText', h, i),
      OptimizeOff_Object: [`House${h}/G${i}`],
      OptimizeOn_Object: [`House${h}/G${i}Opt`],
    };
  });
}

// ---------------------------------------------------------------- world

function surroundings(k, active) {
  const n = [];
  const rng = mulberry(k * 7919);
  // A ring of trees and bushes well outside the plot, a road in front, a hedge behind.
  n.push(mesh('Road', 'box', [0, GROUND + 0.02, -17], [90, 0.04, 5], '#6d6d6d'));
  n.push(mesh('RoadLine', 'box', [0, GROUND + 0.05, -17], [90, 0.02, 0.2], '#f1f1f1'));
  n.push(mesh('Lawn', 'box', [0, GROUND + 0.01, -3], [26, 0.02, 22], '#79c25a'));
  n.push(mesh('Hedge', 'box', [0, GROUND + 0.6, 9], [26, 1.2, 1.2], COL.leaf2));
  for (let t = 0; t < 14; ++t) {
    const ang = (t / 14) * Math.PI * 2 + rng() * 0.3;
    const rad = 22 + rng() * 10;
    const x = Math.cos(ang) * rad,
      z = Math.sin(ang) * rad + 6;
    if (z < -12) continue; // keep the road and the front view clear
    const hgt = 2 + rng() * 2;
    n.push(
      mesh(`Tree${t}`, 'cylinder', [x, GROUND + hgt / 2, z], [0.6, hgt, 0.6], COL.trunk, {
        children: [
          mesh(
            'crown',
            rng() < 0.5 ? 'sphere' : 'cone',
            [0, hgt / 2 + 1.6, 0],
            [3.4, 4.2, 3.4],
            rng() < 0.5 ? COL.leaf : COL.leaf2,
          ),
        ],
      }),
    );
  }
  for (let b = 0; b < 8; ++b) {
    const x = (rng() - 0.5) * 60,
      z = 12 + rng() * 10;
    n.push(mesh(`Bush${b}`, 'sphere', [x, GROUND + 0.5, z], [2, 1.3, 2], COL.leaf));
  }
  n.push(
    mesh('Mailbox', 'box', [3, GROUND + 1.1, -13.8], [0.5, 0.4, 0.7], '#2f80ed', {
      children: [mesh('post', 'box', [0, -0.6, 0], [0.12, 1.0, 0.12], COL.wood)],
    }),
  );
  // Nothing in the scenery moves or comes and goes on its own: the renderer may merge it.
  return group3d(`Surroundings${k}`, [0, 0, 0], n, { active, render: { merge: true } });
}

function worldNode() {
  return group3d(
    'World',
    [0, 0, 0],
    [
      mesh('Ground', 'box', [0, GROUND - 0.5, 0], [800, 1, 800], '#8fcf6a', { render: { receiveShadow: true } }),
      group3d('Sun', [0, 40, -20], [], {
        euler: [50, -30, 0],
        render: { light: { type: 'sun', color: '#fff6e0', intensity: 1.1, castShadow: true } },
      }),
      group3d('Sky', [0, 0, 0], [], {
        render: { light: { type: 'ambient', color: '#cfe8ff', intensity: 0.55 }, background: '#9fd8ff' },
      }),
      surroundings(1, true),
      surroundings2(),
      group3d('Objects'),
      group3d('CameraVisota', [0, 9, 0]),
      group3d(
        'CameraParent',
        [0, 9, 0],
        [
          group3d('MainCamera', [0, 0, -55], [], { render: { camera: { fov: 30, near: 0.5, far: 400 } } }),
          group3d('CameraZoom_Transform', [0, 0, -55]),
        ],
        { euler: [12, 0, 0] },
      ),
    ],
  );
}

// The small content's second house: a bare plot.
function house2Plot() {
  return [
    mesh('Plot', 'box', [0, GROUND + 0.06, 0], [18, 0.12, 14], '#a27b52', {
      comment: "the second house's building plot",
    }),
    mesh('PlotSign', 'box', [-7, GROUND + 1.6, -7.5], [2.4, 1.4, 0.12], '#fffaf0', {
      children: [mesh('post', 'box', [0, -1.1, 0.1], [0.15, 1.6, 0.15], COL.wood)],
    }),
  ];
}

// ---------------------------------------------------------------- documents

function sceneDoc(pairs) {
  return {
    comment: 'Generated by content/tools/generate.mjs; edit the generator, not this file.',
    include: ['ui.json', 'house1.json', 'house2.json'],
    settings: {
      Language: 'en',
      Zvuk: 1,
      Music: 1,
      MusicVolume: 0.85,
      AdsReady: 0,
      fixedStep: 0.02,
      PrivacyPolicyURL: 'https://example.com/two-houses/privacy',
      AppUrlAndroid: 'https://example.com/two-houses/android',
      AppUrlIos: 'https://example.com/two-houses/ios',
    },
    arrays: {
      UpgradeTextBox: ['UpgradeTextBox1', 'UpgradeTextBox2', 'UpgradeTextBox3'],
      FreeTextBoxRU: [...pairs.map((p) => p[0]), ...offlineArrays.FreeTextBoxRU],
      FreeTextBoxENG: [...pairs.map((p) => p[1]), ...offlineArrays.FreeTextBoxENG],
      CoinsOfflineDohod: offlineArrays.CoinsOfflineDohod,
      CoinsOfflineLimit: offlineArrays.CoinsOfflineLimit,
      House_Button_Box: ['House1Button', 'House2Button'],
      House_Box: ['House1', 'House2'],
      Okruzjenie_Box: ['Surroundings1', 'Surroundings2'],
      Build_Content_Box: ['BuildList1', 'BuildList2'],
    },
    components: {
      Cam_SC: {
        CameraParent: 'CameraParent',
        CameraVisota: 'CameraVisota',
        MainCamera: 'MainCamera',
        CameraZoom_Transform: 'CameraZoom_Transform',
        ZoomSpeed: 0.5,
        CameraVisotaSpeed: 0.05,
        Speed: 0.05,
        TouchArea: 'CamTouchArea',
      },
      UiAnim_SC: {
        Lucji_Button_Obmen: 'Lucji_Button_Obmen',
        Lucji2_Button_Ruletka: 'Lucji2_Button_Ruletka',
        Lucji3_Button_x2: 'Lucji3_Button_x2',
        Lucji4_Button_AlmazPrem: 'Lucji4_Button_AlmazPrem',
        Speed: -0.1,
      },
      // The advertising application keys of this build, one per platform.
      ADS_SC: {
        AppKeyAndroid: '4236fb1d22a65a0955e977ae2f14c0af6d911c1630ffff97',
        AppKeyIos: 'ddc1d75f229c14c402c711a282199eeaf7e660b95bfbc990',
      },
    },
    templates: [
      { name: 'SpawnerPrefab', transform: { position: [0, 0, 0] } },
      { name: 'SpawnerScalePrefab', transform: { position: [0, 0, 0] } },
    ],
    nodes: [worldNode()],
  };
}

// The first house follows groupPrice. The second house starts above the price of buying it and
// climbs x1.13 to the top of the 32-bit prices.
const house1Price = (i) => groupPrice(i);
const house2Price = (i) => nice(10000000 * Math.pow(1.13, i));
// Payback of a group's first piece in seconds: 50 s at the first group, x1.35 per group up to
// 2500 s (from group 13 on), so the income stays below the taps' through the first hour; the
// second house starts at 3000 s and grows x1.05, a goal of days even with a full offline income.
const house1Payback = (i) => Math.min(2500, 50 * Math.pow(1.35, i));
const house2Payback = (i) => 3000 * Math.pow(1.05, i);
// The small test set keeps the prices (100, x3 per group) and the flat 50-second payback its
// tests were written against.
const smallPrice = (i) => nice(100 * Math.pow(3, i));
const economyOf = (groups, price, payback) => (i) => economy(price(i), groups[i].pieces.length, payback(i));

// Every button is a touch target of at least 44 x 44 CSS px (the "tap" class), whichever module
// made it.
function minimumTouchTargets(nodes) {
  for (const n of nodes) {
    if (n.button) {
      n.render = n.render || {};
      const cls = (n.render.class || 'button').split(' ');
      if (!cls.includes('tap')) n.render.class = ['tap', ...cls].join(' ');
    }
    minimumTouchTargets(n.children || []);
  }
}

// What takes a touch, for the game's press rule (the headless host, the simulator, the tests) and
// the page alike: `shownWhile` names every node shown only while one of its animator's flags is
// on (`render.window`); `modal` lists, in document order with their z-index, the layers that
// take every touch outside them while shown: windows, the wheel's blocker, the loading screen.
// Each gets the class `modal`, which makes its backdrop catch touches on the page.
const modalClasses = ['window', 'blocker', 'splash'];
function touchLayers(nodes) {
  const shownWhile = {};
  const modal = [];
  const seen = new Set();
  const visit = (n) => {
    const r = n.render || {};
    const cls = (r.class || '').split(' ').filter(Boolean);
    const listed = r.window || cls.some((c) => modalClasses.includes(c));
    if (listed) {
      if (seen.has(n.name)) throw new Error(`touch layer ${n.name}: the name is not unique`);
      seen.add(n.name);
    }
    if (r.window) shownWhile[n.name] = [r.window].flat();
    if (cls.some((c) => modalClasses.includes(c))) {
      const z = /z-index:\s*(-?\d+)/.exec(r.style || '');
      if (!z) throw new Error(`touch layer ${n.name}: its style sets no z-index`);
      modal.push({ node: n.name, z: Number(z[1]) });
      if (!cls.includes('modal')) r.class = [...cls, 'modal'].join(' ');
    }
    for (const c of n.children || []) visit(c);
  };
  nodes.forEach(visit);
  return { shownWhile, modal };
}

// Feature modules add the sounds they play; a sound the UI already has stays as it is.
function oneSoundOfEachName(nodes) {
  const sounds = nodes.find((n) => n.name === 'Sounds');
  const seen = new Set();
  sounds.children = sounds.children.filter((c) => !seen.has(c.name) && seen.add(c.name));
}

function writeSet(dirName, groups1, groups2) {
  const dir = join(root, dirName);
  mkdirSync(dir, { recursive: true });
  // Compact: the files are embedded in the game's download, and only this generator edits them.
  const write = (file, doc) => writeFileSync(join(dir, file), JSON.stringify(doc) + '\n');
  const small = dirName === 'small';
  const flat = () => 50;
  const houses = [
    {
      h: 1,
      groups: groups1,
      economyOf: economyOf(groups1, small ? smallPrice : house1Price, small ? flat : house1Payback),
    },
    { h: 2, groups: groups2, economyOf: economyOf(groups2, house2Price, small ? flat : house2Payback) },
  ];
  const { nodes: uiNodes, pairs } = uiTree(houses);
  const [scene, nodes] = withTapping(sceneDoc(pairs), uiNodes);
  addRewardsContent(scene, nodes);
  addWheelContent(nodes, scene);
  addSettingsContent(scene, nodes);
  addAdsContent(scene, nodes);
  addShopContent(nodes, scene);
  minimumTouchTargets(nodes);
  oneSoundOfEachName(nodes);
  write('scene.json', scene);
  write('ui.json', { nodes });
  write('house1.json', {
    nodes: [houseNode(1, groups1, [])],
    groups: { Build_1_Class_Box: groupRecords(1, groups1, houses[0].economyOf) },
  });
  write('house2.json', {
    nodes: [houseNode(2, groups2, groups2.length ? [] : house2Plot())],
    groups: { Build_2_Class_Box: groupRecords(2, groups2, houses[1].economyOf) },
  });
  // The house module edits the written files by node name; the passes over every button and
  // sound run once more on its result.
  addHouses(dir, { provisionalSecondHouse: dirName === 'small' });
  addTutorial(dir);
  const ui = JSON.parse(readFileSync(join(dir, 'ui.json'), 'utf8'));
  const laidOut = JSON.parse(readFileSync(join(dir, 'scene.json'), 'utf8'));
  // Last: the layout gives rects to the nodes it moves, whichever module made them.
  addLayoutContent(laidOut, ui.nodes);
  addAccessContent(ui.nodes);
  minimumTouchTargets(ui.nodes);
  oneSoundOfEachName(ui.nodes);
  laidOut.touch = touchLayers(ui.nodes);
  write('scene.json', laidOut);
  write('ui.json', ui);
  const count = (gs) => `${gs.length} groups, ${gs.reduce((s, g) => s + g.pieces.length, 0)} pieces`;
  console.log(`${dirName}: first house ${count(groups1)}; second house ${count(groups2)}`);
}

writeSet('game', house1Groups(), house2Groups());
writeSet('small', smallGroups(), []);
