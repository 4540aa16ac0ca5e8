// The game's one short, light vibration. Many devices and browsers have no vibration (desktops,
// iOS Safari), and browsers refuse it before the first touch; there the request is skipped, and
// it never throws into the game.
const SHORT_MS = 15;

// Returns whether the device was asked to vibrate.
export function vibrateShort(nav = globalThis.navigator) {
  try {
    if (typeof nav?.vibrate !== 'function') return false;
    // Asking before the first touch only earns a console warning.
    if (nav.userActivation && !nav.userActivation.hasBeenActive) return false;
    return nav.vibrate(SHORT_MS) === true;
  } catch {
    return false;
  }
}
