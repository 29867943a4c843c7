#pragma once
// The file-size limit on a source whose size was not known when it opened (a
// pipe, a FIFO, a standard handle): the bytes are counted as they are read, so
// that no read of any kind can take more than the limit from it.

#include <sys/stat.h>

#include <cstdio>

#include "../core/in_stream.h"
#include "../core/input_stream_reader.h"

struct __quorlax_SizeBound {
    /// The stream whose limit holds and whose verdict it is; null: no bound.
    InStream* stream = nullptr;
    unsigned long long taken = 0;

    /// Bounds stream's reads of file unless file is a regular file, whose
    /// size was checked when it opened.
    void bind(InStream* owner, std::FILE* file) {
        struct stat info;
        bool sized = file != nullptr && fileno(file) >= 0 && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
        stream = sized ? nullptr : owner;
    }

    void add(unsigned long long n) {
        taken += n;
        if (stream != nullptr && taken > stream->fileSizeLimit) exceeded();
    }
    __QUORLAX_HOT void one() {
        if (stream != nullptr && ++taken > stream->fileSizeLimit) exceeded();
    }

    [[noreturn]] __QUORLAX_COLD void exceeded() {
        InStream* owner = stream;
        // The verdict closes the stream: nothing may count again on the way.
        stream = nullptr;
        owner->quitf(ResultPresentationError, "File size exceeds %llu bytes",
                     static_cast<unsigned long long>(owner->fileSizeLimit));
    }
};
