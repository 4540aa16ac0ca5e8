// The build and boost lists, the windows and the sounds: the DOM side of the scene.
//
// Captions the scene owns come in pairs, `<name>RU` and `<name>ENG`, listed index by index in the
// FreeTextBoxRU / FreeTextBoxENG arrays: start-up shows the Russian one on Russian devices.
// Touch targets carry the class `tap` (at least 44 x 44 CSS px, web/src/style.css); icons are
// classes `icon icon-<name>` drawn as SVG by the style sheet.
import { ui, label, labelPair, button, C, F, coinIcon, gemIcon, windowBack, windowCard, bigButton } from './lib.mjs';
import { offlineUpgradeRows, offlineWindow } from './ui_offline.mjs';

// Every caption pair made while building one UI tree, in creation order.
let pairs = [];
export function takeCaptionPairs() {
  const p = pairs;
  pairs = [];
  return p;
}

// A caption in both languages: a box holding the Russian (hidden) and the English label.
export function caption(name, ru, en, fontSize, style = '', extra = {}) {
  pairs.push([`${name}RU`, `${name}ENG`]);
  return ui(name, style, labelPair(name, ru, en, fontSize), { ...extra, cls: extra.cls || 'caption' });
}
const icon = (name, kind, style = '') => ui(name, style, [], { cls: `icon icon-${kind}` });

// "FREE" captions of the level-up and offline windows; the first two pairs of the arrays.
function freePair(k, style = '') {
  pairs.push([`FreeTextRU${k}`, `FreeTextENG${k}`]);
  return [
    label(`FreeTextRU${k}`, 'БЕСПЛАТНО', 40, style, { active: false }),
    label(`FreeTextENG${k}`, 'FREE', 40, style),
  ];
}

const tapButton = (name, style, children, extra = {}) =>
  button(name, style, children, { ...extra, cls: `tap ${extra.cls || 'button'}` });
// A wide window button with a caption pair.
const windowButton = (name, ru, en, fontSize, bg, extra = {}) =>
  tapButton(name, bigButton(bg), [...(extra.before || []), caption(`${name}Caption`, ru, en, fontSize)], extra);

// ---------------------------------------------------------------- build list rows

// The lock that group `owner` puts over the row of group j, which stands on it.
function lockNode(h, owner, j, ownerGroup, price) {
  const n = `${h}_${owner}_${j}`;
  // Read after the row's name as what it is, closed, and what opens it, rather than as the
  // controls it covers ("Ground floor slab", "locked. First: Foundation 100").
  return ui(
    `LockButton_${n}`,
    '',
    [
      icon(`LockIcon_${n}`, 'lock', ''),
      caption(`LockCaption_${n}`, `Сначала: ${ownerGroup.ru}`, `First: ${ownerGroup.en}`, 40, '', {
        cls: 'caption lock-caption',
      }),
      ui(`LockPrice_${n}`, '', [coinIcon(`LockCoin_${n}`), label(`LockButtonCost_Text_${n}`, String(price), 44, '')], {
        cls: 'lock-price',
      }),
    ],
    { cls: 'lock', render: { said: 'locked' } },
  );
}

