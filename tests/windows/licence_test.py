#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the licences of a Windows program folder (the unpacked zip, or where the installer put
it) against what its files hold: each third-party library found in the DLLs by one of its own
strings, and each runtime DLL, must have its notice, with the text that names it; no licence
file may be a blank template; and the Qt source the DLLs come from must be named.

    licence_test.py FOLDER
"""
import pathlib
import posixpath
import re
import sys

# What shows a library is inside: (file, bytes found in it, notice, text the notice must hold,
# the Qt versions that have it: from, before). A group in the bytes, such as a version, must be
# in the text too, where it stands as {0}; notices are found by name whatever the case (Qt 6.8
# lowered some).
ALL = ((), (99,))
BUNDLED = [
    # zlib's version as Qt's copy of it names itself (its copyright string is unused code's data,
    # which the linker drops)
    ("Qt6Core.dll", rb"(?<![\d.])(\d+\.\d+\.\d+) \(Qt\)\x00", "Qt/third-party/zlib.txt", "Version: {0}", ALL),
    ("Qt6Core.dll", rb"PCRE2 does not support", "Qt/third-party/pcre2.txt", "PCRE2", ALL),
    ("Qt6Core.dll", rb"QT_ENABLE_REGEXP_JIT", "Qt/third-party/pcre2-sljit.txt", "Zoltan Herczeg", ALL),
    ("Qt6Core.dll", rb"Keccak_256", "Qt/third-party/sha3_keccak.txt", "Keccak", ALL),
    ("Qt6Gui.dll", rb"libpng version (\d+\.\d+\.\d+)", "Qt/third-party/libpng.txt", "Version: {0}", ALL),
    ("Qt6Gui.dll", rb"Failed to create FreeType font engine", "Qt/third-party/freetype.txt",
     re.compile(r"copyright \u00a9 (19|20)\d\d The FreeType Project"), ALL),
    # The raster paint engine, whose anti-aliasing is FreeType's gray rasterizer
    ("Qt6Gui.dll", rb"QRasterPaintEngine: unsupported target device", "Qt/third-party/grayraster.txt",
     "FreeType Project LICENSE", ALL),
    ("Qt6Gui.dll", rb"harfbuzzFont", "Qt/third-party/harfbuzz-ng.txt", "HarfBuzz", ALL),
    ("Qt6Gui.dll", rb"Copyright International Color Consortium",
     "Qt/third-party/icc-sRGB-color-profile.txt", "International Color Consortium",
     # Qt 6.8 embeds the profile only for writing PDF, which is configured out
     ((), (6, 8))),
    # The Direct3D 12 back end of Qt's rendering interface, from Qt 6.6; 6.8.2 is built without it
    # (qt-6.8.2-rhi-without-direct3d.patch)
    ("Qt6Gui.dll", rb"D3D12MA", "Qt/third-party/d3d12memoryallocator.txt", "Advanced Micro Devices",
     ((6, 6), (6, 8))),
    ("libwinpthread-1.dll", rb"", "MinGW-w64/copyright.txt", "winpthreads", ALL),
    ("libstdc++-6.dll", rb"", "GCC/RUNTIME-LIBRARY-EXCEPTION.txt", "GCC RUNTIME LIBRARY EXCEPTION", ALL),
    ("libgcc_s_seh-1.dll", rb"", "GCC/RUNTIME-LIBRARY-EXCEPTION.txt", "GCC RUNTIME LIBRARY EXCEPTION", ALL),
    ("libstdc++-6.dll", rb"", "GCC/GPL-3.0.txt", "GNU GENERAL PUBLIC LICENSE\n                       Version 3",
     ALL),
    ("Qt6Core.dll", rb"", "Qt/LGPL-3.0-only.txt", "GNU LESSER GENERAL PUBLIC LICENSE", ALL),
    ("Qt6Core.dll", rb"", "Qt/GPL-3.0-only.txt", "GNU GENERAL PUBLIC LICENSE", ALL),
    ("velkaro.exe", rb"VelkaroCaption", "VelkaroCaption/OFL.txt", "SIL OPEN FONT LICENSE", ALL),
    # Qt's translation, compiled in: the magic number that begins a .qm file
    ("velkaro.exe", rb"\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd",
     "Qt-translations/Qt-GPL-exception-1.0.txt", "The Qt Company GPL Exception 1.0", ALL),
    ("velkaro.exe", rb"\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd",
     "Qt-translations/SOURCE.txt", "translations/qtbase_zh_CN.ts", ALL),
]
# A placeholder on a copyright line, outside the "how to apply" appendix of a licence.
PLACEHOLDER = re.compile(r"^\s*copyright\b.*(<year>|<owner>|<copyright holders?>|\[yyyy\]|"
                         r"<name of author>|\[name of copyright owner\])", re.I | re.M)
APPENDIX = re.compile(r"END OF TERMS AND CONDITIONS.*?(?=^-{72}$|\Z)", re.S | re.M)


def find_notice(licences, notice):
    """The notice's file, its name matched whatever the case."""
    folder = licences / posixpath.dirname(notice)
    name = posixpath.basename(notice).lower()
    if folder.is_dir():
        for path in folder.iterdir():
            if path.name.lower() == name and path.is_file():
                return path
    return None


