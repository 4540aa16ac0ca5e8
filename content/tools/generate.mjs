#!/usr/bin/env node
// Writes the scene content of content/game and content/small. The JSON files are committed
// data; change them by changing this generator and running it:  node content/tools/generate.mjs
//
// Conventions the renderer relies on (see content/README.md):
//  - a node with a "transform" part is 3D (left-handed, y up, z forward), any other node is DOM;
//  - "render.mesh" {shape, size, color} draws a mesh centred on the node's origin;
//  - UI coordinates are a 1080x1920 portrait reference canvas; layout is CSS in "render.style".
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { addHouses } from './ui_houses.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');

// ---------------------------------------------------------------- small helpers

// Positions are written with 4 decimals at most so the table heights (6.86, 15.9, ...) come out
// as the exact decimal literals the camera table compares against.
const r4 = (v) => Math.round(v * 1e4) / 1e4;
const vec = (v) => v.map(r4);

function node(name, parts = {}, children) {
    const n = { name, ...parts };
    if (children && children.length) n.children = children;
    return n;
}

// ---- 3D
function mesh(name, shape, pos, size, color, extra = {}) {
    const { euler, scale, active, comment, children, render } = extra;
    const t = { position: vec(pos) };
    if (euler) t.euler = vec(euler);
    if (scale) t.scale = vec(scale);
    const n = { name };
    if (comment) n.comment = comment;
    if (active !== undefined) n.active = active;
    n.transform = t;
    n.render = { mesh: { shape, size: vec(size), color }, ...(render || {}) };
    if (children && children.length) n.children = children;
    return n;
}
function group3d(name, pos = [0, 0, 0], children = [], extra = {}) {
    const n = { name };
    if (extra.comment) n.comment = extra.comment;
    if (extra.active !== undefined) n.active = extra.active;
    n.transform = { position: vec(pos) };
    if (extra.euler) n.transform.euler = vec(extra.euler);
    if (extra.scale) n.transform.scale = vec(extra.scale);
    if (extra.render) n.render = extra.render;
    if (children.length) n.children = children;
    return n;
}

// ---- DOM UI
function ui(name, style, children = [], extra = {}) {
    const n = { name };
    if (extra.comment) n.comment = extra.comment;
    if (extra.active !== undefined) n.active = extra.active;
    for (const part of ['label', 'button', 'slider', 'image', 'animator', 'rect', 'scroll', 'sound']) {
        if (extra[part]) n[part] = extra[part];
    }
    const render = { ...(extra.render || {}) };
    if (style) render.style = style;
    if (extra.cls) render.class = extra.cls;
    if (Object.keys(render).length) n.render = render;
    if (children.length) n.children = children;
    return n;
}
function label(name, text, fontSize, style = '', extra = {}) {
    return ui(name, style, extra.children || [], { ...extra, label: { text, fontSize }, cls: extra.cls || 'label' });
}
function button(name, style, children = [], extra = {}) {
    const b = {};
    if (extra.click) b.click = extra.click;
    if (extra.arg !== undefined) b.arg = extra.arg;
    if (extra.interactable !== undefined) b.interactable = extra.interactable;
    return ui(name, style, children, { ...extra, button: b, cls: extra.cls || 'button' });
}
// A button whose caption is its own label part.
function textButton(name, text, fontSize, style, extra = {}) {
    return button(name, style, [], { ...extra, label: { text, fontSize } });
}

const C = {
    panel: 'rgba(24,34,58,0.82)',
    cream: '#f6f0e4',
    ink: '#3a2f25',
    green: '#4caf50',
    orange: '#ff9f1c',
    blue: '#2f80ed',
    gem: '#38c6f4',
};
const coinIcon = (name) =>
    ui(name, 'width:1.3em;height:1.3em;flex:0 0 auto;border-radius:50%;background:radial-gradient(circle at 35% 35%,#fff3a6,#f5b700 60%,#c98a00);box-shadow:0 0 0 0.12em #a86f00 inset', [], { cls: 'icon icon-coin' });
const gemIcon = (name) =>
    ui(name, 'width:1.2em;height:1.2em;flex:0 0 auto;transform:rotate(45deg);border-radius:0.2em;background:linear-gradient(135deg,#b8f3ff,#38c6f4 55%,#1479b8)', [], { cls: 'icon icon-gem' });
const windowBack = 'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;background:rgba(0,0,0,0.55);z-index:40';
const windowCard = 'width:84%;max-height:80%;display:flex;flex-direction:column;align-items:center;gap:3vmin;padding:6vmin 5vmin;border-radius:4vmin;background:#fffaf0;color:#3a2f25;box-shadow:0 1vmin 4vmin rgba(0,0,0,0.4)';
const bigButton = (bg) => `display:flex;align-items:center;justify-content:center;gap:2vmin;min-width:50%;padding:2.5vmin 5vmin;border-radius:3vmin;background:${bg};color:#fff;font-weight:700;text-align:center;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25)`;

// ---------------------------------------------------------------- economy

// First price 100, three times dearer per group for the first groups, then a gentler climb so
// the last groups of the first house stay in the tens of millions (the second house costs 40M).
function groupPrice(i) {
    const p = 100 * Math.pow(3, Math.min(i, 4)) * Math.pow(1.6, Math.max(i - 4, 0));
    return nice(p);
}
// Two significant digits, so prices read like prices.
function nice(v) {
    if (v < 100) return Math.max(1, Math.round(v));
    const mag = Math.pow(10, Math.floor(Math.log10(v)) - 1);
    return Math.round(v / mag) * mag;
}
function economy(i, pieces) {
    const cost = groupPrice(i);
    const start = Math.max(1, Math.round(cost / 50));
    const dop = r4(start / 4);
    // Long groups grow their price more slowly, so their last piece is not absurdly dear.
    const procent = pieces >= 10 ? 1.12 : pieces >= 6 ? 1.15 : pieces >= 3 ? 1.18 : 1.2;
    const boost = [2, 4, 8, 16, 32].map((k) => Math.min(2000000000, nice(cost * k)));
    return { Cost: cost, StartFixedCost: start, FixedDop: dop, ProcentCost: procent, BoostCostBox: boost };
}

// ---------------------------------------------------------------- first house

