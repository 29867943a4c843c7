#pragma once
// The source for named files: chunks of 1,000,000 bytes behind a room for
// given-back characters, so that each character costs an index and a flag.

#include <algorithm>
#include <cstdio>
// std::unique_ptr alone: the rest of <memory> (shared pointers, atomics)
// costs every program's compile.
#if __has_include(<bits/unique_ptr.h>)
#include <bits/unique_ptr.h>
#else
#include <memory>
#endif
#include <string>
#include <vector>

#include "../core/input_stream_reader.h"
#include "../core/quit.h"
#include "size_bound.h"

class BufferedFileInputStreamReader final : public InputStreamReader {
public:
    static const long long BUFFER_SIZE = 2000000;
    static const long long MAX_UNREAD_COUNT = 1000000;

    /// With an owner, a file of unknown size is held to the owner's size limit.
    BufferedFileInputStreamReader(std::FILE* file, const std::string& name, InStream* owner = nullptr)
        : file(file),
          name(name),
          line(1),
          buffer(new char[BUFFER_SIZE]),
          eofMarks(new bool[BUFFER_SIZE]),
          bufferPos(static_cast<int>(MAX_UNREAD_COUNT)),
          bufferFill(static_cast<size_t>(MAX_UNREAD_COUNT)) {
        sizeBound.bind(owner, file);
    }

    void setTestCase(int) override { __quorlax_fail("setTestCase not implemented in BufferedFileInputStreamReader"); }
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
        if (ch == END_OF_FILE && bufferPos >= markEnd) markEnd = bufferPos + 1;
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
    long long getLine() override { return line; }

    /// Takes the characters from the current position up to the first for
    /// which stop(byte) holds, an end-of-file mark, the end of the data read so
    /// far or most characters: run points at them, and the count is returned.
    /// The run holds no line feed unless stop lets it through, so the caller
    /// counts lines.
    template <typename Stop>
    size_t takeRun(const char*& run, size_t most, Stop stop) {
        const char* b = buffer.get();
        const bool* marks = eofMarks.get();
        long long p = bufferPos;
        long long end = static_cast<long long>(bufferFill);
        if (static_cast<unsigned long long>(end - p) > most) end = p + static_cast<long long>(most);
        // Past the last given-back end there are no marks to look at.
        while (p < markEnd && p < end && !marks[p] && !stop(b[p])) ++p;
        if (p >= markEnd)
            while (p < end && !stop(b[p])) ++p;
        run = b + bufferPos;
        size_t n = static_cast<size_t>(p - bufferPos);
        bufferPos = static_cast<int>(p);
        return n;
    }

    /// The data from the current position to the end of what was read, when
    /// no end mark lies in it; false when there is none (the fast paths then
    /// leave the read to the general one).
    __QUORLAX_HOT bool plainData(const char*& begin, const char*& end) {
        if (bufferPos < markEnd || bufferPos >= static_cast<long long>(bufferFill)) return false;
        begin = buffer.get() + bufferPos;
        end = buffer.get() + bufferFill;
        return true;
    }
    /// Moves to p, inside the data plainData gave, past lineFeeds line feeds.
    __QUORLAX_HOT void moveTo(const char* p, long long lineFeeds = 0) {
        bufferPos = static_cast<int>(p - buffer.get());
        line += lineFeeds;
    }

