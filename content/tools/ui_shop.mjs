// The shop window's opening and closing, and the buttons of the outside links, added to the
// generated documents by addShopContent(uiNodes, sceneDoc) after the wheel module has made the
// shop an animator window with its deals. It finds the nodes it extends (the gem counter, the
// shop window, the settings window, the consent panel) by name. Styles: the "shop and outside
// links" block of web/src/style.css.
import { ui, label, labelPair, button, bigButton, findNode } from './lib.mjs';

function must(nodes, name) {
  const n = findNode(nodes, name)?.node;
  if (!n) throw new Error(`ui_shop: no node '${name}' to extend`);
  return n;
}
function bind(nodes, name, click) {
  const n = must(nodes, name);
  n.button = { ...(n.button || {}), click };
}

// A caption in both languages; the pair joins the arrays start-up translates by.
function caption(pairs, name, ru, en, fontSize, style = '') {
  pairs.push([`${name}RU`, `${name}ENG`]);
  return ui(name, style, labelPair(name, ru, en, fontSize), { cls: 'caption' });
}

export function addShopContent(uiNodes, scene) {
  const pairs = [];

  // The way into the shop: a "+" on the gem counter, as players expect of a currency.
  const gems = must(uiNodes, 'GemPanel');
  gems.children = [
    ...(gems.children || []),
    button('ShopButton', '', [label('ShopButtonPlus', '+', 48, '')], {
      click: 'ShopMenuOpen',
      cls: 'button shop-button',
    }),
  ];

  const shop = must(uiNodes, 'ShopMenuAnimator');
  const card = shop.children?.[0];
  if (!card) throw new Error('ui_shop: the shop window has no card');
  card.render = { ...(card.render || {}), class: [card.render?.class, 'shop-card'].filter(Boolean).join(' ') };
  card.children = [
    ...(card.children || []),
    button('ShopCloseButton', '', [label('ShopCloseX', '✕', 48, '')], {
      click: 'ShopMenuClose',
      cls: 'button window-close',
    }),
  ];

  // The store page of the running platform, beside the privacy policy in the settings.
  const settings = must(uiNodes, 'SettingsWindow');
  const at = settings.children.findIndex((n) => n.name === 'PrivacyPolicyButton');
  const rate = button(
    'RateButton',
    bigButton('#a85400'),
    [caption(pairs, 'RateButtonCaption', 'Оценить игру', 'Rate the game', 40)],
    { click: 'OpenAppURL' },
  );
  settings.children.splice(at < 0 ? settings.children.length : at, 0, rate);

  bind(uiNodes, 'PrivacyPolicyButton', 'OpenPrivacyPolicyVoid');
  bind(uiNodes, 'AgreementPrivacyButton', 'OpenPrivacyPolicyVoid');

  scene.arrays.FreeTextBoxRU = [...scene.arrays.FreeTextBoxRU, ...pairs.map(([ru]) => ru)];
  scene.arrays.FreeTextBoxENG = [...scene.arrays.FreeTextBoxENG, ...pairs.map(([, en]) => en)];
  return [uiNodes, scene];
}
