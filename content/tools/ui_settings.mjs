// The settings window's part of the scene: the three toggles, each a pair of buttons of which
// the game shows one (ZvukOff_Button while sound is on, ZvukOn_Button while it is off, and the
// same for music and vibration), and the clicks of the settings button, the close button and
// the privacy-policy button; the export and import windows of the player's progress; and the
// question asked before consent is withdrawn. generate.mjs hands its finished documents to
// addSettingsContent.
//
// Captions come in pairs (RU hidden, ENG shown) appended to the scene's FreeTextBoxRU /
// FreeTextBoxENG arrays, which start-up switches on Russian devices. The look is in the
// "settings" block of web/src/style.css.
import { ui, label, button, captionCollector, windowBack, windowCard, bigButton } from './lib.mjs';

// One row per setting: the node names of its pair, its icon, and its captions in each state.
const TOGGLES = [
  {
    row: 'SoundToggle',
    key: 'Zvuk',
    icon: 'sound',
    on: ['Звук: вкл.', 'Sound: on'],
    off: ['Звук: выкл.', 'Sound: off'],
    click: 'ZvukPerekl',
  },
  {
    row: 'MusicToggle',
    key: 'Music',
    icon: 'music',
    on: ['Музыка: вкл.', 'Music: on'],
    off: ['Музыка: выкл.', 'Music: off'],
    click: 'MusicPerekl',
  },
  {
    row: 'VibrationToggle',
    key: 'Vibr',
    icon: 'vibration',
    on: ['Вибрация: вкл.', 'Vibration: on'],
    off: ['Вибрация: выкл.', 'Vibration: off'],
    click: 'VibrPerekl',
  },
];

function findNode(root, name) {
  const walk = (n) => (n.name === name ? n : (n.children || []).map(walk).find(Boolean));
  const found = walk(root);
  if (!found) throw new Error(`ui_settings: no node ${name}`);
  return found;
}

// Every node name in a subtree.
function names(n, out = new Set()) {
  out.add(n.name);
  for (const c of n.children || []) names(c, out);
  return out;
}

