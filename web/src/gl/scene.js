// The 3D scene without any GPU state: 4x4 matrices (column-major, as WebGL takes them), a node
// tree whose world matrices are recomputed lazily and only where something moved, the shared
// unit shapes, and the baking of a group of meshes into one geometry that carries each piece's
// material in its vertices.

export const mat4 = () => {
  const m = new Float32Array(16);
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
};

// out = translation(p) * rotation(q) * scale(s)
export function compose(out, p, q, s) {
  const [x, y, z, w] = q;
  const x2 = x + x,
    y2 = y + y,
    z2 = z + z;
  const xx = x * x2,
    xy = x * y2,
    xz = x * z2,
    yy = y * y2,
    yz = y * z2,
    zz = z * z2;
  const wx = w * x2,
    wy = w * y2,
    wz = w * z2;
  out[0] = (1 - (yy + zz)) * s[0];
  out[1] = (xy + wz) * s[0];
  out[2] = (xz - wy) * s[0];
  out[3] = 0;
  out[4] = (xy - wz) * s[1];
  out[5] = (1 - (xx + zz)) * s[1];
  out[6] = (yz + wx) * s[1];
  out[7] = 0;
  out[8] = (xz + wy) * s[2];
  out[9] = (yz - wx) * s[2];
  out[10] = (1 - (xx + yy)) * s[2];
  out[11] = 0;
  out[12] = p[0];
  out[13] = p[1];
  out[14] = p[2];
  out[15] = 1;
  return out;
}

// Scratch space, so the matrix helpers allocate nothing per call.
const scratch = new Float32Array(16);

// out = a * b (out may be a or b).
export function multiply(out, a, b) {
  const r = scratch;
  for (let c = 0; c < 4; ++c) {
    const b0 = b[c * 4],
      b1 = b[c * 4 + 1],
      b2 = b[c * 4 + 2],
      b3 = b[c * 4 + 3];
    for (let i = 0; i < 4; ++i) r[c * 4 + i] = a[i] * b0 + a[4 + i] * b1 + a[8 + i] * b2 + a[12 + i] * b3;
  }
  out.set(r);
  return out;
}

// Inverse of a matrix whose last row is (0, 0, 0, 1), which every node's matrix is; a singular
// one (a zero scale) gives the identity rather than infinities.
export function invertAffine(out, m) {
  const a = m[0],
    b = m[1],
    c = m[2],
    d = m[4],
    e = m[5],
    f = m[6],
    g = m[8],
    h = m[9],
    k = m[10];
  const A = e * k - f * h,
    B = f * g - d * k,
    C = d * h - e * g;
  const det = a * A + b * B + c * C;
  if (!det) {
    out.fill(0);
    out[0] = out[5] = out[10] = out[15] = 1;
    return out;
  }
  const inv = 1 / det;
  const r = scratch;
  r[0] = A * inv;
  r[1] = (c * h - b * k) * inv;
  r[2] = (b * f - c * e) * inv;
  r[4] = B * inv;
  r[5] = (a * k - c * g) * inv;
  r[6] = (c * d - a * f) * inv;
  r[8] = C * inv;
  r[9] = (b * g - a * h) * inv;
  r[10] = (a * e - b * d) * inv;
  const [x, y, z] = [m[12], m[13], m[14]];
  r[12] = -(r[0] * x + r[4] * y + r[8] * z);
  r[13] = -(r[1] * x + r[5] * y + r[9] * z);
  r[14] = -(r[2] * x + r[6] * y + r[10] * z);
  r[3] = r[7] = r[11] = 0;
  r[15] = 1;
  out.set(r);
  return out;
}

// A right-handed camera looking along its -z, vertical field of view in degrees, depth to [-1, 1].
export function perspective(out, fovDeg, aspect, near, far) {
  const f = 1 / Math.tan((fovDeg * Math.PI) / 360);
  out.fill(0);
  out[0] = f / aspect;
  out[5] = f;
  out[10] = (far + near) / (near - far);
  out[11] = -1;
  out[14] = (2 * far * near) / (near - far);
  return out;
}

// Any change to what is drawn (a node added, removed, shown or hidden) bumps the counter of the
// tree's top node, so a renderer rebuilds its sorted draw list only then, and a change in one
// scene leaves every other scene's list alone.
export const structureStamp = (root) => root.structure;

function changed(node) {
  let top = node;
  while (top.parent) top = top.parent;
  ++top.structure;
}

// Each world-matrix pass has a stamp of its own, so a node shared by many paths is updated once.
let stamps = 0;
export const nextStamp = () => ++stamps;

