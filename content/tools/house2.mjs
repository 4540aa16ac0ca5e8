// The second house: a three-storey brick house with a mansard roof, a garage and a large garden,
// 37 groups. Footprint x in [-8, 8], z in [-5, 5], the front facing -z like the first house.
//
// Everything above the floor (6.36) rests on a row of the second house's camera table: wall
// courses are 1 unit tall and centred on 6.86, 7.86, ... 16.86, and a piece whose shape sits off
// those heights (a window, a door) keeps its origin on the row and offsets its meshes.
import { mesh, group3d, GROUND, COL, mulberry } from './lib.mjs';

const K = {
  brick: '#b8694a',
  brick2: '#ad5f42',
  stone: '#efe8da',
  stone2: '#d9d1c2',
  slate: '#51606f',
  slate2: '#465361',
  frame: '#fbfbf7',
  glass: '#86bfe0',
  door: '#3f5b46',
  metal: '#4d545c',
  wood: '#9a6b3c',
  deck: '#b98a55',
  water: '#5aa9d6',
  gravel: '#c8bfae',
  gold: '#d9b23c',
  copper: '#4f9a86',
};
const X = 8; // half width
const Z = 5; // half depth
const course = (k) => 6.86 + k; // centre of wall course k

// A piece: a node on a table row whose meshes hang off it.
const piece = (pos, children, comment, extra = {}) => group3d('P', pos, children, { comment, ...extra });

// One wall course: front and back over the full width, the sides between them.
function wallCourse(y, color, tag) {
  return [
    mesh('P', 'box', [0, y, -Z + 0.15], [2 * X, 1, 0.3], color, { comment: `${tag} front` }),
    mesh('P', 'box', [-X + 0.15, y, 0], [0.3, 1, 2 * Z - 0.6], color, { comment: `${tag} left` }),
    mesh('P', 'box', [X - 0.15, y, 0], [0.3, 1, 2 * Z - 0.6], color, { comment: `${tag} right` }),
    mesh('P', 'box', [0, y, Z - 0.15], [2 * X, 1, 0.3], color, { comment: `${tag} back` }),
  ];
}

// A belt course or the top cornice, built by the cornice step: the four sides are "bv" pieces
// (they drop from 2 units), the four stone corner blocks "lv" pieces (from 1 unit).
function cornice(y, ledge, tag) {
  const side = (pos, size, ledgeSize, ledgeAt) => ({
    ...mesh('P', 'box', pos, size, K.brick, {
      comment: `${tag} side`,
      children: [mesh('ledge', 'box', ledgeAt, ledgeSize, K.stone)],
    }),
    pieceName: 'bv',
  });
  const w = 2 * X,
    d = 2 * Z - 0.6;
  const lz = ledge.depth,
    lh = ledge.height,
    ly = ledge.y;
  const parts = [
    side([0, y, -Z + 0.15], [w, 1, 0.3], [w + 2 * lz, lh, lz + 0.3], [0, ly, -lz / 2]),
    side([0, y, Z - 0.15], [w, 1, 0.3], [w + 2 * lz, lh, lz + 0.3], [0, ly, lz / 2]),
    side([-X + 0.15, y, 0], [0.3, 1, d], [lz + 0.3, lh, d], [-lz / 2, ly, 0]),
    side([X - 0.15, y, 0], [0.3, 1, d], [lz + 0.3, lh, d], [lz / 2, ly, 0]),
  ];
  for (const [sx, sz] of [
    [-1, -1],
    [1, -1],
    [-1, 1],
    [1, 1],
  ]) {
    parts.push({
      ...mesh('P', 'box', [sx * (X - 0.2), y, sz * (Z - 0.2)], [0.7, 1, 0.7], K.stone2, { comment: `${tag} corner` }),
      pieceName: 'lv',
    });
  }
  return parts;
}

