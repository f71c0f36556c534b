#!/usr/bin/python3
"""Writes tests/fixtures/xls/catalog.xls and active-sheet.xls, the small binary (BIFF8) workbooks the
spreadsheet reader tests read. Needs the Debian package python3-xlwt (run with the system python3)."""
import datetime
import os
import xlwt

book = xlwt.Workbook(encoding="utf-8")
first = book.add_sheet("One")
day = xlwt.easyxf(num_format_str="YYYY-MM-DD")
stamp = xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM:SS")
# The used range starts at B3: a header row, then two records.
for col, text in enumerate(["Artist", "Year", "Rating", "Flag", "Added"], start=1):
    first.write(2, col, text)
first.write(3, 1, "Miles Davis")
first.write(3, 2, 1959.5)
first.write(3, 3, 4)
first.write(3, 4, True)
first.write(3, 5, datetime.date(2001, 2, 3), day)
first.write(4, 1, "Björk – Homogenic")
first.write(4, 2, 1997)
first.write(4, 3, 0.25)
first.write(4, 4, False)
first.write(4, 5, datetime.datetime(2001, 2, 3, 4, 5, 7), stamp)
# A second sheet, not read.
book.add_sheet("Two").write(0, 0, "not read")

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "xls")
book.save(os.path.join(folder, "catalog.xls"))

# A workbook whose second sheet is the active one, with booleans and error cells.
book = xlwt.Workbook(encoding="utf-8")
book.add_sheet("Hidden behind").write(0, 0, "not read")
second = book.add_sheet("Shown")
for col, text in enumerate(["Title", "Live", "Score"]):
    second.write(0, col, text)
second.write(1, 0, "So What")
second.write(1, 1, True)
second.row(1).set_cell_error(2, "#DIV/0!")
second.write(2, 0, "Blue in Green")
second.write(2, 1, False)
second.write(2, 2, 7)
book.active_sheet = 1
second.set_selected(True)
book.get_sheet(0).set_selected(False)
book.save(os.path.join(folder, "active-sheet.xls"))
