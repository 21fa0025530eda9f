#!/usr/bin/env python3
"""Checks the include graph between the source folders.

The Qt-free cores (util/, protocol/, exchange/, checks/, aprsis/, monitor/,
serial/core/) build for the browser page and the fuzzers: they include nothing from a higher
folder and no Qt header. A core's qt/ subfolder holds its Qt adapters and
counts as a folder of its own, and so does serial/core/, the Qt-free rules of
the serial layer. Qt Network is the login test's network part's alone
(aprsis/net/, a plug-in the program loads when a test starts) and the
simulators' (tools/); no folder includes aprsis/net/. No two folders include
each other, directly or through others. Prints what is wrong and exits 1, or prints the graph and exits
0.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
SOURCES = ["util", "protocol", "exchange", "exchange/qt", "checks", "aprsis", "aprsis/qt", "aprsis/net",
           "monitor", "serial/core", "settings", "serial", "i18n", "cli", "ui", "app", "tools",
           "web"]
# Each core folder and the folders below it.
CORES = {"util": {"util"}, "protocol": {"protocol", "util"},
         "exchange": {"exchange", "protocol", "util"},
         "checks": {"checks", "protocol", "util"},
         "aprsis": {"aprsis", "checks", "protocol", "util"},
         "monitor": {"monitor", "protocol", "util"},
         "serial/core": {"serial/core", "util"}}
NETWORK_FOLDERS = {"aprsis/net", "tools"}
NETWORK_HEADER = re.compile(r"^(QtNetwork/|QtNetwork$|QTcp|QUdp|QSsl|QHost|QAbstractSocket|QNetwork|QLocalSocket|QLocalServer|QDns)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)

graph = {folder: set() for folder in SOURCES}
problems = []
def folder_of(relative):
    """The source folder a path inside the tree (or an include) belongs to."""
    parts = relative.split("/")
    if len(parts) > 2 and "/".join(parts[:2]) in SOURCES:
        return "/".join(parts[:2])
    return parts[0]

for folder in SOURCES:
    for path in sorted((ROOT / folder).rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        if folder_of(path.relative_to(ROOT).as_posix()) != folder:
            continue  # a subfolder counted on its own
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            top = folder_of(target)
            if folder in CORES and (target.startswith("Q") or target.startswith("qt")):
                problems.append(f"{path.relative_to(ROOT)}: Qt header <{target}> in a Qt-free folder")
            if NETWORK_HEADER.match(target) and folder not in NETWORK_FOLDERS:
                problems.append(f"{path.relative_to(ROOT)}: Qt Network header <{target}> outside "
                                "aprsis/net/ (the program loads Qt Network only for a login test)")
            if top == "aprsis/net" and folder != "aprsis/net":
                problems.append(f"{path.relative_to(ROOT)}: includes {target}: aprsis/net/ is "
                                "loaded as a plug-in, never linked in")
            if "/" not in target or top not in graph or top == folder:
                continue
            graph[folder].add(top)
            if folder in CORES and top not in CORES[folder]:
                problems.append(f"{path.relative_to(ROOT)}: includes {target}, above {folder}/")

# A cycle between folders, found by depth-first search.
state = {}
def visit(folder, trail):
    state[folder] = "open"
    for nxt in sorted(graph[folder]):
        if state.get(nxt) == "open":
            problems.append("folders include each other: " + " -> ".join(trail + [folder, nxt]))
        elif nxt not in state:
            visit(nxt, trail + [folder])
    state[folder] = "done"
for folder in SOURCES:
    if folder not in state:
        visit(folder, [])

if problems:
    print("\n".join(problems))
    sys.exit(1)
for folder in SOURCES:
    print(f"{folder}/ -> {', '.join(sorted(graph[folder])) or '(nothing)'}")
