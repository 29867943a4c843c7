#!/usr/bin/env python3
"""Fails unless the framework's folders are layers.

The order of the layers is the order in which framework/quorlax.h includes its
folders, each folder as one block. Every include between two folders must run
downward in that order; a loop of folders is reported as such.
"""

import os
import re
import sys

framework = sys.argv[1]
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder(path):
    rel = os.path.relpath(path, framework)
    return rel.split(os.sep)[0] if os.sep in rel else None


problems = []
order = []
with open(os.path.join(framework, "quorlax.h"), encoding="utf-8") as f:
    for m in filter(None, map(include.match, f)):
        room = folder(os.path.normpath(os.path.join(framework, m.group(1))))
        if order and order[-1] == room:
            continue
        if room in order:
            problem = "framework/quorlax.h: the includes of %s/ are not one block" % room
            if problem not in problems:
                problems.append(problem)
        else:
            order.append(room)
rank = {room: i for i, room in enumerate(order)}

edges = {}
for directory, _, files in os.walk(framework):
    for name in sorted(files):
        if not name.endswith(".h") or directory == framework:
            continue
        path = os.path.join(directory, name)
        source = folder(path)
        with open(path, encoding="utf-8") as f:
            for m in filter(None, map(include.match, f)):
                target = folder(os.path.normpath(os.path.join(directory, m.group(1))))
                if target == source:
                    continue
                edges.setdefault(source, {}).setdefault(target, []).append(os.path.relpath(path, framework))

for source, targets in sorted(edges.items()):
    for target, headers in sorted(targets.items()):
        if source not in rank or target not in rank:
            problems.append("%s includes %s/, which framework/quorlax.h does not place" % (headers[0], target))
        elif rank[target] > rank[source]:
            problems.append("%s includes %s/, a layer above %s/" % (headers[0], target, source))

# A loop needs an upward include, but naming the whole loop tells where to cut it.
state = {}


def visit(room, stack):
    state[room] = "open"
    stack.append(room)
    for target in sorted(edges.get(room, {})):
        if state.get(target) == "open":
            loop = stack[stack.index(target):] + [target]
            problems.append("folder loop: " + " -> ".join(loop))
        elif target not in state:
            visit(target, stack)
    stack.pop()
    state[room] = "done"


for room in sorted(edges):
    if room not in state:
        visit(room, [])

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
