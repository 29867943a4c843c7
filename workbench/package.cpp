/*
 * Reads a problem package from disk into one Package value: problem.yaml first, then the test
 * data, the validators, the submissions and the include folders. The reading steps share that
 * Package by reference; what is wrong goes into its faults and what is merely passed over into its
 * notices, so one reading can report many problems instead of stopping at the first. Settings
 * travel down the data folders by copy, each folder's file replacing the values it names. Beside
 * this stand language detection by file extension and a lighter listing of tests that reads no
 * settings at all.
 */
#include "package.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <yaml-cpp/yaml.h>

#include "testset.h"

namespace fs = std::filesystem;

namespace workbench {

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder. A path that is missing or
// cannot be examined gives false, not an error.
bool isDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegular(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The sizes are compared first: for a string shorter than the suffix the subtraction would wrap
// around and compare would throw.
bool hasSuffix(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Names in a folder, sorted, hidden ones left out.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep the iterator from throwing. A folder that cannot be opened gives
    // an empty list, and an error midway ends the loop with the names found so far.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string n = it->path().filename().string();
        if (!n.empty() && n[0] != '.') names.push_back(n);
    }
    // The system lists a folder in no fixed order; sorting gives groups, programs and notices the
    // same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the dot and takes the last one: "a/b.tar.gz" gives ".gz". A dot that belongs to a folder,
// as in "v1.2/run", or that is the first character of the string gives an empty extension.
std::string extensionOf(const std::string& file) {
    size_t dot = file.rfind('.');
    size_t slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0) return "";
    return file.substr(dot);
}

// Cuts off just what extensionOf returns, so "sol.py" gives "sol", a name without an extension
// comes back whole, and a folder part stays in front.
std::string stem(const std::string& file) {
    std::string e = extensionOf(file);
    return file.substr(0, file.size() - e.size());
}

std::vector<std::string> splitBlanks(const std::string& s) {
    std::vector<std::string> words;
    std::string w;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    // The last word usually has no blank after it, so it is still waiting in w when the loop ends.
    if (!w.empty()) words.push_back(w);
    return words;
}

// Reading YAML with every fault kept with its file and line.
class Reader {
public:
    // The file is given relative to the package root and serves twice: to open it, and to name it
    // in faults and notices.
    Reader(Package& p, std::string file) : p_(p), file_(std::move(file)) {}

    // False means that a fault has been recorded and the caller should give up on this file. True
    // promises a map, so callers can iterate over keys without a further check.
    bool load(YAML::Node& node) {
        try {
            node = YAML::LoadFile(p_.root + "/" + file_);
        } catch (const YAML::ParserException& e) {
            // yaml-cpp counts lines from 0, while a fault counts them from 1 and keeps 0 for "no
            // particular line".
            fault(e.mark.line + 1, "YAML error: " + e.msg);
            return false;
        } catch (const YAML::BadFile&) {
            fault(0, "cannot be read");
            return false;
        }
        // An empty file parses as null. It is turned into a map without keys, so that it means
        // "all defaults" and not a fault.
        if (node.IsNull()) node = YAML::Node(YAML::NodeType::Map);
        if (!node.IsMap()) {
            fault(line(node), "expected a map of keys");
            return false;
        }
        return true;
    }
    void fault(int line, const std::string& message) { p_.faults.push_back({file_, line, message}); }
    void notice(const std::string& message) { p_.notices.push_back(file_ + ": " + message); }
    // A key this reader does not know may be one of a format version it does not read:
    // named, never a failure.
    void unknownKey(const YAML::Node& key, const std::string& where) {
        p_.notices.push_back(file_ + ":" + std::to_string(line(key)) + ": key '" + key.Scalar() + "'" + where +
                             " is not read");
    }
    // The 0 for a node without a position is what PackageFault::text leaves out of the message.
    static int line(const YAML::Node& n) { return n.Mark().is_null() ? 0 : n.Mark().line + 1; }

