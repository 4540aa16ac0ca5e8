// A contract stand-in for the web's ad placement network, for the browser tests only (never
// shipped): served in place of the network's script, it plays the documented sequences with the
// timing a test asks for and records what the page asked of it.
//
//   window.__adStandIn = { ready: true, offerMs: 0, offer: 'yes' | 'never' | <breakStatus>,
//                          endings: ['viewed' | 'dismissed' | 'hold' | <breakStatus>, ...],
//                          interstitials: ['viewed' | 'hold' | <breakStatus>, ...] }
// set before the page's scripts run. Rewarded: each 'reward' placement gets beforeReward after
// offerMs (offer 'yes'), none (never), or adBreakDone with that status; showAdFn plays the next
// ending: viewed (beforeAd, adViewed, afterAd, adBreakDone viewed), dismissed (beforeAd,
// adDismissed, afterAd, adBreakDone dismissed), hold (beforeAd, then end(how) ends it), or a
// status (adBreakDone alone, no ad). Interstitials likewise: viewed (beforeAd, afterAd,
// adBreakDone viewed), hold, or a status (declined). A second adBreak while one is open: the open
// one ends 'ignored' (or the new one 'other' while an ad is on screen). beforeAd is called inside
// showAdFn, as a network may; the rest after a task.
(() => {
  const cfg = Object.assign(
    { ready: true, offerMs: 0, offer: 'yes', endings: [], interstitials: [] },
    window.__adStandIn,
  );
  const me = document.currentScript;
  const log = (cfg.log = []);
  const state = (cfg.state = { open: null, onScreen: null, breaks: 0 });
  window.__adStandIn = cfg;
  cfg.script = { src: me?.src ?? '', client: me?.dataset.adClient ?? null, test: me?.dataset.adbreakTest ?? null };
  const later = (fn, ms = 0) => setTimeout(fn, ms);
  const info = (o, status) => ({
    breakType: o.type,
    breakName: o.name ?? '',
    breakFormat: o.type === 'reward' ? 'reward' : 'interstitial',
    breakStatus: status,
  });
  const done = (p, status) => {
    if (p.done) return;
    p.done = true;
    if (state.open === p) state.open = null;
    if (state.onScreen === p) state.onScreen = null;
    log.push(`done ${p.o.type} ${status}`);
    later(() => p.o.adBreakDone?.(info(p.o, status)));
  };
  // The ad on screen ends as the player (or the test) ends it.
  const finish = (p, how) => {
    if (p.o.type === 'reward') (how === 'viewed' ? p.o.adViewed : p.o.adDismissed)?.();
    p.o.afterAd?.();
    done(p, how);
  };
  cfg.end = (how) => state.onScreen && later(() => finish(state.onScreen, how));
  const play = (p, ending) => {
    if (ending !== 'viewed' && ending !== 'dismissed' && ending !== 'hold') return done(p, ending ?? 'other');
    state.onScreen = p;
    log.push(`beforeAd ${p.o.type}`);
    p.o.beforeAd?.();
    if (ending !== 'hold') later(() => finish(p, ending), 50);
  };

  const adConfig = (o) => {
    log.push(`adConfig ${JSON.stringify({ preloadAdBreaks: o.preloadAdBreaks, sound: o.sound })}`);
    if (o.onReady && cfg.ready) later(o.onReady);
  };
  const adBreak = (o) => {
    state.breaks++;
    log.push(`adBreak ${o.type} ${o.name ?? ''} npa=${window.adsbygoogle.requestNonPersonalizedAds ?? 0}`);
    const p = { o, done: false };
    if (!cfg.ready) return done(p, 'notReady');
    if (state.onScreen) return done(p, 'other');
    if (state.open) done(state.open, 'ignored');
    state.open = p;
    if (o.type !== 'reward') return later(() => play(p, cfg.interstitials.shift() ?? 'frequencyCapped'));
    if (cfg.offer === 'never') return;
    if (cfg.offer !== 'yes') return later(() => done(p, cfg.offer));
    later(() => {
      if (p.done) return;
      log.push('beforeReward');
      p.o.beforeReward?.(() => {
        log.push(`showAdFn activation=${navigator.userActivation?.isActive ?? 'unknown'}`);
        if (p.done || p.shown) return;
        p.shown = true;
        play(p, cfg.endings.shift() ?? 'viewed');
      });
    }, cfg.offerMs);
  };
  const handle = (o) => (o && 'type' in o ? adBreak(o) : adConfig(o ?? {}));
  const queue = (window.adsbygoogle = window.adsbygoogle || []);
  const pending = queue.splice(0);
  queue.push = (o) => {
    handle(o);
    return 0;
  };
  pending.forEach(handle);
})();
