#!/usr/bin/env python3
"""Writes a small stand-in for the host's program: a 32-bit PE image whose
code section holds the release marker at the marker address of the given
release (100, 110 or 120), as the check reads it.
Usage: make-host-exe.py RELEASE FILE"""
import struct
import sys

MARKER_VALUE = 0x53E58955
MARKER_ADDRESSES = {100: 0x5C1E70, 110: 0x5C2130, 120: 0x5C6FD0}
IMAGE_BASE = 0x400000


def image(release):
    rva = MARKER_ADDRESSES[release] - IMAGE_BASE
    section_rva = rva & ~0xFFF
    code = bytearray(0x1000)
    struct.pack_into("<I", code, rva - section_rva, MARKER_VALUE)
    headers = bytearray(0x200)
    headers[0:2] = b"MZ"
    struct.pack_into("<I", headers, 0x3C, 0x40)
    headers[0x40:0x44] = b"PE\0\0"
    # File header: i386, one section, optional header of 224 bytes, executable and 32-bit.
    struct.pack_into("<HHIIIHH", headers, 0x44, 0x14C, 1, 0, 0, 0, 224, 0x0102)
    optional = 0x58
    struct.pack_into("<H", headers, optional, 0x10B)
    struct.pack_into("<I", headers, optional + 16, section_rva)  # entry point
    struct.pack_into("<I", headers, optional + 28, IMAGE_BASE)
    struct.pack_into("<II", headers, optional + 32, 0x1000, 0x200)  # alignments
    struct.pack_into("<H", headers, optional + 40, 4)  # subsystem version
    struct.pack_into("<I", headers, optional + 56, section_rva + 0x1000)  # image size
    struct.pack_into("<I", headers, optional + 60, 0x200)  # header size
    struct.pack_into("<H", headers, optional + 68, 2)  # GUI subsystem
    struct.pack_into("<I", headers, optional + 92, 16)  # data directories
    section = optional + 224
    headers[section:section + 8] = b".text\0\0\0"
    struct.pack_into("<IIII", headers, section + 8, 0x1000, section_rva, 0x1000, 0x200)
    struct.pack_into("<I", headers, section + 36, 0x60000020)
    return bytes(headers) + bytes(code)


with open(sys.argv[2], "wb") as out:
    out.write(image(int(sys.argv[1])))
