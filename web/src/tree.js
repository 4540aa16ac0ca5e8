// The mirrored node tree's questions, on the renderer's entries: an entry has `parent`,
// `children`, `active`, and an element (`el`) or a 3D node (`obj`) once it has one; the top entry
// (`root`) has both, the UI's box and the 3D scene.

// Render hints arrive as the content's JSON text; the pieces of a house share a few, so each text
// is parsed once. The parsed hints are only ever read.
const renderCache = new Map();
export function parseRender(render) {
  if (render == null || render === '') return {};
  if (typeof render !== 'string') return render;
  let parsed = renderCache.get(render);
  if (parsed === undefined) {
    try {
      parsed = JSON.parse(render) ?? {};
    } catch {
      parsed = {};
    }
    renderCache.set(render, parsed);
  }
  return parsed;
}

export const flagList = (v) => (v == null ? [] : Array.isArray(v) ? v : [v]);

// The nearest ancestor that can hold this kind of node (nodes without a transform are identity
// in 3D, and 3D nodes have no box in the DOM); `root` when the entry is not linked.
export function container(entry, kind, root) {
  for (let p = entry.parent; p; p = p.parent) if (p[kind]) return p[kind];
  return root[kind];
}

// Activity of the ancestors that the DOM or 3D hierarchy does not carry for us.
export function ancestorsActive(entry, kind, root) {
  const box = container(entry, kind, root);
  for (let p = entry.parent; p && !p.root && p[kind] !== box; p = p.parent) if (!p.active) return false;
  return true;
}

export function activeInHierarchy(entry) {
  for (let n = entry; n && !n.root; n = n.parent) if (!n.active) return false;
  return true;
}

// An element placed anywhere but in its parent's element goes after what is there (see
// DomMirror.place): such a node is made at once, in message order, as it always was.
export function outOfPlace(entry) {
  const p = entry.parent;
  return !!p && !p.root && !p.el && !p.pending;
}
