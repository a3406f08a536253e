#!/usr/bin/env python3
"""Refuses SVG features that the desktop rasteriser (nanosvg) ignores or draws wrongly.

Usage:
  python3 tools/check_svg.py FOLDER     check every .svg under FOLDER, one line per fault
  python3 tools/check_svg.py --self-test

Exit status: 0 when everything is clean, 1 when a fault was found, 2 on bad usage.
"""

import os
import re
import sys
import xml.parsers.expat

# nanosvg skips these elements (or the whole subtree under them) without a word.
FORBIDDEN_ELEMENTS = {
    "text": "<text> is not drawn: the game draws words from the font",
    "tspan": "<tspan> is not drawn: the game draws words from the font",
    "textPath": "<textPath> is not drawn: the game draws words from the font",
    "filter": "filters are not drawn",
    "clipPath": "clip-path is not drawn",
    "mask": "mask is not drawn",
    "pattern": "pattern is not drawn",
    "use": "<use> is not drawn: copy the shape instead",
    "image": "<image> is not drawn",
}

FORBIDDEN_PROPERTIES = {
    "filter": "filters are not drawn",
    "clip-path": "clip-path is not drawn",
    "mask": "mask is not drawn",
    "visibility": "visibility is ignored: leave the shape out or use opacity",
    "paint-order": "paint-order is ignored",
    "spreadMethod": "spreadMethod is ignored",
}

COLOUR_PROPERTIES = {"fill", "stroke", "stop-color", "color", "flood-color", "lighting-color"}
URL_PROPERTIES = {"fill", "stroke"}
GRADIENTS = {"linearGradient", "radialGradient"}
GROUP_OPACITY = "on a <g> with more than one child is applied to each child separately"
GRADIENT_COORDS = {
    "linearGradient": ("x1", "y1", "x2", "y2"),
    "radialGradient": ("cx", "cy", "r"),
}

HEX_COLOUR = re.compile(r"#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$")
RGB_PART = r"\s*\d{1,3}(?:\.\d+)?%?\s*"
RGB_COLOUR = re.compile(r"rgb\(" + RGB_PART + "," + RGB_PART + "," + RGB_PART + r"\)$")
URL_REF = re.compile(r"url\(\s*#([^)\s]+)\s*\)$")
PX_LENGTH = re.compile(r"(\d+(?:\.\d+)?)(?:px)?$")
PERCENT = re.compile(r"-?\d+(?:\.\d+)?%$")
CSS_RULE = re.compile(r"([^{}]*)\{([^{}]*)\}")
CSS_CLASS = re.compile(r"^\.([\w-]+)$")


def local_name(tag):
    """"http://www.w3.org/2000/svg rect" (expat's namespaced name) or "xlink:href" -> last word."""
    return tag.rsplit(" ", 1)[-1].split(":")[-1]


def parse_declarations(text):
    """Splits "a: b; c: d" into [(name, value)]."""
    result = []
    for part in text.split(";"):
        if ":" in part:
            name, value = part.split(":", 1)
            result.append((name.strip(), value.strip()))
    return result


def colour_fault(name, value):
    if value == "none" and name != "stop-color":
        return None
    if HEX_COLOUR.match(value):
        return None
    if RGB_COLOUR.match(value):
        return None
    if name in URL_PROPERTIES and URL_REF.match(value):
        return None
    return f'{name} "{value}" draws grey: use #rgb, #rrggbb or rgb() (with opacity for see-through)'


def property_faults(name, value):
    """Faults for one presentation property, written as an attribute or inside style."""
    faults = []
    if name in FORBIDDEN_PROPERTIES:
        faults.append(FORBIDDEN_PROPERTIES[name])
    if name in COLOUR_PROPERTIES:
        fault = colour_fault(name, value)
        if fault:
            faults.append(fault)
    return faults


class Element:
    def __init__(self, name, attrs, line):
        self.name = name
        self.attrs = attrs
        self.line = line
        self.children = 0
        self.opacity_line = None