def main():
    folder = pathlib.Path(sys.argv[1])
    licences = folder / "licenses"
    failures = []
    checked = 0
    # The Qt the DLLs are: the version Qt6Core.dll gives in its build string (QLibraryInfo::build()).
    built = re.search(rb"Qt (\d+\.\d+\.\d+) \(x86_64", (folder / "Qt6Core.dll").read_bytes())
    if built is None:
        sys.exit("FAIL: Qt6Core.dll holds no build string 'Qt X.Y.Z (x86_64': update this test")
    version = built.group(1).decode()
    qt = tuple(int(n) for n in version.split("."))
    for file, evidence, notice, text, (since, before) in BUNDLED:
        if not since <= qt < before:
            continue
        found = re.search(evidence, (folder / file).read_bytes())
        if not found:
            failures.append(f"{file} no longer holds {evidence!r}: update this table")
            continue
        path = find_notice(licences, notice)
        wanted = text if isinstance(text, re.Pattern) else text.format(*(g.decode() for g in found.groups()))
        held = path.read_text(encoding="utf-8").replace("\r\n", "\n") if path else ""
        if path is None:
            failures.append(f"{file} holds {evidence.decode() or 'itself'}, but there is no {notice}")
        elif not (wanted.search(held) if isinstance(wanted, re.Pattern) else wanted in held):
            failures.append(f"{notice} does not say {getattr(wanted, 'pattern', wanted)!r}")
        else:
            checked += 1
    if not failures:
        print(f"ok: {checked} notices for what the DLLs and the program hold")

    source = (licences / "Qt" / "SOURCE.txt").read_text(encoding="utf-8")
    # The Qt source named is the one the DLLs were built from, in Debian's source package of it.
    if not (source.startswith(f"Qt {version}:") and f"qt6-base, version {version}+dfsg-" in source):
        failures.append(f"Qt/SOURCE.txt does not name Qt {version}, which Qt6Core.dll is, "
                        f"and its Debian source qt6-base {version}+dfsg-*")
    else:
        print(f"ok: Qt/SOURCE.txt names Qt {version}'s source, which the DLLs are built from")
    # A Qt built from a changed source ships the changes it names.
    for name in re.findall(r"\b(qt-\S+\.patch)\b", source):
        if not (licences / "Qt" / name).is_file():
            failures.append(f"SOURCE.txt names the change {name}, which the licences lack")
    for name in re.findall(r"^    (\S+)$", source.split("third-party/:")[-1], re.M):
        if not (licences / "Qt" / "third-party" / f"{name}.txt").is_file():
            failures.append(f"SOURCE.txt lists {name}, which has no notice")

    files = sorted(licences.rglob("*.txt")) + [folder / "LICENSE.txt"]
    templates = len(failures)
    for path in files:
        text = path.read_text(encoding="utf-8")
        if match := PLACEHOLDER.search(APPENDIX.sub("", text)):
            failures.append(f"{path.relative_to(folder)} is a template: {match.group(0).strip()!r}")
    if len(failures) == templates:
        print(f"ok: none of the {len(files)} licence files is a template")
    if failures:
        sys.exit("FAIL: " + "\nFAIL: ".join(failures))


if __name__ == "__main__":
    main()
