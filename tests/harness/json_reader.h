/*
 * Turns a whole JSON text into a tree of Json values by recursive descent, and throws JsonError
 * with a line and a column at the first fault. parseJson puts a JsonParser over the caller's
 * string; parseDocument then reads one value and insists that only blanks follow it. The parsing
 * functions share one cursor, pos_, and each leaves it just past what it consumed. Strings are
 * reduced to one byte per character while they are read, so the tree never holds UTF-8.
 */
#pragma once
// A JSON reader for the end-to-end tables. Strings come back as bytes: a table's text is
// UTF-8, and every character of a string must be U+0000..U+00FF, which stands for that byte.

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rows {

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One struct serves all kinds: kind tells which fields count, and the others keep their defaults.
// A fresh object is a JSON null.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Null;
    bool boolean = false;
    // Set for integers too, but a double rounds above 2^53; integer keeps the exact value.
    double number = 0;
    bool integral = false;  // written without a fraction or an exponent
    long long integer = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;  // in the file's order, keys unique

    // Goes by how the number was written: 100 is an integer, while 100.0 and 1e2 are not and leave
    // the integer field at 0.
    bool isInteger() const { return kind == Number && integral; }
    // A linear search that gives null for an absent key, and also for a value that is not an
    // object, since its members are empty. The pointer refers into members and lasts only as long
    // as that vector is left unchanged.
    const Json* find(const std::string& key) const {
        for (const auto& m : members)
            if (m.first == key) return &m.second;
        return nullptr;
    }
};

class JsonParser {
public:
    // Only a reference is kept, so the source must outlive the parser.
    explicit JsonParser(const std::string& source) : s_(source) {}

    Json parseDocument() {
        Json value = parseValue(0);
        skipBlanks();
        if (pos_ != s_.size()) fail("extra data after the value");
        return value;
    }

private:
    const std::string& s_;
    size_t pos_ = 0;

    [[noreturn]] void fail(const std::string& what) const {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw JsonError(what + " at line " + std::to_string(line) + " column " + std::to_string(column));
    }

    void skipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    bool consumeWord(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        // compare stops at the end of the text, so a cut-off word is simply unequal. What follows
        // the word is not looked at: "truex" yields true, and the caller then rejects the x.
        if (s_.compare(pos_, n, word) != 0) return false;
        pos_ += n;
        return true;
    }

