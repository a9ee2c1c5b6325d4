#!/usr/bin/env python3
"""Views talk to their concern's model only, checked on what the compiler really read.

Reads the build's dependency log (`ninja -t deps`, what clang wrote for every object) and,
for every translation unit compiled from a file under Sources/VellumboxApp/Views, fails
listing:
  - a view outside the window's own views (Views/Window) that reads the window model's
    header AppModel.h, in whatever way it was reached (angle brackets, a relative path, a
    header that includes it);
  - a file under Views that includes an engine header itself; engine types reach a view
    through the model header that hands them out;
  - a file under Views outside Views/Window that names, through the window (`window()`, or
    a WindowContext it holds), another concern's model or the archive, its session or its
    readers: a view is given the models it acts on and asks whether an archive is open.
    Read from the file's own text without its comments and string literals.

Usage: views-layering.py <source root> <build folder> [<ninja>]
"""
import os
import re
import subprocess
import sys

ENGINE = ("ArchiveStore", "MailFormats", "MailCore", "IMAPKit", "SyncEngine", "Compliance", "Foundation")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
# What a view outside the window's own may not have the window hand it.
REACHED = r"(search|organisation|exports|compliance|accounts|reading|archive|session|reader|figuresReader)"
THROUGH_WINDOW = re.compile(r"\bwindow\s*\(\s*\)\s*(?:\.|->)\s*" + REACHED + r"\s*\(")
# A name the file gives the window: a WindowContext reference or pointer, or one bound to window().
WINDOW_NAME = re.compile(r"\bWindowContext\s*(?:const\s*)?[&*]\s*(\w+)|\bauto\s*(?:const\s*)?[&*]\s*(\w+)\s*=\s*[^;]*?\bwindow\s*\(\s*\)\s*;")
CODE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)


def translation_units(build, ninja):
    """Each object's source file and its dependencies, as absolute paths."""
    listing = subprocess.run([ninja, "-C", build, "-t", "deps"], check=True, capture_output=True, text=True).stdout
    units, current = [], None
    for line in listing.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            # CMake names an object after its source: <target>.dir/<source's relative path>.o
            obj = line.split(": #deps")[0]
            current = (os.sep + os.path.normpath(obj.split(".dir/", 1)[-1].removesuffix(".o")), [])
            units.append(current)
        elif current is not None:
            current[1].append(os.path.normpath(os.path.join(build, line.strip())))
    # A precompiled header's own unit and what the sanitizers read come before the source.
    return [(source, deps) for tail, deps in units
            for source in [next((dep for dep in deps if dep.endswith(tail)), None)] if source]


def includes_of(path, deps):
    """The files of `deps` that `path` includes itself."""
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            names = INCLUDE.findall(file.read())
    except OSError:
        return []
    found = []
    for name in names:
        beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if beside in deps:
            found.append(beside)
            continue
        tail = os.sep + os.path.normpath(name)
        found.extend(dep for dep in deps if dep.endswith(tail))
    return found


def code_of(path):
    """The file's text with comments and string and character literals blanked out."""
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
    except OSError:
        return ""
    return CODE_NOISE.sub(lambda match: " " if match.group(0).startswith("/") else '""', text)


def reaches_through_window(path):
    """What `path` names through the window that a view outside the window's own may not."""
    code = code_of(path)
    found = {match.group(1) for match in THROUGH_WINDOW.finditer(code)}
    for match in WINDOW_NAME.finditer(code):
        name = re.escape(match.group(1) or match.group(2))
        found.update(hit.group(1) for hit in re.finditer(r"\b" + name + r"\s*(?:\.|->)\s*" + REACHED + r"\s*\(", code))
    return sorted(found)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sources = os.path.join(os.path.realpath(sys.argv[1]), "Sources")
    views = os.path.join(sources, "VellumboxApp", "Views") + os.sep
    window = os.path.join(views, "Window") + os.sep
    window_model = os.path.join(sources, "VellumboxApp", "Model", "AppModel.h")
    engine = tuple(os.path.join(sources, part) + os.sep for part in ENGINE)

    offences = set()
    view_units = 0
    for source, deps in translation_units(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "ninja"):
        if not source.startswith(views):
            continue
        view_units += 1
        known = set(deps)
        for view_file in (dep for dep in deps if dep.startswith(views)):
            for included in includes_of(view_file, known):
                if included.startswith(engine):
                    offences.add(f"{view_file}: includes the engine header {included}")
            if not view_file.startswith(window):
                for name in reaches_through_window(view_file):
                    offences.add(f"{view_file}: reaches {name}() through the window instead of being given it")
        if not source.startswith(window) and window_model in known:
            via = [dep for dep in deps if dep.startswith(views) and window_model in includes_of(dep, known)]
            offences.add(f"{source}: reads the window model AppModel.h (included by {', '.join(via) or 'a model header'})")

    if view_units == 0:
        sys.exit("No view was found in the build's dependency log: build the app before this test.")
    if offences:
        print("Views that read what they must not (include their concern's model header instead):")
        print("\n".join(sorted(offences)))
        sys.exit(1)
    print(f"{view_units} view translation units read no engine header of their own and, outside the window's "
          "views, neither the window model nor another concern or the archive through the window.")


if __name__ == "__main__":
    main()
