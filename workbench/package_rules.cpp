/*
 * Holds the rules of a package as plain computations on values, without running programs or
 * touching files. Glob patterns decide which tests an expectation speaks of, and checkExpectation
 * compares the verdicts and score with it, returning an empty string when nothing is wrong. Scores
 * are worked out in two steps, first for a test by testScore, then for a group by groupScore. Time
 * limits and validator flags are derived separately. Comparisons of computed numbers allow 1e-9
 * for rounding.
 */
#include "package_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace workbench {

namespace {

// Matches pattern[p..pe) against path[s..) with alternatives expanded on the fly.
bool matchFrom(const std::string& pat, size_t p, const std::string& path, size_t s);

// The end of the '{...}' group starting at open, or npos.
size_t closingBrace(const std::string& pat, size_t open) {
    int depth = 0;
    for (size_t i = open; i < pat.size(); ++i) {
        if (pat[i] == '{') ++depth;
        if (pat[i] == '}' && --depth == 0) return i;
    }
    return std::string::npos;
}

// True only if the pattern from p on uses up the path from s on completely. Plain characters are
// walked in the loop; a star or a group tries its choices by recursion and returns from there.
// Groups must be balanced, which globMatches checks first.
bool matchFrom(const std::string& pat, size_t p, const std::string& path, size_t s) {
    while (p < pat.size()) {
        char c = pat[p];
        if (c == '*') {
            while (p < pat.size() && pat[p] == '*') ++p;
            for (size_t t = s;; ++t) {
                if (matchFrom(pat, p, path, t)) return true;
                if (t >= path.size() || path[t] == '/') return false;
            }
        }
        if (c == '{') {
            size_t close = closingBrace(pat, p);
            std::string rest = pat.substr(close + 1);
            size_t start = p + 1;
            int depth = 0;
            // Splits at the commas of this group only and puts the rest of the pattern behind each
            // alternative: "{a,b{c,d}}x" tries "ax", then "b{c,d}x", whose inner group is opened
            // in the recursive call. An empty alternative is allowed.
            for (size_t i = p + 1; i <= close; ++i) {
                if (pat[i] == '{') ++depth;
                if (pat[i] == '}' && depth > 0) {
                    --depth;
                    continue;
                }
                if ((pat[i] == ',' && depth == 0) || i == close) {
                    std::string candidate = pat.substr(start, i - start) + rest;
                    if (matchFrom(candidate, 0, path, s)) return true;
                    start = i + 1;
                }
            }
            return false;
        }
        // Comes after the star and the group because those can match nothing at the end of the
        // path, while the characters below need one.
        if (s >= path.size()) return false;
        if (c == '?') {
            if (path[s] == '/') return false;
        } else if (c != path[s]) {
            return false;
        }
        ++p;
        ++s;
    }
    return s == path.size();
}

std::string joined(const std::set<std::string>& s) {
    std::string out;
    for (const std::string& v : s) out += (out.empty() ? "" : ", ") + v;
    return out;
}

// Six significant digits, for messages only: 0.1 prints as "0.1", without the tail of its binary
// form.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

}  // namespace

// Returns an empty string for a usable pattern. The running depth catches "}{", where the counts
// are equal but the order is wrong.
std::string globError(const std::string& pattern) {
    if (pattern.empty()) return "an empty pattern";
    int depth = 0;
    for (char c : pattern) {
        if (c == '{') ++depth;
        if (c == '}' && --depth < 0) return "a '}' without its '{'";
    }
    if (depth > 0) return "a '{' is not closed";
    if (pattern.front() == '/' || pattern.back() == '/') return "a pattern starts or ends with '/'";
    return "";
}

// A malformed pattern matches nothing. The check also guarantees that matchFrom finds a closing
// brace for each group it opens.
bool globMatches(const std::string& pattern, const std::string& path) {
    return globError(pattern).empty() && matchFrom(pattern, 0, path, 0);
}

bool globCovers(const std::string& pattern, const std::string& path) {
    if (globMatches(pattern, path)) return true;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (globMatches(pattern, path.substr(0, slash))) return true;
    return false;
}

bool inScope(const std::string& scope, const std::string& testName) {
    return scope.empty() || globCovers(scope, testName);
}

const std::vector<std::string>& packageVerdicts() {
    static const std::vector<std::string> v{"AC", "WA", "TLE", "RTE"};
    return v;
}

