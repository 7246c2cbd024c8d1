#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the licences of everything the Windows program ships besides its own code: Qt (LGPL-3,
with the GPL-3 it builds on), the third-party code inside the Qt DLLs, as Qt's own
qt_attribution.json files list it, the MinGW-w64 runtime (winpthreads and the start-up code)
and GCC's runtime libraries (GPL-3 with the GCC Runtime Library Exception), and a note of where
the Qt source is and how the DLLs are rebuilt from it; with --translations, the licence and
source of Qt's Simplified Chinese translation that velkaro.exe carries, from the unpacked
qt6-translations source it was compiled from.

    licences.py [--translations QT_TRANSLATIONS_SOURCE] QT_ORIG_TARBALL DEBIAN_VERSION STYLE_PLUGIN
        OUT_DIR [QT_PATCH...]
"""
import json
import pathlib
import posixpath
import re
import sys
import tarfile

# Attribution entries of qtbase that are not inside the DLLs shipped (Core, Gui, Widgets, the
# windows platform plugin and the windowsvista style), and why.
LEFT_OUT = {
    "android-native-style": "Android only",
    "android-gradle-wrapper": "Android only",
    "cocoa-platform-plugin": "macOS only",
    "qeventdispatcher_cf": "macOS only",
    "forkfd": "Unix only",
    "xcb-xinput": "X11 only",
    "vera_font": "WebAssembly only",
    "dejayvu": "WebAssembly only",
    "pixman": "ARM NEON only",
    "libjpeg": "configured with -no-libjpeg",
    "libpsl": "Qt Network, configured out",
    "psl": "Qt Network, configured out",
    "psl-data": "Qt Network, configured out",
    "tika-mimetypes": "the MIME type database, configured out",
    "libdbus-1-headers": "Qt D-Bus, configured with -no-dbus",
    "opengl-headers": "configured with -no-opengl",
    "opengl-es2-headers": "configured with -no-opengl",
    "vulkan-xml-spec": "configured with -no-feature-vulkan",
    "VulkanMemoryAllocator": "configured with -no-feature-vulkan",
    "vulkanmemoryallocator": "configured with -no-feature-vulkan",
    "md4c": "the Markdown reader, configured out",
    "valgrind": "Qt Test, not shipped",
    "cycle": "Qt Test, not shipped",
    "linuxperf": "Qt Test, not shipped",
}
# Entries whose code a change of ours to Qt's source leaves unreached, so that the linker drops it:
# by the end of the change's file name.
LEFT_OUT_BY_CHANGE = {
    "-rhi-without-direct3d.patch": {
        "d3d12memoryallocator": "the Direct3D 12 back end, never made",
        "rhi-miniengine-d3d12-mipmap": "the Direct3D 12 back end, never made",
    },
}
# Modules whose attribution files count: the rest of the tree is tests, tools and build scripts.
SHIPPED = re.compile(r"^[^/]+/src/(3rdparty|corelib|gui|widgets|plugins/platforms/windows|plugins/styles)/")
# The FreeType licence asks for this credit in the documentation, with the year of the release:
# the last year of its copyright lines.
CREDIT = {
    "freetype": "Portions of this software are copyright © {year} The FreeType Project "
    "(www.freetype.org). All rights reserved.",
}

MINGW_COPYRIGHT = "/usr/share/doc/mingw-w64-x86-64-dev/copyright"
GCC_COPYRIGHT = "/usr/share/doc/gcc-mingw-w64-base/copyright"
GPL3 = "/usr/share/common-licenses/GPL-3"


def small_files(tarball):
    """The attribution files and licence texts of the Qt source, by name, read in one pass (the
    tarball is xz: seeking in it would unpack it again for every file)."""
    wanted = re.compile(r"(qt_attribution\.json|/LICENSES/.*|.*(LICEN[CS]E|COPYING)[^/]*)$", re.I)
    files = {}
    with tarfile.open(tarball, "r|*") as tar:
        for member in tar:
            if member.isfile() and wanted.search(member.name):
                files[member.name] = tar.extractfile(member).read()
    return files


def read_member(files, name):
    if name not in files:
        sys.exit(f"licences.py: {name} is not in the Qt source")
    return files[name].decode("utf-8")


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text.rstrip("\n") + "\n", encoding="utf-8", newline="\r\n")


def listed(value):
    """An attribution field as a list of texts: Qt 6.8 gives lists where 6.4 gave one text."""
    if isinstance(value, list):
        return [str(item) for item in value]
    return [str(value)] if value else []


def third_party(tar, out, left_out):
    written = []
    for name in sorted(n for n in tar if n.endswith("/qt_attribution.json") and SHIPPED.match(n)):
        folder = posixpath.dirname(name)
        entries = json.loads(read_member(tar, name), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            if entry["Id"] in LEFT_OUT or entry["Id"] in left_out:
                continue
            lines = [entry["Name"], "=" * len(entry["Name"]), ""]
            for key in ("Version", "Homepage", "QtUsage", "License", "LicenseId"):
                if entry.get(key):
                    lines.append(f"{key}: {' '.join(' '.join(listed(entry[key])).split())}")
            copyright_lines = [line.strip() for line in listed(entry.get("Copyright", ""))]
            lines += ["", "\n".join(copyright_lines), ""]
            if entry["Id"] in CREDIT:
                year = max(re.findall(r"\b(?:19|20)\d\d\b", "\n".join(copyright_lines)))
                lines += [CREDIT[entry["Id"]].format(year=year), ""]
            # Qt 6.8 lists several licence files of one entry under LicenseFiles.
            for licence_file in listed(entry.get("LicenseFile", "")) + listed(entry.get("LicenseFiles", [])):
                path = posixpath.normpath(f"{folder}/{licence_file}")
                lines += ["-" * 72, "", read_member(tar, path), ""]
            write(out / f"{entry['Id']}.txt", "\n".join(lines))
            written.append(entry["Id"])
    return written


def debian_release():
    """The release this builds on, whose apt has that source: "12", say ("testing" has none)."""
    fields = dict(line.split("=", 1) for line in
                  pathlib.Path("/etc/os-release").read_text(encoding="utf-8").splitlines() if "=" in line)
    return (fields.get("VERSION_ID") or fields.get("VERSION_CODENAME") or "testing").strip('"')


def runtime_exception(copyright_text):
    start = copyright_text.index("GCC RUNTIME LIBRARY EXCEPTION")
    end = copyright_text.index("presumption that third-party software is unaffected", start)
    return copyright_text[start : copyright_text.index("\n", end)] + "\n"


def translations(source, out):
    """The licence of the translation compiled into velkaro.exe, and where its source is."""
    changelog = (source / "debian" / "changelog").read_text(encoding="utf-8")
    found = re.match(r"(\S+) \((\S+)\)", changelog)
    if found is None:
        sys.exit(f"licences.py: {source}/debian/changelog names no version")
    package, version = found.groups()
    for licence in ("GPL-3.0-only", "Qt-GPL-exception-1.0"):
        write(out / f"{licence}.txt", (source / "LICENSES" / f"{licence}.txt").read_text(encoding="utf-8"))
    write(out / "copyright.txt", (source / "debian" / "copyright").read_text(encoding="utf-8"))
    write(out / "SOURCE.txt", f"""\
