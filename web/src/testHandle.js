// What tests and measurements reach through window.__twoHouses once the game runs: the game's
// own view of nodes and fields, stepping frames by hand, and calling operations as buttons do.
import { state } from './page.js';
import { readChanges } from './wire.js';

export function publishTestHandle({ mod, api, renderer, ads, loop, scale, invoke }) {
  Object.assign(state, {
    module: mod,
    api,
    renderer,
    ads,
    timescale: scale,
    // Tests with the manual knob drive the frames themselves: n frames of dt seconds each.
    step: (n, dt) => {
      for (let i = 0; i < n; ++i) loop.runFrame(dt);
      renderer.render();
    },
    flush: () => api.flush() === 0,
    storeHash: () => api.storeHash(),
    // Test helpers: find a node's element or object, call an operation as a button would.
    // Made on the spot for a node never shown (its element is hidden like the node).
    element: (name) => {
      const entry = renderer.find(name);
      if (entry?.pending) renderer.materializeAll(entry);
      return entry?.el ?? null;
    },
    entry: (name) => renderer.find(name),
    // The game's own view: a node's state (by node or handle-field name), a controller field.
    get: (name) => JSON.parse(api.node(name)),
    // The whole scene as the game's JSON records (the binary messages' human view).
    sceneJson: () => JSON.parse(api.fullSceneJson()),
    readChanges: (ptr) => readChanges(mod, ptr),
    field: (name) => JSON.parse(api.field(name)),
    invoke,
    tap: (name) => {
      const entry = renderer.find(name);
      return entry ? renderer.game.tap(entry.id, entry.gen) : false;
    },
    ready: true,
  });
}