class Checker:
    """Collects faults of one SVG document as (line, message)."""

    def __init__(self):
        self.faults = []
        self.stack = []
        self.root_seen = False
        self.gradient_ids = set()
        self.url_refs = []
        self.opacity_classes = set()
        self.class_uses = []
        self.style_text = None
        self.style_line = 0

    def fault(self, line, message):
        self.faults.append((line, message))

    def run(self, data):
        parser = xml.parsers.expat.ParserCreate(namespace_separator=" ")
        parser.StartElementHandler = lambda name, attrs: self.start(parser, name, attrs)
        parser.EndElementHandler = lambda name: self.end(name)
        parser.CharacterDataHandler = self.characters
        try:
            parser.Parse(data, True)
        except xml.parsers.expat.ExpatError as error:
            self.fault(error.lineno, f"not well-formed XML: {xml.parsers.expat.ErrorString(error.code)}")
            return self.sorted_faults()
        if not self.root_seen:
            self.fault(1, "no <svg> root element")
        for line, ref in self.url_refs:
            if ref not in self.gradient_ids:
                self.fault(line, f'url(#{ref}) names no gradient in this file')
        for line, name in self.class_uses:
            if name in self.opacity_classes:
                self.fault(line, f'opacity from class "{name}" {GROUP_OPACITY}')
        return self.sorted_faults()

    def sorted_faults(self):
        return sorted(set(self.faults))

    def start(self, parser, tag, attrs):
        line = parser.CurrentLineNumber
        name = local_name(tag)
        parent = self.stack[-1] if self.stack else None
        if parent:
            parent.children += 1
        element = Element(name, attrs, line)
        self.stack.append(element)

        if parent is None:
            self.check_root(element)
        elif name == "svg":
            self.fault(line, "nested <svg> is not drawn")
        if name in FORBIDDEN_ELEMENTS:
            self.fault(line, FORBIDDEN_ELEMENTS[name])
        if name in GRADIENTS:
            self.check_gradient(element)
        if name == "style":
            self.style_text = []
            self.style_line = line

        for raw_name, value in attrs.items():
            attr = local_name(raw_name)
            if attr == "style":
                for prop, prop_value in parse_declarations(value):
                    self.check_property(element, prop, prop_value, line)
            elif attr == "id" and name in GRADIENTS:
                self.gradient_ids.add(value)
            else:
                self.check_property(element, attr, value, line)

    def check_root(self, element):
        self.root_seen = True
        if element.name != "svg":
            self.fault(element.line, f"root element is <{element.name}>, not <svg>")
            return
        size = []
        for attr in ("width", "height"):
            value = element.attrs.get(attr)
            match = PX_LENGTH.match(value.strip()) if value else None
            if not match:
                shown = f'"{value}"' if value is not None else "missing"
                self.fault(element.line, f"{attr} must be given in px ({shown})")
            else:
                size.append(float(match.group(1)))
        view_box = element.attrs.get("viewBox")
        if view_box is None:
            self.fault(element.line, "viewBox is missing")
            return
        parts = view_box.replace(",", " ").split()
        try:
            numbers = [float(part) for part in parts]
        except ValueError:
            numbers = []
        if len(numbers) != 4:
            self.fault(element.line, f'viewBox "{view_box}" is not four numbers')
        elif len(size) == 2 and (numbers[2], numbers[3]) != (size[0], size[1]):
            self.fault(element.line, f'width/height {size[0]:g}x{size[1]:g} do not match viewBox "{view_box}"')

    def check_gradient(self, element):
        attrs = {local_name(key): value for key, value in element.attrs.items()}
        if element.name == "radialGradient":
            for focus in ("fx", "fy"):
                if focus in attrs:
                    self.fault(element.line, f"radial {focus} is ignored: move cx/cy instead")
        if attrs.get("gradientUnits", "objectBoundingBox") == "userSpaceOnUse":
            return
        for coord in GRADIENT_COORDS[element.name]:
            value = attrs.get(coord)
            if value is not None and not PERCENT.match(value.strip()):
                self.fault(element.line, f'{coord}="{value}" draws flat: write it as a percentage')

    def check_property(self, element, name, value, line):
        value = value.strip()
        for message in property_faults(name, value):
            self.fault(line, message)
        if name in URL_PROPERTIES:
            match = URL_REF.match(value)
            if match:
                self.url_refs.append((line, match.group(1)))
        if name == "opacity":
            element.opacity_line = line

    def characters(self, text):
        if self.style_text is not None:
            self.style_text.append(text)

    def end(self, tag):
        element = self.stack.pop()
        if element.name == "style" and self.style_text is not None:
            self.check_style_sheet("".join(self.style_text), self.style_line)
            self.style_text = None
        if element.name == "g":
            self.check_group(element)

    def check_style_sheet(self, text, first_line):
        text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
        for rule in CSS_RULE.finditer(text):
            line = first_line + text.count("\n", 0, rule.start(2))
            declarations = parse_declarations(rule.group(2))
            for prop, value in declarations:
                for message in property_faults(prop, value):
                    self.fault(line, message)
                match = URL_REF.match(value) if prop in URL_PROPERTIES else None
                if match:
                    self.url_refs.append((line, match.group(1)))
            if any(prop == "opacity" for prop, _ in declarations):
                for selector in rule.group(1).split(","):
                    match = CSS_CLASS.match(selector.strip())
                    if match:
                        self.opacity_classes.add(match.group(1))

    def check_group(self, element):
        if element.children <= 1:
            return
        if element.opacity_line is not None:
            self.fault(element.line, f"opacity {GROUP_OPACITY}")
        # A style sheet may come after the group, so classes are matched once the file is read.
        for name in element.attrs.get("class", "").split():
            self.class_uses.append((element.line, name))


