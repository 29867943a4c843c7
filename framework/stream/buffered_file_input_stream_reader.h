#pragma once
// The source for named files: chunks of 1,000,000 bytes behind a room for
// given-back characters, so that each character costs an index and a flag.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../verdict/quit.h"
#include "input_stream_reader.h"

class BufferedFileInputStreamReader final : public InputStreamReader {
public:
    static const long long BUFFER_SIZE = 2000000;
    static const long long MAX_UNREAD_COUNT = 1000000;

    BufferedFileInputStreamReader(std::FILE* file, const std::string& name)
        : file(file),
          name(name),
          line(1),
          buffer(new char[BUFFER_SIZE]),
          eofMarks(new bool[BUFFER_SIZE]),
          bufferPos(static_cast<int>(MAX_UNREAD_COUNT)),
          bufferFill(static_cast<size_t>(MAX_UNREAD_COUNT)) {}

    void setTestCase(int) override {
        __quorlax_fail("setTestCase not implemented in BufferedFileInputStreamReader");
    }
    std::vector<int> getReadChars() override {
        __quorlax_fail("getReadChars not implemented in BufferedFileInputStreamReader");
    }

    int curChar() override { return current(); }
    int nextChar() override {
        int ch = current();
        // A byte reads as a signed char, so 255 is only ever the end.
        if (ch == END_OF_FILE) return END_OF_FILE;
        ++bufferPos;
        if (ch == '\n') ++line;
        return ch;
    }
    void skipChar() override {
        if (!refill() || eofMarks[bufferPos]) return;
        if (buffer[bufferPos] == '\n') ++line;
        ++bufferPos;
    }
    void unreadChar(int ch) override {
        --bufferPos;
        if (bufferPos < 0) __quorlax_fail("BufferedFileInputStreamReader::unreadChar(int): bufferPos < 0");
        eofMarks[bufferPos] = (ch == END_OF_FILE);
        buffer[bufferPos] = static_cast<char>(ch);
        if (ch == '\n') --line;
    }
    std::string getName() override { return name; }
    bool eof() override { return !refill() || eofMarks[bufferPos]; }
    void close() override {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }
    int getLine() override { return line; }

    /// Whether a character is available at the current position.
    bool refill() {
        if (file == nullptr) __quorlax_fail("BufferedFileInputStreamReader: file == NULL (" + getName() + ")");
        if (bufferPos < static_cast<long long>(bufferFill)) return true;
        size_t want = static_cast<size_t>(BUFFER_SIZE - MAX_UNREAD_COUNT);
        size_t n = std::fread(buffer.get() + MAX_UNREAD_COUNT, 1, want, file);
        if (n < want && std::ferror(file))
            __quorlax_fail("BufferedFileInputStreamReader: unable to read (" + getName() + ")");
        bufferFill = static_cast<size_t>(MAX_UNREAD_COUNT) + n;
        bufferPos = static_cast<int>(MAX_UNREAD_COUNT);
        std::fill(eofMarks.get() + MAX_UNREAD_COUNT, eofMarks.get() + MAX_UNREAD_COUNT + n, false);
        return n > 0;
    }

private:
    int current() {
        if (!refill()) return END_OF_FILE;
        if (eofMarks[bufferPos]) return END_OF_FILE;
        return static_cast<signed char>(buffer[bufferPos]);
    }

    std::FILE* file;
    std::string name;
    int line;
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<bool[]> eofMarks;
    int bufferPos;
    size_t bufferFill;
};
