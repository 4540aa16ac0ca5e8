// The layout rects that the screen-size layout moves and scales on tablets and notched phones.
// generate.mjs hands its finished documents to addLayoutContent.
//
// A rect's first position is where the page's CSS places the node; the renderer moves a node by
// how far the game moves its rect from there. `cssAxes` names the axes the CSS keeps for itself
// (the top panel stays at the top edge of every screen, under a notch by the safe-area inset).
// A window's card is scaled through a wrapper that bears the rect's name, so the dimmed backdrop
// still covers the screen.
import { findNode as find } from './lib.mjs';

const rectNode = (name, style, children, position, extra = {}) => ({
  name,
  ...(extra.active === false ? { active: false } : {}),
  rect: { position, scale: [1, 1, 1] },
  render: { style, ...(extra.render || {}) },
  children,
});

// Windows whose card (the backdrop's only child) the tablet layout scales.
const WINDOW_CARDS = {
  SettingsRect: 'SettingsAnimator',
  AdsPredlRect: 'AdsPredlMenu',
  ShopRect: 'ShopMenu',
  OfllinePanelRect: 'OfflineDohodAnimator',
  EjednevnPanelRect: 'DailyMenuReward',
  DoubleTimeMenuRect: 'DoubleMoneyMenuAnimator',
  DoubleTimePrizeMenu: 'DoubleMoneyPrizeMenuAnimator',
  MoneyPrizeRect: 'MoneyPrizeMenuAnimator',
  AlmazPrizeRect: 'PremMoneyPrizeMenuAnimator',
  RuletkaPanelRect: 'RuletkaMenu',
  RuletkaPrizeRect: 'RuletkaPrizeMenu',
  ObmenMenuRect: 'ObmenMenu',
  AdsWindowRect: 'AdsWindowMenu',
};

// Rects of controls that have no node of their own yet: stand-ins keep the bindings whole until
// their windows arrive, with the positions the tablet layout starts from.
const STAND_INS = {
  ShopButton: [0, 0, 0],
  LuchiLvlPanelRect: [0, 353, 0],
  RuletkaAdsButtonRect: [0, -519, 0],
  RuletkaFreeSpinButtonRect: [0, -519, 0],
  RuletkaPremButtonRect: [0, -830, 0],
  ShopCloseButtonRect: [0, 0, 0],
  House_2_BuyPanel: [720, -342.8, 0],
};

// The left column's first positions (reference units, y up): its buttons 200 units apart.
const LEFT_COLUMN = [
  ['ObmenButton', [-623.3, 500, 0]],
  ['RuletkaButton', [-623.3, 300, 0]],
  ['x2Button', [-623.3, 100, 0]],
  ['AlmazPremButton', [-623.3, -100, 0]],
];

function giveRect(node, position, cssAxes) {
  node.rect = { position, scale: [1, 1, 1] };
  if (cssAxes) node.render = { ...(node.render || {}), cssAxes };
}

// Puts the children of `node` inside a new child that bears the rect (scaling the inside of a
// panel that has no box of its own looks the same as scaling the panel).
function wrapInside(node, name, style, position, cssAxes) {
  const inner = rectNode(name, style, node.children || [], position, { render: cssAxes ? { cssAxes } : {} });
  node.children = [inner];
}

export function addLayoutContent(scene, uiNodes) {
  const has = (name) => !!find(uiNodes, name);
  const uiRoot = find(uiNodes, 'UI').node;

  // The bar keeps its backdrop across the screen; what scales is the row of panels inside it.
  const bar = find(uiNodes, 'HightPanel').node;
  bar.name = 'TopBar';
  delete bar.rect;
  wrapInside(
    bar,
    'HightPanel',
    'display:flex;align-items:center;justify-content:space-between;gap:2%;width:100%',
    [0, 1290, 0],
    'y',
  );
  giveRect(find(uiNodes, 'SettingsButton').node, [0, 1183.2, 0], 'y');

  for (const [name, position] of LEFT_COLUMN) giveRect(find(uiNodes, name).node, position);
  scene.arrays.LeftButtonBox = LEFT_COLUMN.map(([name]) => name);

  const lvl = find(uiNodes, 'LvlPanel').node;
  wrapInside(
    lvl,
    'LvlPanelRect',
    'width:100%;display:flex;flex-direction:column;align-items:center;gap:0.6vmin',
    [0, 0, 0],
  );

  // The double-income timer sits in the income line, where the CSS places it on every screen.
  wrapInside(find(uiNodes, 'TimeDmPanel').node, 'TimerRect', 'display:inline-block', [0, 0, 0], 'xy');

  // The notice banner scales with a full-screen layer, so it keeps its place and stacking.
  const notice = find(uiNodes, 'NehvatkaAnimator');
  const noticeAt = notice.parent.children.indexOf(notice.node);
  notice.parent.children[noticeAt] = rectNode(
    'NehvatkaRect',
    'position:absolute;inset:0;pointer-events:none;z-index:60',
    [notice.node],
    [0, 0, 0],
  );

  // The consent panel is itself the backdrop: its shadow keeps the screen dimmed when it shrinks.
  const agreement = find(uiNodes, 'AgreementPanel').node;
  giveRect(agreement, [0, 0, 0]);
  agreement.render.style += ';box-shadow:0 0 0 100vmax rgba(0,0,0,0.55)';

  const standIns = [];
  for (const [rectName, backName] of Object.entries(WINDOW_CARDS)) {
    if (has(rectName)) continue;
    const back = find(uiNodes, backName)?.node;
    if (!back || (back.children || []).length !== 1) {
      standIns.push(rectNode(rectName, '', [], [0, 0, 0]));
      continue;
    }
    back.children = [
      rectNode(
        rectName,
        'width:100%;height:100%;display:flex;align-items:center;justify-content:center',
        back.children,
        [0, 0, 0],
        { render: { class: 'window-rect' } },
      ),
    ];
  }
  for (const [name, position] of Object.entries(STAND_INS)) {
    const hit = find(uiNodes, name);
    if (hit) {
      if (!hit.node.rect) giveRect(hit.node, position);
    } else {
      standIns.push(rectNode(name, '', [], position));
    }
  }
  if (standIns.length)
    uiRoot.children.push(rectNode('LayoutStandIns', 'display:none', standIns, [0, 0, 0], { active: false }));
}