    // On failure out is not touched, so a default the caller put there survives. A key with
    // nothing after it is null and not a scalar, and is therefore a fault too.
    bool text(const YAML::Node& n, const std::string& key, std::string& out) {
        if (!n.IsScalar()) {
            fault(line(n), key + ": expected a single value");
            return false;
        }
        out = n.Scalar();
        return true;
    }
    bool number(const YAML::Node& n, const std::string& key, double& out) {
        std::string s;
        if (!text(n, key, s)) return false;
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        // The whole text has to be a number: "1.5" passes, while "1.5s" leaves end on the s. The
        // empty string needs a test of its own, because there end already points at the terminator
        // although nothing was read.
        if (s.empty() || *end) {
            fault(line(n), key + ": expected a number, not '" + s + "'");
            return false;
        }
        return true;
    }
    // A list of words: a YAML list, or one string split on blanks.
    bool words(const YAML::Node& n, const std::string& key, std::vector<std::string>& out) {
        // Clearing first makes a list replace whatever was inherited in out instead of adding to
        // it. A key with a null value therefore leaves the list empty.
        out.clear();
        if (n.IsScalar()) {
            out = splitBlanks(n.Scalar());
            return true;
        }
        if (n.IsSequence()) {
            // Elements of a YAML list are taken whole, so this form can carry a word with blanks
            // in it, which the one-string form would split.
            for (const YAML::Node& w : n) {
                std::string s;
                if (!text(w, key, s)) return false;
                out.push_back(s);
            }
            return true;
        }
        if (n.IsNull()) return true;
        fault(line(n), key + ": expected a list");
        return false;
    }
    // A map gives arguments by validator name, anything else one list for all validators. The map
    // branch adds to byName and leaves the general list alone, so callers assign a fresh
    // ValidatorArgs before the call to drop inherited values.
    bool validatorArgs(const YAML::Node& n, const std::string& key, ValidatorArgs& out) {
        if (n.IsMap()) {
            for (const auto& kv : n) {
                std::vector<std::string> w;
                if (!words(kv.second, key, w)) return false;
                out.byName[kv.first.Scalar()] = w;
            }
            return true;
        }
        out.byName.clear();
        return words(n, key, out.all);
    }

private:
    // Borrowed, not owned: the Package has to outlive the Reader, which writes its findings into
    // it.
    Package& p_;
    std::string file_;
};

// What one folder's settings file gave. Subfolders inherit the settings member alone; scores,
// aggregation and require_pass stay with the folder. The has flags tell a given value from an
// untouched default, because the callers do not all choose the same default.
struct FolderConfig {
    DataSettings settings;
    // An unbounded score sets hasMax as well, so that readSecretGroups does not count the group
    // among those that share the points left over.
    bool hasMax = false, unbounded = false;
    double maxScore = 0;
    bool hasAggregation = false;
    Aggregation aggregation = Aggregation::PassFail;
    std::vector<std::string> requirePass;
};

// A key of a 2025-09 group settings file; false when it is none of them.
bool readCurrentGroupKey(Reader& r, const std::string& key, const YAML::Node& v, FolderConfig& c) {
    // The result says whether the key is known, not whether its value was good. A bad value has
    // already been recorded as a fault, and returning false would add a misleading notice that the
    // key is not read.
    if (key == "max_score") {
        std::string s;
        if (!r.text(v, key, s)) return true;
        // The word has to be tested before the text is tried as a number, which would refuse it.
        if (s == "unbounded") {
            c.unbounded = true;
            c.hasMax = true;
        } else if (r.number(v, key, c.maxScore)) {
            c.hasMax = true;
        }
    } else if (key == "score_aggregation") {
        std::string s;
        if (r.text(v, key, s) && !parseAggregation(s, c.aggregation))
            r.fault(Reader::line(v), "score_aggregation: '" + s + "' is none of pass-fail, sum, min");
        else
            c.hasAggregation = true;
    } else if (key == "require_pass") {
        r.words(v, key, c.requirePass);
    } else if (key == "args") {
        r.words(v, key, c.settings.args);
    } else if (key == "input_validator_args") {
        // A fresh value first: what is given here replaces the inherited arguments entirely, those
        // by validator name included.
        c.settings.inputValidatorArgs = ValidatorArgs();
        r.validatorArgs(v, key, c.settings.inputValidatorArgs);
    } else if (key == "output_validator_args") {
        r.words(v, key, c.settings.outputValidatorArgs);
    } else {
        return false;
    }
    return true;
}

// A key of a legacy or 2023-07 testdata.yaml; false when it is none of them.
bool readOlderGroupKey(Reader& r, const std::string& key, const YAML::Node& v, FolderConfig& c) {
    // The older keys land in the same fields as the current ones, so the code that collects tests
    // need not know which generation it is reading.
    if (key == "input_validator_flags") {
        c.settings.inputValidatorArgs = ValidatorArgs();
        r.validatorArgs(v, key, c.settings.inputValidatorArgs);
    } else if (key == "output_validator_flags") {
        r.words(v, key, c.settings.outputValidatorArgs);
    } else if (key == "accept_score") {
        r.number(v, key, c.settings.acceptScore);
    } else if (key == "reject_score") {
        r.number(v, key, c.settings.rejectScore);
    } else if (key == "grader_flags") {
        std::vector<std::string> flags;
        r.words(v, key, flags);
        // The flags are taken in order, so when both min and sum appear the later one decides.
        for (const std::string& f : flags) {
            if (f == "min") {
                c.aggregation = Aggregation::Min;
                c.hasAggregation = true;
            } else if (f == "sum") {
                c.aggregation = Aggregation::Sum;
                c.hasAggregation = true;
            } else if (f != "ignore_sample" && f != "first_error" && f != "accept_if_any_accepted") {
                r.notice("grader flag '" + f + "' is not supported");
            }
        }
    } else if (key == "on_reject" || key == "range") {
        // The runs judge every test; the verdict is the first that failed either way.
    } else {
        return false;
    }
    return true;
}

// Reads the settings file of a data folder over the settings inherited from above.
FolderConfig readFolderConfig(Package& p, const std::string& relDir, const DataSettings& inherited) {
    FolderConfig c;
    // Starting from the parent's settings means that a missing file, a file that does not parse
    // and a key that is not given all leave the inherited value standing.
    c.settings = inherited;
    bool current = p.generation == Generation::Current2025;
    std::string own = current ? "test_group.yaml" : "testdata.yaml";
    std::string other = current ? "testdata.yaml" : "test_group.yaml";
    // A settings file under the name used by the other generations is reported, because its values
    // would otherwise be dropped without a word.
    if (isRegular(p.root + "/" + relDir + "/" + other))
        p.notices.push_back(relDir + "/" + other + ": not read in this format version (it reads " + own + ")");
    std::string file = relDir + "/" + own;
    // Tested before loading, since the file is optional and the Reader would record a missing one
    // as a fault.
    if (!isRegular(p.root + "/" + file)) return c;
    Reader r(p, file);
    YAML::Node y;
    if (!r.load(y)) return c;
    for (const auto& kv : y) {
        std::string key = kv.first.Scalar();
        bool read = current ? readCurrentGroupKey(r, key, kv.second, c) : readOlderGroupKey(r, key, kv.second, c);
        if (!read) r.unknownKey(kv.first, " of the " + std::string(generationName(p.generation)) + " format");
    }
    return c;
}

// The keys of one test's own file laid over s, which already holds the settings of its folder.
// Each list given here replaces the folder's list.
void readTestYaml(Package& p, const std::string& rel, DataSettings& s) {
    Reader r(p, rel);
    YAML::Node y;
    if (!r.load(y)) return;
    for (const auto& kv : y) {
        std::string key = kv.first.Scalar();
        if (key == "args") {
            r.words(kv.second, key, s.args);
        } else if (key == "input_validator_args") {
            s.inputValidatorArgs = ValidatorArgs();
            r.validatorArgs(kv.second, key, s.inputValidatorArgs);
        } else if (key == "output_validator_args") {
            r.words(kv.second, key, s.outputValidatorArgs);
        } else if (key != "hint" && key != "description" && key != "full_feedback") {
            // hint, description and full_feedback are known to the format but change nothing here,
            // so they pass without this notice.
            r.unknownKey(kv.first, "");
        }
    }
}

// Every test case under relDir (recursively), named by its path under data/.
void collectTests(Package& p, const std::string& relDir, const std::string& group, const DataSettings& settings,
                  bool needAnswer, std::vector<PackageTest>& out) {
    // The group stays fixed down the recursion while the settings are refined at each level: a
    // test in data/secret/g1/deep/ belongs to secret/g1 but also follows the settings file of
    // deep.
    std::string dir = p.root + "/" + relDir;
    std::vector<std::string> names = entries(dir);
    // Companions such as the .ans file are looked up in this set of names, which spares a file
    // system call for each of them.
    std::set<std::string> present(names.begin(), names.end());
    for (const std::string& n : names) {
        std::string rel = relDir + "/" + n;
        if (isDir(dir + "/" + n)) {
            FolderConfig sub = readFolderConfig(p, rel, settings);
            // Just the settings of the subfolder go on. A score or an aggregation written below
            // the group's own folder does not reach the group.
            collectTests(p, rel, group, sub.settings, needAnswer, out);
            continue;
        }
        if (!hasSuffix(n, ".in")) {
            std::string base = stem(n), ext = extensionOf(n);
            // A companion without its input points to a misnamed or forgotten .in and is a fault;
            // files with other extensions are passed over. An .interaction under data/sample may
            // stand alone, since a sample dialogue needs no input file.
            if ((ext == ".ans" || ext == ".out" || ext == ".interaction") && !present.count(base + ".in") &&
                !(ext == ".interaction" && relDir.rfind("data/sample", 0) == 0))
                p.faults.push_back({rel, 0, "no " + base + ".in beside it"});
            continue;
        }
        PackageTest t;
        std::string base = n.substr(0, n.size() - 3);
        // For example data/secret/g1/01.in becomes secret/g1/01. The cut counts on relDir
        // beginning with "data/", which holds for all the calls in this file.
        t.name = rel.substr(5, rel.size() - 5 - 3);  // without "data/" and ".in"
        t.group = group;
        t.input = dir + "/" + n;
        // A companion that is not there leaves its field empty, and an empty path is how later
        // code tells that the file is missing.
        if (present.count(base + ".ans")) t.answer = dir + "/" + base + ".ans";
        if (present.count(base + ".interaction")) t.interaction = dir + "/" + base + ".interaction";
        if (present.count(base + ".out")) t.output = dir + "/" + base + ".out";
        // A copy for this test, made before its own YAML file is read, so that the file changes
        // this test and not its neighbours.
        t.settings = settings;
        if (present.count(base + ".yaml")) readTestYaml(p, relDir + "/" + base + ".yaml", t.settings);
        // needAnswer is false for interactive and multi-pass problems and for invalid inputs,
        // whose tests may come without an answer.
        if (needAnswer && t.answer.empty()) {
            p.faults.push_back({rel, 0, "has no answer: " + base + ".ans is missing"});
            continue;  // no run could be judged
        }
        out.push_back(t);
    }
}

// Compares whole names as plain text, so secret/10 comes before secret/2. It is needed after
// collectTests, which orders each folder by itself but not the names across folder levels.
void sortByName(std::vector<PackageTest>& tests) {
    std::stable_sort(tests.begin(), tests.end(),
                     [](const PackageTest& a, const PackageTest& b) { return a.name < b.name; });
}

// The test cases of a folder that is itself a group, in name order, added to the package and the group.
void addFolderTests(Package& p, const std::string& relDir, const DataSettings& settings, PackageGroup& g) {
    std::vector<PackageTest> tests;
    // Whether an answer is required follows from flags that problem.yaml sets, so that file has to
    // be read before any test is collected.
    collectTests(p, relDir, g.name, settings, !p.interactive && !p.multiPass, tests);
    sortByName(tests);
    for (PackageTest& t : tests) {
        // The size before the push is the index the test is about to get. Groups refer to tests by
        // these indices, so p.tests must not be reordered or thinned out afterwards.
        g.tests.push_back(p.tests.size());
        p.tests.push_back(t);
    }
}

void readFormatVersion(Package& p, Reader& r, const YAML::Node& y) {
    // Without the key the generation keeps the value it has in a fresh Package.
    if (!y["problem_format_version"]) return;
    std::string v;
    r.text(y["problem_format_version"], "problem_format_version", v);
    if (v == "2023-07-draft" || v == "2023-07") {
        p.generation = Generation::Draft2023;
    } else if (v == "2025-09") {
        p.generation = Generation::Current2025;
    } else if (v == "legacy") {
        p.generation = Generation::Legacy;
    } else {
        // An unknown version is a fault, yet the reading goes on under the generation already set,
        // so that the rest of the package is still examined.
        r.fault(Reader::line(y["problem_format_version"]),
                "unknown problem_format_version '" + v + "' (legacy, 2023-07-draft, 2025-09)");
    }
}

void readName(Package& p, const YAML::Node& y) {
    const YAML::Node n = y["name"];
    // Without a usable name the folder's name, which readPackage put there beforehand, stays.
    if (!n) return;
    if (n.IsScalar()) {
        p.name = n.Scalar();
    } else if (n.IsMap() && n.size() > 0) {
        // A map holds the name in several languages: English is taken when present, else the first
        // one listed.
        p.name = n["en"] ? n["en"].as<std::string>() : n.begin()->second.as<std::string>();
    }
}

// Legacy: `type` says pass-fail or scoring, `validation` the kind of output validator.
void readLegacyType(Package& p, Reader& r, const YAML::Node& y) {
    // The defaults for both keys stand when the key is absent, so an empty legacy problem.yaml
    // means a pass-fail problem with the default validation.
    std::string type = "pass-fail";
    if (y["type"] && r.text(y["type"], "type", type)) {
        if (type == "scoring")
            p.scoring = true;
        else if (type != "pass-fail")
            r.fault(Reader::line(y["type"]), "unknown type '" + type + "' (pass-fail, scoring)");
    }
    std::string validation = "default";
    if (y["validation"]) r.text(y["validation"], "validation", validation);
    std::vector<std::string> words = splitBlanks(validation);
    // The test for no words guards words[0]: a validation made of blanks splits into nothing and
    // is refused here.
    if (words.empty() || (words[0] != "default" && words[0] != "custom")) {
        r.fault(Reader::line(y["validation"]), "validation: '" + validation + "' is neither default nor custom");
    } else {
        p.customOutputValidator = words[0] == "custom";
        // The words after the first refine the kind of validation: "custom interactive score" sets
        // customOutputValidator, interactive and scoring together.
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "interactive") {
                p.interactive = true;
            } else if (words[i] == "score") {
                p.scoring = true;
            } else {
                r.fault(Reader::line(y["validation"]), "validation: unknown word '" + words[i] + "'");
            }
        }
    }
    if (y["validator_flags"]) r.words(y["validator_flags"], "validator_flags", p.validatorFlags);
}

