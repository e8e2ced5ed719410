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


def xlsx_file(data_dir, maker, rows, columns):
    def make(out):
        subprocess.run([maker, out, str(rows), str(columns)], check=True)
    return _made(os.path.join(data_dir, f"rows{rows}-cols{columns}.xlsx"), make)


def xls_file(data_dir, rows, columns):
    def make(out):
        subprocess.run(["/usr/bin/python3", os.path.join(BENCH_DIR, "make_xls.py"), out,
                        str(rows), str(columns)], check=True)
    return _made(os.path.join(data_dir, f"rows{rows}-cols{columns}.xls"), make)
