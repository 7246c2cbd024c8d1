#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints the target path of a Windows shortcut (.lnk), read from its LinkInfo structure as
Explorer resolves it on a local drive.

    shell_link.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO = 0x1, 0x2


def target(data):
    if struct.unpack_from("<I", data, 0)[0] != 0x4C:
        sys.exit("shell_link.py: not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & HAS_ID_LIST:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if not flags & HAS_LINK_INFO:
        sys.exit("shell_link.py: the link has no LinkInfo")
    header_size, _, _, base, _, suffix = struct.unpack_from("<6I", data, pos + 4)
    if header_size >= 0x24:  # with the Unicode forms of the paths
        base, suffix = struct.unpack_from("<II", data, pos + 28)
        return wide(data, pos + base) + wide(data, pos + suffix)
    return narrow(data, pos + base) + narrow(data, pos + suffix)


def wide(data, start):
    end = start
    while data[end : end + 2] != b"\0\0":
        end += 2
    return data[start:end].decode("utf-16-le")


def narrow(data, start):
    return data[start : data.index(b"\0", start)].decode("latin-1")

if __name__ == "__main__":
    with open(sys.argv[1], "rb") as file:
        print(target(file.read()))
