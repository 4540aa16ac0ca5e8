// The web's ad network through the real adapter, against the contract stand-in
// (adnet_standin.js) served in place of the network's script: the page as a build given a
// publisher writes it (scripts/security.mjs), every rewarded and interstitial path, and a
// network that never loads.
import { readFileSync } from 'node:fs';
import { test, assert, until, field, nodeText } from './harness.mjs';
import { AD_NETWORK_SOURCES, contentSecurityPolicy, securityHeaders, withAdNetwork } from '../../scripts/security.mjs';

const SETTINGS = { client: 'ca-pub-1234567890123456', test: true };
const SCRIPT = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
const STAND_IN = readFileSync(new URL('./adnet_standin.js', import.meta.url), 'utf8');

// A consenting Android player, one build point short of a level-up unless `save` says otherwise,
// on the page a build given a publisher writes, with the stand-in (or no script at all: offline).
async function openNetworkGame(
  { openGame, newPhonePage },
  { standIn = {}, save = {}, offline = false, timescale = 4 } = {},
) {
  const page = await newPhonePage({ serviceWorkers: 'block' });
  await page.route(
    (url) => url.pathname === '/' || url.pathname === '/index.html',
    async (route) => {
      if (route.request().resourceType() !== 'document') return route.continue();
      const res = await route.fetch();
      const html = withAdNetwork(await res.text(), SETTINGS);
      const headers = { ...res.headers(), ...securityHeaders(html) };
      delete headers['content-encoding'];
      delete headers['content-length'];
      await route.fulfill({ status: 200, headers, body: html });
    },
  );
  await page.route(`${SCRIPT}?*`, (route) =>
    offline ? route.abort('internetdisconnected') : route.fulfill({ contentType: 'text/javascript', body: STAND_IN }),
  );
  const init = ([standIn, save]) => {
    window.__twoHousesPlatform = 'android';
    window.__adStandIn = standIn;
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) =>
      window.__violations.push(`${e.effectiveDirective} ${e.blockedURI}`),
    );
    if (!localStorage.getItem('twohouses.save'))
      localStorage.setItem(
        'twohouses.save',
        JSON.stringify({ AgreementInt: { int: 1 }, LvlUpInt: { int: 49 }, ...save }),
      );
  };
  await openGame({ page, knobs: { timescale }, init: [init, [standIn, save]] });
  await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
  return page;
}

const log = (page) => page.evaluate(() => window.__adStandIn?.log ?? []);
const levelUpOpen = (page) => page.evaluate(() => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active);
const offered = (page, n) =>
  until(page, (k) => (window.__adStandIn.log ?? []).filter((l) => l === 'beforeReward').length >= k, n);

async function levelUp(page) {
  await page.locator('[data-node="Buy_Button_1_0"]').tap();
  await until(page, () => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active);
  return field(page, 'MoneyKoef');
}

