"""Writes the demo's workbook source: make_workbook.py PATH.xlsx"""
import datetime
import sys

import openpyxl

book = openpyxl.Workbook()
orders = book.active
orders.title = "Orders"
orders.append(["OrderID", "Customer", "OrderDate", "Amount", "Note"])
orders.append([10248, "VINET", datetime.datetime(2024, 7, 4), 440.0, "first order"])
orders.append([10249, "TOMSP", datetime.datetime(2024, 7, 5), 1863.4, None])
orders.append([10250, "HANAR", datetime.datetime(2024, 7, 8), 1552.6, "rush"])

customers = book.create_sheet("Customers")
customers.append(["CustomerID", "CompanyName", "Country"])
customers.append(["VINET", "Vins et alcools Chevalier", "France"])
customers.append(["TOMSP", "Toms Spezialitäten", "Germany"])
customers.append(["HANAR", "Hanari Carnes", "Brazil"])

# A sheet name with a blank: the workbook lists it in apostrophes.
regions = book.create_sheet("Sales Regions")
regions.append(["Region", "Target"])
regions.append(["华东", 120000])
regions.append(["华南", 95000])

book.save(sys.argv[1])
