// The tutorial's own nodes, added to a written content set after the other modules:
//  - holders named as the tutorial knows the menu buttons (gem-for-ad, double income, prize wheel,
//    the boost-list tab), laid out as if absent, so hiding one hides its button;
//  - the rays behind the tap button;
//  - the first hint panel, in both languages;
//  - the cues around the steps: quiet holders around what may call for attention, the counts of
//    the steps that take several actions, the tap step's panel, and the panels' words;
//  - the finished-house moment.
// The other panels and pointers belong to the screens they point at and are made there.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as lib from './lib.mjs';

function locate(nodes, name, parent = null) {
  for (const n of nodes) {
    if (n.name === name) return { node: n, siblings: nodes, parent };
    const hit = locate(n.children || [], name, n);
    if (hit) return hit;
  }
  return null;
}
function must(nodes, name) {
  const hit = locate(nodes, name);
  if (!hit) throw new Error(`ui_tutorial: no node ${name}`);
  return hit;
}

// Puts the node `inner` under a new node `name` at its place.
function wrap(nodes, inner, name) {
  if (locate(nodes, name)) return;
  const { node, siblings } = must(nodes, inner);
  const at = siblings.indexOf(node);
  siblings[at] = { name, render: { style: '', class: 'tutorial-holder' }, children: [node] };
}

// The shared label, with the empty style written as the other nodes of this pass have it.
const label = (name, text, fontSize, extra = {}) =>
  lib.label(name, text, fontSize, '', { ...extra, render: { style: '' } });

export function addTutorial(dir) {
  const path = (f) => join(dir, f);
  const scene = JSON.parse(readFileSync(path('scene.json'), 'utf8'));
  const ui = JSON.parse(readFileSync(path('ui.json'), 'utf8'));
  const nodes = ui.nodes;

  wrap(nodes, 'AlmazPremButton', 'PremAdsButton');
  wrap(nodes, 'x2Button', 'DoubleTimeButton');
  wrap(nodes, 'RuletkaButton', 'SpinButton');
  wrap(nodes, 'BoostMenuButon', 'BoostButton');

  if (!locate(nodes, 'LuchiTapButton')) {
    const { node, siblings } = must(nodes, 'TapButton');
    siblings.splice(siblings.indexOf(node), 0, {
      name: 'LuchiTapButton',
      render: { style: '', class: 'tutorial-tap-rays' },
    });
  }

  if (!locate(nodes, 'ObuchPanel_1')) {
    const view = must(nodes, 'ViewArea').node;
    view.children.push({
      name: 'ObuchPanel_1',
      active: false,
      render: { style: '', class: 'hint tutorial-panel' },
      children: [
        {
          name: 'ObuchPanel1Text',
          render: { style: '', class: 'caption' },
          children: [
            label(
              'ObuchPanel1TextRU',
              'Добро пожаловать! Удерживайте «Строить» в первой строке, чтобы построить дом',
              42,
              { active: false },
            ),
            label('ObuchPanel1TextENG', 'Welcome! Hold Build on the first row to build your house', 42),
          ],
        },
      ],
    });
    scene.arrays.FreeTextBoxRU.push('ObuchPanel1TextRU');
    scene.arrays.FreeTextBoxENG.push('ObuchPanel1TextENG');
  }

  addCues(nodes, scene);
  addHouseDone(nodes, scene);

  writeFileSync(path('scene.json'), JSON.stringify(scene) + '\n');
  writeFileSync(path('ui.json'), JSON.stringify(ui) + '\n');
}

// Captions whose words say what the step asks, with how many times where it asks several.
const PANEL_WORDS = {
  // The floor brings the double income and free gem buttons: the step says so.
  ObuchPanel_2: [
    'Стройте дальше, чтобы открыть пол: с ним появятся двойной доход и бесплатные алмазы',
    'Keep building to unlock the floor: it brings double income and free gems',
  ],
  ObuchPanel_4: ['Отлично! Вернитесь к стройке: нажмите «Дом 1»', 'Great! Back to building: tap House 1'],
  ObuchPanel_5: ['Улучшите доход за тап три раза', 'Upgrade the coins per tap three times'],
};

function captionLabels(panel) {
  const out = [];
  const walk = (n) => {
    if (n.label && /(RU|ENG)$/.test(n.name)) out.push(n);
    (n.children || []).forEach(walk);
  };
  walk(panel);
  return out;
}

// The count the game writes ("1 / 3"), on its own line under the panel's words.
const countLabel = (name) => lib.label(name, '0 / 3', 40, '', { cls: 'label tutorial-count', render: { style: '' } });