test('adnet: the network loads with the publisher and test mode; a watched video doubles the level reward, the game still and silent under it', async (t) => {
  const page = await openNetworkGame(t, { standIn: { endings: ['hold'] } });
  const reward = await levelUp(page);
  await offered(page, 1);
  const script = await page.evaluate(() => window.__adStandIn.script);
  assert.equal(script.src, `${SCRIPT}?client=${SETTINGS.client}`);
  assert.deepEqual([script.client, script.test], [SETTINGS.client, 'on']);
  assert.deepEqual((await log(page)).slice(0, 2), [
    'adConfig {"preloadAdBreaks":"on","sound":"on"}',
    'adBreak reward reward npa=0',
  ]);

  await page.locator('[data-node="LvlUpX2Button"]').tap();
  await until(page, () => window.__adStandIn.state.onScreen);
  assert.ok((await log(page)).includes('showAdFn activation=true'), "shown from the player's tap");
  const before = { money: await field(page, 'Money'), time: await page.evaluate(() => window.__twoHouses.gameTime) };
  await page.waitForTimeout(1500);
  assert.equal(await field(page, 'Money'), before.money, 'no income while the ad plays');
  assert.equal(await field(page, 'Zvuk'), 0);
  assert.equal(await page.evaluate(() => window.__twoHouses.get('GameMelody').volume), 0);
  assert.equal(await levelUpOpen(page), true);

  await page.evaluate(() => window.__adStandIn.end('viewed'));
  await until(page, () => window.__twoHouses.get('MoneyPrizeMenuAnimator').animator.Active);
  assert.equal(await field(page, 'MoneyKoef'), 2 * reward);
  assert.equal(await levelUpOpen(page), false);
  assert.equal(await field(page, 'Zvuk'), 1);
  // Paid once, on closing the prize window, and saved.
  const money = await field(page, 'Money');
  await page.evaluate(() => window.__twoHouses.invoke('MoneyPrizeMenuClose'));
  await until(page, () => !window.__twoHouses.get('MoneyPrizeMenuAnimator').animator.Active);
  assert.ok((await field(page, 'Money')) >= money + 2 * reward);
  assert.ok(await page.evaluate(() => window.__twoHouses.flush()));
  const saved = await page.evaluate(() => JSON.parse(localStorage.getItem('twohouses.save')).Money.float);
  assert.ok(saved >= money + 2 * reward, `saved ${saved}`);
  assert.ok(before.time > 0);

  // The next offer is open at once: the day's gems, credited and saved once the video is watched.
  await offered(page, 2);
  const gems = await field(page, 'PremMoney');
  await page.evaluate(() => window.__twoHouses.invoke('PremAdsVoid'));
  await until(page, () => window.__twoHouses.get('PremMoneyPrizeMenuAnimator').animator.Active);
  assert.equal(await field(page, 'PremMoney'), gems + 4);
  const store = await page.evaluate(() => JSON.parse(localStorage.getItem('twohouses.save')));
  assert.deepEqual([store.PremMoney.int, store.PremAdsInt.int], [gems + 4, 1]);
  assert.deepEqual(await page.evaluate(() => [window.__twoHouses.errors, window.__violations]), [[], []]);
});

test('adnet: an offer the network never makes, or ends before making it, is no video ready', async (t) => {
  for (const offer of ['never', 'noAdPreloaded']) {
    const page = await openNetworkGame(t, { standIn: { offer } });
    const reward = await levelUp(page);
    await until(page, () => window.__adStandIn.log.some((l) => l.startsWith('adBreak reward')));
    await page.waitForTimeout(300);
    await page.locator('[data-node="LvlUpX2Button"]').tap();
    assert.equal(await nodeText(page, 'Nehvatka_Text'), 'Wait for the ad to load', offer);
    assert.equal(await field(page, 'MoneyKoef'), reward, offer);
    assert.ok(!(await log(page)).some((l) => l.startsWith('showAdFn')), offer);
    await page.close();
  }
});

