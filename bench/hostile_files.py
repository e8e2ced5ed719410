"""Makers of the hostile inputs: workbooks written part by part (so that any part can
be swapped for a hostile one), SQLite sources, configurations, damaged copies."""

import os
import random
import sqlite3
import zipfile
from xml.sax.saxutils import escape, quoteattr

MIB = 1 << 20
XLSX_MAX_ROWS = 1_048_576
XLSX_MAX_COLUMNS = 16_384

_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
_RELATIONS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
_PACKAGE_RELATIONS = "http://schemas.openxmlformats.org/package/2006/relationships"
_TYPES = "http://schemas.openxmlformats.org/package/2006/content-types"
_SHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
_WORKBOOK_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"
_STRINGS_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"
_STYLES_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"

# The parts every workbook here has, in the order they are written.
CONTENT_TYPES = "[Content_Types].xml"
PACKAGE_RELS = "_rels/.rels"
WORKBOOK = "xl/workbook.xml"
WORKBOOK_RELS = "xl/_rels/workbook.xml.rels"
STYLES = "xl/styles.xml"
SHARED_STRINGS = "xl/sharedStrings.xml"
FIRST_SHEET = "xl/worksheets/sheet1.xml"


def column_letters(index):
    """0 → A, 25 → Z, 26 → AA."""
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def cell(row, column, value):
    """A cell at a 1-based row: text inline, a number as it is, an int in a tuple
    ("s", n) as shared string n."""
    ref = f"{column_letters(column)}{row}"
    if isinstance(value, tuple):
        return f'<c r="{ref}" t="s"><v>{value[1]}</v></c>'
    if isinstance(value, str):
        return f'<c r="{ref}" t="inlineStr"><is><t>{escape(value)}</t></is></c>'
    return f'<c r="{ref}"><v>{value}</v></c>'


def sheet_xml(rows):
    """rows: {1-based row number: [values, None for no cell]}."""
    body = []
    for number, values in sorted(rows.items()):
        cells = "".join(cell(number, c, v) for c, v in enumerate(values) if v is not None)
        body.append(f'<row r="{number}">{cells}</row>')
    return sheet_around("".join(body))


def sheet_around(sheet_data):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="{_MAIN}">'
            f"<sheetData>{sheet_data}</sheetData></worksheet>")


def table_sheet(header, data_rows):
    """A header row, then data rows from row 2."""
    rows = {1: list(header)}
    rows.update({2 + i: list(values) for i, values in enumerate(data_rows)})
    return sheet_xml(rows)


def workbook_parts(sheets, strings=None):
    """The parts of a workbook: sheets is [(name, sheet part)], strings the shared
    strings part or None. A part is text, bytes, or an iterable of bytes for one too
    large to hold."""
    count = len(sheets)
    overrides = "".join(f'<Override PartName="/xl/worksheets/sheet{i + 1}.xml" '
                        f'ContentType="{_SHEET_TYPE}"/>' for i in range(count))
    if strings is not None:
        overrides += f'<Override PartName="/{SHARED_STRINGS}" ContentType="{_STRINGS_TYPE}"/>'
    relations = "".join(f'<Relationship Id="rId{i + 1}" Type="{_RELATIONS}/worksheet" '
                        f'Target="worksheets/sheet{i + 1}.xml"/>' for i in range(count))
    relations += f'<Relationship Id="rIdStyles" Type="{_RELATIONS}/styles" Target="styles.xml"/>'
    if strings is not None:
        relations += (f'<Relationship Id="rIdStrings" Type="{_RELATIONS}/sharedStrings" '
                      'Target="sharedStrings.xml"/>')
    sheet_list = "".join(f"<sheet name={quoteattr(name)} sheetId=\"{i + 1}\" r:id=\"rId{i + 1}\"/>"
                         for i, (name, _) in enumerate(sheets))
    parts = {
        CONTENT_TYPES: (
            f'<?xml version="1.0" encoding="UTF-8"?>\n<Types xmlns="{_TYPES}">'
            '<Default Extension="rels" '
            'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/{WORKBOOK}" ContentType="{_WORKBOOK_TYPE}"/>'
            f'<Override PartName="/{STYLES}" ContentType="{_STYLES_TYPE}"/>{overrides}</Types>'),
        PACKAGE_RELS: (
            f'<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="{_PACKAGE_RELATIONS}">'
            f'<Relationship Id="rId1" Type="{_RELATIONS}/officeDocument" Target="{WORKBOOK}"/>'
            "</Relationships>"),
        WORKBOOK: (
            f'<?xml version="1.0" encoding="UTF-8"?>\n<workbook xmlns="{_MAIN}" '
            f'xmlns:r="{_RELATIONS}"><sheets>{sheet_list}</sheets></workbook>'),
        WORKBOOK_RELS: (
            f'<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="{_PACKAGE_RELATIONS}">'
            f"{relations}</Relationships>"),
        STYLES: (
            f'<?xml version="1.0" encoding="UTF-8"?>\n<styleSheet xmlns="{_MAIN}">'
            '<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/></numFmts>'
            '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164" applyNumberFormat="1"/>'
            "</cellXfs></styleSheet>"),
    }
    if strings is not None:
        parts[SHARED_STRINGS] = strings
    for i, (_, sheet) in enumerate(sheets):
        parts[f"xl/worksheets/sheet{i + 1}.xml"] = sheet
    return parts


