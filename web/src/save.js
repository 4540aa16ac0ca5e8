// The save's way to and from the page's storage: one localStorage item, written only while this
// tab holds the game, and a damaged save kept aside under a key of its own.
import { state } from './page.js';

export const SAVE_KEY = 'twohouses.save';

// The save exactly as stored, '' when there is none, or null when reading failed: a save that
// may be there must not be taken for none and written over.
export function readSave() {
  try {
    return localStorage.getItem(SAVE_KEY) ?? '';
  } catch (e) {
    const why = `${e?.name ?? 'Error'}: ${e?.message ?? e}`;
    // Read again every second while it fails: said once, not every time.
    if (why !== state.save.readError) console.warn(`The saved game could not be read: ${why}`);
    state.save.readError = why;
    return null;
  }
}

// Once, at the first save: storage the browser may clear under pressure is asked to be kept.
let persistenceAsked = false;
function askPersistence() {
  if (persistenceAsked) return;
  persistenceAsked = true;
  try {
    const s = navigator.storage;
    if (typeof s?.persist !== 'function') return;
    Promise.resolve(s.persisted?.())
      .then((already) => already || s.persist())
      .then((granted) => (state.save.persistence = granted ? 'granted' : 'refused'))
      .catch(() => (state.save.persistence = 'refused'));
  } catch {
    /* not offered here */
  }
}

// The save hooks the game module calls. Nothing is written until `hold()` (this tab holds the
// game), and the save is read only then: the last holder saves as it lets go.
export function saveHooks() {
  let rawSave = '';
  let writer = false;
  return {
    hold() {
      writer = true;
      rawSave = readSave();
      return rawSave;
    },
    letGo() {
      writer = false;
    },
    thWriteSave(text) {
      if (!writer) return false;
      state.save.attempts++;
      askPersistence();
      try {
        localStorage.setItem(SAVE_KEY, text);
        state.save.written++;
        state.save.error = null;
        return true;
      } catch (e) {
        // The game shows the failure and tries again at its next save.
        state.save.failures++;
        state.save.error = `${e?.name ?? 'Error'}: ${e?.message ?? e}`;
        console.warn(`The game could not be saved: ${state.save.error}`);
        return false;
      }
    },
    // The read failed at start: the game asks again every second and at each save, and writes
    // nothing until a read succeeds. What is read then ('' for no save) goes to the game, which
    // goes back to a readable save and keeps aside only a damaged one (thKeepDamaged).
    thRetryRead() {
      if (!writer) return null;
      const text = readSave();
      if (text !== null) rawSave = text;
      return text;
    },
    // The unreadable save, exactly as read, under a key of its own (never over an earlier one).
    thKeepDamaged() {
      if (!writer) return false;
      try {
        let key = `${SAVE_KEY}.damaged`;
        for (let n = 2; localStorage.getItem(key) !== null; ++n) key = `${SAVE_KEY}.damaged.${n}`;
        localStorage.setItem(key, rawSave);
        return true;
      } catch {
        return false;
      }
    },
  };
}
