"""Prints what a Windows shortcut (.lnk) starts, where, and the icon it shows, one per line:
target, working folder and icon as "path,index" (empty where the shortcut has none).

    read_shortcut.py SHORTCUT
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO = 0x01, 0x02
STRINGS = [(0x04, "name"), (0x08, "relative path"), (0x10, "working folder"),
           (0x20, "arguments"), (0x40, "icon")]
UNICODE = 0x80

data = open(sys.argv[1], "rb").read()
if data[:4] != b"\x4c\x00\x00\x00":
    sys.exit(f"{sys.argv[1]}: not a shortcut")
flags, = struct.unpack_from("<I", data, 20)
icon_index, = struct.unpack_from("<i", data, 56)
at = 76
if flags & HAS_ID_LIST:
    at += 2 + struct.unpack_from("<H", data, at)[0]
target = ""
if flags & HAS_LINK_INFO:
    size, = struct.unpack_from("<I", data, at)
    local_base_path, = struct.unpack_from("<I", data, at + 16)
    if local_base_path:
        start = at + local_base_path
        target = data[start:data.index(b"\0", start)].decode("latin-1")
    at += size
strings = {}
for flag, name in STRINGS:
    if flags & flag:
        count, = struct.unpack_from("<H", data, at)
        width = 2 if flags & UNICODE else 1
        raw = data[at + 2:at + 2 + count * width]
        # Some writers count the terminating null as well.
        strings[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
        at += 2 + count * width
print(target)
print(strings.get("working folder", ""))
print(f"{strings['icon']},{icon_index}" if "icon" in strings else "")
