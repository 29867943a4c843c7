#pragma once
// Building, opening and closing streams.

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../text/format.h"
#include "../verdict/delivery.h"
#include "buffered_file_input_stream_reader.h"
#include "file_input_stream_reader.h"
#include "string_input_stream_reader.h"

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
      messageLengthLimit(32000) {}

inline InStream::~InStream() {
    if (reader != nullptr) {
        reader->close();
        delete reader;
        reader = nullptr;
    }
}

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

inline void InStream::init(std::FILE* f, TMode mode) {
    __quorlax_dropReader(*this);
    isOpen = false;
    name = "untitled";
    this->mode = mode;
    if (f == stdin) {
        name = "stdin";
        isStdHandle = true;
    }
    if (f == stdout) {
        name = "stdout";
        isStdHandle = true;
    }
    if (f == stderr) {
        name = "stderr";
        isStdHandle = true;
    }
    reset(f);
}

inline void InStream::init(std::string fileName, TMode mode) {
    __quorlax_dropReader(*this);
    isOpen = false;
    name = fileName;
    this->mode = mode;
    isStdHandle = false;
    // One handle for the size check and the reading: a FIFO opened twice
    // would lose what its writer sent in between.
    std::FILE* f = std::fopen(name.c_str(), "rb");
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
    reset(f);
}

inline void InStream::reset(std::FILE* f) {
    if (isOpen) {
        if (isStdHandle) quit(ResultFail, "Can't reset standard handle");
        close();
    }
    if (isStdHandle) {
        if (f != nullptr) {
            isOpen = true;
            reader = new FileInputStreamReader(f, name);
        } else {
            isOpen = false;
            reader = nullptr;
        }
        return;
    }
    if (f == nullptr) f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        if (mode == OutputMode) quit(ResultPresentationError, ("Output file not found: \"" + name + "\"").c_str());
        if (mode == AnswerMode) quit(ResultFail, ("Answer file not found: \"" + name + "\"").c_str());
        isOpen = false;
        reader = nullptr;
        return;
    }
    isOpen = true;
    reader = new BufferedFileInputStreamReader(f, name);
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
}

inline void InStream::__quorlax_findKind() {
    __quorlax_kindOf = reader;
    __quorlax_buffered = dynamic_cast<BufferedFileInputStreamReader*>(reader);
    __quorlax_handle = dynamic_cast<FileInputStreamReader*>(reader);
}

inline BufferedFileInputStreamReader* InStream::__quorlax_bufferedSource() {
    if (reader != __quorlax_kindOf) __quorlax_findKind();
    return __quorlax_buffered;
}

inline FileInputStreamReader* InStream::__quorlax_handleSource() {
    if (reader != __quorlax_kindOf) __quorlax_findKind();
    return __quorlax_handle;
}
