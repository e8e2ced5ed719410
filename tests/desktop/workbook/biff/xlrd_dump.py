"""Prints what xlrd reads from an .xls file, one tab-separated line per item,
for the reader's cross-check: S name visibility, C sheet row column kind value,
N name scope builtin sheet firstRow lastRow firstColumn lastColumn
(sheet -1: not compared, -2: the name is a constant)."""
import sys

import xlrd


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def main(path):
    book = xlrd.open_workbook(path, encoding_override=sys.argv[2] if len(sys.argv) > 2 else None)
    out = sys.stdout
    out.write("D\t%d\n" % book.datemode)
    for sheet in book.sheets():
        out.write("S\t%s\t%d\n" % (escape(sheet.name), sheet.visibility))
    for index, sheet in enumerate(book.sheets()):
        for row in range(sheet.nrows):
            for column, cell in enumerate(sheet.row(row)):
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    value = escape(cell.value)
                else:
                    value = repr(float(cell.value))
                out.write("C\t%d\t%d\t%d\t%d\t%s\n" % (index, row, column, cell.ctype, value))
    for name in book.name_obj_list:
        # The area is compared only where the formula is a plain reference or a
        # list of them; xlrd also evaluates expressions over other names.
        area = "-1\t0\t0\t0\t0"
        result = name.result
        formula = name.raw_formula
        if formula[:1] in (b"\x29", b"\x49", b"\x69"):
            formula = formula[3:]
        plain = formula[:1] in (b"\x3a", b"\x3b", b"\x5a", b"\x5b", b"\x7a", b"\x7b")
        if result is not None and result.kind > 0:
            area = "-2\t0\t0\t0\t0"  # a constant, no range at all
        elif result is not None and result.kind == xlrd.oREF and result.value and plain:
            ref = result.value[0]
            area = "%d\t%d\t%d\t%d\t%d" % (ref.shtxlo, ref.rowxlo, ref.rowxhi - 1,
                                             ref.colxlo, ref.colxhi - 1)
        out.write("N\t%s\t%d\t%d\t%s\n" % (escape(name.name), name.scope, name.builtin, area))


main(sys.argv[1])
