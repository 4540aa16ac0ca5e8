// The 3D view's box and the canvas fitted to it. The view fills the box of the node marked
// `view3d` (its element), or the whole window. The canvas is sized once, at the first render,
// when the box is known; after that only when the window, the box or the camera may have
// changed (no layout read per frame). The first sizing happens as soon as the box is laid out,
// before the page paints the UI around it: resizing the drawing buffer waits for the GPU
// process, which is then still idle rather than busy rasterising that first paint (a second and
// more on a slow phone).

// The canvas element over the view's box; drawn from its first fitted box on: moved there, an
// undrawn canvas shifts nothing.
export function placeCanvas(canvas, box, first) {
  Object.assign(canvas.style, {
    left: `${box.left}px`,
    top: `${box.top}px`,
    width: `${box.width}px`,
    height: `${box.height}px`,
  });
  if (first) canvas.dataset.fitted = '';
}

// The box of the view's element (the whole window when it has none) and the page's shift of the
// picture in it (--view-shift-x / -y, fractions of the box).
export function measureBox(el) {
  const r = el && !el.hidden ? el.getBoundingClientRect() : null;
  const box =
    r && r.width > 0 && r.height > 0 ? r : { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
  const style = el ? getComputedStyle(el) : null;
  const shift = style
    ? [
        parseFloat(style.getPropertyValue('--view-shift-x')) || 0,
        parseFloat(style.getPropertyValue('--view-shift-y')) || 0,
      ]
    : [0, 0];
  return {
    left: box.left,
    top: box.top,
    width: box.width,
    height: box.height,
    shift: shift[0] || shift[1] ? shift : null,
  };
}

export class ViewFit {
  // remote: the box is measured on the page and handed over (setBox) instead of read here, where
  // there is no layout (the game's worker). firstBox(): the box was first laid out (measure and fit).
  constructor(canvas, { remote = false, firstBox }) {
    this.canvas = canvas;
    this.remote = remote;
    this.entry = null;
    this.key = ''; // what the canvas was last fitted to
    this.dirty = true; // the box may have moved: measure it again
    this.box = null; // the last measured box
    this.stale = false; // the box or the camera changed since the canvas was fitted
    this.sized = false;
    this.sizing = false; // the staged first frame sizes the canvas in a task of its own
    this.observer =
      !remote && typeof ResizeObserver === 'function'
        ? new ResizeObserver(() => {
            this.dirty = true;
            // Not while the UI is still being put together out of the document (no box yet).
            if (!this.sized && !this.sizing && this.entry?.el?.isConnected) firstBox();
          })
        : null;
  }

  watch(entry, el) {
    this.entry = entry;
    this.dirty = true;
    this.observer?.observe(el);
  }

  forget(entry) {
    if (this.entry !== entry) return;
    this.observer?.unobserve(entry.el);
    this.entry = null;
    this.dirty = true;
  }

  // The box has not been laid out yet: the observer measures it after the first layout, and the
  // frame loop draws from then on (measuring sooner would force that layout).
  awaiting() {
    if (this.remote) return !this.box;
    return !this.box && !!this.observer && !!this.entry;
  }

  // The box as the page measured it (a remote view's only source of it).
  setBox(box) {
    this.dirty = false;
    this.stale = true;
    this.box = box;
  }

  // The window or the camera changed: fit again.
  invalidate() {
    this.key = '';
    this.stale = true;
  }

  resized() {
    this.key = '';
    this.dirty = true;
  }

  // Reads the box and the page's shift of the picture. Called where layout is clean (the start of
  // a display frame, before the game's changes are applied), it costs no layout of its own;
  // called after DOM writes, it would force one.
  measure() {
    this.dirty = false;
    if (this.remote) return;
    this.stale = true;
    this.box = measureBox(this.entry?.el);
  }

  // The box to fit the canvas and the camera `cameraId` to, when it changed since the last fit;
  // null otherwise. A remote view's canvas element is placed by the page (see pageSide.js).
  fit(cameraId) {
    this.stale = false;
    const box = this.box;
    const key = `${box.left},${box.top},${box.width},${box.height},${box.shift},${cameraId}`;
    if (key === this.key) return null;
    this.key = key;
    if (!this.remote) placeCanvas(this.canvas, box, !this.sized);
    this.sized = true;
    return box;
  }
}
