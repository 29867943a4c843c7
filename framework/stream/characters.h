/*
 * Implements the stream's character reads, blank skipping and line-end and file-end checks by
 * forwarding to whichever source `reader` points at. Generic calls go through a wrapper around
 * that pointer, while buffered files and standard handles have shortcuts that must leave the same
 * position and line count as the slow path. Checks look ahead by taking a character and giving it
 * back, so a failed test leaves that character unread. The reads that demand something record
 * `itemLine` before consuming and end the run through `quit` on a mismatch.
 */
#pragma once
// One-character operations, with the strict (validator) and lenient rules for
// line ends. A stream without a source reads as empty.

#include <string>
#include <vector>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../verdict/delivery.h"
#include "../verdict/verdict_decision.h"
#include "buffered_file_input_stream_reader.h"
#include "file_input_stream_reader.h"
#include "opening.h"

inline int InStream::curChar() { return reader == nullptr ? END_OF_FILE : __quorlax_AnySource{reader}.curChar(); }

inline int InStream::nextChar() { return reader == nullptr ? END_OF_FILE : __quorlax_AnySource{reader}.nextChar(); }

inline int InStream::readChar() { return nextChar(); }

inline size_t InStream::readBytes(char* out, size_t count) {
    if (reader == nullptr) return 0;
    if (BufferedFileInputStreamReader* buffered = __quorlax_bufferedSource()) return buffered->readBytes(out, count);
    __quorlax_AnySource any{reader};
    // Looking before taking keeps the end from being stored as a byte; the return value is the
    // only length, as no terminator is written.
    size_t done = 0;
    while (done < count && any.curChar() != END_OF_FILE) out[done++] = static_cast<char>(any.nextChar());
    return done;
}

inline void InStream::unreadChar(char ch) {
    // The cast makes the value independent of whether plain char is signed: byte 0xE9 goes back as
    // -23 on every platform.
    if (reader != nullptr) __quorlax_AnySource{reader}.unreadChar(static_cast<signed char>(ch));
}

inline void InStream::skipChar() {
    if (reader != nullptr) __quorlax_AnySource{reader}.skipChar();
}

inline void InStream::skipBlanks() {
    if (reader == nullptr) return;
    if (BufferedFileInputStreamReader* buffered = __quorlax_bufferedSource())
        buffered->skipBlanks();
    else
        for (__quorlax_AnySource any{reader}; __quorlax_isBlankChar(any.curChar());) any.skipChar();
}

inline bool InStream::eof() { return reader == nullptr || __quorlax_AnySource{reader}.eof(); }

// Skips at most `most` blanks and tells what follows. With `most` 2, two blanks and then x give
// Data; three blanks give TooLong, with the third still unread.
inline InStream::__quorlax_Rest InStream::__quorlax_restAfterBlanks(unsigned long long most) {
    if (reader == nullptr) return __quorlax_Rest::End;
    __quorlax_AnySource any{reader};
    unsigned long long skipped = 0;
    if (BufferedFileInputStreamReader* buffered = __quorlax_bufferedSource()) {
        skipped = buffered->skipBlanks(most);
    } else {
        for (; skipped < most && __quorlax_isBlankChar(any.curChar()); ++skipped) any.skipChar();
    }
    if (skipped == most && __quorlax_isBlankChar(any.curChar())) return __quorlax_Rest::TooLong;
    return any.eof() ? __quorlax_Rest::End : __quorlax_Rest::Data;
}

// Out of line, so that the common case inlines into the setter's loop.
__QUORLAX_COLD inline bool __quorlax_seekEofGeneral(InStream& in) {
    in.skipBlanks();
    return __quorlax_AnySource{in.reader}.eof();
}

__QUORLAX_HOT bool InStream::seekEof() {
    if (reader == nullptr) return true;
    // The common case: a non-blank ahead in the data read, past a few blanks.
    const char *begin, *end;
    BufferedFileInputStreamReader* buffered = __quorlax_fastReads ? __quorlax_bufferedSource() : nullptr;
    if (buffered != nullptr && buffered->plainData(begin, end)) {
        const char* p = begin;
        // The jump below bypasses the per-character line count, so the line feeds passed are
        // counted here: two line feeds, a space and a 7 stop at the 7 with a count of 2.
        long long lineFeeds = 0;
        while (p < end && __quorlax_isBlankByte(*p)) lineFeeds += *p++ == '\n';
        if (p < end) {
            buffered->moveTo(p, lineFeeds);
            return false;
        }
    }
    // When the data held is all blanks nothing has been moved yet, so the general path starts
    // again from the same position.
    return __quorlax_seekEofGeneral(*this);
}

