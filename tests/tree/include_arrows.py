#!/usr/bin/env python3
"""Checks that every #include of the project points the way its dependencies go.

    include_arrows.py ROOT                     scan every source file below ROOT
    include_arrows.py ROOT --refuse=FILE=TEXT  also show that FILE holding TEXT would be refused;
                                               TEXT is source text (#include <src/x.h>) or, short
                                               for a quoted include, a bare path (src/x.h)

Exit status 0 when no file includes a folder it may not and every --refuse case is refused, 1 when
one does or one is not, 2 when ROOT is not the project the table describes.
"""
import os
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
# The plug-in class's own files, ulvaren.h and its parts in the rooms, sit above every room and take
# the plug-in folder's arrows. A new part joins this list by hand; any other file takes its room's.
CLASS_FOLDER = "src/plugin"
CLASS_FILES = {
    "src/plugin/ulvaren.h",
    "src/plugin/ulvaren.cpp",
    "src/plugin/audio/ulvaren_process.cpp",
    "src/plugin/host/ulvaren_idle.cpp",
    "src/plugin/host/ulvaren_window.cpp",
    "src/plugin/layout/ulvaren_accent.cpp",
    "src/plugin/layout/ulvaren_editor.cpp",
    "src/plugin/layout/ulvaren_layout.cpp",
    "src/plugin/layout/ulvaren_readouts.cpp",
    "src/plugin/layout/ulvaren_sections.cpp",
    "src/plugin/state/ulvaren_presets.cpp",
    "src/plugin/state/ulvaren_state.cpp",
}
# The class's parts take the plug-in folder's arrows but for what their room must leave to another:
# the host room's parts reach the editor only through the class's layout-room steps, never its
# controls, styles or layout themselves.
CLASS_FILE_REFUSED = {
    "src/plugin/host": ["src/editor", "src/plugin/layout", "framework/igraphics/icontrol.h",
                        "framework/igraphics/stock_controls.h", "framework/igraphics/ivknob_control.h"],
}
SOURCES = (".h", ".hh", ".hpp", ".hxx", ".inc", ".inl", ".ipp", ".tpp", ".c", ".cc", ".cpp", ".cxx")
SKIPPED = ("build/", ".git/")
# An include as the compiler reads it: `#` or its digraph, any of its three spellings, comments
# between the words, no space needed before the name; a comment begun on an earlier line may end
# before it. Lines ending in a backslash are joined first.
GAP = r"(?:\s|/\*.*?\*/)*"
DIRECTIVE = re.compile(rf"^(?:.*\*/)?{GAP}(?:#|%:){GAP}(?:include_next|include|import)\b{GAP}(.*)")
NAME = re.compile(r'"([^"]*)"|<([^>]*)>')
BARE_PATH = re.compile(r"[\w./+-]+")
# Macros that name a system header (FreeType's way to include itself). Any other macro could name a
# project header the check cannot see, so a folder with arrows may not include through it.
SYSTEM_MACROS = {"FT_FREETYPE_H"}


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def rule_folder(source):
    """The folder whose arrows source follows, or None when it may include anything."""
    if source in CLASS_FILES:
        return CLASS_FOLDER
    rules = [f for f in ARROWS if under(source, f)]
    return max(rules, key=len) if rules else None


def refusal(root, folder, target):
    """Why a file following folder may not include target (relative to root), or None."""
    if not (under(target, folder) or any(under(target, allowed) for allowed in ARROWS[folder])):
        return f"{folder} may not include {target}"
    if (root / target).is_file() and not target.endswith(SOURCES):
        return f"{folder} may not include {target}, which is no source the check reads"
    return None


def class_file_refusal(source, target):
    """Why the class's part source may not include target although its folder's arrows allow it."""
    if source not in CLASS_FILES:
        return None
    for room, refused in CLASS_FILE_REFUSED.items():
        if under(source, room) and any(under(target, r) for r in refused):
            return f"the class's parts in {room} may not include {target}"
    return None


def opened(root, source, name, quoted):
    """The paths, relative to root, that an include of name may open: a quoted one the file beside
    the including one if there is one, either form the one in root, which every library exports.
    Dots and links are resolved, so a path out of the project starts with `..`."""
    paths = [os.path.realpath(os.path.join(root, name))]
    beside = os.path.realpath(os.path.join(root, os.path.dirname(source), name))
    if quoted and os.path.isfile(beside):
        paths.insert(0, beside)
    return [os.path.relpath(path, root) for path in paths]


def logical_lines(text):
    """(number, line) for each line of text, a line ending in a backslash joined with the next."""
    start, joined = 1, ""
    for number, line in enumerate(text.splitlines(), 1):
        # The compiler joins lines at a backslash followed by spaces, too.
        if (body := line.rstrip()).endswith("\\"):
            joined += body[:-1]
            continue
        yield start, joined + line
        start, joined = number + 1, ""
    if joined:
        yield start, joined


def problems_in(root, entries, source, text):
    """One line for each include in text, held by source, that goes where it may not."""
    folder = rule_folder(source)
    if folder is None:
        return []
    problems = []
    for number, line in logical_lines(text):
        if not (directive := DIRECTIVE.match(line)):
            continue
        written = directive.group(1).strip()
        if not (name := NAME.match(written)):
            macro = re.sub(r"/\*.*?\*/|//.*", " ", written).strip()
            if macro not in SYSTEM_MACROS:
                problems.append(f"{source}:{number}: {folder} may not include through a macro ({written})")
            continue
        quoted = name.group(1) is not None
        for target in opened(root, source, name.group(1) if quoted else name.group(2), quoted):
            # A path whose first step is none of the root's entries is a system header.
            ours = target.split("/")[0] in entries or target.startswith("..")
            if ours and (why := refusal(root, folder, target) or class_file_refusal(source, target)):
                problems.append(f"{source}:{number}: {why} (written {written})")
                break
    return problems


def sources(root):
    for file in sorted(root.rglob("*")):
        source = file.relative_to(root).as_posix()
        if file.suffix in SOURCES and file.is_file() and not source.startswith(SKIPPED):
            yield source, file


def not_the_project(root, found):
    """Why root cannot be the project the table describes, or None: a wrong or empty root would
    otherwise pass with nothing checked."""
    if not found:
        return f"{root} holds no sources; give the project's root"
    named = set(ARROWS) | {path for allowed in ARROWS.values() for path in allowed} | CLASS_FILES
    if missing := sorted(path for path in named if not (root / path).exists()):
        more = f" and {len(missing) - 1} more" if len(missing) > 1 else ""
        return f"{root} holds no {missing[0]}{more} of the paths the table names; give the project's root"
    return None


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    found = list(sources(root)) if root.is_dir() else []
    if why := not_the_project(root, found):
        print(why, file=sys.stderr)
        return 2
    entries = {entry.name for entry in root.iterdir()}
    problems = [p for source, file in found
                for p in problems_in(root, entries, source, file.read_text(errors="replace"))]
    for arg in argv[2:]:
        if not arg.startswith("--refuse="):
            print(f"unknown argument {arg}", file=sys.stderr)
            return 2
        source, _, text = arg[len("--refuse="):].partition("=")
        if BARE_PATH.fullmatch(text):
            text = f'#include "{text}"'
        if not problems_in(root, entries, source, text):
            problems.append(f"{source} holding {text!r} should be refused and is not")
    for problem in problems:
        print(problem)
    print(f"{len(problems)} wrong include arrows" if problems else "every include points the way it may")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