export class Node {
  constructor(name = '') {
    this.name = name;
    this.parent = null;
    this.children = [];
    this.position = [0, 0, 0];
    this.quaternion = [0, 0, 0, 1];
    this.scale = [1, 1, 1];
    this.localDirty = true; // set after changing position, quaternion or scale
    this.local = mat4();
    this.world = mat4();
    this.version = 0; // bumped whenever world changes
    this.parentVersion = -1; // the parent's version world was made from
    this.stamp = 0;
    this.shown = true;
    this.mesh = null; // { geometry, material }
    this.structure = 0; // read on the top node of a tree: see structureStamp
  }

  get visible() {
    return this.shown;
  }

  set visible(v) {
    if (v === this.shown) return;
    this.shown = v;
    changed(this);
  }

  add(child) {
    child.removeFromParent();
    child.parent = this;
    child.parentVersion = -1;
    this.children.push(child);
    changed(this);
    return child;
  }

  removeFromParent() {
    const p = this.parent;
    if (!p) return;
    const i = p.children.indexOf(this);
    if (i >= 0) p.children.splice(i, 1);
    this.parent = null;
    changed(p);
  }

  traverse(fn) {
    fn(this);
    for (const c of this.children) c.traverse(fn);
  }
}

// Brings node's world matrix (and its ancestors') up to date for this stamp: recomputed only if
// its own transform changed or its parent's world did since it was last made.
export function updateWorld(node, stamp) {
  if (node.stamp === stamp) return;
  node.stamp = stamp;
  const p = node.parent;
  let pv = -1;
  if (p) {
    updateWorld(p, stamp);
    pv = p.version;
  }
  const moved = node.localDirty;
  if (moved) {
    compose(node.local, node.position, node.quaternion, node.scale);
    node.localDirty = false;
  }
  if (moved || node.parentVersion !== pv) {
    if (p) multiply(node.world, p.world, node.local);
    else node.world.set(node.local);
    node.parentVersion = pv;
    ++node.version;
  }
}

// --- geometry ---

let geometryIds = 0;

// Triangles with per-vertex normals; `center` and `radius` bound it for culling. A baked one has
// `looks` too: per vertex the colour, highlight tint and glow of the piece it came from (9 floats).
export const LOOK = 9;

export class Geometry {
  constructor(positions, normals, indices, looks = null) {
    this.id = ++geometryIds;
    this.positions = positions;
    this.normals = normals;
    this.indices = indices;
    this.looks = looks;
    this.gpu = null; // owned by the drawing side
    let lo = [Infinity, Infinity, Infinity];
    let hi = [-Infinity, -Infinity, -Infinity];
    for (let i = 0; i < positions.length; i += 3) {
      for (let k = 0; k < 3; ++k) {
        lo[k] = Math.min(lo[k], positions[i + k]);
        hi[k] = Math.max(hi[k], positions[i + k]);
      }
    }
    if (positions.length === 0) lo = hi = [0, 0, 0];
    this.center = lo.map((v, k) => (v + hi[k]) / 2);
    this.radius = Math.hypot(...hi.map((v, k) => (v - lo[k]) / 2));
  }
}

function build(pushShape) {
  const p = [];
  const n = [];
  const idx = [];
  pushShape(
    (x, y, z, nx, ny, nz) => {
      p.push(x, y, z);
      n.push(nx, ny, nz);
      return p.length / 3 - 1;
    },
    (a, b, c) => idx.push(a, b, c),
  );
  const indices = p.length / 3 > 65535 ? new Uint32Array(idx) : new Uint16Array(idx);
  return new Geometry(new Float32Array(p), new Float32Array(n), indices);
}

// Unit box centred on the origin; each face has its own four corners so the faces shade flat.
// Triangles wind counter-clockwise seen from outside.
export function box() {
  return build((v, tri) => {
    for (let axis = 0; axis < 3; ++axis) {
      for (const sign of [1, -1]) {
        const e = (k) => [0, 1, 2].map((i) => (i === k % 3 ? 1 : 0));
        let [u, w] = [e(axis + 1), e(axis + 2)];
        if (sign < 0) [u, w] = [w, u];
        const nrm = e(axis).map((c) => c * sign);
        const first = v(...[0, 1, 2].map((i) => nrm[i] * 0.5 - u[i] * 0.5 - w[i] * 0.5), ...nrm);
        v(...[0, 1, 2].map((i) => nrm[i] * 0.5 + u[i] * 0.5 - w[i] * 0.5), ...nrm);
        v(...[0, 1, 2].map((i) => nrm[i] * 0.5 + u[i] * 0.5 + w[i] * 0.5), ...nrm);
        v(...[0, 1, 2].map((i) => nrm[i] * 0.5 - u[i] * 0.5 + w[i] * 0.5), ...nrm);
        tri(first, first + 1, first + 2);
        tri(first, first + 2, first + 3);
      }
    }
  });
}

