"""Draws the home-screen icons (a Ferris wheel against the sky) as PNG files, with the standard
library only: icon-192.png and icon-512.png in the folder given."""
import math
import struct
import sys
import zlib

SKY_TOP = (86, 170, 230)
SKY_LOW = (170, 220, 245)
GRASS = (92, 176, 86)
STEEL = (245, 245, 250)
HUB = (240, 190, 60)
GONDOLAS = [(232, 76, 61), (241, 196, 15), (52, 152, 219), (155, 89, 182),
            (46, 204, 113), (230, 126, 34), (26, 188, 156), (236, 112, 160)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def pixel(x, y):
    """The colour at (x, y) in a unit square, y down. Shapes are signed distances, blended over a
    pixel's width for smooth edges."""
    colour = [SKY_TOP[i] + (SKY_LOW[i] - SKY_TOP[i]) * y for i in range(3)]

    def over(rgb, distance):
        coverage = max(0.0, min(1.0, 0.5 - distance / pixel.size))
        for i in range(3):
            colour[i] += (rgb[i] - colour[i]) * coverage

    cx, cy, radius = 0.5, 0.44, 0.30
    over(GRASS, 0.86 - y)
    # The stand: two legs from the hub down to the grass.
    for foot in (0.30, 0.70):
        over(STEEL, segment_distance(x, y, cx, cy, foot, 0.88) - 0.022)
    # The rim, the spokes and the hub.
    over(STEEL, abs(math.hypot(x - cx, y - cy) - radius) - 0.018)
    for k in range(8):
        angle = k * math.pi / 4
        over(STEEL, segment_distance(x, y, cx, cy, cx + radius * math.cos(angle),
                                     cy + radius * math.sin(angle)) - 0.008)
    over(HUB, math.hypot(x - cx, y - cy) - 0.045)
    # Gondolas hang below each spoke's end.
    for k in range(8):
        angle = k * math.pi / 4 + math.pi / 8
        gx, gy = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
        over(GONDOLAS[k], math.hypot(x - gx, y - gy - 0.035) - 0.05)
    return bytes(int(round(c)) for c in colour)


def write_png(path, size):
    pixel.size = 1.0 / size
    rows = bytearray()
    for j in range(size):
        rows.append(0)
        for i in range(size):
            rows += pixel((i + 0.5) / size, (j + 0.5) / size)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    with open(path, "wb") as out:
        out.write(png + chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = sys.argv[1]
    for size in (192, 512):
        write_png(f"{folder}/icon-{size}.png", size)
