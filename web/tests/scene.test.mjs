// The scene as the page mirrors it: the binary change messages carry what the game's JSON view
// says, ids carry their generation, and a small change refreshes only its own subtree.
import { test, assert, until } from './harness.mjs';

async function playing(openGame) {
  const page = await openGame({ knobs: { timescale: 2 } });
  await page.locator('[data-node="AgreementYesButton"]').tap();
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  return page;
}

// Holds the first build button until two pieces stand.
async function buildTwoPieces(page) {
  const sel = '[data-node="Buy_Button_1_0"]';
  const box = await page.locator(sel).boundingBox();
  const at = {
    clientX: box.x + box.width / 2,
    clientY: box.y + box.height / 2,
    pointerId: 5,
    pointerType: 'touch',
    isPrimary: true,
    bubbles: true,
  };
  await page.dispatchEvent(sel, 'pointerdown', at);
  await until(
    page,
    () => Number(document.querySelector('[data-node="Slider_Text_1_0"]').textContent.split('/')[0]) >= 2,
  );
  await page.dispatchEvent(sel, 'pointerup', at);
}

test('scene: the page mirrors what the game reports, read from binary messages', async ({ openGame }) => {
  const page = await playing(openGame);
  await buildTwoPieces(page);
  const problems = await page.evaluate(() => {
    const s = window.__twoHouses;
    const json = s.sceneJson();
    const full = s.readChanges(s.api.fullScene());
    const out = [];
    // Numbers travel as 32-bit floats; the JSON view prints each float's shortest form.
    const same = (a, b) =>
      typeof a === 'number' && typeof b === 'number'
        ? Math.fround(a) === Math.fround(b)
        : Array.isArray(a)
          ? Array.isArray(b) && a.length === b.length && a.every((x, i) => same(x, b[i]))
          : a && typeof a === 'object'
            ? b && typeof b === 'object' && Object.keys({ ...a, ...b }).every((k) => same(a[k], b[k]))
            : a === b;
    if (full.length !== json.length) out.push(`${full.length} binary records, ${json.length} in the JSON view`);
    for (let i = 0; i < json.length && out.length < 5; ++i) {
      const binary = { ...full[i], render: full[i].render === null ? null : JSON.parse(full[i].render) };
      if (!same(binary, json[i])) out.push(`record ${i}: ${JSON.stringify(binary)} vs ${JSON.stringify(json[i])}`);
    }
    // Every node the renderer holds is the node the game has in that slot, as it stands now.
    for (const r of json) {
      const e = s.renderer.nodes.get(r.id);
      if (!e) out.push(`${r.name}: not in the renderer`);
      else if (e.gen !== r.gen || e.name !== r.name || e.active !== r.active || (e.parent?.id ?? null) !== r.parent) {
        out.push(`${r.name}: renderer has ${e.name} gen ${e.gen} active ${e.active} under ${e.parent?.id}`);
      } else if (r.label && e.text && e.text.data !== r.label.text)
        out.push(`${r.name}: text ${e.text.data} vs ${r.label.text}`);
      else if (
        r.transform &&
        e.obj &&
        !same([e.obj.position[0], e.obj.position[1], -e.obj.position[2]], r.transform.position)
      ) {
        out.push(`${r.name}: position ${e.obj.position} vs ${r.transform.position}`);
      }
      if (out.length >= 10) break;
    }
    return out;
  });
  assert.deepEqual(problems, []);
});

test('scene: input naming a node by an old generation is refused with a status', async ({ openGame }) => {
  const page = await playing(openGame);
  const results = await page.evaluate(() => {
    const s = window.__twoHouses;
    const { api } = s;
    const button = s.entry('Buy_Button_1_0');
    const area = s.entry('CamTouchArea');
    const calls = {
      tap: (gen) => api.tap(button.id, gen),
      press: (gen) => api.pointer(area.id, gen, 0, 10, 10),
      query: (gen) => (api.nodeAt(button.id, gen) === 'null' ? 2 : 0),
    };
    const out = {};
    for (const [what, call] of Object.entries(calls)) {
      const before = s.field('Money');
      const rc = call(button.gen + 1);
      out[what] = { rc, error: api.error(), moneySame: s.field('Money') === before };
    }
    out.live = JSON.parse(api.nodeAt(button.id, button.gen))?.node;
    api.pointer(area.id, area.gen, 1, 10, 10);
    return out;
  });
  for (const what of ['tap', 'press', 'query']) {
    assert.equal(results[what].rc, 2, `${what} with a stale generation`);
    assert.match(results[what].error, /is gone/, what);
    assert.ok(results[what].moneySame, `${what} changed the game`);
  }
  assert.equal(results.live, 'Buy_Button_1_0');
});

