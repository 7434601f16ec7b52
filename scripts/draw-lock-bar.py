#!/usr/bin/env python3
"""Draws the lock bar's picture, bitmap 188 of the agent (client/res/resources/bitmap/188.bmp).

The bar is 387 x 240 and tiles its picture, so the picture is one bar: a band behind the cafe's
name and a plate under each of the three transparent picture buttons (log-on, administrator,
About), at the rectangles CLockBarDlg gives them. The buttons draw no text, so each plate
carries its pictogram. Written as an 8-bit BMP with its palette; standard library only.

    scripts/draw-lock-bar.py [OUTPUT]
"""
import struct
import sys

WIDTH, HEIGHT = 387, 240
# The rectangles of CLockBarDlg (x, y, width, height): the caption and the three buttons.
CAPTION = (16, 24, 355, 40)
BUTTONS = [(30, 150, 96, 64), (145, 150, 96, 64), (260, 150, 96, 64)]

pixels = [[(0, 0, 0)] * WIDTH for _ in range(HEIGHT)]


def put(x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y][x] = colour


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def step(t, levels=24):
    """A gradient position in a few steps, so the picture keeps to one palette."""
    return round(t * (levels - 1)) / (levels - 1)


def inside_rounded(x, y, rect, radius):
    left, top, w, h = rect
    right, bottom = left + w - 1, top + h - 1
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def rounded(rect, radius, top_colour, bottom_colour, border=None, highlight=None):
    left, top, w, h = rect
    for y in range(top, top + h):
        colour = blend(top_colour, bottom_colour, step((y - top) / max(h - 1, 1)))
        for x in range(left, left + w):
            if not inside_rounded(x, y, rect, radius):
                continue
            edge = not all(
                inside_rounded(x + dx, y + dy, rect, radius)
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge and border:
                put(x, y, border)
            elif highlight and y == top + 1:
                put(x, y, highlight)
            else:
                put(x, y, colour)


def disc(cx, cy, r, colour):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                put(x, y, colour)


def ring(cx, cy, r, thickness, colour):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if r - thickness <= d <= r:
                put(x, y, colour)


def box(left, top, w, h, colour):
    for y in range(top, top + h):
        for x in range(left, left + w):
            put(x, y, colour)


# The ground: deep blue, lighter towards the bottom, with faint diagonal stripes.
for y in range(HEIGHT):
    base = blend((10, 34, 96), (28, 84, 170), step(y / (HEIGHT - 1)))
    stripe = blend(base, (255, 255, 255), 0.08)
    for x in range(WIDTH):
        pixels[y][x] = stripe if (x + y) % 14 == 0 else base

# The band behind the cafe's name, and a thin rule between it and the buttons.
cx, cy, cw, ch = CAPTION
rounded((cx - 8, cy - 8, cw + 16, ch + 16), 8, (6, 22, 66), (14, 44, 112),
        border=(90, 140, 220))
box(20, 118, WIDTH - 40, 1, (90, 140, 220))
box(20, 119, WIDTH - 40, 1, (6, 22, 66))

# The plates, each with its pictogram in dark blue; square, since the buttons draw their raised
# edge along their own rectangles.
INK = (16, 48, 120)
for index, (left, top, w, h) in enumerate(BUTTONS):
    rounded((left, top, w, h), 0, (236, 243, 252), (150, 182, 228))
    mx, my = left + w // 2, top + h // 2
    if index == 0:
        # Log-on: a person with a card before them.
        disc(mx - 6, my - 12, 8, INK)
        for y in range(my - 2, my + 16):
            half = min(15, 6 + (y - (my - 2)))
            box(mx - 6 - half, y, 2 * half + 1, 1, INK)
        rounded((mx + 6, my + 2, 22, 14), 2, (250, 214, 64), (236, 176, 24), border=INK)
        box(mx + 6, my + 6, 22, 2, INK)
    elif index == 1:
        # The administrator: a key.
        ring(mx - 12, my, 11, 5, INK)
        box(mx - 2, my - 2, 28, 5, INK)
        box(mx + 16, my + 3, 4, 8, INK)
        box(mx + 8, my + 3, 4, 6, INK)
    else:
        # About: an "i" in a ring.
        ring(mx, my, 21, 4, INK)
        disc(mx, my - 10, 3, INK)
        box(mx - 3, my - 3, 6, 17, INK)
        box(mx - 6, my - 3, 4, 3, INK)
        box(mx - 6, my + 11, 12, 3, INK)

# An 8-bit BMP, bottom-up, with the palette of the colours used.
palette = sorted({c for row in pixels for c in row})
if len(palette) > 256:
    sys.exit(f"draw-lock-bar: {len(palette)} colours, more than a palette holds")
index_of = {c: i for i, c in enumerate(palette)}
palette += [(0, 0, 0)] * (256 - len(palette))
row_bytes = (WIDTH + 3) // 4 * 4
image = bytearray()
for y in range(HEIGHT - 1, -1, -1):
    row = bytes(index_of[c] for c in pixels[y])
    image += row + b"\0" * (row_bytes - WIDTH)
colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
offset = 14 + 40 + len(colours)
header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(image), 2835, 2835, 256, 0)
output = sys.argv[1] if len(sys.argv) > 1 else "client/res/resources/bitmap/188.bmp"
with open(output, "wb") as out:
    out.write(header + info + colours + image)
