// The tapping UI: the tap control in the 3D view (tap button, auto-tapper, tap boost, their
// shared timer and the spawn point of the floating labels), the tap upgrade row at the head of
// the boost list, the two tap sounds, the floating label's template with its drift speeds, and
// the tutorial pointers and hint panels of the tap steps.
//
// generate.mjs builds the rest of the scene; withTapping(scene, uiNodes) adds these nodes to
// it in place, found by the names of the nodes they go into (ViewArea, the row holding
// TapBoostButton, Sounds), and returns both.
import { ui, label, labelPair, button, paintedCoinIcon as coinIcon } from './lib.mjs';

const hintPairs = [];
function hint(name, ru, en, style) {
  hintPairs.push(`${name}Text`);
  return ui(name, style, labelPair(`${name}Text`, ru, en, 42), { active: false, cls: 'hint tap-hint' });
}

// ---- the tap control, in the 3D view's top right corner: above the house, which the camera
// frames in the middle of the view, so the button hides none of it
function tapControl() {
  const fill = 'position:absolute;inset:0;border-radius:50%';
  const animated = ui(
    'TapAnimator',
    'position:absolute;inset:0',
    [
      ui('TapOblast', 'position:absolute;inset:-12%;border-radius:50%', [], { cls: 'tap-area' }),
      button(
        'TapButton',
        `${fill};touch-action:manipulation`,
        [
          ui('TapImage', fill, [], {
            image: { sprite: 'tap_coin' },
            render: {
              sprites: {
                tap_coin:
                  'background:radial-gradient(circle at 36% 30%,#fff6b8 0,#ffd43b 38%,#f0a500 70%,#b87400 100%)',
              },
            },
            cls: 'tap-image',
          }),
        ],
        { click: 'TapVoid', cls: 'tap button tap-button' },
      ),
      button(
        'AutoTapButton',
        fill,
        [
          ui(
            'AutoTapButtonImage',
            fill,
            [
              label(
                'AutoTapGlyph',
                '☝',
                120,
                'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;color:#fff',
              ),
            ],
            {
              image: { sprite: 'autotap_idle' },
              render: {
                sprites: {
                  autotap_idle: 'background:radial-gradient(circle at 36% 30%,#c8f7c5 0,#2e7d32 55%,#2e7d32 100%)',
                  autotap_press:
                    'background:radial-gradient(circle at 36% 30%,#e6ffe3 0,#66d36b 55%,#388e3c 100%);scale:0.92',
                },
              },
              cls: 'tap-image',
            },
          ),
        ],
        { active: false, cls: 'tap button tap-bonus' },
      ),
      // During the tap boost this control stands in for the tap button and taps at the tripled value.
      button(
        'AlmazButton',
        `${fill};touch-action:manipulation;display:flex;align-items:center;justify-content:center;background:radial-gradient(circle at 36% 30%,#d9f8ff 0,#38c6f4 55%,#1479b8 100%)`,
        [label('AlmazButtonText', 'x3', 110, 'font-weight:900;color:#fff;text-shadow:0 0.6vmin 0 rgba(0,0,0,0.25)')],
        { active: false, click: 'TapVoid', cls: 'tap button tap-bonus' },
      ),
    ],
    { animator: { Active: false }, cls: 'tap-animator' },
  );

  return ui(
    'TapControl',
    'position:absolute;right:2.5%;top:2.5%;width:min(26vmin,13.5vh);height:min(26vmin,13.5vh);z-index:4',
    [
      animated,
      ui(
        'TimerTap',
        'position:absolute;left:50%;top:calc(100% + 2.5vmin);transform:translateX(-50%);padding:0.6vmin 2.5vmin;border-radius:2vmin;background:rgba(24,34,58,0.85);white-space:nowrap',
        [label('TimerTapText', '00:00:00', 44, 'font-weight:800;font-variant-numeric:tabular-nums;color:#fff')],
        { active: false, cls: 'tap-timer' },
      ),
      // Floating labels are spawned here, low on the button, so they rise over it before the top bar
      // covers them; they move in scene units from this point.
      ui('TapSpot1', 'position:absolute;left:50%;top:80%;width:0;height:0;z-index:6', [], {
        transform: { position: [0, 0, 0] },
        render: { ui: true },
      }),
      label(
        'TapButton_Animator',
        '▶',
        80,
        'position:absolute;right:calc(100% + 1vmin);top:38%;color:#ffd23f;text-shadow:0 0 1.5vmin rgba(0,0,0,0.6)',
        {
          active: false,
          cls: 'label hint bounce-x',
        },
      ),
    ],
    { cls: 'tap-control' },
  );
}