void readType(Package& p, Reader& r, const YAML::Node& y) {
    // The default applies when the key is absent. A given value may be a YAML list or one string,
    // so "scoring interactive" is read as two types.
    std::vector<std::string> types{"pass-fail"};
    if (y["type"]) r.words(y["type"], "type", types);
    for (const std::string& t : types) {
        // Pass-fail is simply the absence of the scoring flag, so there is nothing to set; the
        // branch keeps the word from being reported as unknown.
        if (t == "pass-fail") {
        } else if (t == "scoring") {
            p.scoring = true;
        } else if (t == "interactive") {
            p.interactive = true;
        } else if (t == "multi-pass") {
            p.multiPass = true;
        } else {
            r.fault(Reader::line(y["type"]), "unknown type '" + t + "' (pass-fail, scoring, interactive, multi-pass)");
        }
    }
    // Checked after the loop, because the two words may come in either order and p.scoring is
    // settled only then.
    if (std::count(types.begin(), types.end(), "pass-fail") && p.scoring)
        r.fault(Reader::line(y["type"]), "type: pass-fail cannot be combined with scoring");
    if (y["validation"]) r.fault(Reader::line(y["validation"]), "'validation' is legacy; this version has 'type'");
}

void readTimeMultipliers(Package& p, Reader& r, const YAML::Node& v) {
    if (!v.IsMap()) {
        r.fault(Reader::line(v), "time_multipliers: expected a map");
        return;
    }
    for (const auto& m : v) {
        std::string mk = m.first.Scalar();
        if (mk == "ac_to_time_limit") {
            r.number(m.second, mk, p.timing.acToTimeLimit);
        } else if (mk == "time_limit_to_tle") {
            r.number(m.second, mk, p.timing.timeLimitToTle);
        } else {
            r.unknownKey(m.first, " in time_multipliers");
        }
    }
}

