#!/usr/bin/env python3
"""Counts the pixels that differ between two screenshots (8-bit RGB or RGBA PNG, not interlaced).

usage: png_diff.py BEFORE.png AFTER.png   -> "N pixels differ (largest channel step S)"
Exit code 1 when the sizes differ. Only the standard library, so any machine can run it.
"""
import struct
import sys
import zlib


def decode(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, width, height, bpp = 8, b'', 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f'{path}: only 8-bit RGB or RGBA without interlacing')
            bpp = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    (w1, h1, b1, r1), (w2, h2, b2, r2) = decode(sys.argv[1]), decode(sys.argv[2])
    if (w1, h1) != (w2, h2):
        print(f'sizes differ: {w1}x{h1} against {w2}x{h2}')
        sys.exit(1)
    differ, largest = 0, 0
    for y in range(h1):
        for x in range(w1):
            p, q = r1[y][x * b1:x * b1 + 3], r2[y][x * b2:x * b2 + 3]
            if p != q:
                differ += 1
                largest = max(largest, max(abs(p[i] - q[i]) for i in range(3)))
    print(f'{differ} pixels differ (largest channel step {largest})')


if __name__ == '__main__':
    main()
