// The first house (23 groups) and the small three-group house of the focused tests.
import { mesh, group3d, GROUND, COL } from './lib.mjs';

function wallCourse(y, color, tag) {
  // Front and back run the full width; the sides fit between them.
  return [
    mesh('P', 'box', [0, y, -4.35], [12, 1, 0.3], color, { comment: `${tag} front` }),
    mesh('P', 'box', [-5.85, y, 0], [0.3, 1, 8.4], color, { comment: `${tag} left` }),
    mesh('P', 'box', [5.85, y, 0], [0.3, 1, 8.4], color, { comment: `${tag} right` }),
    mesh('P', 'box', [0, y, 4.35], [12, 1, 0.3], color, { comment: `${tag} back` }),
  ];
}
function band(y, tag) {
  return [
    mesh('P', 'box', [0, y, -4.45], [12.4, 1, 0.5], COL.band, { comment: `${tag} front` }),
    mesh('P', 'box', [-5.95, y, 0], [0.5, 1, 8.4], COL.band, { comment: `${tag} left` }),
    mesh('P', 'box', [5.95, y, 0], [0.5, 1, 8.4], COL.band, { comment: `${tag} right` }),
    mesh('P', 'box', [0, y, 4.45], [12.4, 1, 0.5], COL.band, { comment: `${tag} back` }),
  ];
}
// A framed window on one face of the house; the glass sits just proud of the frame.
// The six windows of one storey: two at the front and back, one on each side.
function storeyWindows(y) {
  return [
    windowPiece('front', -3.5, y),
    windowPiece('front', 3.5, y),
    windowPiece('left', 0, y),
    windowPiece('right', 0, y),
    windowPiece('back', -3.5, y),
    windowPiece('back', 3.5, y),
  ];
}

function windowPiece(face, along, y, w = 1.8, h = 1.6) {
  const out = { front: [0, 0, -1], back: [0, 0, 1], left: [-1, 0, 0], right: [1, 0, 0] }[face];
  const sideways = face === 'left' || face === 'right';
  const pos = sideways ? [out[0] * 6.06, y, along] : [along, y, out[2] * 4.56];
  const frame = sideways ? [0.12, h, w] : [w, h, 0.12];
  const glass = sideways ? [0.12, h - 0.36, w - 0.36] : [w - 0.36, h - 0.36, 0.12];
  const sill = sideways ? [0.3, 0.12, w + 0.2] : [w + 0.2, 0.12, 0.3];
  return mesh('P', 'box', pos, frame, COL.frame, {
    comment: `window ${face}`,
    scale: [1, 1, 1],
    children: [
      mesh('glass', 'box', [out[0] * 0.02, 0, out[2] * 0.02], glass, COL.glass),
      mesh('sill', 'box', [out[0] * 0.08, -h / 2 - 0.04, out[2] * 0.08], sill, COL.frame),
    ],
  });
}
function tree(x, z, h, crown, color = COL.leaf) {
  // The piece is the trunk, centred at its middle; the crown is its child.
  return mesh('P', 'cylinder', [x, GROUND + h / 2, z], [0.5, h, 0.5], COL.trunk, {
    comment: 'tree',
    scale: [1, 1, 1],
    children: [mesh('crown', 'sphere', [0, h / 2 + crown * 0.4, 0], [crown, crown * 1.1, crown], color)],
  });
}
function gardenLamp(x, z) {
  return mesh('P', 'cylinder', [x, GROUND + 0.9, z], [0.16, 1.8, 0.16], COL.metal, {
    comment: 'garden lamp',
    scale: [1, 1, 1],
    children: [mesh('light', 'sphere', [0, 1.0, 0], [0.45, 0.45, 0.45], COL.lamp, { render: { emissive: true } })],
  });
}
// The gable: a rhombus (a square turned 45 degrees, squashed vertically by its parent's scale)
// whose lower half hides inside the side wall and whose upper half fills the roof's end.
function gable(side) {
  const x = side * 5.85;
  return group3d(
    'P',
    [x, 15.9, 0],
    [
      group3d(
        'shape',
        [0, -0.44, 0],
        [mesh('face', 'box', [0, 0, 0], [0.28, 6.364, 6.364], COL.wall2, { euler: [45, 0, 0] })],
        { scale: [1, 0.4, 1] },
      ),
    ],
    { comment: side < 0 ? 'gable left' : 'gable right' },
  );
}
// One roof strip: lower strips centre on y 15.9, upper strips on 16.9 (pitch atan(2/5)).
function roofStrip(front, left, upper) {
  const pitch = (Math.atan(2 / 5) * 180) / Math.PI;
  const zc = upper ? 1.25 : 3.75;
  const y = upper ? 16.9 : 15.9;
  const z = front ? -zc : zc;
  const euler = [front ? -pitch : pitch, 0, 0];
  return mesh('P', 'box', [left ? -3.3 : 3.3, y, z], [6.6, 0.25, 2.72], upper ? COL.roof2 : COL.roof, {
    euler,
    comment: `roof ${upper ? 'upper' : 'lower'} ${front ? 'front' : 'back'} ${left ? 'left' : 'right'}`,
  });
}