void readLimits(Package& p, Reader& r, const YAML::Node& limits) {
    if (!limits.IsMap()) {
        r.fault(Reader::line(limits), "limits: expected a map");
        return;
    }
    // Keys that belong to one generation fall through to the notice at the end in the others:
    // time_limit in a legacy package is named as not read and sets no limit.
    bool legacy = p.generation == Generation::Legacy;
    for (const auto& kv : limits) {
        std::string key = kv.first.Scalar();
        const YAML::Node& v = kv.second;
        double value = 0;
        if (key == "time_multipliers" && !legacy) {
            readTimeMultipliers(p, r, v);
        } else if (key == "time_limit" && !legacy) {
            if (r.number(v, key, value)) {
                // Only a limit above 0 counts as given. Zero or less is a fault, and the package
                // is then treated as one that states no limit of its own.
                p.timing.given = value > 0;
                p.timing.givenLimit = value;
                if (value <= 0) r.fault(Reader::line(v), "time_limit must be above 0");
            }
        } else if (key == "time_multiplier" && legacy) {
            r.number(v, key, p.timing.legacyMultiplier);
        } else if (key == "time_safety_margin" && legacy) {
            r.number(v, key, p.timing.legacySafetyMargin);
        } else if (key == "time_resolution") {
            // A value of zero or less is passed over and the resolution keeps its earlier value.
            if (r.number(v, key, value) && value > 0) p.timing.resolution = value;
        } else if (key == "memory") {
            r.number(v, key, p.memoryMb);
        } else if (key == "output") {
            r.number(v, key, p.outputMb);
        } else if (key == "validation_passes") {
            // Read like the other limits as a floating-point number and then cut to a whole one,
            // so 3.0 gives 3.
            if (r.number(v, key, value)) p.validationPasses = static_cast<int>(value);
        } else if (key == "code" || key == "compilation_time" || key == "compilation_memory" ||
                   key == "validation_time" || key == "validation_memory" || key == "validation_output") {
            // Limits of the judges' own machinery, not of a submission's run.
        } else {
            r.unknownKey(kv.first, " in limits of the " + std::string(generationName(p.generation)) + " format");
        }
    }
}

void readProblemYaml(Package& p) {
    Reader r(p, "problem.yaml");
    if (!isRegular(p.root + "/problem.yaml")) {
        // Reading this file stops here and the Package keeps its defaults. The caller still goes
        // on to the data and the programs, so their faults are reported along with this one.
        r.fault(0, "missing");
        return;
    }
    YAML::Node y;
    if (!r.load(y)) return;
    // The version has to be known before anything else in the file: it decides whether the type is
    // read the legacy way and which keys count under limits.
    readFormatVersion(p, r, y);
    p.timing.legacy = p.generation == Generation::Legacy;
    readName(p, y);
    if (p.timing.legacy)
        readLegacyType(p, r, y);
    else
        readType(p, r, y);
    if (const YAML::Node limits = y["limits"]) readLimits(p, r, limits);
    // What a package says about itself (credits, licence, languages...) needs no check; any
    // other key is named, so that a misspelt one is not ignored silently.
    static const std::set<std::string> known = {"problem_format_version",
                                                "type",
                                                "name",
                                                "uuid",
                                                "version",
                                                "credits",
                                                "author",
                                                "authors",
                                                "source",
                                                "source_url",
                                                "license",
                                                "rights_owner",
                                                "embargo_until",
                                                "limits",
                                                "keywords",
                                                "languages",
                                                "constants",
                                                "allow_file_writing",
                                                "validation",
                                                "validator_flags",
                                                "grading"};
    for (const auto& kv : y)
        if (!known.count(kv.first.Scalar())) r.unknownKey(kv.first, "");
}

// A file beside the programs that is none: README, notes, settings.
bool isNote(const std::string& file) {
    // README counts by how the name begins, so README.py is a note as well and is not taken for a
    // program.
    std::string ext = extensionOf(file);
    return file.rfind("README", 0) == 0 || ext == ".md" || ext == ".txt" || ext == ".yaml" || ext == ".json";
}

// rel is a path inside the package. When no language is recognised the program comes back with an
// empty language, and the caller decides whether that is a fault.
PackageProgram makeProgram(Package& p, const std::string& rel) {
    PackageProgram prog;
    prog.path = rel;
    prog.absolute = p.root + "/" + rel;
    // Everything after the last slash. Without a slash rfind gives npos, npos + 1 wraps to 0 and
    // the whole string is taken.
    std::string file = rel.substr(rel.rfind('/') + 1);
    prog.folder = isDir(prog.absolute);
    // A folder keeps its full name, because a dot in it starts no extension: the folder v1.2 stays
    // v1.2, while sol.cpp becomes sol.
    prog.name = prog.folder ? file : stem(file);
    std::vector<std::string> files, paths;
    if (prog.folder) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(prog.absolute, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file()) {
                files.push_back(it->path().filename().string());
                paths.push_back(it->path().string());
            }
        // A build or run file at the top of the folder settles the language as script before any
        // extension is counted, whatever sources lie beside it.
        if (isRegular(prog.absolute + "/build") || isRegular(prog.absolute + "/run")) {
            prog.language = "script";
            return prog;
        }
    } else {
        files.push_back(file);
        paths.push_back(prog.absolute);
    }
    prog.language = detectLanguage(files);
    // Old packages' Python 2 programs say so in their first line; python3 would fail them.
    if (prog.language == "python3")
        for (const std::string& path : paths) {
            std::string head = readHead(path, 200);
            // Just the first line is searched, so python2 in a comment further down does not
            // count. One such file is enough to turn a whole folder into Python 2.
            if (head.rfind("#!", 0) == 0 && head.substr(0, head.find('\n')).find("python2") != std::string::npos)
                prog.language = "python2";
        }
    return prog;
}