// A cylinder (or a cone, top radius 0) of height 1 about the y axis: smooth sides, flat caps.
export function tube(rTop, rBottom, segments = 24) {
  return build((v, tri) => {
    const slope = rBottom - rTop;
    const ring = [];
    for (let i = 0; i <= segments; ++i) {
      const t = (i / segments) * Math.PI * 2;
      const sx = Math.sin(t),
        sz = Math.cos(t);
      const len = Math.hypot(1, slope);
      const b = v(sx * rBottom, -0.5, sz * rBottom, sx / len, slope / len, sz / len);
      const top = v(sx * rTop, 0.5, sz * rTop, sx / len, slope / len, sz / len);
      ring.push([b, top]);
    }
    for (let i = 0; i < segments; ++i) {
      const [b0, t0] = ring[i];
      const [b1, t1] = ring[i + 1];
      if (rBottom > 0) tri(b0, b1, t1);
      if (rTop > 0) tri(b0, t1, t0);
    }
    for (const [r, y] of [
      [rTop, 0.5],
      [rBottom, -0.5],
    ]) {
      if (r <= 0) continue;
      const c = v(0, y, 0, 0, Math.sign(y), 0);
      const first = c + 1;
      for (let i = 0; i <= segments; ++i) {
        const t = (i / segments) * Math.PI * 2;
        v(Math.sin(t) * r, y, Math.cos(t) * r, 0, Math.sign(y), 0);
      }
      for (let i = 0; i < segments; ++i) {
        if (y > 0) tri(c, first + i, first + i + 1);
        else tri(c, first + i + 1, first + i);
      }
    }
  });
}

// A sphere of diameter 1: `around` segments about y, `rows` from pole to pole.
export function sphere(around = 24, rows = 16) {
  return build((v, tri) => {
    const at = (row, col) => row * (around + 1) + col;
    for (let row = 0; row <= rows; ++row) {
      const t = (row / rows) * Math.PI;
      for (let col = 0; col <= around; ++col) {
        const f = (col / around) * Math.PI * 2;
        const nx = Math.sin(t) * Math.sin(f),
          ny = Math.cos(t),
          nz = Math.sin(t) * Math.cos(f);
        v(nx * 0.5, ny * 0.5, nz * 0.5, nx, ny, nz);
      }
    }
    for (let row = 0; row < rows; ++row) {
      for (let col = 0; col < around; ++col) {
        const tl = at(row, col),
          tr = at(row, col + 1),
          bl = at(row + 1, col),
          br = at(row + 1, col + 1);
        if (row < rows - 1) tri(bl, br, tr);
        if (row > 0) tri(bl, tr, tl);
      }
    }
  });
}

export function unitShape(shape) {
  if (shape === 'cylinder') return tube(0.5, 0.5);
  if (shape === 'cone') return tube(0, 0.5);
  if (shape === 'sphere') return sphere();
  return box();
}

