// The page's side of the store: what reaches localStorage, and what happens when it cannot.
import { test, assert, nodeText, playing, until } from './harness.mjs';

const SAVE = 'twohouses.save';

test('host: leaving the page writes the save and the next visit reads it', async ({ openGame }) => {
  const page = await openGame();
  await page.tap('[data-node="AgreementYesButton"]');
  await page.reload(); // pagehide -> quit
  await page.waitForFunction(() => window.__twoHouses?.ready);
  const save = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE));
  assert.deepEqual(save.AgreementInt, { int: 1 });
  assert.equal(
    await page.evaluate(() => document.querySelector('[data-node="AgreementYesButton"]')?.offsetParent ?? null),
    null,
    'the consent panel came back after it was accepted',
  );
});

test('host: a damaged save is kept aside, noticed, and the game starts fresh', async ({ newPhonePage, openGame }) => {
  const page = await newPhonePage();
  // Only before the first load: the reload below must see what the game wrote.
  await page.addInitScript((k) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(k, '{"Money": {"float": 12');
      localStorage.setItem(`${k}.damaged`, 'an older damaged save');
    }
  }, SAVE);
  await openGame({ page });
  const kept = await page.evaluate(
    (k) => [localStorage.getItem(`${k}.damaged`), localStorage.getItem(`${k}.damaged.2`)],
    SAVE,
  );
  assert.deepEqual(kept, ['an older damaged save', '{"Money": {"float": 12']);
  const notice = await page.evaluate(() => {
    const el = document.getElementById('notice');
    return el.hidden ? '' : el.textContent;
  });
  assert.match(notice, /could not be read/);
  assert.equal(await nodeText(page, 'Money_Text'), '600');
  await page.tap('[data-node="AgreementYesButton"]');
  await page.reload();
  await page.waitForFunction(() => window.__twoHouses?.ready);
  assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE)).AgreementInt, { int: 1 });
});

test('host: a full storage does not stop the game', async ({ openGame }) => {
  const init = () => {
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
  };
  const page = await openGame({ init });
  await page.tap('[data-node="AgreementYesButton"]');
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const frames = await page.evaluate(() => window.__twoHouses.frames);
  await page.waitForFunction((f) => window.__twoHouses.frames > f + 3, frames);
  assert.equal(await page.evaluate(() => document.getElementById('fatal').textContent), '');
});

// The page going to the background and back: the game saves at the pause.
async function hideAndShow(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

const noticeText = (page) =>
  page.evaluate(() => {
    const el = document.getElementById('notice');
    return el.hidden ? '' : el.textContent;
  });

// Only before the first load, so later loads see what the game wrote.
const seedSave = ([key, text]) => {
  if (!sessionStorage.getItem('seeded')) {
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem(key, text);
  }
};

test('host: saves with NUL bytes are unreadable saves, kept aside exactly as they were', async ({ openGame }) => {
  const cases = [
    { name: 'NULs first', text: '\u0000\u0000{"Money":{"float":12}}' },
    { name: 'a NUL in the middle', text: '{"Money":{"float":12}}\u0000{"Lvl":{"int":3}}' },
  ];
  for (const c of cases) {
    const page = await openGame({ init: [seedSave, [SAVE, c.text]] });
    assert.equal(await page.evaluate((k) => localStorage.getItem(`${k}.damaged`), SAVE), c.text, c.name);
    assert.match(await noticeText(page), /could not be read.*kept aside/, c.name);
    assert.equal(await nodeText(page, 'Money_Text'), '600', c.name);
    await page.tap('[data-node="AgreementYesButton"]');
    await hideAndShow(page);
    const save = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE));
    assert.deepEqual(save.AgreementInt, { int: 1 }, c.name);
  }
});