export function buildRow(h, i, g, groups, economyOf) {
  const e = economyOf(i);
  const children = [
    ui(
      F('ButtonPanel', h, i),
      '',
      [
        ui(
          `Info_${h}_${i}`,
          '',
          [
            label(F('GroupName_Text', h, i), g.en, 46, '', { cls: 'label group-name' }),
            ui(
              `Income_${h}_${i}`,
              '',
              [coinIcon(`IncomeIcon_${h}_${i}`), label(F('FixedCost_Text', h, i), `${e.StartFixedCost} / sec`, 40, '')],
              { cls: 'income' },
            ),
            ui(
              `Progress_${h}_${i}`,
              '',
              [
                ui(F('ProgressSlider', h, i), '', [], {
                  slider: { value: 0, max: g.pieces.length },
                  cls: 'slider progress-slider',
                  render: { fill: '#ffb627', aria: 'group', valueText: 'built' },
                }),
                label(F('Slider_Text', h, i), `0 / ${g.pieces.length}`, 34, '', { cls: 'label progress-text' }),
              ],
              { cls: 'progress-line' },
            ),
          ],
          { cls: 'build-info' },
        ),
        ui(
          F('Buy_Button', h, i),
          '',
          [
            caption(`BuildCaption_${h}_${i}`, 'СТРОИТЬ', 'BUILD', 34, '', { cls: 'caption build-caption' }),
            ui(
              `Price_${h}_${i}`,
              '',
              [coinIcon(`PriceIcon_${h}_${i}`), label(F('Cost_Text', h, i), String(e.Cost), 59, '')],
              { cls: 'price' },
            ),
          ],
          {
            button: {},
            image: { sprite: 'build_on' },
            cls: 'tap button build-button',
            // Named by its group: "Foundation: BUILD 7.8K" (the words after the group are its own).
            render: { pointer: true, sprites: BUILD_SPRITES, aria: 'build' },
          },
        ),
      ],
      { cls: 'build-panel' },
    ),
    ui(
      F('FullButtonPanel', h, i),
      '',
      [
        label(F('GroupName_Full_Text', h, i), g.en, 40, '', { cls: 'label group-name' }),
        ui(
          `BuiltBadge_${h}_${i}`,
          '',
          [icon(`BuiltIcon_${h}_${i}`, 'check'), caption(`Built_${h}_${i}`, 'ГОТОВО', 'BUILT', 34)],
          { cls: 'built-badge' },
        ),
      ],
      { active: false, cls: 'full-panel' },
    ),
  ];
  for (const owner of g.on || []) children.push(lockNode(h, owner, i, groups[owner], economyOf(owner).Cost));
  // The row's group names its button and bar (a11y.js fills the shared words with it).
  return ui(`BuildRow_${h}_${i}`, '', children, { cls: 'build-row', render: { group: { ru: g.ru, en: g.en } } });
}

// One look serves the press and a price out of reach: the button sinks in.
const BUILD_SPRITES = {
  build_on: 'background:linear-gradient(180deg,#2e7d32,#276c2b);box-shadow:0 1vmin 0 #1b5e20;transform:none',
  build_off:
    'background:linear-gradient(180deg,#1f5123,#2a6a2e);box-shadow:inset 0 1vmin 1.8vmin rgba(0,0,0,0.45);transform:translateY(1vmin);filter:saturate(0.8) brightness(0.92)',
};

export function boostRow(h, i, g, e) {
  return ui(
    F('BoostButton', h, i),
    '',
    [
      ui(
        `BoostInfo_${h}_${i}`,
        '',
        [
          label(F('BoostName_Text', h, i), `Boost from: ${g.en}`, 40, '', { cls: 'label boost-name' }),
          label(F('FixedBoostCost_Text', h, i), 'Current income is 0', 34, '', { cls: 'label boost-income' }),
          ui(F('BoostSlider', h, i), '', [], {
            slider: { value: 0, max: 10 },
            cls: 'slider boost-slider',
            render: { fill: '#38c6f4' },
          }),
          label(F('BoostProcent_Text', h, i), '5% More', 34, '', { cls: 'label boost-pct' }),
        ],
        { cls: 'boost-info' },
      ),
      tapButton(
        F('BoostUpgradeButton', h, i),
        '',
        [
          ui(
            F('BoostCostPanel', h, i),
            '',
            [coinIcon(`BoostCostIcon_${h}_${i}`), label(F('BoostCost_Text', h, i), String(e.BoostCostBox[0]), 59, '')],
            { cls: 'price' },
          ),
          ui(
            F('BoostFreePanel', h, i),
            '',
            [icon(`BoostFreeIcon_${h}_${i}`, 'play'), caption(`BoostFreeCaption_${h}_${i}`, 'БЕСПЛАТНО', 'FREE', 40)],
            { active: false, cls: 'price' },
          ),
        ],
        { cls: 'boost-button' },
      ),
      ui(F('BoostFullText', h, i), '', [caption(`BoostMax_${h}_${i}`, 'МАКС.', 'MAX', 44)], {
        active: false,
        label: { text: '', fontSize: 44 },
        cls: 'label boost-full',
      }),
    ],
    { active: false, cls: 'boost-row' },
  );
}

