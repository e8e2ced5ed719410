"""Writes a .xls of ROWS data rows and COLUMNS columns for the benchmarks."""

import datetime
import sys

import xlwt

path, rows, columns = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
book = xlwt.Workbook()
sheet = book.add_sheet("Data")
date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for c in range(columns):
    sheet.write(0, c, f"col{c}")
base = datetime.date(2010, 1, 1)
for r in range(1, rows + 1):
    row = sheet.row(r)
    for c in range(columns):
        if (r * 7 + c) % 97 == 0:
            continue
        kind = c % 4
        if kind == 0:
            row.write(c, f"item {r % 5000}-{c}")
        elif kind == 1:
            row.write(c, float(r * 31 % 100000))
        elif kind == 2:
            row.write(c, base + datetime.timedelta(days=r % 3000), date_style)
        else:
            row.write(c, r / 7.0)
    if r % 1000 == 0:
        sheet.flush_row_data()
book.save(path)
