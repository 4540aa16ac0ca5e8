// The web's ad placement network (adBreak / adConfig) on the page's side. It only calls the
// network's functions: the game decides what to call (commands in) and hears what the network
// answered (events out), both plain objects, so the game may run where the page's DOM is not
// (platform/placement_ads.hpp holds the rules: which answer pays, what waits and how long).
//
// Commands: {op: 'start', on (sound), personalised} loads the network's script with the
// publisher's id and sends adConfig; {op: 'sound', on}; {op: 'personalised', on};
// {op: 'break', id, type, name} opens placement id; {op: 'show', id} calls its showAdFn.
// Events: {kind, id, status}, kind as the game counts them (EVENTS below). The network may answer
// inside a call; its answers reach the game after the call that caused them has returned.
export const AD_NETWORK_SCRIPT = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
const EVENTS = [
  'ready',
  'unavailable',
  'beforeReward',
  'beforeAd',
  'afterAd',
  'adViewed',
  'adDismissed',
  'adBreakDone',
];
const CLIENT = /^ca-pub-\d{10,20}$/;

// The publisher the build was given (meta tags written by the build), or null: no network.
export function adNetworkSettings(doc = document) {
  const client = doc.querySelector('meta[name="twohouses:ad-client"]')?.content ?? '';
  if (!CLIENT.test(client)) return null;
  return { client, test: doc.querySelector('meta[name="twohouses:ad-test"]')?.content === 'on' };
}

// onEvent({kind, id, status}): an answer for the game (kind a number, status adBreakDone's).
export function openAdNetwork(settings, onEvent, { doc = document, win = window } = {}) {
  const showAd = new Map(); // placement id -> the network's showAdFn
  let started = false;
  let gone = false;
  const queue = () => win.adsbygoogle ?? (win.adsbygoogle = []);
  const emit = (name, id = 0, status = '') =>
    queueMicrotask(() => {
      if (gone && name !== 'unavailable') return;
      try {
        onEvent({ kind: EVENTS.indexOf(name), id, status: String(status ?? '') });
      } catch {
        /* the game reports its own failures */
      }
    });
  // adBreak and adConfig as the network defines them before its script has run: a queue it drains.
  const call = (options) => {
    try {
      queue().push(options);
    } catch {
      emit('unavailable');
    }
  };
  const personalise = (on) => {
    queue().requestNonPersonalizedAds = on ? 0 : 1;
  };

  const start = ({ on, personalised }) => {
    if (started) return;
    started = true;
    personalise(personalised);
    const script = doc.createElement('script');
    script.async = true;
    script.crossOrigin = 'anonymous';
    script.dataset.adClient = settings.client;
    if (settings.test) script.dataset.adbreakTest = 'on';
    script.src = `${AD_NETWORK_SCRIPT}?client=${encodeURIComponent(settings.client)}`;
    // Offline or blocked: the game plays on as with no network.
    script.addEventListener('error', () => {
      gone = true;
      showAd.clear();
      emit('unavailable');
    });
    doc.head.append(script);
    call({ preloadAdBreaks: 'on', sound: on ? 'on' : 'off', onReady: () => emit('ready') });
  };

  const openBreak = ({ id, type, name }) => {
    const options = {
      type,
      name,
      beforeAd: () => emit('beforeAd', id),
      afterAd: () => emit('afterAd', id),
      adBreakDone: (info) => {
        showAd.delete(id);
        emit('adBreakDone', id, info?.breakStatus ?? 'other');
      },
    };
    if (type === 'reward') {
      Object.assign(options, {
        beforeReward: (fn) => {
          if (typeof fn !== 'function') return;
          showAd.set(id, fn);
          emit('beforeReward', id);
        },
        adDismissed: () => emit('adDismissed', id),
        adViewed: () => emit('adViewed', id),
      });
    }
    call(options);
  };

  // Called inside the player's tap on the game's own button, as the network requires.
  const show = ({ id }) => {
    const fn = showAd.get(id);
    showAd.delete(id);
    if (!fn) return emit('adBreakDone', id, 'other');
    try {
      fn();
    } catch {
      emit('adBreakDone', id, 'error');
    }
  };

  return {
    command(c) {
      if (gone) return;
      switch (c?.op) {
        case 'start':
          return start(c);
        case 'sound':
          return started && call({ sound: c.on ? 'on' : 'off' });
        case 'personalised':
          return personalise(!!c.on);
        case 'break':
          return started && openBreak(c);
        case 'show':
          return show(c);
      }
    },
  };
}
