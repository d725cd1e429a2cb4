#!/usr/bin/env python3
"""Fails on any include, link line or resource script's file name of the tree
that runs upward or sideways, and on any circle of includes.

The framework's libraries stand in one line, each using only those below it:
base < render < core < controls < itemviews. What both programs share
(shared) uses the framework; the programs (setup, updater) use the framework
and the shared folder, and not each other. A test folder tests/X uses what X
may use, X itself, the test pieces of the tests of what X may use and
tests/support.

A header and its source are one unit (a class and its code): units of the
programs and the shared folder that include each other, however many steps
round, make a circle, which lets neither be read, built or tested without the
other. (The framework's core is one web by design: its element, host and
application classes know each other.)

Usage: check_layers.py SOURCE_DIR
Prints each offending line as path:line: what and exits 1; exits 0 when none.
"""

import os
import re
import sys

FRAMEWORK = ["base", "render", "core", "controls", "itemviews"]
SHARED = "shared"
PROGRAMS = ["setup", "updater"]
TARGETS = {"wui_" + name: name for name in FRAMEWORK}
# Object libraries of resources belong to the folder whose res/ makes them.
TARGETS.update({"wui_sys_skin": "render", "wui_sys_res": "core"})

# Render's skin tests drive the pools as a program does, through the
# application object, which registers the skin source.
TESTS_ABOVE_THEIR_LAYER = {"tests/render/skins/": "core"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".rc", ".inl")
# A quoted name in a resource script: a file the resource compiler reads.
RC_NAME = re.compile(r'"([^"]+)"')
CMAKE_INCLUDE = re.compile(r"^\s*include\s*\(\s*([^)\s]+)", re.IGNORECASE)
LINK_CALL = re.compile(
    r"\b(orvo_library|orvo_test|orvo_host_test|orvo_bench|target_link_libraries)\s*\(([^)]*)\)",
    re.IGNORECASE | re.DOTALL)
LINK_KEYWORDS = {"SOURCES", "DEPS", "LIBS", "INCLUDE", "LABELS", "TIMEOUT",
                 "PUBLIC", "PRIVATE", "INTERFACE"}


def rank(folder):
    return FRAMEWORK.index(folder)


def code_folder(rel):
    """The folder of code a repository path belongs to: a framework library's
    name, "shared", a program's name, or None."""
    parts = rel.split("/")
    if parts[0] == "framework" and len(parts) > 2 and parts[1] in FRAMEWORK:
        return parts[1]
    if parts[0] == SHARED or parts[0] in PROGRAMS:
        return parts[0]
    return None


def area(rel):
    """What a repository path belongs to: ("code", folder), ("tests", first
    folder, path) or None."""
    parts = rel.split("/")
    folder = code_folder(rel)
    if folder:
        return ("code", folder)
    if parts[0] == "tests" and len(parts) > 2:
        return ("tests", parts[1], rel)
    return None


def code_may_use(user, used):
    """Whether the code of folder user may use that of folder used."""
    if user in FRAMEWORK:
        return used in FRAMEWORK and rank(used) <= rank(user)
    if user == SHARED:
        return used in FRAMEWORK or used == SHARED
    return used in FRAMEWORK or used == SHARED or used == user


def may_use(user_rel, used_rel):
    """None when the file at user_rel may use the one at used_rel, else why not."""
    user, used = area(user_rel), area(used_rel)
    if user is None or used is None:
        return None
    if user[0] == "code":
        if used[0] == "code" and code_may_use(user[1], used[1]):
            return None
        return "%s uses %s" % (user[1], used_rel)
    return test_may_use(user, used, used_rel)


def test_may_use(user, used, used_rel):
    folder, path = user[1], user[2]
    if folder == "support":
        return None if (used[0] == "code" and used[1] in FRAMEWORK) or used[:2] == ("tests", "support") else \
            "the shared test pieces use " + used_rel
    if used[:2] == ("tests", "support") or used[:2] == ("tests", folder):
        return None
    if folder not in FRAMEWORK + [SHARED] + PROGRAMS:
        # Tests of the deliverables and of the dependencies look at everything.
        return None
    top = folder
    for prefix, allowed in TESTS_ABOVE_THEIR_LAYER.items():
        if path.startswith(prefix):
            top = allowed
    # The code, or the test pieces of the tests of the code, the folder may use.
    if code_may_use(top, used[1]):
        return None
    return "the tests of %s use %s" % (folder, used_rel)