// A window on one face; the piece sits on row y, its frame dy lower.
function windowAt(face, along, y, dy, w = 1.5, h = 1.5) {
  const out = { front: [0, -1], back: [0, 1], left: [-1, 0], right: [1, 0] }[face];
  const side = out[0] !== 0;
  const pos = side ? [out[0] * (X + 0.03), y, along] : [along, y, out[1] * (Z + 0.03)];
  const box = (sx, sy, sz) => (side ? [sz, sy, sx] : [sx, sy, sz]);
  const o = (d) => [out[0] * d, 0, out[1] * d];
  const at = (d, yy) => {
    const v = o(d);
    v[1] = dy + yy;
    return v;
  };
  return piece(
    pos,
    [
      mesh('frame', 'box', at(0, 0), box(w, h, 0.1), K.frame),
      mesh('glass', 'box', at(0.02, 0), box(w - 0.3, h - 0.3, 0.1), K.glass),
      mesh('lintel', 'box', at(0.04, h / 2 + 0.1), box(w + 0.3, 0.2, 0.16), K.stone),
      mesh('sill', 'box', at(0.08, -h / 2 - 0.06), box(w + 0.2, 0.12, 0.3), K.stone),
    ],
    `window ${face}`,
  );
}
function storeyWindows(y, dy) {
  return [
    ...[-5.4, -2.6, 2.6, 5.4].map((x) => windowAt('front', x, y, dy)),
    ...[-5.4, -1.8, 1.8, 5.4].map((x) => windowAt('back', x, y, dy)),
    ...[-2.2, 2.2].flatMap((z) => [windowAt('left', z, y, dy), windowAt('right', z, y, dy)]),
  ];
}

// A roof slab tilted so its outer edge is lower; `face` is the side it covers.
function slope(face, y, offset, length, width, angle, color) {
  const sideways = face === 'left' || face === 'right';
  const sgn = face === 'front' || face === 'left' ? -1 : 1;
  const pos = sideways ? [sgn * offset, y, 0] : [0, y, sgn * offset];
  const size = sideways ? [length, 0.22, width] : [width, 0.22, length];
  const euler = sideways ? [0, 0, -sgn * angle] : [sgn * angle, 0, 0];
  return mesh('P', 'box', pos, size, color, { euler, comment: `roof ${face}` });
}

// Garden pieces stand on the ground: their origin is at its surface, so they grow up out of it.
function tree(x, z, h, crown, color, pine) {
  return group3d(
    'P',
    [x, GROUND, z],
    [
      mesh('trunk', 'cylinder', [0, h / 2, 0], [0.55, h, 0.55], COL.trunk),
      pine
        ? mesh('crown', 'cone', [0, h + crown * 0.7, 0], [crown, crown * 2, crown], color)
        : mesh('crown', 'sphere', [0, h + crown * 0.4, 0], [crown, crown * 1.1, crown], color),
    ],
    { comment: pine ? 'pine' : 'tree', scale: [1, 1, 1] },
  );
}
const grow = (m) => ({ ...m, transform: { ...m.transform, scale: [1, 1, 1] } });

