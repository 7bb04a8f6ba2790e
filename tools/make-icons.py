#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon: a sheet of pale yellow paper turned by about thirty degrees, with
rows of short grey and olive strokes like lines of writing, on a transparent ground.

Writes into resources/icons/ the 16x16 and 32x32 pictures as XPM (for the program) and PNG (for
the desktop), the larger sizes a desktop uses (48 to 256) as PNG for both, tallyloom.svg, and
tallyloom.ico (16 colours) for Windows builds. Run it from the project root after changing the drawing."""

import math
import struct
import zlib
from pathlib import Path

ANGLE = math.radians(30)
SHEET_W, SHEET_H = 0.56, 0.78  # of the icon's side
# Rows of writing: (top, left, right, colour) in sheet units 0..1.
STROKES = [
    (0.14, 0.14, 0.86, "grey"), (0.30, 0.14, 0.62, "olive"), (0.30, 0.68, 0.86, "grey"),
    (0.46, 0.14, 0.80, "grey"), (0.62, 0.14, 0.44, "olive"), (0.62, 0.50, 0.86, "grey"),
    (0.78, 0.14, 0.70, "grey"),
]
STROKE_H = 0.08
LARGE_SIZES = (48, 64, 128, 256)
PALETTE = {  # name: (r, g, b); the index in this order is the colour's number in the .ico
    "black": (0, 0, 0), "edge": (96, 88, 48), "paper": (255, 250, 190),
    "shade": (232, 222, 150), "grey": (128, 128, 128), "olive": (128, 128, 0),
}
ORDER = list(PALETTE)


def sheet_point(x, y):
    """The icon point (0..1) in the sheet's own units, or None where the sheet is not."""
    cx, cy = x - 0.5, y - 0.5
    c, s = math.cos(-ANGLE), math.sin(-ANGLE)
    u, v = cx * c - cy * s, cx * s + cy * c
    u, v = u / SHEET_W + 0.5, v / SHEET_H + 0.5
    return (u, v) if 0 <= u <= 1 and 0 <= v <= 1 else None


def colour_at(size, px, py):
    point = sheet_point((px + 0.5) / size, (py + 0.5) / size)
    if point is None:
        return None
    u, v = point
    edge_u, edge_v = 1.0 / (size * SHEET_W), 1.0 / (size * SHEET_H)
    if u < edge_u or u > 1 - edge_u or v < edge_v or v > 1 - edge_v:
        return "edge"
    for top, left, right, colour in STROKES:
        if top <= v < top + max(STROKE_H, 1.0 / (size * SHEET_H)) and left <= u <= right:
            return colour
    return "shade" if u > 1 - 3 * edge_u else "paper"


def raster(size):
    return [[colour_at(size, x, y) for x in range(size)] for y in range(size)]


def write_xpm(path, pixels):
    size = len(pixels)
    keys = {None: " ", **{name: chr(ord("a") + i) for i, name in enumerate(ORDER)}}
    lines = [f'"{size} {size} {len(keys)} 1",', '"  c None",']
    lines += [f'"{keys[n]} c #{r:02X}{g:02X}{b:02X}",' for n, (r, g, b) in PALETTE.items()]
    lines += ['"' + "".join(keys[p] for p in row) + '",' for row in pixels]
    lines[-1] = lines[-1].rstrip(",")
    name = path.stem.replace("-", "_")
    path.write_text("/* XPM */\nstatic const char *" + name + "[] = {\n" + "\n".join(lines) + "\n};\n")


def write_png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    size = len(pixels)
    rows = b"".join(
        b"\0" + b"".join(bytes(PALETTE[p]) + b"\xff" if p else b"\0\0\0\0" for p in row)
        for row in pixels)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def ico_image(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in
                       [PALETTE[n] for n in ORDER] + [(0, 0, 0)] * (16 - len(ORDER)))
    xor, mask = b"", b""
    for row in reversed(pixels):
        nibbles = [0 if p is None else ORDER.index(p) for p in row]
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor += line + b"\0" * (-len(line) % 4)
        bits = "".join("1" if p is None else "0" for p in row)
        line = int(bits, 2).to_bytes(size // 8, "big")
        mask += line + b"\0" * (-len(line) % 4)
    return header + palette + xor + mask


def write_ico(path, images):
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = [ico_image(p) for p in images]
    for pixels, blob in zip(images, blobs):
        data += struct.pack("<BBBBHHII", len(pixels), len(pixels), 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    path.write_bytes(data + b"".join(blobs))


def write_svg(path):
    def hexcolour(name):
        return "#%02X%02X%02X" % PALETTE[name]
    w, h = SHEET_W * 32, SHEET_H * 32
    parts = [f'<rect x="{-w / 2:.2f}" y="{-h / 2:.2f}" width="{w:.2f}" height="{h:.2f}" '
             f'fill="{hexcolour("paper")}" stroke="{hexcolour("edge")}" stroke-width="1"/>']
    for top, left, right, colour in STROKES:
        parts.append(f'<rect x="{(left - 0.5) * w:.2f}" y="{(top - 0.5) * h:.2f}" '
                     f'width="{(right - left) * w:.2f}" height="{STROKE_H * h:.2f}" '
                     f'fill="{hexcolour(colour)}"/>')
    body = "\n    ".join(parts)
    path.write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
        f'  <g transform="translate(16 16) rotate({math.degrees(ANGLE):.0f})">\n    {body}\n  </g>\n'
        "</svg>\n")


def main():
    out = Path("resources/icons")
    images = [raster(16), raster(32)]
    write_xpm(out / "tallyloom-16.xpm", images[0])
    write_xpm(out / "tallyloom-32.xpm", images[1])
    write_png(out / "tallyloom-16.png", images[0])
    write_png(out / "tallyloom-32.png", images[1])
    for size in LARGE_SIZES:
        write_png(out / f"tallyloom-{size}.png", raster(size))
    write_ico(out / "tallyloom.ico", images)
    write_svg(out / "tallyloom.svg")


if __name__ == "__main__":
    main()