def check_text(data):
    return Checker().run(data)


def svg_files(folder):
    for directory, subdirs, files in os.walk(folder):
        subdirs.sort()
        for file in sorted(files):
            if file.lower().endswith(".svg"):
                yield os.path.join(directory, file)


def check_folder(folder):
    if not os.path.isdir(folder):
        print(f"{folder}: no such folder", file=sys.stderr)
        return 2
    clean = True
    for path in svg_files(folder):
        with open(path, "rb") as file:
            data = file.read()
        for line, message in check_text(data):
            print(f"{path}: line {line}: {message}")
            clean = False
    return 0 if clean else 1


def svg(body, head='width="64" height="64" viewBox="0 0 64 64"'):
    return f'<svg xmlns="http://www.w3.org/2000/svg" {head}>\n{body}\n</svg>\n'


GOOD = svg(
    '<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">'
    '<stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="rgb(43, 34, 51)"/>'
    '</linearGradient>'
    '<linearGradient id="u" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="64">'
    '<stop offset="0" stop-color="#ffc845"/></linearGradient>'
    '<radialGradient id="r" cx="50%" cy="40%" r="60%"><stop offset="0" stop-color="#ffc845"/>'
    '</radialGradient></defs>\n'
    '<style>.ink { stroke: #2b2233; fill: none } .soft { opacity: 0.5 }</style>\n'
    '<g fill="#ff6f61" stroke="#2b2233" stroke-width="6">'
    '<rect x="3" y="3" width="58" height="58" rx="12" fill="url(#g)"/>'
    '<circle cx="32" cy="32" r="10" style="fill: url(#r); fill-opacity: 0.8"/></g>\n'
    '<g opacity="0.5"><path d="M0 0 L64 64" stroke="url(#u)"/></g>\n'
    '<path class="ink soft" d="M0 64 L64 0"/>')

