// DOM input back to the game: a button's click as a tap, and the pointer of hold-to-build
// buttons and the camera's touch area. Every input also unlocks audio (browsers start it only
// from a gesture).
//   game: { tap(id, gen), pointer(id, gen, kind, x, y) }; unlock(): starts audio.

export function bindClick(entry, el, { game, unlock }) {
  el.addEventListener('click', (ev) => {
    ev.stopPropagation();
    unlock();
    const b = entry.button;
    if (!b.click || !b.interactable || !b.enabled || entry.dead) return;
    game.tap(entry.id, entry.gen);
  });
}

// Press, drag and release go to the game in canvas pixels; the pointer is captured so the
// release arrives even off the element.
export function bindPointer(entry, el, { game, unlock }) {
  el.dataset.pointer = '';
  let active = null;
  const send = (kind, ev) => {
    const dpr = window.devicePixelRatio || 1;
    game.pointer(entry.id, entry.gen, kind, ev.clientX * dpr, ev.clientY * dpr);
  };
  const end = (ev) => {
    if (active === null || ev.pointerId !== active) return;
    active = null;
    if (!entry.dead) send(1, ev);
  };
  el.addEventListener('pointerdown', (ev) => {
    unlock();
    if (active !== null || entry.dead || ev.button > 0) return;
    ev.stopPropagation();
    active = ev.pointerId;
    try {
      el.setPointerCapture(ev.pointerId);
    } catch {
      /* synthetic events have no capturable pointer */
    }
    send(0, ev);
  });
  el.addEventListener('pointermove', (ev) => {
    if (ev.pointerId === active && !entry.dead) send(2, ev);
  });
  el.addEventListener('pointerup', end);
  el.addEventListener('pointercancel', end);
  el.addEventListener('lostpointercapture', end);
}