test('host: a damaged save that cannot be kept aside is not written over until the player acts', async ({
  openGame,
}) => {
  const damaged = '{"Money": {"float": 12';
  const init = ([key, text]) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(key, text);
    }
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (String(k).startsWith(`${key}.damaged`)) throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, k, v);
    };
  };
  const page = await openGame({ init: [init, [SAVE, damaged]] });
  const notice = await noticeText(page);
  assert.match(notice, /could not be read/);
  assert.doesNotMatch(notice, /kept aside/, 'the notice claims a copy that was never stored');
  assert.equal(await page.evaluate(() => window.__twoHouses.flush()), false);
  await hideAndShow(page);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), SAVE), damaged, 'the damaged save was written over');
  await page.tap('[data-node="AgreementYesButton"]');
  await hideAndShow(page);
  assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE)).AgreementInt, { int: 1 });
});

test('host: a refused save is reported as failed, retried at each save moment and written once storage allows', async ({
  openGame,
}) => {
  const init = () => {
    window.__storageFull = true;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (window.__storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return setItem.call(this, k, v);
    };
    window.__persistAsked = 0;
    Object.defineProperty(navigator, 'storage', {
      configurable: true,
      value: { persisted: async () => false, persist: async () => (++window.__persistAsked, true) },
    });
  };
  const page = await openGame({ init });
  await page.tap('[data-node="AgreementYesButton"]');
  assert.equal(await page.evaluate(() => window.__twoHouses.flush()), false, 'a refused save reads as saved');
  await hideAndShow(page);
  await hideAndShow(page);
  const save = await page.evaluate(() => window.__twoHouses.save);
  assert.ok(save.failures >= 3, `tried ${save.failures} times`);
  assert.match(save.error, /QuotaExceededError/);
  assert.equal(await page.evaluate(() => window.__persistAsked), 1, 'persistent storage asked for once');
  await page.evaluate(() => (window.__storageFull = false));
  await hideAndShow(page);
  assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE)).AgreementInt, { int: 1 });
  assert.equal(await page.evaluate(() => window.__twoHouses.save.error), null);
});

test('host: the speed-up is a test knob, not a link parameter, and it is capped', async ({ openGame }) => {
  const cases = [
    { query: 'timescale=1000', knobs: null, scale: 1 },
    { query: '', knobs: { timescale: 1e300 }, scale: 100 },
    { query: '', knobs: { timescale: 'Infinity' }, scale: 1 },
    { query: '', knobs: { timescale: 4 }, scale: 4 },
  ];
  for (const c of cases) {
    const page = await openGame({ query: c.query, knobs: c.knobs });
    assert.equal(await page.evaluate(() => window.__twoHouses.timescale), c.scale, JSON.stringify(c));
    const frames = await page.evaluate(() => window.__twoHouses.frames);
    await page.waitForFunction((f) => window.__twoHouses.frames > f + 3, frames);
  }
});

test('host: game dates follow game time to the second at any frame rate', async ({ openGame }) => {
  for (const fps of [60, 144, 30]) {
    const page = await openGame({ knobs: { manual: true, clock: '2026-01-01T12:00:00', seed: 1 } });
    await page.evaluate((f) => {
      window.__twoHouses.invoke('AgreementYes');
      window.__twoHouses.step(8 * f, 1 / f); // loading, then the income tick stamps each second
      window.__twoHouses.flush();
    }, fps);
    const save = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE));
    assert.deepEqual(save.LastSession, { string: '1/1/2026 12:00:08 PM' }, `at ${fps} fps`);
  }
});