# Each case: why it is bad, the snippet, a word the fault must contain, the line it must name.
BAD_CASES = [
    ("text element", svg('<text x="0" y="10">Hi</text>'), "<text>", 2),
    ("filter element", svg('<filter id="f"/>'), "filters", 2),
    ("filter attribute", svg('<rect width="9" height="9" filter="url(#f)"/>'), "filters", 2),
    ("clip-path in style", svg('<rect width="9" height="9" style="clip-path: url(#c)"/>'), "clip-path", 2),
    ("mask element", svg('<mask id="m"/>'), "mask", 2),
    ("pattern element", svg('<pattern id="p"/>'), "pattern", 2),
    ("use element", svg('<use href="#a"/>'), "<use>", 2),
    ("image element", svg('<image href="a.png"/>'), "<image>", 2),
    ("visibility", svg('<rect width="9" height="9" visibility="hidden"/>'), "visibility", 2),
    ("paint-order", svg('<rect width="9" height="9" paint-order="stroke"/>'), "paint-order", 2),
    ("spreadMethod", svg('<linearGradient id="g" spreadMethod="reflect"/>'), "spreadMethod", 2),
    ("radial focus", svg('<radialGradient id="g" cx="50%" fx="20%"/>'), "fx", 2),
    ("nested svg", svg('<svg width="9" height="9"/>'), "nested", 2),
    ("rgba colour", svg('<rect width="9" height="9" fill="rgba(0,0,0,0.5)"/>'), "rgba", 2),
    ("colour name", svg('<rect width="9" height="9" stroke="red"/>'), "red", 2),
    ("currentColor", svg('<rect width="9" height="9" fill="currentColor"/>'), "currentColor", 2),
    ("transparent", svg('<rect width="9" height="9" fill="transparent"/>'), "transparent", 2),
    ("8-digit hex", svg('<rect width="9" height="9" fill="#2b223380"/>'), "#2b223380", 2),
    ("hsl in style", svg('<rect width="9" height="9" style="stroke:hsl(0,50%,50%)"/>'), "hsl", 2),
    ("bad stop colour", svg('<linearGradient id="g"><stop stop-color="white"/></linearGradient>'), "white", 2),
    ("colour in style sheet", svg('<style>\n.a { fill: #fff }\n.b { fill: tomato }\n</style>'), "tomato", 4),
    ("fraction x2", svg('<linearGradient id="g" x1="0%" x2="1"/>'), 'x2="1"', 2),
    ("fraction y1", svg('<linearGradient id="g" y1="0.5" y2="100%"/>'), 'y1="0.5"', 2),
    ("fraction radius", svg('<radialGradient id="g" r="0.5"/>'), 'r="0.5"', 2),
    ("group opacity", svg('<g opacity="0.5"><rect width="9" height="9"/><circle r="3"/></g>'), "opacity", 2),
    ("group opacity class",
     svg('<style>.f { opacity: .4 }</style>\n<g class="f"><rect/><circle/></g>'), "separately", 3),
    ("sheet after the group",
     svg('<g class="a f"><rect/><circle/></g>\n<style>.f { opacity: .4 }</style>'), "separately", 2),
    ("missing gradient", svg('<rect width="9" height="9" fill="url(#nothing)"/>'), "names no gradient", 2),
    ("size in mm", svg("", 'width="10mm" height="64" viewBox="0 0 64 64"'), "width", 1),
    ("no size", svg("", 'viewBox="0 0 64 64"'), "height", 1),
    ("no viewBox", svg("", 'width="64" height="64"'), "viewBox", 1),
    ("viewBox differs", svg("", 'width="64" height="64" viewBox="0 0 32 32"'), "match", 1),
    ("broken XML", svg('<rect width="9" height="9">'), "well-formed", 3),
]


def self_test():
    failures = 0
    faults = check_text(GOOD.encode())
    if faults:
        failures += 1
        print(f"good snippet: expected no faults, got {faults}")
    for name, snippet, word, line in BAD_CASES:
        faults = check_text(snippet.encode())
        if not any(word in message and at == line for at, message in faults):
            failures += 1
            print(f'{name}: expected a fault naming "{word}" at line {line}, got {faults or "none"}')
    if failures:
        print(f"check_svg self-test: {failures} case(s) failed")
        return 1
    print("check_svg self-test: ok")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) == 2 and not argv[1].startswith("-"):
        return check_folder(argv[1])
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