    /// Copies up to count characters from the current position into out and
    /// moves past them; fewer only at the end of the input.
    size_t readBytes(char* out, size_t count) {
        size_t done = 0;
        for (;;) {
            // With the buffer drained, a long read goes straight from the
            // file into out: one copy instead of two.
            const size_t chunk = static_cast<size_t>(BUFFER_SIZE - MAX_UNREAD_COUNT);
            if (count - done >= chunk && file != nullptr && !reachedEnd &&
                bufferPos >= static_cast<long long>(bufferFill)) {
                size_t n = readFile(out + done, count - done);
                line += __quorlax_countLineFeeds(out + done, out + done + n);
                done += n;
                if (reachedEnd || done == count) return done;
                continue;
            }
            if (done >= count || !refill()) break;
            const long long p = bufferPos;
            const long long stop =
                std::min(static_cast<long long>(bufferFill), p + static_cast<long long>(count - done));
            long long q = p;
            while (q < stop && q < markEnd && !eofMarks[q]) ++q;
            bool atMark = q < stop && q < markEnd;
            if (!atMark) q = stop;
            const char* b = buffer.get();
            line += __quorlax_countLineFeeds(b + p, b + q);
            std::copy(b + p, b + q, out + done);
            done += static_cast<size_t>(q - p);
            bufferPos = static_cast<int>(q);
            if (atMark) break;
        }
        return done;
    }

    /// Skips at most most blanks in bulk, counting the line feeds passed;
    /// returns how many were skipped.
    unsigned long long skipBlanks(unsigned long long most = ~0ULL) {
        unsigned long long skipped = 0;
        for (;;) {
            if (skipped == most || !refill()) return skipped;
            const char* b = buffer.get();
            const bool* marks = eofMarks.get();
            long long p = bufferPos;
            long long end = static_cast<long long>(bufferFill);
            if (static_cast<unsigned long long>(end - p) > most - skipped)
                end = p + static_cast<long long>(most - skipped);
            while (p < end && (p < markEnd && marks[p]) == false && __quorlax_isBlankChar(b[p])) {
                if (b[p] == '\n') ++line;
                ++p;
            }
            skipped += static_cast<unsigned long long>(p - bufferPos);
            bufferPos = static_cast<int>(p);
            if (p < end) return skipped;
        }
    }

    /// Whether a character is available at the current position.
    bool refill() {
        if (file != nullptr && bufferPos < static_cast<long long>(bufferFill)) return true;
        return readChunk();
    }

private:
    // Kept out of line: the common case of refill is one comparison.
    __QUORLAX_COLD bool readChunk() {
        if (file == nullptr) __quorlax_fail("BufferedFileInputStreamReader: file == NULL (" + getName() + ")");
        if (bufferPos < static_cast<long long>(bufferFill)) return true;
        size_t want = static_cast<size_t>(BUFFER_SIZE - MAX_UNREAD_COUNT);
        // At the end the count is looked at again: the limit may have been
        // lowered since the last read.
        if (reachedEnd) sizeBound.add(0);
        size_t n = reachedEnd ? 0 : readFile(buffer.get() + MAX_UNREAD_COUNT, want);
        bufferFill = static_cast<size_t>(MAX_UNREAD_COUNT) + n;
        bufferPos = static_cast<int>(MAX_UNREAD_COUNT);
        std::fill(eofMarks.get() + MAX_UNREAD_COUNT, eofMarks.get() + MAX_UNREAD_COUNT + n, false);
        // Marks below the fresh data are rewritten by the give-backs that
        // would reach them.
        markEnd = 0;
        return n > 0;
    }

    /// Reads up to want bytes from the file into out. A short read is the end
    /// (or an error): the file is not asked again, so a reader waiting at the
    /// end costs no system call per look.
    size_t readFile(char* out, size_t want) {
        size_t n = std::fread(out, 1, want, file);
        if (n < want && std::ferror(file))
            __quorlax_fail("BufferedFileInputStreamReader: unable to read (" + getName() + ")");
        if (n < want) reachedEnd = true;
        sizeBound.add(n);
        return n;
    }

    int current() {
        if (!refill()) return END_OF_FILE;
        if (eofMarks[bufferPos]) return END_OF_FILE;
        return static_cast<signed char>(buffer[bufferPos]);
    }

    std::FILE* file;
    std::string name;
    long long line;
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<bool[]> eofMarks;
    int bufferPos;
    size_t bufferFill;
    /// No end-of-file mark is set at this position or above.
    long long markEnd = 0;
    bool reachedEnd = false;
    __quorlax_SizeBound sizeBound;
};
