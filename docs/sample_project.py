#!/usr/bin/env python3
"""Writes the sample project the README's screenshot shows: a standard CD project whose
disc carries a title, a ring of shapes and a stroke. The bytes come from the label-record
layout the tests' golden files are written from (tests/data/records/make_golden.py).

usage: sample_project.py OUT.vlm
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests',
                                'data', 'records'))
from make_golden import entry, item_record, logfont, page_block, rgb  # noqa: E402

WHITE = rgb(255, 255, 255)
NAVY = rgb(0x1f, 0x3a, 0x68)
AMBER = rgb(0xf2, 0xa9, 0x00)
SKY = rgb(0xbf, 0xdc, 0xf5)


def shape(kind, left, top, right, bottom, line, fill, pen=1):
    return item_record(kind, (left, top, right, bottom), line, fill, penWidth=pen,
                       points=((float(left), float(top)), (float(right), float(bottom))))


def text(left, top, right, bottom, colour, chars, height, weight=400):
    # A text is drawn in its fill colour.
    return item_record(7, (left, top, right, bottom), colour, colour,
                       font=logfont(height=-height, weight=weight, pitchAndFamily=0x22,
                                    face=b'DejaVu Sans'),
                       text=chars, textLength=len(chars))


def disc_items():
    """The disc is 442 units square, its hole 153 across in the middle."""
    items = [shape(2, 6, 6, 436, 436, NAVY, SKY, 2),          # the face
             shape(2, 130, 130, 312, 312, AMBER, WHITE, 6)]   # a ring round the hole
    for i in range(12):                                        # small dots round the edge
        a = 2 * math.pi * i / 12
        x, y = 221 + 185 * math.cos(a), 221 + 185 * math.sin(a)
        items.append(shape(2, int(x) - 7, int(y) - 7, int(x) + 7, int(y) + 7, NAVY, AMBER))
    wave = [(90.0 + 4 * k, 330.0 + 10 * math.sin(k / 3)) for k in range(66)]
    xs, ys = [p[0] for p in wave], [p[1] for p in wave]
    items.append(item_record(3, (int(min(xs)), int(min(ys)), int(max(xs)), int(max(ys))),
                             AMBER, penWidth=3, points=wave))
    items.append(text(99, 66, 345, 110, NAVY, b'Summer Mix', 30, 700))
    items.append(text(192, 352, 290, 380, NAVY, b'2026', 20))
    return items


def page(template, side, design_mm, position, items, hole=0.0, spine=(0.0, 0.0)):
    block = page_block(position[0], position[1], design_mm[0], design_mm[1], hole, hole,
                       spine[0], spine[1], 0.0, 0.0, 0.0, 0.0, template, side, 0, -1, 0, 1,
                       1, 0, 0, WHITE)
    return block + struct.pack('<I', len(items)) + b''.join(entry(i) for i in items)


def project():
    pages = [page(1, 5, (118.0, 118.0), (46.5, 25.0), disc_items(), hole=41.0),
             page(2, 1, (150.0, 118.0), (30.5, 154.25), [], spine=(6.5, 118.0)),
             page(2, 0, (120.65, 120.65), (60.68, 23.68), [])]
    return struct.pack('<I', len(pages)) + b''.join(pages)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], 'wb') as f:
        f.write(project())
