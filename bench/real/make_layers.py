#!/usr/bin/env python3
"""Writes an OpenRaster document of N layers, 2000 x 2000 pixels, each with a
few half-transparent blots on transparency (PNGs made by ImageMagick), for
measuring the program under many layers. Run as
   python3 make_layers.py N out.ora"""
import os
import random
import subprocess
import sys
import tempfile
import zipfile

SIDE = 2000
VARIANTS = 6


def blot_png(path, seed):
    rng = random.Random(seed)
    args = ["convert", "-size", f"{SIDE}x{SIDE}", "xc:none"]
    for _ in range(8):
        x, y, r = rng.randrange(SIDE), rng.randrange(SIDE), rng.randrange(60, 400)
        colour = f"rgba({rng.randrange(256)},{rng.randrange(256)},{rng.randrange(256)},0.5)"
        args += ["-fill", colour, "-draw", f"circle {x},{y} {x + r},{y}"]
    subprocess.run(args + [f"PNG32:{path}"], check=True)


# The bottom layer is the active one: what the layers above it do is the cost measured.
SELECTED = ' selected="true"'


def main():
    count, out = int(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        pngs = []
        for v in range(min(VARIANTS, count)):
            pngs.append(os.path.join(folder, f"blots{v}.png"))
            blot_png(pngs[-1], v)
        layers = "".join(
            f'  <layer name="Layer{k + 1}" src="data/layer{k}.png" x="0" y="0" opacity="1.0" '
            f'visibility="visible" composite-op="svg:src-over"{SELECTED if k == 0 else ""}/>\n'
            for k in reversed(range(count)))
        stack = (f"<?xml version='1.0' encoding='UTF-8'?>\n<image version=\"0.0.5\" w=\"{SIDE}\" h=\"{SIDE}\">\n"
                 f" <stack>\n{layers} </stack>\n</image>\n")
        partial = out + ".part"
        with zipfile.ZipFile(partial, "w") as z:
            z.writestr(zipfile.ZipInfo("mimetype"), "image/openraster", compress_type=zipfile.ZIP_STORED)
            z.writestr("stack.xml", stack, compress_type=zipfile.ZIP_DEFLATED)
            for k in range(count):
                z.write(pngs[k % len(pngs)], f"data/layer{k}.png", compress_type=zipfile.ZIP_STORED)
        os.replace(partial, out)


if __name__ == "__main__":
    main()
