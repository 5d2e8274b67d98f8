#!/usr/bin/env python3
"""Draws TARNWICK_ICON: one 32x32 image in 16 colours, written as src/resources/tarnwick.ico.

The picture: a blue disc with a white aeroplane seen from above, its nose up.
Run again after changing the drawing; the .ico it writes is committed.
"""
import os
import struct

SIZE = 32
# The standard 16-colour palette of Windows, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
DARK_BLUE, BLUE, WHITE, GREY = 4, 12, 15, 8


def draw():
    """Rows top to bottom of colour indexes; None is transparent."""
    rows = [[None] * SIZE for _ in range(SIZE)]
    centre = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - centre) ** 2 + (y - centre) ** 2
            if d2 <= 15.5 ** 2:
                rows[y][x] = DARK_BLUE if d2 > 13.5 ** 2 else BLUE
    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                rows[y][x] = colour
    fill(15, 4, 16, 27, WHITE)              # fuselage
    fill(14, 7, 17, 22, WHITE)
    for i in range(7):                      # swept wings
        fill(13 - 2 * i, 13 + i, 18 + 2 * i, 13 + i, WHITE)
    fill(11, 24, 20, 25, WHITE)             # tailplane
    fill(15, 26, 16, 27, GREY)
    return rows


def ico(rows):
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):         # bitmaps are stored bottom-up
        row = rows[y]
        for x in range(0, SIZE, 2):
            hi, lo = (row[x] or 0), (row[x + 1] or 0)
            xor.append((hi << 4) | lo)
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if row[x] is None else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "src", "resources", "tarnwick.ico")
    with open(target, "wb") as out:
        out.write(ico(draw()))
