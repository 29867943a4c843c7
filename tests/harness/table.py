"""Reading and checking the end-to-end tables shared by list_cases.py and run_case.py."""

import json
import os
import re

NAME_RE = re.compile(r"^[A-Za-z0-9_]+$")
DEFAULT_TIMEOUT = 60

TABLE_KEYS = {"driver", "cases", "comment"}
ROW_KEYS = {
    "name", "driver", "args", "files", "big_files", "stdin", "env", "exit",
    "stderr", "stderr_contains", "stdout", "written", "absent", "tty", "timeout", "comment",
    "piped_stdin", "max_rss_mib", "heavy",
}
PIPED_KEYS = {"prefix", "repeat", "count", "suffix", "endless"}
BIG_FILE_KEYS = {"prefix", "repeat", "count", "suffix"}


class TableError(Exception):
    pass


def table_name(path):
    return os.path.splitext(os.path.basename(path))[0]


def _is_str_map(value):
    return isinstance(value, dict) and all(isinstance(k, str) and isinstance(v, str) for k, v in value.items())


def _check_rel_path(row, name):
    if not name or os.path.isabs(name) or ".." in name.split("/"):
        raise TableError("row %s: file name %r must be a relative path inside the case directory" % (row, name))


def _check_row(row, default_driver):
    if not isinstance(row, dict):
        raise TableError("every entry of \"cases\" must be an object")
    name = row.get("name")
    if not isinstance(name, str) or not NAME_RE.match(name):
        raise TableError("row name %r must match [A-Za-z0-9_]+" % (name,))
    unknown = set(row) - ROW_KEYS
    if unknown:
        raise TableError("row %s: unknown keys %s" % (name, ", ".join(sorted(unknown))))
    driver = row.get("driver", default_driver)
    if not isinstance(driver, str) or not NAME_RE.match(driver):
        raise TableError("row %s: no driver (set \"driver\" in the table or the row)" % name)
    if not isinstance(row.get("exit"), int) or isinstance(row.get("exit"), bool):
        raise TableError("row %s: \"exit\" (an integer) is required" % name)
    args = row.get("args", [])
    if not isinstance(args, list) or not all(isinstance(a, str) for a in args):
        raise TableError("row %s: \"args\" must be a list of strings" % name)
    for key in ("files", "written", "env"):
        if key in row and not _is_str_map(row[key]):
            raise TableError("row %s: \"%s\" must map names to strings" % (name, key))
    for key in ("stdin", "stderr"):
        if key in row and not isinstance(row[key], str):
            raise TableError("row %s: \"%s\" must be a string" % (name, key))
    contains = row.get("stderr_contains", "")
    if not isinstance(contains, str) and not (isinstance(contains, list) and all(isinstance(c, str) for c in contains)):
        raise TableError("row %s: \"stderr_contains\" must be a string or a list of strings" % name)
    if "stdout" in row and row["stdout"] is not None and not isinstance(row["stdout"], str):
        raise TableError("row %s: \"stdout\" must be a string or null" % name)
    absent = row.get("absent", [])
    if not isinstance(absent, list) or not all(isinstance(a, str) for a in absent):
        raise TableError("row %s: \"absent\" must be a list of names" % name)
    big = row.get("big_files", {})
    if not isinstance(big, dict):
        raise TableError("row %s: \"big_files\" must be an object" % name)
    for file_name, layout in big.items():
        if not isinstance(layout, dict) or set(layout) - BIG_FILE_KEYS or not isinstance(layout.get("repeat"), str) \
                or not isinstance(layout.get("count"), int) or layout["count"] < 0 \
                or not all(isinstance(layout.get(k, ""), str) for k in ("prefix", "suffix")):
            raise TableError("row %s: big file %r needs {\"repeat\": text, \"count\": n >= 0} "
                             "and optionally \"prefix\" and \"suffix\"" % (name, file_name))
    for file_name in list(row.get("files", {})) + list(big) + list(row.get("written", {})) + absent:
        _check_rel_path(name, file_name)
    piped = row.get("piped_stdin")
    if piped is not None:
        if "stdin" in row or row.get("tty", False):
            raise TableError("row %s: \"piped_stdin\" excludes \"stdin\" and \"tty\"" % name)
        endless = piped.get("endless", False) if isinstance(piped, dict) else None
        if not isinstance(piped, dict) or set(piped) - PIPED_KEYS or not isinstance(piped.get("repeat"), str) \
                or not piped["repeat"] or not isinstance(endless, bool) \
                or (not endless and (not isinstance(piped.get("count"), int) or piped["count"] < 0)) \
                or (endless and ("count" in piped or "suffix" in piped)) \
                or not all(isinstance(piped.get(k, ""), str) for k in ("prefix", "suffix")):
            raise TableError("row %s: \"piped_stdin\" needs {\"repeat\": text, \"count\": n >= 0} or "
                             "{\"repeat\": text, \"endless\": true}, and optionally \"prefix\" (and "
                             "\"suffix\" when counted)" % name)
    rss = row.get("max_rss_mib")
    if rss is not None and (not isinstance(rss, int) or isinstance(rss, bool) or rss <= 0):
        raise TableError("row %s: \"max_rss_mib\" must be a positive integer" % name)
    if not isinstance(row.get("heavy", False), bool):
        raise TableError("row %s: \"heavy\" must be true or false" % name)
    if not isinstance(row.get("tty", False), bool):
        raise TableError("row %s: \"tty\" must be true or false" % name)
    timeout = row.get("timeout", DEFAULT_TIMEOUT)
    if not isinstance(timeout, (int, float)) or isinstance(timeout, bool) or timeout <= 0:
        raise TableError("row %s: \"timeout\" must be a positive number of seconds" % name)
    return name, driver, timeout


def contained(row):
    """The texts stderr must contain, as a list."""
    value = row.get("stderr_contains", [])
    return [value] if isinstance(value, str) else value


def load(path):
    """Returns the rows of a table as (name, driver, timeout, row), or raises TableError."""
    if not NAME_RE.match(table_name(path)):
        raise TableError("table file name %r must match [A-Za-z0-9_]+.json" % os.path.basename(path))
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        raise TableError("cannot read %s: %s" % (path, e))
    if not isinstance(data, dict) or not isinstance(data.get("cases"), list):
        raise TableError("a table is an object with a \"cases\" list")
    unknown = set(data) - TABLE_KEYS
    if unknown:
        raise TableError("unknown table keys %s" % ", ".join(sorted(unknown)))
    rows = []
    seen = set()
    for row in data["cases"]:
        name, driver, timeout = _check_row(row, data.get("driver"))
        if name in seen:
            raise TableError("row name %s appears twice" % name)
        seen.add(name)
        rows.append((name, driver, timeout, row))
    return rows