/// eoln on a source.
template <typename Reader>
inline bool __quorlax_eolnOn(Reader* reader, bool strict) {
    // A recognised line end is consumed. Strict accepts a line feed alone; lenient also accepts a
    // carriage return with a line feed, and the end of the file.
    int ch = reader->nextChar();
    if (!strict) {
        if (ch == END_OF_FILE) return true;
        if (ch == '\r') {
            int ch2 = reader->nextChar();
            if (ch2 == '\n') return true;
            // Given-back characters come out last in, first out, so the later one must go back
            // first for the carriage return to be read next.
            reader->unreadChar(ch2);
            reader->unreadChar('\r');
            return false;
        }
    }
    if (ch == '\n') return true;
    reader->unreadChar(ch);
    return false;
}

inline bool InStream::eoln() {
    if (reader == nullptr) return true;
    // A validator ends every line with a line feed: taken where stdio holds it.
    if (FileInputStreamReader* handle = __quorlax_fastReads ? __quorlax_handleSource() : nullptr)
        if (handle->takeHeldLineFeed()) return true;
    __quorlax_AnySource any{reader};
    return __quorlax_eolnOn(&any, strict);
}

inline bool InStream::seekEoln() {
    if (reader == nullptr) return true;
    __quorlax_AnySource any{reader};
    int ch;
    do {
        ch = any.nextChar();
    } while (ch == ' ' || ch == '\t');
    // Only the character that stopped the loop goes back; the spaces and tabs stay consumed even
    // when the answer is false.
    any.unreadChar(ch);
    return eoln();
}

inline void InStream::readEoln() {
    if (FileInputStreamReader* handle = __quorlax_handleSource())
        itemLine = handle->getLine();
    else if (reader != nullptr)
        itemLine = __quorlax_AnySource{reader}.getLine();
    // The line was recorded first because a successful `eoln` consumes the line feed and moves the
    // source on to the next line.
    if (!eoln()) quit(ResultPresentationError, "Expected EOLN");
}

inline void InStream::readEof() {
    if (reader != nullptr) {
        __quorlax_AnySource any{reader};
        itemLine = any.getLine();
        // Blanks are not skipped first, so a leftover line feed before the end is an error here.
        if (!any.eof()) quit(ResultPresentationError, "Expected EOF");
    }
    if (QuorlaxFinalizeGuard::alive && this == &inf) quorlaxFinalizeGuard.readEofCount++;
}

__QUORLAX_RARE_CODE_BEGIN

[[noreturn]] __QUORLAX_COLD inline void __quorlax_unexpectedChar(InStream& in, char found, char expected) {
    std::string message = "Unexpected character ";
    // Line-end characters would break the message, so they appear as numbers: a line feed is shown
    // as #10.
    if (found == '\r' || found == '\n') {
        message += '#';
        __quorlax_appendSigned(message, found);
    } else {
        message += '\'';
        message += found;
        message += '\'';
    }
    message += ", but '";
    message += expected;
    message += "' expected";
    in.quit(ResultPresentationError, message.c_str());
}

__QUORLAX_RARE_CODE_END

inline char InStream::readChar(char expected) {
    int found;
    if (FileInputStreamReader* handle = __quorlax_handleSource()) {
        // The step of a standard handle inlines, as a validator reads one blank per number.
        itemLine = handle->getLine();
        found = handle->nextChar();
    } else {
        if (reader != nullptr) itemLine = __quorlax_AnySource{reader}.getLine();
        found = nextChar();
    }
    // Sources return bytes as 0 to 255 while `expected` may be negative, so both are compared as
    // char.
    char low = static_cast<char>(found);
    if (low == expected) return expected;
    __quorlax_unexpectedChar(*this, low, expected);
}

__QUORLAX_HOT char InStream::readSpace() {
    // A validator reads one blank per number: the common case takes it where
    // stdio holds it.
    if (FileInputStreamReader* handle = __quorlax_fastReads ? __quorlax_handleSource() : nullptr) {
        const char *begin, *end;
        handle->held(begin, end);
        // Nothing is held when a character was given back, so this shortcut cannot overtake it.
        if (begin != end && *begin == ' ') {
            itemLine = handle->getLine();
            handle->takeHeldByte();
            return ' ';
        }
    }
    // An empty buffer or another character ends up here, where the read may wait for input and a
    // mismatch is reported.
    return readChar(' ');
}

inline std::vector<int> InStream::getReadChars() {
    // Only the validator's `inf` is opened with logging on, so no other stream has a record to
    // return.
    if (quorlaxMode != RunValidator || mode != InputMode || !isStdHandle || this != &inf)
        __quorlax_fail("InStream::getReadChars can be used only for inf in validator-mode.");
    if (inf.reader == nullptr) return std::vector<int>();
    return __quorlax_AnySource{inf.reader}.getReadChars();
}

inline void InStream::setTestCase(int testCase) {
    if (quorlaxMode != RunValidator || mode != InputMode || !isStdHandle || this != &inf)
        __quorlax_fail(
            "InStream::setTestCase can be used only for inf in validator-mode. Actually, prefer setTestCase "
            "function instead of InStream member");
    // The handle's source logs the mark as 256 plus the number, above any byte value: test case 3
    // becomes 259. Numbers below 1 or above 1073741823 end in a failure.
    __quorlax_AnySource{inf.reader}.setTestCase(testCase);
}
