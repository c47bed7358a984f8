"""Helpers of the Ardour GUI test (ardour_gui_ulvaren.sh).

  ardour_gui.py open-plugin-window SESSION TRACK PLUGIN
      marks the plug-in's window of that track as open in the session file, as Ardour itself
      records a window left open, so that Ardour shows it when it opens the session;
  ardour_gui.py png IN.xwd OUT.png
      converts a capture (the whole screen when a step fails, for a person to look at);
  ardour_gui.py check BEFORE.xwd AFTER.xwd OUT_DIR
      writes both captures of the editor (xwd's format) as PNG into OUT_DIR and checks them: the
      first shows the whole editor processing sound (the spectrum, the meters), the second the
      same after a click on the SMOOTHER pill.
Prints one line per check and "N passed, N failed"; exits 1 when one failed.
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib


def open_plugin_window(session, track, plugin):
    tree = ET.parse(session)
    root = tree.getroot()
    route = next((r for r in root.iter("Route") if r.get("name") == track), None)
    if route is None:
        sys.exit(f"FAIL: no track {track} in {session}")
    proc = next((p for p in route.iter("Processor") if p.get("name") == plugin), None)
    if proc is None:
        sys.exit(f"FAIL: no processor {plugin} on {track}")
    extra = root.find("Extra")
    if extra is None:
        extra = ET.SubElement(root, "Extra")
    ui = extra.find("UI")
    if ui is None:
        ui = ET.SubElement(extra, "UI")
    name = f"P-{route.get('id')}-{proc.get('id')}"
    for w in [w for w in ui.findall("Window") if w.get("name") == name]:
        ui.remove(w)
    ET.SubElement(ui, "Window", {"name": name, "visible": "1", "x-off": "0", "y-off": "0", "x-size": "-1",
                                 "y-size": "-1", "custom-ui": "1"})
    tree.write(session, encoding="UTF-8", xml_declaration=True)
    print(f"window {name} marked open")


def read_xwd(path):
    """The image of an xwd file (ZPixmap, 24 or 32 bits a pixel) as rows of (r, g, b)."""
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, width, height = h[0], h[2], h[4], h[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = h[7], h[11], h[12], h[19]
    red_mask, green_mask, blue_mask = h[14], h[15], h[16]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        sys.exit(f"FAIL: {path}: an xwd image of format {pixmap_format}, {bits_per_pixel} bits, is not read here")
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(m & -m).bit_length() - 1 for m in (red_mask, green_mask, blue_mask)]
    pixels = data[header_size + ncolors * 12:]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
        row = []
        for x in range(width):
            v = int.from_bytes(line[x * step:(x + 1) * step], order)
            row.append(tuple((v >> s) & 0xFF for s in shifts))
        rows.append(row)
    return rows


def write_png(path, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def near(a, b, tolerance=3):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def shaded(c):
    """A colour 173/255 of the way toward the main panel's (20, 20, 20): under a shade."""
    return tuple(round(v + (20 - v) * 173 / 255) for v in c)


def ink(rows, left, top, right, bottom, back):
    return sum(1 for y in range(top, bottom) for x in range(left, right) if not near(rows[y][x], back, 6))


def share(rows, left, top, right, bottom, colour):
    """The share of the box's pixels near the colour."""
    hits = sum(1 for y in range(top, bottom) for x in range(left, right) if near(rows[y][x], colour, 6))
    return hits / ((right - left) * (bottom - top))


