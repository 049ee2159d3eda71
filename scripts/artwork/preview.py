#!/usr/bin/env python3
"""Composes the editor from the documents in resource/ as one SVG, the way the editor lays it out
(each view's rectangle from its resize coefficients, documents fitted and centred, knob layers
turned about their centre), and renders it with rsvg-convert: a picture to look at while drawing
the artwork.

Usage: scripts/artwork/preview.py OUT.png [WIDTH HEIGHT] [--values BYPASS OFFSET FINE GAIN]
       scripts/artwork/preview.py --all DIR
The first form renders one editor (default 164 x 286, values 0 0.5 0.5 0.5). --all writes the
editor at 164 x 286, at four times that and at 1286 x 2160 (the editor on a 4K screen) with a few
settings, and every document on its own at 400 pixels wide, into DIR.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCE = os.path.join(HERE, "..", "..", "resource")

# (documents, coefficients (leftW, leftH, topW, topH, rightW, rightH, bottomW, bottomH), kind)
ROWS = [
    (["panel"], (0, 0, 0, 0, 1, 0, 0, 1), "image"),
    (["offset_unit_label"], (0, 0, 0, 0.06, 1, 0, 0, 0.09), "image"),
    (["offset_scale", "offset_ornament_ring", "offset_star", "offset_needle"],
     (0.5, -0.196, 0, 0.104, 0.5, 0.196, 0, 0.496), "special"),
    (["fine_unit_label"], (0, 0, 0, 0.82, 1, 0, 0, 0.84), "image"),
    (["fine_dial_face"], (0.5, -0.125, 0, 0.55, 0.5, 0.125, 0, 0.8), "image"),
    (["fine_needle"], (0.5, -0.125, 0, 0.55, 0.5, 0.125, 0, 0.8), "spin"),
    (["gain_label"], (0.7, -0.032, 0, 0.9284, 1, -0.08, 0, 0.9452), "image"),
    (["gain_dial_face"], (0.7, -0.032, -0.3, 0.968, 1, -0.08, 0, 0.92), "image"),
    (["gain_needle"], (0.7, -0.032, -0.3, 0.968, 1, -0.08, 0, 0.92), "spin"),
    (["bypass_off", "bypass_on"], (0.6, -0.225, 0, 0.85, 0.6, 0, 0, 0.95), "checkbox"),
    (["ornament"], (0.1, 0, 0, 0.74, 0.3, 0, 0.14992504, 0.74), "image"),
]


def nested(name, x, y, w, h, stretch=False, rotate=None):
    text = open(os.path.join(RESOURCE, name + ".svg")).read()
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{name}-{m.group(1)}"', text)
    text = re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{name}-{m.group(1)})', text)
    vb = re.search(r'viewBox="([^"]+)"', text).group(1)
    body = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    par = ' preserveAspectRatio="none"' if stretch else ""
    s = (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{vb}"{par} '
         f'overflow="visible">{body}</svg>')
    if rotate:
        s = f'<g transform="rotate({rotate} {x + w / 2} {y + h / 2})">{s}</g>'
    return s


def compose(width, height, values):
    bypass, offset, fine, gain = values
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
           nested("background", 0, 0, width, height, stretch=True)]
    cw = min(width, height / 1.68)
    ch = cw * 1.68
    ox, oy = (width - cw) / 2, (height - ch) / 2
    value = {"offset_scale": offset, "fine_needle": fine, "gain_needle": gain}
    for docs, k, kind in ROWS:
        l, t = k[0] * cw + k[1] * ch, k[2] * cw + k[3] * ch
        r, b = k[4] * cw + k[5] * ch, k[6] * cw + k[7] * ch
        x, y, w, h = ox + l, oy + t, r - l, b - t
        if kind == "image":
            out.append(nested(docs[0], x, y, w, h))
        elif kind == "spin":
            out.append(nested(docs[0], x, y, w, h, rotate=-150 + 300 * value[docs[0]]))
        elif kind == "special":
            angle = -150 + 300 * offset
            for i, name in enumerate(docs):
                rot = {1: -angle / 2, 3: angle}.get(i)
                out.append(nested(name, x, y, w, h, rotate=rot))
        else:
            out.append(nested(docs[1] if bypass >= 1 else docs[0], x, y, w, h))
    out.append("</svg>")
    return "\n".join(out)


def render(out, width, height, values):
    svg = compose(width, height, values)
    with open(out + ".svg", "w") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", out, out + ".svg"], check=True)
    os.remove(out + ".svg")


def render_all(folder):
    os.makedirs(folder, exist_ok=True)
    settings = {"rest": (0, 0.5, 0.5, 0.5), "low": (1, 0, 0, 0), "high": (0, 1, 1, 1),
                "mixed": (0, 0.3, 0.7, 0.2)}
    for size in ((164, 286), (656, 1144), (1286, 2160)):
        for label, values in settings.items():
            if size == (1286, 2160) and label != "mixed":
                continue
            render(os.path.join(folder, f"editor-{size[0]}x{size[1]}-{label}.png"), *size, values)
    for name in sorted(f[:-4] for f in os.listdir(RESOURCE) if f.endswith(".svg")):
        subprocess.run(["rsvg-convert", "-w", "400", "-b", "#303030", "-o",
                        os.path.join(folder, name + ".png"),
                        os.path.join(RESOURCE, name + ".svg")], check=True)


def main():
    args = sys.argv[1:]
    if args and args[0] == "--all":
        render_all(args[1])
        return
    values = (0.0, 0.5, 0.5, 0.5)
    if "--values" in args:
        i = args.index("--values")
        values = tuple(float(v) for v in args[i + 1:i + 5])
        del args[i:i + 5]
    out = args[0]
    width, height = (int(args[1]), int(args[2])) if len(args) > 2 else (164, 286)
    render(out, width, height, values)


if __name__ == "__main__":
    main()
