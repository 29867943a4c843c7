#pragma once
// Message helpers: how texts from files are quoted, and how annotations are
// attached to a message and shown.

#include <cstddef>
#include <string>

#include "../core/code_generation.h"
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

__QUORLAX_RARE_CODE_BEGIN

/// Whether the message holds one well-formed annotation part: each mark exactly
/// once, the opening one first; open and close are then their indexes.
inline bool __quorlax_findAnnotation(const std::string& s, size_t& open, size_t& close) {
    size_t opens = 0, closes = 0;
    const char* text = s.data();
    for (size_t i = 0; i < s.size(); ++i) {
        if (text[i] == MessageOpenMark) {
            open = i;
            ++opens;
        } else if (text[i] == MessageCloseMark) {
            close = i;
            ++closes;
        }
    }
    return opens == 1 && closes == 1 && open < close;
}

/// Adds extra to the message's annotation in place, creating one when there
/// is none; an annotation that already holds extra stays as it is.
inline void __quorlax_annotate(std::string& message, const char* extra, size_t length) {
    size_t open = 0, close = 0;
    if (__quorlax_findAnnotation(message, open, close)) {
        size_t found = message.find(extra, open, length);
        if (found != std::string::npos && found < close) return;
        message.insert(close, ", ", 2);
        message.insert(close + 2, extra, length);
        return;
    }
    message += ' ';
    message += MessageOpenMark;
    message.append(extra, length);
    message += MessageCloseMark;
}

/// Adds extra to the message's annotation, creating one when there is none.
inline std::string __quorlax_appendMessage(const std::string& message, const std::string& extra) {
    std::string result = message;
    __quorlax_annotate(result, extra.data(), extra.size());
    return result;
}

/// The message made printable in place: a well-formed annotation in parentheses.
inline void __quorlax_makePrintable(std::string& message) {
    size_t open = 0, close = 0;
    if (!__quorlax_findAnnotation(message, open, close)) return;
    char* text = message.data();
    text[open] = '(';
    text[close] = ')';
}

/// The message as shown: a well-formed annotation in parentheses.
inline std::string __quorlax_toPrintableMessage(const std::string& message) {
    std::string result = message;
    __quorlax_makePrintable(result);
    return result;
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
    // The point itself is never a zero, so it stops the cut.
    if (value.find('.') != std::string::npos) value.erase(value.find_last_not_of('0') + 1);
    if (!value.empty() && value.back() == '.') value += '0';
    return value;
}

__QUORLAX_RARE_CODE_END
