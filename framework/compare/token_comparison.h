#pragma once
// The flagged token comparison's decisions: the flags as words, the number
// grammar, and one answer token against one output token. Pure, so that the
// checker's loop only reads and reports.

#include <cmath>
#include <string>
#include <vector>

#include "../numbers/real_text.h"

/// How one output token compares with the answer's.
enum class TokenMatch {
    Equal,
    Different,
    /// The answer's token is a number and a tolerance is set, but the output's is not a finite number.
    NotANumber,
};

/// The comparison chosen by the flags; error is non-empty when the flags are wrong.
struct TokenComparison {
    bool caseSensitive = false;
    bool spaceChangeSensitive = false;
    /// A float tolerance was given: answer tokens that are numbers compare as numbers.
    bool tolerant = false;
    double absoluteTolerance = 0;
    double relativeTolerance = 0;
    std::string error;

    TokenMatch compare(const std::string& answer, const std::string& output) const;
};

/// True when token is `[+-]?(digits[.digits?]|.digits)([eE][+-]?digits)?` and finite as a double, stored in value.
inline bool readsAsFiniteNumber(const std::string& token, double& value) {
    size_t i = 0, n = token.size();
    auto digits = [&]() {
        size_t start = i;
        while (i < n && token[i] >= '0' && token[i] <= '9') ++i;
        return i - start;
    };
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    size_t whole = digits(), fraction = 0;
    if (i < n && token[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole == 0 && fraction == 0) return false;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    // The grammar leaves strtod nothing of its own (hexadecimal, inf, nan) to accept.
    if (!__quorlax_convertReal(token.data(), token.data() + n, token, value)) return false;
    return std::isfinite(value);
}

inline bool __quorlax_equalIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

inline TokenMatch TokenComparison::compare(const std::string& answer, const std::string& output) const {
    // The same text is the same token under every rule, and the common case.
    if (answer == output) return TokenMatch::Equal;
    double expected = 0, found = 0;
    if (tolerant && readsAsFiniteNumber(answer, expected)) {
        if (!readsAsFiniteNumber(output, found)) return TokenMatch::NotANumber;
        double difference = std::fabs(expected - found);
        bool close = difference <= absoluteTolerance || difference <= relativeTolerance * std::fabs(expected);
        return close ? TokenMatch::Equal : TokenMatch::Different;
    }
    bool equal = caseSensitive ? answer == output : __quorlax_equalIgnoringAsciiCase(answer, output);
    return equal ? TokenMatch::Equal : TokenMatch::Different;
}

/// The comparison the flag words ask for: case_sensitive, space_change_sensitive,
/// float_absolute_tolerance ε, float_relative_tolerance ε, float_tolerance ε (both).
/// An unknown, repeated or conflicting flag, or a tolerance that is not a
/// finite number of at least 0, sets error.
inline TokenComparison parseTokenComparison(const std::vector<std::string>& words) {
    TokenComparison result;
    std::vector<std::string> seen;
    auto fail = [&](const std::string& message) {
        TokenComparison failed;
        failed.error = message;
        return failed;
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& flag = words[i];
        bool absolute = flag == "float_absolute_tolerance", relative = flag == "float_relative_tolerance",
             both = flag == "float_tolerance";
        if (flag != "case_sensitive" && flag != "space_change_sensitive" && !absolute && !relative && !both)
            return fail("unknown flag '" + flag + "'");
        for (const std::string& earlier : seen) {
            if (earlier == flag) return fail("flag '" + flag + "' given twice");
            bool earlierTolerance = earlier.compare(0, 6, "float_") == 0;
            if (earlierTolerance && (both || earlier == "float_tolerance") && (absolute || relative || both))
                return fail("flag '" + flag + "' conflicts with '" + earlier + "'");
        }
        seen.push_back(flag);
        if (flag == "case_sensitive") {
            result.caseSensitive = true;
        } else if (flag == "space_change_sensitive") {
            result.spaceChangeSensitive = true;
        } else {
            if (i + 1 == words.size()) return fail("flag '" + flag + "' needs a value");
            const std::string& text = words[++i];
            double value = 0;
            if (!readsAsFiniteNumber(text, value) || value < 0)
                return fail("flag '" + flag + "': '" + text + "' is not a number of at least 0");
            result.tolerant = true;
            if (absolute || both) result.absoluteTolerance = value;
            if (relative || both) result.relativeTolerance = value;
        }
    }
    return result;
}
