"""Writes the workbook that the sheet and column checks read: make_workbook.py PATH."""
import datetime
import re
import sys
import zipfile

import openpyxl
from openpyxl.workbook.defined_name import DefinedName

path = sys.argv[1]
book = openpyxl.Workbook()
sales = book.active
sales.title = "Sales"
sales.append(["Region", "Amount", "Day", "Note", "Code"])
sales.append(["North", 10.5, datetime.datetime(2024, 1, 2), "x", "A"])
sales.append(["EMPTY-TEXT", 20, datetime.datetime(2024, 1, 3), None, "B"])
sales.append(["South", 30, datetime.datetime(2024, 1, 4), "z", "C"])
book.create_sheet("Empty").append(["Col1", "Col2"])
cyrillic = book.create_sheet("Цены")
cyrillic.append(["Цена", "Änderung"])
cyrillic.append([1, "neu"])
cyrillic.append([2, None])
spaced = book.create_sheet("My Sheet")
spaced.append(["A"])
spaced.append([1])
quoted = book.create_sheet("2nd O'Brien")
quoted.append(["Name"])
quoted.append(["x"])
prices = DefinedName(name="Prices", attr_text="Sales!$B$1:$B$4")
if hasattr(book.defined_names, "append"):
    book.defined_names.append(prices)
else:
    book.defined_names["Prices"] = prices
book.save(path)

# openpyxl cannot write a cell that holds the empty text (it writes a blank
# one), so the placeholder becomes a real empty inline string.
with zipfile.ZipFile(path) as source:
    parts = {name: source.read(name) for name in source.namelist()}
for name, data in parts.items():
    if name.startswith("xl/worksheets/"):
        parts[name] = re.sub(rb"<is><t>EMPTY-TEXT</t></is>", b"<is><t></t></is>", data)
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
    for name, data in parts.items():
        target.writestr(name, data)
