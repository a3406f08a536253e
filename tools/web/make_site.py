#!/usr/bin/env python3
"""Puts the web site of the game together: the page, its scripts, the wasm build, every asset in
one pack, and the font as WOFF2. Every address the page uses carries the build's version, so a
browser never mixes files of two builds.

Usage: make_site.py --page web --assets assets --wasm-dir BUILD/wasm [--font FONT] --out SITE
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


def pack_assets(root):
    """One file holding all assets end to end, and where each one is in it."""
    blob = bytearray()
    index = []
    for rel, path in asset_files(root):
        data = path.read_bytes()
        index.append([rel, len(blob), len(blob) + len(data)])
        blob += data
    return bytes(blob), index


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
    ap.add_argument("--out", required=True, type=pathlib.Path)
    args = ap.parse_args()

    outputs = {}  # name in the site -> bytes
    for name in ("goingup.js", "goingup.wasm"):
        outputs[name] = (args.wasm_dir / name).read_bytes()
    pack, index = pack_assets(args.assets)
    outputs["assets.pack"] = pack

    font_name = None
    if args.font and args.font.exists():
        compressed = woff2(args.font)
        if compressed is None:
            print("make_site: no WOFF2 compressor (Debian python3-brotli); shipping the font as it is",
                  file=sys.stderr)
            font_name = "goingup" + args.font.suffix
            outputs[font_name] = args.font.read_bytes()
        else:
            font_name = "goingup.woff2"
            outputs[font_name] = compressed

    scripts = {p.name: p.read_text(encoding="utf-8") for p in sorted((args.page / "js").glob("*.js"))}
    # Anything else in the page's folder (the icon) goes as it is.
    for path in sorted(args.page.rglob("*")):
        rel = path.relative_to(args.page).as_posix()
        if path.is_file() and rel != "index.html" and not rel.startswith("js/"):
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
    version = digest.hexdigest()[:12]

    for name, text in scripts.items():
        outputs["js/" + name] = IMPORT.sub(
            lambda m: f"{m.group(1)}{m.group(2)}{m.group(3)}?v={version}{m.group(2)}", text
        ).encode()

    site = {
        "version": version,
        "font": font_name,
        "sizes": {name: len(outputs[name]) for name in ("goingup.js", "goingup.wasm", "assets.pack")},
        "assets": index,
    }
    if font_name:
        site["sizes"][font_name] = len(outputs[font_name])
    config = json.dumps(site, separators=(",", ":")).replace("</", "<\\/")
    # Everything the page needs starts coming at once, not one module import after another.
    head = [f'<link rel="modulepreload" href="js/{name}?v={version}">' for name in sorted(scripts)]
    head += [f'<link rel="preload" href="{name}?v={version}" as="fetch" crossorigin>'
             for name in ("goingup.wasm", "assets.pack", font_name) if name]
    head.append(f'<link rel="preload" href="goingup.js?v={version}" as="script">')
    head.append(f'<script type="application/json" id="goingup-site">{config}</script>')
    html = html.replace(SITE_MARK, "\n".join(head))
    html = html.replace("@VERSION@", version)
    outputs["index.html"] = html.encode()

    outputs.update(brotli_copies(outputs))
    if args.out.exists():
        shutil.rmtree(args.out)
    for name, data in outputs.items():
        path = args.out / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    print(f"make_site: {args.out} (version {version}, {len(index)} assets)")


if __name__ == "__main__":
    main()
