// The prize wheel, its win window, the currency exchange and the shop's gem deals, added to the
// generated documents by addWheelContent(uiNodes, sceneDoc). Self-contained: it builds its nodes
// with its own small helpers and finds the nodes it extends (the UI root, the menu buttons, the
// shop window, the sounds) by name. Styles: the "prize wheel and exchange" block of
// web/src/style.css.
import {
  ui,
  label,
  labelPair,
  button,
  paintedCoinIcon as coinIcon,
  paintedGemIcon as gemIcon,
  findNode,
} from './lib.mjs';

// ---------------------------------------------------------------- node helpers

// A window that follows the "Active" flag of its own animator.
const windowNode = (name, card, extra = {}) =>
  ui(
    name,
    'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;background:rgba(0,0,0,0.55);z-index:40',
    [card],
    {
      animator: { Active: false, ...(extra.flags || {}) },
      render: { window: 'Active' },
      cls: 'window',
    },
  );
const card = (name, children, extraStyle = '') =>
  ui(
    name,
    `position:relative;width:86%;max-height:86%;display:flex;flex-direction:column;align-items:center;gap:2.6vmin;padding:5vmin 4vmin;border-radius:4vmin;background:#fffaf0;color:#3a2f25;box-shadow:0 1vmin 4vmin rgba(0,0,0,0.4);isolation:isolate;${extraStyle}`,
    children,
  );
const bigButton = (bg) =>
  `display:flex;align-items:center;justify-content:center;gap:2vmin;min-width:50%;min-height:44px;padding:2.2vmin 5vmin;border-radius:3vmin;background:${bg};color:#fff;font-weight:700;text-align:center;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25)`;

// Static captions in both languages: the game shows the Russian one on Russian devices (the
// pairs join the content's FreeTextBoxRU / FreeTextBoxENG arrays).
function captions(pairs, key, ru, en, fontSize, style = '') {
  pairs.push([`${key}RU`, `${key}ENG`]);
  return labelPair(key, ru, en, fontSize, style);
}

// Rays behind a window's card, turned by a WindowSpinSC.
// Turned by the windows' spin routines at -0.1 degrees a 0.02 s step: 5 degrees a second
// clockwise on screen (`spin`).
const rays = (name) => ({
  name,
  transform: { position: [0, 0, 0] },
  render: { spin: 5, ui: true, class: 'rays wheel-rays' },
});

// ---------------------------------------------------------------- the wheel

// The sectors in order round the wheel, clockwise from the pointer: [kind, caption].
const SECTORS = [
  ['x2', '60'],
  ['coin', '25K'],
  ['gem', '8'],
  ['x2', '120'],
  ['coin', '5K'],
  ['gem', '2'],
  ['x2', '30'],
  ['coin', '100K'],
  ['gem', '4'],
  ['x2', '90'],
  ['coin', '250K'],
  ['gem', '6'],
];
const SECTOR_COLOURS = { x2: '#ff9f1c', coin: '#f5c518', gem: '#38c6f4' };

function wheelDisc() {
  const step = 360 / SECTORS.length;
  // Sector k is centred k x 30 degrees clockwise from the top.
  const stops = SECTORS.map(([kind], k) => `${SECTOR_COLOURS[kind]} ${k * step}deg ${(k + 1) * step}deg`).join(',');
  const slices = SECTORS.map(([kind, text], k) =>
    ui(
      `SpinSector${k}`,
      `--turn:${k * step}deg`,
      [
        kind === 'coin'
          ? coinIcon(`SpinSectorIcon${k}`)
          : kind === 'gem'
            ? gemIcon(`SpinSectorIcon${k}`)
            : label(`SpinSectorX2_${k}`, 'x2', 34, 'font-weight:900'),
        label(`SpinSectorText${k}`, text, 36, 'font-weight:800'),
      ],
      { cls: 'wheel-sector' },
    ),
  );
  return ui('SpinWheel', `background:conic-gradient(from ${-step / 2}deg,${stops})`, slices, {
    transform: { position: [0, 0, 0] },
    render: { ui: true },
    cls: 'wheel-disc',
  });
}