void readPrograms(Package& p) {
    // When the sole validators present are of a kind that cannot be run, this keeps the package
    // from also being blamed for having none.
    bool unsupportedValidators = false;  // named in a notice; the package is not at fault
    for (const char* dirName : {"input_validators", "input_format_validators"}) {
        std::string dir = dirName;
        if (!isDir(p.root + "/" + dir)) continue;
        if (dir == "input_format_validators" && p.generation != Generation::Legacy)
            p.notices.push_back("input_format_validators/: the legacy name, read as input_validators/");
        for (const std::string& n : entries(p.root + "/" + dir)) {
            std::string ext = extensionOf(n);
            if (ext == ".ctd" || ext == ".viva") {
                unsupportedValidators = true;
                p.notices.push_back(dir + "/" + n + ": " + ext.substr(1) +
                                    " validators are not supported; this validator was not run");
                continue;
            }
            if (isNote(n) || (ext == ".h" || ext == ".hpp" || ext == ".hh")) continue;  // helpers of the programs
            PackageProgram prog = makeProgram(p, dir + "/" + n);
            if (prog.language.empty())
                p.faults.push_back({prog.path, 0, "no known language for this input validator"});
            else
                p.inputValidators.push_back(prog);
        }
    }
    if (p.inputValidators.empty() && !unsupportedValidators)
        p.faults.push_back({"input_validators", 0, "no input validator"});

    // Candidates from both layouts: output_validator/ is one program as a whole, while each entry
    // of output_validators/ is a program of its own. A legacy package is searched in the second
    // place alone.
    std::vector<std::string> outputs;
    if (p.generation != Generation::Legacy && isDir(p.root + "/output_validator"))
        outputs.push_back("output_validator");
    if (isDir(p.root + "/output_validators")) {
        if (p.generation != Generation::Legacy)
            p.notices.push_back("output_validators/: the legacy layout, read as output_validator/");
        for (const std::string& n : entries(p.root + "/output_validators")) outputs.push_back("output_validators/" + n);
    }
    // The fault names the second candidate. The first is still read below, so the rest of the
    // package can be examined with it.
    if (outputs.size() > 1) p.faults.push_back({outputs[1], 0, "more than one output validator"});
    if (!outputs.empty()) {
        p.hasOutputValidator = true;
        p.outputValidator = makeProgram(p, outputs[0]);
        if (p.outputValidator.language.empty())
            p.faults.push_back({outputs[0], 0, "no known language for the output validator"});
    }
    // Interactive and multi-pass problems need a validator of their own in any generation; in a
    // legacy package the word custom in validation asks for one too.
    bool needsCustom = p.interactive || p.multiPass || (p.generation == Generation::Legacy && p.customOutputValidator);
    if (needsCustom && !p.hasOutputValidator)
        p.faults.push_back({"output_validator", 0, "this problem needs an output validator, and there is none"});
    if (p.generation == Generation::Legacy && !p.customOutputValidator && p.hasOutputValidator) {
        // outputs[0] exists here, because hasOutputValidator was set above from a list that was
        // not empty. Clearing the flag afterwards marks the validator as unused, though its
        // description stays in p.outputValidator.
        p.notices.push_back(outputs[0] + ": not used, problem.yaml asks for the default validation");
        p.hasOutputValidator = false;
    }
    for (const char* unsupported :
         {"static_validator", "input_visualizer", "output_visualizer", "visualizer", "graders", "answer_validators"})
        if (isDir(p.root + "/" + unsupported))
            p.notices.push_back(std::string(unsupported) + "/: not supported, not run");
}

// One entry of submissions.yaml, read once and given to every submission it names.
struct Entry {
    // What the entry asks without naming a test group. Each group pattern nested in the entry adds
    // one expectation of its own to scoped.
    Expectation top;
    std::vector<Expectation> scoped;
    // Empty stands for "not given", and applyEntry then leaves the submission's own value alone.
    std::string language, entrypoint, useForTimeLimit;
};

void readExpectationKeys(Reader& r, const YAML::Node& map, Expectation& e, Entry* entry, const std::string& where) {
    // Nesting goes one level deep: the keys under a group pattern are read with a null entry,
    // which switches off language, entrypoint, use_for_time_limit and further patterns. There they
    // end as unknown keys.
    for (const auto& kv : map) {
        std::string key = kv.first.Scalar();
        const YAML::Node& v = kv.second;
        if (key == "permitted" || key == "required") {
            std::vector<std::string> words;
            if (!r.words(v, key, words)) continue;
            // Both keys share the code below and differ only in the set they fill. A word that is
            // no verdict is a fault and is left out, while the other words of the list are kept.
            std::set<std::string>& target = key == "permitted" ? e.permitted : e.required;
            for (const std::string& w : words) {
                if (std::find(packageVerdicts().begin(), packageVerdicts().end(), w) == packageVerdicts().end())
                    r.fault(Reader::line(v), key + ": '" + w + "' is none of AC, WA, TLE, RTE");
                else
                    target.insert(w);
            }
        } else if (key == "score") {
            if (v.IsSequence() && v.size() != 2) {
                r.fault(Reader::line(v), "score: expected a number or a range of two, [low, high]");
            } else if (v.IsSequence()) {
                // The && stops at the first bad bound, and the score is asked for only when both
                // bounds were read.
                e.hasScore = r.number(v[0], key, e.scoreLow) && r.number(v[1], key, e.scoreHigh);
            } else if (r.number(v, key, e.scoreLow)) {
                // A single number is stored as a range of one point, so 40 becomes [40, 40] and
                // both forms can be compared alike.
                e.scoreHigh = e.scoreLow;
                e.hasScore = true;
            }
        } else if (key == "message") {
            r.text(v, key, e.message);
        } else if (entry && key == "language") {
            if (r.text(v, key, entry->language) && !knownLanguage(entry->language)) {
                r.fault(Reader::line(v), "unknown language '" + entry->language + "'");
                // Cleared after the fault, so that applyEntry keeps the detected language instead
                // of a code that no table knows.
                entry->language.clear();
            }
        } else if (entry && key == "entrypoint") {
            r.text(v, key, entry->entrypoint);
        } else if (entry && key == "use_for_time_limit") {
            std::string u;
            if (r.text(v, key, u)) {
                // The value is compared as text, so an unquoted false in the YAML file, which
                // arrives as the scalar "false", matches as well.
                if (u != "false" && u != "lower" && u != "upper")
                    r.fault(Reader::line(v), "use_for_time_limit: '" + u + "' is none of false, lower, upper");
                else
                    entry->useForTimeLimit = u;
            }
        } else if (entry && (key == "author" || key == "authors")) {
        } else if (entry && v.IsMap()) {
            // Any key left over whose value is a map is taken as a pattern for test groups. This
            // has to come after the named keys, or those would be read as patterns.
            std::string error = globError(key);
            if (!error.empty()) {
                r.fault(Reader::line(kv.first), "bad test-group pattern '" + key + "': " + error);
                continue;
            }
            Expectation scoped;
            scoped.scope = key;
            scoped.origin = e.origin + " " + key;
            readExpectationKeys(r, v, scoped, nullptr, where + " " + key);
            entry->scoped.push_back(scoped);
        } else {
            r.unknownKey(kv.first, " under " + where);
        }
    }
}

// Every program in a folder of submissions/, with its folder's default expectation.
void collectSubmissions(Package& p) {
    std::string dir = p.root + "/submissions";
    for (const std::string& folder : entries(dir)) {
        if (!isDir(dir + "/" + folder)) {
            // submissions.yaml has its own reader; any other file lying directly in submissions/
            // belongs to no folder and gets a notice.
            if (folder != "submissions.yaml")
                p.notices.push_back("submissions/" + folder + ": not in a folder, not run");
            continue;
        }
        Expectation folderDefault;
        // False for a folder name that stands for no verdict. Its submissions then start without
        // an expectation, and submissions.yaml is the one place left to give them one.
        bool hasDefault = folderExpectation(folder, folderDefault);
        for (const std::string& n : entries(dir + "/" + folder)) {
            if (isNote(n)) continue;
            PackageSubmission s;
            s.program = makeProgram(p, "submissions/" + folder + "/" + n);
            if (hasDefault) s.expectations.push_back(folderDefault);
            // The legacy limit comes from the accepted submissions alone.
            if (p.generation == Generation::Legacy && hasDefault && folder != "accepted" &&
                !folderDefault.permitted.count("TLE"))
                s.useForTimeLimit = "false";
            p.submissions.push_back(s);
        }
    }
}