velkaro.exe carries qtbase_zh_CN.qm, Qt's Simplified Chinese translation of its own texts (the
text boxes' context menus), compiled with Qt's lrelease from translations/qtbase_zh_CN.ts of
Debian's source package {package}, version {version}:

    https://snapshot.debian.org/package/{package}/{version}/
    apt-get source {package}={version}    (on Debian {debian_release()} with deb-src entries)

It is licensed under the GNU General Public License version 3 (GPL-3.0-only.txt) with The Qt
Company GPL Exception 1.0 (Qt-GPL-exception-1.0.txt); copyright.txt is Debian's copyright file of
that source. The script packaging/windows/build/qt_translations.sh in Velkaro's source fetches it
and checks it against the SHA-256 sums in its .dsc.
""")


def main():
    args = sys.argv[1:]
    translation_source = None
    if args[:1] == ["--translations"]:
        translation_source = pathlib.Path(args[1])
        args = args[2:]
    tarball, debian_version, style_plugin, out, *patches = args
    out = pathlib.Path(out)
    if translation_source is not None:
        translations(translation_source, out / "Qt-translations")
    files = small_files(tarball)
    top = next(iter(files)).split("/")[0]
    for licence in ("LGPL-3.0-only", "GPL-3.0-only"):
        write(out / "Qt" / f"{licence}.txt", read_member(files, f"{top}/LICENSES/{licence}.txt"))
    left_out = {entry for patch in patches for end, entries in LEFT_OUT_BY_CHANGE.items()
                if patch.endswith(end) for entry in entries}
    ids = third_party(files, out / "Qt" / "third-party", left_out)
    upstream = debian_version.split("+")[0]
    style = pathlib.Path(style_plugin).stem
    changes = "unmodified"
    for patch in patches:
        name = pathlib.Path(patch).name
        write(out / "Qt" / name, pathlib.Path(patch).read_text(encoding="utf-8"))
    if patches:
        changes = ("with the changes in " + ", ".join(pathlib.Path(p).name for p in patches) +
                   " here")
    applies = ", applies those changes" if patches else ""
    write(out / "Qt" / "SOURCE.txt", f"""\
