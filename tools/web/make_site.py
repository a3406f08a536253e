#!/usr/bin/env python3
"""Puts the web site of the game together: the page, its scripts, the wasm build, every asset in
one pack, and the font as WOFF2; the web app manifest and its icons; and the service worker that
keeps every file of this build for playing offline. Every address the page uses carries the
build's version, so a browser never mixes files of two builds.

Usage: make_site.py --page web --assets assets --wasm-dir BUILD/wasm [--font FONT] [--icon SVG]
       --out SITE
"""
import argparse
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SITE_MARK = "<!--SITE-->"
ENTRY_SCRIPT = "boot.js"
PAGE_SCRIPT = "js/page.js"
CSP_META = '<meta http-equiv="Content-Security-Policy"'
IMPORT = re.compile(r'''(from\s+|import\s*\(\s*)(["'])(\./[A-Za-z0-9_./-]+\.js)\2''')


def asset_files(root):
    """Every asset the game may read, by its path under the assets folder, in a stable order."""
    files = []
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root).as_posix()
        if not path.is_file() or any(part.startswith(".") for part in rel.split("/")):
            continue
        if path.suffix == ".md":
            continue
        files.append((rel, path))
    return files


# The page's modules as one script: each module's code in a function of its own (its names
# stay its own), run in the order of their imports, its exports handed to those that import it.
# One request instead of one per module: a browser opens a few connections to a host, and a
# slow phone waited for the modules one after another behind the big downloads.
IMPORT_LINE = re.compile(r'^import \{([^}]*)\} from "\./([A-Za-z0-9_-]+\.js)";\n', re.M)
EXPORTED = re.compile(r"^export ((?:async )?function\*? |class |const )([A-Za-z_$][\w$]*)", re.M)


def bundle(scripts, entry):
    """The modules in `scripts` (name -> text) that `entry` needs, as one script."""
    order, visiting = [], set()

    def visit(name):
        if name in order:
            return
        if name in visiting:
            sys.exit(f"make_site: web/js/{name} imports itself through others")
        if name not in scripts:
            sys.exit(f"make_site: web/js/{name} is imported but missing")
        visiting.add(name)
        for _, dep in IMPORT_LINE.findall(scripts[name]):
            visit(dep)
        visiting.discard(name)
        order.append(name)

    visit(entry)
    var = lambda name: "module_" + re.sub(r"\W", "_", name[:-3])
    parts = []
    for name in order:
        text = scripts[name]
        imports = [f"  const {{{names.strip()}}} = {var(dep)};"
                   for names, dep in IMPORT_LINE.findall(text)]
        body = IMPORT_LINE.sub("", text)
        exported = [m.group(2) for m in EXPORTED.finditer(body)]
        body = EXPORTED.sub(lambda m: m.group(1) + m.group(2), body)
        if re.search(r"^\s*(import|export)\b|\bimport\s*\(|\bimport\.meta\b", body, re.M):
            sys.exit(f"make_site: web/js/{name}: only `import {{...}} from \"./x.js\";` and "
                     "`export function|class|const` can be put in one script")
        parts.append(f"// {name}\nconst {var(name)} = (() => {{\n" + "\n".join(imports) +
                     f"\n{body}\nreturn {{ {', '.join(exported)} }};\n}})();\n")
    # Whole-line comments and blank lines are for the reader of web/js; none can be inside a
    # text as long as no text spans lines.
    lines = "".join(parts).splitlines()
    if any(line.count("`") % 2 for line in lines):
        sys.exit("make_site: a text of web/js spans lines: the page's script keeps every line")
    return "".join(line + "\n" for line in lines
                   if line.strip() and not line.lstrip().startswith("//"))


def pack_assets(files, start=0):
    """One file holding the given assets end to end, and where each one is in it (counted from
    `start`, where the file is to begin)."""
    blob = bytearray()
    index = []
    for rel, path in files:
        data = path.read_bytes()
        index.append([rel, start + len(blob), start + len(blob) + len(data)])
        blob += data
    return bytes(blob), index


def indexed_pack(files):
    """A pack carrying its own index: the index's length (4 bytes, little-endian), the index as
    JSON ([[path, start, end], ...], counted from the pack's first byte), then the files. The
    page's record need not list the hundreds of files the title does not need."""
    _, index = pack_assets(files)
    while True:
        head = json.dumps(index, separators=(",", ":")).encode()
        blob, moved = pack_assets(files, 4 + len(head))
        if moved == index:
            return len(head).to_bytes(4, "little") + head + blob
        index = moved


