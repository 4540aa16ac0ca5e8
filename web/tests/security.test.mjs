// The page's security policy: the server sends it with the other security headers on every
// answer, the built page carries it as a meta tag too, both let in exactly the page's own inline
// blocks by their hashes, and the game plays through consent, a build, a window and an ad
// without the policy refusing anything, while any other inline script or style, and style
// attributes, are refused.
import { createHash } from 'node:crypto';
import { test, assert, until } from './harness.mjs';
import { fetchRaw } from './wire.mjs';

// A player one build short of a level-up on an Android phone who has not consented yet, and a
// record of every policy violation from the first script on.
const watched = `
  window.__violations = [];
  document.addEventListener('securitypolicyviolation', (e) =>
    window.__violations.push(e.effectiveDirective + ' ' + (e.blockedURI || '-') + ' at ' + e.sourceFile + ':' + e.lineNumber));
  window.__twoHousesPlatform = 'android';
  if (!localStorage.getItem('twohouses.save'))
    localStorage.setItem('twohouses.save', JSON.stringify({ LvlUpInt: { int: 49 } }));`;

const violations = (page) => page.evaluate(() => window.__violations);

// Content the policy must refuse, each tried once: whether it ran, and what was reported. (Eval
// cannot be tried from here: code the test runs in the page is exempt from the policy.)
async function probe(page) {
  return page.evaluate(async () => {
    const before = window.__violations.length;
    const script = document.createElement('script');
    script.textContent = 'window.__inlineRan = true';
    document.body.append(script);
    const styled = document.createElement('div');
    styled.setAttribute('style', 'color: red');
    document.body.append(styled);
    const styleAttributeApplied = styled.style.color === 'red';
    const sheet = document.createElement('style');
    sheet.textContent = '#probe-styled { color: rgb(255, 0, 0) }';
    document.head.append(sheet);
    styled.id = 'probe-styled';
    const styleElementApplied = getComputedStyle(styled).color === 'rgb(255, 0, 0)';
    styled.remove();
    sheet.remove();
    // Violation events are delivered as tasks.
    await new Promise((resolve) => setTimeout(resolve, 100));
    return {
      inlineRan: !!window.__inlineRan,
      styleAttributeApplied,
      styleElementApplied,
      // Once per policy in force: the header's and the meta tag's.
      reported: [...new Set(window.__violations.slice(before).map((v) => v.split(' ')[0]))].sort(),
    };
  });
}

// The hash source of each inline <script> and <style> of the page, as a browser computes it.
const inlineSources = (html, tag) =>
  [...html.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))].map(
    (m) => `'sha256-${createHash('sha256').update(m[1]).digest('base64')}'`,
  );

test("security: every answer carries the policy, the referrer policy and nosniff; the policy lets in the page's own inline blocks", async ({
  baseUrl,
}) => {
  const page = await fetchRaw(baseUrl, null);
  const html = page.body.toString();
  const [scripts, styles] = [inlineSources(html, 'script'), inlineSources(html, 'style')];
  assert.ok(scripts.length >= 1 && styles.length >= 1, 'the page has its inline script and style');
  for (const p of ['', 'wasm/twohouses.wasm', 'no-such-file']) {
    const res = await fetchRaw(new URL(p, baseUrl).href, 'br');
    const csp = res.headers['content-security-policy'] ?? '';
    const directives = csp.split('; ');
    for (const directive of [
      `script-src 'self' 'wasm-unsafe-eval' ${scripts.join(' ')}`,
      `style-src 'self' ${styles.join(' ')}`,
      "object-src 'none'",
      "base-uri 'none'",
      "frame-ancestors 'none'",
      "worker-src 'self'",
      "manifest-src 'self'",
    ])
      assert.ok(directives.includes(directive), `/${p}: ${directive} missing from ${csp}`);
    assert.ok(!csp.includes('unsafe-inline') && !csp.includes("'unsafe-eval'") && !csp.includes('nonce-'), csp);
    assert.equal(res.headers['referrer-policy'], 'no-referrer', p);
    assert.equal(res.headers['x-content-type-options'], 'nosniff', p);
  }
  // The meta tag: the same policy but frame-ancestors, which a meta tag cannot carry.
  const meta = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)"/);
  assert.ok(meta, 'index.html has no policy meta tag');
  const header = page.headers['content-security-policy'];
  assert.equal(
    meta[1],
    header
      .split('; ')
      .filter((d) => !d.startsWith('frame-ancestors'))
      .join('; '),
  );
  assert.ok(
    html.indexOf(meta[0]) < html.search(/<script|<link|<style/),
    'the meta tag must come before what it governs',
  );
});

// Served as ./play serves it, and by a host that sends no headers, where the meta tag alone holds.
for (const c of [
  { name: 'with the headers', stripHeaders: false },
  { name: 'with the meta tag alone', stripHeaders: true },
]) {
  test(
    `security (${c.name}): consent, a build, a level-up window and its ad, and nothing refused`,
    async ({ openGame, newPhonePage }) => {
      const page = await newPhonePage();
      let stripped = 0;
      if (c.stripHeaders) {
        await page.route('**/*', async (route) => {
          const res = await route.fetch();
          const headers = { ...res.headers() };
          if (headers['content-security-policy']) stripped++;
          // route.fetch hands over the body decoded.
          for (const h of ['content-security-policy', 'content-encoding', 'content-length']) delete headers[h];
          await route.fulfill({ response: res, headers });
        });
      }
      await openGame({ page, knobs: { timescale: 4 }, init: watched });
      if (c.stripHeaders) assert.ok(stripped > 0, 'the route did not see the policy header');

      await until(page, () => !!document.querySelector('[data-node="AgreementYesButton"]')?.offsetParent);
      await page.locator('[data-node="AgreementYesButton"]').tap();
      await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
      await page.locator('[data-node="Buy_Button_1_0"]').tap();
      await until(page, () => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active);
      await page.locator('[data-node="LvlUpX2Button"]').tap();
      await until(page, () => !document.getElementById('ad-overlay').hidden);
      await until(page, () => document.getElementById('ad-overlay').hidden);
      assert.equal(
        await page.evaluate(() => window.__twoHouses.get('LvlUpMenuAnimator').animator.Active),
        false,
        'the ad did not end the window',
      );
      assert.deepEqual(await violations(page), []);
      assert.deepEqual(await page.evaluate(() => window.__twoHouses.errors), []);

      // The policy is really in force.
      assert.deepEqual(await probe(page), {
        inlineRan: false,
        styleAttributeApplied: false,
        styleElementApplied: false,
        reported: ['script-src-elem', 'style-src-attr', 'style-src-elem'],
      });
    },
    { timeout: 90_000 },
  );
}