// permitted bounds the verdict of each test, while required needs just one test with one of its
// verdicts. So AC is permitted in the failing folders, where some tests may still pass. For an
// unknown name e is reset all the same, with only its origin set.
bool folderExpectation(const std::string& folder, Expectation& e) {
    e = Expectation();
    e.origin = "the folder " + folder + "/";
    if (folder == "accepted") {
        e.permitted = {"AC"};
    } else if (folder == "wrong_answer") {
        e.permitted = {"AC", "WA"};
        e.required = {"WA"};
    } else if (folder == "time_limit_exceeded") {
        e.permitted = {"AC", "TLE"};
        e.required = {"TLE"};
    } else if (folder == "run_time_error") {
        e.permitted = {"AC", "RTE"};
        e.required = {"RTE"};
    } else if (folder == "rejected") {
        e.permitted = {"AC", "WA", "TLE", "RTE"};
        e.required = {"WA", "TLE", "RTE"};
    } else if (folder == "brute_force") {
        e.permitted = {"AC", "RTE", "TLE"};
        e.required = {"RTE", "TLE"};
    } else {
        return false;
    }
    return true;
}

std::string checkExpectation(const Expectation& e, const std::vector<JudgedTest>& tests, bool hasScore, double score) {
    std::string where = e.scope.empty() ? "" : " in " + e.scope;
    bool anyRequired = false, anyRun = false, messageSeen = false;
    for (const JudgedTest& t : tests) {
        // An empty verdict means the test has no result yet; it neither breaks nor meets the
        // expectation.
        if (!inScope(e.scope, t.name) || t.verdict.empty()) continue;
        anyRun = true;
        // Checked before the permitted set, so a judge error is reported even where an empty set
        // permits everything.
        if (t.verdict == "JE") return "judge error on " + t.name + (t.message.empty() ? "" : ": " + t.message);
        if (!e.permitted.empty() && !e.permitted.count(t.verdict))
            return t.name + " got " + t.verdict + ", but only " + joined(e.permitted) + " is permitted" + where;
        anyRequired |= e.required.count(t.verdict) != 0;
        messageSeen |= !e.message.empty() && t.judgeMessage.find(e.message) != std::string::npos;
    }
    // With no result in scope, the demands below would fail for lack of runs, so nothing is
    // reported.
    if (!anyRun) return "";
    if (!e.required.empty() && !anyRequired) return "no test" + where + " got " + joined(e.required);
    if (!e.message.empty() && !messageSeen) return "no judge message" + where + " holds '" + e.message + "'";
    if (e.hasScore && hasScore && (score < e.scoreLow - 1e-9 || score > e.scoreHigh + 1e-9)) {
        std::string wanted = e.scoreLow == e.scoreHigh
                                 ? number(e.scoreLow)
                                 : "between " + number(e.scoreLow) + " and " + number(e.scoreHigh);
        return "score " + number(score) + where + ", expected " + wanted;
    }
    return "";
}

// a is written only when the text is known; on false it keeps its old value.
bool parseAggregation(const std::string& text, Aggregation& a) {
    if (text == "pass-fail") {
        a = Aggregation::PassFail;
    } else if (text == "sum") {
        a = Aggregation::Sum;
    } else if (text == "min") {
        a = Aggregation::Min;
    } else {
        return false;
    }
    return true;
}

const char* aggregationName(Aggregation a) {
    switch (a) {
        case Aggregation::PassFail:
            return "pass-fail";
        case Aggregation::Sum:
            return "sum";
        case Aggregation::Min:
            return "min";
    }
    return "sum";
}

// A return of 0 is a real score only if error is empty. The order of the checks matters:
// contradicting files come first, then groups without scores, then rejected tests, and only
// accepted tests reach the maximum.
double testScore(Aggregation a, bool unbounded, double groupMax, size_t tests, bool accepted, const ScoreFiles& f,
                 std::string& error) {
    error.clear();
    if (f.hasScore && f.hasMultiplier) {
        error = "both score.txt and score_multiplier.txt";
        return 0;
    }
    if (a == Aggregation::PassFail) {
        if (f.hasScore || f.hasMultiplier) error = "a score in a pass-fail group";
        return 0;
    }
    if (!accepted) {
        if (f.hasScore) error = "score.txt on a rejected test";
        return 0;
    }
    // A sum group shares its maximum evenly: 100 over 4 tests gives 25 each, and a multiplier of
    // 0.4 then scores 10. In a min group each test can reach the whole maximum. The check on tests
    // avoids a division by zero.
    double maximum = a == Aggregation::Sum && tests > 0 ? groupMax / static_cast<double>(tests) : groupMax;
    if (unbounded) {
        if (!f.hasScore) {
            error = "no score.txt in an unbounded group";
            return 0;
        }
        return f.score;
    }
    if (f.hasMultiplier) {
        if (f.multiplier < 0 || f.multiplier > 1) {
            error = "score_multiplier.txt " + number(f.multiplier) + " is not in [0, 1]";
            return 0;
        }
        return f.multiplier * maximum;
    }
    if (f.hasScore) {
        if (f.score > maximum + 1e-9) {
            error = "score " + number(f.score) + " above the test's maximum of " + number(maximum);
            return 0;
        }
        return f.score;
    }
    // An accepted test without a score file earns the full maximum.
    return maximum;
}

