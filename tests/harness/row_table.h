/*
 * Turns a JSON test table into a list of typed Row values. loadTable checks the file name, parses
 * the whole file and checks the table-level keys; then withDefaults lays each entry over the
 * table's defaults, and readRow checks the merged object and converts it. Because merging comes
 * first, readRow cannot tell a default from a key the row wrote itself, so its rules bind the two
 * together. Failed checks go through fail, which throws TableError, so a caller gets the complete
 * list or none of it. The sets of permitted keys are constant, and no state is carried from one
 * load to the next.
 */
#pragma once
// An end-to-end table: its rows, checked against the row format of tests/README.md, with the
// table's defaults applied.

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "json_reader.h"

namespace rows {

// In seconds; applies when neither the row nor the table's defaults give "timeout".
constexpr double DEFAULT_TIMEOUT = 60;

// loadTable also rewraps JsonError as this type, so one catch covers both malformed JSON and a
// table that breaks the format.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using TextMap = std::vector<std::pair<std::string, std::string>>;

struct BigFile {
    // Unlike PipedInput, repeat may be the empty string here; readRow only insists that it is
    // present and that count is not negative.
    std::string prefix, repeat, suffix;
    long long count = 0;
};

// A standard input written through a pipe while the driver runs.
struct PipedInput {
    std::string prefix, repeat, suffix;
    long long count = 0;
    // When true, readRow has refused "count" and "suffix", so count is 0 and suffix is empty. Test
    // this flag before relying on count.
    bool endless = false;
};

// A FIFO made before the run, and the writer that opens it `after` seconds into the run.
struct Fifo {
    // Set by the presence of "content", not by its length: {"content": ""} still has a writer,
    // while {} has none and leaves the two fields below at their initial values.
    bool writer = false;
    std::string content;
    double after = 0;
};

// The initial values here are what an omitted key means, since readRow assigns a field only when
// its key is present. The maps are vectors of pairs so that they keep the order of the JSON
// members.
struct Row {
    std::string name, driver;
    std::vector<std::string> args;
    TextMap files, env, written;
    std::vector<std::pair<std::string, BigFile>> bigFiles;
    std::string stdinText;
    long long exit = 0;
    // Tells an omitted "stderr" (false) from an expected empty text (true, with stderrText empty).
    bool checkStderr = false;
    std::string stderrText;
    std::vector<std::string> stderrContains;
    // Works the other way round from checkStderr: omitting "stdout" leaves this true with an empty
    // stdoutText, and only an explicit null clears it.
    bool checkStdout = true;
    std::string stdoutText;
    std::vector<std::string> absent;
    bool tty = false;
    double timeout = DEFAULT_TIMEOUT;
    bool piped = false;
    PipedInput pipedStdin;
    long long maxRssMib = 0;  // 0: not checked
    bool heavy = false;
    TextMap symlinks;  // name -> target
    std::vector<std::pair<std::string, Fifo>> fifos;
    long long repeat = 1;
};

// Compares ASCII ranges directly, so the result does not depend on the locale. Dots, slashes and
// the empty string are refused.
inline bool isName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

inline std::string tableName(const std::string& path) {
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is the
    // base name.
    std::string base = path.substr(path.find_last_of('/') + 1);
    // "dir/cli.json" gives "cli". A bare ".json" is not longer than 5 characters and stays whole,
    // so isName later refuses it for its dot.
    return base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0 ? base.substr(0, base.size() - 5) : base;
}

namespace detail {

// "comment" is accepted here and in ROW_KEYS so that tables can carry notes; its value is not
// read.
const std::set<std::string> TABLE_KEYS = {"driver", "defaults", "cases", "comment"};
// readRow applies this set after merging, so a key added to DEFAULT_KEYS must be listed here too,
// or every row receiving that default is refused.
const std::set<std::string> ROW_KEYS = {
    "name",        "driver",          "args",   "files",    "big_files", "stdin", "env",     "exit",
    "stderr",      "stderr_contains", "stdout", "written",  "absent",    "tty",   "timeout", "comment",
    "piped_stdin", "max_rss_mib",     "heavy",  "symlinks", "fifos",     "repeat"};
// What a table may default: everything but what names a row or already has a table-level key.
const std::set<std::string> DEFAULT_KEYS = {"args",    "files",           "big_files",   "stdin",   "env",    "exit",
                                            "stderr",  "stderr_contains", "stdout",      "written", "absent", "tty",
                                            "timeout", "piped_stdin",     "max_rss_mib", "heavy"};
// Maps a row extends name by name rather than replaces.
const std::set<std::string> MERGED_KEYS = {"files", "big_files", "env", "written"};
const std::set<std::string> BIG_FILE_KEYS = {"prefix", "repeat", "count", "suffix"};
// This is the union of the counted and endless forms; readRow decides which keys may appear
// together.
const std::set<std::string> PIPED_KEYS = {"prefix", "repeat", "count", "suffix", "endless"};

// Being noreturn, it lets callers use a pointer straight after the check that it is not null, with
// no else branch.
[[noreturn]] inline void fail(const std::string& what) { throw TableError(what); }

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

inline std::string unknownKeys(const Json& object, const std::set<std::string>& known) {
    // The set sorts the names and drops repeats, so the message does not depend on member order:
    // "zeta" then "alpha" is reported as "alpha, zeta".
    std::set<std::string> unknown;
    for (const auto& m : object.members)
        if (!known.count(m.first)) unknown.insert(m.first);
    std::string out;
    for (const auto& k : unknown) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// Values must already be strings; a number or null is refused rather than converted. The row and
// key are passed in only to word the error.
inline TextMap textMap(const Json& v, const std::string& row, const std::string& key) {
    if (v.kind != Json::Object) fail("row " + row + ": \"" + key + "\" must map names to strings");
    TextMap out;
    for (const auto& m : v.members) {
        if (m.second.kind != Json::String) fail("row " + row + ": \"" + key + "\" must map names to strings");
        out.emplace_back(m.first, m.second.text);
    }
    return out;
}

// The caller supplies the full message, which serves both for a value that is not a list and for
// an item that is not a string.
inline std::vector<std::string> textList(const Json& v, const std::string& message) {
    if (v.kind != Json::Array) fail(message);
    std::vector<std::string> out;
    for (const auto& item : v.items) {
        if (item.kind != Json::String) fail(message);
        out.push_back(item.text);
    }
    return out;
}

// Judges the text alone and does not look at the disk. Only a whole component equal to ".." counts
// as a parent step: "a/../b" is refused although it would stay inside, while "a..b" passes.
inline void checkRelativePath(const std::string& row, const std::string& name) {
    bool parent = false;
    std::stringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');) parent = parent || part == "..";
    if (name.empty() || name[0] == '/' || parent)
        fail("row " + row + ": file name " + quoted(name) + " must be a relative path inside the case directory");
}

// The row's own members over the table's defaults; maps are merged name by name.
inline Json withDefaults(const Json& row, const Json* defaults) {
    if (!defaults) return row;
    Json merged = row;
    for (const auto& d : defaults->members) {
        // Looked up in row, not in merged, so the pointer stays valid while merged grows.
        const Json* own = row.find(d.first);
        if (!own) {
            merged.members.push_back(d);
            continue;
        }
        // If either side is not an object, the row's value stands unmerged, and readRow then
        // reports it if its kind is wrong.
        if (MERGED_KEYS.count(d.first) && own->kind == Json::Object && d.second.kind == Json::Object) {
            // Starts from the defaults and lets the row override: defaults {A: "1", B: "2"} with
            // row {B: "3", C: "4"} give A "1", B "3", C "4". A row can replace a default entry
            // this way but cannot remove one.
            Json map = d.second;
            for (const auto& m : own->members) {
                bool replaced = false;
                for (auto& e : map.members)
                    if (e.first == m.first) {
                        e.second = m.second;
                        replaced = true;
                    }
                if (!replaced) map.members.push_back(m);
            }
            for (auto& m : merged.members)
                if (m.first == d.first) m.second = std::move(map);
        }
    }
    return merged;
}

// Expects v with the defaults already merged; tableDriver may be null when the table names no
// driver. The name is checked first because later messages quote it.
inline Row readRow(const Json& v, const Json* tableDriver) {
    if (v.kind != Json::Object) fail("every entry of \"cases\" must be an object");
    const Json* name = v.find("name");
    if (!name || name->kind != Json::String || !isName(name->text))
        fail("row name " + (name && name->kind == Json::String ? quoted(name->text) : std::string("missing")) +
             " must match [A-Za-z0-9_]+");
    Row r;
    r.name = name->text;
    const std::string& n = r.name;
    std::string unknown = unknownKeys(v, ROW_KEYS);
    if (!unknown.empty()) fail("row " + n + ": unknown keys " + unknown);
    const Json* driver = v.find("driver");
    // The table's driver is used only when the row has no "driver" at all; a row value of the
    // wrong kind is an error, not a reason to fall back.
    if (!driver) driver = tableDriver;
    if (!driver || driver->kind != Json::String || !isName(driver->text))
        fail("row " + n + ": no driver (set \"driver\" in the table or the row)");
    r.driver = driver->text;
    const Json* exit = v.find("exit");
    // Required after merging, so a table default can supply it for all rows.
    if (!exit || !exit->isInteger()) fail("row " + n + ": \"exit\" (an integer) is required");
    r.exit = exit->integer;
    if (const Json* a = v.find("args")) r.args = textList(*a, "row " + n + ": \"args\" must be a list of strings");
    if (const Json* f = v.find("files")) r.files = textMap(*f, n, "files");
    if (const Json* w = v.find("written")) r.written = textMap(*w, n, "written");
    if (const Json* e = v.find("env")) r.env = textMap(*e, n, "env");
    if (const Json* s = v.find("stdin")) {
        if (s->kind != Json::String) fail("row " + n + ": \"stdin\" must be a string");
        r.stdinText = s->text;
    }
    if (const Json* s = v.find("stderr")) {
        if (s->kind != Json::String) fail("row " + n + ": \"stderr\" must be a string");
        r.checkStderr = true;
        r.stderrText = s->text;
    }
    if (const Json* c = v.find("stderr_contains")) {
        std::string message = "row " + n + ": \"stderr_contains\" must be a string or a list of strings";
        // A single string is shorthand for a list of one.
        if (c->kind == Json::String)
            r.stderrContains = {c->text};
        else
            r.stderrContains = textList(*c, message);
    }
    if (const Json* s = v.find("stdout")) {
        if (s->kind == Json::Null)
            r.checkStdout = false;
        else if (s->kind == Json::String)
            r.stdoutText = s->text;
        else
            fail("row " + n + ": \"stdout\" must be a string or null");
    }
    if (const Json* a = v.find("absent")) r.absent = textList(*a, "row " + n + ": \"absent\" must be a list of names");
    if (const Json* big = v.find("big_files")) {
        if (big->kind != Json::Object) fail("row " + n + ": \"big_files\" must be an object");
        for (const auto& m : big->members) {
            const Json& layout = m.second;
            bool ok = layout.kind == Json::Object;
            for (const auto& k : layout.members) ok = ok && BIG_FILE_KEYS.count(k.first);
            // Lookups are guarded by ok, so after a failed check the pointers are null and the
            // later conditions stop before using them. All layout faults thus share the one
            // message below.
            const Json* repeat = ok ? layout.find("repeat") : nullptr;
            const Json* count = ok ? layout.find("count") : nullptr;
            ok = ok && repeat && repeat->kind == Json::String && count && count->isInteger() && count->integer >= 0;
            BigFile b;
            for (const char* k : {"prefix", "suffix"}) {
                const Json* part = ok ? layout.find(k) : nullptr;
                if (part && part->kind != Json::String) ok = false;
                // The first letter tells the two keys apart, and the conditional yields the field
                // itself to assign to.
                if (ok && part) (k[0] == 'p' ? b.prefix : b.suffix) = part->text;
            }
            if (!ok)
                fail("row " + n + ": big file " + quoted(m.first) +
                     " needs {\"repeat\": text, \"count\": n >= 0} and optionally \"prefix\" and \"suffix\"");
            b.repeat = repeat->text;
            b.count = count->integer;
            r.bigFiles.emplace_back(m.first, b);
        }
    }
    // These names are paths in the case directory; the keys of "env" are not, so they are not
    // checked.
    for (const auto& f : r.files) checkRelativePath(n, f.first);
    for (const auto& f : r.bigFiles) checkRelativePath(n, f.first);
    for (const auto& f : r.written) checkRelativePath(n, f.first);
    for (const auto& f : r.absent) checkRelativePath(n, f);
    if (const Json* p = v.find("piped_stdin")) {
        const Json* tty = v.find("tty");
        // Defaults count here: a table-level "stdin" clashes with a row's "piped_stdin". "tty":
        // false is allowed. The kind is tested first because "tty" itself is validated only
        // further down.
        if (v.find("stdin") || (tty && tty->kind == Json::Bool && tty->boolean))
            fail("row " + n + ": \"piped_stdin\" excludes \"stdin\" and \"tty\"");
        bool ok = p->kind == Json::Object;
        for (const auto& k : p->members) ok = ok && PIPED_KEYS.count(k.first);
        const Json* repeat = ok ? p->find("repeat") : nullptr;
        const Json* endless = ok ? p->find("endless") : nullptr;
        const Json* count = ok ? p->find("count") : nullptr;
        // An empty repeat is refused, since an endless input would then have nothing to send.
        ok = ok && repeat && repeat->kind == Json::String && !repeat->text.empty() &&
             (!endless || endless->kind == Json::Bool);
        PipedInput in;
        in.endless = ok && endless && endless->boolean;
        // Endless input has no end, so "count" and "suffix" are errors with it. Otherwise "count"
        // is mandatory, even when "endless": false is written out.
        ok = ok && (in.endless ? !count && !p->find("suffix") : count && count->isInteger() && count->integer >= 0);
        for (const char* k : {"prefix", "suffix"}) {
            const Json* part = ok ? p->find(k) : nullptr;
            if (part && part->kind != Json::String) ok = false;
            if (ok && part) (k[0] == 'p' ? in.prefix : in.suffix) = part->text;
        }
        if (!ok)
            fail("row " + n +
                 ": \"piped_stdin\" needs {\"repeat\": text, \"count\": n >= 0} or {\"repeat\": text, \"endless\": "
                 "true}, and optionally \"prefix\" (and \"suffix\" when counted)");
        in.repeat = repeat->text;
        in.count = in.endless ? 0 : count->integer;
        r.piped = true;
        r.pipedStdin = in;
    }
    if (const Json* m = v.find("max_rss_mib")) {
        // Zero is refused because the field uses it for "not checked"; leaving the key out is how
        // a row goes without a limit.
        if (!m->isInteger() || m->integer <= 0) fail("row " + n + ": \"max_rss_mib\" must be a positive integer");
        r.maxRssMib = m->integer;
    }
    if (const Json* h = v.find("heavy")) {
        if (h->kind != Json::Bool) fail("row " + n + ": \"heavy\" must be true or false");
        r.heavy = h->boolean;
    }
    if (const Json* s = v.find("symlinks")) r.symlinks = textMap(*s, n, "symlinks");
    // Only the link's own name is checked; the target is kept as written.
    for (const auto& s : r.symlinks) checkRelativePath(n, s.first);
    if (const Json* f = v.find("fifos")) {
        if (f->kind != Json::Object) fail("row " + n + ": \"fifos\" must be an object");
        for (const auto& m : f->members) {
            const Json& w = m.second;
            bool ok = w.kind == Json::Object;
            for (const auto& k : w.members) ok = ok && (k.first == "content" || k.first == "after");
            const Json* content = ok ? w.find("content") : nullptr;
            const Json* after = ok ? w.find("after") : nullptr;
            // "after" delays the writer, so it needs "content": {"after": 1} alone is refused,
            // while {"content": "x"} opens with a delay of 0.
            ok = ok && (!content || content->kind == Json::String) &&
                 (!after || (after->kind == Json::Number && after->number >= 0 && content));
            if (!ok)
                fail("row " + n + ": FIFO " + quoted(m.first) +
                     " needs {} (no writer) or {\"content\": text, \"after\": seconds >= 0 (optional)}");
            Fifo fifo;
            fifo.writer = content != nullptr;
            if (content) fifo.content = content->text;
            if (after) fifo.after = after->number;
            checkRelativePath(n, m.first);
            r.fifos.emplace_back(m.first, fifo);
        }
    }
    if (const Json* k = v.find("repeat")) {
        if (!k->isInteger() || k->integer < 1) fail("row " + n + ": \"repeat\" must be a positive integer");
        r.repeat = k->integer;
    }
    if (const Json* t = v.find("tty")) {
        if (t->kind != Json::Bool) fail("row " + n + ": \"tty\" must be true or false");
        r.tty = t->boolean;
    }
    if (const Json* t = v.find("timeout")) {
        // Written as !(x > 0) rather than x <= 0 so that a NaN would be refused too.
        if (t->kind != Json::Number || !(t->number > 0))
            fail("row " + n + ": \"timeout\" must be a positive number of seconds");
        r.timeout = t->number;
    }
    return r;
}

}  // namespace detail

// The rows of the table at path, in its order, or a TableError.
inline std::vector<Row> loadTable(const std::string& path) {
    using namespace detail;
    // tableName strips the extension, so isName sees only the stem; the suffix test is still
    // needed because a plain "cli" would pass isName. The size test comes before compare, as
    // size() - 5 would wrap on a shorter path.
    if (!isName(tableName(path)) || path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0)
        fail("table file name " + quoted(path.substr(path.find_last_of('/') + 1)) + " must match [A-Za-z0-9_]+.json");
    // Binary mode keeps line endings as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    Json data;
    try {
        data = parseJson(text.str());
    } catch (const JsonError& e) {
        fail("cannot read " + path + ": " + e.what());
    }
    // A document that is not an object leaves cases null and gets the same error as a missing
    // list.
    const Json* cases = data.kind == Json::Object ? data.find("cases") : nullptr;
    if (!cases || cases->kind != Json::Array) fail("a table is an object with a \"cases\" list");
    std::string unknown = unknownKeys(data, TABLE_KEYS);
    if (!unknown.empty()) fail("unknown table keys " + unknown);
    const Json* defaults = data.find("defaults");
    if (defaults) {
        if (defaults->kind != Json::Object) fail("\"defaults\" must be an object of row keys");
        // Only the key names are checked here; the values are checked by readRow once merged into
        // a row.
        for (const auto& m : defaults->members)
            if (!DEFAULT_KEYS.count(m.first)) fail("\"defaults\" cannot hold \"" + m.first + "\"");
    }
    std::vector<Row> rows;
    std::set<std::string> seen;
    for (const auto& entry : cases->items) {
        if (entry.kind != Json::Object) fail("every entry of \"cases\" must be an object");
        // The merged object is a temporary; Row holds its own copies of the text, so nothing
        // points into it afterwards.
        Row r = readRow(withDefaults(entry, defaults), data.find("driver"));
        // insert reports false for a name already present, which keeps names unique within the
        // table.
        if (!seen.insert(r.name).second) fail("row name " + r.name + " appears twice");
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace rows