// Footprint x in [-6, 6], z in [-4.5, 4.5]; the front faces -z, towards the camera at start.
// Foundation 5.36..5.86; floor slab 5.86..6.36; storeys are 1-unit courses centred on 6.86,
// 7.86, ... so the courses hit the camera height table exactly.
export function house1Groups() {
  const G = [];
  const add = (ru, en, method, pieces, unlock) => G.push({ ru, en, method, pieces, unlock });
  const y0 = GROUND + 0.25; // foundation centre

  add(
    'Фундамент',
    'Foundation',
    0,
    [
      mesh('P', 'box', [0, y0, -4.4], [12.4, 0.5, 0.6], COL.concrete, { comment: 'footing front' }),
      mesh('P', 'box', [0, y0, 4.4], [12.4, 0.5, 0.6], COL.concrete, { comment: 'footing back' }),
      mesh('P', 'box', [-5.9, y0, 0], [0.6, 0.5, 8.2], COL.concrete, { comment: 'footing left' }),
      mesh('P', 'box', [5.9, y0, 0], [0.6, 0.5, 8.2], COL.concrete, { comment: 'footing right' }),
      mesh('P', 'box', [-2, y0, 0], [0.4, 0.5, 8.2], COL.concrete, { comment: 'inner footing' }),
      mesh('P', 'box', [2, y0, 0], [0.4, 0.5, 8.2], COL.concrete, { comment: 'inner footing' }),
    ],
    ['Первый этаж', 'Ground floor'],
  );
  add(
    'Пол первого этажа',
    'Ground floor slab',
    0,
    [-3, 0, 3].map((z) => mesh('P', 'box', [0, 6.11, z], [12.2, 0.5, 3.0], COL.slab, { comment: 'floor slab strip' })),
  );
  add(
    'Стены первого этажа',
    'Ground floor walls',
    0,
    [6.86, 7.86, 8.86].flatMap((y, k) => wallCourse(y, COL.wall, `course ${k + 1}`)),
  );
  add('Окна первого этажа', 'Ground floor windows', 1, storeyWindows(7.86));
  add(
    'Входная дверь',
    'Front door',
    0,
    [
      mesh('P', 'box', [0, GROUND + 0.25, -5.2], [2.6, 0.5, 1.2], COL.stone, { comment: 'porch step' }),
      mesh('P', 'box', [0, 7.36, -4.6], [1.5, 2.0, 0.14], COL.door, {
        comment: 'door',
        children: [mesh('handle', 'sphere', [0.5, -0.1, -0.1], [0.14, 0.14, 0.14], '#d4af37')],
      }),
      mesh('P', 'box', [0, 8.62, -5.1], [2.4, 0.16, 1.3], COL.roof2, { comment: 'door canopy' }),
      mesh('P', 'sphere', [1.2, 8.0, -4.7], [0.3, 0.3, 0.3], COL.lamp, {
        comment: 'door lamp',
        render: { emissive: true },
      }),
    ],
    ['Второй этаж', 'Upper floor'],
  );
  add('Перекрытие', 'Floor slab', 0, band(9.86, 'floor band'));
  add(
    'Стены второго этажа',
    'Upper floor walls',
    0,
    [10.86, 11.86, 12.86].flatMap((y, k) => wallCourse(y, COL.wall, `course ${k + 4}`)),
  );
  add('Окна второго этажа', 'Upper floor windows', 1, storeyWindows(11.86));
  add('Балкон', 'Balcony', 0, [
    mesh('P', 'box', [0, 10.23, -5.5], [4.2, 0.25, 1.9], COL.slab, { comment: 'balcony slab' }),
    mesh('P', 'box', [0, 11.36, -4.6], [1.3, 2.0, 0.14], COL.door, { comment: 'balcony door' }),
    mesh('P', 'box', [0, 10.81, -6.4], [4.2, 0.9, 0.08], COL.fence, { comment: 'rail front' }),
    mesh('P', 'box', [-2.06, 10.81, -5.5], [0.08, 0.9, 1.9], COL.fence, { comment: 'rail left' }),
    mesh('P', 'box', [2.06, 10.81, -5.5], [0.08, 0.9, 1.9], COL.fence, { comment: 'rail right' }),
  ]);
  add('Перекрытие мансарды', 'Attic floor', 0, band(13.86, 'attic band'), ['Крыша', 'Roof']);
  add('Стены мансарды', 'Attic walls', 0, [
    mesh('P', 'box', [0, 14.86, -4.35], [12, 1.2, 0.3], COL.wall2, { comment: 'knee wall front' }),
    mesh('P', 'box', [0, 14.86, 4.35], [12, 1.2, 0.3], COL.wall2, { comment: 'knee wall back' }),
    mesh('P', 'box', [-5.85, 14.86, 0], [0.3, 1.2, 8.4], COL.wall2, { comment: 'knee wall left' }),
    mesh('P', 'box', [5.85, 14.86, 0], [0.3, 1.2, 8.4], COL.wall2, { comment: 'knee wall right' }),
    gable(-1),
    gable(1),
  ]);
  add('Скаты крыши', 'Roof slopes', 0, [
    roofStrip(true, true, false),
    roofStrip(true, false, false),
    roofStrip(false, true, false),
    roofStrip(false, false, false),
  ]);
  add('Верх крыши', 'Upper roof', 0, [
    roofStrip(true, true, true),
    roofStrip(true, false, true),
    roofStrip(false, true, true),
    roofStrip(false, false, true),
  ]);
  add('Конёк и водостоки', 'Ridge and gutters', 0, [
    mesh('P', 'box', [0, 17.48, 0], [13.4, 0.3, 0.5], COL.ridge, { comment: 'ridge cap' }),
    mesh('P', 'cylinder', [0, 15.3, -5.05], [0.22, 13.2, 0.22], COL.metal, {
      euler: [0, 0, 90],
      comment: 'gutter front',
    }),
    mesh('P', 'cylinder', [0, 15.3, 5.05], [0.22, 13.2, 0.22], COL.metal, {
      euler: [0, 0, 90],
      comment: 'gutter back',
    }),
    mesh('P', 'cylinder', [-6.3, 10.3, -4.7], [0.16, 10.0, 0.16], COL.metal, { comment: 'down pipe left' }),
    mesh('P', 'cylinder', [6.3, 10.3, -4.7], [0.16, 10.0, 0.16], COL.metal, { comment: 'down pipe right' }),
  ]);
  add('Дымовая труба', 'Chimney', 0, [
    mesh('P', 'box', [3.2, 16.9, 1.6], [1.0, 1.2, 1.0], COL.brick, { comment: 'chimney base' }),
    mesh('P', 'box', [3.2, 17.95, 1.6], [1.0, 0.9, 1.0], COL.brick, { comment: 'chimney stack' }),
    mesh('P', 'box', [3.2, 18.5, 1.6], [1.3, 0.2, 1.3], COL.concrete, { comment: 'chimney cap' }),
  ]);
  add(
    'Мансардные окна',
    'Roof windows',
    1,
    [
      mesh('P', 'box', [-3.3, 15.95, -3.62], [1.6, 0.12, 1.3], COL.frame, {
        euler: [-21.8, 0, 0],
        scale: [1, 1, 1],
        comment: 'roof window',
        children: [mesh('glass', 'box', [0, 0.03, 0], [1.3, 0.1, 1.0], COL.glass)],
      }),
      mesh('P', 'box', [3.3, 15.95, -3.62], [1.6, 0.12, 1.3], COL.frame, {
        euler: [-21.8, 0, 0],
        scale: [1, 1, 1],
        comment: 'roof window',
        children: [mesh('glass', 'box', [0, 0.03, 0], [1.3, 0.1, 1.0], COL.glass)],
      }),
      mesh('P', 'box', [-3.3, 15.95, 3.62], [1.6, 0.12, 1.3], COL.frame, {
        euler: [21.8, 0, 0],
        scale: [1, 1, 1],
        comment: 'roof window',
        children: [mesh('glass', 'box', [0, 0.03, 0], [1.3, 0.1, 1.0], COL.glass)],
      }),
    ],
    ['Сад', 'Garden'],
  );
  add(
    'Дорожка',
    'Garden path',
    1,
    [-6.3, -7.5, -8.7, -9.9, -11.1, -12.3].map((z, k) =>
      mesh('P', 'box', [k % 2 ? 0.25 : -0.25, GROUND + 0.05, z], [1.6, 0.1, 0.9], COL.stone, {
        scale: [1, 1, 1],
        comment: 'path slab',
      }),
    ),
  );
  add('Забор', 'Fence', 1, [
    ...[-10, -6, -2].map((x) =>
      mesh('P', 'box', [x - 0.5, GROUND + 0.5, -13], [3.8, 1.0, 0.12], COL.fence, {
        scale: [1, 1, 1],
        comment: 'fence front',
      }),
    ),
    ...[3, 7, 11].map((x) =>
      mesh('P', 'box', [x - 0.5, GROUND + 0.5, -13], [3.8, 1.0, 0.12], COL.fence, {
        scale: [1, 1, 1],
        comment: 'fence front',
      }),
    ),
    mesh('P', 'box', [-12.4, GROUND + 0.5, -5], [0.12, 1.0, 16], COL.fence, {
      scale: [1, 1, 1],
      comment: 'fence left',
    }),
    mesh('P', 'box', [12.4, GROUND + 0.5, -5], [0.12, 1.0, 16], COL.fence, {
      scale: [1, 1, 1],
      comment: 'fence right',
    }),
  ]);
  add('Калитка', 'Garden gate', 1, [
    mesh('P', 'box', [-1.4, GROUND + 0.7, -13], [0.3, 1.4, 0.3], COL.wood, { scale: [1, 1, 1], comment: 'gate post' }),
    mesh('P', 'box', [1.4, GROUND + 0.7, -13], [0.3, 1.4, 0.3], COL.wood, { scale: [1, 1, 1], comment: 'gate post' }),
    mesh('P', 'box', [0, GROUND + 0.5, -13], [2.5, 0.9, 0.1], COL.wood, { scale: [1, 1, 1], comment: 'gate' }),
  ]);
  const bed = (x, z, color) =>
    mesh('P', 'box', [x, GROUND + 0.15, z], [2.2, 0.3, 1.0], COL.soil, {
      scale: [1, 1, 1],
      comment: 'flower bed',
      children: [-0.7, 0, 0.7].map((dx, k) => mesh(`flower${k}`, 'sphere', [dx, 0.3, 0], [0.45, 0.4, 0.45], color)),
    });
  add('Клумбы', 'Flower beds', 1, [
    bed(-4, -6.4, COL.flower1),
    bed(4, -6.4, COL.flower2),
    bed(-8, -9, COL.flower3),
    bed(8, -9, COL.flower1),
    bed(-8, 2, COL.flower2),
    bed(8, 2, COL.flower3),
  ]);
  add('Деревья', 'Trees', 1, [
    tree(-10, -9.5, 2.4, 3.2),
    tree(10, -9.5, 2.8, 3.6, COL.leaf2),
    tree(-10, 5, 3.0, 3.8, COL.leaf2),
    tree(10, 5.5, 2.6, 3.4),
  ]);
  add('Фонари', 'Garden lamps', 1, [
    gardenLamp(-1.5, -8),
    gardenLamp(1.5, -8),
    gardenLamp(-1.5, -11.5),
    gardenLamp(1.5, -11.5),
  ]);
  add('Скамейка и качели', 'Bench and swing', 1, [
    mesh('P', 'box', [-7.5, GROUND + 0.45, -4], [2.4, 0.15, 0.7], COL.wood, {
      scale: [1, 1, 1],
      comment: 'bench',
      children: [
        mesh('back', 'box', [0, 0.4, 0.3], [2.4, 0.6, 0.1], COL.wood),
        mesh('legs', 'box', [0, -0.25, 0], [2.0, 0.4, 0.5], COL.metal),
      ],
    }),
    mesh('P', 'box', [8, GROUND + 1.4, -3], [3.0, 0.15, 0.15], COL.wood, {
      scale: [1, 1, 1],
      comment: 'swing frame',
      children: [
        mesh('postL', 'box', [-1.4, -0.7, 0], [0.15, 1.4, 0.15], COL.wood),
        mesh('postR', 'box', [1.4, -0.7, 0], [0.15, 1.4, 0.15], COL.wood),
      ],
    }),
    mesh('P', 'box', [8, GROUND + 0.5, -3], [0.9, 0.08, 0.45], COL.roof, {
      scale: [1, 1, 1],
      comment: 'swing seat',
      children: [mesh('ropes', 'box', [0, 0.45, 0], [0.8, 0.9, 0.04], '#d9cbb0')],
    }),
  ]);
  // What each group stands on: its row stays locked until those groups are complete.
  const on = {
    1: [0],
    2: [1],
    3: [2],
    4: [2],
    5: [2],
    6: [5],
    7: [6],
    8: [5, 6],
    9: [6],
    10: [9],
    11: [10],
    12: [11],
    13: [12],
    14: [12],
    15: [11],
    18: [17],
    21: [16],
  };
  for (const [j, list] of Object.entries(on)) G[j].on = list;
  return G;
}

// The small first house for focused tests: a column of blocks whose heights walk the camera table.
export function smallGroups() {
  const block = (y, k) => mesh('P', 'box', [0, y, 0], [4, 0.9, 4], k % 2 ? COL.wall : COL.wall2, { scale: [1, 1, 1] });
  return [
    { ru: 'Фундамент', en: 'Foundation', method: 0, pieces: [block(6.86, 0)], unlock: ['Стены', 'Walls'] },
    { ru: 'Пол', en: 'Floor', method: 1, pieces: [6.87, 7.86].map(block), on: [0] },
    {
      ru: 'Стены',
      en: 'Walls',
      method: 0,
      on: [1],
      pieces: [8.86, 9.86, 10.86, 11.86, 12.86, 13.86, 14.86, 15.85, 15.86, 16.0, 16.8, 16.99].map(block),
    },
  ];
}
