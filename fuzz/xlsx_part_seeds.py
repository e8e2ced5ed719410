"""Writes each part of the given .xlsx packages as a seed of FuzzXlsxPart.

The harness replaces the part whose slot the first byte names; the slots
are in FuzzXlsxPart.cpp's order.
"""
import re
import sys
import zipfile
from pathlib import Path

SLOTS = [
    r"\[Content_Types\]\.xml",
    r"_rels/\.rels",
    r"xl/workbook\.xml",
    r"xl/_rels/workbook\.xml\.rels",
    r"xl/worksheets/sheet\d+\.xml",
    r"xl/sharedStrings\.xml",
    r"xl/styles\.xml",
]


def main(out: Path, packages: list[str]) -> None:
    out.mkdir(parents=True, exist_ok=True)
    for package in packages:
        try:
            archive = zipfile.ZipFile(package)
        except zipfile.BadZipFile:
            continue
        for name in archive.namelist():
            for slot, pattern in enumerate(SLOTS):
                if re.fullmatch(pattern, name):
                    seed = out / f"{Path(package).stem}-{name.replace('/', '_')}"
                    seed.write_bytes(bytes([slot]) + archive.read(name))


if __name__ == "__main__":
    main(Path(sys.argv[1]), sys.argv[2:])