// Footprint x in [-6, 6], z in [-4.5, 4.5]; the front faces -z, towards the camera at start.
// Terrain top 5.36; foundation 5.36..5.86; floor slab 5.86..6.36; storeys are 1-unit courses
// centred on 6.86, 7.86, ... so the courses hit the camera height table exactly.
const GROUND = 5.36;
const COL = {
    concrete: '#9b9b96', slab: '#c9c3b6', wall: '#efe3c8', wall2: '#e9d8b4', band: '#d8d0c0',
    frame: '#fbfbf7', glass: '#7fb8dc', door: '#8a5a36', roof: '#b5462f', roof2: '#9e3b27',
    ridge: '#6e2a1d', brick: '#a8553a', metal: '#5a5f66', wood: '#a0713f', stone: '#b9b4a8',
    leaf: '#4f9a3c', leaf2: '#3d7f2f', trunk: '#7a5230', soil: '#6b4a2e', lamp: '#fff3b0',
    flower1: '#f25f7a', flower2: '#ffd23f', flower3: '#b57cf2', fence: '#f4f1ea',
};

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
        windowPiece('front', -3.5, y), windowPiece('front', 3.5, y),
        windowPiece('left', 0, y), windowPiece('right', 0, y),
        windowPiece('back', -3.5, y), windowPiece('back', 3.5, y),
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
        comment: 'tree', scale: [1, 1, 1],
        children: [mesh('crown', 'sphere', [0, h / 2 + crown * 0.4, 0], [crown, crown * 1.1, crown], color)],
    });
}
function gardenLamp(x, z) {
    return mesh('P', 'cylinder', [x, GROUND + 0.9, z], [0.16, 1.8, 0.16], COL.metal, {
        comment: 'garden lamp', scale: [1, 1, 1],
        children: [mesh('light', 'sphere', [0, 1.0, 0], [0.45, 0.45, 0.45], COL.lamp, { render: { emissive: true } })],
    });
}
// The gable: a rhombus (a square turned 45 degrees, squashed vertically by its parent's scale)
// whose lower half hides inside the side wall and whose upper half fills the roof's end.
function gable(side) {
    const x = side * 5.85;
    return group3d('P', [x, 15.9, 0], [
        group3d('shape', [0, -0.44, 0], [
            mesh('face', 'box', [0, 0, 0], [0.28, 6.364, 6.364], COL.wall2, { euler: [45, 0, 0] }),
        ], { scale: [1, 0.4, 1] }),
    ], { comment: side < 0 ? 'gable left' : 'gable right' });
}
// One roof strip: lower strips centre on y 15.9, upper strips on 16.9 (pitch atan(2/5)).
function roofStrip(front, left, upper) {
    const pitch = (Math.atan(2 / 5) * 180) / Math.PI;
    const zc = upper ? 1.25 : 3.75;
    const y = upper ? 16.9 : 15.9;
    const z = front ? -zc : zc;
    const euler = [front ? -pitch : pitch, 0, 0];
    return mesh('P', 'box', [left ? -3.3 : 3.3, y, z], [6.6, 0.25, 2.72], upper ? COL.roof2 : COL.roof, {
        euler, comment: `roof ${upper ? 'upper' : 'lower'} ${front ? 'front' : 'back'} ${left ? 'left' : 'right'}`,
    });
}