void applyEntry(const Entry& entry, PackageSubmission& s) {
    const Expectation& top = entry.top;
    // An entry with just a score, a message or group patterns does not enter here, so the verdicts
    // the folder asks for stay in force beside it.
    if (!top.permitted.empty() || !top.required.empty()) {
        // Verdicts given here replace what the folder asks.
        s.expectations.erase(std::remove_if(s.expectations.begin(), s.expectations.end(),
                                            [](const Expectation& e) { return e.origin.rfind("the folder ", 0) == 0; }),
                             s.expectations.end());
    }
    // Added only when it asks for something: an empty expectation would hide the submission from
    // the search for unchecked folders in readSubmissions.
    if (!top.permitted.empty() || !top.required.empty() || top.hasScore || !top.message.empty())
        s.expectations.push_back(top);
    s.expectations.insert(s.expectations.end(), entry.scoped.begin(), entry.scoped.end());
    // Several entries may match one submission and are applied one after the other. For these
    // three values the last entry that gives one wins, whereas expectations pile up.
    if (!entry.language.empty()) s.program.language = entry.language;
    if (!entry.entrypoint.empty()) s.program.entrypoint = entry.entrypoint;
    if (!entry.useForTimeLimit.empty()) s.useForTimeLimit = entry.useForTimeLimit;
}

void readSubmissionsYaml(Package& p) {
    std::string yamlFile = "submissions/submissions.yaml";
    if (!isRegular(p.root + "/" + yamlFile)) return;
    if (p.generation != Generation::Current2025) {
        p.notices.push_back(yamlFile + ": read only in the 2025-09 format; ignored");
        return;
    }
    Reader r(p, yamlFile);
    YAML::Node y;
    if (!r.load(y)) return;
    for (const auto& kv : y) {
        std::string glob = kv.first.Scalar();
        std::string error = globError(glob);
        if (!error.empty()) {
            // A bad pattern costs its own entry alone; the entries after it are still applied.
            r.fault(Reader::line(kv.first), "bad pattern '" + glob + "': " + error);
            continue;
        }
        if (!kv.second.IsMap()) {
            r.fault(Reader::line(kv.second), glob + ": expected a map of keys");
            continue;
        }
        Entry entry;
        entry.top.origin = yamlFile + ": " + glob;
        // The entry is read once, before the submissions are searched, so a fault in it is
        // recorded once however many programs the pattern names.
        readExpectationKeys(r, kv.second, entry.top, &entry, glob);
        bool matched = false;
        for (PackageSubmission& s : p.submissions) {
            // Patterns are relative to submissions/, so submissions/accepted/sol.cpp is compared
            // as accepted/sol.cpp.
            if (!globCovers(glob, s.program.path.substr(std::string("submissions/").size()))) continue;
            matched = true;
            applyEntry(entry, s);
        }
        if (!matched) p.notices.push_back(yamlFile + ": '" + glob + "' names no submission");
    }
}

void readSubmissions(Package& p) {
    if (!isDir(p.root + "/submissions")) {
        p.notices.push_back("submissions/: none, so no submission is checked");
        return;
    }
    // The folders come first, because submissions.yaml only refines submissions that are already
    // listed and adds none.
    collectSubmissions(p);
    readSubmissionsYaml(p);
    // A folder named by no verdict is often a typo, and its programs are then checked against nothing.
    std::set<std::string> unchecked;
    // Looked at after both sources, since either can give an expectation. The set holds folders,
    // so ten unchecked programs in one folder give a single notice.
    for (const PackageSubmission& s : p.submissions)
        if (s.expectations.empty()) unchecked.insert(s.program.path.substr(0, s.program.path.rfind('/')));
    for (const std::string& folder : unchecked)
        p.notices.push_back(folder +
                            "/: no expectation (neither a verdict's folder nor submissions.yaml): its "
                            "submissions run unchecked");
}

bool olderGeneration(const Package& p) {
    return p.generation == Generation::Legacy || p.generation == Generation::Draft2023;
}

// Legacy and 2023-07 scoring: each accepted test scores accept_score (or the validator's
// score.txt with a custom score validator); the group adds them up or takes the least.
void olderGroupScoring(const Package& p, const FolderConfig& c, size_t tests, PackageGroup& g) {
    // Without a grader flag the older formats add up, whereas a current group without
    // score_aggregation is pass-fail.
    g.aggregation = c.hasAggregation ? c.aggregation : Aggregation::Sum;
    double per = c.settings.acceptScore;
    g.unbounded = p.customOutputValidator && p.scoring;
    // With an accept_score of 1 and five tests the maximum is 5 when the scores are added and 1
    // when the least one counts.
    g.maxScore = g.aggregation == Aggregation::Sum ? per * static_cast<double>(tests) : per;
}

// Packages that make their data with generators often leave it out of the repository.
std::string generatedHint(const Package& p) {
    return isRegular(p.root + "/generators/generators.yaml")
               ? " (generators/generators.yaml makes the data: generate it first, verify reads it as it is)"
               : "";
}

void readSample(Package& p, const DataSettings& base) {
    // Samples are optional, so a missing folder is no fault here, unlike data/secret.
    if (!isDir(p.root + "/data/sample")) return;
    FolderConfig sample = readFolderConfig(p, "data/sample", base);
    PackageGroup g;
    g.name = "sample";
    g.aggregation = sample.hasAggregation ? sample.aggregation : Aggregation::PassFail;
    g.maxScore = sample.hasMax ? sample.maxScore : 0;
    // Has to come before the older scoring below, which works out the maximum from the number of
    // tests in the group.
    addFolderTests(p, "data/sample", sample.settings, g);
    // The older versions grade the sample as any group (it never counts towards the score).
    if (olderGeneration(p)) olderGroupScoring(p, sample, g.tests.size(), g);
    // An empty sample is no column and no group to pass.
    if (!g.tests.empty()) p.groups.push_back(g);
}

