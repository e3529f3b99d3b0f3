#!/usr/bin/env python3
"""Reads a keshist listing in CSV or JSON with Python's own parsers and
checks it against the same listing as a table: the same rows, the same
values, names as UTF-8.

    check_listing.py csv|json LISTING TABLE
"""
import csv
import json
import sys


def table_rows(path):
    """The table's rows as lists of cells: columns are split at runs of
    two blanks; a name (the last column) may hold single blanks."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")[1:-1]
    return [[cell.strip() for cell in line.split("  ") if cell.strip()] for line in lines]


def main():
    kind, listing, table = sys.argv[1:4]
    with open(listing, encoding="utf-8", newline="") as f:
        if kind == "csv":
            text = f.read()
            assert text.endswith("\r\n"), "a CSV record does not end with CR LF"
            records = list(csv.reader(text.splitlines(keepends=True)))
            keys, values = records[0], records[1:]
        else:
            objects = json.load(f)
            assert isinstance(objects, list), "JSON is not an array"
            keys = list(objects[0].keys()) if objects else []
            values = [[str(o[k]) for k in keys] for o in objects]
            for o in objects:
                for k in keys:
                    if k not in ("period", "name", "file"):
                        assert isinstance(o[k], int), f"{k} is not a number"
    expected = table_rows(table)
    assert len(values) == len(expected), f"{len(values)} rows, the table has {len(expected)}"
    for got, want in zip(values, expected):
        assert [v.strip() for v in got] == want, f"{got} != {want}"
    return 0


if __name__ == "__main__":
    sys.exit(main())
