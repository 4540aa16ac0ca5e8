// The 3D side of the page: the scene's matrices, shapes and merging in plain JavaScript, and in
// the browser what a phone does to WebGL (a context taken away and given back, none at all).
import { test, assert, until } from './harness.mjs';
import {
  LOOK,
  Node,
  bake,
  compose,
  invertAffine,
  join,
  mat4,
  multiply,
  nextStamp,
  perspective,
  ranges,
  structureStamp,
  unitShape,
  updateWorld,
} from '../src/gl/scene.js';
import { compileProgram, outsideFrustum } from '../src/gl/draw.js';

const apply = (m, [x, y, z], w = 1) => [0, 1, 2].map((i) => m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i] * w);
const near = (a, b, eps = 1e-4) => a.every((v, i) => Math.abs(v - b[i]) < eps);
const sub = (a, b) => a.map((v, i) => v - b[i]);
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const turn = (axis, deg) => {
  const h = (deg * Math.PI) / 360;
  return [...axis.map((v) => v * Math.sin(h)), Math.cos(h)];
};

test('3D scene: world matrices follow moves and re-parenting, and only what moved is recomputed', () => {
  const root = new Node('root');
  const a = root.add(new Node('a'));
  const b = a.add(new Node('b'));
  const other = root.add(new Node('other'));
  a.position = [10, 0, 0];
  a.quaternion = turn([0, 1, 0], 90); // x goes to -z
  b.position = [0, 0, 2];
  b.scale = [2, 2, 2];
  updateWorld(b, nextStamp());
  assert.ok(near(apply(b.world, [1, 0, 0]), [12, 0, -2]), String(apply(b.world, [1, 0, 0])));

  // Moving a reaches b at the next pass; the sibling is left alone.
  updateWorld(other, nextStamp());
  const otherVersion = other.version;
  a.position = [0, 5, 0];
  a.localDirty = true;
  const stamp = nextStamp();
  for (const n of [b, other]) updateWorld(n, stamp);
  assert.ok(near(apply(b.world, [1, 0, 0]), [2, 5, -2]));
  assert.equal(other.version, otherVersion);

  // Re-parented under a node whose version number happens to equal the one b's matrix was made
  // from: b must still take the new parent's matrix.
  other.position = [0, 0, -7];
  do {
    other.localDirty = true;
    updateWorld(other, nextStamp());
  } while (other.version < b.parentVersion);
  assert.equal(other.version, b.parentVersion);
  other.add(b);
  updateWorld(b, nextStamp());
  assert.ok(near(apply(b.world, [1, 0, 0]), [2, 0, -5]), String(apply(b.world, [1, 0, 0])));

  // The camera's view is the inverse of its world matrix; a zero scale does not give NaNs.
  const inv = invertAffine(mat4(), b.world);
  assert.ok(near(multiply(mat4(), inv, b.world), mat4()));
  assert.ok(invertAffine(mat4(), compose(mat4(), [1, 2, 3], [0, 0, 0, 1], [0, 1, 1])).every(Number.isFinite));
});

test('3D scene: every unit shape fits the unit box and winds counter-clockwise seen from outside', () => {
  for (const shape of ['box', 'cylinder', 'cone', 'sphere']) {
    const g = unitShape(shape);
    const v = (i) => [g.positions[i * 3], g.positions[i * 3 + 1], g.positions[i * 3 + 2]];
    const n = (i) => [g.normals[i * 3], g.normals[i * 3 + 1], g.normals[i * 3 + 2]];
    assert.equal(Math.max(...g.positions.map(Math.abs)), 0.5, shape);
    let wrong = 0;
    for (let t = 0; t < g.indices.length; t += 3) {
      const [i, j, k] = [g.indices[t], g.indices[t + 1], g.indices[t + 2]];
      const face = cross(sub(v(j), v(i)), sub(v(k), v(i)));
      const centroid = [0, 1, 2].map((c) => (v(i)[c] + v(j)[c] + v(k)[c]) / 3);
      // Convex and centred: the front of each triangle faces away from the centre, as its normals do.
      if (!(dot(face, centroid) > 0) || [i, j, k].some((x) => !(dot(n(x), face) > 0))) ++wrong;
    }
    assert.equal(wrong, 0, `${shape}: ${wrong} of ${g.indices.length / 3} triangles face inwards or have no area`);
  }
});