export function house2Groups() {
  const G = [];
  const add = (ru, en, method, pieces, extra = {}) => G.push({ ru, en, method, pieces, ...extra });
  const y0 = GROUND + 0.25;

  // ---- the house, from the ground up
  add(
    'Фундамент',
    'Foundation',
    0,
    [
      mesh('P', 'box', [0, y0, -Z + 0.2], [2 * X + 0.4, 0.5, 0.6], COL.concrete, { comment: 'footing front' }),
      mesh('P', 'box', [0, y0, Z - 0.2], [2 * X + 0.4, 0.5, 0.6], COL.concrete, { comment: 'footing back' }),
      mesh('P', 'box', [-X + 0.2, y0, 0], [0.6, 0.5, 2 * Z - 0.4], COL.concrete, { comment: 'footing left' }),
      mesh('P', 'box', [X - 0.2, y0, 0], [0.6, 0.5, 2 * Z - 0.4], COL.concrete, { comment: 'footing right' }),
      mesh('P', 'box', [-2.7, y0, 0], [0.4, 0.5, 2 * Z - 0.4], COL.concrete, { comment: 'inner footing' }),
      mesh('P', 'box', [2.7, y0, 0], [0.4, 0.5, 2 * Z - 0.4], COL.concrete, { comment: 'inner footing' }),
      mesh('P', 'box', [0, y0, 0], [2 * X - 1, 0.5, 0.4], COL.concrete, { comment: 'cross footing' }),
    ],
    { unlock: ['Первый этаж', 'Ground floor'] },
  );
  add(
    'Цокольное перекрытие',
    'Floor slab',
    0,
    [-3.75, -1.25, 1.25, 3.75].map((z) =>
      mesh('P', 'box', [0, GROUND + 0.75, z], [2 * X + 0.2, 0.5, 2.5], COL.slab, { comment: 'slab strip' }),
    ),
    { on: [0] },
  );
  add(
    'Стены первого этажа',
    'Ground floor walls',
    0,
    [0, 1].flatMap((k) => wallCourse(course(k), k % 2 ? K.brick2 : K.brick, `course ${k + 1}`)),
    { on: [1], unlock: ['Окна и дверь', 'Windows and door'] },
  );
  add('Окна первого этажа', 'Ground floor windows', 0, storeyWindows(course(1), -0.3), { on: [2] });
  add(
    'Входная дверь',
    'Front door',
    0,
    [
      piece(
        [0, course(1), -Z - 0.04],
        [mesh('surround', 'box', [0, -0.45, 0], [2.2, 2.1, 0.1], K.stone)],
        'door surround',
      ),
      piece(
        [0, course(1), -Z - 0.1],
        [
          mesh('leaf', 'box', [0, -0.5, 0], [1.6, 1.9, 0.1], K.door),
          mesh('handle', 'sphere', [0.55, -0.55, -0.08], [0.14, 0.14, 0.14], K.gold),
        ],
        'door',
      ),
    ],
    { on: [2] },
  );
  add(
    'Крыльцо с колоннами',
    'Porch and columns',
    0,
    [
      mesh('P', 'box', [0, GROUND + 0.25, -Z - 2.45], [4.6, 0.5, 0.7], K.stone2, { comment: 'step' }),
      mesh('P', 'box', [0, GROUND + 0.75, -Z - 1.1], [4.6, 0.5, 2.2], K.stone2, { comment: 'porch floor' }),
      ...[-1.9, 1.9].map((x) =>
        piece(
          [x, course(1), -Z - 1.8],
          [
            mesh('shaft', 'cylinder', [0, -0.08, 0], [0.42, 2.84, 0.42], K.stone),
            mesh('capital', 'box', [0, 1.38, 0], [0.6, 0.16, 0.6], K.stone2),
          ],
          'column',
        ),
      ),
      piece([0, course(2), -Z - 1.15], [mesh('slab', 'box', [0, 0.49, 0], [4.9, 0.3, 2.5], K.stone2)], 'porch roof'),
    ],
    { on: [4] },
  );
  add(
    'Пояс второго этажа',
    'First belt course',
    2,
    cornice(course(2), { depth: 0.25, height: 0.25, y: 0.38 }, 'belt'),
    { on: [2], unlock: ['Второй этаж', 'Second floor'] },
  );
  add(
    'Стены второго этажа',
    'Second floor walls',
    0,
    [3, 4].flatMap((k) => wallCourse(course(k), k % 2 ? K.brick2 : K.brick, `course ${k}`)),
    { on: [6] },
  );
  add('Окна второго этажа', 'Second floor windows', 0, storeyWindows(course(4), -0.5), { on: [7] });
  add(
    'Балкон',
    'Balcony',
    0,
    [
      piece([0, course(3), -Z - 2.35], [mesh('rail', 'box', [0, 0.1, 0], [4.9, 0.9, 0.08], COL.fence)], 'rail front'),
      ...[-1, 1].map((s) =>
        piece(
          [s * 2.42, course(3), -Z - 1.15],
          [mesh('rail', 'box', [0, 0.1, 0], [0.08, 0.9, 2.4], COL.fence)],
          'rail side',
        ),
      ),
      piece(
        [0, course(4), -Z - 0.08],
        [
          mesh('door', 'box', [0, -0.5, 0], [1.4, 2.0, 0.1], K.frame),
          mesh('glass', 'box', [0, -0.45, -0.03], [1.0, 1.6, 0.08], K.glass),
        ],
        'balcony door',
      ),
    ],
    { on: [5, 7] },
  );
  add(
    'Пояс третьего этажа',
    'Second belt course',
    2,
    cornice(course(5), { depth: 0.25, height: 0.25, y: 0.38 }, 'belt'),
    { on: [7], unlock: ['Третий этаж', 'Third floor'] },
  );
  add(
    'Стены третьего этажа',
    'Third floor walls',
    0,
    [6, 7].flatMap((k) => wallCourse(course(k), k % 2 ? K.brick2 : K.brick, `course ${k}`)),
    { on: [10] },
  );
  add(
    'Окна третьего этажа',
    'Third floor windows',
    0,
    [
      ...storeyWindows(course(7), -0.5),
      piece(
        [0, course(7), -Z - 0.05],
        [
          mesh('ring', 'cylinder', [0, -0.5, 0], [1.2, 0.1, 1.2], K.frame, { euler: [90, 0, 0] }),
          mesh('glass', 'cylinder', [0, -0.5, -0.03], [0.9, 0.1, 0.9], K.glass, { euler: [90, 0, 0] }),
        ],
        'round window',
      ),
    ],
    { on: [11] },
  );
  add('Карниз', 'Cornice', 2, cornice(course(8), { depth: 0.55, height: 0.45, y: 0.28 }, 'cornice'), {
    on: [11],
    unlock: ['Крыша', 'Roof'],
  });

  // ---- the mansard roof: steep lower slopes on the 15.86 row, a shallow top on 16.86
  add(
    'Стропила',
    'Roof frame',
    0,
    [-6.6, -3.3, 0, 3.3, 6.6].map((x) =>
      piece(
        [x, course(9), 0],
        [
          mesh('front', 'box', [0, 0, -4.55], [0.2, 1.2, 0.2], K.wood, { euler: [-30, 0, 0] }),
          mesh('back', 'box', [0, 0, 4.55], [0.2, 1.2, 0.2], K.wood, { euler: [30, 0, 0] }),
          mesh('tie', 'box', [0, 0.5, 0], [0.16, 0.16, 8.6], K.wood),
        ],
        'truss',
      ),
    ),
    { on: [13] },
  );
  add(
    'Скаты мансарды',
    'Mansard slopes',
    0,
    [
      slope('front', course(9), Z - 0.05, 1.2, 2 * X + 0.6, 55, K.slate),
      slope('back', course(9), Z - 0.05, 1.2, 2 * X + 0.6, 55, K.slate),
      slope('left', course(9), X - 0.05, 1.2, 2 * Z + 0.4, 55, K.slate),
      slope('right', course(9), X - 0.05, 1.2, 2 * Z + 0.4, 55, K.slate),
    ],
    { on: [14] },
  );
  add(
    'Верх крыши',
    'Upper roof',
    0,
    [
      slope('front', course(10), 2.6, 4.2, 2 * X - 0.2, 14, K.slate2),
      slope('back', course(10), 2.6, 4.2, 2 * X - 0.2, 14, K.slate2),
      slope('left', course(10), 5.3, 4.6, 2 * Z - 0.8, 12, K.slate2),
      slope('right', course(10), 5.3, 4.6, 2 * Z - 0.8, 12, K.slate2),
    ],
    { on: [15] },
  );
  // The upper slopes leave a flat top of x in [-3, 3], z in [-0.5, 0.5] at 17.37: the deck
  // covers it with a small lip and the crest runs along it, both inside the roof's outline.
  add(
    'Конёк',
    'Roof ridge',
    0,
    [
      piece([0, course(10), 0], [mesh('deck', 'box', [0, 0.53, 0], [6.1, 0.14, 1.1], K.slate2)], 'roof top'),
      piece([0, course(10), 0], [mesh('crest', 'box', [0, 0.66, 0], [5.6, 0.12, 0.12], K.metal)], 'ridge crest'),
    ],
    { on: [16] },
  );
  add(
    'Дымовые трубы',
    'Chimneys',
    0,
    [-4, 4].map((x) =>
      piece(
        [x, course(10), 1.6],
        [
          mesh('stack', 'box', [0, 0.7, 0], [0.9, 2.0, 0.9], K.brick),
          mesh('cap', 'box', [0, 1.75, 0], [1.15, 0.18, 1.15], K.stone2),
        ],
        'chimney',
      ),
    ),
    { on: [16] },
  );
  const dormer = (x, face) => {
    const s = face === 'front' ? -1 : 1;
    return piece(
      [x, course(9), s * (Z - 0.35)],
      [
        mesh('body', 'box', [0, 0.15, 0], [1.3, 1.1, 1.0], K.stone),
        mesh('glass', 'box', [0, 0.1, s * 0.52], [0.8, 0.7, 0.1], K.glass),
        mesh('roof', 'box', [0, 0.8, 0], [1.6, 0.16, 1.3], K.slate2),
      ],
      `dormer ${face}`,
    );
  };
  add(
    'Слуховые окна',
    'Dormer windows',
    0,
    [dormer(-4.5, 'front'), dormer(0, 'front'), dormer(4.5, 'front'), dormer(-3, 'back'), dormer(3, 'back')],
    { on: [15] },
  );
  // The mansard's eaves run along x in [-8.3, 8.3] at z = +-5.29, height 15.37: each gutter
  // hangs just under and outside one, as long as it, and the down pipes drop from its front ends.
  const eave = 2 * X + 0.6,
    gutterZ = Z + 0.4;
  add(
    'Водостоки',
    'Gutters',
    0,
    [
      piece(
        [0, course(8), -gutterZ],
        [mesh('gutter', 'cylinder', [0, 0.42, 0], [0.2, eave, 0.2], K.metal, { euler: [0, 0, 90] })],
        'gutter front',
      ),
      piece(
        [0, course(8), gutterZ],
        [mesh('gutter', 'cylinder', [0, 0.42, 0], [0.2, eave, 0.2], K.metal, { euler: [0, 0, 90] })],
        'gutter back',
      ),
      ...[-1, 1].map((s) =>
        mesh('P', 'cylinder', [s * (eave / 2 - 0.1), course(4), -gutterZ], [0.14, 8.9, 0.14], K.metal, {
          comment: 'down pipe',
        }),
      ),
    ],
    { on: [13] },
  );
  add(
    'Флюгер',
    'Weather vane',
    0,
    [
      piece(
        [0, course(10), 0],
        [
          mesh('pole', 'cylinder', [0, 1.4, 0], [0.08, 1.8, 0.08], K.metal),
          mesh('ball', 'sphere', [0, 2.3, 0], [0.22, 0.22, 0.22], K.gold),
        ],
        'vane pole',
      ),
      piece(
        [0, course(10), 0],
        [
          mesh('arrow', 'box', [0, 2.0, 0], [1.2, 0.08, 0.08], K.copper),
          mesh('tail', 'box', [-0.55, 2.0, 0], [0.3, 0.35, 0.05], K.copper),
        ],
        'vane arrow',
      ),
    ],
    { on: [17], unlock: ['Сад', 'Garden'] },
  );

  // ---- flowers and furniture on the house, then the garage and the garden
  add(
    'Цветочные ящики',
    'Window boxes',
    1,
    [-5.4, -2.6, 2.6, 5.4].map((x) =>
      grow(
        piece(
          [x, course(0), -Z - 0.2],
          [
            mesh('box', 'box', [0, -0.2, 0], [1.5, 0.3, 0.35], K.wood),
            ...[-0.45, 0, 0.45].map((dx, k) =>
              mesh(`flower${k}`, 'sphere', [dx, 0.02, 0], [0.4, 0.3, 0.3], [COL.flower1, COL.flower2, COL.flower3][k]),
            ),
          ],
          'window box',
        ),
      ),
    ),
    { on: [3] },
  );
  add(
    'Цветы на балконе',
    'Balcony flowers',
    1,
    [-1.6, 0, 1.6].map((x) =>
      grow(
        piece(
          [x, course(3), -Z - 1.9],
          [
            mesh('pot', 'cylinder', [0, -0.13, 0], [0.5, 0.45, 0.5], '#c0643c'),
            mesh('plant', 'sphere', [0, 0.32, 0], [0.7, 0.6, 0.7], COL.leaf),
          ],
          'flower pot',
        ),
      ),
    ),
    { on: [9] },
  );
  add(
    'Фонари у входа',
    'Door lanterns',
    1,
    [-1.45, 1.45].map((x) =>
      grow(
        piece(
          [x, course(1), -Z - 0.15],
          [
            mesh('lantern', 'box', [0, 0.1, 0], [0.3, 0.45, 0.3], K.metal),
            mesh('light', 'sphere', [0, 0.1, -0.05], [0.22, 0.3, 0.22], COL.lamp, { render: { emissive: true } }),
          ],
          'wall lantern',
        ),
      ),
    ),
    { on: [4] },
  );
  const gx = 12.6; // garage centre
  add(
    'Гараж',
    'Garage',
    0,
    [
      mesh('P', 'box', [gx, GROUND + 0.5, 0], [6.4, 1, 6.4], COL.concrete, { comment: 'garage slab' }),
      ...[0, 1].flatMap((k) => [
        mesh('P', 'box', [gx, course(k), 3.0], [6.2, 1, 0.3], k ? K.brick2 : K.brick, { comment: 'garage back' }),
        mesh('P', 'box', [gx + 2.95, course(k), 0], [0.3, 1, 5.7], k ? K.brick2 : K.brick, { comment: 'garage right' }),
        mesh('P', 'box', [gx - 2.95, course(k), 0], [0.3, 1, 5.7], k ? K.brick2 : K.brick, { comment: 'garage left' }),
        mesh('P', 'box', [gx - 2.55, course(k), -3.0], [1.1, 1, 0.3], k ? K.brick2 : K.brick, {
          comment: 'garage pier',
        }),
        mesh('P', 'box', [gx + 2.55, course(k), -3.0], [1.1, 1, 0.3], k ? K.brick2 : K.brick, {
          comment: 'garage pier',
        }),
      ]),
    ],
    { on: [0] },
  );
  add(
    'Крыша гаража',
    'Garage roof and door',
    0,
    [
      piece([gx, course(1), 0], [mesh('roof', 'box', [0, 0.6, 0], [6.8, 0.3, 6.8], K.slate)], 'garage roof'),
      piece([gx, course(1), -3.05], [mesh('door', 'box', [0, -0.5, 0], [4.0, 1.95, 0.1], '#e8e4da')], 'garage door'),
    ],
    { on: [25] },
  );
  add(
    'Дорожки',
    'Drive and paths',
    0,
    [
      ...[-4.6, -6.6, -8.6, -10.6, -12.6].map((z) =>
        mesh('P', 'box', [gx, GROUND + 0.05, z], [4.4, 0.1, 1.9], K.gravel, { comment: 'drive slab' }),
      ),
      ...[-7.9, -9.4, -10.9, -12.4].map((z) =>
        mesh('P', 'box', [0, GROUND + 0.05, z], [2.0, 0.1, 1.3], COL.stone, { comment: 'path slab' }),
      ),
    ],
    { on: [25] },
  );
  const wall = (x, z, w, d) =>
    mesh('P', 'box', [x, GROUND + 0.5, z], [w, 1.0, d], '#a9a197', { comment: 'garden wall' });
  add('Каменная ограда', 'Stone wall', 0, [
    wall(-14, -14, 9.6, 0.5),
    wall(-5.9, -14, 6.6, 0.5),
    wall(5.93, -14, 6.85, 0.5),
    wall(18.2, -14, 5.6, 0.5),
    wall(-19, -2, 0.5, 24),
    wall(21, -2, 0.5, 24),
  ]);
  const post = (x) => mesh('P', 'box', [x, GROUND + 0.8, -14], [0.7, 1.6, 0.7], K.stone2, { comment: 'gate post' });
  add(
    'Ворота',
    'Gates',
    0,
    [
      post(-2.3),
      post(2.3),
      mesh('P', 'box', [0, GROUND + 0.65, -14], [3.9, 1.1, 0.1], K.metal, { comment: 'gate' }),
      post(9.7),
      post(15.5),
      mesh('P', 'box', [gx, GROUND + 0.65, -14], [5.1, 1.1, 0.1], K.metal, { comment: 'drive gate' }),
    ],
    { on: [28] },
  );
  add(
    'Терраса',
    'Terrace',
    0,
    [
      ...[-2.2, 0, 2.2].map((z) =>
        mesh('P', 'box', [-12, GROUND + 0.15, z], [6, 0.3, 2.2], K.deck, { comment: 'deck boards' }),
      ),
      mesh('P', 'box', [-8.7, GROUND + 0.1, 0], [0.6, 0.2, 3], K.deck, { comment: 'deck step' }),
    ],
    { on: [1] },
  );
  const chair = (x, z) =>
    group3d(
      'P',
      [x, GROUND, z],
      [
        mesh('seat', 'box', [0, 0.75, 0], [0.6, 0.08, 0.6], '#f4f1ea'),
        mesh('back', 'box', [0, 1.1, 0.27], [0.6, 0.6, 0.06], '#f4f1ea'),
        mesh('legs', 'box', [0, 0.5, 0], [0.5, 0.42, 0.5], K.metal),
      ],
      { comment: 'chair', scale: [1, 1, 1] },
    );
  add(
    'Садовая мебель',
    'Garden furniture',
    1,
    [
      group3d(
        'P',
        [-12, GROUND, 0],
        [
          mesh('top', 'cylinder', [0, 1.05, 0], [1.6, 0.08, 1.6], '#f4f1ea'),
          mesh('leg', 'cylinder', [0, 0.68, 0], [0.12, 0.7, 0.12], K.metal),
        ],
        { comment: 'table', scale: [1, 1, 1] },
      ),
      chair(-13.3, 0),
      chair(-10.7, 0),
      chair(-12, -1.3),
      chair(-12, 1.3),
      group3d(
        'P',
        [-12, GROUND, 0],
        [
          mesh('pole', 'cylinder', [0, 1.6, 0], [0.07, 2.6, 0.07], K.metal),
          mesh('shade', 'cone', [0, 2.9, 0], [3, 0.7, 3], '#e85d4a'),
        ],
        { comment: 'parasol', scale: [1, 1, 1] },
      ),
    ],
    { on: [30] },
  );
  const rng = mulberry(4242);
  add('Пруд', 'Pond', 0, [
    mesh('P', 'cylinder', [-11, GROUND + 0.04, -9], [6, 0.08, 4], K.water, { comment: 'water' }),
    ...Array.from({ length: 6 }, (_, k) => {
      const a = (k / 6) * Math.PI * 2;
      return mesh(
        'P',
        'sphere',
        [-11 + Math.cos(a) * 3.1, GROUND + 0.15, -9 + Math.sin(a) * 2.1],
        [0.9 + rng() * 0.4, 0.5, 0.8],
        '#9c978d',
        { comment: 'stone' },
      );
    }),
  ]);
  const bed = (x, z, c) =>
    grow(
      mesh('P', 'box', [x, GROUND + 0.15, z], [2.4, 0.3, 1.0], COL.soil, {
        comment: 'flower bed',
        children: [-0.75, 0, 0.75].map((dx, k) => mesh(`flower${k}`, 'sphere', [dx, 0.3, 0], [0.5, 0.45, 0.5], c)),
      }),
    );
  add('Клумбы', 'Flower beds', 1, [
    bed(-4.2, -7.6, COL.flower1),
    bed(4.2, -7.6, COL.flower2),
    bed(-4.2, -10.6, COL.flower3),
    bed(4.2, -10.6, COL.flower1),
    bed(-7, -6.2, COL.flower2),
    bed(7, -6.2, COL.flower3),
  ]);
  const hedge = (x, z, w, d) =>
    grow(mesh('P', 'box', [x, GROUND + 0.6, z], [w, 1.2, d], COL.leaf2, { comment: 'hedge' }));
  add(
    'Живая изгородь',
    'Hedges',
    1,
    [
      hedge(-14, -13.1, 9, 0.9),
      hedge(-5.9, -13.1, 6, 0.9),
      hedge(5.6, -13.1, 5.6, 0.9),
      hedge(-18.1, 0, 0.9, 12),
      hedge(20.1, 2, 0.9, 12),
    ],
    { on: [28] },
  );
  const lamp = (x, z) =>
    group3d(
      'P',
      [x, GROUND, z],
      [
        mesh('post', 'cylinder', [0, 1.0, 0], [0.16, 2.0, 0.16], K.metal),
        mesh('light', 'sphere', [0, 2.1, 0], [0.45, 0.45, 0.45], COL.lamp, { render: { emissive: true } }),
      ],
      { comment: 'garden lamp', scale: [1, 1, 1] },
    );
  add(
    'Садовые фонари',
    'Garden lamps',
    1,
    [lamp(-1.6, -8.6), lamp(1.6, -8.6), lamp(-1.6, -12), lamp(1.6, -12), lamp(gx - 2.6, -9), lamp(gx + 2.6, -9)],
    { on: [27] },
  );
  add('Деревья', 'Trees', 1, [
    tree(-16, 7, 3.2, 3.4, COL.leaf2, true),
    tree(17.5, 7.5, 3.6, 3.8, COL.leaf2, true),
    tree(-16.5, -9.5, 2.6, 3.6, COL.leaf),
    tree(18, -9, 2.8, 3.8, COL.leaf),
    tree(-7, 8.5, 3.0, 3.2, COL.leaf, false),
    tree(7, 8.5, 3.4, 3.0, COL.leaf2, true),
  ]);
  return G;
}

