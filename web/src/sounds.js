// Sound nodes played with Web Audio. There are no audio files: each clip name picks a short
// synthesised tone, and looped clips (the melody) a soft repeating phrase. Browsers start audio
// only after a user gesture, so until then plays are dropped and loops wait.

const TONES = [
  [/coin|money|cash|gold/i, { freq: 1320, to: 1760, dur: 0.09, type: 'triangle' }],
  [/gem|almaz|diamond/i, { freq: 1760, to: 2637, dur: 0.14, type: 'sine' }],
  [/reward|prize|level|lvl|win|done/i, { freq: 660, to: 1320, dur: 0.22, type: 'triangle' }],
  [/build|hammer|piece|place/i, { freq: 180, to: 110, dur: 0.12, type: 'square' }],
  [/open|panel|window|swoosh/i, { freq: 440, to: 880, dur: 0.1, type: 'sine' }],
  [/error|fail|deny|nehv/i, { freq: 220, to: 160, dur: 0.18, type: 'sawtooth' }],
  [/tap|click|button/i, { freq: 880, to: 660, dur: 0.05, type: 'sine' }],
];

// A pentatonic phrase, in semitones above A3, one note per beat.
const PHRASE = [0, 4, 7, 12, 9, 7, 4, 2, 0, 4, 7, 9, 7, 4, 2, -3];
const BEAT = 0.3;
const LOOP_GAIN = 0.06;
const TONE_GAIN = 0.25;

function hash(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  return h >>> 0;
}

export function toneFor(clip) {
  for (const [re, tone] of TONES) if (re.test(clip)) return tone;
  const f = 300 + (hash(clip) % 900);
  return { freq: f, to: f * 0.8, dur: 0.08, type: 'sine' };
}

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
    if (this.ctx.state === 'suspended' && !this.paused) {
      this.ctx.resume().then(() => this.startWaitingLoops(), () => {});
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
    else this.ctx.resume().catch(() => {});
  }

  update(id, { clip, volume, loop, started }) {
    let s = this.nodes.get(id);
    if (!s) {
      s = { audible: true, playing: false };
      this.nodes.set(id, s);
    }
    Object.assign(s, { clip, volume, loop });
    if (s.gain && this.ctx) s.gain.gain.setTargetAtTime(LOOP_GAIN * Math.min(1, volume), this.ctx.currentTime, 0.05);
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
    const t = toneFor(clip);
    const now = ac.currentTime;
    const osc = ac.createOscillator();
    const gain = ac.createGain();
    osc.type = t.type;
    osc.frequency.setValueAtTime(t.freq, now);
    osc.frequency.exponentialRampToValueAtTime(t.to, now + t.dur);
    gain.gain.setValueAtTime(0.0001, now);
    gain.gain.exponentialRampToValueAtTime(TONE_GAIN * Math.min(1, volume), now + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, now + t.dur);
    osc.connect(gain).connect(ac.destination);
    osc.start(now);
    osc.stop(now + t.dur + 0.02);
  }

  startWaitingLoops() {
    for (const s of this.nodes.values()) if (s.loop && s.playing && s.audible && !s.timer) this.startLoop(s);
  }

  // Schedules the phrase a little ahead of the audio clock, one phrase at a time.
  startLoop(s) {
    if (!this.running() || s.timer) return;
    const ac = this.ctx;
    s.gain = ac.createGain();
    s.gain.gain.value = LOOP_GAIN * Math.min(1, s.volume);
    s.gain.connect(ac.destination);
    s.next = ac.currentTime + 0.05;
    const schedule = () => {
      while (s.next < ac.currentTime + 1) {
        PHRASE.forEach((semi, i) => {
          const at = s.next + i * BEAT;
          const osc = ac.createOscillator();
          const env = ac.createGain();
          osc.type = 'triangle';
          osc.frequency.value = 220 * 2 ** (semi / 12);
          env.gain.setValueAtTime(0.0001, at);
          env.gain.exponentialRampToValueAtTime(1, at + 0.02);
          env.gain.exponentialRampToValueAtTime(0.0001, at + BEAT * 0.95);
          osc.connect(env).connect(s.gain);
          osc.start(at);
          osc.stop(at + BEAT);
        });
        s.next += PHRASE.length * BEAT;
      }
    };
    schedule();
    s.timer = setInterval(schedule, 500);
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
