"""ETLConfig.xml files in which every column is checked and must hold no nulls."""

import os
import re
import subprocess
from xml.sax.saxutils import quoteattr

# mdb-schema's type names → (sourcetype, length), as a configuration written
# against the file would state them. Memo and OLE columns cannot pass a
# "CHAR" test (their size exceeds a length the check can read), so they give
# a mismatch record and no null query, as Currency and Boolean do.
ACCESS_TYPES = {
    "Text": ("CHAR", None),  # length from the declared size
    "Memo/Hyperlink": ("CHAR", "255"),
    "OLE": ("CHAR", "255"),
    "Byte": ("INT", ""),
    "Integer": ("INT", ""),
    "Long Integer": ("INT", ""),
    "Single": ("DEC", "7,255"),
    "Double": ("DEC", "15,255"),
    "Currency": ("DEC", "19,4"),
    "DateTime": ("DATE", ""),
    "Boolean": ("INT", ""),
}

_TABLE = re.compile(r"^CREATE TABLE \[(.*)\]\s*$")
_COLUMN = re.compile(r"^\s+\[(.*)\]\s+(.+?)(?: \((\d+)\))?(?: NOT NULL)?,?\s*$")


def _field(name, sourcetype, length):
    return (f'    <field caltype="" outersource={quoteattr(name)} '
            f'sourcetype={quoteattr(sourcetype)} isnull="0" length={quoteattr(length)}/>')


def _write(system_dir, facts):
    """facts: [(table or sheet name, [(column, sourcetype, length)])]."""
    os.makedirs(system_dir, exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<ETLConfig>"]
    for table, columns in facts:
        lines.append(f"  <fact OuterSourcetable={quoteattr(table)}>")
        lines.extend(_field(*column) for column in columns)
        lines.append("  </fact>")
    lines.append("</ETLConfig>")
    with open(os.path.join(system_dir, "ETLConfig.xml"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def access_tables(path):
    return subprocess.run(["mdb-tables", "-1", path], capture_output=True, text=True,
                          check=True).stdout.splitlines()


def write_access_config(system_dir, path):
    """Configures every column of every user table of the file, from mdb-schema."""
    schema = subprocess.run(["mdb-schema", path], capture_output=True, text=True,
                            check=True).stdout
    columns, table = {}, None
    for line in schema.splitlines():
        if match := _TABLE.match(line):
            table = match.group(1)
            columns[table] = []
        elif table is not None and (match := _COLUMN.match(line)):
            name, type_name, size = match.groups()
            sourcetype, length = ACCESS_TYPES.get(type_name, ("CHAR", "255"))
            columns[table].append((name, sourcetype, size if length is None else length))
    _write(system_dir, [(table, columns[table]) for table in access_tables(path)])


# Declared type -> (sourcetype, length) as a configuration of an SQLite file
# states them.
SQLITE_TYPES = {
    "VARCHAR(40)": ("CHAR", "40"),
    "VARCHAR(20)": ("CHAR", "20"),
    "INTEGER": ("INT", ""),
    "DOUBLE": ("DEC", "15,255"),
    "DATE": ("DATE", ""),
}


def sqlite_facts(tables):
    """tables: [(table, [(column, declared type)])] -> facts with every column checked."""
    return [(table, [(column, *SQLITE_TYPES[declared]) for column, declared in columns])
            for table, columns in tables]


def write_sqlite_config(system_dir, tables):
    _write(system_dir, sqlite_facts(tables))


def shell_script(path, tables, catalogue=True):
    """The statements a check of `tables` sends, as the sqlite3 shell runs them on the file:
    per table the catalogue count (unless not `catalogue`), the one-row sample, and a null
    count per column (nulls or empty texts for text columns)."""
    def quoted(name):
        return '"' + name.replace('"', '""') + '"'

    lines = []
    for table, columns in sqlite_facts(tables):
        literal = "'" + table.replace("'", "''") + "'"
        if catalogue:
            lines.append(f"SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                         f"AND name = {literal} COLLATE NOCASE;")
        lines.append(f"SELECT * FROM {quoted(table)} LIMIT 1;")
        for column, sourcetype, _ in columns:
            empty = f" OR {quoted(column)} = ''" if sourcetype == "CHAR" else ""
            lines.append(f"SELECT COUNT(*) FROM {quoted(table)} "
                         f"WHERE {quoted(column)} IS NULL{empty};")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return path


def write_workbook_config(system_dir, sheets, columns, facts=None):
    """The generated workbooks: column c holds text, numbers, dates, numbers by c % 4.
    One fact per sheet, or `facts` facts taking the sheets in turn."""
    kinds = ("CHAR", "DEC", "DATE", "DEC")
    fields = [(f"col{c}", kinds[c % 4], "") for c in range(columns)]
    if isinstance(sheets, str):
        sheets = [sheets]
    count = facts if facts is not None else len(sheets)
    _write(system_dir, [(sheets[i % len(sheets)], fields) for i in range(count)])


def write_sparse_config(system_dir, columns):
    """The sparse workbook: its one row names the columns, as a header does."""
    _write(system_dir, [("Data", [(f"c{c}", "CHAR", "") for c in range(columns)])])
