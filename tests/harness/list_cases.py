#!/usr/bin/env python3
"""Lists the rows of the given tables for CMake, one line per row: table|row|driver|timeout|heavy
(heavy is "heavy" for a row marked heavy, else empty).

A table that cannot be read is listed as the single line table|!invalid||0 so that
it turns into one failing test instead of breaking everyone's configure step.
"""

import math
import sys

import table


def main(paths):
    for path in sorted(paths):
        name = table.table_name(path)
        try:
            rows = table.load(path)
        except table.TableError:
            print("%s|!invalid||0|" % name)
            continue
        for row_name, driver, timeout, row in rows:
            print("%s|%s|%s|%d|%s" % (name, row_name, driver, math.ceil(timeout), "heavy" if row.get("heavy") else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
