#pragma once
// Tokens (maximal runs of non-blank characters) and lines.

#include <cstring>
#include <string>
#include <type_traits>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../verdict/delivery.h"
#include "buffered_file_input_stream_reader.h"
#include "characters.h"
#include "file_input_stream_reader.h"
#include "token_text.h"

__QUORLAX_RARE_CODE_BEGIN

[[noreturn]] inline void __quorlax_tokenTooLong(InStream& in, const __quorlax_TokenText& token) {
    in.quitf(ResultPresentationError, "Length of token exceeds %d, token is '%s...'",
             static_cast<int>(in.tokenLengthLimit), token.part().c_str());
}

[[noreturn]] inline void __quorlax_lineTooLong(InStream& in, const __quorlax_TokenText& line) {
    in.quitf(ResultPresentationError, "Length of line exceeds %llu, line is '%s...'",
             static_cast<unsigned long long>(in.lineLengthLimit), line.part().c_str());
}

__QUORLAX_RARE_CODE_END

/// The token loop over a source of a known type, so that the per-character
/// step of a final source inlines instead of going through the vtable.
template <typename Reader>
inline void __quorlax_readTokenFrom(InStream& in, Reader* reader, __quorlax_TokenText& token) {
    if (!in.strict)
        while (__quorlax_isBlankChar(reader->curChar())) reader->skipChar();
    in.itemLine = reader->getLine();
    int ch = reader->nextChar();
    if (ch == END_OF_FILE) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
    if (__quorlax_isBlankChar(ch)) in.quit(ResultPresentationError, "Unexpected white-space - token expected");
    const size_t limit = in.tokenLengthLimit;
    // Characters gather in a small buffer and reach the token in pieces.
    char piece[64];
    size_t fill = 0;
    while (!__quorlax_isBlankChar(ch) && ch != END_OF_FILE) {
        piece[fill++] = static_cast<char>(ch);
        if (fill == sizeof piece || token.size() + fill > limit) {
            token.append(piece, fill);
            fill = 0;
            if (token.size() > limit) __quorlax_tokenTooLong(in, token);
        }
        ch = reader->nextChar();
    }
    token.append(piece, fill);
    // The blank (or the end) after a token is never consumed by the token read.
    reader->unreadChar(ch);
}

/// The token loop over a source of unknown type.
inline void __quorlax_readTokenFromAny(InStream& in, __quorlax_TokenText& token) {
    __quorlax_AnySource any{in.reader};
    __quorlax_readTokenFrom(in, &any, token);
}

