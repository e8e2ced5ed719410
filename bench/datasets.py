"""The benchmark's input files, made once and kept in the data folder by size."""

import os
import subprocess
import sys
import zipfile

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))

# Every row's text column: NULL on one row in 97, the empty text on one in 89.
SQLITE_SCRIPT = """
CREATE TABLE t(id INTEGER PRIMARY KEY, c VARCHAR(40), n DOUBLE);
WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < {rows})
INSERT INTO t SELECT i,
  CASE WHEN i % 97 = 0 THEN NULL WHEN i % 89 = 0 THEN '' ELSE 'row ' || i END,
  i * 0.5 FROM s;
"""


def _made(path, make):
    """Runs make(temporary path) unless path exists; an interrupted run leaves no file."""
    if not os.path.exists(path):
        partial = path + ".partial"
        if os.path.exists(partial):
            os.remove(partial)
        print(f"making {os.path.basename(path)} ...", file=sys.stderr, flush=True)
        make(partial)
        os.replace(partial, path)
    return path


def sqlite_file(data_dir, rows):
    def make(out):
        subprocess.run(["sqlite3", out], input=SQLITE_SCRIPT.format(rows=rows), text=True,
                       check=True)
    return _made(os.path.join(data_dir, f"rows{rows}.sqlite"), make)


# Column c of the wide table by c % 4: text, integer, real, date; NULL where
# (row + c) % 997 is 0 and, in text columns, the empty text where it is 1.
_WIDE_TYPES = ("VARCHAR(40)", "INTEGER", "DOUBLE", "DATE")
_WIDE_VALUES = ("'row ' || i", "i", "i * 0.5", "date(19000 + i % 20000)")


def wide_column_type(column):
    return _WIDE_TYPES[column % 4]


def sqlite_wide_file(data_dir, rows, columns):
    def value(c):
        empty = f"WHEN (i + {c}) % 997 = 1 THEN '' " if c % 4 == 0 else ""
        return f"CASE WHEN (i + {c}) % 997 = 0 THEN NULL {empty}ELSE {_WIDE_VALUES[c % 4]} END"

    script = (f"CREATE TABLE t({', '.join(f'c{c} {wide_column_type(c)}' for c in range(columns))});"
              f"WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < {rows}) "
              f"INSERT INTO t SELECT {', '.join(value(c) for c in range(columns))} FROM s;")

    def make(out):
        subprocess.run(["sqlite3", out], input=script, text=True, check=True)
    return _made(os.path.join(data_dir, f"rows{rows}-cols{columns}.sqlite"), make)


def sqlite_tables_file(data_dir, tables):
    """Tables t0, t1, ... of three columns (id, name VARCHAR(20), v DOUBLE) and 20 rows."""
    script = ["BEGIN;"]
    for t in range(tables):
        script.append(f"CREATE TABLE t{t}(id INTEGER, name VARCHAR(20), v DOUBLE);"
                      f"WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 20)"
                      f" INSERT INTO t{t} SELECT i, 'n' || i, i * 0.5 FROM s;")
    script.append("COMMIT;")

    def make(out):
        subprocess.run(["sqlite3", out], input="\n".join(script), text=True, check=True)
    return _made(os.path.join(data_dir, f"tables{tables}.sqlite"), make)


def xlsx_file(data_dir, maker, rows, columns, sheets=1):
    def make(out):
        subprocess.run([maker, out, str(rows), str(columns), str(sheets)], check=True)
    name = f"rows{rows}-cols{columns}" + (f"-sheets{sheets}" if sheets > 1 else "")
    return _made(os.path.join(data_dir, name + ".xlsx"), make)


_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
_RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def _write_package(out, sheet_data):
    """A one-sheet package ("Data") around the given sheetData content."""
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
            'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>',
        "_rels/.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{_RELATIONSHIPS}/officeDocument" '
            'Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml":
            f'<workbook xmlns="{_MAIN}" xmlns:r="{_RELATIONSHIPS}"><sheets>'
            '<sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{_RELATIONSHIPS}/worksheet" '
            'Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml":
            f'<worksheet xmlns="{_MAIN}"><sheetData>{sheet_data}</sheetData></worksheet>',
    }
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        for name, text in parts.items():
            package.writestr(name, text)


def _column_name(column):
    name = ""
    column += 1
    while column:
        column, rest = divmod(column - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def sparse_xlsx_file(data_dir, columns):
    """A few kilobytes: one text in each of `columns` columns, all in the sheet's last row."""
    def make(out):
        cells = "".join(f'<c r="{_column_name(c)}1048576" t="inlineStr"><is><t>c{c}</t></is></c>'
                        for c in range(columns))
        _write_package(out, f'<row r="1048576">{cells}</row>')
    return _made(os.path.join(data_dir, f"sparse-cols{columns}.xlsx"), make)


def tiny_xlsx_file(data_dir):
    """Two columns, a header and two rows."""
    def make(out):
        rows = ('<row r="1"><c r="A1" t="inlineStr"><is><t>col0</t></is></c>'
                '<c r="B1" t="inlineStr"><is><t>col1</t></is></c></row>'
                '<row r="2"><c r="A2" t="inlineStr"><is><t>x</t></is></c><c r="B2"><v>1</v></c>'
                '</row><row r="3"><c r="A3" t="inlineStr"><is><t>y</t></is></c>'
                '<c r="B3"><v>2</v></c></row>')
        _write_package(out, rows)
    return _made(os.path.join(data_dir, "tiny.xlsx"), make)


def xls_file(data_dir, rows, columns):
    def make(out):
        subprocess.run(["/usr/bin/python3", os.path.join(BENCH_DIR, "make_xls.py"), out,
                        str(rows), str(columns)], check=True)
    return _made(os.path.join(data_dir, f"rows{rows}-cols{columns}.xls"), make)
