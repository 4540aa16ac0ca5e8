// Reads the game's change messages where they lie in wasm memory (the layout is described in
// platform/scene_wire.hpp) into the records the renderer applies:
//   { id, gen, removed } or { id, gen, created, name, render, active, parent, sibling, ...parts }
//   or { id, gen, ...only what changed }
// with the parts shaped as label {text, fontSize}, button {interactable, enabled, click, arg},
// slider {value, max}, image {sprite}, animator {flag: bool}, transform {position, quaternion,
// scale}, rect {position, scale}, scroll {content, scrolling}, sound {clip, volume, plays}.
// Numbers are read as they are stored (32-bit floats and ints); no text is parsed but the
// content's render hints of a node being created.

const MAGIC = 0x54484331;
const NONE = 0xffffffff;

const CREATED = 1 << 0;
const REMOVED = 1 << 1;
const ACTIVE = 1 << 2;
const PARENT = 1 << 3;
const LABEL = 1 << 4;
const BUTTON = 1 << 5;
const SLIDER = 1 << 6;
const IMAGE = 1 << 7;
const ANIMATOR = 1 << 8;
const TRANSFORM = 1 << 9;
const RECT = 1 << 10;
const SCROLL = 1 << 11;
const SOUND = 1 << 12;

const utf8 = new TextDecoder();

// The words of the message at `ptr` (a byte address), as a copy-free view.
function messageWords(mod, ptr) {
  const u32 = mod.HEAPU32; // taken afresh: growing the memory replaces the views
  const base = ptr >>> 2;
  if (!ptr || u32[base] !== MAGIC) throw new Error(`not a change message at ${ptr}`);
  return { u32, f32: mod.HEAPF32, u8: mod.HEAPU8, base, count: u32[base + 1] };
}

export function readChanges(mod, ptr) {
  const reader = changeReader(mod, ptr);
  reader.read(Infinity);
  return reader.records;
}

// Reads a message a few records at a time (the full scene is thousands): read(n) reads up to n
// more into `records` and says whether the message is done. The message must stay where it is
// until then, which holds while the game runs no frame.
export function changeReader(mod, ptr) {
  let { u32, f32, u8, base, count } = messageWords(mod, ptr);
  let at = base + 3;
  let n = 0;
  const str = () => {
    const n = u32[at++];
    const start = at << 2;
    at += (n + 3) >>> 2;
    // Short ASCII texts (most names and labels) are cheaper to build than to decode.
    if (n <= 32) {
      let s = '';
      for (let i = start; i < start + n; ++i) {
        const c = u8[i];
        if (c >= 0x80) return utf8.decode(u8.subarray(start, start + n));
        s += String.fromCharCode(c);
      }
      return s;
    }
    return utf8.decode(u8.subarray(start, start + n));
  };
  const ref = () => {
    const index = u32[at];
    at += 2; // and the generation: within one message a slot names one node
    return index === NONE ? null : index;
  };
  const vec = () => {
    const v = [f32[at], f32[at + 1], f32[at + 2]];
    at += 3;
    return v;
  };

  const records = new Array(count);
  // Where each record's words begin (and, once all are read, where the message ends).
  const starts = new Array(count + 1);
  const read = (limit) => {
    if (u32.buffer !== mod.HEAPU32.buffer) ({ u32, f32, u8 } = messageWords(mod, ptr));
    const end = Math.min(count, n + limit);
    for (; n < end; ++n) {
      starts[n] = at;
      readRecord();
    }
    if (n === count) starts[n] = at;
    return n === count;
  };
  const readRecord = () => {
    const r = { id: u32[at], gen: u32[at + 1] };
    const bits = u32[at + 2];
    at += 3;
    records[n] = r;
    if (bits & REMOVED) {
      r.removed = true;
      return;
    }
    if (bits & CREATED) {
      r.created = true;
      r.name = str();
      r.render = str() || null;
    }
    if (bits & ACTIVE) r.active = u32[at++] !== 0;
    if (bits & PARENT) {
      r.parent = ref();
      r.sibling = u32[at++] | 0;
    }
    if (bits & LABEL) {
      const text = str();
      r.label = { text, fontSize: f32[at++] };
    }
    if (bits & BUTTON) {
      const flags = u32[at];
      const arg = u32[at + 1] | 0;
      at += 2;
      r.button = {
        interactable: (flags & 1) !== 0,
        enabled: (flags & 2) !== 0,
        arg: flags & 4 ? arg : null,
        click: str(),
      };
    }
    if (bits & SLIDER) {
      r.slider = { value: f32[at], max: f32[at + 1] };
      at += 2;
    }
    if (bits & IMAGE) r.image = { sprite: str() };
    if (bits & ANIMATOR) {
      const flags = {};
      for (let k = u32[at++]; k > 0; --k) {
        const flag = str();
        flags[flag] = u32[at++] !== 0;
      }
      r.animator = flags;
    }
    if (bits & TRANSFORM) {
      const position = vec();
      const quaternion = [f32[at], f32[at + 1], f32[at + 2], f32[at + 3]];
      at += 4;
      r.transform = { position, quaternion, scale: vec() };
    }
    if (bits & RECT) {
      const position = vec();
      r.rect = { position, scale: vec() };
    }
    if (bits & SCROLL) {
      const content = ref();
      r.scroll = { content, scrolling: u32[at++] !== 0 };
    }
    if (bits & SOUND) {
      const clip = str();
      r.sound = { clip, volume: f32[at], plays: u32[at + 1] };
      at += 2;
    }
  };
  return { records, read, starts, words: () => u32 };
}

// A message's transform-only records (bits: the transform alone).
export const transformOnly = (u32, start) => u32[start + 2] === TRANSFORM;

// The records of a fully read message that keep(i) picks (asked once a record, in order),
// copied out of wasm memory into a message of their own: a buffer that can be handed to another
// thread (see messageIn). null when none is picked.
export function pickRecords(reader, keep) {
  const u32 = reader.words();
  const { starts } = reader;
  const picked = [];
  let words = 0;
  for (let i = 0; i + 1 < starts.length; ++i) {
    if (!keep(i)) continue;
    picked.push(i);
    words += starts[i + 1] - starts[i];
  }
  if (picked.length === 0) return null;
  // One word ahead of the message: an address of 0 names no message.
  const out = new Uint32Array(1 + 3 + words);
  out[1] = MAGIC;
  out[2] = picked.length;
  out[3] = 3 + words;
  let at = 4;
  for (const i of picked) {
    out.set(u32.subarray(starts[i], starts[i + 1]), at);
    at += starts[i + 1] - starts[i];
  }
  return out.buffer;
}

// A whole message copied out (pickRecords of every record), or null for an empty one.
export const copyMessage = (reader) => pickRecords(reader, () => true);

// A message that pickRecords copied, as the (module, address) pair the readers take.
export function messageIn(buffer) {
  return {
    mod: { HEAPU32: new Uint32Array(buffer), HEAPF32: new Float32Array(buffer), HEAPU8: new Uint8Array(buffer) },
    ptr: 4,
  };
}
