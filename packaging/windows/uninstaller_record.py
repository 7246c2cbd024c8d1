#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Makes the version record of the uninstaller that makensis has just written describe the
uninstaller: NSIS gives it the installer's, whose FileDescription ends in 安装程序 (installer).
That becomes 卸载程序 (uninstaller), of the same length, so the resource is changed in place;
then the checksum that the uninstaller verifies when it starts (CRC-32 of all but its first 512
bytes, in its last 4) is made again. installer.nsi runs it through !uninstfinalize:

    uninstaller_record.py UNINSTALL_EXE
"""
import struct
import sys
import zlib

KEY = "FileDescription\0".encode("utf-16-le")
INSTALLER = "安装程序\0".encode("utf-16-le")
UNINSTALLER = "卸载程序\0".encode("utf-16-le")


def checksum(data):
    return zlib.crc32(data[512:-4])


def main():
    path = sys.argv[1]
    with open(path, "rb") as file:
        data = bytearray(file.read())
    if struct.unpack_from("<I", data, len(data) - 4)[0] != checksum(data):
        sys.exit(f"uninstaller_record.py: {path} does not end in its checksum")
    if data.count(KEY) != 1:
        sys.exit(f"uninstaller_record.py: {data.count(KEY)} FileDescription records in {path}")
    # The value follows the key, aligned to four bytes, and ends in a null character.
    start = data.index(KEY) + len(KEY)
    start += (-start) % 4
    end = start
    while data[end : end + 2] != b"\0\0":
        end += 2
    value = data[start : end + 2]
    if not value.endswith(INSTALLER):
        sys.exit(f"uninstaller_record.py: the FileDescription of {path} is "
                 f"{value.decode('utf-16-le')!r}, not that of an installer")
    data[end + 2 - len(INSTALLER) : end + 2] = UNINSTALLER
    struct.pack_into("<I", data, len(data) - 4, checksum(data))
    with open(path, "wb") as file:
        file.write(data)


if __name__ == "__main__":
    main()