function house1Groups() {
    const G = [];
    const add = (ru, en, method, pieces, unlock) => G.push({ ru, en, method, pieces, unlock });
    const y0 = GROUND + 0.25; // foundation centre

    add('Фундамент', 'Foundation', 0, [
        mesh('P', 'box', [0, y0, -4.4], [12.4, 0.5, 0.6], COL.concrete, { comment: 'footing front' }),
        mesh('P', 'box', [0, y0, 4.4], [12.4, 0.5, 0.6], COL.concrete, { comment: 'footing back' }),
        mesh('P', 'box', [-5.9, y0, 0], [0.6, 0.5, 8.2], COL.concrete, { comment: 'footing left' }),
        mesh('P', 'box', [5.9, y0, 0], [0.6, 0.5, 8.2], COL.concrete, { comment: 'footing right' }),
        mesh('P', 'box', [-2, y0, 0], [0.4, 0.5, 8.2], COL.concrete, { comment: 'inner footing' }),
        mesh('P', 'box', [2, y0, 0], [0.4, 0.5, 8.2], COL.concrete, { comment: 'inner footing' }),
    ], ['Первый этаж', 'Ground floor']);
    add('Пол первого этажа', 'Ground floor slab', 0, [-3, 0, 3].map((z) =>
        mesh('P', 'box', [0, 6.11, z], [12.2, 0.5, 3.0], COL.slab, { comment: 'floor slab strip' })));
    add('Стены первого этажа', 'Ground floor walls', 0,
        [6.86, 7.86, 8.86].flatMap((y, k) => wallCourse(y, COL.wall, `course ${k + 1}`)));
    add('Окна первого этажа', 'Ground floor windows', 1, storeyWindows(7.86));
    add('Входная дверь', 'Front door', 0, [
        mesh('P', 'box', [0, GROUND + 0.25, -5.2], [2.6, 0.5, 1.2], COL.stone, { comment: 'porch step' }),
        mesh('P', 'box', [0, 7.36, -4.6], [1.5, 2.0, 0.14], COL.door, {
            comment: 'door', children: [mesh('handle', 'sphere', [0.5, -0.1, -0.1], [0.14, 0.14, 0.14], '#d4af37')],
        }),
        mesh('P', 'box', [0, 8.62, -5.1], [2.4, 0.16, 1.3], COL.roof2, { comment: 'door canopy' }),
        mesh('P', 'sphere', [1.2, 8.0, -4.7], [0.3, 0.3, 0.3], COL.lamp, { comment: 'door lamp', render: { emissive: true } }),
    ], ['Второй этаж', 'Upper floor']);
    add('Перекрытие', 'Floor slab', 0, band(9.86, 'floor band'));
    add('Стены второго этажа', 'Upper floor walls', 0,
        [10.86, 11.86, 12.86].flatMap((y, k) => wallCourse(y, COL.wall, `course ${k + 4}`)));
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
        gable(-1), gable(1),
    ]);
    add('Скаты крыши', 'Roof slopes', 0, [
        roofStrip(true, true, false), roofStrip(true, false, false),
        roofStrip(false, true, false), roofStrip(false, false, false),
    ]);
    add('Верх крыши', 'Upper roof', 0, [
        roofStrip(true, true, true), roofStrip(true, false, true),
        roofStrip(false, true, true), roofStrip(false, false, true),
    ]);
    add('Конёк и водостоки', 'Ridge and gutters', 0, [
        mesh('P', 'box', [0, 17.48, 0], [13.4, 0.3, 0.5], COL.ridge, { comment: 'ridge cap' }),
        mesh('P', 'cylinder', [0, 15.3, -5.05], [0.22, 13.2, 0.22], COL.metal, { euler: [0, 0, 90], comment: 'gutter front' }),
        mesh('P', 'cylinder', [0, 15.3, 5.05], [0.22, 13.2, 0.22], COL.metal, { euler: [0, 0, 90], comment: 'gutter back' }),
        mesh('P', 'cylinder', [-6.3, 10.3, -4.7], [0.16, 10.0, 0.16], COL.metal, { comment: 'down pipe left' }),
        mesh('P', 'cylinder', [6.3, 10.3, -4.7], [0.16, 10.0, 0.16], COL.metal, { comment: 'down pipe right' }),
    ]);
    add('Дымовая труба', 'Chimney', 0, [
        mesh('P', 'box', [3.2, 16.9, 1.6], [1.0, 1.2, 1.0], COL.brick, { comment: 'chimney base' }),
        mesh('P', 'box', [3.2, 17.95, 1.6], [1.0, 0.9, 1.0], COL.brick, { comment: 'chimney stack' }),
        mesh('P', 'box', [3.2, 18.5, 1.6], [1.3, 0.2, 1.3], COL.concrete, { comment: 'chimney cap' }),
    ]);
    add('Мансардные окна', 'Roof windows', 1, [
        mesh('P', 'box', [-3.3, 15.95, -3.62], [1.6, 0.12, 1.3], COL.frame, {
            euler: [-21.8, 0, 0], scale: [1, 1, 1], comment: 'roof window',
            children: [mesh('glass', 'box', [0, 0.03, 0], [1.3, 0.1, 1.0], COL.glass)],
        }),
        mesh('P', 'box', [3.3, 15.95, -3.62], [1.6, 0.12, 1.3], COL.frame, {
            euler: [-21.8, 0, 0], scale: [1, 1, 1], comment: 'roof window',
            children: [mesh('glass', 'box', [0, 0.03, 0], [1.3, 0.1, 1.0], COL.glass)],
        }),
        mesh('P', 'box', [-3.3, 15.95, 3.62], [1.6, 0.12, 1.3], COL.frame, {
            euler: [21.8, 0, 0], scale: [1, 1, 1], comment: 'roof window',
            children: [mesh('glass', 'box', [0, 0.03, 0], [1.3, 0.1, 1.0], COL.glass)],
        }),
    ], ['Сад', 'Garden']);
    add('Дорожка', 'Garden path', 1, [-6.3, -7.5, -8.7, -9.9, -11.1, -12.3].map((z, k) =>
        mesh('P', 'box', [k % 2 ? 0.25 : -0.25, GROUND + 0.05, z], [1.6, 0.1, 0.9], COL.stone, { scale: [1, 1, 1], comment: 'path slab' })));
    add('Забор', 'Fence', 1, [
        ...[-10, -6, -2].map((x) => mesh('P', 'box', [x - 0.5, GROUND + 0.5, -13], [3.8, 1.0, 0.12], COL.fence, { scale: [1, 1, 1], comment: 'fence front' })),
        ...[3, 7, 11].map((x) => mesh('P', 'box', [x - 0.5, GROUND + 0.5, -13], [3.8, 1.0, 0.12], COL.fence, { scale: [1, 1, 1], comment: 'fence front' })),
        mesh('P', 'box', [-12.4, GROUND + 0.5, -5], [0.12, 1.0, 16], COL.fence, { scale: [1, 1, 1], comment: 'fence left' }),
        mesh('P', 'box', [12.4, GROUND + 0.5, -5], [0.12, 1.0, 16], COL.fence, { scale: [1, 1, 1], comment: 'fence right' }),
    ]);
    add('Калитка', 'Garden gate', 1, [
        mesh('P', 'box', [-1.4, GROUND + 0.7, -13], [0.3, 1.4, 0.3], COL.wood, { scale: [1, 1, 1], comment: 'gate post' }),
        mesh('P', 'box', [1.4, GROUND + 0.7, -13], [0.3, 1.4, 0.3], COL.wood, { scale: [1, 1, 1], comment: 'gate post' }),
        mesh('P', 'box', [0, GROUND + 0.5, -13], [2.5, 0.9, 0.1], COL.wood, { scale: [1, 1, 1], comment: 'gate' }),
    ]);
    const bed = (x, z, color) => mesh('P', 'box', [x, GROUND + 0.15, z], [2.2, 0.3, 1.0], COL.soil, {
        scale: [1, 1, 1], comment: 'flower bed',
        children: [-0.7, 0, 0.7].map((dx, k) => mesh(`flower${k}`, 'sphere', [dx, 0.3, 0], [0.45, 0.4, 0.45], color)),
    });
    add('Клумбы', 'Flower beds', 1, [
        bed(-4, -6.4, COL.flower1), bed(4, -6.4, COL.flower2), bed(-8, -9, COL.flower3),
        bed(8, -9, COL.flower1), bed(-8, 2, COL.flower2), bed(8, 2, COL.flower3),
    ]);
    add('Деревья', 'Trees', 1, [
        tree(-10, -9.5, 2.4, 3.2), tree(10, -9.5, 2.8, 3.6, COL.leaf2), tree(-10, 5, 3.0, 3.8, COL.leaf2), tree(10, 5.5, 2.6, 3.4),
    ]);
    add('Фонари', 'Garden lamps', 1, [gardenLamp(-1.5, -8), gardenLamp(1.5, -8), gardenLamp(-1.5, -11.5), gardenLamp(1.5, -11.5)]);
    add('Скамейка и качели', 'Bench and swing', 1, [
        mesh('P', 'box', [-7.5, GROUND + 0.45, -4], [2.4, 0.15, 0.7], COL.wood, {
            scale: [1, 1, 1], comment: 'bench',
            children: [
                mesh('back', 'box', [0, 0.4, 0.3], [2.4, 0.6, 0.1], COL.wood),
                mesh('legs', 'box', [0, -0.25, 0], [2.0, 0.4, 0.5], COL.metal),
            ],
        }),
        mesh('P', 'box', [8, GROUND + 1.4, -3], [3.0, 0.15, 0.15], COL.wood, {
            scale: [1, 1, 1], comment: 'swing frame',
            children: [
                mesh('postL', 'box', [-1.4, -0.7, 0], [0.15, 1.4, 0.15], COL.wood),
                mesh('postR', 'box', [1.4, -0.7, 0], [0.15, 1.4, 0.15], COL.wood),
            ],
        }),
        mesh('P', 'box', [8, GROUND + 0.5, -3], [0.9, 0.08, 0.45], COL.roof, {
            scale: [1, 1, 1], comment: 'swing seat',
            children: [mesh('ropes', 'box', [0, 0.45, 0], [0.8, 0.9, 0.04], '#d9cbb0')],
        }),
    ]);
    return G;
}

// The small first house for focused tests: a column of blocks whose heights walk the camera table.
function smallGroups() {
    const block = (y, k) => mesh('P', 'box', [0, y, 0], [4, 0.9, 4], k % 2 ? COL.wall : COL.wall2, { scale: [1, 1, 1] });
    return [
        { ru: 'Фундамент', en: 'Foundation', method: 0, pieces: [block(6.86, 0)], unlock: ['Стены', 'Walls'] },
        { ru: 'Пол', en: 'Floor', method: 1, pieces: [6.87, 7.86].map(block) },
        {
            ru: 'Стены', en: 'Walls', method: 0,
            pieces: [8.86, 9.86, 10.86, 11.86, 12.86, 13.86, 14.86, 15.85, 15.86, 16.0, 16.8, 16.99].map(block),
        },
    ];
}

