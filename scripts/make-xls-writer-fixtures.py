#!/usr/bin/python3
"""Writes the .xls fixtures of other writers into tests/fixtures/xls, with the cells each should
import to. Needs Gnumeric's ssconvert and LibreOffice (apt-get install gnumeric libreoffice-calc-nogui);
run with the system python3 from the top of the repository; the formula workbooks also need python3-xlwt.
Names given (texts, formulas, text-formulas, long-results, long-biff5, 1904) write those groups alone;
the 1904 group needs python3-openpyxl too.

gnumeric-scripts.xls: words of many scripts, written by ssconvert from a CSV file; its shared
strings run over several CONTINUE records. gnumeric-scripts.csv holds its cells as LibreOffice
reads them (soffice --convert-to csv, UTF-8).

gnumeric-emoji.xls: the same with characters beyond U+FFFF, which Gnumeric counts as one character
each in the count of a string it breaks across records (the format counts UTF-16 code units), so that
LibreOffice 7.4, and Gnumeric itself, read every string after the first such one from the wrong place.
gnumeric-emoji.csv holds the cells Gnumeric was given, which the import reads back.

gnumeric-both.xls: words of many scripts with characters beyond U+FFFF and a cell of 3,000
characters, written by Gnumeric's "97/2000/XP & 5.0/95" writer, which stores an old stream "Book"
(code page 1252, where those characters are "?", the long cell over CONTINUE records) before the
stream "Workbook". gnumeric-both.csv holds the cells Gnumeric was given, which the import reads
from "Workbook".

libreoffice-long.xls: cells of 9,000, 12,000 (Cyrillic, 16-bit) and 40,000 characters, written by
soffice --convert-to xls; a string of more than 8,224 bytes runs over several CONTINUE records, and
LibreOffice cuts the longest to the 32,767 characters a cell holds. libreoffice-long.csv holds its
cells as LibreOffice reads them.

libreoffice-formulas.xls, gnumeric-formulas.xls, gnumeric-formulas-biff5.xls: one sheet of formulas
(numbers, a date, texts, a boolean, an error, the empty text, a text of 10,000 characters) written
by LibreOffice from a flat ODF sheet, and by ssconvert (BIFF8 and "MS Excel 5.0/95") from
LibreOffice's .ods of it, each keeping every result. libreoffice-resaved-formulas.xls: LibreOffice's
.xls of xlwt-formulas.xls, python3-xlwt's workbook of the same formulas, which keeps the empty text
as every formula's result; LibreOffice keeps 0 and no STRING record for each text formula of it.
The cells each imports to are listed in the fixtures' README.

gnumeric-long-biff5.xls: ssconvert's "MS Excel 5.0/95" workbook of cells of 3,000 and 2,503
characters, each going on from its LABEL record in a CONTINUE record; gnumeric-long-biff5.csv holds
the texts it was written from.

libreoffice-text-formulas.xls: LibreOffice's .xls of its .ods of a sheet of formulas giving texts
and booleans (an array formula, shared formulas, references to text cells of the sheet and of
another sheet, IF, IFERROR, a comparison) beside formulas giving numbers: saved from the .ods
without working the formulas out again, it keeps 0 and no STRING record for every text result and
the booleans as 1 and 0. libreoffice-worked-text-formulas.xls: the same sheet saved by LibreOffice
from the flat ODF sheet, working the formulas out (text results in STRING records, but an array
formula's still 0); gnumeric-text-formulas.xls: ssconvert's BIFF8 workbook of the .ods.

gnumeric-long-results.xls and gnumeric-long-results-both.xls: ssconvert's BIFF8 and "97/2000/XP &
5.0/95" workbooks of formulas giving 4,111 and 8,403 16-bit characters: Gnumeric cuts such a STRING
record into records of 8,224 bytes wherever they end, without the byte of flags the format puts at
a CONTINUE record, so that a character begins in one record and ends in the next.
gnumeric-long-results.csv holds the texts the formulas give, which both import to.

libreoffice-1904.xls: LibreOffice's workbook of a sheet counting dates from 1904, holding times, a
duration of 30 hours shown as [h]:mm:ss and one of 50.5 hours as [h]:mm, dates and dates with their
times, 1904-01-01 among them, and 23:59:59.6; gnumeric-1904.xls, gnumeric-1904-biff5.xls and
gnumeric-1904-both.xls: the same written by each of ssconvert's three .xls writers from LibreOffice's
.ods of it; tests/fixtures/xlsx/libreoffice-1904.xlsx, gnumeric-1904.xlsx and openpyxl-1904.xlsx the
same as .xlsx (python3-openpyxl's written from the values with the 1904 date system)."""
import csv
import datetime
import glob
import os
import random
import shutil
import subprocess
import sys
import tempfile

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "xls")
XLSX_FOLDER = os.path.join(FOLDER, "..", "xlsx")
HEADER = ["Artist", "Title", "Album", "Year", "Genre", "Comment", "File Name", "File Path"]
WORDS = ["Ελληνικά", "Привет", "汉字测试", "العربية", "עברית", "देवनागरी", "naïve", "ﬁ", "Ꭰ", "日本語",
         "한국어", "ไทย", "Ω≈ç√"]