class Tree:
    def __init__(self, root):
        self.root = root

    @staticmethod
    def include_roots(including):
        """Where the build looks for a quoted include, the including
        program's own folder before the other's."""
        programs = sorted(PROGRAMS, key=lambda p: "/%s/" % p not in "/" + including)
        return ["framework"] + programs + [SHARED, "tests", "tests/core", "tests/base"]

    def rel(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, "/")

    def resolve(self, including, name):
        """The repository path an include names, or None when it is not ours."""
        for base in [os.path.dirname(including)] + self.include_roots(including):
            candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
            if not candidate.startswith("..") and os.path.isfile(os.path.join(self.root, candidate)):
                return candidate
        return None

    def files(self):
        for top in ["framework", SHARED, "tests"] + PROGRAMS:
            for folder, dirs, names in os.walk(os.path.join(self.root, top)):
                dirs.sort()
                for name in sorted(names):
                    yield self.rel(os.path.join(folder, name))


def read_lines(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return f.read().split("\n")


def check_includes(tree, rel, lines, graph):
    """Also records in graph each include between two units of the tree."""
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        used = tree.resolve(rel, m.group(1))
        if used and unit(used) != unit(rel) and in_circle_check(rel) and in_circle_check(used):
            graph.setdefault(unit(rel), set()).add(unit(used))
        why = used and may_use(rel, used)
        if why:
            yield "%s:%d: %s" % (rel, number, why)


def in_circle_check(rel):
    """Whether rel is code of a program or of the shared folder."""
    return code_folder(rel) in PROGRAMS + [SHARED]


def unit(rel):
    """A header and its source: the path without its extension."""
    return os.path.splitext(rel)[0]


def circles(graph):
    """Each group of units that include each other round a loop, sorted
    (strongly connected components of more than one unit)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        # Iterative, so that a long chain of includes cannot exhaust the stack.
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    if len(group) > 1:
                        found.append(sorted(group))
            elif child not in index:
                index[child] = low[child] = len(index)
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(graph.get(child, ())))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def check_cmake_includes(tree, rel, lines):
    folder = os.path.dirname(rel)
    for number, line in enumerate(lines, 1):
        m = CMAKE_INCLUDE.match(line)
        if not m or "${" in m.group(1):
            continue
        used = os.path.normpath(os.path.join(folder, m.group(1))).replace(os.sep, "/")
        why = may_use(rel, used)
        if why:
            yield "%s:%d: %s" % (rel, number, why)


def check_resource_names(tree, rel, lines):
    """Each quoted name in a resource script that is a file of the tree,
    taken from beside the script, as the resource compiler takes it."""
    folder = os.path.dirname(rel)
    for number, line in enumerate(lines, 1):
        for name in RC_NAME.findall(line):
            name = name.replace("\\\\", "/").replace("\\", "/")
            used = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
            if used.startswith("..") or not os.path.isfile(os.path.join(tree.root, used)):
                continue
            why = may_use(rel, used)
            if why:
                yield "%s:%d: %s" % (rel, number, why)


def defined_targets(tree):
    """Each target the tree makes, with the file that makes it."""
    where = {}
    make = re.compile(r"\b(?:add_library|add_executable|orvo_library|orvo_program|orvo_test|"
                      r"orvo_host_test|orvo_bench)\s*\(\s*([A-Za-z0-9_]+)", re.IGNORECASE)
    for rel in tree.files():
        if rel.endswith(("CMakeLists.txt", ".cmake")):
            for m in make.finditer("\n".join(read_lines(tree.root, rel))):
                where.setdefault(m.group(1), rel)
    return where


def home(target, targets):
    """The path a target stands at: its folder's CMake file; None when the
    tree does not make it (a system or dependency library)."""
    if target in TARGETS:
        return "framework/%s/CMakeLists.txt" % TARGETS[target]
    return targets.get(target)


def check_links(tree, rel, lines, targets):
    text = "\n".join(lines)
    for m in LINK_CALL.finditer(text):
        number = text.count("\n", 0, m.start()) + 1
        words = m.group(2).split()
        if not words:
            continue
        user = rel
        if m.group(1).lower() == "target_link_libraries":
            user = home(words[0], targets) or rel
        for word in words[1:]:
            if word in LINK_KEYWORDS:
                continue
            used = home(word, targets)
            why = used and used != user and may_use(user, used)
            if why:
                yield "%s:%d: links %s: %s" % (rel, number, word, why)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    tree = Tree(os.path.abspath(argv[1]))
    targets = defined_targets(tree)
    problems, checked, graph = [], 0, {}
    for rel in tree.files():
        lines = read_lines(tree.root, rel)
        if rel.endswith(SOURCE_SUFFIXES):
            checked += 1
            problems.extend(check_includes(tree, rel, lines, graph))
            if rel.endswith(".rc"):
                problems.extend(check_resource_names(tree, rel, lines))
        elif rel.endswith(("CMakeLists.txt", ".cmake")):
            checked += 1
            problems.extend(check_cmake_includes(tree, rel, lines))
            problems.extend(check_links(tree, rel, lines, targets))
    problems.extend("include circle: " + " -> ".join(group + group[:1]) for group in circles(graph))
    for p in problems:
        print(p)
    print("%d files read, %d lines run against the layers" % (checked, len(problems)))
    return 1 if problems or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