function rouletteWindow(pairs) {
  const flags = Object.fromEntries(SECTORS.map((_, k) => [`Prize${k}`, false]));
  const wheel = ui(
    'SpinAnimator',
    '',
    [wheelDisc(), ui('SpinPointer', '', [], { cls: 'wheel-pointer' }), ui('SpinHub', '', [], { cls: 'wheel-hub' })],
    { animator: flags, cls: 'wheel' },
  );
  const spins = ui('SpinButtons', 'display:flex;flex-direction:column;align-items:stretch;gap:2vmin;width:100%', [
    button(
      'FreeSpinButton',
      bigButton('#2e7d32'),
      [label('FreeSpinText', '', 44, ''), ...captions(pairs, 'FreeSpinCaption', 'бесплатно', 'free', 36, '')],
      { click: 'FreeSpinVoid' },
    ),
    button(
      'RuletkaForPremButton',
      bigButton('#0a6ca8'),
      [...captions(pairs, 'RuletkaForPremCaption', 'Крутить за 5', 'Spin for 5', 44), gemIcon('RuletkaForPremGem')],
      { click: 'RuletkaForPrem' },
    ),
    button(
      'RuletkaForAdsButton',
      bigButton('#6a3cc9'),
      [...captions(pairs, 'RuletkaForAdsCaption', '▶ Крутить', '▶ Spin', 44)],
      { click: 'RuletkaForAds' },
    ),
  ]);
  return windowNode(
    'RuletkaMenuAnimator',
    card('RuletkaWindow', [
      rays('RuletkaLuchi'),
      ...captions(pairs, 'RuletkaTitle', 'Колесо призов', 'Prize wheel', 60, 'font-weight:800;color:#c62828'),
      wheel,
      spins,
      button('RuletkaCloseButton', '', [label('RuletkaCloseX', '✕', 48, '')], {
        click: 'RuletkaClose',
        cls: 'button window-close',
      }),
    ]),
  );
}

function winWindow(pairs) {
  const takes = (face, plain, ad) =>
    ui(`${face}Takes`, 'display:flex;flex-direction:column;align-items:stretch;gap:2vmin;width:100%', [
      button(`${face}AdsTakeButton`, bigButton('#2e7d32'), [label(`${face}AdsTakeCaption`, 'x2 ▶', 46, '')], {
        click: ad,
      }),
      button(
        `${face}TakeButton`,
        bigButton('#616161'),
        [...captions(pairs, `${face}TakeCaption`, 'Забрать', 'Take', 44)],
        { click: plain },
      ),
    ]);
  const face = (name, prize, takeOps) =>
    ui(
      name,
      'display:flex;flex-direction:column;align-items:center;gap:2.6vmin;width:100%',
      [prize, takes(name, ...takeOps)],
      { active: false },
    );
  return windowNode(
    'RuletkaWinMenuAnimator',
    card('RuletkaWinWindow', [
      rays('RuletkaWinLuchi'),
      ...captions(pairs, 'RuletkaWinTitle', 'Выигрыш!', 'You won!', 64, 'font-weight:900;color:#a85400'),
      face(
        'RWM_DoubleMoney',
        ui('RWM_DoubleMoneyPrize', 'display:flex;align-items:center;gap:2vmin', [
          label(
            'RWM_DoubleMoneyBadge',
            'x2',
            60,
            'padding:0 2vmin;border-radius:2vmin;background:#a85400;color:#fff;font-weight:900',
          ),
          label('RWM_DoubleMoneyPrize_Text', '', 56, 'font-weight:800;text-align:center;white-space:pre-line'),
        ]),
        ['RWM_DoubleMoneyTakeVoid', 'RWM_Ads_DoubleMoneyTakeVoid'],
      ),
      face(
        'RWM_Money',
        ui('RWM_MoneyPrize', 'display:flex;align-items:center;gap:2vmin', [
          coinIcon('RWM_MoneyIcon'),
          label('RWM_MoneyPrizeText', '', 80, 'font-weight:900'),
        ]),
        ['RWM_MoneyTakeVoid', 'RWM_Ads_MoneyTakeVoid'],
      ),
      face(
        'RWM_PremMoney',
        ui('RWM_PremMoneyPrize', 'display:flex;align-items:center;gap:2vmin', [
          gemIcon('RWM_PremMoneyIcon'),
          label('RWM_PremMoneyPrize_Text', '', 80, 'font-weight:900'),
        ]),
        ['RWM_PremMoneyTakeVoid', 'RWM_Ads_PremMoneyTakeVoid'],
      ),
    ]),
  );
}

