#pragma once
// Building, opening and closing streams.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../text/format.h"
#include "../verdict/delivery.h"
#include "buffered_file_input_stream_reader.h"
#include "file_input_stream_reader.h"
#include "string_input_stream_reader.h"

__QUORLAX_RARE_CODE_BEGIN

inline InStream::InStream()
    : reader(nullptr),
      itemLine(-1),
      mode(InputMode),
      isOpen(false),
      isStdHandle(false),
      strict(false),
      batchIndex(NO_BATCH_INDEX),
      fileSizeLimit(134217728),
      tokenLengthLimit(33554432),
      lineLengthLimit(134217728),
      messageLengthLimit(32000) {}

inline InStream::InStream(const InStream& base, std::string content)
    : reader(new StringInputStreamReader(content)),
      itemLine(-1),
      name("based on " + base.name),
      mode(base.mode),
      isOpen(true),
      isStdHandle(false),
      strict(base.strict),
      batchIndex(NO_BATCH_INDEX),
      fileSizeLimit(134217728),
      tokenLengthLimit(33554432),
      lineLengthLimit(134217728),
      messageLengthLimit(32000) {}

// Through close: g++ looks at every source's destructor for a call in a
// destructor, whatever marks it carries.
inline InStream::~InStream() { close(); }

inline void InStream::close() {
    if (reader != nullptr) {
        reader->close();
        delete reader;
        reader = nullptr;
    }
    isOpen = false;
}

/// Opening again drops the previous source (its handle stays open for a
/// standard handle, which the stream never owned the opening of).
inline void __quorlax_dropReader(InStream& stream) {
    if (stream.reader == nullptr) return;
    if (!stream.isStdHandle) stream.reader->close();
    delete stream.reader;
    stream.reader = nullptr;
}

/// Gives a standard-handle stream its source: f read as it is needed, and
/// logged for a validator's input.
inline void __quorlax_attachHandle(InStream& stream, std::FILE* f) {
    if (f == nullptr) {
        stream.isOpen = false;
        stream.reader = nullptr;
        return;
    }
    stream.isOpen = true;
    // Only the validator's input is logged: only it writes the log out.
    // A checker's handle holds a file; a validator's input and an
    // interaction are read as long as they go on.
    stream.reader = new FileInputStreamReader(f, stream.name, quorlaxMode == RunValidator && &stream == &inf,
                                              quorlaxMode == RunChecker ? &stream : nullptr);
}

inline void InStream::__quorlax_initHandle(std::FILE* f, TMode mode) {
    __quorlax_dropReader(*this);
    __quorlax_bomSkipped = false;
    __quorlax_openError = 0;
    name = f == stdin ? "stdin" : f == stdout ? "stdout" : "stderr";
    this->mode = mode;
    isStdHandle = true;
    __quorlax_attachHandle(*this, f);
}

inline void InStream::init(std::FILE* f, TMode mode) {
    if (f == stdin || f == stdout || f == stderr) {
        __quorlax_initHandle(f, mode);
        return;
    }
    // Any other handle keeps the stream's kind: a standard handle's stream
    // reads it as one, any other stream as a file.
    __quorlax_dropReader(*this);
    __quorlax_bomSkipped = false;
    __quorlax_openError = 0;
    isOpen = false;
    name = "untitled";
    this->mode = mode;
    reset(f);
}

/// Whether a FIFO is an anonymous pipe (reached through /dev/stdin or
/// /proc): such a pipe had its writer from the start, so no writer now is
/// simply its end.
inline bool __quorlax_isAnonymousPipe(const struct stat& info) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    struct stat own;
    bool same = fstat(ends[0], &own) == 0 && own.st_dev == info.st_dev;
    close(ends[0]);
    close(ends[1]);
    return same;
}

/// The monotonic clock in milliseconds, for waits that must end.
inline long long __quorlax_monotonicMilliseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

/// Waits at most seconds until a writer has the FIFO behind fd (opened
/// without waiting) open, or has had it. A byte read to learn it is left in
/// pushback.
inline bool __quorlax_waitForWriter(int fd, int seconds, int& pushback) {
    long long deadline = __quorlax_monotonicMilliseconds() + 1000LL * seconds;
    for (;;) {
        struct pollfd p = {fd, POLLIN, 0};
        // Data, or a writer that came and went; a writer that came and sends
        // nothing yet wakes no poll, but makes a read say "try again".
        if (poll(&p, 1, 20) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0) return true;
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n == 1) {
            pushback = static_cast<unsigned char>(c);
            return true;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (__quorlax_monotonicMilliseconds() >= deadline) return false;
    }
}

/// Opens a named file for reading; with waitSeconds > 0 a FIFO waits that long
/// at most for a writer, and noWriter tells that none came.
inline std::FILE* __quorlax_openForReading(const char* name, int waitSeconds, bool& noWriter) {
    noWriter = false;
    if (waitSeconds <= 0) return std::fopen(name, "rb");
    // Opening a FIFO without O_NONBLOCK waits for a writer, for ever.
    int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info;
    int pushback = -1;
    if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && !__quorlax_isAnonymousPipe(info) &&
        !__quorlax_waitForWriter(fd, waitSeconds, pushback)) {
        close(fd);
        noWriter = true;
        return nullptr;
    }
    // Once a writer is there, reads wait for it as on any pipe.
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, "rb");
    if (f == nullptr) {
        close(fd);
        return nullptr;
    }
    if (pushback >= 0) std::ungetc(pushback, f);
    return f;
}