test('host: a save that cannot be read at first is the save once it can: the game goes back to it, or asks', async ({
  openGame,
}) => {
  const old = JSON.stringify({
    Money: { float: 12345 },
    PremMoney: { int: 7 },
    Lvl: { int: 2 },
    AgreementInt: { int: 1 },
  });
  const init = ([key, text]) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(key, text);
    }
    // Reading throws (writing works) until the test lets it through, for this and later loads.
    window.__readsFail = !sessionStorage.getItem('readable');
    const getItem = Storage.prototype.getItem;
    Storage.prototype.getItem = function (k) {
      if (window.__readsFail && this === window.localStorage)
        throw new DOMException('The operation is insecure.', 'SecurityError');
      return getItem.call(this, k);
    };
  };
  const readable = (page) =>
    page.evaluate(() => {
      sessionStorage.setItem('readable', '1');
      window.__readsFail = false;
    });
  const stored = (page, suffix = '') =>
    page.evaluate((k) => {
      const was = window.__readsFail;
      window.__readsFail = false;
      const v = localStorage.getItem(k);
      window.__readsFail = was;
      return v;
    }, SAVE + suffix);
  for (const lang of ['en-US', 'ru-RU']) {
    const page = await openGame({ init: [init, [SAVE, old]], context: { locale: lang } });
    // Russian devices are not asked for consent; answering it is no play.
    if (await page.evaluate(() => !!document.querySelector('[data-node="AgreementYesButton"]')?.offsetParent))
      await page.tap('[data-node="AgreementYesButton"]');
    assert.equal(await nodeText(page, 'Money_Text'), '600', 'a new game from the defaults');
    assert.equal(
      await nodeText(page, 'SaveFailed_Text'),
      lang === 'en-US'
        ? 'Your saved game could not be read. A new game started; it will not be saved over the old one.'
        : 'Сохранение не удалось прочитать. Начата новая игра; она не будет записана поверх старой.',
    );
    await hideAndShow(page);
    assert.equal(await page.evaluate(() => window.__twoHouses.flush()), false);
    assert.equal(await page.evaluate(() => window.__twoHouses.save.attempts), 0, 'the page was asked to write');
    assert.equal(await stored(page), old, 'the old save was written over');

    if (lang === 'en-US') {
      // Nothing played yet: within a second of reading working again, the game starts on it.
      const reloaded = page.waitForEvent('load');
      await readable(page);
      await reloaded;
      await page.waitForFunction(() => window.__twoHouses?.ready, null, { timeout: 30_000 });
      assert.equal(await page.evaluate(() => window.__twoHouses.field('Money')), 12345);
      assert.equal(await page.evaluate(() => window.__twoHouses.field('Lvl')), 2);
    } else {
      // The new game has been played: the game asks, and keeping it keeps the old one aside.
      await playing(page);
      await page.tap('[data-node="Buy_Button_1_0"]');
      await readable(page);
      await until(page, () =>
        document
          .querySelector('[data-node="SaveImport_Text"]')
          ?.textContent.startsWith('Сохранённая игра снова доступна'),
      );
      assert.match(await nodeText(page, 'SaveImport_Text'), /Уровень 2 · монет: 12\.3K/);
      assert.equal(await stored(page), old, 'asking wrote over it');
      await page.tap('[data-node="SaveImportCloseButton"]');
      await until(page, (k) => localStorage.getItem(k) !== null, `${SAVE}.replaced`);
      assert.deepEqual(JSON.parse(await stored(page, '.replaced')), JSON.parse(old));
      const written = JSON.parse(await stored(page));
      assert.ok(written.date, 'the new game was written');
      assert.equal((await page.evaluate(() => window.__twoHouses.get('SaveFailedPanel'))).active, false);
    }
    assert.equal(await stored(page, '.damaged'), null, 'a readable save was set aside as damaged');
    await page.close();
  }
});

// A held build button: the pieces reach localStorage within a second, by at most one write a
// second, with the moment of play, so a crash (no pagehide, no pause) loses none of them.
test('host: building reaches storage within a second, by one write a second', async ({ openGame }) => {
  const seed = ([k]) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(
        k,
        JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 }, Money: { float: 1e7 } }),
      );
    }
  };
  const page = await openGame({ init: [seed, [SAVE]], knobs: { manual: true, clock: '2026-01-01T12:00:00', seed: 1 } });
  const writes = await page.evaluate(() => {
    const h = window.__twoHouses;
    h.step(7 * 60, 1 / 60); // the loading screen
    const seen = [];
    let written = h.save.written;
    for (let frame = 0; frame < 4 * 60; frame++) {
      if (frame < 150 && frame % 15 === 0) h.invoke('House_1_Build_Standart', 0);
      h.step(1, 1 / 60);
      if (h.save.written !== written) seen.push(h.gameTime);
      written = h.save.written;
    }
    return seen;
  });
  assert.ok(writes.length >= 2 && writes.length <= 4, `writes at ${writes}`);
  for (let i = 1; i < writes.length; i++)
    assert.ok(writes[i] - writes[i - 1] >= 1 - 1 / 60 - 1e-9, `writes at ${writes}`);
  const save = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE));
  assert.equal(
    save.BuildIndex0.int,
    await page.evaluate(() => window.__twoHouses.field('Build_1_Class_Box')[0].BuildIndex),
  );
  assert.ok(save.BuildIndex0.int >= 5, JSON.stringify(save.BuildIndex0));
  assert.match(save.LastSession.string, /^1\/1\/2026 12:00:(08|09|10|11) PM$/, 'the moment of play goes with them');
});

