#!/usr/bin/python3
"""Makes the static site of the browser game from an emscripten build tree.

usage: site.py BUILD_TREE OUT_DIR

Copies the module and the page, cuts DejaVu Sans down to the glyphs the game's own texts use
(player names in other scripts fall back to the system's fonts), paints the web app's icons
with the game's own painting code, and writes the manifest. Every file but the page and the
service worker is named after its contents (turf-empire.<digest>.wasm, ...), so a host may
keep them for good and a new build never shares a name with an old one; the service worker
holds the build's list of files with their sizes and digests.
"""
import hashlib
import json
import logging
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from fontTools import subset

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGE = ROOT / "src/web/page"
FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/dejavu")
# The folders whose texts the game shows.
TEXT_SOURCES = ["src/scenes", "src/flow", "src/territories", "src/battle", "src/state"]
THEME = "#060509"  # the letterbox around the frame
ICON_SIZES = [192, 512]
# The tab's icon, which every visit asks for: small, so that it takes little of a slow link
# from the module (the manifest's icons are fetched only to install the game).
TAB_ICON_SIZE = 32
# The player's module, and the same game with the runner's read-only queries for tests.
PLAYER_MODULE = ["turf-empire.js", "turf-empire.wasm"]
QUERIES_MODULE = ["turf-empire-queries.js", "turf-empire-queries.wasm"]
MASKABLE_SIZE = 512  # full bleed, for launchers that cut icons to their own shape
MASKABLE = f"icon-maskable-{MASKABLE_SIZE}"
POLICY = "; ".join([
    "default-src 'self'",
    # WebAssembly needs its own permission to compile; nothing else may be evaluated.
    "script-src 'self' 'wasm-unsafe-eval'",
    "style-src 'self'",
    "img-src 'self'",
    "font-src 'self'",
    "connect-src 'self'",
    "worker-src 'self'",
    "manifest-src 'self'",
    "media-src 'self'",
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
])


def game_characters():
    """Printable ASCII (numbers, names typed in Latin letters) and every other character the
    game's sources hold, with U+FFFD for text that was not valid UTF-8."""
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\ufffd"}
    for folder in TEXT_SOURCES:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F}
    return "".join(sorted(chars))


def cut_font(source, target, text):
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are of no use here
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]  # the names and the licence notice
    options.hinting = False  # the canvas draws at many sizes; hints only add bytes
    options.desubroutinize = True
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, str(target), options)


