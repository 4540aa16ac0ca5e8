// Sound nodes played with Web Audio. There are no audio files: each clip name picks a short
// synthesised sound, and looped clips (the melody) a soft repeating tune. Browsers start audio
// only after a user gesture, so until then plays are dropped and loops wait.

// A sound is a few notes: oscillator type, start and end frequency (Hz), start time and length
// (s), gain; `noise` notes are filtered white noise (a thud, a swish) with a band-pass at `f`.
const n = (type, f, to, at, dur, gain = 1) => ({ type, f, to, at, dur, gain });
const noise = (f, at, dur, gain = 1, q = 1) => ({ noise: true, f, at, dur, gain, q });
const arp = (type, freqs, step, dur, gain) => freqs.map((f, i) => n(type, f, f, i * step, dur, gain));

export const RECIPES = {
  tap: [n('sine', 1100, 720, 0, 0.05, 0.8)],
  window: [noise(1800, 0, 0.16, 0.5, 0.8), n('sine', 520, 880, 0, 0.12, 0.35)],
  build: [noise(260, 0, 0.12, 1.2, 1.5), n('triangle', 150, 70, 0, 0.14, 0.9)],
  open: arp('triangle', [523, 659, 784, 1047], 0.07, 0.16, 0.7),
  reward: [
    ...arp('triangle', [523, 659, 784], 0.09, 0.14, 0.6),
    n('triangle', 1047, 1047, 0.27, 0.35, 0.7),
    n('sine', 1568, 1568, 0.27, 0.35, 0.25),
  ],
  coins: arp('square', [1319, 1568, 1976, 2637], 0.05, 0.07, 0.25),
  coin: [n('square', 1568, 1568, 0, 0.05, 0.22), n('square', 2093, 2093, 0.05, 0.1, 0.22)],
  gem: [n('sine', 1760, 2637, 0, 0.12, 0.6), n('sine', 2637, 3520, 0.08, 0.18, 0.35)],
  pick: [noise(3200, 0, 0.04, 0.7, 3), n('triangle', 880, 440, 0, 0.06, 0.6)],
  pick2: [noise(2600, 0, 0.04, 0.7, 3), n('triangle', 784, 392, 0, 0.06, 0.6)],
  // A finished house: a rising fanfare with a held chord.
  fanfare: [
    ...arp('triangle', [392, 523, 659, 784], 0.12, 0.18, 0.6),
    n('triangle', 1047, 1047, 0.5, 0.7, 0.6),
    n('sine', 784, 784, 0.5, 0.7, 0.3),
    n('sine', 1319, 1319, 0.5, 0.7, 0.2),
  ],
  spin: Array.from({ length: 14 }, (_, i) => n('square', 900, 700, i * 0.03 * (1 + i * 0.12), 0.025, 0.18)),
};

// Clips of other names still sound like what they are called.
const FALLBACK = [
  [/coin|money|cash|gold/i, 'coins'],
  [/gem|almaz|diamond/i, 'gem'],
  [/reward|prize|level|lvl|win|done/i, 'reward'],
  [/build|hammer|piece|place/i, 'build'],
  [/open|unlock/i, 'open'],
  [/window|panel|swoosh/i, 'window'],
  [/spin|wheel|roul/i, 'spin'],
  [/pick|kirka|knock/i, 'pick'],
  [/tap|click|button/i, 'tap'],
];

function hash(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  return h >>> 0;
}

export function recipeFor(clip) {
  if (RECIPES[clip]) return RECIPES[clip];
  for (const [re, name] of FALLBACK) if (re.test(clip)) return RECIPES[name];
  const f = 300 + (hash(clip) % 900);
  return [n('sine', f, f * 0.8, 0, 0.08)];
}

// The melody: a light tune over I-vi-IV-V in C, eighth notes at 132 bpm; each bar has a bass note
// and a chord pad under the lead. Semitones above middle C; null rests.
const EIGHTH = 60 / 132 / 2;
const LEAD = [
  [0, 4, 7, 9, 7, 4, 7, null],
  [9, 7, 4, 0, 2, 4, 2, null],
  [5, 9, 12, 9, 7, 5, 4, 2],
  [2, 7, 11, 7, 5, 4, 2, null],
  [0, 4, 7, 12, 11, 7, 9, 7],
  [9, 12, 9, 7, 4, 2, 4, null],
  [5, 4, 5, 9, 7, 5, 4, 5],
  [7, 5, 4, 2, 0, null, null, null],
];
const CHORDS = [
  [0, 4, 7],
  [-3, 0, 4],
  [-7, -3, 0],
  [-5, -1, 2],
]; // C, Am, F, G
const BAR = 8 * EIGHTH;
const midC = (semi) => 261.63 * 2 ** (semi / 12);

const LOOP_GAIN = 0.07;
const TONE_GAIN = 0.25;

export class Sounds {
  constructor() {
    this.ctx = null;
    this.nodes = new Map(); // node id -> { clip, volume, loop, audible, playing, gain, timer, next }
    this.paused = false;
  }

