// Progress out of one phone and into another: the code copied to the clipboard, the summary
// shown before anything changes, a refused text, and the load that keeps the old progress aside
// and starts the game afresh on the new one.
import { test, assert, until, playing, field, nodeText } from './harness.mjs';

const progress = (lvl, money) => [
  (s) =>
    localStorage.getItem('twohouses.save') ??
    localStorage.setItem('twohouses.save', JSON.stringify({ ObuchClick: { int: 50 }, AgreementInt: { int: 1 }, ...s })),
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
  await until(from, () =>
    document.querySelector('[data-node="SaveExportStatus_Text"]').textContent.startsWith('Copied'),
  );
  assert.equal(await from.evaluate(() => navigator.clipboard.readText()), code);

  const to = await openGame({ init: progress(2, 100) });
  await playing(to);
  await tapNode(to, 'SettingsButton');
  await tapNode(to, 'SaveImportButton');
  const input = to.locator('[data-transfer-field]');
  const before = await to.evaluate(() => localStorage.getItem('twohouses.save'));

  await input.fill('my progress, surely');
  await until(to, () =>
    document.querySelector('[data-node="SaveImport_Text"]').textContent.includes('not a Two Houses'),
  );
  await input.fill(code.slice(0, -4));
  await until(to, () => document.querySelector('[data-node="SaveImport_Text"]').textContent.includes('damaged'));
  assert.equal(await to.locator('[data-node="SaveImportConfirmButton"]').isVisible(), false);

  // Pasted with the line breaks a messenger adds.
  await input.fill(code.replace(/(.{40})/g, '$1\n'));
  await until(to, () => document.querySelector('[data-node="SaveImport_Text"]').textContent.startsWith('Level 9'));
  assert.match(
    await nodeText(to, 'SaveImport_Text'),
    /coins: 54\.3K\nHouse 1: \d+ \/ \d+ built\nHouse 2: \d+ \/ \d+ built/,
  );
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

// A progress text made here as the game makes one: the snapshot in base64 and its CRC-32.
function progressText(values) {
  const json = JSON.stringify(values);
  let c = 0xffffffff;
  for (const b of Buffer.from(json)) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  const crc = ((c ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
  return `TWOHOUSES-1:${Buffer.from(json).toString('base64')}:${crc}`;
}

test('transfer: two imports in a row keep both replaced progresses aside', async ({ openGame }) => {
  const page = await openGame({ init: progress(2, 100) });
  const load = async (lvl) => {
    await playing(page);
    await tapNode(page, 'SettingsButton');
    await tapNode(page, 'SaveImportButton');
    // Pasted as a messenger hands it over: a no-break space and a zero-width space in it.
    const code = progressText({
      Lvl: { int: lvl },
      Money: { float: 1000 * lvl },
      ObuchClick: { int: 50 },
      Junk: { int: 1 },
    });
    await page.locator('[data-transfer-field]').fill(`\u00a0${code.slice(0, 20)}\u200b${code.slice(20)}`);
    await until(
      page,
      (l) => document.querySelector('[data-node="SaveImport_Text"]').textContent.startsWith(`Level ${l}`),
      lvl,
    );
    const reloaded = page.waitForEvent('load');
    await tapNode(page, 'SaveImportConfirmButton');
    await reloaded;
    await page.waitForFunction(() => window.__twoHouses?.ready, null, { timeout: 30_000 });
    await playing(page);
    assert.equal(await field(page, 'Lvl'), lvl);
  };
  await load(9);
  await load(5);
  const aside = await page.evaluate(() =>
    [1, 2, 3].map((n) => localStorage.getItem(`twohouses.save.replaced${n === 1 ? '' : `.${n}`}`)),
  );
  assert.equal(JSON.parse(aside[0]).Lvl.int, 2, 'the first replaced progress');
  assert.equal(JSON.parse(aside[1]).Lvl.int, 9, 'the second, beside it');
  assert.equal(aside[2], null);
  const save = JSON.parse(await page.evaluate(() => localStorage.getItem('twohouses.save')));
  assert.equal(save.Junk, undefined, 'a key the game does not write came in');
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});
