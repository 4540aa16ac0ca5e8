// Draws a scene of flat-coloured meshes with WebGL2: one small program (a sky/ground ambient
// term plus up to two suns), depth test, back faces culled, meshes sorted by
// material and shape, and spheres outside the view skipped. A baked geometry brings its
// materials in its vertices, so one draw covers many materials; an ordinary mesh's material goes
// in as the constant value of the same attributes. A lost context is waited out and
// every buffer is made again from the geometries' own arrays when it comes back.
import {
  LOOK,
  invertAffine,
  mat4,
  multiply,
  nextStamp,
  perspective,
  ranges,
  structureStamp,
  updateWorld,
} from './scene.js';

// The normal goes through the cofactor matrix, which keeps normals perpendicular under
// non-uniform scale. (The shaders' comments are out here: their text is sent to the page.)
const VERTEX = `#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec3 aSpecular;
layout(location = 4) in vec3 aEmissive;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
out vec3 vWorld;
flat out vec3 vColor;
flat out vec3 vSpecular;
flat out vec3 vEmissive;
void main() {
  vColor = aColor;
  vSpecular = aSpecular;
  vEmissive = aEmissive;
  mat3 m = mat3(uModel);
  vec3 k0 = cross(m[1], m[2]);
  vNormal = (k0 * aNormal.x + cross(m[2], m[0]) * aNormal.y + cross(m[0], m[1]) * aNormal.z) * sign(dot(m[0], k0));
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}`;

// Diffuse light from the sky/ground term and the suns, and a broad, faint highlight of each sun
// (a rough surface: microfacet distribution with roughness 0.85, Schlick's Fresnel). A2 is
// (0.85^2)^2; d is the distribution times pi, as the suns' colours are scaled. Lighting is done
// in linear light; the screen takes sRGB.
const FRAGMENT = `#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
flat in vec3 vColor;
flat in vec3 vSpecular;
flat in vec3 vEmissive;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform vec3 uSunDir[2];
uniform vec3 uSunColor[2];
out vec4 outColor;
const float A2 = 0.52200625;
void main() {
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uEye - vWorld);
  float nv = max(dot(n, v), 1e-4);
  vec3 c = vColor * mix(uGround, uSky, 0.5 * n.y + 0.5) + vEmissive;
  for (int i = 0; i < 2; ++i) {
    vec3 l = uSunDir[i];
    float nl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float q = nh * nh * (A2 - 1.0) + 1.0;
    float d = A2 / (q * q);
    float vis = 0.5 / (nl * sqrt(nv * nv * (1.0 - A2) + A2) + nv * sqrt(nl * nl * (1.0 - A2) + A2) + 1e-5);
    vec3 f = vSpecular + (1.0 - vSpecular) * pow(1.0 - max(dot(v, h), 0.0), 5.0);
    c += uSunColor[i] * nl * (vColor + f * d * vis);
  }
  c = clamp(c, 0.0, 1.0);
  outColor = vec4(mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c)), 1.0);
}`;

// '#rgb' or '#rrggbb' to sRGB components in [0, 1]; anything else is a neutral grey.
export function parseColor(text) {
  let hex =
    typeof text === 'string' && /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.test(text.trim()) ? text.trim().slice(1) : 'cccccc';
  if (hex.length === 3) hex = [...hex].map((c) => c + c).join('');
  return [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
}

export const toLinear = (c) => c.map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));

// Culls a sphere against the six planes of a view-projection matrix.
export function outsideFrustum(vp, x, y, z, r) {
  for (let i = 0; i < 3; ++i) {
    for (const s of [1, -1]) {
      const a = vp[3] + s * vp[i],
        b = vp[7] + s * vp[4 + i],
        c = vp[11] + s * vp[8 + i],
        d = vp[15] + s * vp[12 + i];
      if (a * x + b * y + c * z + d < -r * Math.hypot(a, b, c)) return true;
    }
  }
  return false;
}

