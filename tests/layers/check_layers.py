#!/usr/bin/env python3
"""Holds the includes of src/ to the layers of tests/layers/layers.txt.

    check_layers.py SOURCE_DIR [LAYERS_FILE]
    check_layers.py --self-test

Fails (exit status 1, one line each) on a file of src/ that no layer
places, a name of the map that is no file's, an include of a file of a
layer above the includer's, and files that include each other round in
a circle. X.h, X.cc, X-posix.cc and X-win32.cc are one unit, so that a
header included by the file that defines another header's functions
counts for both.
"""

import fnmatch
import os
import posixpath
import re
import sys
import tempfile

SOURCE_EXTENSIONS = (".h", ".cc")
PLATFORM_SUFFIXES = ("-posix", "-win32")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"\n]+)"|<([^>\n]+)>)',
                     re.MULTILINE)
# The include path the build gives (target_include_directories of
# tolvex_core in CMakeLists.txt); every other one is a library's.
INCLUDE_PATH = "src"


def unit_of(path):
    """src/config/file-win32.cc -> src/config/file"""
    stem = os.path.splitext(path)[0]
    for suffix in PLATFORM_SUFFIXES:
        if stem.endswith(suffix):
            return stem[: -len(suffix)]
    return stem


def read_layers(text):
    """The layers in order from the bottom, each (name, [names])."""
    layers = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            layers.append((line[1:-1], []))
        elif not layers:
            raise ValueError("line %d: a name before the first [layer]" % number)
        else:
            layers[-1][1].append(line)
    return layers


def source_files(source_dir):
    """Every .h and .cc of src/, as paths from the source directory."""
    files = []
    for folder, _, names in os.walk(os.path.join(source_dir, "src")):
        for name in names:
            if name.endswith(SOURCE_EXTENSIONS):
                path = os.path.join(folder, name)
                files.append(os.path.relpath(path, source_dir).replace(os.sep, "/"))
    return sorted(files)


def place_units(units, layers, problems):
    """Each unit's layer number; a name wins over a pattern."""
    placed = {}
    patterns = []
    for number, (layer, names) in enumerate(layers):
        for name in names:
            if "*" in name:
                patterns.append((name, number))
                if not any(fnmatch.fnmatchcase(unit, name) for unit in units):
                    problems.append("%s: [%s] places %s, which matches no file"
                                    % ("layers.txt", layer, name))
            elif name in placed:
                problems.append("layers.txt: %s is placed twice" % name)
            elif name not in units:
                problems.append("layers.txt: [%s] places %s, which is no file "
                                "of src/" % (layer, name))
            else:
                placed[name] = number
    for unit in sorted(units):
        if unit in placed:
            continue
        matched = [number for pattern, number in patterns
                   if fnmatch.fnmatchcase(unit, pattern)
                   and "/" not in unit[len(pattern) - 1:]]
        if matched:
            placed[unit] = matched[0]
        else:
            problems.append("%s is in no layer: add it to tests/layers/"
                            "layers.txt" % ", ".join(sorted(units[unit])))
    return placed


def includes_of(source_dir, path, files):
    """The files of src/ that `path` includes, found as the compiler
    finds them: "NAME" in the includer's folder first, then on the
    include path; <NAME> on the include path alone. The first file that
    is there is the one included; one outside src/, or none, is a header
    of the system or a library."""
    with open(os.path.join(source_dir, path), encoding="utf-8") as source:
        text = source.read()
    found = []
    for quoted, angled in INCLUDE.findall(text):
        folders = [posixpath.dirname(path)] if quoted else []
        for folder in folders + [INCLUDE_PATH]:
            candidate = posixpath.normpath(
                posixpath.join(folder, quoted or angled))
            if os.path.isfile(os.path.join(source_dir, candidate)):
                if candidate in files:
                    found.append(candidate)
                break
    return found


