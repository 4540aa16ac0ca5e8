// Accessible names of the controls and bars that show no words of their own (an icon, a cross,
// "x2"), in both languages; every window named by its title from the first paint; the page's
// heading; the close buttons Escape presses; the page's description. The page reads them from
// the render hints: `aria` { ru, en } or a key of `words`, `said` { ru, en } or a key (words read, not
// drawn), `valueText` (a key of `words`: a bar's value in words), `heading`,
// `focusable` (a text box the keyboard reaches), `cancel`, `focusFirst`, `description` { ru, en }.
// generate.mjs hands the finished UI to addAccessContent last, so every module's nodes are there.
import { findNode } from './lib.mjs';

const NAMES = {
  SettingsButton: ['Настройки', 'Settings'],
  ObmenButton: ['Обмен', 'Exchange'],
  RuletkaButton: ['Колесо призов', 'Prize wheel'],
  x2Button: ['Двойной доход', 'Double income'],
  AlmazPremButton: ['Бесплатные алмазы', 'Free gems'],
  ShopButton: ['Магазин', 'Shop'],
  TapButton: ['Касание: монеты', 'Tap for coins'],
  AutoTapButton: ['Автотап', 'Auto-tap'],
  AlmazButton: ['Касание x3', 'Tap x3'],
  AdsPredlAnimator: ['Подарок', 'Gift'],
  RuletkaCloseButton: ['Закрыть', 'Close'],
  ObmenCloseButton: ['Закрыть', 'Close'],
  ShopCloseButton: ['Закрыть', 'Close'],
  LvlSlider: ['Прогресс уровня', 'Level progress'],
  SaveExport_Text: ['Код прогресса', 'Progress code'],
};
// Text boxes a keyboard reaches to select and copy their text.
const FOCUSABLE = ['SaveExport_Text'];
const TITLE = ['Два дома', 'Two Houses'];
// Words many nodes share, named once (a node's hint gives the key; {group} is the group of the
// build row the node is in): a closed row's state, a build button's and a bar's names, a bar's
// value.
const WORDS = {
  locked: ['закрыто.', 'locked.'],
  group: ['{group}', '{group}'],
  build: ['{group}:', '{group}:'],
  built: ['{value} из {max} построено', '{value} of {max} built'],
};
// Bars of every row, by the start of their names.
// (The build rows' bars are named by their groups where the rows are made.)
const PREFIXES = [['BoostSlider_', ['Уровень улучшения', 'Boost level']]];
// Each window's way out: the button that calls its close operation.
const CANCEL = [
  'SettingsCloseButton',
  'RuletkaCloseButton',
  'ObmenCloseButton',
  'ShopCloseButton',
  'DoubleMoneyCloseButton',
  'AdsOtmenaButton',
  'OfflineDohodOtmenaButton',
  'LvlUpCloseButton',
  'SaveExportCloseButton',
];
// Windows that ask before something that cannot be undone open with the focus on the way out,
// so an Enter pressed out of habit does not withdraw consent or replace the progress.
const SAFE_FIRST = ['AgreementNoCancelButton', 'SaveImportCloseButton'];
const DESCRIPTION = [
  'Два дома — бесплатная игра-стройка: стройте два дома по кусочку, касайтесь ради монет и получайте доход, даже когда игра закрыта.',
  'Two Houses is a free idle building game: raise two houses piece by piece, tap for coins and earn an income even while the game is closed.',
];

const hint = (n) => {
  if (typeof n.render === 'string') n.render = JSON.parse(n.render);
  return (n.render ??= {});
};
const both = ([ru, en]) => ({ ru, en });

// A window's title: the first pair of labels inside it, in the order they are drawn.
function titleOf(n) {
  const kids = n.children || [];
  const ru = kids.find((c) => c.label && c.name.endsWith('RU'));
  const en = ru && kids.find((c) => c.label && c.name === ru.name.replace(/RU$/, 'ENG'));
  if (ru && en && ru.label.text && en.label.text) return [ru.label.text, en.label.text];
  for (const c of kids) {
    const t = titleOf(c);
    if (t) return t;
  }
  return null;
}

export function addAccessContent(uiNodes) {
  const walk = (n) => {
    const named = NAMES[n.name] ?? PREFIXES.find(([p]) => n.name.startsWith(p))?.[1];
    if (named) hint(n).aria = both(named);
    // A dialog has its name before it first opens (the consent window is up at first paint).
    const cls = typeof n.render === 'string' ? JSON.parse(n.render).class : n.render?.class;
    if (/(^|\s)window(\s|$)/.test(cls ?? '') && !hint(n).aria) {
      const title = titleOf(n);
      if (title) hint(n).aria = both(title);
    }
    (n.children || []).forEach(walk);
  };
  uiNodes.forEach(walk);
  for (const name of FOCUSABLE) {
    const hit = findNode(uiNodes, name);
    if (!hit) throw new Error(`ui_a11y: no text box ${name}`);
    hint(hit.node).focusable = true;
  }
  for (const name of CANCEL) {
    const hit = findNode(uiNodes, name);
    if (!hit) throw new Error(`ui_a11y: no close button ${name}`);
    hint(hit.node).cancel = true;
  }
  for (const name of SAFE_FIRST) {
    const hit = findNode(uiNodes, name);
    if (!hit) throw new Error(`ui_a11y: no button ${name}`);
    Object.assign(hint(hit.node), { cancel: true, focusFirst: true });
  }
  const root = findNode(uiNodes, 'UI');
  if (!root) throw new Error('ui_a11y: the UI tree has no UI node');
  hint(root.node).description = both(DESCRIPTION);
  hint(root.node).words = Object.fromEntries(Object.entries(WORDS).map(([k, v]) => [k, both(v)]));
  // The page's heading, read and not drawn: the game's name.
  if (!findNode(uiNodes, 'PageTitle')) {
    (root.node.children ??= []).unshift({
      name: 'PageTitle',
      render: { class: 'a11y-only', heading: 1, said: both(TITLE) },
    });
  }
}