// The material of meshes whose geometry carries its own (sorted before every other).
export const VERTEX_LOOKS = Object.freeze({ id: 0, looks: true });

// A part's bounding sphere in world space under its mesh's node, redone when that node moved.
function partBound(node, part) {
  if (part.boundVersion !== node.version) {
    part.bound = sphereOf(node.world, part.center, part.radius);
    part.boundVersion = node.version;
  }
  return part.bound;
}

function sphereOf(m, c, radius) {
  return [
    m[0] * c[0] + m[4] * c[1] + m[8] * c[2] + m[12],
    m[1] * c[0] + m[5] * c[1] + m[9] * c[2] + m[13],
    m[2] * c[0] + m[6] * c[1] + m[10] * c[2] + m[14],
    radius * Math.max(Math.hypot(m[0], m[1], m[2]), Math.hypot(m[4], m[5], m[6]), Math.hypot(m[8], m[9], m[10])),
  ];
}

// The compiler's log with the source line each of its messages points at ("ERROR: 0:12: ..."
// names line 12), so a shader error reads as what is wrong and where.
export function shaderLog(log, source) {
  const lines = source.split('\n');
  return String(log ?? '')
    .split('\n')
    .filter((l) => l.trim())
    .map((l) => {
      const at = /^\s*(?:ERROR|WARNING):\s*\d+:(\d+):/.exec(l);
      const line = at && lines[Number(at[1]) - 1];
      return line === undefined || line === null ? l : `${l}\n  ${at[1]} | ${line.trim()}`;
    })
    .join('\n');
}

// Compiles and links the program; throws with the compiler's or linker's log on failure (a lost
// context fails every call without a log: that is waited out, not reported).
export function compileProgram(gl, vertex, fragment) {
  return finishProgram(gl, startProgram(gl, vertex, fragment));
}

// Hands the program to the GPU to compile and link without waiting for it (asking for its status
// would), so the page can do other work meanwhile; finishProgram waits and reports.
export function startProgram(gl, vertex, fragment) {
  const program = gl.createProgram();
  const shaders = [];
  for (const [type, src, what] of [
    [gl.VERTEX_SHADER, vertex, 'vertex'],
    [gl.FRAGMENT_SHADER, fragment, 'fragment'],
  ]) {
    const s = gl.createShader(type);
    gl.shaderSource(s, src);
    gl.compileShader(s);
    gl.attachShader(program, s);
    shaders.push([s, src, what]);
  }
  gl.linkProgram(program);
  return { program, shaders };
}

export function finishProgram(gl, { program, shaders }) {
  try {
    for (const [s, src, what] of shaders)
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost())
        throw new Error(`${what} shader does not compile:\n${shaderLog(gl.getShaderInfoLog(s), src)}`);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS) && !gl.isContextLost())
      throw new Error(`shader program does not link: ${gl.getProgramInfoLog(program)}`);
  } finally {
    // The program keeps what it needs; the shader objects go once it is linked.
    for (const [s] of shaders) gl.deleteShader(s);
  }
  return program;
}

export class GLRenderer {
  // Throws when the browser has no WebGL2.
  constructor(canvas, { pixelRatio = 1, onRestored = null } = {}) {
    this.canvas = canvas;
    this.pixelRatio = pixelRatio;
    this.onRestored = onRestored;
    // The last frame's draw calls and triangles, and how many frames were drawn.
    this.info = { render: { calls: 0, triangles: 0, frame: 0 } };
    // Tests turn it off to have every shown triangle drawn, whatever the camera sees.
    this.culling = true;
    this.context = canvas.getContext('webgl2', {
      antialias: true,
      alpha: false,
      stencil: false,
      powerPreference: 'low-power',
    });
    if (!this.context) throw new Error('WebGL2 is not available');
    this.generation = 0; // which context the GPU objects belong to
    this.lost = false;
    this.list = [];
    this.listStamp = -1;
    this.listRoot = null;
    this.viewProj = mat4();
    this.view = mat4();
    // The last drawn frame's view-projection and the world bounding spheres it drew (pixelsMoved).
    this.drawnViewProj = mat4();
    this.drawnBounds = [];
    this.probeViewProj = mat4();
    canvas.addEventListener('webglcontextlost', (ev) => {
      ev.preventDefault(); // we want it back
      this.lost = true;
    });
    canvas.addEventListener('webglcontextrestored', () => {
      this.lost = false;
      this.setup();
      this.onRestored?.();
    });
    this.setup();
  }

