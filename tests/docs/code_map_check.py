#!/usr/bin/env python3
"""Checks the code map of docs/internals.md against the source tree.

The section "## Code map" names files and functions as `path: Name, Name` (the path from the top
of the repository). Every such reference in the section must name a file that exists, and every
name must occur in that file as written, as a whole word. In the section's table every text in
backticks is such a reference or a name alone, which belongs to the file of the reference before
it in the same cell; every row must hold at least one reference, so that a row cannot lose its
names unnoticed.

Usage: code_map_check.py [REPOSITORY_ROOT [DOCUMENT]]
Exit status 0 when the map holds, 1 when something in it is stale (each fault is listed).
"""

import os
import re
import sys

SECTION = "## Code map"
REFERENCE = re.compile(r"^(?P<path>[A-Za-z0-9_.+-]+(?:/[A-Za-z0-9_.+-]+)+)(?:: (?P<names>.+))?$")
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)*$")
SPAN = re.compile(r"`([^`]+)`")


def section_lines(text):
    """The lines of the code map section with their line numbers, up to the next heading of its level."""
    lines = text.splitlines()
    start = None
    for i, line in enumerate(lines):
        if line.strip() == SECTION:
            start = i + 1
            break
    if start is None:
        return None
    result = []
    for i in range(start, len(lines)):
        if lines[i].startswith("## ") or lines[i].startswith("# "):
            break
        result.append((i + 1, lines[i]))
    return result


def table_rows(lines):
    """The data rows of the section's first table: (line number, cells)."""
    rows = []
    in_table = False
    for number, line in lines:
        if line.lstrip().startswith("|"):
            in_table = True
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if all(re.fullmatch(r":?-{3,}:?", c) for c in cells):
                continue  # the line under the header
            rows.append((number, cells))
        elif in_table:
            break
    return rows[1:]  # without the header row


def check_names(root, path, names, span, where, faults, cache):
    """Checks that every name of the comma-separated list names occurs in the file path."""
    full = os.path.join(root, path)
    if full not in cache:
        with open(full, encoding="utf-8", errors="replace") as f:
            cache[full] = f.read()
    source = cache[full]
    for name in (n.strip() for n in names.split(",")):
        if not NAME.match(name):
            faults.append(f"{where}: '{name}' in `{span}` is not a name")
        elif not re.search(r"(?<![A-Za-z0-9_])" + re.escape(name) + r"(?![A-Za-z0-9_])", source):
            faults.append(f"{where}: {path} has no {name}")


def check_reference(root, span, where, faults, cache):
    """Checks one `path: names` reference. Answers the path when span is a reference of an
    existing file, "" when it names a missing file, None when it is no reference at all."""
    match = REFERENCE.match(span)
    if not match:
        return None
    path = match.group("path")
    if not os.path.isfile(os.path.join(root, path)):
        faults.append(f"{where}: no file {path}")
        return ""
    if match.group("names") is not None:
        check_names(root, path, match.group("names"), span, where, faults, cache)
    return path


def check(root, document):
    faults = []
    with open(document, encoding="utf-8") as f:
        lines = section_lines(f.read())
    if lines is None:
        return [f"{document}: no section \"{SECTION}\""], 0
    rows = table_rows(lines)
    if not rows:
        return [f"{document}: the section \"{SECTION}\" holds no table rows"], 0

    cache = {}
    checked = 0
    table_lines = {number for number, _ in rows}
    for number, cells in rows:
        where = f"{document}:{number} ({cells[0]})"
        found = 0
        for cell in cells[1:]:
            current = None  # the file of the last reference in this cell
            for span in SPAN.findall(cell):
                path = check_reference(root, span, where, faults, cache)
                if path is not None:
                    current = path
                    found += 1
                elif not NAME.match(span):
                    faults.append(f"{where}: `{span}` is neither `path: Name, Name` nor a name")
                elif current is None:
                    faults.append(f"{where}: `{span}` follows no file in its cell")
                elif current:
                    check_names(root, current, span, span, where, faults, cache)
                    found += 1
        if found == 0:
            faults.append(f"{where}: the row names no file")
        checked += found
    # References in the text around the table are checked too (a code span may run over a line
    # break); other code spans there are left alone.
    prose = "\n".join(line for number, line in lines if number not in table_lines)
    for span in SPAN.findall(prose):
        if check_reference(root, " ".join(span.split()), f"{document} ({SECTION}, text)", faults, cache) is not None:
            checked += 1
    return faults, checked


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    document = argv[2] if len(argv) > 2 else os.path.join(root, "docs", "internals.md")
    faults, checked = check(root, document)
    if faults:
        print("The code map is stale:")
        for fault in faults:
            print("  " + fault)
        return 1
    print(f"Code map: {checked} references checked.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