BEYOND = ["😀", "🎵", "𝄞", "𠀀"]


def write_csv(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        csv.writer(f, lineterminator="\n").writerows(rows)


def words(rng, pool, row):
    return " ".join(rng.choice(pool) for _ in range(rng.randint(1, 4))) + " " + str(row)


def libreoffice_csv(xls, target, work):
    out = os.path.join(work, "lo")
    os.makedirs(out, exist_ok=True)
    subprocess.run(["soffice", "--headless", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false",
                    "--outdir", out, xls], check=True, stdout=subprocess.DEVNULL)
    shutil.move(glob.glob(os.path.join(out, "*.csv"))[0], target)


def gnumeric(name, rows, work, reference_is_source, exporter="Gnumeric_Excel:excel_biff8"):
    source = os.path.join(work, name + ".csv")
    write_csv(source, rows)
    xls = os.path.join(FOLDER, name + ".xls")
    subprocess.run(["ssconvert", "-T", exporter, source, xls], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if reference_is_source:
        write_csv(os.path.join(FOLDER, name + ".csv"), rows)
    else:
        libreoffice_csv(xls, os.path.join(FOLDER, name + ".csv"), work)


FODS_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="day"><number:year number:style="long"/><number:text>-</number:text>
<number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<number:date-style style:name="stamp"><number:year number:style="long"/><number:text>-</number:text>
<number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/>
<number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text>
<number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:date-style>
<number:time-style style:name="clock"><number:hours number:style="long"/><number:text>:</number:text>
<number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
<number:time-style style:name="hours" number:truncate-on-overflow="false"><number:hours/><number:text>:</number:text>
<number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
<style:style style:name="day" style:family="table-cell" style:data-style-name="day"/>
<style:style style:name="stamp" style:family="table-cell" style:data-style-name="stamp"/>
<style:style style:name="clock" style:family="table-cell" style:data-style-name="clock"/>
<number:time-style style:name="minutes" number:truncate-on-overflow="false"><number:hours/><number:text>:</number:text>
<number:minutes number:style="long"/></number:time-style>
<style:style style:name="hours" style:family="table-cell" style:data-style-name="hours"/>
<style:style style:name="minutes" style:family="table-cell" style:data-style-name="minutes"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
"""

# The formulas of the formula workbooks: a kind, the formula (ODF and xlwt syntax), the cell style.
FORMULAS = [("sum", "1+2", "1+2", None), ("product", "0.1*3", "0.1*3", None),
            ("date", "DATE(2020;1;1)", "DATE(2020,1,1)", "day"), ("joined", '"ab"&"cd"', '"ab"&"cd"', None),
            ("true", "TRUE()", "1=1", None), ("error", "1/0", "1/0", None), ("text", "UPPER([.A2])", "UPPER(A2)", None),
            ("empty", '""', '""', None), ("zero", "1-1", "1-1", None), ("false", "1>2", "1>2", None),
            ("choice", 'IF([.B2]>2;"big";"small")', 'IF(B2>2,"big","small")', None),
            ("long", 'REPT("ab";5000)', 'REPT("ab",5000)', None)]


def fods(path, rows, null_date=None, extra_tables=""):
    """A flat ODF sheet of rows, each of (kind, cell XML), and the tables of extra_tables after it."""
    def cell(text):
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % text
    body = "".join("<table:table-row>%s%s</table:table-row>\n" % (cell(kind), value) for kind, value in rows)
    settings = ('<table:calculation-settings><table:null-date table:date-value="%s"/></table:calculation-settings>'
                % null_date) if null_date else ""
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODS_HEAD + settings + '<table:table table:name="Sheet1">\n' + body + "</table:table>" + extra_tables
                + "</office:spreadsheet></office:body></office:document>\n")


def soffice(target, source, out, *options):
    # A profile of its own, so that a LibreOffice already running does not take the conversion over.
    profile = "-env:UserInstallation=file://" + os.path.join(os.path.dirname(out.rstrip("/")), "profile")
    subprocess.run(["soffice", profile, "--headless", *options, "--convert-to", target, "--outdir", out, source],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(out, os.path.splitext(os.path.basename(source))[0] + "." + target.split(":")[0])


def ssconvert(kind, source, target):
    subprocess.run(["ssconvert", "-T", "Gnumeric_Excel:" + kind, source, target], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def formula_workbooks(work):
    def formula(text, style):
        escaped = text.replace("&", "&amp;").replace('"', "&quot;").replace(">", "&gt;")
        styled = ' table:style-name="%s"' % style if style else ""
        return '<table:table-cell%s table:formula="of:=%s"/>' % (styled, escaped)
    source = os.path.join(work, "formulas.fods")
    fods(source, [("Kind", '<table:table-cell office:value-type="string"><text:p>Value</text:p></table:table-cell>')]
         + [(kind, formula(odf, style)) for kind, odf, _, style in FORMULAS])
    shutil.move(soffice("xls", source, work), os.path.join(FOLDER, "libreoffice-formulas.xls"))
    ods = soffice("ods", source, work)
    ssconvert("excel_biff8", ods, os.path.join(FOLDER, "gnumeric-formulas.xls"))
    ssconvert("excel_biff7", ods, os.path.join(FOLDER, "gnumeric-formulas-biff5.xls"))
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    sheet.write(0, 0, "Kind")
    sheet.write(0, 1, "Value")
    for row, (kind, _, text, style) in enumerate(FORMULAS, start=1):
        sheet.write(row, 0, kind)
        sheet.write(row, 1, xlwt.Formula(text), xlwt.easyxf(num_format_str="YYYY-MM-DD") if style else xlwt.Style.default_style)
    written = os.path.join(FOLDER, "xlwt-formulas.xls")
    book.save(written)
    resaved = os.path.join(work, "resaved")
    os.makedirs(resaved)
    shutil.move(soffice("xls", written, resaved), os.path.join(FOLDER, "libreoffice-resaved-formulas.xls"))


def gnumeric_long_biff5(work):
    rows = [["Title", "Lyrics"], ["long", "".join(chr(0x61 + i % 26) for i in range(2990)) + "0123456789"],
            ["short", "x"], ["accented", "é" * 2500 + "end"]]
    source = os.path.join(work, "gnumeric-long-biff5.csv")
    write_csv(source, rows)
    ssconvert("excel_biff7", source, os.path.join(FOLDER, "gnumeric-long-biff5.xls"))
    write_csv(os.path.join(FOLDER, "gnumeric-long-biff5.csv"), rows)


# The rows of the 1904 workbooks: a kind, the value as ODF writes it, its style (FODS_HEAD), and the
# value and number format openpyxl is given.
DATES_1904 = [("time", "time", "PT13H45M30S", "clock", datetime.time(13, 45, 30), "hh:mm:ss"),
              ("noon", "time", "PT12H00M00S", "clock", datetime.time(12), "hh:mm:ss"),
              ("duration", "time", "PT30H00M00S", "hours", datetime.timedelta(hours=30), "[h]:mm:ss"),
              ("date", "date", "2020-01-01", "day", datetime.datetime(2020, 1, 1), "yyyy-mm-dd"),
              ("stamp", "date", "2020-01-01T13:45:30", "stamp", datetime.datetime(2020, 1, 1, 13, 45, 30),
               "yyyy-mm-dd hh:mm:ss"),
              ("first day", "date", "1904-01-01", "day", datetime.datetime(1904, 1, 1), "yyyy-mm-dd"),
              ("first noon", "date", "1904-01-01T12:00:00", "stamp", datetime.datetime(1904, 1, 1, 12),
               "yyyy-mm-dd hh:mm:ss"),
              ("long duration", "time", "PT50H30M00S", "minutes", datetime.timedelta(hours=50, minutes=30),
               "[h]:mm"),
              ("almost midnight", "time", "PT23H59M59.6S", "clock", datetime.time(23, 59, 59, 600000), "hh:mm:ss")]


def libreoffice_1904(work):
    def value(kind, attribute, style):
        return '<table:table-cell table:style-name="%s" office:value-type="%s" office:%s-value="%s"/>' % (
            style, kind, kind, attribute)
    source = os.path.join(work, "libreoffice-1904.fods")
    fods(source, [(kind, value(odf, attribute, style)) for kind, odf, attribute, style, _, _ in DATES_1904],
         null_date="1904-01-01")
    shutil.move(soffice("xls", source, work), os.path.join(FOLDER, "libreoffice-1904.xls"))
    shutil.move(soffice("xlsx", source, work), os.path.join(XLSX_FOLDER, "libreoffice-1904.xlsx"))
    ods = soffice("ods", source, work)
    for kind, name in [("excel_biff8", "gnumeric-1904.xls"), ("excel_biff7", "gnumeric-1904-biff5.xls"),
                       ("excel_dsf", "gnumeric-1904-both.xls")]:
        ssconvert(kind, ods, os.path.join(FOLDER, name))
    subprocess.run(["ssconvert", "-T", "Gnumeric_Excel:xlsx2", ods, os.path.join(XLSX_FOLDER, "gnumeric-1904.xlsx")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    import openpyxl
    import openpyxl.utils.datetime
    book = openpyxl.Workbook()
    book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    sheet = book.active
    for row, (kind, _, _, _, value, code) in enumerate(DATES_1904, start=1):
        sheet.cell(row, 1, kind)
        sheet.cell(row, 2, value).number_format = code
    book.save(os.path.join(XLSX_FOLDER, "openpyxl-1904.xlsx"))


def text_formula_workbooks(work):
    def text(value):
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value

    def formula(odf, extra=""):
        escaped = odf.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")
        return '<table:table-cell%s table:formula="of:=%s"/>' % (extra, escaped)
    array = ' table:number-matrix-rows-spanned="3" table:number-matrix-columns-spanned="1"'
    empty = "<table:table-cell/>"
    number0 = '<table:table-cell office:value-type="float" office:value="0"/>'
    # Column A the kind, B the formula, C and D cells the formulas take (C22 a text).
    rows = [("Kind", text("Value") + text("Source") + text("Number")),
            ("array", formula('"t"&ROW([.A1:.A3])', array) + text("one")),
            ("array", empty + text("two")), ("array", empty + text("three"))]
    rows += [("shared", formula('"s"&[.C%d]' % (row + 1)) + text(str(row - 3))) for row in range(4, 10)]
    rows += [("reference", formula("[.C22]")), ("other sheet", formula("[$Other.B1]")),
             ("if", formula('IF(1<0;5;"no")')), ("iferror", formula('IFERROR(1/0;"caught")')),
             ("if without else", formula('IF(1<0;"a")')), ("comparison", formula("1<2")),
             ("sum", formula("1+2")), ("zero", formula("1-1")),
             ("number reference", formula("[.D19]") + empty + number0),
             ("shared numbers", formula("[.D20]*2") + empty + number0),
             ("shared numbers", formula("[.D21]*2") + empty + number0),
             ("empty reference", formula("[.Z99]") + text("twenty-two"))]
    source = os.path.join(work, "text-formulas.fods")
    other = ('<table:table table:name="Other"><table:table-row>%s%s</table:table-row></table:table>'
             % (text("a"), text("other text")))
    fods(source, [(kind, cells) for kind, cells in rows], extra_tables=other)
    shutil.move(soffice("xls", source, work), os.path.join(FOLDER, "libreoffice-worked-text-formulas.xls"))
    ods = soffice("ods", source, work)
    unworked = os.path.join(work, "unworked")
    os.makedirs(unworked)
    shutil.move(soffice("xls", ods, unworked), os.path.join(FOLDER, "libreoffice-text-formulas.xls"))
    ssconvert("excel_biff8", ods, os.path.join(FOLDER, "gnumeric-text-formulas.xls"))


def gnumeric_long_results(work):
    def formula(odf):
        return '<table:table-cell table:formula="of:=%s"/>' % odf.replace("&", "&amp;").replace('"', "&quot;")
    rows = [("cut", 'REPT("é";4111)', "é" * 4111), ("short", '"x"&"y"', "xy"),
            ("three records", 'REPT("日本";4200)&"end"', "日本" * 4200 + "end")]
    source = os.path.join(work, "long-results.fods")
    fods(source, [("Kind", '<table:table-cell office:value-type="string"><text:p>Value</text:p></table:table-cell>')]
         + [(kind, formula(odf)) for kind, odf, _ in rows])
    ods = soffice("ods", source, work)
    ssconvert("excel_biff8", ods, os.path.join(FOLDER, "gnumeric-long-results.xls"))
    ssconvert("excel_dsf", ods, os.path.join(FOLDER, "gnumeric-long-results-both.xls"))
    write_csv(os.path.join(FOLDER, "gnumeric-long-results.csv"),
              [["Kind", "Value"]] + [[kind, value] for kind, _, value in rows])


def texts(work):
    rng = random.Random(20240)
    gnumeric("gnumeric-scripts", [HEADER] + [[words(rng, WORDS, r) for _ in HEADER] for r in range(90)], work, False)
    gnumeric("gnumeric-emoji", [HEADER] + [[words(rng, WORDS + BEYOND * 3, r) for _ in HEADER] for r in range(90)],
             work, True)
    both = [HEADER] + [[words(rng, WORDS + BEYOND, r) for _ in HEADER] for r in range(20)]
    both[5][2] = "".join(chr(0x430 + i % 32) for i in range(3000))
    gnumeric("gnumeric-both", both, work, True, "Gnumeric_Excel:excel_dsf")
    long_rows = [["Title", "Lyrics", "Comment"],
                 ["nine thousand", "".join(chr(0x61 + i % 26) for i in range(9000)), "short"],
                 ["twelve thousand", "Привет мир " * 1090 + "конец", "short"],
                 ["forty thousand", ("forty " * 6667)[:40000], "end"]]
    source = os.path.join(work, "libreoffice-long.csv")
    write_csv(source, long_rows)
    subprocess.run(["soffice", "--headless", "--infilter=CSV:44,34,76", "--convert-to", "xls", "--outdir", FOLDER,
                    source], check=True, stdout=subprocess.DEVNULL)
    libreoffice_csv(os.path.join(FOLDER, "libreoffice-long.xls"), os.path.join(FOLDER, "libreoffice-long.csv"), work)


# The groups of fixtures, by the name that writes them again alone.
GROUPS = {"texts": texts, "formulas": formula_workbooks, "text-formulas": text_formula_workbooks,
          "long-results": gnumeric_long_results, "long-biff5": gnumeric_long_biff5, "1904": libreoffice_1904}


def main():
    names = sys.argv[1:] or list(GROUPS)
    work = tempfile.mkdtemp()
    try:
        for name in names:
            GROUPS[name](work)
    finally:
        shutil.rmtree(work)


main()