  setup() {
    const gl = this.context;
    ++this.generation;
    // Compiled while the page builds its scene; the first draw waits for it (link).
    gl.getExtension('KHR_parallel_shader_compile');
    this.started = startProgram(gl, VERTEX, FRAGMENT);
    this.program = null;
    gl.flush();
    gl.enable(gl.DEPTH_TEST);
    gl.enable(gl.CULL_FACE);
    gl.cullFace(gl.BACK);
  }

  // The program, once compiled; throws as compileProgram does.
  link() {
    if (this.program) return;
    const gl = this.context;
    const p = finishProgram(gl, this.started);
    this.u = {};
    for (const name of ['uViewProj', 'uModel', 'uEye', 'uSky', 'uGround', 'uSunDir', 'uSunColor'])
      this.u[name] = gl.getUniformLocation(p, name);
    this.program = p;
  }

  setSize(width, height) {
    this.canvas.width = Math.max(1, Math.round(width * this.pixelRatio));
    this.canvas.height = Math.max(1, Math.round(height * this.pixelRatio));
  }

  // Buffers are made when a geometry is first drawn in this context.
  upload(g) {
    if (g.gpu?.generation === this.generation) return g.gpu;
    const gl = this.context;
    const vao = gl.createVertexArray();
    gl.bindVertexArray(vao);
    const buffers = [];
    for (const [loc, data] of [
      [0, g.positions],
      [1, g.normals],
    ]) {
      const b = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, b);
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
      gl.enableVertexAttribArray(loc);
      gl.vertexAttribPointer(loc, 3, gl.FLOAT, false, 0, 0);
      buffers.push(b);
    }
    const ib = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ib);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, g.indices, gl.STATIC_DRAW);
    buffers.push(ib);
    if (g.looks) {
      const b = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, b);
      gl.bufferData(gl.ARRAY_BUFFER, g.looks, gl.STATIC_DRAW);
      for (let k = 0; k < 3; ++k) {
        gl.enableVertexAttribArray(2 + k);
        gl.vertexAttribPointer(2 + k, 3, gl.FLOAT, false, LOOK * 4, k * 12);
      }
      buffers.push(b);
    }
    g.gpu = {
      generation: this.generation,
      vao,
      buffers,
      type: g.indices instanceof Uint32Array ? gl.UNSIGNED_INT : gl.UNSIGNED_SHORT,
    };
    return g.gpu;
  }

  dispose(g) {
    if (g.gpu?.generation === this.generation) {
      const gl = this.context;
      gl.deleteVertexArray(g.gpu.vao);
      for (const b of g.gpu.buffers) gl.deleteBuffer(b);
    }
    g.gpu = null;
  }

  // The shown meshes, sorted by material then shape; rebuilt only when the tree changed.
  drawList(root) {
    const stamp = structureStamp(root);
    if (stamp === this.listStamp && root === this.listRoot) return this.list;
    this.listStamp = stamp;
    this.listRoot = root;
    const list = [];
    const visit = (node) => {
      if (!node.shown) return;
      if (node.mesh) list.push(node);
      for (const c of node.children) visit(c);
    };
    visit(root);
    list.sort((a, b) => a.mesh.material.id - b.mesh.material.id || a.mesh.geometry.id - b.mesh.geometry.id);
    this.list = list;
    return list;
  }

  // camera: { node, fov, aspect, near, far }; lights: [{ type, node or direction, color, ground,
  // intensity }] with colours already linear and intensities as they act on a surface's colour;
  // materials: { id, color, specular, emissive }, linear; a mesh whose geometry has `looks` has a
  // material without colours (`VERTEX_LOOKS`). A mesh with `parts` ([{ node, center, radius }],
  // bounds in the mesh's space, and `spans` from join) draws only the parts whose node is shown
  // beside it and in view.
  render(root, camera, lights, background) {
    const gl = this.context;
    const stats = this.info.render;
    stats.calls = 0;
    stats.triangles = 0;
    if (this.lost || gl.isContextLost()) return;
    this.link();
    ++stats.frame;
    const stamp = nextStamp();
    const w = this.canvas.width;
    const h = this.canvas.height;
    gl.viewport(0, 0, w, h);
    const [r, g, b] = background;
    gl.clearColor(r, g, b, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.useProgram(this.program);

    const vp = this.viewProjection(camera, this.viewProj, stamp);
    this.drawnViewProj.set(vp);
    const seen = this.drawnBounds;
    seen.length = 0;
    gl.uniformMatrix4fv(this.u.uViewProj, false, vp);
    const e = camera.node.world;
    gl.uniform3f(this.u.uEye, e[12], e[13], e[14]);
    this.setLights(lights, stamp);

    let material = null;
    let geometry = null;
    let flipped = false;
    gl.frontFace(gl.CCW);
    for (const node of this.drawList(root)) {
      updateWorld(node, stamp);
      const m = node.world;
      if (node.boundVersion !== node.version) {
        // The bounding sphere in world space, and whether the matrix mirrors (det < 0).
        node.boundVersion = node.version;
        node.bound = sphereOf(m, node.mesh.geometry.center, node.mesh.geometry.radius);
        const det =
          m[0] * (m[5] * m[10] - m[6] * m[9]) -
          m[4] * (m[1] * m[10] - m[2] * m[9]) +
          m[8] * (m[1] * m[6] - m[2] * m[5]);
        node.mirrored = det < 0;
      }
      const s = node.bound;
      if (this.culling && outsideFrustum(vp, s[0], s[1], s[2], s[3])) continue;
      const mesh = node.mesh;
      let draws = null;
      if (mesh.parts) {
        draws = ranges(mesh.spans, (i) => {
          const part = mesh.parts[i];
          if (!part.node.shown || part.node.parent !== node.parent) return false;
          const b = partBound(node, part);
          if (this.culling && outsideFrustum(vp, b[0], b[1], b[2], b[3])) return false;
          seen.push(b);
          return true;
        });
        if (draws.length === 0) continue;
      } else seen.push(s);
      if (mesh.material !== material) {
        material = mesh.material;
        // Constant attribute values are the context's, not a vertex array's: they hold until set again.
        if (!material.looks) {
          gl.vertexAttrib3fv(2, material.color);
          gl.vertexAttrib3fv(3, material.specular);
          gl.vertexAttrib3fv(4, material.emissive);
        }
      }
      if (node.mesh.geometry !== geometry) {
        geometry = node.mesh.geometry;
        gl.bindVertexArray(this.upload(geometry).vao);
      }
      if (node.mirrored !== flipped) {
        flipped = node.mirrored;
        gl.frontFace(flipped ? gl.CW : gl.CCW);
      }
      gl.uniformMatrix4fv(this.u.uModel, false, m);
      const size = geometry.gpu.type === gl.UNSIGNED_INT ? 4 : 2;
      for (const [first, count] of draws ?? [[0, geometry.indices.length]]) {
        gl.drawElements(gl.TRIANGLES, count, geometry.gpu.type, first * size);
        ++stats.calls;
        stats.triangles += count / 3;
      }
    }
    gl.bindVertexArray(null);
  }

  // The camera's view-projection matrix, into out.
  viewProjection(camera, out, stamp = nextStamp()) {
    updateWorld(camera.node, stamp);
    invertAffine(this.view, camera.node.world);
    const proj = perspective(out, camera.fov, camera.aspect, camera.near, camera.far);
    // A lens shift (in view heights and widths) frames the scene off the view's centre.
    if (camera.shift) {
      proj[8] = -2 * camera.shift[0];
      proj[9] = -2 * camera.shift[1];
    }
    return multiply(out, proj, this.view);
  }

  // How far, in canvas pixels, the last drawn picture would move if drawn from `camera` now: the
  // largest move of a drawn mesh's nearest side, estimated from its bounding sphere's centre
  // (the centre's move scaled by its depth over the depth of the sphere's near side). A sphere
  // around the camera (the ground) counts by its centre: it is seen edge-on, one flat colour.
  // Infinity when there is no drawn picture to compare with. Stops counting once the move
  // reaches `enough`: callers only ask whether it moved a pixel.
  pixelsMoved(camera, enough = Infinity) {
    if (this.info.render.frame === 0 || this.lost) return Infinity;
    const now = this.viewProjection(camera, this.probeViewProj);
    const was = this.drawnViewProj;
    const hw = this.canvas.width / 2;
    const hh = this.canvas.height / 2;
    let most = 0;
    for (const [x, y, z, r] of this.drawnBounds) {
      const wa = was[3] * x + was[7] * y + was[11] * z + was[15];
      const wb = now[3] * x + now[7] * y + now[11] * z + now[15];
      if (wa <= 0 || wb <= 0) return Infinity;
      const dx =
        ((now[0] * x + now[4] * y + now[8] * z + now[12]) / wb -
          (was[0] * x + was[4] * y + was[8] * z + was[12]) / wa) *
        hw;
      const dy =
        ((now[1] * x + now[5] * y + now[9] * z + now[13]) / wb -
          (was[1] * x + was[5] * y + was[9] * z + was[13]) / wa) *
        hh;
      const near = Math.min(wa, wb) - r;
      const k = near > camera.near ? Math.max(wa, wb) / near : 1;
      most = Math.max(most, Math.hypot(dx, dy) * k);
      if (most >= enough) break;
    }
    return most;
  }

  setLights(lights, stamp) {
    const sky = [0, 0, 0];
    const ground = [0, 0, 0];
    const dirs = (this.sunDirs ??= new Float32Array(6)).fill(0);
    const colors = (this.sunColors ??= new Float32Array(6)).fill(0);
    let suns = 0;
    for (const l of lights) {
      const k = l.intensity;
      if (l.type === 'sun') {
        if (suns >= 2) continue;
        // A sun lights the surfaces that face its node's up-and-back diagonal (y + z of its
        // axes), the direction the content's lighting was tuned to; or a fixed direction.
        let d = l.direction;
        if (!d) {
          updateWorld(l.node, stamp);
          const m = l.node.world;
          d = [m[4] + m[8], m[5] + m[9], m[6] + m[10]];
          const len = Math.hypot(...d) || 1;
          d = d.map((v) => v / len);
        }
        for (let i = 0; i < 3; ++i) {
          dirs[suns * 3 + i] = d[i];
          colors[suns * 3 + i] = l.color[i] * k;
        }
        ++suns;
      } else {
        const below = l.type === 'hemisphere' ? l.ground : l.color;
        for (let i = 0; i < 3; ++i) {
          sky[i] += l.color[i] * k;
          ground[i] += below[i] * k;
        }
      }
    }
    const gl = this.context;
    gl.uniform3fv(this.u.uSky, sky);
    gl.uniform3fv(this.u.uGround, ground);
    gl.uniform3fv(this.u.uSunDir, dirs);
    gl.uniform3fv(this.u.uSunColor, colors);
  }
}
