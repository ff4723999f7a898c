// Minifies the served copy of a script: its local names made short and every byte of layout
// dropped. Reads the script on standard input and writes the small copy to standard output.
//
// usage: node minify.mjs module|script
//
// A module's own top-level names are short too (nothing outside sees them but its exports,
// which keep their names); a classic script's top level is the page's global scope, which
// other scripts share (the glue's Module, its heap views), so it keeps its names.
//
// Debian's emscripten ships terser for printing, without its compressor, so the script is
// parsed with acorn (which knows the newer syntax), handed to terser as an ESTree, its names
// mangled by terser's scopes and printed. The copy is then parsed again and must have the same
// tree as the source, every name aside: terser is older than some of the syntax it prints
// (it has no precedence for `??`), and a copy that means something else must stop the build.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const require = createRequire(import.meta.url);
const acorn = require('/usr/share/nodejs/acorn/dist/acorn.js');
const terser = require('/usr/share/emscripten/third_party/terser/terser.js');

const kind = process.argv[2];
if (kind !== 'module' && kind !== 'script') {
  console.error('usage: node minify.mjs module|script < in.js > out.js');
  process.exit(2);
}
const source = readFileSync(0, 'utf8');
const parse = (text) => acorn.parse(text, { ecmaVersion: 'latest', sourceType: kind });

const top = terser.AST_Node.from_mozilla_ast(parse(source));
top.figure_out_scope({});
top.compute_char_frequency({});
top.mangle_names({ toplevel: kind === 'module' });
const small = top.print_to_string({ beautify: false, semicolons: true, ascii_only: true });

// The tree with what a minifier may change left out: positions, the names of variables, how
// a literal or a key was written (its value stays). Names the outside sees stay: properties,
// keys, what a module imports and exports.
const keyName = (key) => String(key.type === 'Identifier' ? key.name : key.value);
function shape(node) {
  if (Array.isArray(node)) return node.map(shape);
  if (node === null || typeof node !== 'object') return node;
  if (node instanceof RegExp) return String(node);
  const out = {};
  for (const [key, value] of Object.entries(node)) {
    if (['start', 'end', 'raw', 'loc', 'range', 'shorthand'].includes(key)) continue;
    if (node.type === 'Identifier' && key === 'name') continue;
    out[key] = shape(value);
  }
  const seen = (key) => ({ type: 'Name', name: keyName(key) });
  if (node.type === 'MemberExpression' && !node.computed) out.property = seen(node.property);
  if (['Property', 'MethodDefinition', 'PropertyDefinition'].includes(node.type) && !node.computed) out.key = seen(node.key);
  if (node.type === 'ImportSpecifier') out.imported = seen(node.imported);
  if (node.type === 'ExportSpecifier') out.exported = seen(node.exported);
  return out;
}
function differ(a, b, path = '') {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b)) return path || 'the top';
  if (a === null || typeof a !== 'object') return a === b ? null : path;
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const k of keys) {
    const d = differ(a[k], b[k], `${path}.${k}`);
    if (d !== null) return d;
  }
  return null;
}
let printed;
try {
  printed = parse(small);
} catch (e) {
  console.error(`minify.mjs: the small copy does not parse (${e.message}): ${small.slice(Math.max(0, e.pos - 40), e.pos + 40)}`);
  process.exit(1);
}
const where = differ(shape(parse(source)), shape(printed));
if (where !== null) {
  console.error(`minify.mjs: the small copy does not mean what its source does (at ${where})`);
  process.exit(1);
}
process.stdout.write(`${small}\n`);
