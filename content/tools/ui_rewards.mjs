// The rewards' part of the scene: the seven-day calendar, the coin and gem prize windows, the
// double-income window and its prize window, the window sound, and the clicks of the menu
// buttons that open them. generate.mjs hands its finished documents to addRewardsContent.
//
// Captions that differ by language come in pairs (RU hidden, ENG shown) appended to the scene's
// FreeTextBoxRU / FreeTextBoxENG arrays, which start-up switches on Russian devices. Amounts are
// the same in both languages.
import { ui, label, button, paintedCoinIcon as coinIcon, paintedGemIcon as gemIcon, captionCollector } from './lib.mjs';

const spinIcon = (name) =>
  ui(
    name,
    'width:1.3em;height:1.3em;flex:0 0 auto;border-radius:50%;background:conic-gradient(#c62828 0 25%,#ffd23f 0 50%,#2e7d32 0 75%,#1c5fc4 0);box-shadow:0 0 0 0.1em #fff inset',
    [],
    { cls: 'icon icon-spin' },
  );
const x2Badge = (name, fontSize = 40) =>
  label(
    name,
    'x2',
    fontSize,
    'flex:0 0 auto;white-space:nowrap;padding:0 0.4em;border-radius:0.4em;background:#a85400;color:#fff;font-weight:800',
    { cls: 'label badge' },
  );

const windowBack = (z) =>
  `position:absolute;inset:0;display:flex;align-items:center;justify-content:center;background:rgba(0,0,0,0.55);z-index:${z}`;
const windowCard =
  'width:86%;max-height:86%;display:flex;flex-direction:column;align-items:center;gap:3vmin;padding:6vmin 5vmin;border-radius:4vmin;background:#fffaf0;color:#3a2f25;box-shadow:0 1vmin 4vmin rgba(0,0,0,0.4)';
const bigButton = (bg) =>
  `display:flex;align-items:center;justify-content:center;gap:2vmin;min-width:50%;min-height:44px;padding:2.5vmin 5vmin;border-radius:3vmin;background:${bg};color:#fff;font-weight:700;text-align:center;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25)`;

// ---- the seven days: what each pays, as the calendar shows it
const DAYS = [
  { icon: coinIcon, amount: '50.0K' },
  { icon: spinIcon, amount: '3' },
  { icon: coinIcon, amount: '1.0M' },
  { icon: gemIcon, amount: '15' },
  { icon: (n) => x2Badge(n, 34), amount: '5:00' },
  { icon: coinIcon, amount: '5.0M' },
  { icon: gemIcon, amount: '45' },
];

