// The frame loop and the page's life cycle: each display frame runs one game frame, applies its
// changes and draws (while only the camera's idle turn moves, a timer runs the frames and a
// display frame is asked for only to draw); hiding, focus, pagehide and the back-forward cache reach the game as its
// app events.
import { fatal, knobs, state } from './page.js';
import { readChanges } from './wire.js';

const MAX_DT = 0.25; // a background tab or a long stall must not jump the game ahead
// While only the camera's idle turn moves, frames run from a timer instead of the display's
// frames: the browser then renders (style, paint, commit) only when the picture moved a pixel.
const QUIET_MS = 1000 / 60;
// After a timer frame that drew nothing (a still scene, or the slow turn between two pixels) the
// next one waits twice as long: the game's clock runs on its own time, and a move that crosses a
// pixel meanwhile is drawn at most one such frame later; a frame that drew keeps the full rate,
// so a faster move (the glide to a new height) stays smooth.
const STILL_MS = 2 * QUIET_MS;
const INPUT_MS = 500; // after a touch the display's frames drive the loop (a drag stays smooth)

// mod, api: the game module and its calls; renderer, ads: the page's mirrors; scale: game
// seconds per second. Returns { runFrame, stop(), stopped(), start() }.
export function frameLoop({ mod, api, renderer, ads, scale }) {
  let last = null;
  let quit = false;
  const runFrame = (dt) => {
    const changes = readChanges(mod, api.frame(dt));
    state.frames++;
    state.gameTime += dt;
    renderer.apply(changes);
    ads.update();
    renderer.advance(dt);
  };
  // Main-thread milliseconds of the last frames (game frame, changes, drawing), for measurements.
  const frameMs = (state.frameMs = []);
  // t0: when the frame just run started. Timer frames keep a steady cadence from their starts, so
  // a frame that waited for the display to draw does not push the next one back by that wait.
  const next = (t0, drew = true) => {
    if (renderer.quiet && t0 - renderer.lastInput > INPUT_MS)
      setTimeout(onTimer, Math.max(0, (drew ? QUIET_MS : STILL_MS) - (performance.now() - t0)));
    else requestAnimationFrame(tick);
  };
  const guarded = (step) => {
    if (quit) return;
    try {
      step();
    } catch (e) {
      quit = true;
      fatal('stopped', `The game stopped: ${e?.stack ?? e}`);
    }
  };
  // A timer's frame that has something to draw draws it at the display's next frame, so a slow
  // GPU holds the loop back there instead of blocking the main thread in the drawing calls.
  const onTimer = () =>
    guarded(() => {
      const t0 = performance.now();
      frame(t0);
      // The draw's record counts this game frame too: together they are one frame's work.
      const gameMs = performance.now() - t0;
      if (renderer.drawDue()) return requestAnimationFrame(() => drawOnly(t0, gameMs));
      renderer.render({ fromLoop: true });
      if (frameMs.push(performance.now() - t0) > 1000) frameMs.shift();
      next(t0, false);
    });
  // frameStart: when the timer's frame that asked for this draw started; gameMs: its game frame's time.
  const drawOnly = (frameStart, gameMs) =>
    guarded(() => {
      const t0 = performance.now();
      renderer.render({ fromLoop: true });
      if (frameMs.push(gameMs + performance.now() - t0) > 1000) frameMs.shift();
      next(frameStart);
    });
  const frame = (t) => {
    const dt = last === null ? 0 : Math.min(MAX_DT, Math.max(0, (t - last) / 1000)) * scale;
    last = t;
    renderer.measure();
    runFrame(dt);
  };
  const tick = (t) =>
    guarded(() => {
      const t0 = performance.now();
      frame(t);
      renderer.render({ fromLoop: true });
      if (frameMs.push(performance.now() - t0) > 1000) frameMs.shift();
      next(t0);
    });

  // With the manual knob the test drives every event itself, so a test browser's own focus
  // changes cannot slip into a scripted run.
  if (!knobs.manual) {
    document.addEventListener('visibilitychange', () => {
      if (quit) return;
      const hidden = document.visibilityState === 'hidden';
      api.pause(hidden ? 1 : 0);
      renderer.setPaused(hidden);
      if (!hidden) last = null;
    });
    window.addEventListener('focus', () => quit || api.focus(1));
    window.addEventListener('blur', () => quit || api.focus(0));
  }
  window.addEventListener('pagehide', () => {
    if (quit) return;
    quit = true;
    api.quit();
  });
  // Back from the back-forward cache after a quit: start over from the saved state.
  window.addEventListener('pageshow', (ev) => {
    if (ev.persisted && quit) location.reload();
  });

  return {
    runFrame,
    stopped: () => quit,
    stop: () => (quit = true),
    start: () => knobs.manual || requestAnimationFrame(tick),
  };
}

// A phone app, not a page: no context menu or double-tap zoom (a pinch may zoom, where it does
// not start on a hold control); any touch or key unlocks audio.
export function phoneGestures(renderer) {
  document.addEventListener('contextmenu', (ev) => ev.preventDefault());
  document.addEventListener('dblclick', (ev) => ev.preventDefault(), { passive: false });
  const unlock = () => renderer.unlockAudio();
  window.addEventListener('pointerdown', unlock, { capture: true });
  window.addEventListener('keydown', unlock, { capture: true });
}
