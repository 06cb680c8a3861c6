#!/usr/bin/env python3
"""Writes ui.png, the UI kit samples' sprite texture (128 x 64 RGBA):
left half a panel (white, a 6-pixel grey frame that nine-slices), right half a spinner ring with a
gap (white on transparent). Rows are written top first, as PNG stores them."""

import math
import struct
import zlib

W, H = 128, 64


def pixel(x, y):
    if x < 64:
        frame = min(x, y, 63 - x, 63 - y) < 6
        return (200, 200, 200, 255) if frame else (255, 255, 255, 255)
    dx, dy = x - 96 + 0.5, y - 32 + 0.5
    r = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx)) % 360
    if 18 <= r <= 28 and not (0 <= angle < 60):
        return (255, 255, 255, 255)
    return (255, 255, 255, 0)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


rows = b"".join(b"\0" + bytes(c for x in range(W) for c in pixel(x, H - 1 - y)) for y in range(H))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(__file__.rsplit("/", 1)[0] + "/ui.png", "wb") as out:
    out.write(png)