test('3D scene: a baked group has each shown piece where it stood in its material, normals and fronts outside', () => {
  const root = new Node('twin');
  root.position = [3, 1, -4];
  root.quaternion = turn([0, 1, 0], 30);
  const look = (id, c, e) => ({ id, color: [c, c / 2, c / 4], specular: [0.04, 0.05, 0.06], emissive: [e, e, e] });
  const red = look(1, 0.8, 0);
  const blue = look(2, 0.3, 0.5);
  const piece = (material, position, quaternion, scale, shape = 'box') => {
    const owner = root.add(new Node());
    owner.position = position;
    owner.quaternion = quaternion;
    const m = owner.add(new Node());
    m.scale = scale;
    m.mesh = { geometry: unitShape(shape), material };
    return owner;
  };
  const pieces = [
    piece(red, [1, 0, 0], turn([1, 0, 0], 40), [4, 0.5, 1]),
    piece(red, [0, 2, 0], [0, 0, 0, 1], [1, 1, 1], 'sphere'),
    piece(blue, [0, 0, 3], turn([0, 0, 1], 15), [-1, 2, 1]), // mirrored
    piece(blue, [0, 9, 0], [0, 0, 0, 1], [1, 1, 1]),
  ];
  pieces[3].visible = false; // not shown: stays out of the bake
  const baked = bake(root);
  const { geometry: g, meshes } = baked;
  // Pieces of one material lie together, in the order they were found.
  assert.deepEqual(
    meshes.map((m) => [m.mesh.material.id, pieces.indexOf(m.parent)]),
    [
      [1, 0],
      [1, 1],
      [2, 2],
    ],
  );
  const stamp = nextStamp();
  let at = 0;
  for (const mesh of meshes) {
    updateWorld(mesh, stamp);
    const src = mesh.mesh.geometry;
    const { color, specular, emissive } = mesh.mesh.material;
    for (let i = 0; i < src.positions.length; i += 3, at += 3) {
      const want = apply(mesh.world, [src.positions[i], src.positions[i + 1], src.positions[i + 2]]);
      const got = apply(root.world, [g.positions[at], g.positions[at + 1], g.positions[at + 2]]);
      assert.ok(near(want, got), `${want} vs ${got}`);
      assert.deepEqual(
        [...g.looks.subarray((at / 3) * LOOK, (at / 3 + 1) * LOOK)],
        [...color, ...specular, ...emissive].map(Math.fround),
      );
    }
  }
  // Each piece is convex, so a front facing outside has its triangle's normals agreeing with it.
  const v = (i) => [g.positions[i * 3], g.positions[i * 3 + 1], g.positions[i * 3 + 2]];
  const n = (i) => [g.normals[i * 3], g.normals[i * 3 + 1], g.normals[i * 3 + 2]];
  for (let t = 0; t < g.indices.length; t += 3) {
    const [i, j, k] = [g.indices[t], g.indices[t + 1], g.indices[t + 2]];
    const face = cross(sub(v(j), v(i)), sub(v(k), v(i)));
    assert.ok(
      [i, j, k].every((x) => dot(n(x), face) > 0 && Math.abs(Math.hypot(...n(x)) - 1) < 1e-5),
      `triangle ${t / 3}`,
    );
  }

  // Baked into its parent's space it lands in the same place in the world.
  const parent = new Node('house');
  parent.position = [0, -2, 5];
  parent.add(root);
  const inParent = bake(root, parent).geometry;
  updateWorld(root, nextStamp());
  const first = [g.positions[0], g.positions[1], g.positions[2]];
  assert.ok(
    near(
      apply(parent.world, [inParent.positions[0], inParent.positions[1], inParent.positions[2]]),
      apply(root.world, first),
    ),
  );
  assert.equal(bake(new Node('empty')), null);
});

test('3D scene: joined geometries keep their triangles; only the wanted parts are drawn, neighbours in one range', () => {
  const parts = ['box', 'cone', 'box'].map((shape, k) => {
    const owner = new Node();
    const m = owner.add(new Node());
    m.position = [k * 3, 0, 0];
    m.mesh = {
      geometry: unitShape(shape),
      material: { id: 1, color: [k, 0, 0], specular: [0, 0, 0], emissive: [0, 0, 0] },
    };
    return bake(owner).geometry;
  });
  const { geometry: g, spans } = join(parts);
  // The second part's triangles, through the joined index list, are its own corners.
  const { first, count } = spans[1];
  const corners = (geo, idx) => [...idx].flatMap((i) => [...geo.positions.subarray(i * 3, i * 3 + 3)]);
  assert.deepEqual(corners(g, g.indices.subarray(first, first + count)), corners(parts[1], parts[1].indices));
  assert.equal(g.looks[(parts[0].positions.length / 3) * LOOK], 1); // the cone's colour follows the first box's vertices
  const [a, b, c] = spans.map((s) => s.count);
  const cases = [
    [[true, true, true], [[0, a + b + c]]],
    [
      [true, false, true],
      [
        [0, a],
        [a + b, c],
      ],
    ],
    [[false, true, true], [[a, b + c]]],
    [[false, false, false], []],
  ];
  for (const [wanted, want] of cases)
    assert.deepEqual(
      ranges(spans, (i) => wanted[i]),
      want,
      String(wanted),
    );
});