def spread_of_heights(rows, left, top, right, bottom, colour):
    """How far the box's columns differ in the number of pixels near the colour: the 90th less
    the 10th percentile, so the few columns of grid lines and labels do not count."""
    heights = sorted(sum(1 for y in range(top, bottom) if near(rows[y][x], colour, 6)) for x in range(left, right))
    return heights[len(heights) * 9 // 10] - heights[len(heights) // 10]


WINDOW, PANEL, PLOT_BACK, DISC = (10, 10, 10), (20, 20, 20), (15, 15, 15), (19, 19, 19)
# The spectrum's fill, white at alpha 23 over the plot.
SPECTRUM_FILL = (36, 36, 36)
# The plot (28, 144)-(852, 360): its strip above +12 dB, where no curve reaches, and its foot,
# under the spectrum of any sound but above its frequency labels. Silence fills it flat from 0 dB
# down, every column alike; the noise's spectrum makes its columns differ by far more than 20 pixels.
PLOT = (28, 144, 852, 360)
PLOT_TOP = (530, 150)
PLOT_FOOT = (28, 340, 852, 358)
MIN_SPECTRUM_SPREAD = 20
# Points near the top of the reduction meter's bar (790, 426)-(802, 531), which fills downwards in
# white once the reduction passes 0.3 dB, and near the foot of the output meter's bar
# (836, 426)-(850, 531), which fills upwards in the accent at a level over -28 dB.
GR_BAR_TOP = (796, 428)
OUT_BAR_FOOT = (843, 525)
# Each knob's centre and the y of its track's top (the ring, or the value arc where it reaches).
KNOBS = {"DEPTH": (58, 424, 397), "DETAIL": (140, 424, 397), "ATTACK": (222, 424, 397),
         "RELEASE": (304, 424, 397), "THRESHOLD": (619, 454, 427), "CEILING": (717, 454, 427),
         "WIDTH": (412, 478, 438)}


def check(before_path, after_path, out_dir):
    before, after = read_xwd(before_path), read_xwd(after_path)
    write_png(f"{out_dir}/ardour_ulvaren.png", before)
    write_png(f"{out_dir}/ardour_ulvaren_smoother_off.png", after)
    checks = [("the editor is 880 x 628", len(before) == 628 and len(before[0]) == 880)]
    if not checks[0][1]:
        return checks
    p = lambda rows, x, y: rows[y][x]
    checks += [
        ("the window's background", near(p(before, 5, 50), WINDOW)),
        ("the main panel's grey", near(p(before, 20, 380), PANEL)),
        ("the plot above every curve", near(p(before, *PLOT_TOP), PLOT_BACK)),
        ("the spectrum fills the plot's foot", share(before, *PLOT_FOOT, SPECTRUM_FILL) > 0.8),
        ("the spectrum is the sound's, no flat line",
         spread_of_heights(before, *PLOT, SPECTRUM_FILL) > MIN_SPECTRUM_SPREAD),
        ("the GR bar shows a reduction", min(p(before, *GR_BAR_TOP)) > 150),
        ("the OUT bar shows a level", max(p(before, *OUT_BAR_FOOT)) > 150),
        ("ink in the title's box", ink(before, 28, 48, 716, 82, WINDOW) > 100),
        ("ink in the SMOOTHER, WIDTH and LIMITER titles",
         all(ink(before, *box, PANEL) > 30 for box in ((28, 110, 160, 134), (369, 388, 450, 412), (573, 388, 760, 412)))),
        ("ink in the status line", ink(before, 300, 593, 852, 609, WINDOW) > 50),
        ("the logo", ink(before, 28, 590, 300, 612, WINDOW) > 100),
        ("the preset bar", near(p(before, 600, 16), (17, 17, 17))),
    ]
    for name, (cx, cy, top) in KNOBS.items():
        checks.append((f"{name}: disc and track",
                       near(p(before, cx, cy), DISC) and max(p(before, cx, top)) > 45))
    checks += [
        ("the click dims the plot", near(p(after, *PLOT_TOP), shaded(PLOT_BACK))),
        ("the click dims the SMOOTHER knobs' area", near(p(after, 20, 380), shaded(PANEL))),
        ("the SMOOTHER title stays lit", ink(after, 28, 110, 160, 134, PANEL) == ink(before, 28, 110, 160, 134, PANEL)),
        ("the WIDTH panel stays lit", p(after, 400, 560) == p(before, 400, 560)),
    ]
    return checks


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "open-plugin-window":
        open_plugin_window(*sys.argv[2:5])
        return
    if len(sys.argv) == 4 and sys.argv[1] == "png":
        write_png(sys.argv[3], read_xwd(sys.argv[2]))
        return
    if len(sys.argv) != 5 or sys.argv[1] != "check":
        sys.exit(__doc__)
    checks = check(*sys.argv[2:5])
    failed = [what for what, ok in checks if not ok]
    for what, ok in checks:
        print(("ok   " if ok else "FAIL ") + what)
    print(f"{len(checks) - len(failed)} passed, {len(failed)} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
