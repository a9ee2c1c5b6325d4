#!/usr/bin/env python3
"""views-layering.py fails a view that reads the window model however it includes it, one
that includes an engine header, and one outside the window's own views that has the window
hand it another concern or the archive, on a small tree built for real with Ninja and the
compiler. Usage: views-layering-catches.py <C++ compiler> [<ninja>]"""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "views-layering.py")

FILES = {
    "Sources/VellumboxApp/Model/AppModel.h": "#pragma once\n",
    "Sources/ArchiveStore/Core/MailArchive.h": "#pragma once\n",
    "Sources/VellumboxApp/Model/ListModel.h": "#pragma once\n#include \"ArchiveStore/Core/MailArchive.h\"\n",
    "Sources/VellumboxApp/Views/Window/WindowParts.h": "#pragma once\n#include \"VellumboxApp/Model/AppModel.h\"\n",
    "Sources/VellumboxApp/Model/WindowContext.h": (
        "#pragma once\nstruct Concern {};\n"
        "struct WindowContext { Concern& search() const; bool archive() const; bool hasArchive() const; };\n"
        "struct ListModel { WindowContext& window() const; };\n"),
    # Allowed: the window's own view reads the window model; a list view reads the engine
    # through its model.
    "Sources/VellumboxApp/Views/Window/ArchiveWindow.cpp": "#include \"VellumboxApp/Views/Window/WindowParts.h\"\n",
    "Sources/VellumboxApp/Views/List/Rows.cpp": "#include \"VellumboxApp/Model/ListModel.h\"\n",
    # Allowed: asking whether an archive is open; the names in a comment or a text; the
    # window's own view handing a concern on.
    "Sources/VellumboxApp/Views/List/Asks.cpp": (
        "#include \"VellumboxApp/Model/WindowContext.h\"\n"
        "// not model.window().search()\n"
        "const char* said = \"model.window().archive()\";\n"
        "bool open(ListModel& model) { return model.window().hasArchive(); }\n"),
    "Sources/VellumboxApp/Views/Window/Hands.cpp": (
        "#include \"VellumboxApp/Model/WindowContext.h\"\n"
        "Concern& hand(ListModel& model) { return model.window().search(); }\n"),
    # Each of these fails.
    "Sources/VellumboxApp/Views/List/Angled.cpp": "#include <VellumboxApp/Model/AppModel.h>\n",
    "Sources/VellumboxApp/Views/List/Relative.cpp": "#include \"../../Model/AppModel.h\"\n",
    "Sources/VellumboxApp/Views/List/Through.cpp": "#include \"VellumboxApp/Views/Window/WindowParts.h\"\n",
    "Sources/VellumboxApp/Views/List/Engine.cpp": "#include <ArchiveStore/Core/MailArchive.h>\n",
    "Sources/VellumboxApp/Views/List/Reaches.cpp": (
        "#include \"VellumboxApp/Model/WindowContext.h\"\n"
        "Concern& other(ListModel& model) { return model.window() . search(); }\n"),
    "Sources/VellumboxApp/Views/List/Peeks.cpp": (
        "#include \"VellumboxApp/Model/WindowContext.h\"\n"
        "bool open(ListModel* model) { return model->window().archive(); }\n"),
    "Sources/VellumboxApp/Views/List/Aliases.cpp": (
        "#include \"VellumboxApp/Model/WindowContext.h\"\n"
        "bool open(ListModel& model) { const WindowContext& shown = model.window(); return shown.archive(); }\n"),
}
FAILING = ["Angled.cpp", "Relative.cpp", "Through.cpp", "Engine.cpp", "Reaches.cpp", "Peeks.cpp", "Aliases.cpp"]


def main():
    compiler, ninja = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "ninja"
    with tempfile.TemporaryDirectory() as root:
        for name, text in FILES.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as file:
                file.write(text)
        build = os.path.join(root, "build")
        os.makedirs(build)
        units = [name for name in FILES if name.endswith(".cpp")]
        with open(os.path.join(build, "build.ninja"), "w", encoding="utf-8") as file:
            file.write(f"rule cxx\n  command = {compiler} -std=c++20 -I{root}/Sources -MD -MF $out.d -c $in -o $out\n"
                       "  deps = gcc\n  depfile = $out.d\n")
            for unit in units:
                file.write(f"build {os.path.basename(unit)}.o: cxx {root}/{unit}\n")
        subprocess.run([ninja, "-C", build, "-j1"], check=True, capture_output=True)
        run = subprocess.run([sys.executable, CHECKER, root, build, ninja], capture_output=True, text=True)
    said = run.stdout + run.stderr
    flagged = {unit for unit in ("Rows.cpp", "ArchiveWindow.cpp", "Asks.cpp", "Hands.cpp", *FAILING) if f"/{unit}:" in said}
    if run.returncode != 1 or flagged != set(FAILING):
        sys.exit(f"expected exactly {FAILING} to fail (exit 1), got exit {run.returncode}:\n{said}")
    print("The checker fails each of", ", ".join(FAILING))


if __name__ == "__main__":
    main()