test('3D scene: spheres outside the camera frustum are culled, those touching it are not', () => {
  // Camera at the origin looking along -z, 60 degrees high, square, depth 1 to 100.
  const vp = perspective(mat4(), 60, 1, 1, 100);
  const cases = [
    [[0, 0, -10], 1, false, 'straight ahead'],
    [[0, 0, 10], 1, true, 'behind'],
    [[0, 0, -0.5], 1, false, 'round the eye, through the near plane'],
    [[0, 0, -102], 1, true, 'past the far plane'],
    [[0, 0, -100.5], 1, false, 'across the far plane'],
    [[30, 0, -10], 1, true, 'far off to the right'],
    [[6.3, 0, -10], 1, false, 'just over the right edge'],
    [[0, -8, -10], 1, true, 'below'],
  ];
  for (const [[x, y, z], r, out, what] of cases) assert.equal(outsideFrustum(vp, x, y, z, r), out, what);
});

test("3D scene: a change to what is drawn bumps its own scene's stamp only, from anywhere in the tree", () => {
  const one = new Node('one');
  const two = new Node('two');
  const deep = one.add(new Node('a')).add(new Node('b'));
  const stamps = () => [structureStamp(one), structureStamp(two)];
  const steps = [
    ['a node added deep down', () => deep.add(new Node('c')), [1, 0]],
    ['a node hidden', () => (deep.visible = false), [1, 0]],
    ['hidden again: no change', () => (deep.visible = false), [0, 0]],
    ['a node added to the other scene', () => two.add(new Node('d')), [0, 1]],
    ['a subtree moved between the scenes', () => two.add(deep), [1, 1]],
  ];
  for (const [what, change, bumped] of steps) {
    const before = stamps();
    change();
    assert.deepEqual(
      stamps().map((v, i) => v - before[i]),
      bumped,
      what,
    );
  }
});

// A stand-in context whose compiler fails the fragment shader: the error names the shader and
// shows the line the log points at.
test("3D view: a shader that does not compile is reported with the compiler's log and the line", () => {
  const gl = {
    VERTEX_SHADER: 1,
    FRAGMENT_SHADER: 2,
    COMPILE_STATUS: 3,
    LINK_STATUS: 4,
    createProgram: () => ({}),
    createShader: (type) => ({ type }),
    shaderSource() {},
    compileShader() {},
    getShaderParameter: (s) => s.type === 1,
    getShaderInfoLog: () => "ERROR: 0:3: 'colour' : undeclared identifier\nERROR: 0:3: '' : compilation terminated\n",
    attachShader() {},
    deleteShader() {},
    linkProgram() {},
    getProgramParameter: () => false,
    getProgramInfoLog: () => 'link failed',
    isContextLost: () => false,
  };
  const fragment = '#version 300 es\nout vec4 c;\nvoid main() { c = colour; }';
  assert.throws(
    () => compileProgram(gl, 'void main() {}', fragment),
    (e) => {
      assert.match(e.message, /^fragment shader does not compile:/);
      assert.match(e.message, /'colour' : undeclared identifier\n {2}3 \| void main\(\) \{ c = colour; \}/);
      return true;
    },
  );
  // Both compile, the link fails: the linker's log.
  gl.getShaderParameter = () => true;
  assert.throws(() => compileProgram(gl, '', ''), /does not link: link failed/);
  // A lost context fails every call: nothing to report, the context is waited out.
  gl.getShaderParameter = () => false;
  gl.isContextLost = () => true;
  assert.doesNotThrow(() => compileProgram(gl, '', ''));
});