// ---------------------------------------------------------------- house nodes and records

const F = (field, h, i) => `${field}_${h}_${i}`; // UI node of a group's field: "Cost_Text_1_4"

// Pieces are named P0..Pn inside House<h>/G<i>, children inside a piece keep their own names.
function houseNode(h, groups, extras) {
    const gnodes = [];
    groups.forEach((g, i) => {
        const pieces = g.pieces.map((p, k) => ({ ...p, name: `P${k}`, active: false }));
        gnodes.push(group3d(`G${i}`, [0, 0, 0], pieces, { comment: `${g.en}` }));
        // The optimised twin: the same pieces, all shown, under one node the renderer may merge.
        const twin = g.pieces.map((p, k) => ({ ...p, name: `P${k}` }));
        gnodes.push(group3d(`G${i}Opt`, [0, 0, 0], twin, { active: false, render: { merge: true }, comment: `${g.en}, optimised` }));
    });
    return group3d(`House${h}`, [0, 0, 0], [...extras, ...gnodes], { active: h === 1 });
}

function groupRecords(h, groups) {
    return groups.map((g, i) => {
        const e = economy(i, g.pieces.length);
        const rec = {
            NameGroup: g.ru,
            NameGroup_ENG: g.en,
            GroupIndex: i,
            ...e,
            UnlockNameRU: g.unlock ? g.unlock[0] : '',
            UnlockNameEng: g.unlock ? g.unlock[1] : '',
            BuildObjectBox: g.pieces.map((_, k) => `House${h}/G${i}/P${k}`),
            GroupName_Text: F('GroupName_Text', h, i),
            GroupName_Full_Text: F('GroupName_Full_Text', h, i),
            FixedCost_Text: F('FixedCost_Text', h, i),
            ProgressSlider: F('ProgressSlider', h, i),
            Slider_Text: F('Slider_Text', h, i),
            Buy_Button: { node: F('Buy_Button', h, i), MainImage: F('Buy_Button', h, i), EnabledSprite: 'build_on', DisabledSprite: 'build_off', BuildMetod: g.method },
            Cost_Text: F('Cost_Text', h, i),
            ButtonPanel: F('ButtonPanel', h, i),
            FullButtonPanel: F('FullButtonPanel', h, i),
            LockButton: i === 0 ? [F('LockButton', h, i)] : [],
            LockButtonCost_Text: i === 0 ? [F('LockButtonCost_Text', h, i)] : [],
            BoostButton: F('BoostButton', h, i),
            BoostName_Text: F('BoostName_Text', h, i),
            FixedBoostCost_Text: F('FixedBoostCost_Text', h, i),
            BoostSlider: F('BoostSlider', h, i),
            BoostUpgradeButton: F('BoostUpgradeButton', h, i),
            BoostCostPanel: F('BoostCostPanel', h, i),
            BoostCost_Text: F('BoostCost_Text', h, i),
            BoostFreePanel: F('BoostFreePanel', h, i),
            BoostProcent_Text: F('BoostProcent_Text', h, i),
            BoostFullText: F('BoostFullText', h, i),
            OptimizeOff_Object: [`House${h}/G${i}`],
            OptimizeOn_Object: [`House${h}/G${i}Opt`],
        };
        return rec;
    });
}

// ---------------------------------------------------------------- UI

function buildRow(h, i, g) {
    const e = economy(i, g.pieces.length);
    const row = 'position:relative;display:flex;align-items:center;gap:2%;margin:1.2% 2%;padding:2% 3%;min-height:9vmax;border-radius:2.5vmin;background:#fffdf7;box-shadow:0 0.5vmin 1.2vmin rgba(0,0,0,0.12)';
    const children = [
        ui(F('ButtonPanel', h, i), 'display:flex;align-items:center;gap:3%;width:100%', [
            ui(`Info_${h}_${i}`, 'flex:1 1 auto;display:flex;flex-direction:column;gap:0.6vmin;min-width:0', [
                label(F('GroupName_Text', h, i), g.en, 46, 'font-weight:700;color:#3a2f25;white-space:nowrap;overflow:hidden;text-overflow:ellipsis'),
                ui(`Income_${h}_${i}`, 'display:flex;align-items:center;gap:1.5%;color:#2e7d32', [
                    coinIcon(`IncomeIcon_${h}_${i}`),
                    label(F('FixedCost_Text', h, i), `${e.StartFixedCost} / sec`, 40, 'font-weight:600'),
                ]),
                ui(`Progress_${h}_${i}`, 'position:relative;display:flex;align-items:center', [
                    ui(F('ProgressSlider', h, i), 'flex:1;height:3.4vmin;border-radius:1.7vmin;background:#e3dccd;overflow:hidden', [], {
                        slider: { value: 0, max: g.pieces.length }, cls: 'slider', render: { fill: '#ffb627' },
                    }),
                    label(F('Slider_Text', h, i), `0 / ${g.pieces.length}`, 34, 'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;color:#3a2f25;font-weight:600'),
                ]),
            ]),
            ui(F('Buy_Button', h, i), 'flex:0 0 30%;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:0.5vmin;padding:2% 0;border-radius:2.5vmin;color:#fff;font-weight:700;touch-action:none', [
                label(`BuildCaption_${h}_${i}`, 'BUILD', 34, 'opacity:0.9'),
                ui(`Price_${h}_${i}`, 'display:flex;align-items:center;gap:6%', [
                    coinIcon(`PriceIcon_${h}_${i}`),
                    label(F('Cost_Text', h, i), String(e.Cost), 59, ''),
                ]),
            ], {
                button: {}, image: { sprite: 'build_on' }, cls: 'button build-button',
                render: { pointer: true, sprites: { build_on: 'background:#4caf50', build_off: 'background:#a5a5a5' } },
            }),
        ]),
        ui(F('FullButtonPanel', h, i), 'display:flex;align-items:center;justify-content:space-between;width:100%', [
            label(F('GroupName_Full_Text', h, i), g.en, 46, 'font-weight:700;color:#3a2f25'),
            label(`Built_${h}_${i}`, 'BUILT', 36, 'color:#2e7d32;font-weight:700'),
        ], { active: false }),
    ];
    if (i === 0) {
        children.push(ui(F('LockButton', h, i), 'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;gap:2%;border-radius:2.5vmin;background:rgba(40,40,40,0.75);color:#fff', [
            label(`LockCaption_${h}_${i}`, 'LOCKED', 40, 'font-weight:700'),
            label(F('LockButtonCost_Text', h, i), String(e.Cost), 59, ''),
        ], { active: false, cls: 'lock' }));
    }
    return ui(`BuildRow_${h}_${i}`, row, children, { cls: 'build-row' });
}

