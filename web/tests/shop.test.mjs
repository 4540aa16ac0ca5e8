// The shop and the privacy link in a phone browser: the gem counter's "+" opens the shop with its
// four deals on screen, its cross closes it; the privacy link opens its address in a new page
// that cannot reach back to the game.
import { test, assert, until, shown } from './harness.mjs';

const box = (page, name) =>
  page.evaluate((n) => {
    // Layout sizes (a window's opening pop scales it for a moment); the place on screen.
    const el = document.querySelector(`[data-node="${n}"]`);
    const r = el.getBoundingClientRect();
    return {
      left: r.left,
      top: r.top,
      right: r.right,
      bottom: r.bottom,
      width: el.offsetWidth,
      height: el.offsetHeight,
    };
  }, name);

test('shop: the gem counter opens the shop with its deals, the cross closes it', async ({ openGame }) => {
  for (const locale of ['en-US', 'ru-RU']) {
    const page = await openGame({
      knobs: { timescale: 10 },
      context: { locale },
      init: () =>
        localStorage.setItem('twohouses.save', JSON.stringify({ AgreementInt: { int: 1 }, PremMoney: { int: 100 } })),
    });
    await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
    const plus = await box(page, 'ShopButton');
    assert.ok(plus.width >= 44 && plus.height >= 44, `${locale}: the shop button is ${plus.width} x ${plus.height} px`);
    assert.ok(plus.right <= 390, `${locale}: the shop button ends at ${plus.right} px`);

    await page.locator('[data-node="ShopButton"]').tap();
    await until(page, () => window.__twoHouses.get('ShopMenuAnimator').animator.Active);
    assert.equal(await shown(page, 'ShopMenuAnimator'), true);
    for (const name of ['Obmen5Button', 'Obmen6Button', 'Obmen7Button', 'Obmen8Button', 'ShopCloseButton']) {
      const b = await box(page, name);
      assert.ok(b.width >= 44 && b.height >= 44, `${locale}: ${name} is ${b.width} x ${b.height} px`);
      assert.ok(
        b.left >= 0 && b.right <= 390 && b.top >= 0 && b.bottom <= 844,
        `${locale}: ${name} lies off screen: ${JSON.stringify(b)}`,
      );
    }
    assert.equal(await shown(page, 'Obmen8Amount_Text'), true);

    await page.locator('[data-node="ShopCloseButton"]').tap();
    await until(page, () => !window.__twoHouses.get('ShopMenuAnimator').animator.Active);
    assert.equal(await shown(page, 'ShopMenuAnimator'), false);
    assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);
    await page.context().close();
  }
});

test('links: the privacy link opens its address in a new page with the opener cut', async ({ openGame }) => {
  const page = await openGame();
  const url = await page.evaluate(() => window.__twoHouses.field('PrivacyPolicyURL'));
  assert.match(url, /^https:\/\//);
  // The address is data of the build; answer it here instead of reaching the network.
  await page
    .context()
    .route(`${new URL(url).origin}/**`, (route) =>
      route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>Privacy</title><p>Privacy policy</p>' }),
    );
  await until(page, () => document.querySelector('[data-node="AgreementPrivacyButton"]')?.offsetParent != null);

  const [popup] = await Promise.all([
    page.context().waitForEvent('page'),
    page.locator('[data-node="AgreementPrivacyButton"]').tap(),
  ]);
  await popup.waitForLoadState('domcontentloaded');
  assert.equal(popup.url(), url);
  assert.equal(await popup.evaluate(() => window.opener), null, 'the new page can reach the game');
  assert.equal(await popup.evaluate(() => document.referrer), '');
  // The game goes on under its consent panel.
  assert.equal(await shown(page, 'AgreementPanel'), true);
});
