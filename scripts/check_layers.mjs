#!/usr/bin/env node
// Fails when a C++ include points against the layering: platform <- core <- features <- hosts,
// or when core or a feature uses another feature's state struct (STATES below) directly.
// A folder may include its own files and those of lower layers; features do not include each
// other, nor hosts each other, except for the exceptions listed below. Tests and benchmarks sit
// above everything and are not checked. Both forms are read: `#include <core/saved.hpp>` reaches
// the same file as the quoted form, so it obeys the same rule; an angle include outside the
// project's folders (<vector>, <gtest/gtest.h>) is a library's and is left alone.
//   node scripts/check_layers.mjs [ROOT]     (ROOT defaults to the repository)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const FEATURES = ['construction', 'tapping', 'offline', 'rewards', 'ads', 'presentation'];
const LAYERS = new Map([
  ['platform', 0],
  ['core', 1],
  ...FEATURES.map((f) => [f, 2]),
  ['hosts/native', 3],
  ['hosts/web', 3],
]);

// Every include that crosses the layering on purpose, with its reason.
const EXCEPTIONS = [
  {
    // The one controller: MainScript is declared once, in core/main_script.hpp, and holds every
    // feature's fields, so that header includes each feature's <folder>_fields.hpp; each feature
    // defines the operations declared there in its own folder.
    from: 'core/main_script.hpp',
    to: (inc) => FEATURES.some((f) => inc === `${f}/${f}_fields.hpp`),
    why: "the controller's fields of every feature",
  },
  {
    // The saved-key table is one list, made of the rows of core and of each feature whose saved
    // fields carry their keys' ranges beside them in its <folder>_fields.hpp.
    from: 'core/saved.hpp',
    to: (inc) => FEATURES.some((f) => inc === `${f}/${f}_fields.hpp`),
    why: "the saved keys' ranges beside their features' rows",
  },
  {
    // The binder checks the content's presets of the effect components the features define.
    from: 'core/binder.cpp',
    to: (inc) => inc === 'construction/spawn_sc.hpp' || inc === 'tapping/tap_visual_sc.hpp',
    why: "the presets of the features' effect components",
  },
];

// The features whose state is a struct of their own, by the controller's member that holds it.
// Outside its own folder that member is touched only by the controller that composes it (its
// construction); core and the other features call what the feature declares in the controller.
const STATES = [{ member: 'offline', owner: 'offline', composers: ['core/main_script.hpp', 'core/main_script.cpp'] }];

const root = process.argv[2] ?? join(fileURLToPath(import.meta.url), '../..');

function folderOf(path) {
  const parts = path.split('/');
  const two = parts.slice(0, 2).join('/');
  if (LAYERS.has(two)) return two;
  return LAYERS.has(parts[0]) ? parts[0] : null;
}

function* sources(dir) {
  let names;
  try {
    names = readdirSync(dir);
  } catch {
    return;
  }
  for (const name of names.sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) yield* sources(path);
    else if (/\.(cpp|hpp|h)$/.test(name)) yield path;
  }
}

const problems = [];
const reaches = [];
const used = new Set();

// A use of another feature's state struct in core or a feature (comments and strings aside).
function stateReach(file, from, line, i) {
  if (LAYERS.get(from) > 2) return;
  const code = line.replace(/"(?:[^"\\]|\\.)*"/g, '""').replace(/\/\/.*$/, '');
  for (const s of STATES) {
    if (from === s.owner || s.composers.includes(file)) continue;
    const m = new RegExp(`\\b${s.member}\\s*\\.\\s*(\\w+)`).exec(code);
    if (m)
      reaches.push(
        `${file}:${i + 1}: reaches into ${s.owner}/'s state (${s.member}.${m[1]}); call what ${s.owner}/ declares in the controller`,
      );
  }
}
const scanned = new Set([...LAYERS.keys()].map((f) => f.split('/')[0]));
for (const top of scanned) {
  for (const path of sources(join(root, top))) {
    const file = relative(root, path).split('\\').join('/');
    const from = folderOf(file);
    if (!from) continue;
    readFileSync(path, 'utf8')
      .split('\n')
      .forEach((line, i) => {
        stateReach(file, from, line, i);
        const m = /^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)/.exec(line);
        if (!m) return;
        const quoted = m[1] !== undefined;
        const inc = quoted ? m[1] : m[2];
        const to = folderOf(inc);
        if (!quoted && !to) return;
        const where = `${file}:${i + 1}: includes ${quoted ? `"${inc}"` : `<${inc}>`}`;
        if (!to) {
          problems.push(`${where}: name it from the repository root (platform/, core/, a feature or hosts/)`);
          return;
        }
        if (to === from || LAYERS.get(to) < LAYERS.get(from)) return;
        const exception = EXCEPTIONS.find((e) => e.from === file && e.to(inc));
        if (exception) {
          used.add(exception);
          return;
        }
        const side =
          LAYERS.get(to) === LAYERS.get(from)
            ? `another ${LAYERS.get(from) === 2 ? 'feature' : 'host'}`
            : 'a higher layer';
        problems.push(
          `${where}: ${from}/ may not include ${side} (${to}/); layers: platform <- core <- features <- hosts`,
        );
      });
  }
}

for (const p of [...problems, ...reaches]) console.error(p);
const unused = EXCEPTIONS.filter((e) => !used.has(e));
for (const e of unused)
  console.error(`check_layers: the exception for ${e.from} (${e.why}) is no longer used: remove it`);
if (problems.length) console.error(`${problems.length} includes against the layering`);
if (reaches.length)
  console.error(`${reaches.length} ${reaches.length === 1 ? 'use' : 'uses'} of another feature's state`);
process.exit(problems.length || reaches.length || unused.length ? 1 : 0);