function boostRow(h, i, g) {
    const e = economy(i, g.pieces.length);
    const row = 'display:flex;align-items:center;gap:2%;margin:1.2% 2%;padding:2% 3%;border-radius:2.5vmin;background:#fffdf7;box-shadow:0 0.5vmin 1.2vmin rgba(0,0,0,0.12)';
    return ui(F('BoostButton', h, i), row, [
        ui(`BoostInfo_${h}_${i}`, 'flex:1 1 auto;display:flex;flex-direction:column;gap:0.6vmin;min-width:0;color:#3a2f25', [
            label(F('BoostName_Text', h, i), `Boost from: ${g.en}`, 40, 'font-weight:700'),
            label(F('FixedBoostCost_Text', h, i), 'Current income is 0', 34, 'color:#2e7d32'),
            ui(F('BoostSlider', h, i), 'height:3vmin;border-radius:1.5vmin;background:#e3dccd;overflow:hidden', [], {
                slider: { value: 0, max: 10 }, cls: 'slider', render: { fill: '#38c6f4' },
            }),
            label(F('BoostProcent_Text', h, i), '5% More', 34, 'color:#1479b8;font-weight:600'),
        ]),
        button(F('BoostUpgradeButton', h, i), 'flex:0 0 30%;display:flex;flex-direction:column;align-items:center;gap:0.5vmin;padding:2% 0;border-radius:2.5vmin;background:#2f80ed;color:#fff;font-weight:700', [
            ui(F('BoostCostPanel', h, i), 'display:flex;align-items:center;gap:6%', [
                coinIcon(`BoostCostIcon_${h}_${i}`),
                label(F('BoostCost_Text', h, i), String(e.BoostCostBox[0]), 59, ''),
            ]),
            ui(F('BoostFreePanel', h, i), 'display:flex;align-items:center;gap:4%', [
                label(`BoostFreeCaption_${h}_${i}`, '▶ FREE', 44, ''),
            ], { active: false }),
        ]),
        label(F('BoostFullText', h, i), 'MAX', 44, 'flex:0 0 30%;text-align:center;color:#2e7d32;font-weight:800', { active: false }),
    ], { active: false, cls: 'boost-row' });
}

// The shared upgrade rows at the head of the boost list: tap income, offline income, offline time.
function sharedBoostRows() {
    const row = 'display:flex;align-items:center;gap:2%;margin:1.2% 2%;padding:2% 3%;border-radius:2.5vmin;background:#fff4de;box-shadow:0 0.5vmin 1.2vmin rgba(0,0,0,0.12);color:#3a2f25';
    const one = (panel, buttonName, title, textName) => ui(panel, row, [
        label(`${panel}Title`, title, 42, 'flex:1 1 auto;font-weight:700'),
        button(buttonName, 'flex:0 0 30%;display:flex;justify-content:center;padding:2.5% 0;border-radius:2.5vmin;background:#ff9f1c;color:#fff;font-weight:700', [
            label(textName, 'Upgrade', 44, ''),
        ]),
    ], { cls: 'boost-row shared' });
    return [
        one('TapBoostPanel', 'TapBoostButton', 'Coins per tap', 'UpgradeTextBox1'),
        one('OfflineDohodBoostPanel', 'OfflineDohodBoostButton', 'Offline income limit', 'UpgradeTextBox2'),
        one('OfflineTimeBoostPanel', 'OfflineTimeBoostButton', 'Offline time', 'UpgradeTextBox3'),
    ];
}

// "FREE" captions in both languages; the game shows the Russian one on Russian devices.
function freePair(k, style = '') {
    return [
        label(`FreeTextRU${k}`, 'БЕСПЛАТНО', 40, style, { active: false }),
        label(`FreeTextENG${k}`, 'FREE', 40, style),
    ];
}