# The title comes first and alone: its scene and every file it names (and they name), and what
# the engine reads whatever the scene (the settings, every text, the fade, the house adverts'
# art and the reward's sound), go in the title's part of the pack; the rest follows while the
# title is shown. A folder named (an animation's set of pictures) brings all of its files.
TITLE_SCENE = "scenes/title.json"
ALWAYS_FIRST = ("settings/", "texts/", "sprites/ui/fade.svg", "sprites/ui/btn_close.svg",
                "sprites/economy/ads/", "sounds/get.json")


def named_paths(value):
    """Every text in a JSON value."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from named_paths(v)
    elif isinstance(value, list):
        for v in value:
            yield from named_paths(v)


def images_named(value):
    """The pictures of the objects (their "image" keys) in a JSON value, in order."""
    if isinstance(value, dict):
        for key, v in value.items():
            if key == "image" and isinstance(v, str):
                yield v
            else:
                yield from images_named(v)
    elif isinstance(value, list):
        for v in value:
            yield from images_named(v)


def title_part(files):
    """The paths of the assets the title needs, by the closure above, in the order the title's
    scene names them (so its pictures in the order they are drawn), then the rest."""
    paths = [rel for rel, _ in files]
    where = dict(files)

    def matching(name):
        folder = name.rstrip("/") + "/"
        return [p for p in paths if p == name or p.startswith(folder)]

    first = {}  # in order

    def take(todo):
        while todo:
            rel = todo.pop(0)
            if rel in first or rel not in where:
                continue
            first[rel] = True
            if rel.endswith(".json"):
                try:
                    value = json.loads(where[rel].read_text(encoding="utf-8"))
                except (UnicodeDecodeError, json.JSONDecodeError):
                    continue  # the game itself says what is wrong with it
                for name in named_paths(value):
                    if "/" in name:
                        todo.extend(matching(name))

    # The objects' own pictures first, in the scene's order (roughly the order they are drawn
    # in): the page decodes the title's pictures in this order while the wasm is on its way.
    scene = json.loads(where[TITLE_SCENE].read_text(encoding="utf-8")) if TITLE_SCENE in where else {}
    take([TITLE_SCENE] + [p for p in images_named(scene) if p in where])
    take([p for name in ALWAYS_FIRST for p in matching(name)])
    return list(first)


def woff2(font):
    """The font compressed for the web, or None when fontTools or brotli is missing."""
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp) / "font.woff2"
        for cmd in (["fonttools", "ttLib.woff2", "compress", "-o", str(out), str(font)],
                    [sys.executable, "-m", "fontTools.ttLib.woff2", "compress", "-o", str(out),
                     str(font)]):
            try:
                done = subprocess.run(cmd, capture_output=True)
            except OSError:
                continue
            if done.returncode == 0 and out.exists():
                return out.read_bytes()
    return None


# The font in two faces of one family, by the characters they cover: the alphabet, digits and
# signs (what an English title writes, a few kilobytes) come first; the Japanese characters,
# most of the font, after the title is up or when a text first needs them.
FONT_PARTS = (("goingup.woff2", "U+0-2FFF"), ("goingup-ja.woff2", "U+3000-10FFFF"))


def font_faces(font):
    """[(name, bytes, unicode range)]: the font cut in FONT_PARTS as WOFF2; the whole font as one
    face when pyftsubset cannot cut it; the font as it is without a WOFF2 compressor."""
    subset = shutil.which("pyftsubset")
    faces = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, unicodes in FONT_PARTS if subset else ():
            out = pathlib.Path(tmp) / name
            done = subprocess.run([subset, str(font), f"--unicodes={unicodes}", "--layout-features=*",
                                   "--flavor=woff2", f"--output-file={out}"], capture_output=True)
            if done.returncode != 0 or not out.exists():
                faces = []
                break
            faces.append((name, out.read_bytes(), unicodes))
    # A part with no character of its own is left out (a font of the alphabet alone).
    faces = [f for i, f in enumerate(faces) if i == 0 or covers(font, f[2])]
    if faces:
        return faces
    compressed = woff2(font)
    if compressed is not None:
        return [("goingup.woff2", compressed, None)]
    print("make_site: no WOFF2 compressor (Debian python3-brotli); shipping the font as it is",
          file=sys.stderr)
    return [("goingup" + font.suffix, font.read_bytes(), None)]


def covers(font, unicodes):
    """Whether the font has a character in the range "U+A-B"."""
    lo, hi = (int(v, 16) for v in unicodes[2:].split("-"))
    code = ("import sys; from fontTools.ttLib import TTFont; "
            "sys.exit(0 if any(%d <= c <= %d for c in TTFont(sys.argv[1]).getBestCmap()) else 1)"
            % (lo, hi))
    for python in ("/usr/bin/python3", sys.executable):
        done = subprocess.run([python, "-c", code, str(font)], capture_output=True)
        if done.returncode in (0, 1) and not done.stderr:
            return done.returncode == 0
    return True


# The page's icons: the game's icon as it is, and PNGs rasterised from it by librsvg. The maskable
# one and the apple-touch-icon stand on a full square of the icon's ink, the picture shrunk into
# the middle 80 %, which every mask shape keeps.
ICON_INK = "#2b2233"
PNG_ICONS = (  # name in the site, size, full-bleed
    ("icons/icon-192.png", 192, False),
    ("icons/icon-512.png", 512, False),
    ("icons/icon-maskable-512.png", 512, True),
    ("icons/apple-touch-icon.png", 180, True),
)


def full_bleed(svg):
    """The icon shrunk to 80 % on a full square of ink (the maskable safe zone)."""
    inner = re.sub(r"^\s*<svg[^>]*>|</svg>\s*$", "", svg)
    box = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', svg)
    if not box:
        sys.exit("make_site: the icon needs a viewBox \"0 0 W H\"")
    w, h = float(box.group(1)), float(box.group(2))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
            f'viewBox="0 0 {w:g} {h:g}"><rect width="{w:g}" height="{h:g}" fill="{ICON_INK}"/>'
            f'<g transform="translate({w * 0.1:g} {h * 0.1:g}) scale(0.8)">{inner}</g></svg>')


def icons(icon):
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("make_site: rsvg-convert is missing (Debian package librsvg2-bin)")
    svg = icon.read_text(encoding="utf-8")
    made = {"icon.svg": svg.encode()}
    with tempfile.TemporaryDirectory() as tmp:
        for name, size, bleed in PNG_ICONS:
            source = pathlib.Path(tmp) / "icon.svg"
            source.write_text(full_bleed(svg) if bleed else svg, encoding="utf-8")
            out = pathlib.Path(tmp) / "icon.png"
            subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", str(out), str(source)],
                           check=True)
            made[name] = out.read_bytes()
    return made


def manifest(version):
    """The web app manifest: installed, the game opens full screen, upright, in its colours."""
    at = lambda name: f"{name}?v={version}"
    return {
        "name": "Going Up",
        "short_name": "Going Up",
        "description": "Stop the old woman before the elevator doors close.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": ICON_INK,
        "background_color": ICON_INK,
        "icons": [
            {"src": at("icons/icon-192.png"), "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": at("icons/icon-512.png"), "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": at("icons/icon-maskable-512.png"), "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
            {"src": at("icon.svg"), "sizes": "any", "type": "image/svg+xml", "purpose": "any"},
        ],
    }


# Files a host may keep beside another one, compressed ahead: the same file, never fetched by
# its own address.
PRECOMPRESSED = (".br", ".gz")


def service_worker(template, version, names, unused=()):
    """The service worker of this build: its version and every address of the site it keeps (all
    but `unused`, which the page never asks for)."""
    urls = ["./"] + [f"{name}?v={version}" for name in sorted(names)
                     if name != "index.html" and not name.endswith(PRECOMPRESSED)
                     and name not in unused]
    return (template.replace('"@VERSION@"', json.dumps(version))
            .replace('["@FILES@"]', json.dumps(urls, indent=1))).encode()


# Already compressed: a host sends them as they are.
STORED = (".png", ".woff2", ".woff")


def brotli_copies(outputs):
    """NAME.br beside every file a host compresses, for hosts that serve Brotli where the browser
    takes it; none without Debian's brotli."""
    if shutil.which("brotli") is None:
        print("make_site: no brotli (Debian brotli); the site is served gzip only", file=sys.stderr)
        return {}
    copies = {}
    for name, data in outputs.items():
        if not name.endswith(STORED):
            packed = subprocess.run(["brotli", "--quality=11", "--stdout", "-"], input=data,
                                    capture_output=True, check=True).stdout
            if len(packed) < len(data):
                copies[name + ".br"] = packed
    return copies


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--page", required=True, type=pathlib.Path)
    ap.add_argument("--assets", required=True, type=pathlib.Path)
    ap.add_argument("--wasm-dir", required=True, type=pathlib.Path)
    ap.add_argument("--font", type=pathlib.Path)
    ap.add_argument("--icon", type=pathlib.Path, help="the game's icon (SVG); default in the assets")
    ap.add_argument("--release", default="", help="the game's version, shown by the page")
    ap.add_argument("--out", required=True, type=pathlib.Path)
    args = ap.parse_args()

    outputs = {}  # name in the site -> bytes
    for name in ("goingup.js", "goingup.wasm"):
        outputs[name] = (args.wasm_dir / name).read_bytes()
    files = asset_files(args.assets)
    first = title_part(files)
    # The title's part, listed in the page's record; the rest, listing itself.
    outputs["title.pack"], index = pack_assets([(rel, dict(files)[rel]) for rel in first])
    outputs["rest.pack"] = indexed_pack([f for f in files if f[0] not in first])
    packs = [["title.pack", index], ["rest.pack", None, len(outputs["rest.pack"])]]

    fonts = []  # [name, unicode range or null]: the first face is the one the title waits for
    if args.font and args.font.exists():
        for name, data, unicodes in font_faces(args.font):
            outputs[name] = data
            fonts.append([name, unicodes])

    icon = args.icon or args.assets / "sprites/ui/app_icon.svg"
    outputs.update(icons(icon))

    scripts = {p.name: p.read_text(encoding="utf-8") for p in sorted((args.page / "js").glob("*.js"))}
    # Anything else in the page's folder goes as it is; the service worker is made below.
    worker = args.page / "sw.js"
    for path in sorted(args.page.rglob("*")):
        rel = path.relative_to(args.page).as_posix()
        if path.is_file() and rel not in ("index.html", "sw.js") and not rel.startswith("js/"):
            outputs[rel] = path.read_bytes()
    html = (args.page / "index.html").read_text(encoding="utf-8")
    if SITE_MARK not in html:
        sys.exit(f"make_site: {args.page / 'index.html'} has no {SITE_MARK} line")

    digest = hashlib.sha256()
    for name in sorted(outputs):
        digest.update(name.encode() + b"\0" + outputs[name] + b"\0")
    for name in sorted(scripts):
        digest.update(name.encode() + b"\0" + scripts[name].encode() + b"\0")
    digest.update(html.encode())
    digest.update(worker.read_bytes() + args.release.encode())
    # How the site is put together is part of the build too (the worker's list, the script).
    digest.update(pathlib.Path(__file__).read_bytes())
    version = digest.hexdigest()[:12]
    outputs["manifest.webmanifest"] = json.dumps(manifest(version), indent=1).encode()

    # The modules as they are too, for a developer's (and the tests') imports; the page runs
    # them as one script.
    for name, text in scripts.items():
        outputs["js/" + name] = IMPORT.sub(
            lambda m: f"{m.group(1)}{m.group(2)}{m.group(3)}?v={version}{m.group(2)}", text
        ).encode()
    outputs[PAGE_SCRIPT] = bundle(scripts, ENTRY_SCRIPT).encode()

    site = {
        "version": version,
        "release": args.release,
        "fonts": fonts,
        # What the loading bar counts: what the title waits for.
        "sizes": {name: len(outputs[name])
                  for name in ["goingup.js", "goingup.wasm", "title.pack"] + [f[0] for f in fonts[:1]]},
        "packs": packs,
    }
    def record(value):
        text = json.dumps(value, separators=(",", ":")).replace("</", "<\\/")
        return f'<script type="application/json" id="goingup-site">{text}</script>'

    # What the title needs starts coming at once, the largest first (a browser opens a few
    # connections to a host and queues the rest), then the page's modules, not one import after
    # another. The rest of the pack and of the font are asked for once these are in.
    head = [f'<link rel="preload" href="{name}?v={version}" as="fetch" crossorigin>'
            for name in ["goingup.wasm", "title.pack"] + [f[0] for f in fonts[:1]]]
    head.append(f'<link rel="preload" href="goingup.js?v={version}" as="script">')
    page = html.replace("@VERSION@", version).replace("@RELEASE@", args.release)
    entry = f'src="js/{ENTRY_SCRIPT}?v={version}"'
    if entry not in page:
        sys.exit(f"make_site: {args.page / 'index.html'} does not load js/{ENTRY_SCRIPT}")
    page = page.replace(entry, f'src="{PAGE_SCRIPT}?v={version}"')
    # The hints go first in the head (right after the page's security policy), so that a slow
    # phone asks for the files before it has read the rest of the page; the site record where
    # the page marks it.
    at = page.index(">", page.index(CSP_META)) + 1
    page = page[:at] + "\n" + "\n".join(head) + page[at:]
    outputs["index.html"] = page.replace(SITE_MARK, record(site)).encode()
    # The portal build: the same site and files, its page in portal mode (web/js/portal.js).
    outputs["portal.html"] = page.replace(SITE_MARK, record({**site, "portal": True})).encode()
    # Last: the worker keeps every file above, whatever they are.
    # The modules themselves are not kept: the page runs them as one script.
    outputs["sw.js"] = service_worker(worker.read_text(encoding="utf-8"), version, outputs,
                                      unused={"js/" + name for name in scripts})

    outputs.update(brotli_copies(outputs))
    if args.out.exists():
        shutil.rmtree(args.out)
    for name, data in outputs.items():
        path = args.out / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    print(f"make_site: {args.out} (version {version}, {len(files)} assets, {len(first)} of them"
          " in the title's part)")


if __name__ == "__main__":
    main()
