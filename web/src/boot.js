// The page's start-up helpers, the same wherever the game runs (main.js, pageSide.js): work in
// short slices, the loading screen's end, and this tab's place among the others.
import { mark, state } from './page.js';

export const TAKE_OVER_KEY = 'twohouses.takeOver'; // sessionStorage: this tab reloads to take the game over

// Start-up runs in stages with the browser's turn between them, so no one task holds input,
// painting and the network up for the whole start.
export const nextTask = () => new Promise((r) => setTimeout(r));

// Runs step() until it returns true, handing the browser its turn before a step would take the
// task past its slice (judged by the step before it: the steps of one kind come in runs of
// about the same length), so no task of the start-up runs long even on a slow phone, and no
// turn is taken that the slice had room for. A slice is short enough that the same work on a
// phone four times slower than this device still stays within 50 ms. The turn is a posted
// message rather than a timer: chained timers wait at least 4 ms each.
const SLICE_MS = 12;
const turn = new MessageChannel();
export const yieldTurn = () =>
  new Promise((r) => {
    turn.port1.onmessage = () => r();
    turn.port2.postMessage(0);
  });
export async function inSlices(step) {
  for (;;) {
    const t0 = performance.now();
    for (let t = t0; ;) {
      if (step()) return;
      const now = performance.now();
      if (2 * now - t - t0 > SLICE_MS) break;
      t = now;
    }
    await yieldTurn();
  }
}

// What the loading screen covers at the first frame is revealed behind it, a part each display
// frame (the renderer reveals all of it at once should the screen end before), from the frame
// after the one that first draws the 3D view.
export function revealBehindCover(renderer) {
  const more = () => {
    if (renderer.revealSome()) requestAnimationFrame(more);
    else mark('revealed');
  };
  requestAnimationFrame(() => requestAnimationFrame(more));
}

// The loading screen the HTML drew leaves once the game's own, which looks the same, is in place.
export function endBootScreen() {
  document.getElementById('boot')?.remove();
}

// Takes the game over when this tab was reloaded for that ("Play here").
export function takeOverRequested() {
  try {
    const asked = sessionStorage.getItem(TAKE_OVER_KEY) === '1';
    sessionStorage.removeItem(TAKE_OVER_KEY);
    return asked;
  } catch {
    return false;
  }
}

// This tab does not run the game: say so, and offer to take it over.
export function showElsewhere(text) {
  const box = document.getElementById('elsewhere');
  box.querySelector('p').textContent = text('tab.elsewhere');
  const button = box.querySelector('button');
  button.textContent = text('tab.playHere');
  button.onclick = () => {
    button.disabled = true;
    try {
      sessionStorage.setItem(TAKE_OVER_KEY, '1');
    } catch {
      /* the reload then asks like a new tab */
    }
    location.reload();
  };
  box.hidden = false;
  endBootScreen();
  state.elsewhere = true;
}
