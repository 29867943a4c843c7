#pragma once
// Message helpers: how texts from files are quoted, and how annotations are
// attached to a message and shown.

#include <cstddef>
#include <string>

#include "visible_bytes.h"

/// Opens the one annotation part of a message; shown as "(".
const char MessageOpenMark = 0x0B;
/// Closes the annotation part; shown as ")".
const char MessageCloseMark = 0x11;

inline bool __quorlax_isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// s without the blanks (space, tab, LF, CR) at either end.
inline std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && __quorlax_isBlank(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && __quorlax_isBlank(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

/// Index of c if it occurs exactly once, -1 if never, INT_MAX if more often.
inline long long __quorlax_markPos(const std::string& s, char c) {
    long long pos = -1;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == c) {
            if (pos != -1) return 2147483647;
            pos = static_cast<long long>(i);
        }
    return pos;
}

/// Adds extra to the message's annotation, creating one when there is none.
inline std::string __quorlax_appendMessage(const std::string& message, const std::string& extra) {
    long long openPos = __quorlax_markPos(message, MessageOpenMark);
    long long closePos = __quorlax_markPos(message, MessageCloseMark);
    if (openPos != -1 && openPos != 2147483647 && closePos != -1 && closePos != 2147483647 && openPos < closePos) {
        size_t found = message.find(extra, static_cast<size_t>(openPos));
        if (found != std::string::npos && static_cast<long long>(found) < closePos) return message;
        std::string result = message;
        result.insert(static_cast<size_t>(closePos), ", " + extra);
        return result;
    }
    return message + " " + MessageOpenMark + extra + MessageCloseMark;
}

/// The message as shown: a well-formed annotation in parentheses.
inline std::string __quorlax_toPrintableMessage(const std::string& message) {
    long long openPos = __quorlax_markPos(message, MessageOpenMark);
    long long closePos = __quorlax_markPos(message, MessageCloseMark);
    if (openPos != -1 && openPos != 2147483647 && closePos != -1 && closePos != 2147483647 && openPos < closePos) {
        std::string result = message;
        result[static_cast<size_t>(openPos)] = '(';
        result[static_cast<size_t>(closePos)] = ')';
        return result;
    }
    return message;
}

/// How a token from a file is quoted in a message: NUL shown as "~", texts
/// over 64 characters shortened to their first 30, "..." and their last 31.
inline std::string tokenExcerpt(const std::string& s) {
    std::string t;
    if (s.size() <= 64) {
        t = s;
        for (char& c : t)
            if (c == '\0') c = '~';
        return t;
    }
    t.reserve(64);
    t.append(s, 0, 30);
    t += "...";
    t.append(s, s.size() - 31, 31);
    for (char& c : t)
        if (c == '\0') c = '~';
    return t;
}

/// A text from a file as the ready-made checkers show it: every byte visible,
/// then shortened, so that two different tokens never look alike for a byte
/// a terminal does not show.
inline std::string visibleExcerpt(const std::string& s) { return tokenExcerpt(visibleBytes(s)); }

/// The framework's own name for tokenExcerpt.
inline std::string __quorlax_part(const std::string& s) { return tokenExcerpt(s); }

/// Drops trailing zeros after a decimal point, keeping one digit after it.
inline std::string removeDoubleTrailingZeroes(std::string value) {
    while (!value.empty() && value.back() == '0' && value.find('.') != std::string::npos) value.pop_back();
    if (!value.empty() && value.back() == '.') value += '0';
    return value;
}