// The groups of secret, each a folder, with their scores.
void readSecretGroups(Package& p, const std::vector<std::string>& folders, const FolderConfig& secret) {
    // All settings files are read before any group is built, because the share of a group without
    // a maximum depends on what the other groups have taken.
    std::vector<FolderConfig> configs;
    size_t withoutMax = 0;
    double given = 0;
    for (const std::string& f : folders) {
        configs.push_back(readFolderConfig(p, "data/secret/" + f, secret.settings));
        if (!configs.back().hasMax)
            ++withoutMax;
        else if (!configs.back().unbounded)
            given += configs.back().maxScore;
    }
    bool older = olderGeneration(p);
    for (size_t i = 0; i < folders.size(); ++i) {
        PackageGroup g;
        g.name = "secret/" + folders[i];
        const FolderConfig& c = configs[i];
        std::vector<PackageTest> tests;
        collectTests(p, "data/" + g.name, g.name, c.settings, !p.interactive && !p.multiPass, tests);
        sortByName(tests);
        // The tests are held in a local list until here, because the older scoring needs their
        // number.
        if (older) {
            olderGroupScoring(p, c, tests.size(), g);
        } else {
            g.aggregation = c.hasAggregation ? c.aggregation : Aggregation::PassFail;
            g.unbounded = c.unbounded;
            // With a secretMax of 100, one group given 30, one given 20 and two without a maximum,
            // each of these two gets (100 - 50) / 2 = 25. The divisor is at least 1 whenever it is
            // used, since this group was itself counted. The max with 0 keeps the share from going
            // negative when the given scores exceed the total.
            g.maxScore = c.hasMax ? c.maxScore : std::max(0.0, p.secretMax - given) / static_cast<double>(withoutMax);
        }
        g.requirePass = c.requirePass;
        for (PackageTest& t : tests) {
            g.tests.push_back(p.tests.size());
            p.tests.push_back(t);
        }
        // The group is added all the same, so that a later require_pass that names it does not
        // raise a second fault.
        if (g.tests.empty()) p.faults.push_back({"data/" + g.name, 0, "a group without test cases"});
        p.groups.push_back(g);
    }
    if (older) {
        // In the older formats the maximum is derived from the groups and not the other way round:
        // groups worth 5 and 3 give 8. The sample group is in the same list and has to be left
        // out.
        p.secretMax = 0;
        for (const PackageGroup& g : p.groups)
            if (g.name != "sample") p.secretMax += g.maxScore;
    }
}

void readSecret(Package& p, const DataSettings& base) {
    if (!isDir(p.root + "/data/secret")) {
        p.faults.push_back({"data/secret", 0, "missing" + generatedHint(p)});
        return;
    }
    FolderConfig secret = readFolderConfig(p, "data/secret", base);
    // Settled before readSecretGroups runs, which shares this total among the groups without a
    // maximum.
    if (secret.hasMax) p.secretMax = secret.maxScore;
    p.secretAggregation = secret.hasAggregation ? secret.aggregation : Aggregation::Sum;
    std::vector<std::string> folders;
    bool looseTests = false, anyGroupFile = false;
    for (const std::string& n : entries(p.root + "/data/secret")) {
        if (isDir(p.root + "/data/secret/" + n)) {
            folders.push_back(n);
            anyGroupFile |= isRegular(p.root + "/data/secret/" + n + "/test_group.yaml");
        } else {
            looseTests |= hasSuffix(n, ".in");
        }
    }
    bool current = p.generation == Generation::Current2025;
    // In the current format a folder makes a group only through a test_group.yaml, and one such
    // file turns all the folders into groups. In the older formats any folder is enough.
    p.secretHasGroups = current ? anyGroupFile : !folders.empty();
    if (p.secretHasGroups && looseTests)
        p.faults.push_back({"data/secret", 0, "holds both groups and test cases; put every test case in a group"});
    if (p.secretHasGroups) {
        // From here the folders alone are read, so test cases lying loose beside them end up in no
        // group; the fault above says so.
        readSecretGroups(p, folders, secret);
        return;
    }
    // Without groups, everything under data/secret, subfolders included, forms one group that
    // carries the total score.
    PackageGroup g;
    g.name = "secret";
    g.aggregation = p.secretAggregation;
    g.maxScore = p.secretMax;
    g.unbounded = secret.unbounded;
    addFolderTests(p, "data/secret", secret.settings, g);
    p.groups.push_back(g);
}

void checkRequirePass(Package& p) {
    // Relies on p.groups being complete and in reading order, sample first and then the secret
    // groups by name, as that order defines "earlier".
    for (const PackageGroup& g : p.groups)
        for (const std::string& req : g.requirePass) {
            bool earlier = req == "sample";  // first, or empty and so passed
            for (const PackageGroup& o : p.groups) {
                // Stopping at the group itself means that neither it nor a later group counts,
                // which also rules out groups that require each other in a circle.
                if (o.name == g.name) break;
                // A secret group may be named in full, secret/g1, or by its folder alone, g1.
                earlier |= o.name == req || o.name == "secret/" + req;
            }
            if (!earlier)
                p.faults.push_back(
                    {"data/" + g.name + "/test_group.yaml", 0, "require_pass: '" + req + "' is not an earlier group"});
        }
}

// invalid_input, valid_output and invalid_output: files the validators are checked on.
void readValidatorData(Package& p, const DataSettings& base) {
    // One row for each folder: the list its tests go to, and whether a test without an answer is
    // dropped with a fault.
    struct Extra {
        const char* folder;
        std::vector<PackageTest>* into;
        bool needAnswer;
    };
    for (const Extra& e :
         {Extra{"invalid_input", &p.invalidInputs, false}, Extra{"valid_output", &p.validOutputs, true},
          Extra{"invalid_output", &p.invalidOutputs, true}}) {
        std::string rel = std::string("data/") + e.folder;
        if (!isDir(p.root + "/" + rel)) continue;
        FolderConfig c = readFolderConfig(p, rel, base);
        // These tests go into lists of their own and not into p.tests, so the indices held by the
        // groups are not disturbed.
        collectTests(p, rel, e.folder, c.settings, e.needAnswer, *e.into);
        sortByName(*e.into);
        // An invalid input is complete with its .in file; the other two folders exist to have an
        // output checked, so each of their tests needs one.
        if (e.into != &p.invalidInputs)
            for (const PackageTest& t : *e.into)
                if (t.output.empty()) p.faults.push_back({"data/" + t.name + ".in", 0, "has no .out beside it"});
    }
}

// problem.yaml's validator_flags come before those of the data folders; the default
// validator takes each flag once, so there the data folders' win.
void addValidatorFlags(Package& p) {
    // Looking at this flag is enough, because validatorFlags is filled in the legacy branch alone,
    // and that branch sets customOutputValidator as well.
    bool defaultValidator = !p.customOutputValidator;
    for (std::vector<PackageTest>* tests : {&p.tests, &p.validOutputs, &p.invalidOutputs})
        for (PackageTest& t : *tests) {
            std::vector<std::string>& args = t.settings.outputValidatorArgs;
            if (defaultValidator) {
                args = mergeDefaultValidatorFlags(p.validatorFlags, args);
            } else {
                // Inserted at the front: problem flags "x y" and a folder's "z" give "x y z".
                args.insert(args.begin(), p.validatorFlags.begin(), p.validatorFlags.end());
            }
        }
}

