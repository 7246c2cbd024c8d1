#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads a program's resources with wrestool, as Explorer shows them: the version record (file
and product version, product name, company, copyright, description) and the program icon, which
must hold every image of assets/velkaro.ico unchanged: an image for each size Windows draws, at
100 to 400 %. Of velkaro.exe also: every resource in Simplified Chinese, the language of its
strings; the manifest that Windows reads before the program starts; and the Windows version its
PE header asks for. (The installer, EXE ending in -setup.exe, and its uninstaller, uninstall.exe,
carry the manifest that NSIS writes.)

    version_record_test.py EXE ICO VERSION COMPANY COPYRIGHT DESCRIPTION
"""
import re
import struct
import subprocess
import sys


# (size, bits per pixel): the classic 16- and 2-colour images, then 32-bit colour at every size.
ICON_IMAGES = {(16, 4), (32, 4), (32, 1), (20, 32), (24, 32), (40, 32), (48, 32), (64, 32),
               (256, 32)}


def fail(message):
    sys.exit(f"FAIL: {message}")


def resource(exe, kind):
    raw = ["--raw"] if kind in (16, 24) else []
    result = subprocess.run(["wrestool", "-x", *raw, "-t", str(kind), exe], capture_output=True)
    if result.returncode != 0 or not result.stdout:
        fail(f"no resource of type {kind} in {exe}: {result.stderr.decode(errors='replace')}")
    return result.stdout


def align4(offset):
    return (offset + 3) & ~3


def version_node(data, start):
    """One node of a VS_VERSIONINFO tree: (key, value, children)."""
    length, value_length, text = struct.unpack_from("<HHH", data, start)
    end = start + length
    pos = start + 6
    key_end = pos
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = align4(key_end + 2)
    size = value_length * 2 if text else value_length
    value = data[pos : pos + size]
    if text:
        value = value.decode("utf-16-le").rstrip("\0")
    pos = align4(pos + size)
    children = []
    while pos < end:
        child = version_node(data, pos)
        children.append(child[:3])
        pos = align4(child[3])
    return key, value, children, end


def version_strings(tree):
    strings = {}
    for key, _, tables in tree[2]:
        if key == "StringFileInfo":
            for _, _, entries in tables:
                strings.update((name, value) for name, value, _ in entries)
    return strings


def icon_images(ico):
    """The images of an .ico file as (width, height, bit depth, bytes), in a stable order."""
    _, kind, count = struct.unpack_from("<HHH", ico, 0)
    if kind != 1:
        fail("the icon is not an icon file")
    images = []
    for index in range(count):
        width, height, _, _, _, depth, size, offset = struct.unpack_from(
            "<BBBBHHII", ico, 6 + 16 * index)
        images.append((width or 256, height or 256, depth, ico[offset : offset + size]))
    return sorted(images)


def main():
    exe, ico_path, version, company, copyright_, description = sys.argv[1:]
    major, minor = (int(part) for part in version.split("."))

    tree = version_node(resource(exe, 16), 0)
    if tree[0] != "VS_VERSION_INFO":
        fail(f"the version resource starts with {tree[0]!r}")
    fixed = struct.unpack_from("<13I", tree[1])
    if fixed[0] != 0xFEEF04BD:
        fail("the version resource has no fixed file information")
    numbers = ((major << 16) | minor, 0, (major << 16) | minor, 0)
    if fixed[2:6] != numbers:
        fail(f"file and product version are {fixed[2:6]}, not {version} ({numbers})")
    if fixed[9] != 1:
        fail(f"the file type is {fixed[9]}, not an application")
    print(f"ok: fixed file and product version {major}.{minor}.0.0, an application")

    strings = version_strings(tree)
    for name, want in (("FileVersion", version), ("ProductVersion", version),
                       ("ProductName", "Velkaro"), ("CompanyName", company),
                       ("LegalCopyright", copyright_), ("FileDescription", description)):
        if strings.get(name) != want:
            fail(f"{name} is {strings.get(name)!r}, not {want!r}")
    print(f"ok: FileVersion and ProductVersion {version}, ProductName Velkaro, CompanyName, "
          f"LegalCopyright and FileDescription {description!r}")

    with open(ico_path, "rb") as file:
        want = icon_images(file.read())
    have = icon_images(resource(exe, 14))
    if have != want:
        fail("the program icon's images are {}, not those of {}: {}".format(
            [image[:3] for image in have], ico_path, [image[:3] for image in want]))
    sizes = {(width, depth) for width, _, depth, _ in have}
    if sizes != ICON_IMAGES or len(have) != len(ICON_IMAGES):
        fail(f"the program icon's images are {sorted(sizes)}, not {sorted(ICON_IMAGES)}")
    print("ok: the program icon holds", ", ".join(f"{w}x{h} {d}-bit" for w, h, d, _ in have))
    if not exe.endswith(("-setup.exe", "uninstall.exe")):
        program_checks(exe)


def program_checks(exe):
    listing = subprocess.run(["wrestool", "-l", exe], capture_output=True, text=True).stdout
    languages = set(re.findall(r"--language=(\d+)", listing))
    if languages != {"2052"}:
        fail(f"the resources are in the languages {sorted(languages)}, not 2052 alone:\n{listing}")
    print("ok: every resource is tagged 2052, Simplified Chinese")

    manifest = resource(exe, 24).decode("utf-8")
    for name, pattern in (
            ("supportedOS Windows 10 and 11", r'<supportedOS Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"'),
            ("dpiAwareness PerMonitorV2", r"<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>"),
            ("dpiAware true/pm", r"<dpiAware [^>]*>true/pm</dpiAware>"),
            ("activeCodePage UTF-8", r"<activeCodePage[^>]*>UTF-8</activeCodePage>"),
            ("asInvoker", r'<requestedExecutionLevel level="asInvoker"')):
        if not re.search(pattern, manifest):
            fail(f"the manifest has no {name}:\n{manifest}")
    print("ok: the manifest declares Windows 10 and 11, PerMonitorV2 (true/pm before), UTF-8, asInvoker")

    with open(exe, "rb") as file:
        data = file.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    optional = pe + 24
    os_version = struct.unpack_from("<HH", data, optional + 40)
    subsystem_version = struct.unpack_from("<HH", data, optional + 48)
    if os_version != (10, 0) or subsystem_version != (10, 0):
        fail(f"the PE header asks for OS {os_version} and subsystem {subsystem_version}, not 10.0")
    print("ok: the PE header asks for Windows 10.0 (OS and subsystem)")


if __name__ == "__main__":
    main()