// ---------------------------------------------------------------- the exchange and the shop

function deal(name, click, priceChildren, amountLabel, extra = {}) {
  return button(
    name,
    'display:flex;align-items:center;justify-content:space-between;gap:2vmin;width:100%;min-height:44px;padding:2vmin 3vmin;border-radius:3vmin;background:#fff4de;color:#3a2f25;box-shadow:0 0.6vmin 0 rgba(0,0,0,0.15)',
    [
      ui(`${name}Amount`, 'display:flex;align-items:center;gap:1.5vmin;font-weight:800', [
        coinIcon(`${name}Coin`),
        amountLabel,
      ]),
      ui(
        `${name}Price`,
        'display:flex;align-items:center;gap:1.2vmin;padding:1vmin 2.5vmin;border-radius:2vmin;background:#1c5fc4;color:#fff;font-weight:700',
        priceChildren,
      ),
    ],
    { click, cls: 'button exchange-deal', ...extra },
  );
}
const gemPrice = (name, gems) => [label(`${name}PriceText`, String(gems), 40, ''), gemIcon(`${name}PriceGem`)];

function exchangeWindow(pairs) {
  const free = ui(
    'FreeObmenPanel',
    'position:relative;width:100%',
    [
      deal(
        'FreeObmenButton',
        'FreeObmenVoid',
        captions(pairs, 'FreeObmenCaption', 'БЕСПЛАТНО', 'FREE', 38),
        label('FreeObmenAmount_Text', '21.5K', 48, ''),
      ),
      label('StrelkaObmen', '◀', 64, '', { cls: 'label exchange-arrow' }),
    ],
    { active: false },
  );
  return windowNode(
    'ObmenMenuAnimator',
    card('ObmenWindow', [
      ...captions(pairs, 'ObmenTitle', 'Обмен', 'Exchange', 60, 'font-weight:800;color:#6a3cc9'),
      ...captions(pairs, 'ObmenCaption', 'Алмазы на монеты', 'Gems for coins', 38, 'opacity:0.8'),
      free,
      deal(
        'Obmen1Button',
        'Obmen1',
        [label('Obmen1PriceText', '▶', 40, '')],
        label('MoneyObmen_1_Text', '205.0K', 48, ''),
      ),
      deal('Obmen2Button', 'Obmen2', gemPrice('Obmen2', 15), label('MoneyObmen_2_Text', '2.0M', 48, '')),
      deal('Obmen3Button', 'Obmen3', gemPrice('Obmen3', 50), label('MoneyObmen_3_Text', '10.1M', 48, '')),
      deal('Obmen4Button', 'Obmen4', gemPrice('Obmen4', 80), label('MoneyObmen_4_Text', '24.3M', 48, '')),
      button('ObmenCloseButton', '', [label('ObmenCloseX', '✕', 48, '')], {
        click: 'ObmenMenuClose',
        cls: 'button window-close',
      }),
    ]),
  );
}

const SHOP_DEALS = [
  [5, 85, '40.0M'],
  [6, 120, '160.0M'],
  [7, 650, '500.0M'],
  [8, 5000, '10.0B'],
];