def png(width, height, rgba):
    """A PNG file of straight-alpha RGBA rows."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    stride = width * 4
    raw = b"".join(b"\0" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def paint_icons(tree, out):
    with tempfile.TemporaryDirectory() as work:
        sizes = ICON_SIZES + [TAB_ICON_SIZE]
        subprocess.run(["node", str(tree / "src/web/turf-icons.js")] + [str(s) for s in sizes]
                       + [f"maskable-{MASKABLE_SIZE}"], cwd=work, check=True)
        for name, size in [(f"icon-{s}", s) for s in sizes] + [(MASKABLE, MASKABLE_SIZE)]:
            rgba = (pathlib.Path(work) / f"{name}.rgba").read_bytes()
            (out / f"{name}.png").write_bytes(png(size, size, rgba))


def content_name(name, data):
    """`name` with a digest of `data` before its extension: a new build never reuses a name."""
    stem, dot, ext = name.rpartition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{dot}{ext}"


def point_to(data, renamed):
    """The text of `data` with every quoted file name it holds replaced by its content name."""
    text = data.decode("utf-8")
    for old, new in renamed.items():
        text = text.replace(f'"{old}"', f'"{new}"')
    return text.encode("utf-8")


# The page's script: ES modules, one per concern, page.js the entry. Each names the others it
# imports as './<file>.js': at its top (what it needs to run at all), or as `import('./<file>.js')`
# (a part fetched once the first frame is drawn).
ENTRY_MODULE = "page.js"
IMPORT = re.compile(r"""^\s*import(?!\s*\()\b[^'"]*?['"]\./([\w.-]+\.js)['"]""", re.MULTILINE)
LATER = re.compile(r"""\bimport\(\s*['"]\./([\w.-]+\.js)['"]\s*\)""")


def page_modules():
    """The modules the entry reaches, leaves first (each after every module it names), and
    those of them the first frame needs: the entry and what it imports at its top, and what
    those import, but not the parts fetched later (unless a module the first frame needs
    imports one at its top too)."""
    order, names, imports = [], {}, {}

    def visit(name, path):
        if name in path:
            raise SystemExit(f"site.py: the page's modules import each other in a circle: {' -> '.join(path + [name])}")
        if name in names:
            return
        text = (PAGE / name).read_text(encoding="utf-8")
        imports[name] = IMPORT.findall(text)
        names[name] = imports[name] + LATER.findall(text)
        for named in names[name]:
            visit(named, path + [name])
        order.append(name)

    visit(ENTRY_MODULE, [])
    first = set()

    def need(name):
        if name not in first:
            first.add(name)
            for imported in imports[name]:
                need(imported)

    need(ENTRY_MODULE)
    return order, names, first


def point_imports(data, renamed):
    """A module's text with each './<file>.js' it imports replaced by the file's content name."""
    text = data.decode("utf-8")
    for old, new in renamed.items():
        text = re.sub(rf"""(['"])\./{re.escape(old)}\1""", rf"\1./{new}\1", text)
    return text.encode("utf-8")


MINIFY = ROOT / "scripts/web/minify.mjs"


def minify(data, kind):
    """The served copy of a script: its local names short, its layout gone (minify.mjs; `kind`
    is "module" or "script"). The source stays as it is written, to be read."""
    done = subprocess.run(["node", str(MINIFY), kind], input=data, capture_output=True)
    if done.returncode != 0:
        raise SystemExit(f"site.py: minify.mjs failed: {done.stderr.decode('utf-8', 'replace')}")
    return done.stdout


def shed_comments(text, comment):
    """A style sheet's or a page's text without its comments (`comment` matches one), blank
    lines and indentation: they are for the reader of the source, and the page is the first
    thing a visit waits for."""
    text = re.sub(comment, "", text, flags=re.DOTALL)
    return "\n".join(line.strip() for line in text.split("\n") if line.strip()) + "\n"


def preload_modules(html, modules, renamed):
    """The page with a modulepreload for each of `modules` but the entry before the entry's
    script tag: all are fetched at once with the page, not one import level after another."""
    tag = re.search(r'<script type="module" src="[^"]+"></script>', html)
    if tag is None:
        raise SystemExit("site.py: index.html has no module script tag")
    links = "".join(f'<link rel="modulepreload" href="{renamed[m]}">\n' for m in modules if m != ENTRY_MODULE)
    return html[:tag.start()] + links + html[tag.start():]


def entry(data):
    return {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}


def main():
    tree = pathlib.Path(sys.argv[1]).resolve()
    out = pathlib.Path(sys.argv[2]).resolve()
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    # Every file under its plain name first; then, leaves first, each is named after its
    # contents, and the files that name it (style sheet, manifest, glue, page) point to the
    # new name before their own contents are hashed.
    files = {}
    for name in [*PLAYER_MODULE, *QUERIES_MODULE]:
        data = (tree / "src/web" / name).read_bytes()
        files[name] = minify(data, "script") if name.endswith(".js") else data
    modules, imports, first = page_modules()
    for name in modules:
        files[name] = minify((PAGE / name).read_bytes(), "module")
    files["style.css"] = shed_comments((PAGE / "style.css").read_text(encoding="utf-8"), r"/\*.*?\*/").encode("utf-8")
    text = game_characters()
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        cut_font(FONT_DIR / "DejaVuSans.ttf", work / "turf-sans.woff2", text)
        cut_font(FONT_DIR / "DejaVuSans-Bold.ttf", work / "turf-sans-bold.woff2", text)
        paint_icons(tree, work)
        for f in sorted(work.iterdir()):
            files[f.name] = f.read_bytes()

    manifest = {
        "name": "Turf Empire",
        "short_name": "Turf Empire",
        "description": "Build a crime empire in six territories on three continents.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for s in ICON_SIZES]
        + [{"src": f"{MASKABLE}.png", "sizes": f"{MASKABLE_SIZE}x{MASKABLE_SIZE}", "type": "image/png", "purpose": "maskable"}],
    }
    files["manifest.webmanifest"] = (json.dumps(manifest, separators=(",", ":")) + "\n").encode("utf-8")

    renamed = {}
    leaves = [n for n in files if n.endswith((".wasm", ".woff2", ".png"))]
    # The modules leaves first, so that a module is hashed with its imports' new names: a new
    # page never loads an old module, nor an old page a new one.
    pointers = ["style.css", "manifest.webmanifest", "turf-empire.js", "turf-empire-queries.js", *modules]
    for name in leaves + pointers:
        if name in leaves:
            data = files[name]
        elif name in imports:
            data = point_to(point_imports(files[name], renamed), renamed)
        else:
            data = point_to(files[name], renamed)
        renamed[name] = content_name(name, data)
        (out / renamed[name]).write_bytes(data)

    html = shed_comments((PAGE / "index.html").read_text(encoding="utf-8"), r"<!--.*?-->")
    html = html.replace("@CSP@", POLICY).replace("@THEME@", THEME)
    html = point_to(preload_modules(html, [m for m in modules if m in first], renamed).encode("utf-8"), renamed)
    (out / "index.html").write_bytes(html)

    # The build's list: what the worker keeps (the page, as "./", and everything a player's
    # visit loads) and what it keeps only once asked for (the module with the runner's queries,
    # which only tests load; the icons, which the browser fetches to install the game), each
    # with the size and digest a whole copy has.
    later = QUERIES_MODULE + [f"icon-{s}.png" for s in ICON_SIZES] + [f"{MASKABLE}.png"]
    precache = {"./": entry(html)}
    for name, new in renamed.items():
        if name not in later:
            precache[new] = entry((out / new).read_bytes())
    on_demand = {renamed[n]: entry((out / renamed[n]).read_bytes()) for n in later}
    digest = hashlib.sha256(json.dumps([precache, on_demand], sort_keys=True).encode())
    build = digest.hexdigest()[:16]
    worker = (PAGE / "sw.js").read_text(encoding="utf-8")
    worker = (worker.replace("@BUILD@", build)
              .replace("@FILES@", json.dumps(precache, sort_keys=True))
              .replace("@ON_DEMAND@", json.dumps(on_demand, sort_keys=True)))
    (out / "sw.js").write_bytes(minify(worker.encode("utf-8"), "script"))
    print(f"site {out}: build {build}, {len(precache) + 1} files a visit keeps, "
          f"{len(on_demand)} kept once asked for")


if __name__ == "__main__":
    main()
