// One writer across tabs: only the tab that holds the game runs it and writes the save. A tab
// that finds the game held elsewhere asks the holder to hand it over; the holder saves, stops
// and lets go, and only then does the new tab read the save.
//
// With the Web Locks API the game is a lock. Without it, a heartbeat in localStorage names the
// holder. Hand-over requests travel on a BroadcastChannel, or as `storage` events without one.
// A tab that does not hold the game waits, while it is on screen, for the game to come free (the
// holder closed, or a page just closed whose lock the browser still holds for a moment) and then
// takes it by itself; a tab in the background leaves it to the tab the player is looking at.

const LOCK = 'twohouses.game';
const CHANNEL = 'twohouses.tabs';
const OWNER_KEY = 'twohouses.tabs.owner';
const BEAT_MS = 1000;
const STALE_MS = 3500; // a holder that has not beaten for this long is gone (or frozen, its game saved at hide)
const HANDOVER_MS = 4000; // how long a new tab waits for the holder to let go before taking the game anyway

function channel(onMessage) {
  if (typeof BroadcastChannel === 'function') {
    const bc = new BroadcastChannel(CHANNEL);
    bc.onmessage = (ev) => onMessage(ev.data);
    return { post: (m) => bc.postMessage(m), close: () => bc.close() };
  }
  const onStorage = (ev) => {
    if (ev.key !== CHANNEL || !ev.newValue) return;
    try {
      onMessage(JSON.parse(ev.newValue));
    } catch {
      /* not ours */
    }
  };
  window.addEventListener('storage', onStorage);
  return {
    // A fresh nonce makes every message a change, so each one fires an event in the other tabs.
    post: (m) => {
      try {
        localStorage.setItem(CHANNEL, JSON.stringify({ ...m, nonce: Math.random() }));
      } catch {
        /* storage refused: the holder is taken over by the heartbeat going stale instead */
      }
    },
    close: () => window.removeEventListener('storage', onStorage),
  };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class OneTab {
  // onLost({ handOver }): this tab no longer holds the game. handOver is true when another tab
  // asked for it (save, then stop) and false when it was taken without asking (stop at once:
  // the other tab may already run on the save).
  constructor({ onLost, locks = globalThis.navigator?.locks }) {
    this.id = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
    this.locks = typeof locks?.request === 'function' ? locks : null;
    this.onLost = onLost;
    this.held = false;
    this.letGo = null;
    this.waiters = [];
    this.channel = channel((m) => this.message(m));
  }

  get mechanism() {
    return this.locks ? 'locks' : 'heartbeat';
  }

  // Resolves true when this tab now holds the game. takeOver: ask the holder to hand it over
  // (and wait for it); otherwise give up at once when another tab holds it.
  async claim({ takeOver = false } = {}) {
    if (takeOver) this.channel.post({ type: 'takeover', from: this.id });
    return this.locks ? this.claimLock(takeOver) : this.claimBeat(takeOver);
  }

  // The holder has stopped writing: let the next tab in.
  release() {
    if (!this.held) return;
    this.held = false;
    clearInterval(this.beat);
    if (this.letGo) this.letGo();
    this.letGo = null;
    if (!this.locks) this.writeOwner(null);
    this.channel.post({ type: 'released', from: this.id });
  }

  message(m) {
    if (!m || m.from === this.id) return;
    if (m.type === 'takeover' && this.held) this.lose(true);
    if (m.type === 'released') for (const w of this.waiters.splice(0)) w();
  }

  lose(handOver) {
    if (!this.held) return;
    try {
      this.onLost({ handOver });
    } finally {
      this.release();
    }
  }

  claimLock(takeOver) {
    const grant = (opts) =>
      new Promise((resolve) => {
        this.locks
          .request(LOCK, opts, (lock) => {
            if (!lock) return resolve(false);
            this.held = true;
            resolve(true);
            return new Promise((r) => (this.letGo = r));
          })
          .catch(() => {
            // Aborted while waiting, or the lock was stolen from under a holder that did not answer.
            if (this.held) this.lose(false);
            resolve(false);
          });
      });
    if (!takeOver) return grant({ ifAvailable: true });
    const waiting = new AbortController();
    const timer = setTimeout(() => waiting.abort(), HANDOVER_MS);
    return grant({ signal: waiting.signal }).then((got) => {
      clearTimeout(timer);
      return got || grant({ steal: true });
    });
  }

  // Resolves once this tab holds the game, after waiting for it to come free; asks only while the
  // page is shown (a hidden page's wait is called off and asked again when it is shown).
  // afterLoss: this tab has just let the game go to another, which must have it first: the wait
  // begins once the other tab's hand-over time is past (its request for the lock may reach the
  // browser after this tab's).
  waitForGame({ afterLoss = false } = {}) {
    if (this.held) return Promise.reject(new Error('this tab holds the game'));
    const first = afterLoss ? HANDOVER_MS + BEAT_MS : 0;
    return new Promise((resolve) => {
      let asking = null; // the wait under way: { cancel() }
      const shown = () => document.visibilityState !== 'hidden';
      const got = () => {
        document.removeEventListener('visibilitychange', follow);
        resolve();
      };
      let due = first === 0;
      const follow = () => {
        if (!due) return;
        if (shown() && !asking) asking = this.locks ? this.waitLock(got) : this.waitBeat(got);
        else if (!shown() && asking) {
          asking.cancel();
          asking = null;
        }
      };
      document.addEventListener('visibilitychange', follow);
      if (due) follow();
      else
        setTimeout(() => {
          due = true;
          follow();
        }, first);
    });
  }

  // A queued request for the lock; granted once every holder and earlier request has let go.
  waitLock(got) {
    const waiting = new AbortController();
    this.locks
      .request(LOCK, { signal: waiting.signal }, () => {
        this.held = true;
        got();
        return new Promise((r) => (this.letGo = r));
      })
      .catch(() => {
        if (this.held) this.lose(false); // stolen by a tab that took it over without an answer
      });
    return { cancel: () => waiting.abort() };
  }

  // Looks again each beat, and at once when the holder says it let go.
  waitBeat(got) {
    let on = true;
    let busy = false;
    let timer = null;
    const wake = () => on && !busy && look();
    const look = async () => {
      busy = true;
      clearTimeout(timer);
      const mine = !this.ownedElsewhere() && (await this.claimBeat(false));
      busy = false;
      if (mine && on) {
        on = false;
        got();
      } else if (mine) {
        this.release(); // called off while claiming
      } else if (on) {
        timer = setTimeout(wake, BEAT_MS);
        if (!this.waiters.includes(wake)) this.waiters.push(wake);
      }
    };
    look();
    return {
      cancel: () => {
        on = false;
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== wake);
      },
    };
  }

  readOwner() {
    try {
      return JSON.parse(localStorage.getItem(OWNER_KEY) ?? 'null');
    } catch {
      return null;
    }
  }

  writeOwner(id) {
    try {
      if (id) localStorage.setItem(OWNER_KEY, JSON.stringify({ id, at: Date.now() }));
      else if (this.readOwner()?.id === this.id) localStorage.removeItem(OWNER_KEY);
    } catch {
      /* storage refused: this tab runs without a heartbeat */
    }
  }

  ownedElsewhere() {
    const o = this.readOwner();
    return o && o.id !== this.id && Date.now() - o.at < STALE_MS;
  }

  async claimBeat(takeOver) {
    if (takeOver && this.ownedElsewhere()) {
      await Promise.race([new Promise((r) => this.waiters.push(r)), sleep(HANDOVER_MS)]);
    } else if (this.ownedElsewhere()) {
      return false;
    }
    // Two tabs that start together both write; the later write wins and the other backs off.
    this.writeOwner(this.id);
    await sleep(150);
    const owner = this.readOwner();
    if (owner && owner.id !== this.id) return false;
    this.held = true;
    this.beat = setInterval(() => {
      const o = this.readOwner();
      if (o && o.id !== this.id) this.lose(false);
      else this.writeOwner(this.id);
    }, BEAT_MS);
    return true;
  }
}