function addCues(nodes, scene) {
  for (const [name, [ru, en]] of Object.entries(PANEL_WORDS)) {
    for (const l of captionLabels(must(nodes, name).node)) l.label.text = l.name.endsWith('RU') ? ru : en;
  }
  for (const [panel, count] of [
    ['ObuchPanel_1', 'ObuchPanel1Count'],
    ['ObuchPanel_2', 'ObuchPanel2Count'],
    ['ObuchPanel_5', 'ObuchPanel5Count'],
  ]) {
    const p = must(nodes, panel).node;
    if (!locate(p.children || [], count)) (p.children = p.children || []).push(countLabel(count));
  }
  // The boost prompt's gift, said in its own panel (a notice would cover the words).
  const boostPanel = must(nodes, 'ObuchPanel_5').node;
  if (!locate(boostPanel.children, 'ObuchPanel5Gift')) {
    boostPanel.children.unshift(
      lib.label('ObuchPanel5Gift', '', 40, '', { cls: 'label tutorial-gift', render: { style: '' } }),
    );
  }
  // The tap step's words beside the pointer at the tap button.
  if (!locate(nodes, 'ObuchPanelTap')) {
    must(nodes, 'ViewArea').node.children.push({
      name: 'ObuchPanelTap',
      active: false,
      render: { style: '', class: 'hint tutorial-panel tutorial-tap-panel' },
      children: [
        {
          name: 'ObuchPanelTapText',
          render: { style: '', class: 'caption' },
          children: [
            label('ObuchPanelTapTextRU', 'Нажимайте на кнопку с киркой: каждое нажатие дает монеты', 42, {
              active: false,
            }),
            label('ObuchPanelTapTextENG', 'Tap the pickaxe button: every tap pays coins', 42),
          ],
        },
        countLabel('ObuchPanelTapCount'),
      ],
    });
    scene.arrays.FreeTextBoxRU.push('ObuchPanelTapTextRU');
    scene.arrays.FreeTextBoxENG.push('ObuchPanelTapTextENG');
  }
  // Holders whose node the tutorial hides while it points elsewhere; the held node keeps the
  // flag its own rules give it.
  for (const held of [
    'ObmenButton_Animator',
    'DoubleMoneButton_Animator',
    'LuchiTapButton',
    'AdsPredlAnimator',
    'Lucji_Button_Obmen',
    'Lucji2_Button_Ruletka',
    'Lucji3_Button_x2',
    'Lucji4_Button_AlmazPrem',
    'UnlockObuchButtonPol',
  ]) {
    wrap(nodes, held, `${held}Cue`);
  }
  wrap(nodes, 'UnlockTextEmptyOtPustoti', 'UnlockTextEmptyCue');
}

// The moment a whole house is finished: streamers over the scene and a line of words.
function addHouseDone(nodes, scene) {
  if (locate(nodes, 'HouseDonePanel')) return;
  const view = must(nodes, 'ViewArea').node;
  const streamers = Array.from({ length: 18 }, (_, i) => ({
    name: `HouseDoneBit_${i}`,
    render: { style: `--i:${i}`, class: 'house-done-bit' },
  }));
  view.children.push({
    name: 'HouseDonePanel',
    active: false,
    render: { style: '', class: 'house-done' },
    children: [
      ...streamers,
      {
        name: 'HouseDoneWords',
        render: { style: '', class: 'house-done-words' },
        children: [
          lib.label('HouseDoneText', '', 56, '', { cls: 'label house-done-text', render: { style: '' } }),
          lib.label('HouseDoneNext', '', 42, '', { cls: 'label house-done-next', render: { style: '' } }),
        ],
      },
    ],
  });
  // The pointers at the tab of the next goal, shown once by the moment, gone when it is opened.
  for (const [tab, ring] of [
    ['House2Button', 'House2GoalHint'],
    ['BoostMenuButon', 'BoostGoalHint'],
  ]) {
    const t = must(nodes, tab).node;
    if (!locate(t.children || [], ring)) {
      (t.children = t.children || []).push({
        name: ring,
        active: false,
        render: { style: 'position:absolute;inset:0;border-radius:inherit;pointer-events:none', class: 'hint-ring' },
      });
    }
  }
  const sounds = must(nodes, 'Sounds').node;
  if (!sounds.children.some((c) => c.name === 'HouseDoneSound'))
    sounds.children.push({ name: 'HouseDoneSound', sound: { clip: 'fanfare', volume: 1 } });
}
