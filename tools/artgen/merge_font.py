#!/usr/bin/env python3
"""Builds the pack font: the CJK glyphs of Droid Sans Fallback with the Latin, digits and punctuation of
DejaVu Sans Bold (the fallback font alone has no Latin letters or digits), plus both licences.

usage: merge_font.py CJK.ttf LATIN.ttf CJK-COPYRIGHT LATIN-COPYRIGHT OUT.ttf OUT-LICENSE.txt
"""
import sys

from fontTools import subset
from fontTools.merge import Merger, Options
from fontTools.ttLib import TTFont
from fontTools.ttLib.scaleUpem import scale_upem


def latin_part(path, upem, scratch):
    font = TTFont(path)
    opts = subset.Options()
    opts.hinting = False
    opts.layout_features = []
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM"]
    sub = subset.Subsetter(opts)
    # Basic Latin, Latin-1, Latin Extended-A/B, general punctuation, euro and trade mark
    sub.populate(unicodes=list(range(0x20, 0x250)) + list(range(0x2000, 0x2070)) + [0x20AC, 0x2122])
    sub.subset(font)
    if font["head"].unitsPerEm != upem:
        scale_upem(font, upem)
    font.save(scratch)
    return scratch


def main():
    cjk, latin, cjk_copyright, latin_copyright, out, out_license = sys.argv[1:7]
    upem = TTFont(cjk, lazy=True)["head"].unitsPerEm
    merged = Merger(Options(drop_tables=["vhea", "vmtx"])).merge([latin_part(latin, upem, out + ".latin"), cjk])
    merged.save(out)
    with open(out_license, "w", encoding="utf-8") as dst:
        dst.write("conf/Lolita-V2.ttf joins two fonts; their licences follow.\n\n")
        for title, path in (("Droid Sans Fallback (CJK glyphs)", cjk_copyright),
                            ("DejaVu Sans Bold (Latin glyphs)", latin_copyright)):
            with open(path, encoding="utf-8") as src:
                dst.write("==== " + title + " ====\n\n" + src.read() + "\n")


if __name__ == "__main__":
    main()