test('adnet: a video closed early, failing or never offered pays nothing; a late offer still plays', async (t) => {
  // Offers come 8 s late; the first two videos end early and without an ad, the third is watched.
  const page = await openNetworkGame(t, { standIn: { offerMs: 8000, endings: ['dismissed', 'error', 'viewed'] } });
  const reward = await levelUp(page);
  const x2 = page.locator('[data-node="LvlUpX2Button"]');
  await x2.tap();
  assert.equal(await nodeText(page, 'Nehvatka_Text'), 'Wait for the ad to load');
  assert.ok(!(await log(page)).some((l) => l.startsWith('showAdFn')));
  for (const [n, ending] of [
    [1, 'dismissed'],
    [2, 'error'],
  ]) {
    await offered(page, n);
    await x2.tap();
    await until(page, (k) => window.__adStandIn.log.filter((l) => l.startsWith('done reward')).length >= k, n);
    await page.waitForTimeout(200);
    assert.equal(await field(page, 'MoneyKoef'), reward, ending);
    assert.equal(await levelUpOpen(page), true, ending);
    assert.equal(await field(page, 'Zvuk'), 1, ending);
  }
  await offered(page, 3);
  await x2.tap();
  await until(page, () => window.__twoHouses.get('MoneyPrizeMenuAnimator').animator.Active);
  assert.equal(await field(page, 'MoneyKoef'), 2 * reward);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

test(
  "adnet: interstitials at the game's closes: a decline keeps one due, a shown one restarts the 90-second wait; withdrawn consent stops personalised ads at once",
  async (t) => {
    const page = await openNetworkGame(t, {
      save: { ObuchClick: { int: 50 }, LvlUpInt: { int: 0 } },
      standIn: { interstitials: ['frequencyCapped', 'hold'] },
      timescale: 10,
    });
    await until(page, () => window.__twoHouses.field('AdsReady') === 1); // 30 game seconds after the start
    const closeSettings = async () => {
      await page.evaluate(() => window.__twoHouses.invoke('SettingsOpen'));
      await page.evaluate(() => window.__twoHouses.invoke('SettingsClose'));
    };
    await closeSettings();
    await until(page, () => window.__adStandIn.log.includes('done browse frequencyCapped'));
    await page.waitForTimeout(200);
    assert.equal(await field(page, 'AdsReady'), 1, 'declined: still due');
    assert.equal(await field(page, 'Zvuk'), 1);

    await closeSettings();
    await until(page, () => window.__adStandIn.state.onScreen);
    assert.ok((await log(page)).includes('adBreak browse SettingsClose npa=0'));
    const money = await field(page, 'Money');
    await page.waitForTimeout(1000);
    assert.equal(await field(page, 'Money'), money, 'the game stands still under the ad');
    await page.evaluate(() => window.__adStandIn.end('viewed'));
    await until(page, () => !window.__adStandIn.state.onScreen);
    await page.waitForTimeout(200);
    assert.equal(await field(page, 'AdsReady'), 0);
    // The offer is asked for again once the interstitial is over.
    await offered(page, 2);

    await page.evaluate(() => window.__twoHouses.invoke('AgreementNo'));
    assert.equal(await page.evaluate(() => window.adsbygoogle.requestNonPersonalizedAds), 1);
    await until(page, () => window.__twoHouses.field('AdsReady') === 1, undefined, 30_000); // 90 game seconds on
    assert.deepEqual(await page.evaluate(() => [window.__twoHouses.errors, window.__violations]), [[], []]);
  },
  { timeout: 90_000 },
);

test("adnet: with the network's script blocked the game plays as with no network", async (t) => {
  const page = await openNetworkGame(t, { offline: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const reward = await levelUp(page);
  await page.locator('[data-node="LvlUpX2Button"]').tap();
  assert.equal(await nodeText(page, 'Nehvatka_Text'), 'Wait for the ad to load');
  assert.equal(await field(page, 'MoneyKoef'), reward);
  assert.equal(await levelUpOpen(page), true);
  assert.equal(await field(page, 'Zvuk'), 1);
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
});

test("adnet: the policy gains the network's origins only when the page plays it", async () => {
  const html = '<html><head><meta charset="utf-8" />\n<script>boot()</script>\n  </head></html>';
  const plain = contentSecurityPolicy(html);
  assert.equal(contentSecurityPolicy(withAdNetwork(html, null)), plain, 'unchanged without a publisher');
  const configured = contentSecurityPolicy(withAdNetwork(html, SETTINGS));
  for (const [directive, origins] of Object.entries(AD_NETWORK_SOURCES)) {
    const value = configured.split('; ').find((d) => d.startsWith(`${directive} `)) ?? '';
    for (const o of origins) assert.ok(value.split(' ').includes(o), `${directive} ${o}`);
    assert.ok(!plain.includes(origins[0]));
  }
  assert.ok(!configured.includes('unsafe-inline'));
  assert.equal(configured.replace(/ https:\/\/[^ ;]+/g, '').replace(/; frame-src/, ''), plain);
});
