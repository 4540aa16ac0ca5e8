// The offline-income UI: the window that offers what the houses earned while the player was
// away, and the two upgrade rows of its limits at the head of the first house's boost list.
// generate.mjs passes its node helpers in `h`; the look is in the "offline income" block of
// web/src/style.css.

// Captions that exist in a Russian and an English node; start-up shows the one of the language.
const pair = (h, key, ru, en, size, style = '') => [
  h.label(`FreeTextRU_${key}`, ru, size, style, { active: false }),
  h.label(`FreeTextENG_${key}`, en, size, style),
];
const PAIRS = [
  'OfflineTitle',
  'OfflineEarned',
  'OfflineDohodTitle',
  'OfflineTimeTitle',
  'OfflineDohodFree',
  'OfflineTimeFree',
];

// Node names the game binds as arrays, and the caption pairs start-up translates.
export const offlineArrays = {
  // One coin after the amount, placed for a text of 4, 5 or 6 characters ("1.8K", "18.0K", "180.0K").
  CoinsOfflineDohod: ['OfflineIncomeCoin4', 'OfflineIncomeCoin5', 'OfflineIncomeCoin6'],
  // One icon after the percentage, placed for a text of 3 to 6 characters ("10%" ... "101.5%").
  CoinsOfflineLimit: ['OfflineLimitCoin3', 'OfflineLimitCoin4', 'OfflineLimitCoin5', 'OfflineLimitCoin6'],
  FreeTextBoxRU: PAIRS.map((k) => `FreeTextRU_${k}`),
  FreeTextBoxENG: PAIRS.map((k) => `FreeTextENG_${k}`),
};

// The window: time away, amount, "x2" through an ad, and the plain take.
export function offlineWindow(h, freeX2) {
  const card = h.ui('OfflineDohodWindow', h.windowCard, [
    ...pair(h, 'OfflineTitle', 'Пока вас не было', 'While you were away', 52, 'font-weight:800;text-align:center'),
    h.ui(
      'OfflineTimeLine',
      '',
      [
        h.ui('OfflineTimeIcon', '', [], { cls: 'offline-clock' }),
        h.label('OfflineRealTimeText', '00:00:00', 48, 'font-variant-numeric:tabular-nums'),
      ],
      { cls: 'offline-time-line' },
    ),
    ...pair(h, 'OfflineEarned', 'Ваши дома заработали', 'Your houses earned', 38, 'opacity:0.8'),
    h.ui(
      'OfflineIncomeLine',
      '',
      [
        h.label('OfflineIncomeText', '0', 96, 'font-weight:900'),
        ...offlineArrays.CoinsOfflineDohod.map((n) =>
          h.ui(n, '', [h.coinIcon(`${n}Icon`)], { active: false, cls: 'offline-coin' }),
        ),
      ],
      { cls: 'offline-income-line' },
    ),
    h.button(
      'OfflineDohodX2Button',
      h.bigButton('#2e7d32'),
      [h.label('OfflineDohodX2Text', 'x2 ▶', 44, ''), ...freeX2],
      { click: 'DoubleOfflineDohodVoid', cls: 'button offline-action' },
    ),
    h.button(
      'OfflineDohodOtmenaButton',
      h.bigButton('#616161'),
      [h.label('OfflineDohodOtmenaText', 'NO, THANKS', 40, '')],
      { click: 'OfflineDohodClose', cls: 'button offline-action' },
    ),
  ]);
  const back = h.ui('OfflineDohodAnimator', h.windowBack, [card], {
    animator: { Active: false },
    render: { window: 'Active' },
    cls: 'window',
  });
  return h.ui('OfflineDohodMenu', '', [back], { active: false, cls: 'offline-menu' });
}

// One upgrade row: a badge with the bare value, the title and the sentence, and the button with
// its price face and its ad face.
function upgradeRow(
  h,
  { panel, key, button, click, upgradeText, value, valueIcons, sentence, title, cost, costPanel, freePanel },
) {
  return h.ui(
    panel,
    '',
    [
      h.ui(
        `${panel}Badge`,
        '',
        [
          h.label(value.name, value.text, 40, 'font-weight:800'),
          ...valueIcons.map((n) => h.ui(n, '', [h.coinIcon(`${n}Icon`)], { active: false, cls: 'offline-coin' })),
        ],
        { cls: 'offline-badge' },
      ),
      h.ui(
        `${panel}Info`,
        '',
        [
          ...pair(h, title.key, title.ru, title.en, 42, 'font-weight:700'),
          h.label(sentence.name, sentence.text, 32, 'color:#6d5a45'),
        ],
        { cls: 'offline-info' },
      ),
      h.button(
        button,
        '',
        [
          h.label(upgradeText, 'Upgrade', 40, ''),
          h.ui(costPanel.name, '', [h.coinIcon(`${costPanel.name}Icon`), h.label(cost.name, cost.text, 59, '')], {
            cls: 'offline-face',
          }),
          h.ui(
            freePanel,
            '',
            [h.label(`${freePanel}Play`, '▶', 44, ''), ...pair(h, key, 'БЕСПЛАТНО', 'FREE', 34, '')],
            { active: false, cls: 'offline-face' },
          ),
        ],
        { click, cls: 'button offline-upgrade-button' },
      ),
    ],
    { cls: 'boost-row shared offline-upgrade' },
  );
}

// The percentage row and the time row, in that order.
export function offlineUpgradeRows(h) {
  return [
    upgradeRow(h, {
      panel: 'OfflineDohodBoostPanel',
      key: 'OfflineDohodFree',
      button: 'OfflineDohodBoostButton',
      click: 'OfflineDohodBoostVoid',
      upgradeText: 'UpgradeTextBox2',
      value: { name: 'OfflineDohod_Text', text: '10%' },
      valueIcons: offlineArrays.CoinsOfflineLimit,
      title: { key: 'OfflineDohodTitle', ru: 'Доход вне сети', en: 'Offline income' },
      sentence: { name: 'OfflineDohod_BoostButton_Text', text: 'Current offline limit is 10%' },
      cost: { name: 'OfflineDohod_BoostCost_Text', text: '2.0K' },
      costPanel: { name: 'OfflineDohodBoost_CostPanel' },
      freePanel: 'OfflineDohodBoost_FreePanel',
    }),
    upgradeRow(h, {
      panel: 'OfflineTimeBoostPanel',
      key: 'OfflineTimeFree',
      button: 'OfflineTimeBoostButton',
      click: 'OfflineTimeBoostVoid',
      upgradeText: 'UpgradeTextBox3',
      value: { name: 'OfflineTime_Text', text: '00:10:00' },
      valueIcons: [],
      title: { key: 'OfflineTimeTitle', ru: 'Время вне сети', en: 'Offline time' },
      sentence: { name: 'OfflineTime_BoostButton_Text', text: 'Current offline time is 00:10:00' },
      cost: { name: 'OfflineTime_BoostCost_Text', text: '2.0K' },
      costPanel: { name: 'OfflineTimeBoost_CostPanel' },
      freePanel: 'OfflineTimeBoost_FreePanel',
    }),
  ];
}
