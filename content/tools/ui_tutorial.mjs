// The tutorial's own nodes, added to a written content set after the other modules:
//  - holders named as the tutorial knows the menu buttons (gem-for-ad, double income, prize wheel,
//    the boost-list tab), laid out as if absent, so hiding one hides its button;
//  - the rays behind the tap button;
//  - the first hint panel, in both languages.
// The other panels and pointers belong to the screens they point at and are made there.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as lib from './lib.mjs';

function locate(nodes, name, parent = null) {
    for (const n of nodes) {
        if (n.name === name) return { node: n, siblings: nodes, parent };
        const hit = locate(n.children || [], name, n);
        if (hit) return hit;
    }
    return null;
}
function must(nodes, name) {
    const hit = locate(nodes, name);
    if (!hit) throw new Error(`ui_tutorial: no node ${name}`);
    return hit;
}

// Puts the node `inner` under a new node `name` at its place.
function wrap(nodes, inner, name) {
    if (locate(nodes, name)) return;
    const { node, siblings } = must(nodes, inner);
    const at = siblings.indexOf(node);
    siblings[at] = { name, render: { style: '', class: 'tutorial-holder' }, children: [node] };
}

// The shared label, with the empty style written as the other nodes of this pass have it.
const label = (name, text, fontSize, extra = {}) => lib.label(name, text, fontSize, '', { ...extra, render: { style: '' } });

export function addTutorial(dir) {
    const path = (f) => join(dir, f);
    const scene = JSON.parse(readFileSync(path('scene.json'), 'utf8'));
    const ui = JSON.parse(readFileSync(path('ui.json'), 'utf8'));
    const nodes = ui.nodes;

    wrap(nodes, 'AlmazPremButton', 'PremAdsButton');
    wrap(nodes, 'x2Button', 'DoubleTimeButton');
    wrap(nodes, 'RuletkaButton', 'SpinButton');
    wrap(nodes, 'BoostMenuButon', 'BoostButton');

    if (!locate(nodes, 'LuchiTapButton')) {
        const { node, siblings } = must(nodes, 'TapButton');
        siblings.splice(siblings.indexOf(node), 0, {
            name: 'LuchiTapButton', render: { style: '', class: 'tutorial-tap-rays' },
        });
    }

    if (!locate(nodes, 'ObuchPanel_1')) {
        const view = must(nodes, 'ViewArea').node;
        view.children.push({
            name: 'ObuchPanel_1',
            active: false,
            render: { style: '', class: 'hint tutorial-panel' },
            children: [{
                name: 'ObuchPanel1Text',
                render: { style: '', class: 'caption' },
                children: [
                    label('ObuchPanel1TextRU', 'Добро пожаловать! Удерживайте «Строить» в первой строке, чтобы построить дом', 42, { active: false }),
                    label('ObuchPanel1TextENG', 'Welcome! Hold Build on the first row to build your house', 42),
                ],
            }],
        });
        scene.arrays.FreeTextBoxRU.push('ObuchPanel1TextRU');
        scene.arrays.FreeTextBoxENG.push('ObuchPanel1TextENG');
    }

    writeFileSync(path('scene.json'), JSON.stringify(scene) + '\n');
    writeFileSync(path('ui.json'), JSON.stringify(ui) + '\n');
}
