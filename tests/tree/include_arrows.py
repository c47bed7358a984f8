#!/usr/bin/env python3
"""Checks that every #include "..." of the project points the way its dependencies go.

    include_arrows.py ROOT                       scan every source file below ROOT
    include_arrows.py ROOT --refuse FILE=HEADER  also show that each such include would be refused

Exit status 0 when no file includes a folder it may not, and every --refuse pair is refused.
"""
import pathlib
import re
import sys

# Folder -> what its files may include besides the folder itself. The longest matching folder
# decides; a folder not listed (tests, bench) may include anything. The arrows follow the libraries'
# link dependencies (each folder's CMakeLists.txt): framework never includes src/, the DSP and the
# platform services nothing of ours, the editor never the plug-in, the offline host only the ABI.
ARROWS = {
    "framework/iplug": [],
    "framework/igraphics": ["framework/iplug"],
    "framework/vst3": ["framework/iplug", "framework/igraphics"],
    "src/dsp": [],
    "src/platform": [],
    "src/presets": ["src/platform", "framework/iplug"],
    "src/updates": ["src/platform"],
    "src/editor": ["src/dsp", "src/platform", "src/updates", "framework/igraphics", "framework/iplug"],
    "src/plugin": ["src", "framework"],
    # The plug-in's rooms: hand-offs and parameters below the audio path, the layout above them all.
    "src/plugin/handoff": ["src/dsp"],
    "src/plugin/params": ["src/dsp", "framework/iplug"],
    "src/plugin/audio": ["src/plugin/handoff", "src/plugin/params", "src/dsp", "src/platform", "framework/iplug"],
    "src/plugin/state": ["src/plugin/params", "src/plugin/product.h", "framework/iplug"],
    "src/plugin/host": ["src/plugin/product.h", "framework/vst3", "framework/iplug"],
    "src/plugin/layout": ["src/plugin/ulvaren.h", "src/plugin/product.h", "src/plugin/handoff", "src/plugin/params",
                          "src/editor", "src/updates", "src/dsp", "src/platform", "framework/igraphics",
                          "framework/iplug"],
    "tools": ["framework/vst3"],
}
# The plug-in class's own files (ulvaren.h and its ulvaren_*.cpp parts in every room) join them all,
# but for what their room must leave to another: the host room's parts reach the editor only
# through the class's layout-room steps, never its controls, styles or layout themselves.
CLASS_FILE = re.compile(r"^src/plugin/(.+/)?ulvaren(_[a-z_]+)?\.(h|cpp)$")
CLASS_FILE_REFUSED = {
    "src/plugin/host": ["src/editor", "src/plugin/layout", "framework/igraphics/icontrol.h",
                        "framework/igraphics/stock_controls.h", "framework/igraphics/ivknob_control.h"],
}
SOURCES = ("*.h", "*.cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def refusal(source, header):
    """Why source may not include header, or None when it may."""
    if CLASS_FILE.match(source):
        for folder, refused in CLASS_FILE_REFUSED.items():
            if under(source, folder) and any(under(header, r) for r in refused):
                return f"the class's parts in {folder} may not include {header}"
        return None
    rules = [f for f in ARROWS if under(source, f)]
    if not rules:
        return None
    folder = max(rules, key=len)
    if under(header, folder) or any(under(header, allowed) for allowed in ARROWS[folder]):
        return None
    return f"{folder} may not include {header}"


def scan(root):
    problems = []
    for pattern in SOURCES:
        for file in sorted(root.rglob(pattern)):
            source = file.relative_to(root).as_posix()
            if source.startswith(("build/", ".git/")):
                continue
            for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and (why := refusal(source, match.group(1))):
                    problems.append(f"{source}:{number}: {why}")
    return problems


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    problems = scan(root)
    for arg in argv[2:]:
        if not arg.startswith("--refuse="):
            print(f"unknown argument {arg}", file=sys.stderr)
            return 2
        source, _, header = arg[len("--refuse="):].partition("=")
        if refusal(source, header) is None:
            problems.append(f"{source} including {header} should be refused and is not")
    for problem in problems:
        print(problem)
    print(f"{len(problems)} wrong include arrows" if problems else "every include points the way it may")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
