#pragma once
// One way to show raw bytes in a message or a diagnostic, so that a reader
// sees every byte, and the same byte always looks the same.

#include <string>

/// s with every byte visible: printable ASCII (0x20-0x7E) as itself; LF, CR,
/// tab and NUL as \n, \r, \t and \0; every other byte as \xHH, upper-case hex.
inline std::string visibleBytes(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c >= 0x20 && c < 0x7F) {
                    out += static_cast<char>(c);
                } else {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                }
        }
    }
    return out;
}
