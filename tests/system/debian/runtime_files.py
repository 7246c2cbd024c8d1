#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks that every file the running program has loaded (mapped into its
memory: libraries, plugins, fonts, translations, locale data) belongs to a
package it depends on, directly or through the dependencies' own
dependencies, or to what every Debian system has (the essential and the
required packages). Names the files that do not.

    runtime_files.py DEB MAPS_SNAPSHOT IGNORED_DIR...

Files under an ignored folder (the unpacked package itself) are left out,
and so are /proc, /sys, /dev and memory that is no file.
"""
import os
import subprocess
import sys

# Made on the system rather than shipped: caches that ldconfig and
# fc-cache write, and the locale archive that locale-gen builds.
GENERATED = ("/etc/ld.so.cache", "/var/cache/fontconfig/", "/usr/lib/locale/locale-archive")
KERNEL = ("/proc/", "/sys/", "/dev/")
# Loaded when they are there, not needed when they are not: Qt's X11 plugin
# loads libXcursor for themed mouse pointers (or uses the X server's).
OPTIONAL = {"libxcursor1", "libxrender1"}


def relation_names(field):
    """The package names a Depends-style field allows, alternatives included."""
    for clause in filter(None, (c.strip() for c in field.split(","))):
        for alternative in clause.split("|"):
            yield alternative.split()[0].split(":")[0]


def dependency_closure(deb):
    control = subprocess.run(["dpkg-deb", "-f", deb, "Pre-Depends", "Depends"],
                             capture_output=True, text=True, check=True).stdout
    fields = ", ".join(line.split(":", 1)[1] for line in control.splitlines() if ":" in line)
    installed, providers = {}, {}
    status = subprocess.run(
        ["dpkg-query", "-W", "-f", "${Package}\t${db:Status-Abbrev}\t${Priority}\t${Essential}\t${Provides}\t"
         "${Pre-Depends}, ${Depends}\n"], capture_output=True, text=True, check=True).stdout
    base = []
    for line in status.splitlines():
        package, state, priority, essential, provides, depends = line.split("\t")
        if state.startswith("ii"):
            if essential == "yes" or priority == "required":
                base.append(package)
            installed[package] = depends
            for name in relation_names(provides):
                providers.setdefault(name, set()).add(package)
    closure, todo = set(), [*relation_names(fields), *base]
    while todo:
        name = todo.pop()
        for package in ({name} & installed.keys()) | providers.get(name, set()):
            if package not in closure:
                closure.add(package)
                todo.extend(relation_names(installed[package]))
    return closure


def mapped_files(maps, ignored):
    files = set()
    with open(maps, encoding="utf-8", errors="surrogateescape") as lines:
        for line in lines:
            fields = line.split(maxsplit=5)
            if len(fields) < 6 or not fields[5].startswith("/") or fields[5].startswith("/memfd:"):
                continue
            path = os.path.normpath(fields[5].rstrip("\n").removesuffix(" (deleted)"))
            if path.startswith(KERNEL) or any(path.startswith(d + "/") for d in ignored):
                continue
            files.add(path)
    return files


def spellings(path):
    """The names dpkg may know a file by on a merged-/usr system."""
    names = [path, os.path.realpath(path)]
    for name in list(names):
        for short in ("/lib", "/bin", "/sbin"):
            if name.startswith("/usr" + short + "/"):
                names.append(name[4:])
            elif name.startswith(short + "/"):
                names.append("/usr" + name)
    return list(dict.fromkeys(names))


def owners(files):
    names = {name: path for path in files for name in spellings(path)}
    found = subprocess.run(["dpkg-query", "-S", *names], capture_output=True, text=True).stdout
    owned = {}
    for line in found.splitlines():
        packages, _, name = line.partition(": /")
        name = "/" + name
        if name in names and not packages.startswith("diversion by"):
            owned.setdefault(names[name], set()).update(
                p.strip().split(":")[0] for p in packages.split(","))
    return owned


def main():
    deb, maps, *ignored = sys.argv[1:]
    closure = dependency_closure(deb) | OPTIONAL
    files = mapped_files(maps, [os.path.normpath(d) for d in ignored])
    owned = owners(files)
    bad = []
    for path in sorted(files):
        packages = owned.get(path)
        if packages is None:
            if not path.startswith(GENERATED):
                bad.append(f"{path}: in no package")
        elif not packages & closure:
            bad.append(f"{path}: from {', '.join(sorted(packages))}, not a dependency")
    by_package = {}
    for path, packages in owned.items():
        for package in packages & closure:
            by_package[package] = by_package.get(package, 0) + 1
    print(f"{len(files)} files loaded; from the dependencies and the base system: "
          + ", ".join(f"{p} {n}" for p, n in sorted(by_package.items())))
    for line in bad:
        print("FAIL: " + line, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
