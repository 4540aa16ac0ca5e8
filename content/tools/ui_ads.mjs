// The ad offer: the button that pops up on the main screen every two minutes with the icon of
// one of five bonuses, and its window with one panel per bonus, each with its own ad button.
// Panels and icons are listed in the same order in AdsPredlBox / AdsPredlIconsBox: 0 auto-tap,
// 1 triple tap, 2 three minutes of double income, 3 the drop of gems and coins, 4 free spins.
//
// generate.mjs hands its finished documents to addAdsContent, which replaces the placeholder
// window AdsPredlMenu of the UI tree and puts the offer button into the 3D view.
import { ui, label, button, findNode, captionCollector } from './lib.mjs';

const icon = (name, kind, style = '') => ui(name, style, [], { cls: `icon icon-${kind}` });

// The picture of each bonus, drawn the same way on the button and on its panel.
const OFFERS = [
  { op: 'Ads_AutoTapPredl', look: 'autotap', glyph: '☝', en: 'Auto-tap for 60 seconds', ru: 'Автотап на 60 секунд' },
  {
    op: 'Ads_TapX3Predl',
    look: 'tapx3',
    glyph: 'x3',
    en: 'Triple coins per tap for a minute',
    ru: 'Тройной доход за тап на минуту',
  },
  {
    op: 'Ads_3minDBPredl',
    look: 'x2',
    glyph: 'x2',
    en: 'Double income for 3 minutes',
    ru: 'Двойной доход на 3 минуты',
  },
  {
    op: 'Ads_DropPredl',
    look: 'drop',
    glyph: '',
    drop: true,
    en: 'A gift of gems and coins',
    ru: 'Подарок: алмазы и монеты',
  },
  {
    op: 'Ads_SpinPrel',
    look: 'spin',
    glyph: '',
    en: '3 free spins of the prize wheel',
    ru: '3 бесплатных вращения колеса',
  },
];
const picture = (name, o) =>
  ui(
    name,
    '',
    [
      ...(o.glyph ? [label(`${name}Glyph`, o.glyph, 110, '')] : []),
      ...(o.drop
        ? [ui(`${name}Gem`, '', [], { cls: 'icon icon-gem' }), ui(`${name}Coin`, '', [], { cls: 'icon icon-coin' })]
        : []),
    ],
    { cls: `ads-offer-picture ads-look-${o.look}` },
  );

const windowBack =
  'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;background:rgba(0,0,0,0.55);z-index:42';
const windowCard =
  'width:86%;max-height:86%;display:flex;flex-direction:column;align-items:center;gap:3vmin;padding:6vmin 5vmin;border-radius:4vmin;background:#fffaf0;color:#3a2f25;box-shadow:0 1vmin 4vmin rgba(0,0,0,0.4)';
const bigButton = (bg) =>
  `display:flex;align-items:center;justify-content:center;gap:2vmin;min-width:50%;min-height:44px;padding:2.5vmin 5vmin;border-radius:3vmin;background:${bg};color:#fff;font-weight:700;text-align:center;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25)`;

function must(nodes, name) {
  const hit = findNode(nodes, name);
  if (!hit) throw new Error(`ui_ads: the scene has no node ${name}`);
  return hit;
}

export function addAdsContent(scene, uiNodes) {
  const { ru, eng, pair } = captionCollector();

  // -- the window: the placeholder's title and "no, thanks" stay, its single ad button goes
  const old = must(uiNodes, 'AdsPredlMenu');
  const title = must(uiNodes, 'AdsPredlTitle').node;
  const thanks = must(uiNodes, 'AdsOtmenaButton').node;
  thanks.button = { ...(thanks.button || {}), click: 'AdsPredlClose' };
  thanks.render = { ...(thanks.render || {}), class: 'tap button ads-offer-thanks' };
  const dropped = [];
  const collect = (n) => {
    if (n.name.endsWith('RU') || n.name.endsWith('ENG')) dropped.push(n.name);
    (n.children || []).forEach(collect);
  };
  collect(must(uiNodes, 'AdsPredlYesButton').node);

  const amounts = ui(
    'DropBoxAmounts',
    '',
    [
      ui(
        'DropBoxGems',
        '',
        [ui('DropBoxGemIcon', '', [], { cls: 'icon icon-gem' }), label('DropBoxTextAlmaz', '5', 56, '')],
        { cls: 'ads-drop-line' },
      ),
      ui(
        'DropBoxCoins',
        '',
        [ui('DropBoxCoinIcon', '', [], { cls: 'icon icon-coin' }), label('DropBoxTextMoney', '220.0K', 56, '')],
        { cls: 'ads-drop-line' },
      ),
    ],
    { cls: 'ads-drop' },
  );
  const panel = (o, k) =>
    ui(
      `AdsPredlPanel_${k}`,
      '',
      [
        picture(`AdsPredlPicture_${k}`, o),
        ...pair(`AdsPredlText_${k}_`, o.en, o.ru, 44, 'text-align:center;font-weight:700'),
        ...(k === 3 ? [amounts] : []),
        button(
          `AdsPredlWatch_${k}`,
          bigButton('#2e7d32'),
          [
            icon(`AdsPredlPlay_${k}`, 'play', 'width:5vmin;height:5vmin'),
            ...pair(`AdsPredlWatchText_${k}_`, 'Watch', 'Смотреть', 44),
          ],
          { click: o.op, cls: 'tap button' },
        ),
      ],
      { active: false, cls: 'ads-offer-panel' },
    );
  const menu = ui(
    'AdsPredlMenuAnimator',
    windowBack,
    [ui('AdsPredlWindow', windowCard, [title, ...OFFERS.map(panel), thanks])],
    { animator: { Active: false }, render: { window: 'Active' }, cls: 'window ads-offer' },
  );
  old.parent.children[old.parent.children.indexOf(old.node)] = menu;

  // -- the offer button: right edge of the 3D view, clear of the menu buttons on the left
  const view = must(uiNodes, 'ViewArea').node;
  view.children = [
    ...(view.children || []),
    button(
      'AdsPredlAnimator',
      '',
      [
        ...OFFERS.map((o, k) =>
          ui(`AdsPredlIcon_${k}`, '', [picture(`AdsPredlIconPicture_${k}`, o)], {
            active: false,
            cls: 'ads-offer-icon',
          }),
        ),
        ui('AdsPredlBadge', '', [icon('AdsPredlBadgePlay', 'play', 'width:60%;height:60%')], {
          cls: 'ads-offer-badge',
        }),
      ],
      {
        click: 'AdsPredlOpen',
        animator: { Active: false },
        render: { window: 'Active' },
        cls: 'tap button ads-offer-button',
      },
    ),
  ];

  scene.arrays.AdsPredlBox = OFFERS.map((_, k) => `AdsPredlPanel_${k}`);
  scene.arrays.AdsPredlIconsBox = OFFERS.map((_, k) => `AdsPredlIcon_${k}`);
  scene.arrays.FreeTextBoxRU = [...scene.arrays.FreeTextBoxRU.filter((n) => !dropped.includes(n)), ...ru];
  scene.arrays.FreeTextBoxENG = [...scene.arrays.FreeTextBoxENG.filter((n) => !dropped.includes(n)), ...eng];
}