// The offset of the node count in a content pack: magic, sections, the three text tables (names,
// render hints, the parts' texts), then the parts stream and the flags stream, which opens with
// the count (each block a LEB128 length and its bytes).
function nodeCountAt(pack) {
  let at = 4;
  const varint = () => {
    let v = 0;
    for (let shift = 0; ; shift += 7) {
      const b = pack[at++];
      v += (b & 0x7f) * 2 ** shift;
      if (!(b & 0x80)) return v;
    }
  };
  const skip = () => {
    const n = varint();
    at += n;
  };
  skip(); // sections
  for (let table = 0; table < 3; table++) for (let texts = varint(); texts > 0; texts--) skip();
  skip(); // parts
  varint(); // the flags stream's length
  return at;
}

test('host: a damaged content pack stops the start at the step that finds it, with its message', async ({
  newPhonePage,
  openGame,
}) => {
  const cases = [
    // Cut short: the framing check, the first step, finds it.
    [
      'cut',
      (pack) => pack.subarray(0, pack.length - 100),
      'content pack: damaged (truncated or with bytes past its end)',
      'sections',
    ],
    // One node more than the streams hold: found while building the last batch of nodes.
    [
      'a node too many',
      (pack) => {
        const at = nodeCountAt(pack);
        const out = Buffer.from(pack);
        out[at] += 1;
        return out;
      },
      'content pack: damaged (truncated)',
      'nodes',
    ],
  ];
  for (const [what, damage, message, failedIn] of cases) {
    const page = await newPhonePage({ serviceWorkers: 'block' });
    await page.route('**/wasm/content.pack', async (route) => {
      const response = await route.fetch();
      await route.fulfill({
        status: 200,
        contentType: 'application/octet-stream',
        body: damage(await response.body()),
      });
    });
    await assert.rejects(
      openGame({ page }),
      new RegExp(`the game failed to start: The game could not start: ${message.replace(/[()]/g, '\\$&')}$`),
      what,
    );
    const steps = await page.evaluate(() => window.__twoHouses.initSteps.map((s) => s.step));
    assert.equal(steps.at(-1), failedIn, `${what}: ${steps.join(' ')}`);
    if (failedIn === 'nodes') assert.ok(steps.filter((s) => s === 'nodes').length > 1, steps.join(' '));
  }
});

test('host: th_init starts the game in one call as the steps do', async ({ openGame }) => {
  const page = await openGame();
  const started = await page.evaluate(async () => {
    const mod = window.__twoHouses.module;
    const pack = new Uint8Array(await (await fetch('wasm/content.pack')).arrayBuffer());
    const at = mod._malloc(pack.length);
    mod.HEAPU8.set(pack, at);
    const rc = mod.ccall(
      'th_init',
      'number',
      ['number', 'number', 'number', 'number', 'string', 'string', 'number', 'number', 'number'],
      [0, 0, at, pack.length, 'en', 'web', 780, 1688, 1],
    );
    mod._free(at);
    return {
      rc,
      error: mod.ccall('th_error', 'string', [], []),
      stage: mod.ccall('th_init_stage', 'string', [], []),
      money: mod.ccall('th_field', 'string', ['string'], ['Money']),
    };
  });
  assert.deepEqual(started, { rc: 0, error: '', stage: '', money: started.money });
  assert.ok(started.money !== 'null' && started.money !== '', `a started game reads its fields: ${started.money}`);
});
