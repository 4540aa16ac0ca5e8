// The wasm entry's calls as the page makes them, made from the one list of the C ABI
// (hosts/web/abi.json, from which the build also makes the module's exports): th_init_begin is
// called as initBegin, th_node_at as nodeAt, and so on.
import abi from '../../hosts/web/abi.json';

// How each of the list's types crosses: a text is copied in or out, the rest are numbers
// (addresses included).
const KIND = {
  int: 'number',
  uint: 'number',
  float: 'number',
  double: 'number',
  bytes: 'number',
  wire: 'number',
  string: 'string',
  void: null,
};

const camel = (name) => name.replace(/^th_/, '').replace(/_(\w)/g, (_, c) => c.toUpperCase());

export const functions = abi.functions.map(([name, returns, args]) => ({
  name,
  call: camel(name),
  returns: KIND[returns],
  args: args.map((a) => KIND[a]),
}));

// mod: the module the factory made. Returns { initBegin(...), initStep(), ... }.
export function bindAbi(mod) {
  const api = {};
  for (const f of functions) api[f.call] = mod.cwrap(f.name, f.returns, f.args);
  return api;
}
