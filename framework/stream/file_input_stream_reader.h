#pragma once
// The source for standard handles. It reads one character at a time and only
// when one is needed (an interactor's input is a pipe: reading ahead would
// deadlock it), and, for the validator's files, can log every consumed
// character.

#include <cstdio>
#include <string>
#include <vector>

#include "../core/input_stream_reader.h"
#include "../core/quit.h"
#include "../text/format.h"
#include "read_log.h"

class FileInputStreamReader final : public InputStreamReader {
public:
    static const int TEST_CASE_LIMIT = 1073741823;

    /// Without logging, nothing is kept of what was read: an interactor reads
    /// without bound, and only a validator writes the log out.
    FileInputStreamReader(std::FILE* file, const std::string& name, bool logging = true)
        : file(file), name(name), line(1), logging(logging) {}

    void setTestCase(int testCase) override {
        if (testCase < 1 || testCase > TEST_CASE_LIMIT)
            __quorlax_fail(format("testCase expected fit in [1,%d], but %d doesn't", TEST_CASE_LIMIT, testCase));
        readLog.push_back(256 + testCase);
    }
    std::vector<int> getReadChars() override { return readLog.toVector(); }
    const CompactReadLog& log() const { return readLog; }

    int curChar() override {
        if (atEnd()) return END_OF_FILE;
        int ch = take();
        giveBack(ch);
        return ch == -1 ? END_OF_FILE : ch;
    }
    __QUORLAX_HOT int nextChar() override {
        if (pushedBack.empty()) {
            // The common case, kept small enough to inline into token loops.
            if (file == nullptr || feof_unlocked(file)) return END_OF_FILE;
            int ch = getc_unlocked(file);
            if (ch == '\n') ++line;
            if (logging) readLog.push_back(ch);
            return ch == -1 ? END_OF_FILE : ch;
        }
        int ch = take();
        return ch == -1 ? END_OF_FILE : ch;
    }
    void skipChar() override { take(); }
    void unreadChar(int ch) override { giveBack(ch); }
    std::string getName() override { return name; }
    bool eof() override {
        if (file == nullptr || (pushedBack.empty() && feof_unlocked(file))) return true;
        int ch = nextChar();
        if (ch == END_OF_FILE) return true;
        unreadChar(ch);
        return false;
    }
    void close() override {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }
    long long getLine() override { return line; }

private:
    // The process has one thread, so the unlocked forms are safe and much cheaper.
    bool atEnd() { return pushedBack.empty() && (file == nullptr || feof_unlocked(file)); }

    __QUORLAX_COLD int take() {
        if (pushedBack.empty()) {
            int ch = file == nullptr ? -1 : getc_unlocked(file);
            if (ch == '\n') ++line;
            if (logging) readLog.push_back(ch);
            return ch;
        }
        int ch = pushedBack.back();
        pushedBack.pop_back();
        if (ch == '\n') ++line;
        // A character given back while the log was empty has no raw value.
        if (!pushedBackRaw.empty()) {
            readLog.push_back(pushedBackRaw.back());
            pushedBackRaw.pop_back();
        }
        return ch;
    }

    void giveBack(int ch) {
        // The log keeps the file's bytes even when another character is given back.
        if (logging && !readLog.empty()) {
            pushedBackRaw.push_back(readLog.back());
            readLog.pop_back();
        }
        if (ch == '\n') --line;
        pushedBack.push_back(ch);
    }

    std::FILE* file;
    std::string name;
    long long line;
    bool logging;
    std::vector<int> pushedBack;
    CompactReadLog readLog;
    std::vector<int> pushedBackRaw;
};
