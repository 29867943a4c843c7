#pragma once
// The source for standard handles. It takes characters from stdio only when
// one is needed (an interactor's input is a pipe: reading ahead would
// deadlock it), looking through what stdio already holds where it can, and,
// for the validator's files, can log every consumed character.

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../core/code_generation.h"
#include "../core/input_stream_reader.h"
#include "../core/quit.h"
#include "../text/format.h"
#include "read_log.h"
#include "size_bound.h"

/// Whether byte c is above the space and not 0xFF: it cannot end a token.
inline bool __quorlax_endsNoToken(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return b > 0x20 && b != 0xFF;
}

/// The first byte of [p, end) that may end a token on a standard handle: a
/// byte up to the space (the four blanks among them) or 0xFF; end if none.
/// Eight bytes at a time where the machine allows.
__QUORLAX_HOT const char* __quorlax_findTokenStop(const char* p, const char* end) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const unsigned long long ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        unsigned long long x;
        std::memcpy(&x, p, 8);
        // The lowest byte below 0x21 and the lowest 0xFF are found exactly,
        // higher ones may be reported falsely.
        unsigned long long found = ((x - 0x21 * ones) & ~x & highs) | ((~x - ones) & x & highs);
        if (found != 0) return p + (__builtin_ctzll(found) >> 3);
        p += 8;
    }
#endif
    while (p < end && __quorlax_endsNoToken(*p)) ++p;
    return p;
}

/// The characters given back, and their raw values: private and rarely more
/// than one deep, so a plain array grown by doubling.
class __quorlax_GivenBack {
public:
    __quorlax_GivenBack() = default;
    ~__quorlax_GivenBack() { delete[] items; }
    __quorlax_GivenBack(const __quorlax_GivenBack&) = delete;
    __quorlax_GivenBack& operator=(const __quorlax_GivenBack&) = delete;

    bool empty() const { return count == 0; }
    int back() const { return items[count - 1]; }
    void pop_back() { --count; }
    void push_back(int value) {
        if (count == room) grow();
        items[count++] = value;
    }

private:
    void grow() {
        room = room == 0 ? 16 : 2 * room;
        int* grown = new int[room];
        if (count != 0) std::memcpy(grown, items, count * sizeof(int));
        delete[] items;
        items = grown;
    }

    int* items = nullptr;
    size_t count = 0;
    size_t room = 0;
};

class FileInputStreamReader final : public InputStreamReader {
public:
    static const int TEST_CASE_LIMIT = 1073741823;

    /// Without logging, nothing is kept of what was read: an interactor reads
    /// without bound, and only a validator writes the log out.
    /// With bounded, the owner's size limit holds for what is read.
    FileInputStreamReader(std::FILE* file, const std::string& name, bool logging = true, InStream* bounded = nullptr)
        : file(file), name(name), line(1), logging(logging) {
        sizeBound.stream = bounded;
        struct stat info;
        if (logging && file != nullptr && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<unsigned long long>(info.st_size) > CompactReadLog::BLOCK_SIZE)
            readLog.expectLong();
    }

    // The members a read calls once, or only where it waits for a pipe
    // anyway, are defined after the class. Declared inline, so that no
    // member is a key function: the table of virtual members is compiled
    // only where a program makes such a source.
    inline void setTestCase(int testCase) override;
    inline std::vector<int> getReadChars() override;
    const CompactReadLog& log() const { return readLog; }

    inline int curChar() override;
    __QUORLAX_HOT int nextChar() override {
        if (pushedBack.empty()) {
            // The common case, kept small enough to inline into token loops.
            if (file == nullptr || feof_unlocked(file)) return END_OF_FILE;
            int ch = getc_unlocked(file);
            if (ch == '\n') ++line;
            if (logging) readLog.push_back(ch);
            if (ch == -1) return END_OF_FILE;
            sizeBound.one();
            return ch;
        }
        int ch = take();
        return ch == -1 ? END_OF_FILE : ch;
    }
    inline void skipChar() override;
    inline void unreadChar(int ch) override;
    inline std::string getName() override;
    inline bool eof() override;
    inline void close() override;
    long long getLine() override { return line; }

    bool hasGivenBack() const { return !pushedBack.empty(); }

    /// Takes up to most characters that are not blanks into out and returns
    /// how many; stop is what ended the run (a blank, -1 for the end, or 0
    /// when most was reached), left unread as a give-back would leave it: the
    /// program's own stdio sees it next. Only without given-back characters.
    /// Each character taken is also passed to each, so that a caller can
    /// parse the run while it is taken.
    template <typename Each>
    __QUORLAX_HOT size_t takeTokenRun(char* out, size_t most, int& stop, Each&& each) {
        size_t n = 0;
        stop = 0;
        if (file == nullptr || feof_unlocked(file)) {
            stop = -1;
            return 0;
        }
        // The run goes straight into the log too when it fits in its block;
        // otherwise (or without a log) the second copy lands on the first.
        char* logged = logging ? readLog.roomFor(most) : nullptr;
        char* second = logged != nullptr ? logged : out;
        std::FILE* f = file;
        while (n < most) {
            int ch = getc_unlocked(f);
            // -1 and the byte 0xFF both end a token, as do the four blanks.
            if (__quorlax_isBlankByte(static_cast<char>(ch)) || static_cast<unsigned char>(ch) == 0xFF) {
                stop = ch;
                break;
            }
            out[n] = static_cast<char>(ch);
            second[n] = static_cast<char>(ch);
            ++n;
            each(ch);
        }
        sizeBound.add(n);
        if (logged != nullptr)
            readLog.wrote(n);
        else if (logging)
            readLog.append(out, n);
        if (stop == -1 || stop == END_OF_FILE) {
            // As reading the end (or the byte 0xFF) and giving it back does.
            if (logging) readLog.push_back(stop);
            giveBack(END_OF_FILE);
            stop = -1;
        } else if (stop != 0) {
            std::ungetc(stop, file);
        }
        return n;
    }
    size_t takeTokenRun(char* out, size_t most, int& stop) {
        return takeTokenRun(out, most, stop, [](int) {});
    }

