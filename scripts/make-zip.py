#!/usr/bin/env python3
"""Writes a zip file of one folder, the same bytes on every run for the same files.

Usage: make-zip.py ZIP EPOCH FOLDER

The entries are FOLDER's own name and everything under it, in a fixed order (the paths
sorted by their bytes, each folder before what it holds), all with the time EPOCH (whole
seconds since 1970, in UTC; a zip file's times start in 1980, so an earlier EPOCH gives
1980-01-01 00:00:00), fixed permissions (folders 755, files 644) and deflated at one
fixed level. Nothing of the machine, the user or the moment of the run goes in.
"""
import os
import sys
import time
import zipfile

DOS_EARLIEST = (1980, 1, 1, 0, 0, 0)


def entry_time(epoch):
    moment = time.gmtime(epoch)[:6]
    return moment if moment >= DOS_EARLIEST else DOS_EARLIEST


def entries(folder):
    """Paths relative to the folder's parent, '/'-separated, folders ending in '/'."""
    parent = os.path.dirname(os.path.abspath(folder))
    found = []
    for here, folders, files in os.walk(folder):
        relative = os.path.relpath(here, parent).replace(os.sep, "/")
        found.append((relative + "/", None))
        for name in files:
            path = os.path.join(here, name)
            found.append((relative + "/" + name, path))
    return sorted(found, key=lambda item: item[0].encode("utf-8", "surrogateescape"))


def main(argv):
    if len(argv) != 4 or not argv[2].isdigit() or not os.path.isdir(argv[3]):
        sys.stderr.write("usage: make-zip.py ZIP EPOCH FOLDER\n")
        return 2
    target, epoch, folder = argv[1], int(argv[2]), argv[3]
    moment = entry_time(epoch)
    partial = target + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, path in entries(folder):
            info = zipfile.ZipInfo(name, date_time=moment)
            info.create_system = 3  # Unix: the permissions below are read as such
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10  # a folder (MS-DOS flag too)
                archive.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
