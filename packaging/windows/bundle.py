#!/usr/bin/env python3
"""The Windows programs' folder: the executables with every DLL they need.

windeployqt cannot run in a cross build, so the DLL list comes from the
import tables (objdump -p), followed recursively:

  bundle.py make OUT --exe A.exe [--exe B.exe] --plugin platforms/qwindows.dll
            --search DIR [--search DIR] [--plugin-root DIR] [--file SRC=DEST]
            [--dir SRC=DEST]
      copies the executables, the named Qt plugins (below --plugin-root,
      keeping their subfolder), the files and folders named (a folder
      without its hidden files) and every DLL they import that one of the
      --search folders holds; an import found nowhere fails, unless Windows
      itself has it.
  bundle.py nsis OUT FILES.nsh UNFILES.nsh
      the setup program's lists: the File commands that install OUT's
      content, and the Delete and RMDir commands that remove exactly that.
  bundle.py check OUT
      fails when an executable or DLL in OUT imports a DLL that is neither in
      the program's folder (OUT) nor a Windows system DLL, or when the user
      manual's contents (manual/index.html, which "Справка" opens) is not
      there.

Windows system DLLs are the ones wine implements (its x86_64-windows folder)
plus the API sets (api-ms-win-*, ext-ms-win-*).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

OBJDUMP = "x86_64-w64-mingw32-objdump"
STRIP = "x86_64-w64-mingw32-strip"
WINE_DLLS = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
# The user manual's contents, where the configurator looks for it beside itself.
MANUAL_CONTENTS = "manual/index.html"


def imports(path):
    out = subprocess.run([OBJDUMP, "-p", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"^\s*DLL Name:\s*(\S+)\s*$", out, re.MULTILINE)


def system_dlls():
    names = set()
    if os.path.isdir(WINE_DLLS):
        names = {n.lower() for n in os.listdir(WINE_DLLS) if n.lower().endswith(".dll")}
    if not names:
        sys.exit(f"bundle.py: no Windows system DLL list at {WINE_DLLS} (install wine64)")
    return names


def is_system(name, system):
    lower = name.lower()
    return lower in system or lower.startswith(("api-ms-win-", "ext-ms-win-"))


def find(name, search):
    for folder in search:
        for entry in os.listdir(folder):
            if entry.lower() == name.lower():
                return os.path.join(folder, entry)
    return None


def make(args):
    system = system_dlls()
    os.makedirs(args.out, exist_ok=True)
    pending = []
    for exe in args.exe:
        dest = os.path.join(args.out, os.path.basename(exe))
        shutil.copy2(exe, dest)
        pending.append(dest)
    for plugin in args.plugin:
        dest = os.path.join(args.out, plugin)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copy2(os.path.join(args.plugin_root, plugin), dest)
        pending.append(dest)
    for pair in args.file:
        source, dest = pair.split("=", 1)
        dest = os.path.join(args.out, dest)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copy2(source, dest)
    for pair in args.dir:
        source, dest = pair.split("=", 1)
        if not os.path.isdir(source):
            sys.exit(f"bundle.py: no folder {source}")
        shutil.copytree(source, os.path.join(args.out, dest), dirs_exist_ok=True,
                        ignore=lambda folder, names: [n for n in names if n.startswith(".")])
    present = {n.lower() for n in os.listdir(args.out)}
    missing = []
    while pending:
        binary = pending.pop()
        for name in imports(binary):
            if name.lower() in present or is_system(name, system):
                continue
            source = find(name, args.search)
            if source is None:
                missing.append(f"{os.path.relpath(binary, args.out)} imports {name}")
                continue
            dest = os.path.join(args.out, name)
            shutil.copy2(source, dest)
            present.add(name.lower())
            pending.append(dest)
    if missing:
        sys.exit("bundle.py: DLLs found nowhere:\n  " + "\n  ".join(missing))
    # The debugging information stays in the build; the folder ships without it.
    for folder, _, files in os.walk(args.out):
        for name in files:
            if name.lower().endswith((".exe", ".dll")):
                subprocess.run([STRIP, "--strip-debug", os.path.join(folder, name)], check=True)


def check(args):
    system = system_dlls()
    present = {n.lower() for n in os.listdir(args.out)}
    problems = []
    for folder, _, files in os.walk(args.out):
        for name in files:
            if not name.lower().endswith((".exe", ".dll")):
                continue
            path = os.path.join(folder, name)
            for dll in imports(path):
                if dll.lower() not in present and not is_system(dll, system):
                    problems.append(f"{os.path.relpath(path, args.out)} imports {dll}, which is not in the bundle")
    if not os.path.isfile(os.path.join(args.out, MANUAL_CONTENTS)):
        problems.append(f"the user manual is not in the bundle: no {MANUAL_CONTENTS}")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    print(f"bundle.py: every import of {args.out} is in the bundle or a Windows system DLL, and the manual is there")
    return 0


def nsis(args):
    install, remove, folders = [], [], []
    for folder, dirs, files in os.walk(args.out):
        dirs.sort()
        rel = os.path.relpath(folder, args.out)
        target = "$INSTDIR" if rel == "." else "$INSTDIR\\" + rel.replace("/", "\\")
        if rel != ".":
            folders.append(target)
        install.append(f'SetOutPath "{target}"')
        for name in sorted(files):
            install.append(f'File "{os.path.abspath(os.path.join(folder, name))}"')
            remove.append(f'Delete "{target}\\{name}"')
    install.append('SetOutPath "$INSTDIR"')
    remove += [f'RMDir "{f}"' for f in sorted(folders, key=len, reverse=True)]
    with open(args.files, "w", encoding="utf-8") as f:
        f.write("\n".join(install) + "\n")
    with open(args.unfiles, "w", encoding="utf-8") as f:
        f.write("\n".join(remove) + "\n")
    return 0


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    m = sub.add_parser("make")
    m.add_argument("out")
    m.add_argument("--exe", action="append", default=[])
    m.add_argument("--plugin", action="append", default=[])
    m.add_argument("--plugin-root", default="")
    m.add_argument("--search", action="append", default=[])
    m.add_argument("--file", action="append", default=[])
    m.add_argument("--dir", action="append", default=[])
    c = sub.add_parser("check")
    c.add_argument("out")
    n = sub.add_parser("nsis")
    n.add_argument("out")
    n.add_argument("files")
    n.add_argument("unfiles")
    args = parser.parse_args()
    if args.command == "nsis":
        return nsis(args)
    if args.command == "make":
        make(args)
        return 0
    return check(args)


if __name__ == "__main__":
    sys.exit(main())
