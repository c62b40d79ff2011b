#!/usr/bin/env python3
"""Draws the program's icon (a blue tile with a white check mark over hash
lines) at the sizes Windows asks for at 100% to 400% scaling and writes them
as quarix.ico: 32-bit bitmaps up to 48 pixels, PNG from 64 pixels on (as
Windows Vista and later read them; a 256-pixel bitmap would take 256 KiB).
The .ico is committed; run this script again after a change of the art."""
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 96, 128, 256)
PNG_FROM = 64
# Samples per pixel along each axis: smooth edges at every size.
SUPERSAMPLE = 4


def sample(u, v):
    r = 0.18
    # Rounded tile.
    cx = min(max(u, r), 1 - r)
    cy = min(max(v, r), 1 - r)
    if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    color = (0x2B, 0x6C, 0xC4, 0xFF)
    # Three hash lines in a lighter blue.
    for line in (0.3, 0.5, 0.7):
        if abs(v - line) < 0.045 and 0.2 < u < 0.8:
            color = (0x8F, 0xB8, 0xEE, 0xFF)
    # The check mark: two strokes.
    def near(ax, ay, bx, by, w):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        return (u - ax - t * dx) ** 2 + (v - ay - t * dy) ** 2 < w * w
    if near(0.22, 0.55, 0.42, 0.76, 0.075) or near(0.42, 0.76, 0.80, 0.26, 0.075):
        color = (0xFF, 0xFF, 0xFF, 0xFF)
    return color


def pixel(size, x, y):
    """The pixel's colour: the mean of its samples, weighted by their alpha."""
    n = SUPERSAMPLE
    total = [0, 0, 0, 0]
    for j in range(n):
        for i in range(n):
            r, g, b, a = sample((x + (i + 0.5) / n) / size, (y + (j + 0.5) / n) / size)
            total[0] += r * a
            total[1] += g * a
            total[2] += b * a
            total[3] += a
    if total[3] == 0:
        return (0, 0, 0, 0)
    return tuple(round(c / total[3]) for c in total[:3]) + (round(total[3] / (n * n)),)


def bitmap(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        row = b""
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            row += bytes((b, g, r, a))
        rows.append(row)
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b""
    for y in range(size):  # top-down, filter type 0 on every row
        raw += b"\0" + b"".join(bytes(pixel(size, x, y)) for x in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def image(size):
    return png(size) if size >= PNG_FROM else bitmap(size)


def main(path):
    images = [image(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for s, data in zip(SIZES, images):
        # A width or height of 256 is written as 0.
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "quarix.ico")