    // Expects the cursor before the value, blanks allowed. The document is depth 0 and each array
    // or object adds one, so 65 nested brackets pass and a 66th fails with a message instead of
    // using up the stack.
    Json parseValue(int depth) {
        if (depth > 64) fail("nesting too deep");
        skipBlanks();
        if (pos_ >= s_.size()) fail("unexpected end of the text");
        Json v;
        char c = s_[pos_];
        if (c == '{') {
            v.kind = Json::Object;
            ++pos_;
            skipBlanks();
            // The empty object is settled before the loop, because inside it a key is required:
            // that makes {"a":1,} fail at the closing brace.
            if (pos_ < s_.size() && s_[pos_] == '}') {
                ++pos_;
                return v;
            }
            for (;;) {
                skipBlanks();
                if (pos_ >= s_.size() || s_[pos_] != '"') fail("expected a key");
                std::string key = parseString();
                skipBlanks();
                if (pos_ >= s_.size() || s_[pos_] != ':') fail("expected ':'");
                ++pos_;
                Json member = parseValue(depth + 1);
                // The new value takes the place of the old one, so {"a":1,"b":2,"a":3} keeps a
                // first, now 3. Keys in members are unique, so member is moved from at most once.
                bool replaced = false;
                // A repeated key keeps its last value, as most readers do.
                for (auto& m : v.members)
                    if (m.first == key) {
                        m.second = std::move(member);
                        replaced = true;
                    }
                if (!replaced) v.members.emplace_back(std::move(key), std::move(member));
                skipBlanks();
                if (pos_ < s_.size() && s_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < s_.size() && s_[pos_] == '}') {
                    ++pos_;
                    return v;
                }
                fail("expected ',' or '}'");
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++pos_;
            skipBlanks();
            if (pos_ < s_.size() && s_[pos_] == ']') {
                ++pos_;
                return v;
            }
            for (;;) {
                // After a comma another value must follow, so [1,] fails on the bracket.
                v.items.push_back(parseValue(depth + 1));
                skipBlanks();
                if (pos_ < s_.size() && s_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < s_.size() && s_[pos_] == ']') {
                    ++pos_;
                    return v;
                }
                fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            v.text = parseString();
            return v;
        }
        if (consumeWord("true")) {
            v.kind = Json::Bool;
            v.boolean = true;
            return v;
        }
        if (consumeWord("false")) {
            v.kind = Json::Bool;
            return v;
        }
        if (consumeWord("null")) return v;
        if (c == '-' || (c >= '0' && c <= '9')) return parseNumber();
        fail("unexpected character");
    }

    Json parseNumber() {
        size_t start = pos_;
        bool integral = true;
        if (s_[pos_] == '-') ++pos_;
        // Demands at least one digit, which rejects "-", "1." and "1e".
        auto digits = [&] {
            size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            if (pos_ == from) fail("expected a digit");
        };
        // A leading zero stands alone: in 01 the number ends after the 0, and the caller then
        // rejects the 1.
        if (pos_ < s_.size() && s_[pos_] == '0') {
            ++pos_;
        } else {
            digits();
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            integral = false;
            ++pos_;
            digits();
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            integral = false;
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            digits();
        }
        Json v;
        v.kind = Json::Number;
        std::string literal = s_.substr(start, pos_ - start);
        v.number = std::strtod(literal.c_str(), nullptr);
        if (integral) {
            // strtoll reports overflow only through errno and never clears it, so an old ERANGE
            // would condemn a good number. The result alone cannot tell, as it is clamped to the
            // limit.
            errno = 0;
            v.integer = std::strtoll(literal.c_str(), nullptr, 10);
            if (errno == ERANGE) fail("integer out of range");
            v.integral = true;
        }
        return v;
    }

    unsigned hex4() {
        if (pos_ + 4 > s_.size()) fail("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char h = s_[pos_++];
            value <<= 4;
            if (h >= '0' && h <= '9')
                value |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                value |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                value |= unsigned(h - 'A' + 10);
            else
                fail("bad \\u escape");
        }
        return value;
    }

    void putByte(std::string& out, unsigned codePoint) {
        if (codePoint > 0xFF) fail("a character above U+00FF stands for no byte");
        out.push_back(char(codePoint));
    }

    // UTF-8 in the file, one byte per character in the result.
    unsigned utf8() {
        unsigned char lead = static_cast<unsigned char>(s_[pos_++]);
        // The lead byte tells how many bytes follow; 0x80 to 0xBF can only continue a character,
        // so it is an error here.
        int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (more < 0 || lead >= 0xF8) fail("invalid UTF-8");
        // The mask strips the length bits of the lead byte. For C3 A9, more is 1 and the mask
        // 0x1F, leaving 3; shifted by six and joined with 0x29 that gives 0xE9.
        unsigned value = lead & (0x3F >> more);
        for (int i = 0; i < more; ++i) {
            if (pos_ >= s_.size() || (static_cast<unsigned char>(s_[pos_]) & 0xC0) != 0x80) fail("invalid UTF-8");
            value = (value << 6) | (static_cast<unsigned char>(s_[pos_++]) & 0x3F);
        }
        return value;
    }

    // The caller has checked that the cursor is on the opening quote.
    std::string parseString() {
        ++pos_;  // the opening quote
        std::string out;
        for (;;) {
            if (pos_ >= s_.size()) fail("unterminated string");
            unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            // A real line feed or tab inside a string is refused; it has to be written as an
            // escape.
            if (c < 0x20) fail("control character in a string");
            if (c >= 0x80) {
                putByte(out, utf8());
                continue;
            }
            ++pos_;
            if (c != '\\') {
                out.push_back(char(c));
                continue;
            }
            if (pos_ >= s_.size()) fail("unterminated string");
            char e = s_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out.push_back(e);
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u':
                    putByte(out, hex4());
                    break;
                default:
                    fail("bad escape");
            }
        }
    }
};

inline Json parseJson(const std::string& source) { return JsonParser(source).parseDocument(); }

}  // namespace rows