// The shop window becomes an animator window holding its four gem deals.
function extendShop(shop) {
  shop.name = 'ShopMenuAnimator';
  delete shop.active;
  shop.animator = { Active: false };
  shop.render = { ...(shop.render || {}), window: 'Active' };
  const inner = shop.children?.[0];
  if (!inner) throw new Error('ui_wheel: the shop window has no card');
  inner.children = [
    ...(inner.children || []),
    ...SHOP_DEALS.map(([k, gems, amount]) =>
      deal(`Obmen${k}Button`, `Obmen${k}`, gemPrice(`Obmen${k}`, gems), label(`Obmen${k}Amount_Text`, amount, 48, '')),
    ),
  ];
}

// ---------------------------------------------------------------- into the documents

function must(nodes, name) {
  const n = findNode(nodes, name)?.node;
  if (!n) throw new Error(`ui_wheel: no node '${name}' to extend`);
  return n;
}

export function addWheelContent(uiNodes, scene) {
  const pairs = [];
  const windows = [
    rouletteWindow(pairs),
    winWindow(pairs),
    exchangeWindow(pairs),
    // Covers everything while the wheel turns, so nothing can be pressed mid-spin.
    ui('Spin_UI_Blocker', 'position:absolute;inset:0;z-index:50;background:transparent', [], {
      active: false,
      cls: 'blocker',
    }),
  ];
  const root = must(uiNodes, 'UI');
  const at = root.children.findIndex((n) => n.name === 'LoadingMenu');
  root.children.splice(at < 0 ? root.children.length : at, 0, ...windows);

  const ruletka = must(uiNodes, 'RuletkaButton');
  ruletka.button = { ...(ruletka.button || {}), click: 'RuletkaOpen' };
  const obmen = must(uiNodes, 'ObmenButton');
  obmen.button = { ...(obmen.button || {}), click: 'ObmenMenuOpen' };
  // The tutorial's pointer at the exchange button; the exchange hides it when it opens.
  obmen.children = [
    ...(obmen.children || []),
    label('ObmenButton_Animator', '◀', 56, '', { active: false, cls: 'label tutorial-pointer bounce' }),
  ];

  // The tutorial's next step after the free deal: build with the first button.
  const view = must(uiNodes, 'ViewArea');
  view.children = [
    ...(view.children || []),
    ui(
      'ObuchPanel_2',
      'position:absolute;left:20%;right:6%;bottom:14%;padding:2% 3%;border-radius:2vmin;text-align:center;background:rgba(0,0,0,0.55);color:#fff;font-weight:700;pointer-events:none',
      [...captions(pairs, 'ObuchPanel2Text', 'Теперь стройте дальше', 'Now keep building', 44)],
      { active: false, cls: 'hint' },
    ),
    label(
      'Build1Button_Animator',
      '▼',
      70,
      'position:absolute;left:0;right:0;bottom:1%;text-align:center;color:#ffd23f;text-shadow:0 0 1.5vmin rgba(0,0,0,0.6);pointer-events:none',
      { active: false, cls: 'label hint bounce' },
    ),
  ];

  extendShop(must(uiNodes, 'ShopMenu'));

  const sounds = must(uiNodes, 'Sounds');
  sounds.children = [
    ...(sounds.children || []),
    { name: 'SpinSound', sound: { clip: 'spin', volume: 1 } },
    { name: 'WindowSound', sound: { clip: 'window', volume: 0.8 } },
  ];

  scene.components = {
    ...scene.components,
    Spin_SC: { Animator: 'SpinAnimator', Wheel: 'SpinWheel', Seconds: 4.5, Turns: 4 },
    RuletkaWindowSpin_SC: { Luchi: 'RuletkaLuchi', Speed: -0.1 },
    RuletkaWinWindowSpin_SC: { Luchi: 'RuletkaWinLuchi', Speed: -0.1 },
  };
  scene.arrays.FreeTextBoxRU = [...scene.arrays.FreeTextBoxRU, ...pairs.map(([ru]) => ru)];
  scene.arrays.FreeTextBoxENG = [...scene.arrays.FreeTextBoxENG, ...pairs.map(([, en]) => en)];
  return [uiNodes, scene];
}
