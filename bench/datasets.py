"""The benchmark's input files, made once and kept in the data folder by size."""

import os
import subprocess
import sys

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


def xlsx_file(data_dir, maker, rows, columns):
    def make(out):
        subprocess.run([maker, out, str(rows), str(columns)], check=True)
    return _made(os.path.join(data_dir, f"rows{rows}-cols{columns}.xlsx"), make)


def xls_file(data_dir, rows, columns):
    def make(out):
        subprocess.run(["/usr/bin/python3", os.path.join(BENCH_DIR, "make_xls.py"), out,
                        str(rows), str(columns)], check=True)
    return _made(os.path.join(data_dir, f"rows{rows}-cols{columns}.xls"), make)
