#pragma once
// A character source over an in-memory string.

#include <string>
#include <vector>

#include "../core/input_stream_reader.h"
#include "../core/quit.h"
#include "../text/message.h"

class StringInputStreamReader final : public InputStreamReader {
public:
    explicit StringInputStreamReader(const std::string& content) : content(content), pos(0) {}

    void setTestCase(int) override { __quorlax_fail("setTestCase not implemented in StringInputStreamReader"); }
    std::vector<int> getReadChars() override {
        __quorlax_fail("getReadChars not implemented in StringInputStreamReader");
    }
    int curChar() override { return pos < content.size() ? static_cast<signed char>(content[pos]) : END_OF_FILE; }
    int nextChar() override {
        int c = curChar();
        ++pos;
        return c;
    }
    void skipChar() override { ++pos; }
    void unreadChar(int ch) override {
        if (pos == 0) __quorlax_fail("StringInputStreamReader::unreadChar(int): pos == 0.");
        --pos;
        // Giving back a different character changes the content on purpose.
        if (pos < content.size()) content[pos] = static_cast<char>(ch);
    }
    std::string getName() override { return __quorlax_part(content); }
    bool eof() override { return pos >= content.size(); }
    void close() override {}
    long long getLine() override { return -1; }

private:
    std::string content;
    // May run past the end: reads at the end still advance it.
    size_t pos;
};