function uiTree(groups) {
    const h1 = groups;
    const topBar = ui('HightPanel', 'flex:0 0 auto;display:flex;align-items:center;justify-content:space-between;gap:2%;padding:calc(env(safe-area-inset-top) + 1.5%) 3% 1.5%;background:rgba(24,34,58,0.82);color:#fff;font-weight:700;z-index:5', [
        ui('MoneyPanel', 'display:flex;flex-direction:column;gap:0.3vmin;min-width:0', [
            ui('MoneyLine', 'display:flex;align-items:center;gap:2vmin', [coinIcon('CoinIcon'), label('Money_Text', '600', 60, '')]),
            ui('IncomeLine', 'display:flex;align-items:center;gap:2vmin;opacity:0.9', [
                label('FixedMoney_Text', '1 / sec', 38, 'color:#b9f6ca'),
                ui('x1DmPanel', 'padding:0 1.2vmin;border-radius:1vmin;background:#546e7a', [label('x1Text', 'x1', 32, '')]),
                ui('x2DmPanel', 'padding:0 1.2vmin;border-radius:1vmin;background:#ff9f1c', [label('x2Text', 'x2', 32, '')], { active: false }),
                ui('TimeDmPanel', 'padding:0 1.2vmin;border-radius:1vmin;background:rgba(255,255,255,0.15)', [label('DoubleTimeText', '00:00:00', 32, '')], { active: false }),
            ]),
        ]),
        ui('LvlPanel', 'flex:0 0 24%;display:flex;flex-direction:column;align-items:center;gap:0.6vmin', [
            ui('LvlBadge', 'display:flex;align-items:center;gap:1.5vmin', [label('LvlCaption', 'LVL', 34, 'opacity:0.8'), label('LvlText', '1', 48, '')]),
            ui('LvlSlider', 'width:100%;height:2.6vmin;border-radius:1.3vmin;background:rgba(255,255,255,0.2);overflow:hidden', [], {
                slider: { value: 0, max: 50 }, cls: 'slider', render: { fill: '#7cdb5a' },
            }),
        ], { rect: {} }),
        ui('GemPanel', 'display:flex;align-items:center;gap:2vmin', [gemIcon('GemIcon'), label('PremMoneyText', '0', 54, '')]),
        button('SettingsButton', 'flex:0 0 auto;width:9vmin;height:9vmin;display:flex;align-items:center;justify-content:center;border-radius:50%;background:rgba(255,255,255,0.15)', [
            label('SettingsIcon', '⚙', 52, ''),
        ], { rect: {} }),
    ], { rect: {}, cls: 'top-bar' });

    // Rays behind the four menu buttons: 3D-transformed DOM, turned about z by UiAnim_SC.
    const ray = (name) => ({
        name,
        transform: { position: [0, 0, 0] },
        render: {
            ui: true, class: 'rays',
            style: 'position:absolute;left:50%;top:50%;width:150%;height:150%;margin:-75% 0 0 -75%;border-radius:50%;pointer-events:none;background:repeating-conic-gradient(rgba(255,236,150,0.35) 0 10deg,transparent 10deg 30deg);z-index:-1',
        },
    });
    const menuButton = (name, rayName, text, bg, extra = []) => button(name, `position:relative;width:11vmin;height:11vmin;display:flex;flex-direction:column;align-items:center;justify-content:center;border-radius:3vmin;background:${bg};color:#fff;font-weight:800;box-shadow:0 0.8vmin 0 rgba(0,0,0,0.25);isolation:isolate`, [
        ray(rayName), label(`${name}Text`, text, 40, ''), ...extra,
    ]);
    const leftButtons = ui('LeftButtonBox', 'position:absolute;left:3%;top:5%;display:flex;flex-direction:column;gap:4vmin;z-index:3', [
        menuButton('ObmenButton', 'Lucji_Button_Obmen', '⇄', '#8e5cf0'),
        menuButton('RuletkaButton', 'Lucji2_Button_Ruletka', '◎', '#f2545b'),
        menuButton('x2Button', 'Lucji3_Button_x2', 'x2', '#ff9f1c'),
        menuButton('AlmazPremButton', 'Lucji4_Button_AlmazPrem', '◆', '#1fa2d6', [
            label('PremMoneyDayliText1', '0 / 5', 28, 'position:absolute;bottom:-3.5vmin;white-space:nowrap;text-shadow:0 0 1vmin #000'),
        ]),
    ]);

    const view = ui('ViewArea', 'position:relative;flex:1 1 auto;min-height:0', [
        ui('CamTouchArea', 'position:absolute;inset:0;touch-action:none', [], { render: { pointer: true } }),
        leftButtons,
        label('UnlockTextEmptyOtPustoti', 'Hold a build button to start building', 44,
            'position:absolute;left:20%;right:6%;bottom:14%;padding:2% 3%;border-radius:2vmin;text-align:center;background:rgba(0,0,0,0.55);color:#fff;font-weight:700;pointer-events:none',
            { cls: 'label hint' }),
        label('UnlockObuchButtonPol', '▼', 70, 'position:absolute;left:0;right:0;bottom:1%;text-align:center;color:#ffd23f;text-shadow:0 0 1.5vmin rgba(0,0,0,0.6);pointer-events:none',
            { cls: 'label hint bounce' }),
    ], { render: { view3d: true } });

    const selector = ui('SelectorBar', 'flex:0 0 auto;display:flex;gap:2%;padding:2% 3%;background:#e9dfcc', [
        textButton('House1Button', 'House 1', 42, 'flex:1;padding:2.5% 0;text-align:center;border-radius:2vmin;background:#4caf50;color:#fff;font-weight:700'),
        textButton('House2Button', 'House 2', 42, 'flex:1;padding:2.5% 0;text-align:center;border-radius:2vmin;background:#8d8d8d;color:#fff;font-weight:700'),
        textButton('House_2_BuyButton', 'House 2', 42, 'flex:1;padding:2.5% 0;text-align:center;border-radius:2vmin;background:#4caf50;color:#fff;font-weight:700', { active: false }),
        textButton('BoostMenuButon', 'Boosts', 42, 'flex:1;padding:2.5% 0;text-align:center;border-radius:2vmin;background:#2f80ed;color:#fff;font-weight:700'),
    ]);

    const list = (name, rows, active) => ui(name, 'display:flex;flex-direction:column;padding:1% 0 4%', rows, { rect: {}, active, cls: 'list' });
    const scroll = ui('MainScroll', 'flex:1 1 auto;min-height:0;overflow-y:auto;-webkit-overflow-scrolling:touch;background:#f4efe6', [
        list('BuildList1', h1.map((g, i) => buildRow(1, i, g)), true),
        list('BuildList2', [], false),
        list('BoostList1', [...sharedBoostRows(), ...h1.map((g, i) => boostRow(1, i, g))], false),
        list('BoostList2', [], false),
    ], { scroll: { content: 'BuildList1', scrolling: true }, cls: 'scroll' });

    const bottom = ui('BottomPanel', 'flex:0 0 42%;display:flex;flex-direction:column;min-height:0;border-radius:4vmin 4vmin 0 0;overflow:hidden;box-shadow:0 -1vmin 3vmin rgba(0,0,0,0.25);padding-bottom:env(safe-area-inset-bottom)', [selector, scroll]);

    // Overlays, in stacking order.
    const notice = ui('NehvatkaAnimator', 'position:absolute;left:8%;right:8%;top:14%;padding:3% 4%;border-radius:3vmin;text-align:center;background:rgba(24,34,58,0.92);color:#fff;font-weight:700;z-index:60;pointer-events:none', [
        label('Nehvatka_Text', '', 46, ''),
    ], { animator: { Active: false, OpenBool: false }, render: { window: ['Active', 'OpenBool'] }, cls: 'banner' });

    const collect = (name, icon, count) => ui(name, 'position:absolute;inset:0;pointer-events:none;z-index:55', Array.from({ length: count }, (_, k) =>
        ui(`${name}Item${k}`, `position:absolute;left:${40 + ((k * 7) % 20)}%;top:${45 + ((k * 11) % 15)}%;font-size:6vmin`, [icon(`${name}Icon${k}`)])), {
        animator: { Active: false }, render: { window: 'Active', animation: 'fly-to-top' }, cls: 'collect',
    });

    const lvlUp = ui('LvlUpMenuAnimator', windowBack, [
        ui('LvlUpWindow', windowCard, [
            label('LvlUpTitle', 'Level up!', 64, 'font-weight:800;color:#ff9f1c'),
            label('LvlUpCaption', 'Your reward', 40, ''),
            ui('LvlUpReward', 'display:flex;align-items:center;gap:2vmin', [coinIcon('LvlUpCoinIcon'), label('LvlUpCost_Text', '0', 60, 'font-weight:800')]),
            button('LvlUpX2Button', bigButton('#4caf50'), [label('LvlUpX2Text', 'x2 ▶', 46, ''), ...freePair(1, 'font-size:0.8em;opacity:0.9')], { click: 'LvlUpX2Void' }),
            button('LvlUpX3Button', bigButton('#1fa2d6'), [label('LvlUpX3Text', 'x3 for 5', 46, ''), gemIcon('LvlUpX3Gem')], { click: 'LvlUpX3Void' }),
            textButton('LvlUpCloseButton', 'Take', 44, bigButton('#8d8d8d'), { click: 'LvLUpMenuClose' }),
        ]),
    ], { animator: { Active: false }, render: { window: 'Active' }, cls: 'window' });

    const settings = ui('SettingsAnimator', windowBack, [
        ui('SettingsWindow', windowCard, [
            label('SettingsTitle', 'Settings', 60, 'font-weight:800'),
            textButton('SoundToggle', 'Sound: on', 44, bigButton('#4caf50')),
            textButton('MusicToggle', 'Music: on', 44, bigButton('#4caf50')),
            textButton('VibrationToggle', 'Vibration: on', 44, bigButton('#4caf50')),
            textButton('PrivacyPolicyButton', 'Privacy policy', 40, bigButton('#546e7a')),
            textButton('WithdrawConsentButton', 'Withdraw consent', 40, bigButton('#c0392b'), { click: 'AgreementNo' }),
            textButton('SettingsCloseButton', 'Close', 44, bigButton('#8d8d8d')),
        ]),
    ], { animator: { Active: false }, render: { window: 'Active' }, cls: 'window' });

    // Windows of features still to come; they hold labels the start-up translates.
    const offlineMenu = ui('OfflineDohodMenu', windowBack, [
        ui('OfflineDohodWindow', windowCard, [
            label('OfflineDohodTitle', 'While you were away', 52, 'font-weight:800'),
            button('OfflineDohodX2Button', bigButton('#4caf50'), [label('OfflineDohodX2Text', 'x2 ▶', 44, ''), ...freePair(2)]),
            button('OfflineDohodOtmenaButton', bigButton('#8d8d8d'), [label('OfflineDohodOtmenaText', 'NO, THANKS', 40, '')]),
        ]),
    ], { active: false, cls: 'window' });
    const adsMenu = ui('AdsPredlMenu', windowBack, [
        ui('AdsPredlWindow', windowCard, [
            label('AdsPredlTitle', 'A gift for you', 52, 'font-weight:800'),
            button('AdsPredlYesButton', bigButton('#4caf50'), [label('AdsPredlYesText', '▶ Watch', 44, '')]),
            button('AdsOtmenaButton', bigButton('#8d8d8d'), [label('AdsOtmenaText', 'NO, THANKS', 40, '')]),
        ]),
    ], { active: false, cls: 'window' });
    const shop = ui('ShopMenu', windowBack, [
        ui('ShopWindow', windowCard, [
            label('ShopTitle', 'Gems', 56, 'font-weight:800'),
            ui('ShopGemLine', 'display:flex;align-items:center;gap:2vmin', [gemIcon('ShopGemIcon'), label('ShopGemCaption', 'Free gems today', 40, '')]),
            label('PremMoneyDayliText2', '0 / 5', 44, ''),
        ]),
    ], { active: false, cls: 'window' });

    const loading = ui('LoadingMenu', 'position:absolute;inset:0;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:5%;background:linear-gradient(180deg,#7ec8f2 0%,#bfe6ff 55%,#8fd16f 55%,#5fae48 100%);color:#fff;z-index:90', [
        label('LoadingTitle', 'Two Houses', 110, 'font-weight:900;letter-spacing:0.05em;text-shadow:0 1vmin 0 rgba(0,0,0,0.25)'),
        ui('LoadingHouses', 'display:flex;gap:6vmin;align-items:flex-end', [
            ui('LoadingHouseA', 'width:18vmin;height:16vmin;background:#efe3c8;border-top:5vmin solid #b5462f;box-shadow:0 1vmin 0 rgba(0,0,0,0.2)'),
            ui('LoadingHouseB', 'width:22vmin;height:22vmin;background:#e9d8b4;border-top:6vmin solid #9e3b27;box-shadow:0 1vmin 0 rgba(0,0,0,0.2)'),
        ]),
        ui('LoadingBar', 'width:70%;height:3.5vmin;border-radius:1.75vmin;background:rgba(0,0,0,0.25);overflow:hidden', [
            ui('LoadingAnimator', 'height:100%;width:0;border-radius:1.75vmin;background:#ffd23f', [], {
                animator: { Active: false }, render: { progress: { flag: 'Active', seconds: 6 } }, cls: 'progress',
            }),
        ]),
        label('LoadingCaption', 'Loading…', 44, 'opacity:0.9'),
    ], { cls: 'splash' });

    const agreement = ui('AgreementPanel', windowBack.replace('z-index:40', 'z-index:95'), [
        ui('AgreementWindow', windowCard, [
            label('AgreementTitle', 'Before you play', 58, 'font-weight:800'),
            label('AgreementText', 'Two Houses is free. It can show optional video ads that you choose to watch for bonuses, and an ad when you close some windows. To show ads, our ad partner may use your device\'s advertising identifier. You can withdraw this consent at any time in Settings.', 38, 'text-align:center;line-height:1.35'),
            textButton('AgreementPrivacyButton', 'Privacy policy', 38, 'color:#2f80ed;text-decoration:underline'),
            textButton('AgreementYesButton', 'Accept', 48, bigButton('#4caf50'), { click: 'AgreementYes' }),
        ]),
    ], { active: false, cls: 'window' });

    // Stays on screen, above every window, for as long as saving keeps failing.
    const saveFailed = ui('SaveFailedPanel', 'position:absolute;left:6%;right:6%;bottom:44%;padding:1.5% 3%;border-radius:2vmin;text-align:center;background:rgba(192,57,43,0.94);color:#fff;font-weight:700;z-index:97;pointer-events:none', [
        label('SaveFailed_Text', 'Progress could not be saved', 36, ''),
    ], { active: false, cls: 'banner' });

    const uiRoot = ui('UI', 'position:absolute;inset:0;display:flex;flex-direction:column;font-family:system-ui,-apple-system,Segoe UI,Roboto,sans-serif;color:#fff;user-select:none;-webkit-user-select:none;overflow:hidden', [
        topBar, view, bottom, notice,
        collect('CoinTakeAnimator', coinIcon, 6), collect('AlmazTakeAnimator', gemIcon, 4),
        lvlUp, settings, offlineMenu, adsMenu, shop, loading, agreement, saveFailed,
    ], { cls: 'ui-root', render: { reference: [1080, 1920] } });

    const snd = (name, clip, volume = 1) => ({ name, sound: { clip, volume } });
    const sounds = ui('Sounds', 'display:none', [
        snd('GameMelody', 'melody', 0.85), snd('BuildSound', 'build'), snd('TapSound', 'tap'),
        snd('OpenGroupSound', 'open'), snd('RewardSound', 'reward'), snd('CoinsTakeSound', 'coins'),
        snd('CoinsTakeSound2', 'coin'), snd('AlmazTakeSound', 'gem'),
    ], { render: { loop: ['GameMelody'] } });
    return [uiRoot, sounds];
}

