#!/usr/bin/python3
"""Writes the .xls fixtures of other writers into tests/fixtures/xls, with the cells each should
import to. Needs Gnumeric's ssconvert and LibreOffice (apt-get install gnumeric libreoffice-calc-nogui);
run with the system python3 from the top of the repository.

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
cells as LibreOffice reads them."""
import csv
import glob
import os
import random
import shutil
import subprocess
import tempfile

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "xls")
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


def main():
    work = tempfile.mkdtemp()
    try:
        rng = random.Random(20240)
        gnumeric("gnumeric-scripts", [HEADER] + [[words(rng, WORDS, r) for _ in HEADER] for r in range(90)],
                 work, False)
        gnumeric("gnumeric-emoji",
                 [HEADER] + [[words(rng, WORDS + BEYOND * 3, r) for _ in HEADER] for r in range(90)], work, True)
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
        libreoffice_csv(os.path.join(FOLDER, "libreoffice-long.xls"), os.path.join(FOLDER, "libreoffice-long.csv"),
                        work)
    finally:
        shutil.rmtree(work)


main()
