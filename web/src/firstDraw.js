// The first frame's work on the 3D view (scene3d.js), in steps run before that frame so its own
// task finds the view sized and drawn (and the view's observer nothing to resize).
import { shown } from './scene3d.js';

// First the attached UI's style, its layout (the view's box) and the canvas's size, each a task
// of its own...
export function* viewSteps(scene) {
  const view = scene.view;
  view.sizing = true;
  try {
    const el = view.entry?.el;
    if (el?.isConnected) {
      getComputedStyle(el).getPropertyValue('--view-shift-x');
      yield;
    }
    scene.measureView();
    yield;
    scene.fitView();
  } finally {
    view.sizing = false;
  }
}

// ...then, after the first frame (the loading screen covers the view meanwhile), the program,
// each shown merged subtree, each batch, the buffers and the first draw (render's work), as many
// to a task as fit; the frame loop draws nothing from now until they are done.
export function* drawSteps(scene) {
  scene.drawing = true;
  try {
    yield* firstDraw(scene);
  } finally {
    scene.drawing = false;
  }
  // As the loop draws: with the box it measured (between frames, a layout read would force one).
  scene.render({ fromLoop: true });
}

function* firstDraw(scene) {
  if (!scene.linked()) return;
  yield;
  for (const entry of [...scene.twins]) {
    if (!shown(entry.obj)) continue;
    scene.mergeTwin(entry);
    scene.needsRender = true;
    yield;
  }
  // The twins are looked at again by the last render: the loop may have shown more meanwhile.
  for (const batch of scene.batches.values()) {
    if (!batch.dirty) continue;
    scene.rebuildBatch(batch);
    yield;
  }
  for (const node of scene.gl.drawList(scene.root)) {
    if (node.mesh.geometry.gpu) continue;
    scene.gl.upload(node.mesh.geometry);
    yield;
  }
}