// ---------------------------------------------------------------- world

function surroundings(k, active) {
    const n = [];
    const rng = mulberry(k * 7919);
    // A ring of trees and bushes well outside the plot, a road in front, a hedge behind.
    n.push(mesh('Road', 'box', [0, GROUND + 0.02, -17], [90, 0.04, 5], '#6d6d6d'));
    n.push(mesh('RoadLine', 'box', [0, GROUND + 0.05, -17], [90, 0.02, 0.2], '#f1f1f1'));
    n.push(mesh('Lawn', 'box', [0, GROUND + 0.01, -3], [26, 0.02, 22], '#79c25a'));
    n.push(mesh('Hedge', 'box', [0, GROUND + 0.6, 9], [26, 1.2, 1.2], COL.leaf2));
    for (let t = 0; t < 14; ++t) {
        const ang = (t / 14) * Math.PI * 2 + rng() * 0.3;
        const rad = 22 + rng() * 10;
        const x = Math.cos(ang) * rad, z = Math.sin(ang) * rad + 6;
        if (z < -12) continue; // keep the road and the front view clear
        const hgt = 2 + rng() * 2;
        n.push(mesh(`Tree${t}`, 'cylinder', [x, GROUND + hgt / 2, z], [0.6, hgt, 0.6], COL.trunk, {
            children: [mesh('crown', rng() < 0.5 ? 'sphere' : 'cone', [0, hgt / 2 + 1.6, 0], [3.4, 4.2, 3.4], rng() < 0.5 ? COL.leaf : COL.leaf2)],
        }));
    }
    for (let b = 0; b < 8; ++b) {
        const x = (rng() - 0.5) * 60, z = 12 + rng() * 10;
        n.push(mesh(`Bush${b}`, 'sphere', [x, GROUND + 0.5, z], [2, 1.3, 2], COL.leaf));
    }
    n.push(mesh('Mailbox', 'box', [3, GROUND + 1.1, -13.8], [0.5, 0.4, 0.7], '#2f80ed', {
        children: [mesh('post', 'box', [0, -0.6, 0], [0.12, 1.0, 0.12], COL.wood)],
    }));
    return group3d(`Surroundings${k}`, [0, 0, 0], n, { active });
}