// The second house's surroundings: a country lane, a pine wood, a lake and far hills.
export function surroundings2() {
  const n = [];
  const rng = mulberry(2 * 7919);
  n.push(mesh('Lane', 'box', [0, GROUND + 0.02, -19], [120, 0.04, 6], '#7a7670'));
  n.push(mesh('Kerb', 'box', [0, GROUND + 0.06, -15.9], [120, 0.1, 0.3], '#d6d2c8'));
  n.push(mesh('Lawn', 'box', [1, GROUND + 0.01, -1.5], [40, 0.02, 25], '#86c863'));
  n.push(mesh('Lake', 'cylinder', [38, GROUND + 0.03, 30], [40, 0.04, 22], K.water));
  for (let t = 0; t < 22; ++t) {
    const ang = (t / 22) * Math.PI * 2 + rng() * 0.25;
    const rad = 30 + rng() * 14;
    const x = Math.cos(ang) * rad,
      z = Math.sin(ang) * rad + 8;
    if (z < -14 || (x > 22 && z > 14)) continue; // keep the lane, the front view and the lake clear
    const hgt = 2.4 + rng() * 2;
    n.push(
      mesh(`Pine${t}`, 'cylinder', [x, GROUND + hgt / 2, z], [0.6, hgt, 0.6], COL.trunk, {
        children: [mesh('crown', 'cone', [0, hgt / 2 + 2.4, 0], [3.6, 6, 3.6], rng() < 0.5 ? '#2f6e3a' : '#3b7f40')],
      }),
    );
  }
  for (let h = 0; h < 7; ++h) {
    const ang = Math.PI * (0.15 + (h / 6) * 0.7);
    n.push(
      mesh(
        `Hill${h}`,
        'sphere',
        [Math.cos(ang) * 120, GROUND - 6, Math.sin(ang) * 120],
        [70, 30 + rng() * 14, 50],
        h % 2 ? '#7fb865' : '#6fa95a',
      ),
    );
  }
  n.push(
    mesh('Mailbox2', 'box', [-4, GROUND + 1.1, -15.2], [0.5, 0.45, 0.7], '#c0392b', {
      children: [mesh('post', 'box', [0, -0.6, 0], [0.12, 1.0, 0.12], COL.wood)],
    }),
  );
  return group3d('Surroundings2', [0, 0, 0], n, { active: false, render: { merge: true } });
}