void readData(Package& p) {
    if (!isDir(p.root + "/data")) {
        p.faults.push_back({"data", 0, "missing" + generatedHint(p)});
        return;
    }
    // The settings file directly in data/ is the root of the inheritance. Only its settings are
    // kept; a score or an aggregation there has no group to belong to.
    DataSettings base = readFolderConfig(p, "data", DataSettings()).settings;
    for (const std::string& n : entries(p.root + "/data"))
        if (isDir(p.root + "/data/" + n) && n != "sample" && n != "secret" && n != "invalid_input" &&
            n != "valid_output" && n != "invalid_output")
            p.notices.push_back("data/" + n + "/: not read");
    // Sample goes first so that it leads p.groups and secret groups may require it. The
    // require_pass check needs both to be read, and the flags are added last because they change
    // tests already collected.
    readSample(p, base);
    readSecret(p, base);
    checkRequirePass(p);
    readValidatorData(p, base);
    if (!p.validatorFlags.empty()) addValidatorFlags(p);
}

// include/LANGUAGE/ holds files that go with every submission in that language.
void readIncludes(Package& p) {
    if (!isDir(p.root + "/include")) return;
    for (const std::string& n : entries(p.root + "/include")) {
        if (!isDir(p.root + "/include/" + n)) {
            p.notices.push_back("include/" + n + ": not in a folder named by a language, not used");
        } else if (!knownLanguage(n)) {
            // knownLanguage compares codes and not extensions, so the folder has to be called cpp
            // or python3, not cc or py.
            p.notices.push_back("include/" + n + "/: no language has this code, not used");
        }
    }
    // Goes by each submission's final language, which submissions.yaml may have changed, so the
    // submissions must have been read completely before.
    for (PackageSubmission& s : p.submissions)
        if (!s.program.language.empty() && isDir(p.root + "/include/" + s.program.language))
            s.program.includeFolder = p.root + "/include/" + s.program.language;
}

}  // namespace

std::string PackageFault::text() const {
    // Gives "problem.yaml:12: message", or "problem.yaml: message" when the line is 0 because the
    // fault concerns the file as a whole.
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    return s + ": " + message;
}

const char* generationName(Generation g) {
    switch (g) {
        case Generation::Legacy:
            return "legacy";
        case Generation::Draft2023:
            return "2023-07-draft";
        case Generation::Current2025:
            return "2025-09";
    }
    // The switch has no default, so a compiler can warn when an enumerator is added without a
    // name. This return is reached only by a value outside the enumeration.
    return "legacy";
}

std::vector<std::string> ValidatorArgs::forValidator(const std::string& name) const {
    auto it = byName.find(name);
    // A validator with an entry of its own gets just that, not joined with the general list. An
    // empty entry therefore means no arguments at all.
    return it != byName.end() ? it->second : all;
}

namespace {
struct LanguageExtension {
    const char* extension;
    const char* code;
};
// Extensions are matched with their case, so .c is C while .C is C++. Headers such as .h are not
// listed and have no say in the language of a folder.
const LanguageExtension kExtensions[] = {
    {".c", "c"},           {".cc", "cpp"},     {".cpp", "cpp"},     {".cxx", "cpp"},     {".c++", "cpp"},
    {".C", "cpp"},         {".py", "python3"}, {".py3", "python3"}, {".java", "java"},   {".kt", "kotlin"},
    {".js", "javascript"}, {".rs", "rust"},    {".sh", "bash"},     {".go", "go"},       {".hs", "haskell"},
    {".pas", "pascal"},    {".rb", "ruby"},    {".cs", "csharp"},   {".f90", "fortran"}, {".f", "fortran"},
    {".for", "fortran"},   {".adb", "ada"},    {".ads", "ada"},     {".cob", "cobol"},   {".cbl", "cobol"},
    {".pl", "perl"},       {".pm", "perl"},
};
}  // namespace

bool knownLanguage(const std::string& code) {
    for (const LanguageExtension& l : kExtensions)
        if (code == l.code) return true;
    // These two codes have no extension: makeProgram assigns them from a build or run file and
    // from the first line of a Python program.
    return code == "script" || code == "python2";
}

std::string detectLanguage(const std::vector<std::string>& files) {
    std::map<std::string, int> counts;
    // The map sorts by code, so the order in which languages were first met is kept separately to
    // settle ties.
    std::vector<std::string> order;
    for (const std::string& f : files) {
        std::string e = extensionOf(f);
        for (const LanguageExtension& l : kExtensions)
            if (e == l.extension) {
                // The old count is tested: it is 0 the first time a code is met, and only then
                // does the code enter the order.
                if (!counts[l.code]++) order.push_back(l.code);
            }
    }
    if (order.empty()) return "";
    // C sources beside C++ ones are C++ helpers.
    if (counts.count("cpp")) return "cpp";
    std::string best = order[0];
    // Strictly greater, so a tie stays with the language met first: for a .java file followed by a
    // .py file the answer is java.
    for (const std::string& c : order)
        if (counts[c] > counts[best]) best = c;
    return best;
}

Package readPackage(const std::string& rootIn) {
    Package p;
    std::error_code error;
    p.root = fs::absolute(rootIn, error).lexically_normal().string();
    while (p.root.size() > 1 && p.root.back() == '/') p.root.pop_back();
    // Stands until problem.yaml gives a name. The trailing slashes have to be gone by now, or the
    // text after the last slash would be empty.
    p.name = p.root.substr(p.root.rfind('/') + 1);
    // The steps below ask for the generation and the interactive, multi-pass and custom validator
    // flags, all of which are set here. readIncludes has to stay behind readSubmissions, whose
    // programs it completes.
    readProblemYaml(p);
    readData(p);
    readPrograms(p);
    readSubmissions(p);
    readIncludes(p);
    return p;
}

bool looksLikePackageData(const std::string& folder) { return isDir(folder + "/secret") || isDir(folder + "/sample"); }

std::vector<PackageDataTest> packageDataTests(const std::string& folder) {
    std::vector<PackageDataTest> out;
    // Samples come before secret tests in the result; each part is sorted by itself and then
    // appended.
    for (const char* part : {"sample", "secret"}) {
        std::string top = folder + "/" + part;
        if (!isDir(top)) continue;
        std::vector<PackageDataTest> found;
        std::error_code error;
        for (fs::recursive_directory_iterator it(top, error), end; !error && it != end; it.increment(error)) {
            std::string path = it->path().string();
            std::string file = it->path().filename().string();
            if (!file.empty() && file[0] == '.') {
                // Skipping the entry alone would not be enough: the iterator would still descend
                // into a hidden folder and list the tests inside it.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file() || !hasSuffix(file, ".in")) continue;
            PackageDataTest t;
            t.input = path;
            std::string base = path.substr(0, path.size() - 3);
            // The name is relative to the folder and without its extension, as in secret/g1/01,
            // the same form that collectTests gives.
            t.name = base.substr(folder.size() + 1);
            // A missing answer is no fault here; the field stays empty and the caller sees that
            // there is none.
            if (isRegular(base + ".ans")) t.answer = base + ".ans";
            found.push_back(t);
        }
        std::sort(found.begin(), found.end(),
                  [](const PackageDataTest& a, const PackageDataTest& b) { return a.name < b.name; });
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace workbench
