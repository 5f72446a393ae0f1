#!/usr/bin/env python3
"""Packs a folder into a zip file that is the same byte for byte whenever the folder's contents
are: entries in the order of their paths (a folder before what it holds), every one stamped with
the same time, no owner or permission bits of this machine. The zip is written beside its final
name and renamed over it, so that an older zip is replaced in one step or not at all.

Usage: make-zip.py FOLDER ZIP EPOCH
FOLDER's own name is the zip's top folder; EPOCH (seconds, UTC) is the time every entry carries.
"""
import os
import sys
import time
import zipfile


def main(argv):
    if len(argv) != 4:
        print("usage: make-zip.py FOLDER ZIP EPOCH", file=sys.stderr)
        return 2
    folder, out, epoch = os.path.normpath(argv[1]), argv[2], int(argv[3])
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip cannot date before 1980
    parent = os.path.dirname(folder)
    entries = []
    for here, dirs, files in os.walk(folder):
        entries.append((os.path.relpath(here, parent), True))
        entries += [(os.path.relpath(os.path.join(here, f), parent), False) for f in files]
    entries.sort(key=lambda e: e[0].split(os.sep))
    part = out + ".part"
    with zipfile.ZipFile(part, "w") as z:
        for path, is_dir in entries:
            name = path.replace(os.sep, "/") + ("/" if is_dir else "")
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0  # MS-DOS attributes, as a Windows zip has them
            if is_dir:
                info.external_attr = 0x10
                z.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(os.path.join(parent, path), "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)
    os.replace(part, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