double groupScore(Aggregation a, double groupMax, const std::vector<double>& parts, bool passed) {
    switch (a) {
        case Aggregation::PassFail:
            return passed ? groupMax : 0;
        case Aggregation::Min:
            // min_element on an empty list returns its end, which must not be read, so a group
            // without parts scores 0.
            return parts.empty() ? 0 : *std::min_element(parts.begin(), parts.end());
        case Aggregation::Sum:
            break;
    }
    double sum = 0;
    for (double p : parts) sum += p;
    return sum;
}

// The slowest accepted run sets the lower bound and the fastest run meant to time out sets the
// upper one. The limit is given or rounded up from the lower bound, then checked against both.
// Without an accepted run the lower bound is 0; without a timed-out run there is no upper bound.
TimeLimit deriveTimeLimit(const TimeLimitRules& rules, const TimeBound& slowestAccepted, const TimeBound& fastestTle) {
    TimeLimit t;
    double acTime = slowestAccepted.present ? slowestAccepted.time : 0;
    if (rules.legacy) {
        t.lower = acTime * rules.legacyMultiplier;
        // Rounded up to whole seconds, at least 1. Taking off 1e-9 first keeps noise from costing
        // a second: 3.0000000001 becomes 3, not 4.
        t.value = std::max(1.0, std::ceil(t.lower - 1e-9));
        if (fastestTle.present) {
            t.hasUpper = true;
            t.upper = fastestTle.time / rules.legacySafetyMargin;
        }
    } else {
        t.lower = acTime * rules.acToTimeLimit;
        if (fastestTle.present) {
            t.hasUpper = true;
            t.upper = fastestTle.time / rules.timeLimitToTle;
        }
        if (rules.given) {
            t.value = rules.givenLimit;
        } else {
            // The limit is a whole number of resolution steps. An accepted time of 0.7 s with a
            // factor of 2 gives 1.4, which is 2 s at a resolution of 1 and 1.5 s at 0.5. At least
            // one step is taken, so the limit is not 0 when nothing was accepted.
            double steps = std::ceil(t.lower / rules.resolution - 1e-9);
            t.value = std::max(1.0, steps) * rules.resolution;
        }
    }
    // Only a given limit can fall below the lower bound, as a derived one is rounded up from it.
    // Rounding up can however carry the limit past the upper bound: a fastest time of 3 s with a
    // factor of 2 allows 1.5 s, so a limit of 2 s fails.
    if (rules.given && t.value < t.lower - 1e-9) {
        t.ok = false;
        t.message = "the time limit " + number(t.value) + " s is below the lower bound " + number(t.lower) + " s (" +
                    slowestAccepted.submission + " on " + slowestAccepted.test + ")";
    } else if (t.hasUpper && t.value > t.upper + 1e-9) {
        t.ok = false;
        t.message = "the time limit " + number(t.value) + " s is above the upper bound " + number(t.upper) + " s (" +
                    fastestTle.submission + " on " + fastestTle.test + " took only " + number(fastestTle.time) + " s)";
    }
    return t;
}

namespace {
// A default validator flag with the words it takes: one word, or the flag and its value.
std::vector<std::vector<std::string>> flagItems(const std::vector<std::string>& words) {
    std::vector<std::vector<std::string>> items;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool takesValue = w == "float_tolerance" || w == "float_relative_tolerance" || w == "float_absolute_tolerance";
        // The value is taken whatever it looks like. A tolerance flag that is the last word has
        // none and stays alone.
        if (takesValue && i + 1 < words.size())
            items.push_back({w, words[++i]});
        else
            items.push_back({w});
    }
    return items;
}
}  // namespace

std::vector<std::string> mergeDefaultValidatorFlags(const std::vector<std::string>& earlier,
                                                    const std::vector<std::string>& later) {
    std::vector<std::vector<std::string>> items = flagItems(earlier), more = flagItems(later);
    for (const std::vector<std::string>& m : more) {
        // A later flag removes the earlier one of the same name together with its value, then goes
        // to the end. "case_sensitive float_tolerance 1e-6" merged with "float_tolerance 1e-4"
        // gives "case_sensitive float_tolerance 1e-4". A flag repeated within later is handled the
        // same way, so its last value wins.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const std::vector<std::string>& it) { return it[0] == m[0]; }),
                    items.end());
        items.push_back(m);
    }
    std::vector<std::string> out;
    for (const std::vector<std::string>& it : items) out.insert(out.end(), it.begin(), it.end());
    return out;
}

}  // namespace workbench
