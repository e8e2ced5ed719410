"""Peer of the workbook benchmarks: reads the first sheet of a .xlsx (openpyxl,
read-only) or .xls (xlrd) once and counts its data rows and, per column, the
empty cells and empty texts, which is what the validation's null checks count."""

import sys


def rows_of_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    yield from book.worksheets[0].iter_rows(values_only=True)


def rows_of_xls(path):
    import xlrd
    sheet = xlrd.open_workbook(path, on_demand=True).sheet_by_index(0)
    for r in range(sheet.nrows):
        yield [None if kind == xlrd.XL_CELL_EMPTY else value
               for kind, value in zip(sheet.row_types(r), sheet.row_values(r))]


def main(path):
    rows = rows_of_xlsx(path) if path.lower().endswith(".xlsx") else rows_of_xls(path)
    header = next(rows)
    nulls = [0] * len(header)
    count = 0
    for row in rows:
        count += 1
        for c, value in enumerate(row[:len(header)]):
            if value is None or value == "":
                nulls[c] += 1
    print(count, *nulls)


if __name__ == "__main__":
    main(sys.argv[1])