test('scene: building a piece refreshes only what changed, and visibility matches the game', async ({ openGame }) => {
  const page = await playing(openGame);
  await page.evaluate(() => (window.__twoHouses.renderer.stats.maxRefreshed = 0));
  await buildTwoPieces(page);
  const report = await page.evaluate(() => {
    const s = window.__twoHouses;
    const r = s.renderer;
    // The game's own activity, from its JSON view (parents come before children).
    const inHierarchy = new Map();
    for (const n of s.sceneJson()) inHierarchy.set(n.id, n.active && (n.parent === null || inHierarchy.get(n.parent)));
    const shown = (e) => {
      if (e.obj) {
        for (let o = e.obj; o && o !== r.scene3d; o = o.parent) if (!o.visible) return false;
        return true;
      }
      return e.el.isConnected && e.el.closest('[hidden]') === null;
    };
    const wrong = [];
    for (const e of r.nodes.values()) {
      if ((e.obj || e.el) && shown(e) !== inHierarchy.get(e.id)) wrong.push(`${e.name} shown ${shown(e)}`);
    }
    return { nodes: r.nodes.size, maxRefreshed: r.stats.maxRefreshed, wrong: wrong.slice(0, 10) };
  });
  assert.deepEqual(report.wrong, []);
  assert.ok(report.nodes > 1000, `only ${report.nodes} nodes`);
  assert.ok(report.maxRefreshed > 0, 'no structure change reached the renderer while building');
  assert.ok(
    report.maxRefreshed < report.nodes / 10,
    `a refresh visited ${report.maxRefreshed} of ${report.nodes} nodes`,
  );
});

// Elements of UI nodes are made when the node is first shown: what a node was given while not
// shown (text, button state, its layout moves) must be there, and it must land among its siblings
// where the scene has it, also when a shown element moves below a node never shown.
test('scene: a node never shown gets its element, parts and place when first shown', async ({ openGame }) => {
  const page = await openGame();
  const seen = await page.evaluate(() => {
    const ui = document.createElement('div');
    const canvas = document.createElement('canvas');
    document.body.append(ui);
    const r = new window.__twoHouses.renderer.constructor({ canvas, ui, game: { tap() {}, pointer() {} } });
    const node = (id, name, parent, sibling, active, parts = {}) => ({
      id,
      gen: 1,
      created: true,
      name,
      render: null,
      active,
      parent,
      sibling,
      ...parts,
    });
    r.applyFull([
      node(1, 'P', null, 0, false),
      node(2, 'A', 1, 0, false, { label: { text: 'one', fontSize: 40 } }),
      node(3, 'B', 1, 1, true, { button: { interactable: true, enabled: true, click: 'Go', arg: null } }),
      node(4, 'C', 1, 2, true, { rect: { position: [10, 0, 0], scale: [1, 1, 1] } }),
      node(5, 'D', null, 1, true),
      node(6, 'Q', null, 2, false),
    ]);
    const names = (el) => [...el.children].map((c) => c.dataset.node).join(',');
    const out = { start: names(ui) };
    r.apply([
      { id: 2, gen: 1, label: { text: 'two', fontSize: 30 } },
      { id: 3, gen: 1, button: { interactable: false, enabled: true, click: 'Stop', arg: 7 } },
      { id: 4, gen: 1, rect: { position: [30, 0, 0], scale: [1, 1, 1] } },
    ]);
    r.apply([{ id: 1, gen: 1, active: true }]);
    const el = (n) => ui.querySelector(`[data-node="${n}"]`);
    out.shown = `${names(ui)} / ${names(el('P'))}`;
    r.apply([{ id: 2, gen: 1, active: true }]);
    out.later = names(el('P'));
    out.A = [el('A').textContent, el('A').style.getPropertyValue('--fs')];
    out.B = [el('B').disabled, el('B').dataset.click, el('B').dataset.arg];
    out.C = el('C').style.transform;
    r.apply([{ id: 5, gen: 1, parent: 6, sibling: 0 }]);
    out.moved = [names(ui), el('D').parentElement === el('Q'), el('Q')?.hidden];
    ui.remove();
    return out;
  });
  assert.deepEqual(seen, {
    start: 'D',
    shown: 'P,D / B,C',
    later: 'A,B,C',
    A: ['two', '30'],
    B: [true, 'Stop', '7'],
    C: 'translate(calc(20 * var(--u)), calc(0 * var(--u)))',
    moved: ['P,Q', true, true],
  });
});