// Deterministic pseudo-random numbers, so the generated files only change when this code does.
function mulberry(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

function worldNode() {
    return group3d('World', [0, 0, 0], [
        mesh('Ground', 'box', [0, GROUND - 0.5, 0], [800, 1, 800], '#8fcf6a', { render: { receiveShadow: true } }),
        group3d('Sun', [0, 40, -20], [], { euler: [50, -30, 0], render: { light: { type: 'sun', color: '#fff6e0', intensity: 1.1, castShadow: true } } }),
        group3d('Sky', [0, 0, 0], [], { render: { light: { type: 'ambient', color: '#cfe8ff', intensity: 0.55 }, background: '#9fd8ff' } }),
        surroundings(1, true),
        surroundings(2, false),
        group3d('Objects'),
        group3d('CameraVisota', [0, 9, 0]),
        group3d('CameraParent', [0, 9, 0], [
            group3d('MainCamera', [0, 0, -55], [], { render: { camera: { fov: 30, near: 0.5, far: 400 } } }),
            group3d('CameraZoom_Transform', [0, 0, -55]),
        ], { euler: [12, 0, 0] }),
    ]);
}

function house2Extras() {
    return [
        mesh('Plot', 'box', [0, GROUND + 0.06, 0], [18, 0.12, 14], '#a27b52', { comment: 'the second house\'s building plot' }),
        mesh('PlotSign', 'box', [-7, GROUND + 1.6, -7.5], [2.4, 1.4, 0.12], '#fffaf0', {
            children: [mesh('post', 'box', [0, -1.1, 0.1], [0.15, 1.6, 0.15], COL.wood)],
        }),
    ];
}

// ---------------------------------------------------------------- documents

function sceneDoc() {
    return {
        comment: 'Generated by content/tools/generate.mjs; edit the generator, not this file.',
        include: ['ui.json', 'house1.json', 'house2.json'],
        settings: {
            Language: 'en', Zvuk: 1, Music: 1, MusicVolume: 0.85, AdsReady: 0, fixedStep: 0.02,
            PrivacyPolicyURL: 'https://example.com/two-houses/privacy',
            AppUrlAndroid: 'https://example.com/two-houses/android',
            AppUrlIos: 'https://example.com/two-houses/ios',
        },
        arrays: {
            UpgradeTextBox: ['UpgradeTextBox1', 'UpgradeTextBox2', 'UpgradeTextBox3'],
            FreeTextBoxRU: ['FreeTextRU1', 'FreeTextRU2'],
            FreeTextBoxENG: ['FreeTextENG1', 'FreeTextENG2'],
            House_Button_Box: ['House1Button', 'House2Button'],
            House_Box: ['House1', 'House2'],
            Okruzjenie_Box: ['Surroundings1', 'Surroundings2'],
            Build_Content_Box: ['BuildList1', 'BuildList2'],
        },
        components: {
            Cam_SC: {
                CameraParent: 'CameraParent', CameraVisota: 'CameraVisota', MainCamera: 'MainCamera',
                CameraZoom_Transform: 'CameraZoom_Transform', ZoomSpeed: 0.5, CameraVisotaSpeed: 0.05, Speed: 0.05,
                TouchArea: 'CamTouchArea',
            },
            UiAnim_SC: {
                Lucji_Button_Obmen: 'Lucji_Button_Obmen', Lucji2_Button_Ruletka: 'Lucji2_Button_Ruletka',
                Lucji3_Button_x2: 'Lucji3_Button_x2', Lucji4_Button_AlmazPrem: 'Lucji4_Button_AlmazPrem', Speed: -0.1,
            },
            // The advertising application keys of this build, one per platform.
            ADS_SC: { AppKeyAndroid: '4236fb1d22a65a0955e977ae2f14c0af6d911c1630ffff97', AppKeyIos: 'ddc1d75f229c14c402c711a282199eeaf7e660b95bfbc990' },
        },
        templates: [
            { name: 'SpawnerPrefab', transform: { position: [0, 0, 0] } },
            { name: 'SpawnerScalePrefab', transform: { position: [0, 0, 0] } },
        ],
        nodes: [worldNode()],
    };
}

function writeSet(dirName, groups1) {
    const dir = join(root, dirName);
    mkdirSync(dir, { recursive: true });
    const write = (file, doc) => writeFileSync(join(dir, file), JSON.stringify(doc, null, 1) + '\n');
    write('scene.json', sceneDoc());
    write('ui.json', { nodes: uiTree(groups1) });
    write('house1.json', {
        nodes: [houseNode(1, groups1, [])],
        groups: { Build_1_Class_Box: groupRecords(1, groups1) },
    });
    write('house2.json', {
        nodes: [houseNode(2, [], house2Extras())],
        groups: { Build_2_Class_Box: [] },
    });
    addHouses(dir, { provisionalSecondHouse: dirName === 'small' });
    const pieces = groups1.reduce((s, g) => s + g.pieces.length, 0);
    console.log(`${dirName}: ${groups1.length} groups, ${pieces} pieces`);
}

writeSet('game', house1Groups());
writeSet('small', smallGroups());