Qt {upstream}: Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll and
styles/{style}.dll

These DLLs are Qt, licensed under the GNU Lesser General Public License version 3
(LGPL-3.0-only.txt here, which builds on GPL-3.0-only.txt). They are built, {changes}, from
Debian's source package qt6-base, version {debian_version}:

    https://snapshot.debian.org/package/qt6-base/{debian_version}/
    apt-get source qt6-base={debian_version}    (on Debian {debian_release()} with deb-src entries)

Its upstream tarball qt6-base_{upstream}+dfsg.orig.tar.xz holds the source of every file that
went into them. The script packaging/windows/build/qt.sh in Velkaro's source rebuilds them: it fetches
that source, checks it against the SHA-256 sums in its .dsc{applies}, and builds it with MinGW-w64
(Debian's g++-mingw-w64-x86-64-posix) with the CMake options written in the script.
You may replace these DLLs with your own build of Qt {upstream} of the same configuration;
velkaro.exe loads them from its own folder.

The third-party code inside them is listed, with its notices, in third-party/:
{chr(10).join("    " + i for i in ids)}
""")
    mingw = pathlib.Path(MINGW_COPYRIGHT).read_text(encoding="utf-8")
    write(out / "MinGW-w64" / "README.txt", """\
libwinpthread-1.dll is winpthreads, and every .exe and .dll here carries the start-up code of
the MinGW-w64 runtime: both are part of MinGW-w64, whose notices are in copyright.txt (Debian's
copyright file of mingw-w64-x86-64-dev; winpthreads under the expat licence and the BSD licence
of Lockless Inc.).""")
    write(out / "MinGW-w64" / "copyright.txt", mingw)
    gcc = pathlib.Path(GCC_COPYRIGHT).read_text(encoding="utf-8")
    write(out / "GCC" / "README.txt", """\
libstdc++-6.dll and libgcc_s_seh-1.dll are GCC's runtime libraries, licensed under the GNU
General Public License version 3 (GPL-3.0.txt) with the GCC Runtime Library Exception
(RUNTIME-LIBRARY-EXCEPTION.txt), which lets programs compiled with GCC be conveyed under terms
of their own. copyright.txt is Debian's copyright file of the compilers they come with.""")
    write(out / "GCC" / "RUNTIME-LIBRARY-EXCEPTION.txt", runtime_exception(gcc))
    write(out / "GCC" / "GPL-3.0.txt", pathlib.Path(GPL3).read_text(encoding="utf-8"))
    write(out / "GCC" / "copyright.txt", gcc)


if __name__ == "__main__":
    main()