/// The same loop over a named file, taking whole runs out of the buffer.
inline void __quorlax_readTokenFrom(InStream& in, BufferedFileInputStreamReader* reader, __quorlax_TokenText& token) {
    if (!in.strict) reader->skipBlanks();
    in.itemLine = reader->getLine();
    int ch = reader->curChar();
    if (ch == END_OF_FILE) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
    if (__quorlax_isBlankChar(ch)) {
        reader->skipChar();
        in.quit(ResultPresentationError, "Unexpected white-space - token expected");
    }
    const size_t limit = in.tokenLengthLimit;
    for (;;) {
        const char* run;
        size_t n = reader->takeRun(run, limit + 1 - token.size(), [](char c) { return __quorlax_isBlankByte(c); });
        token.append(run, n);
        if (token.size() > limit) __quorlax_tokenTooLong(in, token);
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

/// The rest of a token on a standard handle, in runs, after token's first
/// characters (none or some) were taken.
inline void __quorlax_readTokenRestFromHandle(InStream& in, FileInputStreamReader* reader, __quorlax_TokenText& token) {
    const size_t limit = in.tokenLengthLimit;
    char piece[256];
    for (;;) {
        int stop;
        size_t room = limit + 1 - token.size();
        size_t n = reader->takeTokenRun(piece, room < sizeof piece ? room : sizeof piece, stop);
        if (n == 0 && token.size() == 0) {
            if (stop == -1) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
            in.quit(ResultPresentationError, "Unexpected white-space - token expected");
        }
        token.append(piece, n);
        if (token.size() > limit) __quorlax_tokenTooLong(in, token);
        if (stop != 0) return;
    }
}

/// The standard handle of a strict stream, when a read may take its runs
/// straight from it (nothing given back).
inline FileInputStreamReader* __quorlax_strictHandle(InStream& in) {
    if (!__quorlax_fastReads || !in.strict) return nullptr;
    FileInputStreamReader* reader = in.__quorlax_handleSource();
    return reader != nullptr && !reader->hasGivenBack() ? reader : nullptr;
}

/// The first run of a token on a strict standard handle, into [piece, piece +
/// size) and at most one byte past the length limit; stop as takeTokenRun
/// leaves it. No run ends the read as the general read ends it.
__QUORLAX_HOT size_t __quorlax_takeStrictRun(InStream& in, FileInputStreamReader* reader, char* piece, size_t size,
                                             int& stop) {
    const size_t room = in.tokenLengthLimit + 1;
    const size_t n = reader->takeTokenRun(piece, room < size ? room : size, stop);
    if (n == 0) {
        // Emptied, as the general read empties it before it starts.
        in.scratchToken.clear();
        if (stop == -1) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
        in.quit(ResultPresentationError, "Unexpected white-space - token expected");
    }
    return n;
}

/// The token read of a validator's strict standard input, in runs: the log,
/// the line count and the give-back of the blank after the token are done
/// once per run instead of once per character. False, with nothing read,
/// when it does not apply. Only the validator's registration points
/// __quorlax_strictTokenRead at it, so that no other program compiles it.
inline bool __quorlax_readStrictToken(InStream& in, __quorlax_TokenText& token) {
    FileInputStreamReader* handle = __quorlax_strictHandle(in);
    if (handle == nullptr) return false;
    in.itemLine = handle->getLine();
    __quorlax_readTokenRestFromHandle(in, handle, token);
    return true;
}
inline bool (*__quorlax_strictTokenRead)(InStream&, __quorlax_TokenText&) = nullptr;

/// Reads one token by the rules of readWordTo into token. Sources other than
/// a named file take the loop through the source's interface: an interaction
/// waits for its pipe far longer than that loop takes, and strings are short.
inline void __quorlax_readTokenInto(InStream& in, __quorlax_TokenText& token) {
    if (in.reader == nullptr) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
    if (BufferedFileInputStreamReader* buffered = in.__quorlax_bufferedSource())
        __quorlax_readTokenFrom(in, buffered, token);
    else if (!in.strict || __quorlax_strictTokenRead == nullptr || !__quorlax_strictTokenRead(in, token))
        __quorlax_readTokenFromAny(in, token);
}

/// s = the n characters at p. A short text no longer than the last one is
/// copied in place and the string cut, without the library's general
/// replace; a longer one is assigned (growing in place was measured slower).
__QUORLAX_HOT void __quorlax_setText(std::string& s, const char* p, size_t n) {
    if (n > 16 || n > s.size()) {
        s.assign(p, n);
        return;
    }
    __quorlax_copyShort(&s[0], p, n);
    if (s.size() > n) s.erase(n);
}

/// s = the n characters at p where [p, limit) holds at least 16 bytes: a
/// short text is set by one assignment of a fixed length and a cut, with no
/// branch on its length to mispredict (a validator's words have random
/// lengths; measured faster there, slower on numbers, which are rarely short).
__QUORLAX_HOT void __quorlax_setTextFrom(std::string& s, const char* p, size_t n, const char* limit) {
    if (n <= 16 && limit - p >= 16) {
        s.assign(p, 16);
        s.erase(n);
        return;
    }
    __quorlax_setText(s, p, n);
}

/// The common case of a token read from a named file: the token lies whole
/// in the data read, with a blank after it; its characters are left at
/// [token, token + n), valid until the next read. Anything else is left, with
/// the blanks before it skipped, to the general read, which then finds the same.
__QUORLAX_HOT bool __quorlax_fastToken(InStream& in, BufferedFileInputStreamReader* reader, const char*& token,
                                       size_t& n) {
    const char *begin, *end;
    if (!reader->plainData(begin, end)) return false;
    long long lineFeeds = 0;
    if (!in.strict)
        while (begin < end && __quorlax_isBlankByte(*begin)) lineFeeds += *begin++ == '\n';
    if (lineFeeds != 0 || begin == end) reader->moveTo(begin, lineFeeds);
    const char* p = __quorlax_findBlank(begin, end);
    if (p == begin || p == end || static_cast<size_t>(p - begin) > in.tokenLengthLimit) return false;
    in.itemLine = reader->getLine();
    reader->moveTo(p);
    token = begin;
    n = static_cast<size_t>(p - begin);
    return true;
}

/// A read text as a new string: a long one is moved out of the scratch
/// buffer rather than copied, so that it is held once.
inline std::string __quorlax_takeText(std::string& scratch) {
    if (scratch.size() <= __quorlax_TokenText::KEPT_HEAD) return scratch;
    std::string taken = std::move(scratch);
    scratch.clear();
    return taken;
}

// The general reads are kept apart from the common case.
__QUORLAX_COLD inline void __quorlax_readWordGeneral(InStream& in, std::string& result) {
    __quorlax_TokenText token(result, __quorlax_TokenText::KEPT_HEAD, true);
    __quorlax_readTokenInto(in, token);
    token.finish();
}

__QUORLAX_COLD inline std::string __quorlax_readWordGeneral(InStream& in) {
    __quorlax_readWordGeneral(in, in.scratchToken);
    return __quorlax_takeText(in.scratchToken);
}

__QUORLAX_HOT void InStream::readWordTo(std::string& result) {
    BufferedFileInputStreamReader* buffered = __quorlax_fastReads ? __quorlax_bufferedSource() : nullptr;
    const char* fast;
    size_t n;
    if (buffered != nullptr && __quorlax_fastToken(*this, buffered, fast, n)) {
        __quorlax_setText(result, fast, n);
        return;
    }
    __quorlax_readWordGeneral(*this, result);
}

__QUORLAX_HOT void InStream::readTokenTo(std::string& result) { readWordTo(result); }

__QUORLAX_ONE_COPY std::string InStream::readWord() {
    // Built straight from the buffer, not copied from scratchToken, which
    // still holds the token for whoever reads it after.
    BufferedFileInputStreamReader* buffered = __quorlax_fastReads ? __quorlax_bufferedSource() : nullptr;
    const char* fast;
    size_t n;
    if (buffered != nullptr && __quorlax_fastToken(*this, buffered, fast, n)) {
        __quorlax_setText(scratchToken, fast, n);
        return std::string(fast, n);
    }
    return __quorlax_readWordGeneral(*this);
}

inline std::string InStream::readToken() { return readWord(); }

template <typename Reader>
inline void __quorlax_readLineChars(InStream& in, Reader* reader, __quorlax_TokenText& line) {
    const size_t limit = in.lineLengthLimit;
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
            const char* run;
            size_t n = reader->takeRun(run, limit + 1 - line.size(), [](char c) { return c == '\n' || c == '\r'; });
            line.append(run, n);
            if (line.size() > limit) __quorlax_lineTooLong(in, line);
            continue;
        }
        in.itemLine = reader->getLine();
        char c = static_cast<char>(reader->nextChar());
        line.append(&c, 1);
        if (line.size() > limit) __quorlax_lineTooLong(in, line);
    }
}

inline void InStream::readStringTo(std::string& result) {
    if (reader == nullptr) quit(ResultPresentationError, "Expected line");
    {
        __quorlax_TokenText line(result, __quorlax_TokenText::KEPT_HEAD, true);
        if (BufferedFileInputStreamReader* buffered = __quorlax_bufferedSource())
            __quorlax_readLineChars(*this, buffered, line);
        else if (FileInputStreamReader* handle = __quorlax_handleSource())
            __quorlax_readLineChars(*this, handle, line);
        else {
            __quorlax_AnySource any{reader};
            __quorlax_readLineChars(*this, &any, line);
        }
        line.finish();
    }
    if (strict)
        readEoln();
    else
        eoln();
}

inline void InStream::readLineTo(std::string& result) { readStringTo(result); }

inline std::string InStream::readString() {
    readStringTo(scratchToken);
    return __quorlax_takeText(scratchToken);
}

inline std::string InStream::readLine() { return readString(); }

inline void InStream::nextLine() { readStringTo(scratchToken); }
