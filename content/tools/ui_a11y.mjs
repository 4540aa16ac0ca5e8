// Accessible names of the controls and bars that show no words of their own (an icon, a cross,
// "x2"), in both languages; the close buttons Escape presses; the page's description. The page
// reads them from the render hints: `aria` { ru, en }, `cancel`, `focusFirst`, `description` { ru, en }.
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
};
// Bars of every row, by the start of their names.
const PREFIXES = [
    ['ProgressSlider_', ['Построено', 'Built']],
    ['BoostSlider_', ['Уровень улучшения', 'Boost level']],
];
// Each window's way out: the button that calls its close operation.
const CANCEL = [
    'SettingsCloseButton', 'RuletkaCloseButton', 'ObmenCloseButton', 'ShopCloseButton', 'DoubleMoneyCloseButton',
    'AdsOtmenaButton', 'OfflineDohodOtmenaButton', 'LvlUpCloseButton',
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

export function addAccessContent(uiNodes) {
    const walk = (n) => {
        const named = NAMES[n.name] ?? PREFIXES.find(([p]) => n.name.startsWith(p))?.[1];
        if (named) hint(n).aria = both(named);
        (n.children || []).forEach(walk);
    };
    uiNodes.forEach(walk);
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
}