export function addRewardsContent(scene, uiNodes) {
  // A caption in both languages: the English one shows unless start-up picks Russian.
  const { ru, eng, pair } = captionCollector();

  // -- the calendar: only today's highlight holds a button, so only today's reward can be taken
  const day = (i, d) =>
    ui(
      `DailyPanel_${i}`,
      i === 6 ? 'grid-column:span 2' : '',
      [
        ...pair(`DailyDay_${i}_`, `Day ${i + 1}`, `День ${i + 1}`, 34, 'font-weight:700;color:#5a4a3a'),
        ui(`DailyPrize_${i}`, 'display:flex;align-items:center;gap:1vmin;font-size:5vmin', [d.icon(`DailyIcon_${i}`)]),
        label(`DailyAmount_${i}`, d.amount, 40, 'font-weight:800'),
        ui(`DailyPanelBox_Type_3_${i}`, '', [label(`DailyTaken_${i}`, '✓', 90, '')], {
          active: false,
          cls: 'daily-taken',
        }),
        button(`DailyPanelBox_Type_2_${i}`, '', pair(`DailyTake_${i}_`, 'TAKE', 'ЗАБРАТЬ', 30, ''), {
          click: 'DailyRewardVoid',
          arg: i,
          active: false,
          cls: 'button daily-today',
        }),
      ],
      { cls: 'daily-day' },
    );
  const calendar = ui(
    'DailyMenuReward',
    windowBack(41),
    [
      ui('DailyWindow', windowCard, [
        ...pair(
          'DailyTitle',
          'Daily reward',
          'Ежедневная награда',
          58,
          'font-weight:800;color:#a85400;text-align:center',
        ),
        ...pair(
          'DailyCaption',
          'Come back every day for a bigger reward',
          'Заходите каждый день за наградой побольше',
          36,
          'text-align:center',
        ),
        ui(
          'DailyGrid',
          '',
          DAYS.map((d, i) => day(i, d)),
          { cls: 'daily-grid' },
        ),
      ]),
    ],
    { active: false, cls: 'window daily' },
  );

  // -- the prize windows
  const prizeWindow = (name, z, icon, textName, textStyle, takeName, click, bg) =>
    ui(
      name,
      windowBack(z),
      [
        ui(`${name}Window`, windowCard, [
          ...pair(`${name}Title`, 'Reward', 'Награда', 60, 'font-weight:800;color:#a85400'),
          ui(`${name}Amount`, 'display:flex;align-items:center;justify-content:center;gap:3vmin;font-size:9vmin', [
            icon,
            label(textName, '0', 64, textStyle),
          ]),
          button(takeName, bigButton(bg), pair(`${takeName}Text`, 'Collect', 'Забрать', 46), { click }),
        ]),
      ],
      { animator: { Active: false }, render: { window: 'Active' }, cls: 'window prize' },
    );
  const moneyPrize = prizeWindow(
    'MoneyPrizeMenuAnimator',
    45,
    coinIcon('MoneyPrizeIcon'),
    'MoneyPrizeText',
    'font-weight:800',
    'MoneyPrizeTakeButton',
    'MoneyPrizeMenuClose',
    '#2e7d32',
  );
  const gemPrize = prizeWindow(
    'PremMoneyPrizeMenuAnimator',
    45,
    gemIcon('PremMoneyPrizeIcon'),
    'PremMoneyPrizeText',
    'font-weight:800;font-size:calc(48 * var(--u));text-align:center',
    'PremMoneyPrizeTakeButton',
    'PremMoneyPrizeMenuClose',
    '#0a6ca8',
  );
  const doublePrize = prizeWindow(
    'DoubleMoneyPrizeMenuAnimator',
    45,
    x2Badge('DoubleMoneyPrizeBadge', 64),
    'DoubleMoneyPrizeText',
    'font-weight:800;font-size:calc(48 * var(--u));text-align:center',
    'DoubleMoneyPrizeTakeButton',
    'DoubleMoneyPrizeMenuClose',
    '#a85400',
  );

  // -- the double-income window: a free offer (once), an ad, or 5 gems, each for 60 seconds
  const doubleMenu = ui(
    'DoubleMoneyMenuAnimator',
    windowBack(40),
    [
      ui('DoubleMoneyWindow', windowCard, [
        ...pair('DoubleMoneyTitle', 'Double income', 'Двойной доход', 60, 'font-weight:800;color:#a85400'),
        x2Badge('DoubleMoneyBadge', 90),
        ...pair(
          'DoubleMoneyCaption',
          'All income doubled for 60 seconds',
          'Весь доход x2 на 60 секунд',
          40,
          'text-align:center',
        ),
        ui(
          'FreeDMPanel',
          'position:relative;display:flex;justify-content:center;width:100%',
          [
            button(
              'DoubleMoneyFreeButton',
              bigButton('#2e7d32'),
              pair('DoubleMoneyFreeText', 'FREE', 'БЕСПЛАТНО', 46),
              { click: 'DoubleMoneyFree' },
            ),
            label('StrelkaDoubleMenu', '◀', 70, '', { active: false, cls: 'label double-arrow' }),
          ],
          { active: false },
        ),
        button(
          'DoubleMoneyAdsButton',
          bigButton('#1c5fc4'),
          pair('DoubleMoneyAdsText', '▶ Watch an ad', '▶ Смотреть рекламу', 42),
          { click: 'DoubleMoneyVoidAds' },
        ),
        button(
          'DoubleMoneyPremButton',
          bigButton('#0a6ca8'),
          [label('DoubleMoneyPremText', '5', 46, ''), gemIcon('DoubleMoneyPremGem')],
          { click: 'DoubleMoneyVoidPrem' },
        ),
        button('DoubleMoneyCloseButton', bigButton('#616161'), pair('DoubleMoneyCloseText', 'Close', 'Закрыть', 42), {
          click: 'DoubleMoneyMenuClose',
        }),
      ]),
    ],
    { animator: { Active: false }, render: { window: 'Active' }, cls: 'window' },
  );

  const root = uiNodes.find((n) => n.name === 'UI');
  const sounds = uiNodes.find((n) => n.name === 'Sounds');
  if (!root || !sounds) throw new Error('ui_rewards: the UI tree has no UI or Sounds node');
  // After the other windows, before the loading screen and the consent panel: a prize window
  // stays above the window it follows, and the loading screen covers a calendar opened at start.
  const loading = root.children.findIndex((n) => n.name === 'LoadingMenu');
  root.children.splice(
    loading < 0 ? root.children.length : loading,
    0,
    doubleMenu,
    calendar,
    moneyPrize,
    gemPrize,
    doublePrize,
  );
  if (!sounds.children.some((c) => c.name === 'WindowSound'))
    sounds.children.push({ name: 'WindowSound', sound: { clip: 'window', volume: 1 } });

  // The menu buttons that open the double-income window and ask for gems for an ad, and the
  // tutorial's pointer at the first (the tutorial shows it).
  const x2 = findNode(root, 'x2Button');
  const gems = findNode(root, 'AlmazPremButton');
  x2.button = { ...x2.button, click: 'DoubleMoneyMenuOpen' };
  gems.button = { ...gems.button, click: 'PremAdsVoid' };
  x2.children.push(
    label('DoubleMoneButton_Animator', '◀', 60, '', { active: false, cls: 'label double-pointer bounce' }),
  );

  scene.arrays.DailyPanelBox_Type_2 = DAYS.map((_, i) => `DailyPanelBox_Type_2_${i}`);
  scene.arrays.DailyPanelBox_Type_3 = DAYS.map((_, i) => `DailyPanelBox_Type_3_${i}`);
  scene.arrays.FreeTextBoxRU.push(...ru);
  scene.arrays.FreeTextBoxENG.push(...eng);
}

function findNode(root, name) {
  const walk = (n) => (n.name === name ? n : (n.children || []).map(walk).find(Boolean));
  const found = walk(root);
  if (!found) throw new Error(`ui_rewards: no node ${name}`);
  return found;
}
