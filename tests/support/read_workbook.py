#!/usr/bin/python3
"""Reads a workbook with olefile and xlrd and prints what the tests check, as JSON.

usage: read_workbook.py FILE [ROW,COL ...]
The listed cells are printed in full; every column gets a count of its cells
by type and the sum of its number cells.
"""
import io
import os
import json
import sys

import olefile
import xlrd


def sector_map(ole, path):
    """Follows the workbook's chain and checks that every sector of the file
    is accounted for: the directory, a SAT or MSAT sector, or the stream."""
    size = os.path.getsize(path)
    sectors = (size - 512) // 512
    fat = ole.fat
    start = ole.direntries[ole._find("Workbook")].isectStart
    chain, seen, error = [], set(), ""
    s = start
    while s != olefile.ENDOFCHAIN:
        if s in seen or s >= sectors:
            error = "bad link to sector %d" % s
            break
        seen.add(s)
        chain.append(s)
        s = fat[s]
    special = {olefile.FATSECT: 0, olefile.DIFSECT: 0}
    accounted = set(chain)
    if fat[1] == olefile.ENDOFCHAIN:
        accounted.add(1)
    for i in range(sectors):
        if fat[i] in special:
            special[fat[i]] += 1
            accounted.add(i)
    return {
        "file_size": size,
        "chain_start": start,
        "chain_length": len(chain),
        "chain_error": error,
        "sat_marked": special[olefile.FATSECT],
        "msat_marked": special[olefile.DIFSECT],
        "unaccounted": len([i for i in range(sectors) if i not in accounted]),
    }


def main():
    path = sys.argv[1]
    out = {}

    # Strict: any incorrect structure in the compound file raises.
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    out["streams"] = ole.listdir(streams=True, storages=True)
    out["workbook_size"] = ole.get_size("Workbook")
    out["root_start"] = ole.root.isectStart
    out["root_size"] = ole.root.size
    out["sat_sectors"] = ole.num_fat_sectors
    out["msat_sectors"] = ole.num_difat_sectors
    out.update(sector_map(ole, path))
    ole.close()

    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log, verbosity=0)
    out["xlrd_log"] = log.getvalue()
    out["sheets"] = book.sheet_names()
    out["codepage"] = book.codepage
    sheet = book.sheet_by_index(0)
    out["nrows"] = sheet.nrows
    out["ncols"] = sheet.ncols
    xf21 = book.xf_list[21]
    out["xf21_format"] = book.format_map[xf21.format_key].format_str
    out["xf21_is_date"] = book.format_map[xf21.format_key].type == xlrd.formatting.FDT
    out["xf15_format"] = book.xf_list[15].format_key

    cells = {}
    for spec in sys.argv[2:]:
        r, c = (int(x) for x in spec.split(","))
        if r >= sheet.nrows or c >= sheet.ncols:
            cells[spec] = {"type": xlrd.XL_CELL_EMPTY}
            continue
        cell = sheet.cell(r, c)
        item = {"type": cell.ctype, "value": cell.value, "xf": cell.xf_index}
        if cell.ctype == xlrd.XL_CELL_DATE:
            item["datetime"] = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode).isoformat()
        cells[spec] = item
    out["cells"] = cells

    columns = []
    for c in range(sheet.ncols):
        counts = {}
        total = 0.0
        for ctype, value in zip(sheet.col_types(c), sheet.col_values(c)):
            if ctype == xlrd.XL_CELL_EMPTY:
                continue
            counts[str(ctype)] = counts.get(str(ctype), 0) + 1
            if ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                total += value
        columns.append({"counts": counts, "sum": total})
    out["columns"] = columns
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