test('3D view: a frame draws only when its changes reach the 3D scene', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 } });
  await page.waitForFunction(() => window.__twoHouses.gameTime > 3, null, { polling: 100 });
  // Each case applies its records and renders at once, between two of the page's own frames.
  const draws = await page.evaluate(() => {
    const r = window.__twoHouses.renderer;
    const e = (name) => r.find(name);
    const cam = e('CameraParent');
    const p = cam.obj.position;
    const cases = {
      'a label': [{ id: e('Money_Text').id, label: { text: '12', fontSize: 40 } }],
      'a DOM node hidden': [{ id: e('Money_Text').id, active: false }],
      'a 3D node moved': [{ id: cam.id, transform: { position: [p[0], p[1] + 0.5, -p[2]] } }],
      'a 3D node hidden': [{ id: e('Ground').id, active: false }],
    };
    const out = {};
    r.render();
    for (const [what, records] of Object.entries(cases)) {
      const before = r.gl.info.render.frame;
      r.apply(records);
      r.render();
      out[what] = r.gl.info.render.frame - before;
    }
    return out;
  });
  assert.deepEqual(draws, { 'a label': 0, 'a DOM node hidden': 0, 'a 3D node moved': 1, 'a 3D node hidden': 1 });
});

test('3D view: a lost WebGL context comes back and the scene is drawn again', async ({ openGame }) => {
  const page = await openGame({ knobs: { timescale: 4 } });
  await page.waitForFunction(() => window.__twoHouses.gameTime > 3, null, { polling: 100 });
  const drawn = () =>
    page.evaluate(() => {
      const r = window.__twoHouses.renderer;
      r.needsRender = true;
      r.render();
      const gl = r.gl.context;
      const px = new Uint8Array(4);
      gl.readPixels(
        Math.floor(gl.drawingBufferWidth / 2),
        Math.floor(gl.drawingBufferHeight / 3),
        1,
        1,
        gl.RGBA,
        gl.UNSIGNED_BYTE,
        px,
      );
      return { ...r.gl.info.render, pixel: [...px] };
    });
  const before = await drawn();
  assert.ok(before.calls > 0 && before.triangles > 1000, JSON.stringify(before));
  const ext = await page.evaluateHandle(() =>
    window.__twoHouses.renderer.gl.context.getExtension('WEBGL_lose_context'),
  );
  await page.evaluate((e) => e.loseContext(), ext);
  await page.waitForFunction(() => window.__twoHouses.renderer.gl.context.isContextLost());
  // While it is gone the game goes on and nothing throws.
  assert.equal((await drawn()).calls, 0);
  await page.evaluate((e) => e.restoreContext(), ext);
  await page.waitForFunction(
    () => !window.__twoHouses.renderer.gl.context.isContextLost() && !window.__twoHouses.renderer.gl.lost,
  );
  const after = await drawn();
  assert.deepEqual([after.calls, after.triangles, after.pixel], [before.calls, before.triangles, before.pixel]);
});

// No WebGL2, or a driver whose compiler refuses the shaders (found at the first draw, after the
// first frame): the page plays on without the 3D view.
test('3D view: without WebGL2 or with shaders that fail, the page still plays: the UI works and nothing fails', async ({
  openGame,
  newPhonePage,
}) => {
  for (const [what, breakGl, warned] of [
    [
      'no WebGL2',
      `{ const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : get.call(this, kind, ...rest); }; }`,
      /WebGL/,
    ],
    [
      'shaders that fail',
      `{ const status = WebGL2RenderingContext.prototype.getShaderParameter;
      WebGL2RenderingContext.prototype.getShaderParameter = function (s, p) { return p === this.COMPILE_STATUS ? false : status.call(this, s, p); }; }`,
      /shader does not compile/,
    ],
  ]) {
    const page = await newPhonePage();
    const errors = [];
    const warnings = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
    // Consented and past the tutorial, so the tap button shows.
    const save = JSON.stringify({ AgreementInt: { int: 1 }, ObuchClick: { int: 50 } });
    await openGame({
      page,
      knobs: { timescale: 4 },
      init: `${breakGl} localStorage.setItem('twohouses.save', ${JSON.stringify(save)});`,
    });
    await until(page, () => document.querySelector('[data-node="LoadingMenu"]')?.closest('[hidden]') !== null);
    assert.equal(await page.evaluate(() => document.getElementById('fatal').hidden), true, `${what}: the page stopped`);
    const money = () => page.evaluate(() => window.__twoHouses.field('Money'));
    const before = await money();
    await page.locator('[data-node="TapButton"]').tap();
    assert.ok((await money()) >= before + 100, `${what}: a tap pays without a 3D view`);
    assert.deepEqual(errors, [], what);
    assert.ok(
      warnings.some((w) => warned.test(w)),
      `${what}: the console says why there is no 3D view (${warnings.join(' | ')})`,
    );
    await page.context().close();
  }
});