// Everything drawn under root that is shown (up to root), as one geometry in the space of
// `space` (root's own by default) whose vertices carry their piece's material ({ color,
// specular, emissive }); pieces of one material lie together. Returns { geometry, meshes }, or
// null when nothing is drawn there; the caller decides what to hide.
export function bake(root, space = root) {
  const stamp = nextStamp();
  updateWorld(root, stamp);
  updateWorld(space, stamp);
  const toRoot = invertAffine(mat4(), space.world);
  const byMaterial = new Map();
  const visit = (node) => {
    if (!node.shown) return;
    if (node.mesh && !node.merged) {
      const list = byMaterial.get(node.mesh.material) ?? [];
      list.push(node);
      byMaterial.set(node.mesh.material, list);
    }
    for (const c of node.children) visit(c);
  };
  for (const c of root.children) visit(c);
  const meshes = [...byMaterial.values()].flat();
  if (meshes.length === 0) return null;
  let vertices = 0;
  let indices = 0;
  for (const o of meshes) {
    vertices += o.mesh.geometry.positions.length / 3;
    indices += o.mesh.geometry.indices.length;
  }
  const position = new Float32Array(vertices * 3);
  const normal = new Float32Array(vertices * 3);
  const looks = new Float32Array(vertices * LOOK);
  const index = vertices > 65535 ? new Uint32Array(indices) : new Uint16Array(indices);
  const m = mat4();
  let vAt = 0;
  let iAt = 0;
  for (const o of meshes) {
    updateWorld(o, stamp);
    multiply(m, toRoot, o.world);
    // Normals go through the cofactor matrix (the inverse transpose up to a factor), which
    // keeps them perpendicular under non-uniform scale; the sign follows the determinant.
    const c = cofactor(m);
    const g = o.mesh.geometry;
    const { positions: p, normals: nr } = g;
    const { color, specular, emissive } = o.mesh.material;
    for (let i = 0; i < p.length; i += 3) {
      // Plain locals, not destructured arrays: this loop runs before the engine optimises it.
      const x = p[i];
      const y = p[i + 1];
      const z = p[i + 2];
      const o3 = vAt * 3 + i;
      position[o3] = m[0] * x + m[4] * y + m[8] * z + m[12];
      position[o3 + 1] = m[1] * x + m[5] * y + m[9] * z + m[13];
      position[o3 + 2] = m[2] * x + m[6] * y + m[10] * z + m[14];
      const a = nr[i];
      const b = nr[i + 1];
      const d = nr[i + 2];
      const nx = c[0] * a + c[3] * b + c[6] * d;
      const ny = c[1] * a + c[4] * b + c[7] * d;
      const nz = c[2] * a + c[5] * b + c[8] * d;
      const len = Math.hypot(nx, ny, nz) || 1;
      normal[o3] = nx / len;
      normal[o3 + 1] = ny / len;
      normal[o3 + 2] = nz / len;
      const l = (vAt + i / 3) * LOOK;
      looks.set(color, l);
      looks.set(specular, l + 3);
      looks.set(emissive, l + 6);
    }
    // A mirrored piece winds the other way round: swap two corners to keep its front outside.
    const flip = c[9] < 0;
    const src = g.indices;
    for (let i = 0; i < src.length; i += 3) {
      index[iAt + i] = vAt + src[i];
      index[iAt + i + 1] = vAt + src[flip ? i + 2 : i + 1];
      index[iAt + i + 2] = vAt + src[flip ? i + 1 : i + 2];
    }
    vAt += p.length / 3;
    iAt += src.length;
  }
  return { geometry: new Geometry(position, normal, index, looks), meshes };
}

// Baked geometries (all in one space) end to end in one; also where each one's triangles start
// in the joined index list and how many indices it has.
export function join(geometries) {
  let vertices = 0;
  let indices = 0;
  for (const g of geometries) {
    vertices += g.positions.length / 3;
    indices += g.indices.length;
  }
  const position = new Float32Array(vertices * 3);
  const normal = new Float32Array(vertices * 3);
  const looks = new Float32Array(vertices * LOOK);
  const index = vertices > 65535 ? new Uint32Array(indices) : new Uint16Array(indices);
  const spans = [];
  let vAt = 0;
  let iAt = 0;
  for (const g of geometries) {
    position.set(g.positions, vAt * 3);
    normal.set(g.normals, vAt * 3);
    looks.set(g.looks, vAt * LOOK);
    for (let i = 0; i < g.indices.length; ++i) index[iAt + i] = vAt + g.indices[i];
    spans.push({ first: iAt, count: g.indices.length });
    vAt += g.positions.length / 3;
    iAt += g.indices.length;
  }
  return { geometry: new Geometry(position, normal, index, looks), spans };
}

// The index ranges to draw of a joined geometry when only some of its parts are wanted:
// neighbouring wanted parts run together into one range. Returns [[first, count], ...].
export function ranges(spans, wanted) {
  const out = [];
  let run = null;
  for (let i = 0; i < spans.length; ++i) {
    if (!wanted(i)) {
      run = null;
      continue;
    }
    if (run) run[1] += spans[i].count;
    else out.push((run = [spans[i].first, spans[i].count]));
  }
  return out;
}

// Columns of the cofactor matrix of m's upper 3x3 (det times the inverse transpose), then
// the sign of det at [9].
function cofactor(m) {
  const c0 = [m[0], m[1], m[2]],
    c1 = [m[4], m[5], m[6]],
    c2 = [m[8], m[9], m[10]];
  const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
  const k0 = cross(c1, c2),
    k1 = cross(c2, c0),
    k2 = cross(c0, c1);
  const det = c0[0] * k0[0] + c0[1] * k0[1] + c0[2] * k0[2];
  const s = det < 0 ? -1 : 1;
  return [...k0.map((v) => v * s), ...k1.map((v) => v * s), ...k2.map((v) => v * s), s];
}