def cycles(graph):
    """The strongly connected parts of more than one unit (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    parts = []
    counter = [0]

    def visit(unit):
        # Iterative, so that a long chain cannot reach Python's limit.
        work = [(unit, iter(sorted(graph.get(unit, ()))))]
        index[unit] = low[unit] = counter[0]
        counter[0] += 1
        stack.append(unit)
        on_stack.add(unit)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter[0]
                    counter[0] += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor,
                                 iter(sorted(graph.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return sorted(parts)


def check(source_dir, layers_text):
    """The problems found, one line each; none when the tree keeps them."""
    problems = []
    try:
        layers = read_layers(layers_text)
    except ValueError as error:
        return ["layers.txt: %s" % error]
    files = source_files(source_dir)
    units = {}
    for path in files:
        units.setdefault(unit_of(path), []).append(path)
    placed = place_units(units, layers, problems)
    file_set = set(files)
    graph = {}
    for path in files:
        unit = unit_of(path)
        for included in includes_of(source_dir, path, file_set):
            target = unit_of(included)
            if target == unit:
                continue
            graph.setdefault(unit, set()).add(target)
            if unit in placed and target in placed and \
                    placed[target] > placed[unit]:
                problems.append(
                    "%s includes %s: [%s] is above [%s]"
                    % (path, included[len("src/"):], layers[placed[target]][0],
                       layers[placed[unit]][0]))
    for part in cycles(graph):
        problems.append("these include each other round in a circle: %s"
                        % " -> ".join(circle_through(graph, part)))
    return problems


def circle_through(graph, part):
    """A shortest way round from the first unit of `part` back to it,
    through units of `part` only."""
    start = part[0]
    members = set(part)
    came_from = {}
    frontier = [start]
    while frontier:
        following = []
        for unit in frontier:
            for successor in sorted(graph.get(unit, ())):
                if successor not in members or successor in came_from:
                    continue
                came_from[successor] = unit
                if successor == start:
                    way = [start]
                    while came_from[way[-1]] != start:
                        way.append(came_from[way[-1]])
                    return [start] + list(reversed(way[1:])) + [start]
                following.append(successor)
        frontier = following
    return part


def self_test():
    """The check against small trees, each with one fault or none."""
    layers = "[low]\nsrc/a\nsrc/b\n[high]\nsrc/top/*\n"
    trees = {
        "clean": ({"src/a.h": "", "src/a-posix.cc": '#include "a.h"\n',
                   "src/b.h": '#include "a.h"\n',
                   "src/top/t.cc": '#include "b.h"\n#include <vector>\n'},
                  []),
        "an upward include": (
            {"src/a.h": '#include "top/t.h"\n', "src/b.h": "",
             "src/top/t.h": ""},
            ["src/a.h includes top/t.h: [high] is above [low]"]),
        "a circle through a file of the platform": (
            {"src/a.h": "", "src/a-win32.cc": '#include "b.h"\n',
             "src/b.h": "", "src/b.cc": '#include "a.h"\n',
             "src/top/t.h": ""},
            ["these include each other round in a circle: src/a -> src/b "
             "-> src/a"]),
        "a file in no layer": (
            {"src/a.h": "", "src/b.h": "", "src/c.cc": "",
             "src/top/t.h": "", "src/top/deeper/d.h": ""},
            ["src/c.cc is in no layer: add it to tests/layers/layers.txt",
             "src/top/deeper/d.h is in no layer: add it to tests/layers/"
             "layers.txt"]),
        "a name of no file": (
            {"src/a.h": "", "src/top/t.h": ""},
            ["layers.txt: [low] places src/b, which is no file of src/"]),
    }
    # Includes that climb out of the includer's folder, or stay in its
    # layer ("../c.h"): src/low/b.h, by name above the rest of its
    # folder, is what "b.h" finds from src/low/ (before src/b.h), and
    # <b.h> never does.
    folder_layers = ("[low]\nsrc/b\nsrc/low/*\nsrc/low/deep/*\n"
                     "[high]\nsrc/low/b\nsrc/high/*\n")
    folders = {"src/b.h": "", "src/low/b.h": "", "src/low/c.h": "",
               "src/low/deep/d.h": "", "src/high/h.h": ""}
    folder_trees = {
        "clean, through folders": (
            {"src/low/c.cc": '#include <b.h>\n#include "none.h"\n',
             "src/low/deep/d.cc": '#include "../c.h"\n#include "b.h"\n'},
            []),
        "an include of the includer's own folder": (
            {"src/low/c.cc": '#include "b.h"\n'},
            ["src/low/c.cc includes low/b.h: [high] is above [low]"]),
        "an include up out of the includer's folder": (
            {"src/low/c.cc": '#include "../high/h.h"\n'},
            ["src/low/c.cc includes high/h.h: [high] is above [low]"]),
        "an include by the include path": (
            {"src/low/c.cc": '#include <high/h.h>\n'},
            ["src/low/c.cc includes high/h.h: [high] is above [low]"]),
    }
    cases = [(name, layers, files, expected)
             for name, (files, expected) in trees.items()]
    cases += [(name, folder_layers, dict(folders, **files), expected)
              for name, (files, expected) in folder_trees.items()]
    failed = 0
    for name, layers, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)),
                            exist_ok=True)
                with open(os.path.join(root, path), "w",
                          encoding="utf-8") as out:
                    out.write(text)
            found = check(root, layers)
        if found != expected:
            failed += 1
            print("%s: expected %r, found %r" % (name, expected, found))
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    source_dir = argv[1]
    layers_file = argv[2] if len(argv) == 3 else os.path.join(
        source_dir, "tests", "layers", "layers.txt")
    with open(layers_file, encoding="utf-8") as layers:
        problems = check(source_dir, layers.read())
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
