#!/usr/bin/env python3
"""Draws the application icon (a page of log lines under a magnifying glass)
and writes it as a 16x16 and 32x32 ICO: tools/make_icon.py OUTPUT.ico"""
import struct
import sys

SAMPLES = 4  # per pixel side, for smooth edges


def shade(x, y):
    """RGBA of the point (x, y) in a unit square, y downwards."""
    # Magnifying glass: ring and handle, drawn over everything.
    cx, cy, r = 0.60, 0.58, 0.22
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if r - 0.06 <= d <= r + 0.02:
        return (40, 40, 48, 255)
    hx, hy = x - (cx + 0.15), y - (cy + 0.15)
    if 0 <= hx + hy <= 0.38 and abs(hx - hy) <= 0.09:
        return (40, 40, 48, 255)
    inside_glass = d < r - 0.06
    # Page with blue log lines.
    if 0.10 <= x <= 0.72 and 0.06 <= y <= 0.86:
        for top in (0.18, 0.32, 0.46, 0.60, 0.74):
            if top <= y <= top + 0.06 and 0.18 <= x <= 0.64:
                return (200, 60, 40, 255) if inside_glass else (40, 90, 190, 255)
        return (225, 240, 255, 255) if inside_glass else (250, 250, 250, 255)
    if inside_glass:
        return (225, 240, 255, 200)
    return (0, 0, 0, 0)


def image(size):
    rows = []
    for py in range(size - 1, -1, -1):  # bottom-up, as the BMP wants
        row = b""
        for px in range(size):
            rgb_sum = [0, 0, 0]
            alpha_sum = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    for i in range(3):
                        rgb_sum[i] += c[i] * c[3]
                    alpha_sum += c[3]
            alpha = alpha_sum / (SAMPLES * SAMPLES)
            rgb = [v / alpha_sum if alpha_sum else 0 for v in rgb_sum]
            row += bytes((round(rgb[2]), round(rgb[1]), round(rgb[0]), round(alpha)))
        rows.append(row)
    pixels = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    return header + pixels + b"\0" * (mask_row * size)


def main():
    sizes = (16, 32)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
