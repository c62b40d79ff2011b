#!/usr/bin/env python3
"""Draws the program's icon (a blue tile with a white check mark over hash
lines) at 16, 32 and 48 pixels and writes them as quarix.ico."""
import struct
import sys


def pixel(size, x, y):
    u, v = (x + 0.5) / size, (y + 0.5) / size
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


def image(size):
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


def main(path):
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "quarix.ico")