    /// The bytes stdio read from the file and has not handed out yet, which
    /// the next reads take: [begin, end), empty where that is not known or a
    /// character was given back. Looking at them reads nothing more from the
    /// file, so a pipe waits no longer than before.
    __QUORLAX_HOT void held(const char*& begin, const char*& end) const {
#if defined(__GLIBC__)
        // glibc's FILE shows that part of its buffer; getc_unlocked steps through it.
        if (file != nullptr && pushedBack.empty()) {
            begin = file->_IO_read_ptr;
            end = file->_IO_read_end;
            return;
        }
#endif
        begin = end = nullptr;
    }
    /// Takes the first n held bytes, which hold no line feed, as nextChar
    /// would take them one by one.
    __QUORLAX_HOT void takeHeld(size_t n) {
#if defined(__GLIBC__)
        if (logging) readLog.appendFrom(file->_IO_read_ptr, n, file->_IO_read_end);
        sizeBound.add(n);
        file->_IO_read_ptr += n;
#else
        (void)n;
#endif
    }
    /// Takes the first held byte, which is no line feed.
    __QUORLAX_HOT void takeHeldByte() {
#if defined(__GLIBC__)
        if (logging) readLog.push_back(static_cast<unsigned char>(*file->_IO_read_ptr));
        sizeBound.one();
        ++file->_IO_read_ptr;
#endif
    }

    /// Takes the first held byte if it is a line feed, as nextChar would
    /// take it; false, with nothing taken, otherwise.
    __QUORLAX_HOT bool takeHeldLineFeed() {
#if defined(__GLIBC__)
        if (file == nullptr || !pushedBack.empty() || feof_unlocked(file) || file->_IO_read_ptr == file->_IO_read_end ||
            *file->_IO_read_ptr != '\n')
            return false;
        ++line;
        if (logging) readLog.push_back('\n');
        sizeBound.one();
        ++file->_IO_read_ptr;
        return true;
#else
        return false;
#endif
    }

    /// A token held whole, with the blank after it: taken as takeTokenRun
    /// takes it (the blank left unread) without a call per byte, its bytes
    /// left at token until the next read. 0, with nothing taken, unless 1 to
    /// most bytes above the space lie there before a blank.
    __QUORLAX_HOT size_t takeHeldToken(const char*& token, size_t most) {
        const char *begin, *end;
        held(begin, end);
        const char* p = __quorlax_findTokenStop(begin, end);
        const size_t n = static_cast<size_t>(p - begin);
        // A control character or 0xFF first is left to the run, which decides.
        if (p == end || n == 0 || n > most || !__quorlax_isBlankByte(*p)) return 0;
        takeHeld(n);
        token = begin;
        return n;
    }

private:
    // The process has one thread, so the unlocked forms are safe and much cheaper.
    bool atEnd() { return pushedBack.empty() && (file == nullptr || feof_unlocked(file)); }

    __QUORLAX_COLD inline int take();
    inline void giveBack(int ch);

    std::FILE* file;
    std::string name;
    long long line;
    bool logging;
    __quorlax_GivenBack pushedBack;
    CompactReadLog readLog;
    __quorlax_GivenBack pushedBackRaw;
    __quorlax_SizeBound sizeBound;
};

__QUORLAX_RARE_CODE_BEGIN

inline void FileInputStreamReader::setTestCase(int testCase) {
    if (testCase < 1 || testCase > TEST_CASE_LIMIT)
        __quorlax_fail(format("testCase expected fit in [1,%d], but %d doesn't", TEST_CASE_LIMIT, testCase));
    readLog.push_back(256 + testCase);
}

inline std::vector<int> FileInputStreamReader::getReadChars() { return readLog.toVector(); }

inline int FileInputStreamReader::curChar() {
    if (atEnd()) return END_OF_FILE;
    int ch = take();
    giveBack(ch);
    return ch == -1 ? END_OF_FILE : ch;
}

inline void FileInputStreamReader::skipChar() { take(); }

inline void FileInputStreamReader::unreadChar(int ch) { giveBack(ch); }

inline std::string FileInputStreamReader::getName() { return name; }

inline bool FileInputStreamReader::eof() {
    if (file == nullptr || (pushedBack.empty() && feof_unlocked(file))) return true;
    int ch = nextChar();
    if (ch == END_OF_FILE) return true;
    unreadChar(ch);
    return false;
}

inline void FileInputStreamReader::close() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

int FileInputStreamReader::take() {
    if (pushedBack.empty()) {
        int ch = file == nullptr ? -1 : getc_unlocked(file);
        if (ch == '\n') ++line;
        if (logging) readLog.push_back(ch);
        if (ch != -1) sizeBound.one();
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

inline void FileInputStreamReader::giveBack(int ch) {
    // The log keeps the file's bytes even when another character is given back.
    if (logging && !readLog.empty()) {
        pushedBackRaw.push_back(readLog.back());
        readLog.pop_back();
    }
    if (ch == '\n') --line;
    pushedBack.push_back(ch);
}

__QUORLAX_RARE_CODE_END