// The shared upgrade rows at the head of the boost list: tap income, offline income, offline time.
function sharedBoostRows() {
  const one = (panel, buttonName, ru, en, textName) =>
    ui(
      panel,
      '',
      [
        caption(`${panel}Title`, ru, en, 42, 'flex:1 1 auto;font-weight:700'),
        tapButton(buttonName, 'background:#a85400', [label(textName, 'Upgrade', 44, '')], { cls: 'boost-button' }),
      ],
      { cls: 'boost-row shared' },
    );
  return [
    one('TapBoostPanel', 'TapBoostButton', 'Монет за касание', 'Coins per tap', 'UpgradeTextBox1'),
    ...offlineUpgradeRows({ ui, label, button: tapButton, coinIcon }),
  ];
}

// ---------------------------------------------------------------- the whole UI

// houses: [{ h, groups, economyOf }] for both houses, the first always first.
export function uiTree(houses) {
  pairs = [];
  const [first, second] = houses;
  const freeLine = freePair(1, '');

  const topBar = ui(
    'HightPanel',
    'flex:0 0 auto;display:flex;align-items:center;justify-content:space-between;gap:2%;padding:calc(env(safe-area-inset-top) + 1.5%) 3% 1.5%;background:rgba(24,34,58,0.82);color:#fff;font-weight:700;z-index:5',
    [
      // The amounts keep their width, late-game ones too; the level panel's slider gives way.
      ui('MoneyPanel', 'flex:0 0 auto;display:flex;flex-direction:column;gap:0.3vmin', [
        ui('MoneyLine', 'display:flex;align-items:center;gap:2vmin', [
          coinIcon('CoinIcon'),
          label('Money_Text', '600', 60, ''),
        ]),
        // The double-income timer hangs under the bar, right of the menu buttons' column: beside
        // the rate and the x2 badge it would not fit a phone's bar, and the rate would break.
        ui('IncomeLine', 'position:relative;display:flex;align-items:center;gap:2vmin;opacity:0.9', [
          label('FixedMoney_Text', '1 / sec', 38, 'color:#b9f6ca;white-space:nowrap'),
          ui('x1DmPanel', 'padding:0 1.2vmin;border-radius:1vmin;background:#546e7a', [label('x1Text', 'x1', 34, '')]),
          ui('x2DmPanel', 'padding:0 1.2vmin;border-radius:1vmin;background:#a85400', [label('x2Text', 'x2', 34, '')], {
            active: false,
          }),
          ui(
            'TimeDmPanel',
            'position:absolute;left:15vmin;top:calc(100% + 1.5vmin);padding:0.3vmin 1.5vmin;border-radius:1vmin;background:rgba(24,34,58,0.82);white-space:nowrap',
            [label('DoubleTimeText', '00:00:00', 32, '')],
            { active: false },
          ),
        ]),
      ]),
      ui(
        'LvlPanel',
        'flex:0 1 24%;min-width:12vmin;display:flex;flex-direction:column;align-items:center;gap:0.6vmin',
        [
          ui('LvlBadge', 'display:flex;align-items:center;gap:1.5vmin', [
            caption('LvlCaption', 'УР.', 'LVL', 34, 'opacity:0.8'),
            label('LvlText', '1', 48, ''),
          ]),
          ui(
            'LvlSlider',
            'width:100%;height:2.6vmin;border-radius:1.3vmin;background:rgba(255,255,255,0.2);overflow:hidden',
            [],
            {
              slider: { value: 0, max: 50 },
              cls: 'slider',
              render: { fill: '#7cdb5a' },
            },
          ),
        ],
        { rect: {} },
      ),
      ui('GemPanel', 'display:flex;align-items:center;gap:2vmin', [
        gemIcon('GemIcon'),
        label('PremMoneyText', '0', 54, ''),
      ]),
      tapButton(
        'SettingsButton',
        'flex:0 0 auto;width:12vmin;height:12vmin;display:flex;align-items:center;justify-content:center;border-radius:50%;background:rgba(255,255,255,0.15)',
        [icon('SettingsIcon', 'gear', 'width:65%;height:65%')],
        { rect: {} },
      ),
    ],
    { rect: {}, cls: 'top-bar' },
  );

  // Rays behind the four menu buttons: 3D-transformed DOM, turned about z by UiAnim_SC, whose
  // Speed of -0.1 degrees a 0.02 s fixed step is 5 degrees a second clockwise on screen (`spin`).
  const ray = (name) => ({
    name,
    transform: { position: [0, 0, 0] },
    render: {
      spin: 5,
      ui: true,
      class: 'rays',
      style:
        'position:absolute;left:50%;top:50%;width:150%;height:150%;margin:-75% 0 0 -75%;border-radius:50%;pointer-events:none;background:repeating-conic-gradient(rgba(255,236,150,0.35) 0 10deg,transparent 10deg 30deg);z-index:-1',
    },
  });
  const menuButton = (name, rayName, inner, bg, extra = []) =>
    tapButton(
      name,
      `position:relative;width:13vmin;height:13vmin;display:flex;flex-direction:column;align-items:center;justify-content:center;border-radius:3vmin;background:${bg};color:#fff;font-weight:800;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25);isolation:isolate`,
      [ray(rayName), inner, ...extra],
    );
  const leftButtons = ui(
    'LeftButtonBox',
    'position:absolute;left:3%;top:5%;display:flex;flex-direction:column;gap:4vmin;z-index:3',
    [
      menuButton(
        'ObmenButton',
        'Lucji_Button_Obmen',
        icon('ObmenButtonIcon', 'exchange', 'width:65%;height:65%'),
        '#6a3cc9',
      ),
      menuButton(
        'RuletkaButton',
        'Lucji2_Button_Ruletka',
        icon('RuletkaButtonIcon', 'wheel', 'width:70%;height:70%'),
        '#c62828',
      ),
      menuButton('x2Button', 'Lucji3_Button_x2', label('x2ButtonText', 'x2', 46, ''), '#a85400'),
      menuButton(
        'AlmazPremButton',
        'Lucji4_Button_AlmazPrem',
        icon('AlmazPremButtonIcon', 'gem', 'width:62%;height:62%'),
        '#0a6ca8',
        [
          label(
            'PremMoneyDayliText1',
            '0 / 5',
            34,
            'position:absolute;bottom:-4.5vmin;padding:0 1.2vmin;border-radius:1.2vmin;background:rgba(24,34,58,0.88);white-space:nowrap',
          ),
        ],
      ),
    ],
  );

  const view = ui(
    'ViewArea',
    'position:relative;flex:1 1 auto;min-height:0',
    [
      ui('CamTouchArea', 'position:absolute;inset:0;touch-action:none', [], { render: { pointer: true }, cls: 'tap' }),
      leftButtons,
      caption(
        'UnlockTextEmptyOtPustoti',
        'Удерживайте кнопку «Строить», чтобы строить',
        'Hold a build button to start building',
        44,
        'position:absolute;left:20%;right:6%;bottom:14%;padding:2% 3%;border-radius:2vmin;text-align:center;background:rgba(0,0,0,0.55);color:#fff;font-weight:700;pointer-events:none',
        { cls: 'caption hint' },
      ),
      ui(
        'UnlockObuchButtonPol',
        'position:absolute;left:50%;bottom:1%;width:10vmin;height:8vmin;margin-left:-5vmin;pointer-events:none;filter:drop-shadow(0 0 1.5vmin rgba(0,0,0,0.5))',
        [],
        { cls: 'icon icon-arrow-down hint bounce' },
      ),
    ],
    { render: { view3d: true } },
  );

  const tab = (name, ru, en, extra = {}) =>
    tapButton(
      name,
      'flex:1 1 0;min-width:0;display:flex;align-items:center;justify-content:center;gap:1vmin;padding:2% 1vmin;border-radius:2vmin;font-weight:700;white-space:nowrap',
      [...(extra.before || []), caption(`${name}Caption`, ru, en, 36, 'overflow:hidden;text-overflow:ellipsis')],
      { ...extra, cls: 'tab' },
    );
  const selector = ui('SelectorBar', 'flex:0 0 auto;display:flex;gap:2%;padding:2% 3%;background:#e9dfcc', [
    tab('House1Button', 'Дом 1', 'House 1', { before: [icon('House1Icon', 'house', 'width:4.2vmin;height:4.2vmin')] }),
    tab('House2Button', 'Дом 2', 'House 2', {
      before: [icon('House2LockIcon', 'lock', 'width:4.2vmin;height:4.2vmin')],
    }),
    // Stands in for the second house's tab while the tutorial keeps the selectors switched off.
    tab('House2LockedTab', 'Дом 2', 'House 2', {
      active: false,
      before: [icon('House2LockedIcon', 'lock', 'width:4.2vmin;height:4.2vmin')],
    }),
    tab('House_2_BuyButton', 'Дом 2', 'House 2', {
      active: false,
      before: [icon('House2Icon', 'house', 'width:4.2vmin;height:4.2vmin')],
    }),
    tab('BoostMenuButon', 'Улучшения', 'Boosts', {
      before: [icon('BoostMenuIcon', 'boost', 'width:4.2vmin;height:4.2vmin')],
    }),
  ]);

  const list = (name, rows, active) =>
    ui(name, 'display:flex;flex-direction:column;padding:1% 0 4%', rows, { rect: {}, active, cls: 'list' });
  const buildList = ({ h, groups, economyOf }) => groups.map((g, i) => buildRow(h, i, g, groups, economyOf));
  const boostList = ({ h, groups, economyOf }) => groups.map((g, i) => boostRow(h, i, g, economyOf(i)));
  const scroll = ui(
    'MainScroll',
    'flex:1 1 auto;min-height:0;overflow-y:auto;-webkit-overflow-scrolling:touch;background:#f4efe6',
    [
      list('BuildList1', buildList(first), true),
      list('BuildList2', buildList(second), false),
      list('BoostList1', [...sharedBoostRows(), ...boostList(first)], false),
      list('BoostList2', boostList(second), false),
    ],
    { scroll: { content: 'BuildList1', scrolling: true }, cls: 'scroll' },
  );

  const bottom = ui(
    'BottomPanel',
    'flex:0 0 42%;display:flex;flex-direction:column;min-height:0;border-radius:4vmin 4vmin 0 0;overflow:hidden;box-shadow:0 -1vmin 3vmin rgba(0,0,0,0.25);padding-bottom:env(safe-area-inset-bottom)',
    [selector, scroll],
  );

  // Overlays, in stacking order.
  const notice = ui(
    'NehvatkaAnimator',
    'position:absolute;left:8%;right:8%;top:14%;padding:3% 4%;border-radius:3vmin;text-align:center;background:rgba(24,34,58,0.92);color:#fff;font-weight:700;z-index:60;pointer-events:none',
    [label('Nehvatka_Text', '', 46, '')],
    { animator: { Active: false, OpenBool: false }, render: { window: ['Active', 'OpenBool'] }, cls: 'banner' },
  );

  const collect = (name, iconOf, count) =>
    ui(
      name,
      'position:absolute;inset:0;pointer-events:none;z-index:55',
      Array.from({ length: count }, (_, k) =>
        ui(
          `${name}Item${k}`,
          `position:absolute;left:${40 + ((k * 7) % 20)}%;top:${45 + ((k * 11) % 15)}%;font-size:6vmin`,
          [iconOf(`${name}Icon${k}`)],
        ),
      ),
      {
        animator: { Active: false },
        render: { window: 'Active', animation: 'fly-to-top' },
        cls: 'collect',
      },
    );

  const lvlUp = ui(
    'LvlUpMenuAnimator',
    windowBack,
    [
      ui('LvlUpWindow', windowCard, [
        caption('LvlUpTitle', 'Новый уровень!', 'Level up!', 64, 'font-weight:800;color:#a85400'),
        caption('LvlUpCaption', 'Ваша награда', 'Your reward', 40, ''),
        ui('LvlUpReward', 'display:flex;align-items:center;gap:2vmin', [
          coinIcon('LvlUpCoinIcon'),
          label('LvlUpCost_Text', '0', 60, 'font-weight:800'),
        ]),
        tapButton(
          'LvlUpX2Button',
          bigButton('#2e7d32'),
          [label('LvlUpX2Text', 'x2', 46, ''), icon('LvlUpX2Play', 'play', 'width:5vmin;height:5vmin'), ...freeLine],
          { click: 'LvlUpX2Void' },
        ),
        tapButton(
          'LvlUpX3Button',
          bigButton('#0a6ca8'),
          [caption('LvlUpX3Text', 'x3 за 5', 'x3 for 5', 46, ''), gemIcon('LvlUpX3Gem')],
          { click: 'LvlUpX3Void' },
        ),
        windowButton('LvlUpCloseButton', 'Забрать', 'Take', 44, '#616161', { click: 'LvLUpMenuClose' }),
      ]),
    ],
    { animator: { Active: false }, render: { window: 'Active' }, cls: 'window' },
  );

  const toggle = (name, kind, ru, en) =>
    windowButton(name, ru, en, 44, '#2e7d32', { before: [icon(`${name}Icon`, kind, 'width:6vmin;height:6vmin')] });
  const settings = ui(
    'SettingsAnimator',
    windowBack,
    [
      ui('SettingsWindow', windowCard, [
        caption('SettingsTitle', 'Настройки', 'Settings', 60, 'font-weight:800'),
        toggle('SoundToggle', 'sound', 'Звук: вкл.', 'Sound: on'),
        toggle('MusicToggle', 'music', 'Музыка: вкл.', 'Music: on'),
        toggle('VibrationToggle', 'vibration', 'Вибрация: вкл.', 'Vibration: on'),
        windowButton('PrivacyPolicyButton', 'Политика конфиденциальности', 'Privacy policy', 40, '#546e7a'),
        windowButton('WithdrawConsentButton', 'Отозвать согласие', 'Withdraw consent', 40, '#c0392b', {
          click: 'AgreementNo',
        }),
        windowButton('SettingsCloseButton', 'Закрыть', 'Close', 44, '#616161'),
      ]),
    ],
    { animator: { Active: false }, render: { window: 'Active' }, cls: 'window' },
  );

  // Windows of features still to come; they hold labels the start-up translates.
  const offlineMenu = offlineWindow(
    { ui, label, button: tapButton, coinIcon, windowBack, windowCard, bigButton },
    freePair(2),
  );
  const adsMenu = ui(
    'AdsPredlMenu',
    windowBack,
    [
      ui('AdsPredlWindow', windowCard, [
        caption('AdsPredlTitle', 'Подарок для вас', 'A gift for you', 52, 'font-weight:800'),
        windowButton('AdsPredlYesButton', 'Смотреть', 'Watch', 44, '#2e7d32', {
          before: [icon('AdsPredlPlay', 'play', 'width:5vmin;height:5vmin')],
        }),
        tapButton('AdsOtmenaButton', bigButton('#616161'), [label('AdsOtmenaText', 'NO, THANKS', 40, '')]),
      ]),
    ],
    { active: false, cls: 'window' },
  );
  const shop = ui(
    'ShopMenu',
    windowBack,
    [
      ui('ShopWindow', windowCard, [
        caption('ShopTitle', 'Алмазы', 'Gems', 56, 'font-weight:800'),
        ui('ShopGemLine', 'display:flex;align-items:center;gap:2vmin', [
          gemIcon('ShopGemIcon'),
          caption('ShopGemCaption', 'Бесплатные алмазы сегодня', 'Free gems today', 40, ''),
        ]),
        label('PremMoneyDayliText2', '0 / 5', 44, ''),
      ]),
    ],
    { active: false, cls: 'window' },
  );

  const loading = ui(
    'LoadingMenu',
    'position:absolute;inset:0;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:5%;background:linear-gradient(180deg,#7ec8f2 0%,#bfe6ff 55%,#8fd16f 55%,#5fae48 100%);color:#fff;z-index:90',
    [
      caption(
        'LoadingTitle',
        'Два дома',
        'Two Houses',
        110,
        'font-weight:900;letter-spacing:0.05em;text-shadow:0 1vmin 0 rgba(0,0,0,0.25)',
      ),
      ui('LoadingHouses', 'display:flex;gap:6vmin;align-items:flex-end', [
        ui(
          'LoadingHouseA',
          'width:18vmin;height:16vmin;background:#efe3c8;border-top:5vmin solid #b5462f;box-shadow:0 1vmin 0 rgba(0,0,0,0.2)',
        ),
        ui(
          'LoadingHouseB',
          'width:22vmin;height:26vmin;background:#b8694a;border-top:6vmin solid #51606f;box-shadow:0 1vmin 0 rgba(0,0,0,0.2)',
        ),
      ]),
      ui('LoadingBar', 'width:70%;height:3.5vmin;border-radius:1.75vmin;background:rgba(0,0,0,0.25);overflow:hidden', [
        ui('LoadingAnimator', 'height:100%;width:0;border-radius:1.75vmin;background:#ffd23f', [], {
          animator: { Active: false },
          render: { progress: { flag: 'Active', seconds: 6 } },
          cls: 'progress',
        }),
      ]),
      caption('LoadingCaption', 'Загрузка…', 'Loading…', 44, 'opacity:0.9'),
    ],
    { cls: 'splash' },
  );

  const agreement = ui(
    'AgreementPanel',
    windowBack.replace('z-index:40', 'z-index:95'),
    [
      ui('AgreementWindow', windowCard, [
        caption('AgreementTitle', 'Перед игрой', 'Before you play', 58, 'font-weight:800'),
        caption(
          'AgreementText',
          '«Два дома» — бесплатная игра. В ней можно по желанию смотреть видеорекламу ради бонусов, а при закрытии некоторых окон показывается реклама. Для показа рекламы наш рекламный партнёр может использовать рекламный идентификатор устройства. Согласие можно отозвать в любой момент в настройках.',
          "Two Houses is free. It can show optional video ads that you choose to watch for bonuses, and an ad when you close some windows. To show ads, our ad partner may use your device's advertising identifier. You can withdraw this consent at any time in Settings.",
          38,
          'text-align:center;line-height:1.35',
        ),
        tapButton(
          'AgreementPrivacyButton',
          'display:flex;align-items:center;justify-content:center;padding:0 4vmin;color:#1c5fc4;text-decoration:underline',
          [caption('AgreementPrivacyCaption', 'Политика конфиденциальности', 'Privacy policy', 38)],
        ),
        windowButton('AgreementYesButton', 'Принять', 'Accept', 48, '#2e7d32', { click: 'AgreementYes' }),
      ]),
    ],
    { active: false, cls: 'window' },
  );

  // Stays on screen, above every window, for as long as saving keeps failing; the game writes
  // its text in the player's language.
  const saveFailed = ui(
    'SaveFailedPanel',
    'position:absolute;left:6%;right:6%;bottom:44%;padding:1.5% 3%;border-radius:2vmin;text-align:center;background:rgba(192,57,43,0.94);color:#fff;font-weight:700;z-index:97;pointer-events:none',
    [label('SaveFailed_Text', '', 36, '')],
    { active: false, cls: 'banner' },
  );

  // Clipped rather than hidden: the rays past the screen's edge must not make the whole UI a
  // box that scrolling a control into view (focus, automation) can shift sideways.
  const uiRoot = ui(
    'UI',
    'position:absolute;inset:0;display:flex;flex-direction:column;font-family:system-ui,-apple-system,Segoe UI,Roboto,sans-serif;color:#fff;user-select:none;-webkit-user-select:none;overflow:hidden;overflow:clip',
    [
      topBar,
      view,
      bottom,
      notice,
      collect('CoinTakeAnimator', coinIcon, 6),
      collect('AlmazTakeAnimator', gemIcon, 4),
      lvlUp,
      settings,
      offlineMenu,
      adsMenu,
      shop,
      loading,
      agreement,
      saveFailed,
    ],
    { cls: 'ui-root', render: { reference: [1080, 1920] } },
  );

  // Clip names pick the synthesised sound (web/src/sounds.js).
  const snd = (name, clip, volume = 1) => ({ name, sound: { clip, volume } });
  const sounds = ui(
    'Sounds',
    'display:none',
    [
      snd('GameMelody', 'melody', 0.85),
      snd('BuildSound', 'build'),
      snd('TapSound', 'tap'),
      snd('WindowSound', 'window'),
      snd('OpenGroupSound', 'open'),
      snd('RewardSound', 'reward'),
      snd('CoinsTakeSound', 'coins'),
      snd('CoinsTakeSound2', 'coin'),
      snd('AlmazTakeSound', 'gem'),
      snd('KirkaSound', 'pick'),
      snd('KirkaSound2', 'pick2'),
      snd('SpinSound', 'spin'),
    ],
    { render: { loop: ['GameMelody'] } },
  );
  return { nodes: [uiRoot, sounds], pairs: takeCaptionPairs() };
}