  unlock() {
    if (!this.ctx) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      try {
        this.ctx = new Ctx();
      } catch {
        return;
      }
    }
    // Suspended, or interrupted by the system (a call, another app's audio): a touch resumes it.
    if (this.ctx.state !== 'running' && !this.paused) {
      this.ctx.resume().then(
        () => this.startWaitingLoops(),
        () => {},
      );
    } else {
      this.startWaitingLoops();
    }
  }

  running() {
    return this.ctx && this.ctx.state === 'running';
  }

  setPaused(paused) {
    this.paused = paused;
    if (!this.ctx) return;
    if (paused) this.ctx.suspend().catch(() => {});
    else
      this.ctx.resume().then(
        () => this.startWaitingLoops(),
        () => {},
      );
  }

  update(id, { clip, volume, loop, started }) {
    let s = this.nodes.get(id);
    if (!s) {
      s = { audible: true, playing: false };
      this.nodes.set(id, s);
    }
    Object.assign(s, { clip, volume, loop });
    if (s.gain && this.ctx) s.gain.gain.setTargetAtTime(LOOP_GAIN * Math.min(1, volume), this.ctx.currentTime, 0.05);
    // A silent loop schedules no notes: it stops, and starts again when it is given a volume.
    if (loop && !started) {
      if (!(volume > 0)) this.stopLoop(s);
      else if (s.playing && s.audible && !s.timer) this.startLoop(s);
    }
    if (!started) return;
    if (loop) {
      s.playing = true; // a play restarts the loop
      this.stopLoop(s);
      if (s.audible) this.startLoop(s);
    } else if (s.audible) {
      this.tone(clip, volume);
    }
  }

  // A sound node that is not active in the hierarchy is silent.
  setAudible(id, on) {
    const s = this.nodes.get(id);
    if (!s || s.audible === on) return;
    s.audible = on;
    if (!s.loop) return;
    if (!on) this.stopLoop(s);
    else if (s.playing) this.startLoop(s);
  }

  remove(id) {
    const s = this.nodes.get(id);
    if (s) this.stopLoop(s);
    this.nodes.delete(id);
  }

  stopAll() {
    for (const s of this.nodes.values()) this.stopLoop(s);
    this.nodes.clear();
  }

  tone(clip, volume) {
    if (!this.running() || !(volume > 0)) return;
    const ac = this.ctx;
    const out = ac.createGain();
    out.gain.value = TONE_GAIN * Math.min(1, volume);
    out.connect(ac.destination);
    const now = ac.currentTime;
    let end = now;
    for (const note of recipeFor(clip)) {
      const at = now + note.at;
      end = Math.max(end, at + note.dur);
      this.voice(note, at, out);
    }
    setTimeout(() => out.disconnect(), (end - now + 0.2) * 1000);
  }

  // One note into `out`: a quick attack, then an exponential fall to silence over its length.
  voice(note, at, out) {
    const ac = this.ctx;
    const env = ac.createGain();
    env.gain.setValueAtTime(0.0001, at);
    env.gain.exponentialRampToValueAtTime(note.gain, at + Math.min(0.01, note.dur / 4));
    env.gain.exponentialRampToValueAtTime(0.0001, at + note.dur);
    env.connect(out);
    let src;
    if (note.noise) {
      src = ac.createBufferSource();
      src.buffer = this.noiseBuffer();
      const band = ac.createBiquadFilter();
      band.type = 'bandpass';
      band.frequency.value = note.f;
      band.Q.value = note.q;
      src.connect(band).connect(env);
    } else {
      src = ac.createOscillator();
      src.type = note.type;
      src.frequency.setValueAtTime(note.f, at);
      if (note.to !== note.f) src.frequency.exponentialRampToValueAtTime(note.to, at + note.dur);
      src.connect(env);
    }
    src.start(at);
    src.stop(at + note.dur + 0.02);
  }

  noiseBuffer() {
    if (!this.noise) {
      const ac = this.ctx;
      this.noise = ac.createBuffer(1, Math.floor(ac.sampleRate * 0.5), ac.sampleRate);
      const data = this.noise.getChannelData(0);
      let seed = 12345;
      for (let i = 0; i < data.length; ++i) {
        seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
        data[i] = seed / 2147483648 - 1;
      }
    }
    return this.noise;
  }

  startWaitingLoops() {
    for (const s of this.nodes.values()) if (s.loop && s.playing && s.audible && !s.timer) this.startLoop(s);
  }

  // Schedules the tune a little ahead of the audio clock, one bar at a time.
  startLoop(s) {
    if (!this.running() || s.timer || !(s.volume > 0)) return;
    const ac = this.ctx;
    s.gain = ac.createGain();
    s.gain.gain.value = LOOP_GAIN * Math.min(1, s.volume);
    s.gain.connect(ac.destination);
    s.next = ac.currentTime + 0.05;
    s.bar = 0;
    const schedule = () => {
      while (s.next < ac.currentTime + 1) {
        const t = s.next;
        const bar = s.bar % LEAD.length;
        LEAD[bar].forEach((semi, i) => {
          if (semi !== null)
            this.voice(n('triangle', midC(semi + 12), midC(semi + 12), 0, EIGHTH * 0.95, 0.9), t + i * EIGHTH, s.gain);
        });
        const chord = CHORDS[bar % CHORDS.length];
        this.voice(n('sine', midC(chord[0] - 12), midC(chord[0] - 12), 0, BAR * 0.5, 0.9), t, s.gain);
        this.voice(n('sine', midC(chord[0] - 12), midC(chord[0] - 12), 0, BAR * 0.45, 0.7), t + BAR / 2, s.gain);
        for (const semi of chord) this.voice(n('sine', midC(semi), midC(semi), 0, BAR * 0.9, 0.18), t, s.gain);
        s.next += BAR;
        s.bar++;
      }
    };
    schedule();
    s.timer = setInterval(schedule, 400);
  }

  stopLoop(s) {
    if (s.timer) clearInterval(s.timer);
    s.timer = null;
    if (s.gain) {
      try {
        s.gain.disconnect();
      } catch {
        /* already disconnected */
      }
      s.gain = null;
    }
  }
}