/// Ends the run on stream with before, name, after and more as one message,
/// built in one string instead of through temporaries.
[[noreturn]] inline void __quorlax_quitNaming(InStream& stream, TResult result, const char* before,
                                              const std::string& name, const char* after, const char* more = "") {
    std::string message(before);
    message += name;
    message += after;
    message += more;
    stream.quit(result, message.c_str());
}

/// Gives a stream opened by name its source: f, or nothing when the file did
/// not open (openError then says why).
inline void __quorlax_attachNamedFile(InStream& stream, std::FILE* f, int& openError) {
    if (f == nullptr) {
        openError = errno;
        // Only a file that is not there is the contestant's; one that is
        // there and does not open is the judge's set-up.
        const std::string& name = stream.name;
        if (stream.mode == OutputMode && openError != ENOENT)
            __quorlax_quitNaming(stream, ResultFail, "Can not open the output file \"", name,
                                 "\": ", std::strerror(openError));
        if (stream.mode == OutputMode)
            __quorlax_quitNaming(stream, ResultPresentationError, "Output file not found: \"", name, "\"");
        if (stream.mode == AnswerMode)
            __quorlax_quitNaming(stream, ResultFail, "Answer file not found: \"", name, "\"");
        stream.isOpen = false;
        stream.reader = nullptr;
        return;
    }
    stream.isOpen = true;
    stream.reader = new BufferedFileInputStreamReader(f, stream.name, &stream);
}

inline void InStream::init(std::string fileName, TMode mode) { __quorlax_initNamed(fileName.c_str(), mode); }

inline void InStream::__quorlax_initNamed(const char* fileName, TMode mode) {
    __quorlax_dropReader(*this);
    __quorlax_bomSkipped = false;
    __quorlax_openError = 0;
    isOpen = false;
    name = fileName;
    this->mode = mode;
    isStdHandle = false;
    // One handle for the size check and the reading: a FIFO opened twice
    // would lose what its writer sent in between.
    bool noWriter = false;
    std::FILE* f = __quorlax_openForReading(name.c_str(), __quorlax_fifoWriterWaitSeconds, noWriter);
    if (noWriter) {
        char after[48];
        std::snprintf(after, sizeof after, "\" within %d seconds", __quorlax_fifoWriterWaitSeconds);
        __quorlax_quitNaming(*this, ResultPresentationError, "No writer opened the FIFO \"", name, after);
    }
    if (f != nullptr) {
        struct stat info;
        if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<unsigned long long>(info.st_size) > fileSizeLimit) {
            std::fclose(f);
            // The true size: a 32-bit field would misreport files of 2 GiB and more.
            quitf(ResultPresentationError, "File size exceeds %llu bytes, size is %llu",
                  static_cast<unsigned long long>(fileSizeLimit), static_cast<unsigned long long>(info.st_size));
        }
    }
    // What reset does for a closed stream that is no standard handle, without
    // the handle sources a program reading only named files never needs.
    if (f == nullptr) f = std::fopen(name.c_str(), "rb");
    __quorlax_attachNamedFile(*this, f, __quorlax_openError);
}

inline void InStream::reset(std::FILE* f) {
    if (isOpen) {
        if (isStdHandle) quit(ResultFail, "Can't reset standard handle");
        close();
    }
    if (isStdHandle) {
        __quorlax_attachHandle(*this, f);
        return;
    }
    if (f == nullptr) f = std::fopen(name.c_str(), "rb");
    __quorlax_attachNamedFile(*this, f, __quorlax_openError);
}

inline void InStream::skipBom() {
    if (reader == nullptr) return;
    static const char mark[3] = {'\xEF', '\xBB', '\xBF'};
    for (int i = 0; i < 3; ++i) {
        int ch = reader->curChar();
        if (static_cast<char>(ch) != mark[i] || ch == END_OF_FILE) {
            for (int j = i - 1; j >= 0; --j) reader->unreadChar(static_cast<signed char>(mark[j]));
            return;
        }
        reader->skipChar();
    }
    __quorlax_bomSkipped = true;
}

inline void InStream::restoreBom() {
    if (!__quorlax_bomSkipped || reader == nullptr) return;
    __quorlax_bomSkipped = false;
    for (int j = 2; j >= 0; --j) reader->unreadChar(static_cast<signed char>("\xEF\xBB\xBF"[j]));
}

inline void InStream::requireReadable() {
    if (reader == nullptr) {
        bool answer = mode == AnswerMode, output = mode == OutputMode;
        if (__quorlax_openError != 0 && __quorlax_openError != ENOENT)
            quits(ResultFail, std::string("Can not open the ") +
                                  (answer   ? "answer"
                                   : output ? "output"
                                            : "input") +
                                  " file \"" + name + "\": " + std::strerror(__quorlax_openError));
        quits(ResultFail, std::string(answer   ? "Answer"
                                      : output ? "Output"
                                               : "Input") +
                              " file not found: \"" + name + "\"");
    }
    // A file that opens but cannot be read (a directory) fails at its first read.
    reader->curChar();
}

inline void InStream::__quorlax_findKind() {
    __quorlax_kindOf = reader;
    __quorlax_buffered = dynamic_cast<BufferedFileInputStreamReader*>(reader);
    __quorlax_handle = dynamic_cast<FileInputStreamReader*>(reader);
}

// The source lookups are in every read's fast path: compiled as the program is.
__QUORLAX_RARE_CODE_END

inline BufferedFileInputStreamReader* InStream::__quorlax_bufferedSource() {
    if (reader != __quorlax_kindOf) __quorlax_findKind();
    return __quorlax_buffered;
}

inline FileInputStreamReader* InStream::__quorlax_handleSource() {
    if (reader != __quorlax_kindOf) __quorlax_findKind();
    return __quorlax_handle;
}
