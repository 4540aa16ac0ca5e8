// Progress out of one phone and into another: the code copied to the clipboard, the summary
// shown before anything changes, a refused text, and the load that keeps the old progress aside
// and starts the game afresh on the new one.
import { test, assert, until, playing, field, nodeText } from './harness.mjs';

const progress = (lvl, money) => [
  (s) => localStorage.getItem('twohouses.save') ?? localStorage.setItem('twohouses.save', JSON.stringify({ ObuchClick: { int: 50 }, AgreementInt: { int: 1 }, ...s })),
  { Lvl: { int: lvl }, Money: { float: money }, BdfAdR: { int: 1 } },
];
const tapNode = (page, name) => page.locator(`[data-node="${name}"]`).tap();
const clipboard = { permissions: ['clipboard-read', 'clipboard-write'] };

test('transfer: export on one phone, import on another after a look at what it holds', async ({ openGame }) => {
  const from = await openGame({ init: progress(9, 54321), context: clipboard });
  await playing(from);
  await tapNode(from, 'SettingsButton');
  await tapNode(from, 'SaveExportButton');
  const code = await nodeText(from, 'SaveExport_Text');
  assert.match(code, /^TWOHOUSES-1:[A-Za-z0-9+/=]+:[0-9a-f]{8}$/);
  await tapNode(from, 'SaveExportCopyButton');
  await until(from, () => document.querySelector('[data-node="SaveExportStatus_Text"]').textContent.startsWith('Copied'));
  assert.equal(await from.evaluate(() => navigator.clipboard.readText()), code);

  const to = await openGame({ init: progress(2, 100) });
  await playing(to);
  await tapNode(to, 'SettingsButton');
  await tapNode(to, 'SaveImportButton');
  const input = to.locator('[data-transfer-field]');
  const before = await to.evaluate(() => localStorage.getItem('twohouses.save'));

  await input.fill('my progress, surely');
  await until(to, () => document.querySelector('[data-node="SaveImport_Text"]').textContent.includes('not a Two Houses'));
  await input.fill(code.slice(0, -4));
  await until(to, () => document.querySelector('[data-node="SaveImport_Text"]').textContent.includes('damaged'));
  assert.equal(await to.locator('[data-node="SaveImportConfirmButton"]').isVisible(), false);

  // Pasted with the line breaks a messenger adds.
  await input.fill(code.replace(/(.{40})/g, '$1\n'));
  await until(to, () => document.querySelector('[data-node="SaveImport_Text"]').textContent.startsWith('Level 9'));
  assert.match(await nodeText(to, 'SaveImport_Text'), /coins: 54\.3K\nHouse 1: \d+ \/ \d+ built\nHouse 2: \d+ \/ \d+ built/);
  assert.equal(await to.evaluate(() => localStorage.getItem('twohouses.save')), before);

  await tapNode(to, 'SaveImportConfirmButton');
  await to.waitForEvent('load');
  await to.waitForFunction(() => window.__twoHouses?.ready, null, { timeout: 30_000 });
  await playing(to);
  assert.equal(await field(to, 'Lvl'), 9);
  assert.equal(await field(to, 'BdfAdR'), 1);
  const aside = await to.evaluate(() => localStorage.getItem('twohouses.save.replaced'));
  assert.equal(JSON.parse(aside).Lvl.int, 2);
  assert.deepEqual(await to.evaluate(() => window.__twoHouses.errors), []);
});