export function addSettingsContent(scene, uiNodes) {
  const captions = captionCollector();
  const { ru, eng } = captions;
  const pair = (base, [rus, en], fontSize, style = '') => captions.pair(base, en, rus, fontSize, style);

  const root = uiNodes.find((n) => n.name === 'UI');
  if (!root) throw new Error('ui_settings: the UI tree has no UI node');
  const windowNode = findNode(root, 'SettingsWindow');

  // The "off" button shows the setting as on (pressing it turns the setting off), the "on"
  // button the reverse; the content starts with every setting on, as a fresh game does.
  const face = (name, t, state) =>
    button(
      name,
      '',
      [
        ui(`${name}Icon`, '', [], { cls: `icon icon-${state === 'on' ? t.icon : `${t.icon}-off`}` }),
        ui(`${name}Caption`, '', pair(`${name}Caption`, t[state], 44), { cls: 'caption settings-caption' }),
        ui(`${name}Switch`, '', [ui(`${name}Knob`, '', [], { cls: 'settings-knob' })], { cls: 'settings-switch' }),
      ],
      {
        click: t.click,
        active: state === 'on',
        cls: `tap button settings-toggle ${state === 'on' ? 'is-on' : 'is-off'}`,
      },
    );

  const dropped = new Set();
  windowNode.children = windowNode.children.map((child) => {
    const t = TOGGLES.find((x) => x.row === child.name);
    if (!t) return child;
    for (const n of names(child)) dropped.add(n);
    return ui(t.row, '', [face(`${t.key}Off_Button`, t, 'on'), face(`${t.key}On_Button`, t, 'off')], {
      cls: 'settings-row',
    });
  });
  // The replaced toggles' captions leave the language arrays with them.
  for (const key of ['FreeTextBoxRU', 'FreeTextBoxENG']) {
    scene.arrays[key] = scene.arrays[key].filter((n) => !dropped.has(n));
  }

  const clicks = {
    SettingsButton: 'SettingsOpen',
    SettingsCloseButton: 'SettingsClose',
    PrivacyPolicyButton: 'OpenPrivacyPolicyVoid',
  };
  for (const [name, click] of Object.entries(clicks)) {
    const n = findNode(root, name);
    n.button = { ...n.button, click };
  }
  findNode(root, 'SettingsAnimator').render.class += ' settings';

  // Progress out and in, and the question before consent is withdrawn. The game writes the
  // windows' texts (the code, what a text holds, why it cannot be loaded); the buttons'
  // captions are pairs like the rest.
  const action = (name, [rus, en], bg, click, extra = {}) =>
    button(name, bigButton(bg), [ui(`${name}Caption`, '', pair(`${name}Caption`, [rus, en], 40), { cls: 'caption' })], {
      click,
      cls: 'tap button transfer-button',
      ...extra,
    });
  const title = (name, words) => ui(name, 'font-weight:800', pair(name, words, 56), { cls: 'caption' });

  const closeAt = windowNode.children.findIndex((c) => c.name === 'PrivacyPolicyButton');
  windowNode.children.splice(
    closeAt,
    0,
    action('SaveExportButton', ['Сохранить прогресс в текст', 'Export progress'], '#1f6acb', 'SaveExportOpen'),
    action('SaveImportButton', ['Загрузить прогресс из текста', 'Import progress'], '#1f6acb', 'SaveImportOpen'),
  );
  findNode(root, 'WithdrawConsentButton').button.click = 'AgreementNoAsk';

  const question = ui(
    'AgreementNoPanel',
    windowBack,
    [
      ui('AgreementNoCard', windowCard, [
        title('AgreementNoTitle', ['Отозвать согласие?', 'Withdraw consent?']),
        ui(
          'AgreementNoText',
          'text-align:center;line-height:1.3',
          pair(
            'AgreementNoText',
            [
              'Игра сразу остановится и покажет экран согласия. Чтобы играть дальше, нужно будет снова дать согласие; прогресс сохранится.',
              'The game stops at once and shows the consent screen. To play on you will have to give consent again; your progress is kept.',
            ],
            40,
          ),
          { cls: 'caption' },
        ),
        action('AgreementNoYesButton', ['Отозвать', 'Withdraw'], '#c0392b', 'AgreementNo'),
        action('AgreementNoCancelButton', ['Отмена', 'Cancel'], '#5f6b73', 'AgreementNoCancel'),
      ]),
    ],
    { active: false, cls: 'window transfer-window' },
  );

  const exportMenu = ui(
    'SaveExportMenu',
    windowBack,
    [
      ui('SaveExportCard', windowCard, [
        title('SaveExportTitle', ['Ваш прогресс', 'Your progress']),
        label('SaveExportStatus_Text', '', 40, '', { cls: 'label transfer-status' }),
        label('SaveExport_Text', '', 38, '', { cls: 'label transfer-code' }),
        ui(
          'SaveExportActions',
          '',
          [
            action('SaveExportCopyButton', ['Копировать', 'Copy'], '#1f6acb', 'SaveExportCopy'),
            action('SaveExportDownloadButton', ['Скачать файл', 'Download'], '#1f6acb', 'SaveExportDownload'),
          ],
          { cls: 'transfer-actions' },
        ),
        action('SaveExportCloseButton', ['Закрыть', 'Close'], '#5f6b73', 'SaveExportClose'),
      ]),
    ],
    { active: false, cls: 'window transfer-window' },
  );

  const importMenu = ui(
    'SaveImportMenu',
    windowBack,
    [
      ui('SaveImportCard', windowCard, [
        title('SaveImportTitle', ['Загрузить прогресс', 'Import progress']),
        // The page puts a text field here; the game reads what the player gives it.
        ui('SaveImportInput', '', [], { cls: 'transfer-input' }),
        label('SaveImport_Text', '', 40, '', { cls: 'label transfer-status' }),
        ui(
          'SaveImportActions',
          '',
          [
            action('SaveImportFileButton', ['Открыть файл', 'Open a file'], '#1f6acb', 'SaveImportFile'),
            action('SaveImportConfirmButton', ['Загрузить', 'Load it'], '#c0392b', 'SaveImportConfirm', {
              active: false,
            }),
          ],
          { cls: 'transfer-actions' },
        ),
        action('SaveImportCloseButton', ['Закрыть', 'Close'], '#5f6b73', 'SaveImportClose'),
      ]),
    ],
    { active: false, cls: 'window transfer-window' },
  );

  const settingsAt = root.children.findIndex((c) => c.name === 'SettingsAnimator');
  root.children.splice(settingsAt + 1, 0, question, exportMenu, importMenu);
  scene.arrays.FreeTextBoxRU.push(...ru);
  scene.arrays.FreeTextBoxENG.push(...eng);
}