def shared_strings(texts):
    items = "".join(f"<si><t>{escape(text)}</t></si>" for text in texts)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<sst xmlns="{_MAIN}" '
            f'count="{len(texts)}" uniqueCount="{len(texts)}">{items}</sst>')


def streamed_strings(count, length):
    """A shared strings part of `count` strings of `length` bytes each, told apart by
    their last digits, made as it is written."""
    yield (f'<?xml version="1.0" encoding="UTF-8"?>\n<sst xmlns="{_MAIN}" '
           f'count="{count}" uniqueCount="{count}">').encode()
    for number in range(count):
        yield b"<si><t>"
        left = length - 12
        while left > 0:
            step = min(left, MIB)
            yield b"a" * step
            left -= step
        yield f"{number:012d}</t></si>".encode()
    yield b"</sst>"


def streamed_sheet(head, repeated, times, tail=b""):
    """A sheet part: head, then `repeated` `times` times, then tail, inside sheetData."""
    start = f'<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="{_MAIN}"><sheetData>'
    yield start.encode() + head
    batch = repeated * max(1, MIB // max(1, len(repeated)))
    per_batch = len(batch) // len(repeated)
    left = times
    while left >= per_batch:
        yield batch
        left -= per_batch
    yield repeated * left + tail + b"</sheetData></worksheet>"


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, content in parts.items():
            if isinstance(content, (str, bytes)):
                package.writestr(name, content)
                continue
            with package.open(name, "w", force_zip64=True) as out:
                for chunk in content:
                    out.write(chunk)
    return path


def write_workbook(path, sheets, strings=None, replace=None):
    """Writes workbook_parts(sheets, strings), with the parts in `replace` swapped in."""
    parts = workbook_parts(sheets, strings)
    parts.update(replace or {})
    return write_zip(path, parts)


def with_doctype(part_text, subset):
    """The part with a DOCTYPE carrying `subset` after its XML declaration."""
    declaration, rest = part_text.split("\n", 1)
    root = rest[1:].split()[0].rstrip(">")
    return f"{declaration}\n<!DOCTYPE {root} [{subset}]>\n{rest}"


def config_text(facts, doctype=""):
    """An ETLConfig.xml: facts is [(table, [(column, sourcetype, length)])], each column
    checked and without nulls."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']
    if doctype:
        lines.append(f"<!DOCTYPE ETLConfig [{doctype}]>")
    lines.append("<ETLConfig>")
    for table, columns in facts:
        lines.append(f"  <fact OuterSourcetable={quoteattr(table)}>")
        lines.extend(f'    <field caltype="" outersource={quoteattr(name)} '
                     f'sourcetype={quoteattr(kind)} isnull="0" length={quoteattr(length)}/>'
                     for name, kind, length in columns)
        lines.append("  </fact>")
    lines.append("</ETLConfig>")
    return "\n".join(lines) + "\n"


def write_config(system_dir, facts=None, text=None):
    os.makedirs(system_dir, exist_ok=True)
    with open(os.path.join(system_dir, "ETLConfig.xml"), "w", encoding="utf-8") as out:
        out.write(text if text is not None else config_text(facts))
    return system_dir


# The SQLite source: ShipName holds a NULL in the last row only when asked, so a
# read that loses the end of the table turns False into True.
ORDERS_FACT = ("Orders", [("OrderID", "INT", ""), ("ShipName", "CHAR", "40")])


def sqlite_source(path, rows=200, null_last=False, wal=False, tables=()):
    """Orders(OrderID, ShipName) with `rows` rows, and for each name in `tables` a
    table of that name with one column of the same name and one row."""
    with sqlite3.connect(path) as db:
        if wal:
            db.execute("PRAGMA journal_mode=WAL")
        db.execute("CREATE TABLE Orders(OrderID INTEGER, ShipName VARCHAR(40))")
        db.executemany("INSERT INTO Orders VALUES (?, ?)",
                       [(i, None if null_last and i == rows else f"ship {i}")
                        for i in range(1, rows + 1)])
        for name in tables:
            quoted = '"' + name.replace('"', '""') + '"'
            db.execute(f"CREATE TABLE {quoted}({quoted} VARCHAR(20))")
            db.execute(f"INSERT INTO {quoted} VALUES ('x')")
    db.close()
    return path


def truncated(source, path, size):
    with open(source, "rb") as whole, open(path, "wb") as out:
        out.write(whole.read(size))
    return path


def half_zeroed(source, path):
    with open(source, "rb") as whole:
        data = whole.read()
    half = len(data) // 2
    with open(path, "wb") as out:
        out.write(data[:half] + bytes(len(data) - half))
    return path


def random_bytes(path, size, keep_from=None, keep=0, seed=12):
    """`size` random bytes (the same on every run); the first `keep` bytes from
    `keep_from` when given, so that the header still names the format."""
    data = random.Random(seed).randbytes(size)
    if keep_from is not None:
        with open(keep_from, "rb") as header:
            data = header.read(keep) + data[keep:]
    with open(path, "wb") as out:
        out.write(data)
    return path
