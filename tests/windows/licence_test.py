#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the licences of a Windows program folder (the unpacked zip, or where the installer put
it) against what its files hold: each third-party library found in the DLLs by one of its own
strings, and each runtime DLL, must have its notice, with the text that names it; no licence
file may be a blank template; and the Qt source the DLLs come from must be named.

    licence_test.py FOLDER
"""
import pathlib
import re
import sys

# What shows a library is inside: (file, bytes found in it, notice, text the notice must hold).
BUNDLED = [
    ("Qt6Core.dll", rb"deflate 1\.2\.13 Copyright", "Qt/third-party/zlib.txt", "Jean-loup Gailly"),
    ("Qt6Core.dll", rb"PCRE2 does not support", "Qt/third-party/pcre2.txt", "PCRE2"),
    ("Qt6Core.dll", rb"QT_ENABLE_REGEXP_JIT", "Qt/third-party/pcre2-sljit.txt", "Zoltan Herczeg"),
    ("Qt6Core.dll", rb"Keccak_256", "Qt/third-party/sha3_keccak.txt", "Keccak"),
    ("Qt6Gui.dll", rb"libpng version 1\.6\.39", "Qt/third-party/libpng.txt", "1.6.39"),
    ("Qt6Gui.dll", rb"Failed to create FreeType font engine", "Qt/third-party/freetype.txt",
     "copyright \u00a9 2022 The FreeType Project"),
    ("Qt6Gui.dll", rb"QT_FT_Span", "Qt/third-party/grayraster.txt", "FreeType Project LICENSE"),
    ("Qt6Gui.dll", rb"harfbuzzFont", "Qt/third-party/harfbuzz-ng.txt", "HarfBuzz"),
    ("Qt6Gui.dll", rb"Copyright International Color Consortium",
     "Qt/third-party/icc-sRGB-color-profile.txt", "International Color Consortium"),
    ("libwinpthread-1.dll", rb"", "MinGW-w64/copyright.txt", "winpthreads"),
    ("libstdc++-6.dll", rb"", "GCC/RUNTIME-LIBRARY-EXCEPTION.txt", "GCC RUNTIME LIBRARY EXCEPTION"),
    ("libgcc_s_seh-1.dll", rb"", "GCC/RUNTIME-LIBRARY-EXCEPTION.txt", "GCC RUNTIME LIBRARY EXCEPTION"),
    ("libstdc++-6.dll", rb"", "GCC/GPL-3.0.txt", "GNU GENERAL PUBLIC LICENSE\n                       Version 3"),
    ("Qt6Core.dll", rb"", "Qt/LGPL-3.0-only.txt", "GNU LESSER GENERAL PUBLIC LICENSE"),
    ("Qt6Core.dll", rb"", "Qt/GPL-3.0-only.txt", "GNU GENERAL PUBLIC LICENSE"),
    ("velkaro.exe", rb"VelkaroCaption", "VelkaroCaption/OFL.txt", "SIL OPEN FONT LICENSE"),
]
# A placeholder on a copyright line, outside the "how to apply" appendix of a licence.
PLACEHOLDER = re.compile(r"^\s*copyright\b.*(<year>|<owner>|<copyright holders?>|\[yyyy\]|"
                         r"<name of author>|\[name of copyright owner\])", re.I | re.M)
APPENDIX = re.compile(r"END OF TERMS AND CONDITIONS.*?(?=^-{72}$|\Z)", re.S | re.M)


def main():
    folder = pathlib.Path(sys.argv[1])
    licences = folder / "licenses"
    failures = []
    checked = 0
    for file, evidence, notice, text in BUNDLED:
        if not re.search(evidence, (folder / file).read_bytes()):
            failures.append(f"{file} no longer holds {evidence!r}: update this table")
            continue
        path = licences / notice
        if not path.is_file():
            failures.append(f"{file} holds {evidence.decode() or 'itself'}, but there is no {notice}")
        elif text not in path.read_text(encoding="utf-8").replace("\r\n", "\n"):
            failures.append(f"{notice} does not say {text!r}")
        else:
            checked += 1
    if not failures:
        print(f"ok: {checked} notices for what the DLLs and the program hold")

    source = (licences / "Qt" / "SOURCE.txt").read_text(encoding="utf-8")
    # The Qt source named is the one the DLLs were built from: the version that Qt6Core.dll
    # gives in its build string (QLibraryInfo::build()), in Debian's source package of it.
    built = re.search(rb"Qt (\d+\.\d+\.\d+) \(x86_64", (folder / "Qt6Core.dll").read_bytes())
    if built is None:
        failures.append("Qt6Core.dll holds no build string 'Qt X.Y.Z (x86_64': update this test")
    else:
        version = built.group(1).decode()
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
