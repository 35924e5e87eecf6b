#!/usr/bin/env python3
"""Writes the same N notes for every program of the benchmark, into FOLDER:

  notes.txt                          the floors' list: one note a line, "x y width height text"
  zovuzor/paplt32/paplt32.ini        Zovuzor's store (its XDG_CONFIG_HOME is FOLDER/zovuzor)
  xpad/xpad/info-*, content-*        xpad's pads (its XDG_CONFIG_HOME is FOLDER/xpad)

Every note is 200 x 150 pixels, holds 100 characters of text and lies at its own place on a 1280 x 1024
screen, above its bottom 30 pixels: the tray and the mouse pointer stay there, off the notes. Zovuzor
keeps twips: 15 per pixel at 96 DPI. Its store holds the program's folder ("path") when ZOVUZOR_FOLDER
is given, as it does after any earlier start: the start then has nothing to write.

  seed.py N FOLDER [ZOVUZOR_FOLDER]
"""
import os
import sys

WIDTH, HEIGHT = 200, 150
TWIPS = 15
FILLER = ("call the plumber about the kitchen tap and buy milk and bread then renew the library books "
          "before Friday and water the plants")


def note(i):
    x = (i * 37) % (1280 - WIDTH)
    y = (i * 23) % (1024 - 30 - HEIGHT)
    # no commas, quotes or semicolons: the text reads back the same in every store format
    text = ("Note %d %s" % (i, FILLER))[:100]
    return x, y, text


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    n, folder = int(sys.argv[1]), sys.argv[2]
    program_folder = sys.argv[3] if len(sys.argv) == 4 else None
    notes = [note(i) for i in range(1, n + 1)]

    write(os.path.join(folder, "notes.txt"),
          "".join("%d %d %d %d %s\n" % (x, y, WIDTH, HEIGHT, text) for x, y, text in notes))

    ini = ["[Settings]", "Total=%d" % n, "language=0"]
    if program_folder:
        ini.append("path=%s" % program_folder)
    ini.append("")
    for i, (x, y, text) in enumerate(notes, 1):
        ini += ["[Paplet%%20%d]" % i, "text=%s" % text, "left=%d" % (x * TWIPS), "top=%d" % (y * TWIPS),
                "height=%d" % (HEIGHT * TWIPS), "oldheight=%d" % (HEIGHT * TWIPS),
                "width=%d" % (WIDTH * TWIPS), "visible=True", ""]
    ini_path = os.path.join(folder, "zovuzor", "paplt32", "paplt32.ini")
    write(ini_path, "\n".join(ini))
    os.chmod(os.path.dirname(ini_path), 0o700)

    pads = os.path.join(folder, "xpad", "xpad")
    for i, (x, y, text) in enumerate(notes, 1):
        write(os.path.join(pads, "content-%06d" % i), text)
        write(os.path.join(pads, "info-%06d" % i),
              "width %d\nheight %d\nx %d\ny %d\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\n"
              "back rgb(255,255,0)\ntext rgb(0,0,0)\nfontname Sans 9\ncontent content-%06d\n"
              % (WIDTH, HEIGHT, x, y, i))


if __name__ == "__main__":
    main()
