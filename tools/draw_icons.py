#!/usr/bin/env python3
"""Draws the icons of the button service and the settings program and writes
them as .ico files.

Every picture is described below as shapes on a 32 x 32 design grid (x to the
right, y downwards) and rendered at each size the icon carries: 16 x 16 and
32 x 32, and 48 x 48 for the service's own icon, which the splash window shows
at that size. Each image is a 32-bit BGRA bitmap with straight (not
premultiplied) alpha plus the 1-bit mask that devices without alpha blending
use; a mask bit is set where the pixel is fully transparent.

Shapes are signed distance functions (negative inside), so that outlines,
rings and unions are one expression each. A pixel's coverage is counted over
a 4 x 4 grid of samples. Only + - * / and sqrt are used on floating-point
numbers, which IEEE 754 rounds the same way everywhere, so the files come out
byte for byte the same on every machine: the committed files can be checked
against the script.

usage: draw_icons.py [--out DIR]     write the icons (default: resources/icons)
       draw_icons.py --check DIR     exit 1 if a file in DIR differs from what
                                     the script draws (the differing files are
                                     listed), 0 if all match
"""

import math
import os
import struct
import sys

SAMPLES = 4  # per pixel and axis
GRID = 32.0  # design units across an icon


# ---- shapes: functions (x, y) -> signed distance in design units ----

def circle(cx, cy, r):
    return lambda x, y: math.sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r


def box(x0, y0, x1, y1, radius=0.0):
    """Axis-aligned rectangle from (x0, y0) to (x1, y1) with rounded corners."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - radius
    return d


def segment(ax, ay, bx, by, width):
    """A stroke of the given width from a to b with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def d(x, y):
        px, py = x - ax, y - ay
        t = 0.0 if length2 == 0 else min(max((px * dx + py * dy) / length2, 0.0), 1.0)
        ex, ey = px - t * dx, py - t * dy
        return math.sqrt(ex * ex + ey * ey) - width / 2
    return d


def polyline(points, width):
    return union(*[segment(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])])