// ---- the tap upgrade row at the head of the boost list
function tapBoostRow(title) {
  const row =
    'position:relative;display:flex;align-items:center;gap:2%;margin:1.2% 2%;padding:2% 3%;border-radius:2.5vmin;background:#fff4de;box-shadow:0 0.5vmin 1.2vmin rgba(0,0,0,0.12);color:#3a2f25';
  return ui(
    'TapBoostPanel',
    row,
    [
      ui(
        'TapBoostIcon',
        'flex:0 0 auto;width:9vmin;height:9vmin;border-radius:50%;background:radial-gradient(circle at 36% 30%,#fff6b8 0,#ffd43b 38%,#f0a500 70%,#b87400 100%)',
        [],
        { cls: 'icon tap-image' },
      ),
      ui('TapBoostTexts', 'flex:1 1 auto;display:flex;flex-direction:column;min-width:0;padding-right:7%', [
        title,
        label('FixTapCost_Text', 'Current income is 100', 34, 'opacity:0.8'),
      ]),
      label('BoostStrelka', '▶', 64, 'position:absolute;right:34%;top:50%;margin-top:-0.6em;color:#ff6b00', {
        active: false,
        cls: 'label hint bounce-x',
      }),
      button(
        'TapBoostButton',
        'flex:0 0 30%;display:flex;flex-direction:column;align-items:center;gap:0.5vmin;padding:1.6% 0;border-radius:2.5vmin;background:#a85400;color:#fff;font-weight:700',
        [
          label('UpgradeTextBox1', 'Upgrade', 36, ''),
          ui('TapBoostCostPanel', 'display:flex;align-items:center;gap:6%', [
            coinIcon('TapBoostCostIcon'),
            label('TapCost_Text', '2.0K', 59, ''),
          ]),
          ui('TapBoostFreePanel', 'display:flex;align-items:center;gap:4%', [label('TapBoostFreeText', '▶', 59, '')], {
            active: false,
          }),
        ],
        { click: 'TapBoostVoid', cls: 'tap button boost-button' },
      ),
    ],
    { cls: 'boost-row shared' },
  );
}

// ---- tree edits
function find(nodes, pred, parent = null) {
  for (const n of nodes) {
    if (pred(n)) return { node: n, parent };
    const hit = find(n.children || [], pred, n);
    if (hit) return hit;
  }
  return null;
}
function must(hit, what) {
  if (!hit) throw new Error(`ui_tapping: the scene has no ${what}`);
  return hit;
}

export function withTapping(scene, uiNodes) {
  hintPairs.length = 0;
  const view = must(
    find(uiNodes, (n) => n.name === 'ViewArea'),
    'node ViewArea',
  ).node;
  view.children = [
    ...(view.children || []),
    tapControl(),
    hint(
      'ObuchPanel_5',
      'Улучшите доход за тап',
      'Upgrade the coins per tap',
      'position:absolute;left:18%;right:4%;top:4%;padding:2% 3%;border-radius:2vmin;text-align:center;background:rgba(0,0,0,0.6);font-weight:700',
    ),
    hint(
      'ObuchPanel_4',
      'Отлично! Теперь вернитесь к стройке',
      'Great! Now back to building',
      'position:absolute;left:18%;right:4%;top:4%;padding:2% 3%;border-radius:2vmin;text-align:center;background:rgba(0,0,0,0.6);font-weight:700',
    ),
  ];

  const rowHit = must(
    find(uiNodes, (n) => (n.children || []).some((c) => c.name === 'TapBoostButton')),
    'row holding TapBoostButton',
  );
  const siblings = rowHit.parent.children;
  // The row keeps the caption pair the UI gave it (its names are in the caption arrays).
  const title = (rowHit.node.children || []).find((c) => c.name === `${rowHit.node.name}Title`);
  siblings[siblings.indexOf(rowHit.node)] = tapBoostRow(
    must(title && { node: title }, 'title caption of the tap upgrade row').node,
  );

  const sounds = must(
    find(uiNodes, (n) => n.name === 'Sounds'),
    'node Sounds',
  ).node;
  // The two tap sounds, unless the UI already has them.
  const tapSounds = [
    { name: 'KirkaSound', sound: { clip: 'kirka1', volume: 1 } },
    { name: 'KirkaSound2', sound: { clip: 'kirka2', volume: 1 } },
  ];
  sounds.children = [
    ...(sounds.children || []),
    ...tapSounds.filter((t) => !(sounds.children || []).some((c) => c.name === t.name)),
  ];

  scene.templates = [
    ...(scene.templates || []),
    {
      name: 'TapPrefabText',
      transform: { position: [0, 0, 0] },
      label: { text: '100', fontSize: 76 },
      render: {
        ui: true,
        class: 'label tap-float',
        style:
          'position:absolute;left:0;top:0;transform:translate(-50%,-50%);white-space:nowrap;font-weight:900;color:#ffe066;text-shadow:0 0.5vmin 0 #7a4b00,0 0 1.5vmin rgba(0,0,0,0.45)',
      },
    },
  ];
  // Drift per fixed tick (0.02 s) in reference units: about 300 up and up to 100 sideways in
  // the label's one second.
  scene.components = {
    ...(scene.components || {}),
    TapVisualSC: { SpeedX_Min: -2, SpeedX_Max: 2, SpeedY_Min: 5, SpeedY_Max: 7 },
  };
  scene.arrays = scene.arrays || {};
  scene.arrays.FreeTextBoxRU = [...(scene.arrays.FreeTextBoxRU || []), ...hintPairs.map((p) => `${p}RU`)];
  scene.arrays.FreeTextBoxENG = [...(scene.arrays.FreeTextBoxENG || []), ...hintPairs.map((p) => `${p}ENG`)];
  return [scene, uiNodes];
}
