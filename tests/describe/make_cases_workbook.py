"""Writes the workbook that the describe tests read: make_cases_workbook.py PATH."""
import datetime
import sys

import openpyxl

book = openpyxl.Workbook()
late = book.active
late.title = "Late Start"
# The first three rows hold nothing: the header is the first row with cells.
late.cell(row=4, column=1, value="Name")
late.cell(row=4, column=2, value="Amount")
late.cell(row=4, column=3, value="Day")
late.cell(row=4, column=4, value="Maybe")
late.append(["a", 1.5, datetime.datetime(2024, 1, 2), None])
late.append(["b", 2, datetime.datetime(2024, 1, 3), "x"])
odd = book.create_sheet("O'Brien & <Co>")
odd.append(["it's", "a&b", "Flag"])
odd.append(["x", 1, True])
odd.append(["y", 2, False])
book.create_sheet("客户").append(["姓名"])
book.save(sys.argv[1])
