#pragma once
// Tokens (maximal runs of non-blank characters) and lines.

#include <string>
#include <type_traits>

#include "../core/in_stream.h"
#include "../verdict/delivery.h"
#include "buffered_file_input_stream_reader.h"
#include "characters.h"
#include "file_input_stream_reader.h"

/// The token loop over a source of a known type, so that the per-character
/// step of a final source inlines instead of going through the vtable.
template <typename Reader>
inline void __quorlax_readTokenFrom(InStream& in, Reader* reader, std::string& result) {
    if (!in.strict)
        while (__quorlax_isBlankChar(reader->curChar())) reader->skipChar();
    in.itemLine = reader->getLine();
    int ch = reader->nextChar();
    if (ch == END_OF_FILE) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
    if (__quorlax_isBlankChar(ch)) in.quit(ResultPresentationError, "Unexpected white-space - token expected");
    result.clear();
    const size_t limit = in.tokenLengthLimit;
    // Characters gather in a small buffer and reach the string in pieces.
    char piece[64];
    size_t fill = 0;
    while (!__quorlax_isBlankChar(ch) && ch != END_OF_FILE) {
        piece[fill++] = static_cast<char>(ch);
        if (fill == sizeof piece || result.size() + fill > limit) {
            result.append(piece, fill);
            fill = 0;
            if (result.size() > limit)
                in.quitf(ResultPresentationError, "Length of token exceeds %d, token is '%s...'",
                         static_cast<int>(limit), __quorlax_part(result).c_str());
        }
        ch = reader->nextChar();
    }
    result.append(piece, fill);
    // The blank (or the end) after a token is never consumed by the token read.
    reader->unreadChar(ch);
}

/// The same loop over a named file, taking whole runs out of the buffer.
inline void __quorlax_readTokenFrom(InStream& in, BufferedFileInputStreamReader* reader, std::string& result) {
    if (!in.strict) reader->skipBlanks();
    in.itemLine = reader->getLine();
    int ch = reader->curChar();
    if (ch == END_OF_FILE) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
    if (__quorlax_isBlankChar(ch)) {
        reader->skipChar();
        in.quit(ResultPresentationError, "Unexpected white-space - token expected");
    }
    result.clear();
    const size_t limit = in.tokenLengthLimit;
    for (;;) {
        reader->appendRun(result, [](char c) { return __quorlax_isBlankByte(c); });
        if (result.size() > limit) {
            result.resize(limit + 1);
            in.quitf(ResultPresentationError, "Length of token exceeds %d, token is '%s...'", static_cast<int>(limit),
                     __quorlax_part(result).c_str());
        }
        ch = reader->curChar();
        // Reading the end and giving it back leaves an end mark, as the
        // character loop does; a blank is simply left in place.
        if (ch == END_OF_FILE) {
            reader->unreadChar(END_OF_FILE);
            return;
        }
        if (__quorlax_isBlankChar(ch)) return;
    }
}

inline void InStream::readWordTo(std::string& result) {
    if (reader == nullptr) quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
    if (BufferedFileInputStreamReader* buffered = __quorlax_bufferedSource())
        __quorlax_readTokenFrom(*this, buffered, result);
    else if (FileInputStreamReader* handle = __quorlax_handleSource())
        __quorlax_readTokenFrom(*this, handle, result);
    else
        __quorlax_readTokenFrom(*this, reader, result);
}

inline void InStream::readTokenTo(std::string& result) { readWordTo(result); }

inline std::string InStream::readWord() {
    readWordTo(scratchToken);
    return scratchToken;
}

inline std::string InStream::readToken() { return readWord(); }

template <typename Reader>
inline void __quorlax_readLineChars(InStream& in, Reader* reader, std::string& result) {
    for (;;) {
        int ch = reader->curChar();
        if (ch == '\n' || ch == END_OF_FILE) break;
        if (ch == '\r') {
            reader->nextChar();
            int after = reader->curChar();
            if (after == '\n') {
                // The CR LF pair is left for the line-end step.
                reader->unreadChar('\r');
                break;
            }
            if (after == END_OF_FILE) break;
            // A lone CR is dropped; the character after it is taken unseen.
        } else if constexpr (std::is_same<Reader, BufferedFileInputStreamReader>::value) {
            // A run without line ends changes no line number.
            in.itemLine = reader->getLine();
            reader->appendRun(result, [](char c) { return c == '\n' || c == '\r'; });
            continue;
        }
        in.itemLine = reader->getLine();
        result += static_cast<char>(reader->nextChar());
    }
}

inline void InStream::readStringTo(std::string& result) {
    if (reader == nullptr) quit(ResultPresentationError, "Expected line");
    result.clear();
    if (BufferedFileInputStreamReader* buffered = __quorlax_bufferedSource())
        __quorlax_readLineChars(*this, buffered, result);
    else if (FileInputStreamReader* handle = __quorlax_handleSource())
        __quorlax_readLineChars(*this, handle, result);
    else
        __quorlax_readLineChars(*this, reader, result);
    if (strict)
        readEoln();
    else
        eoln();
}

inline void InStream::readLineTo(std::string& result) { readStringTo(result); }

inline std::string InStream::readString() {
    readStringTo(scratchToken);
    return scratchToken;
}

inline std::string InStream::readLine() { return readString(); }

inline void InStream::nextLine() { readStringTo(scratchToken); }