def polygon(points):
    """A closed polygon (any winding), exact distance to its edges."""
    n = len(points)

    def d(x, y):
        best = None
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = min(max((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0), 1.0)
            qx, qy = wx - t * ex, wy - t * ey
            dist2 = qx * qx + qy * qy
            best = dist2 if best is None or dist2 < best else best
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        dist = math.sqrt(best)
        return -dist if inside else dist
    return d


def half_plane(nx, ny, c):
    """The side of the line nx*x + ny*y = c where nx*x + ny*y <= c (n of unit length)."""
    return lambda x, y: nx * x + ny * y - c


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersection(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def ring(shape, width):
    """The outline of a shape, width wide, centred on its edge."""
    return lambda x, y: abs(shape(x, y)) - width / 2


def turned_45(shape, cx, cy):
    """The shape turned clockwise by 45 degrees about (cx, cy) and moved so
    that this point comes to the centre of the grid."""
    s = math.sqrt(0.5)
    c = GRID / 2

    def d(x, y):
        dx, dy = x - c, y - c
        return shape(cx + s * (dx + dy), cy + s * (dy - dx))
    return d


# ---- colours: (r, g, b, a) or a function (x, y) -> (r, g, b, a) ----

def vertical(top, bottom, y0=0.0, y1=GRID):
    """A fill that runs from the top colour at y0 to the bottom colour at y1."""
    def colour(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


INK = (32, 32, 36, 255)
WHITE = (255, 255, 255, 255)


# ---- the pictures: each returns layers [(shape, colour)] painted in order ----
# px is the size of one output pixel in design units, so that outlines stay one
# pixel wide at every size.

def morvik(px):
    # The service: a hardware key whose face carries an M.
    key = box(2, 2, 30, 30, 6)
    return [
        (grown(key, px), INK),
        (key, vertical((86, 150, 236, 255), (22, 70, 160, 255))),
        (box(5, 4, 27, 14, 4), (255, 255, 255, 48)),
        (polyline([(9.5, 23), (9.5, 9.5), (16, 17.5), (22.5, 9.5), (22.5, 23)], 3.6), WHITE),
    ]


def close(px):
    disc = circle(16, 16, 13)
    return [
        (grown(disc, px), (110, 16, 16, 255)),
        (disc, vertical((240, 90, 80, 255), (190, 28, 28, 255))),
        (union(segment(11, 11, 21, 21, 4), segment(21, 11, 11, 21, 4)), WHITE),
    ]


def memory(px):
    body = box(8, 4, 24, 28, 1.5)
    pins = union(*[box(3.5, y, 28.5, y + 2.6, 0.6) for y in (7, 12.2, 17.4, 22.6)])
    return [
        (grown(pins, px), INK),
        (pins, (214, 174, 64, 255)),
        (grown(body, px), INK),
        (body, vertical((70, 170, 96, 255), (28, 112, 56, 255))),
        (circle(16, 4, 3), INK),
        (box(11, 10, 21, 22, 1), (24, 60, 36, 255)),
    ]


def battery(px):
    shell = box(2.5, 9, 27, 23, 2.5)
    cap = box(26, 12.5, 30.5, 19.5, 1.2)
    return [
        (grown(union(shell, cap), px), INK),
        (cap, (150, 150, 156, 255)),
        (shell, (150, 150, 156, 255)),
        (box(5, 11.5, 24.5, 20.5, 1), (250, 250, 250, 255)),
        (box(6.5, 13, 18.5, 19, 0.5), vertical((120, 220, 90, 255), (40, 160, 40, 255), 13, 19)),
    ]


def today(px):
    # The "Today" screen, the home of the device: a house.
    roof = polygon([(2.5, 16.5), (16, 3.5), (29.5, 16.5)])
    walls = box(6.5, 14, 25.5, 28.5)
    return [
        (grown(walls, px), INK),
        (walls, (246, 236, 210, 255)),
        (grown(roof, px), INK),
        (roof, vertical((226, 84, 60, 255), (170, 40, 30, 255), 3, 17)),
        (box(13.5, 19.5, 18.5, 28.5, 0.8), (130, 84, 44, 255)),
        (box(20, 18, 23.5, 21.5), (90, 150, 220, 255)),
    ]


def keep_awake(px):
    # The display stays on: a sun.
    s = math.sqrt(0.5)
    rays = []
    for dx, dy in ((1, 0), (s, s), (0, 1), (-s, s), (-1, 0), (-s, -s), (0, -1), (s, -s)):
        rays.append(segment(16 + 10 * dx, 16 + 10 * dy, 16 + 13.5 * dx, 16 + 13.5 * dy, 3))
    rays = union(*rays)
    disc = circle(16, 16, 7.5)
    return [
        (grown(rays, px), (150, 80, 0, 255)),
        (rays, (250, 170, 20, 255)),
        (grown(disc, px), (150, 80, 0, 255)),
        (disc, vertical((255, 236, 90, 255), (250, 180, 20, 255), 8, 24)),
    ]


def speaker():
    return polygon([(3, 12), (8.5, 12), (15.5, 5.5), (15.5, 26.5), (8.5, 20), (3, 20)])


def volume_up(px):
    plus = union(segment(19.5, 16, 28.5, 16, 3.6), segment(24, 11.5, 24, 20.5, 3.6))
    return [
        (grown(speaker(), px), INK),
        (speaker(), vertical((150, 150, 160, 255), (70, 70, 80, 255))),
        (grown(plus, px), (10, 80, 20, 255)),
        (plus, (60, 190, 70, 255)),
    ]


def volume_down(px):
    bar = segment(19.5, 16, 28.5, 16, 3.6)
    return [
        (grown(speaker(), px), INK),
        (speaker(), vertical((150, 150, 160, 255), (70, 70, 80, 255))),
        (grown(bar, px), (110, 30, 10, 255)),
        (bar, (230, 80, 40, 255)),
    ]


def handset():
    # A telephone receiver lying on its back: the arch of the grip between an
    # earpiece and a mouthpiece, both turned down.
    grip = intersection(ring(circle(16, 21, 9.5), 3.6), half_plane(0, 1, 18.5))
    ends = union(box(3.5, 15.5, 11.5, 22.5, 2.4), box(20.5, 15.5, 28.5, 22.5, 2.4))
    return union(grip, ends)


def phone_key(px, top, bottom, edge, receiver):
    key = box(2, 2, 30, 30, 7)
    return [
        (grown(key, px), edge),
        (key, vertical(top, bottom)),
        (grown(receiver, px), (0, 0, 0, 90)),
        (receiver, WHITE),
    ]


def green_key(px):
    # The receiver picked up: tilted by 45 degrees.
    return phone_key(px, (110, 210, 110, 255), (30, 140, 50, 255), (10, 70, 20, 255),
                     turned_45(handset(), 16, 16))


def red_key(px):
    # The receiver put down.
    return phone_key(px, (240, 110, 100, 255), (180, 30, 30, 255), (100, 10, 10, 255), handset())


def action_key(px):
    # The direction pad, its centre (the action key) pressed.
    pad = circle(16, 16, 14)
    arrows = union(
        polygon([(16, 3.5), (20, 8.5), (12, 8.5)]),
        polygon([(16, 28.5), (12, 23.5), (20, 23.5)]),
        polygon([(3.5, 16), (8.5, 12), (8.5, 20)]),
        polygon([(28.5, 16), (23.5, 20), (23.5, 12)]),
    )
    centre = circle(16, 16, 6)
    return [
        (grown(pad, px), INK),
        (pad, vertical((210, 210, 216, 255), (140, 140, 150, 255))),
        (arrows, (70, 70, 80, 255)),
        (grown(centre, px), (10, 40, 100, 255)),
        (centre, vertical((110, 170, 250, 255), (30, 90, 200, 255), 10, 22)),
    ]


def record_key(px):
    # The voice recorder key: a microphone with a red recording dot.
    head = segment(14, 7.5, 14, 15, 9)
    holder = intersection(ring(circle(14, 14.5, 8), 2.4), half_plane(0, -1, -14.5))
    stand = union(segment(14, 22.5, 14, 27, 2.4), segment(9, 28, 19, 28, 2.4))
    mount = union(holder, stand)
    dot = circle(25, 7, 4.5)
    return [
        (grown(mount, px), (255, 255, 255, 160)),
        (mount, (60, 60, 70, 255)),
        (grown(head, px), INK),
        (head, vertical((170, 170, 180, 255), (80, 80, 92, 255), 3, 20)),
        (grown(dot, px), (110, 10, 10, 255)),
        (dot, (230, 30, 30, 255)),
    ]


def any_key(px):
    # A hardware button of no particular kind: a key with a round face. The
    # settings program's rows of such buttons show it, and so does the shell
    # for an application button that the settings program named.
    key = box(2, 2, 30, 30, 7)
    face = circle(16, 16, 8.5)
    return [
        (grown(key, px), INK),
        (key, vertical((196, 200, 210, 255), (112, 118, 132, 255))),
        (box(5, 4, 27, 13, 4), (255, 255, 255, 60)),
        (grown(face, px), (40, 60, 110, 255)),
        (face, vertical((120, 160, 236, 255), (40, 84, 180, 255), 7.5, 24.5)),
        (circle(13.5, 13, 2.6), (255, 255, 255, 110)),
    ]


def start_key(px):
    # The key that opens the Start menu: a key whose face carries the menu's list.
    key = box(2, 2, 30, 30, 7)
    bullets = union(*[circle(10, y, 2.1) for y in (10, 16, 22)])
    lines = union(*[segment(14.5, y, 23.5, y, 3.2) for y in (10, 16, 22)])
    return [
        (grown(key, px), INK),
        (key, vertical((70, 90, 110, 255), (24, 36, 52, 255))),
        (box(5, 4, 27, 13, 4), (255, 255, 255, 40)),
        (bullets, (250, 196, 40, 255)),
        (lines, WHITE),
    ]


# file name, picture, sizes
ICONS = [
    ("morvik.ico", morvik, (16, 32, 48)),
    ("close.ico", close, (16, 32)),
    ("memory.ico", memory, (16, 32)),
    ("battery.ico", battery, (16, 32)),
    ("today.ico", today, (16, 32)),
    ("keep_awake.ico", keep_awake, (16, 32)),
    ("volume_up.ico", volume_up, (16, 32)),
    ("volume_down.ico", volume_down, (16, 32)),
    ("green_key.ico", green_key, (16, 32)),
    ("red_key.ico", red_key, (16, 32)),
    ("action_key.ico", action_key, (16, 32)),
    ("record_key.ico", record_key, (16, 32)),
    ("any_key.ico", any_key, (16, 32)),
    ("start_key.ico", start_key, (16, 32)),
]


# ---- rendering ----

def render(picture, size):
    """Returns size x size pixels, rows top to bottom, as (r, g, b, a) bytes."""
    px = GRID / size
    layers = picture(px)
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    rows = []
    for row in range(size):
        line = []
        for col in range(size):
            cx, cy = (col + 0.5) * px, (row + 0.5) * px
            # Straight-alpha "over" compositing, in premultiplied form.
            r = g = b = a = 0.0
            for shape, colour in layers:
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if shape((col + ox) * px, (row + oy) * px) <= 0:
                            hits += 1
                if hits == 0:
                    continue
                cr, cg, cb, ca = colour(cx, cy) if callable(colour) else colour
                alpha = ca / 255.0 * hits / (SAMPLES * SAMPLES)
                r = cr * alpha + r * (1 - alpha)
                g = cg * alpha + g * (1 - alpha)
                b = cb * alpha + b * (1 - alpha)
                a = alpha + a * (1 - alpha)
            if a <= 0:
                line.append((0, 0, 0, 0))
            else:
                line.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
        rows.append(line)
    return rows


def dib(pixels):
    """The icon image: BITMAPINFOHEADER (height doubled for the mask), the
    BGRA pixels bottom-up, then the AND mask bottom-up in rows of 32 bits."""
    size = len(pixels)
    mask_stride = (size + 31) // 32 * 4
    colour = bytearray()
    mask = bytearray()
    for line in reversed(pixels):
        bits = bytearray(mask_stride)
        for col, (r, g, b, a) in enumerate(line):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[col // 8] |= 0x80 >> (col % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def ico(picture, sizes):
    images = [dib(render(picture, size)) for size in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    check = False
    folder = os.path.join(here, "..", "resources", "icons")
    if len(argv) == 3 and argv[1] in ("--out", "--check"):
        check = argv[1] == "--check"
        folder = argv[2]
    elif len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    differing = []
    if not check:
        os.makedirs(folder, exist_ok=True)
    for name, picture, sizes in ICONS:
        data = ico(picture, sizes)
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                differing.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    for path in differing:
        print("%s: differs from what draw_icons.py draws; run it again" % path)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
