#pragma once
// One input stream: the record, and every read it offers. The reads are
// defined in the headers of their concepts (characters, tokens, patterns,
// batches, numbers); all of them end, on failure, in the verdict delivery.

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "input_stream_reader.h"
#include "quit.h"
#include "result.h"
#include "verdict_forms.h"

// The pattern class is a template with one parameter, always void, so that a
// program without pattern reads compiles none of it: pattern/pattern.h.
template <typename Unused>
class __quorlax_Pattern;
class BufferedFileInputStreamReader;
class FileInputStreamReader;

/// The last pattern a stream compiled, owned and freed through the routine
/// the compiling set, so that a program without pattern reads compiles no
/// pattern's destructor.
struct __quorlax_CompiledPattern {
    const __quorlax_Pattern<void>* compiled = nullptr;
    void (*drop)(const __quorlax_Pattern<void>*) = nullptr;
    __quorlax_CompiledPattern() = default;
    __quorlax_CompiledPattern(const __quorlax_CompiledPattern&) = delete;
    __quorlax_CompiledPattern& operator=(const __quorlax_CompiledPattern&) = delete;
    ~__quorlax_CompiledPattern() {
        if (compiled != nullptr) drop(compiled);
    }
};

/// batchIndex while no batch read runs.
const int NO_BATCH_INDEX = 2147483647;

class InStream {
public:
    InputStreamReader* reader;
    /// The reader's line just before the current item; -1 when unknown.
    long long itemLine;
    std::string name;
    TMode mode;
    bool isOpen;
    bool isStdHandle;
    /// Validator rules: nothing skips white space implicitly.
    bool strict;
    std::string scratchToken;
    int batchIndex;
    size_t fileSizeLimit;
    size_t tokenLengthLimit;
    /// Longest accepted line; by default the file-size limit, since a file
    /// of that size may hold a single line.
    size_t lineLengthLimit;
    size_t messageLengthLimit;

    // The source lookups, construction and destruction: stream/opening.h.
    /// The source's concrete type, looked up once per source, so that the
    /// hot loops call a final class directly instead of through the vtable.
    BufferedFileInputStreamReader* __quorlax_bufferedSource();
    FileInputStreamReader* __quorlax_handleSource();

    InStream();
    /// A stream over content with base's strictness and role.
    InStream(const InStream& base, std::string content);
    ~InStream();
    InStream(const InStream&) = delete;
    InStream& operator=(const InStream&) = delete;

    // Opening and closing: stream/opening.h.
    void init(std::FILE* f, TMode mode);
    /// init on stdin, stdout or stderr, for a caller that knows it has one of
    /// them: it compiles without the named files' source.
    void __quorlax_initHandle(std::FILE* f, TMode mode);
    void init(std::string fileName, TMode mode);
    /// init on a named file, without a string to build for the name.
    void __quorlax_initNamed(const char* fileName, TMode mode);
    void reset(std::FILE* f = nullptr);
    void close();
    void skipBom();
    /// Gives back the byte-order mark that skipBom took, if it took one.
    void restoreBom();
    /// Ends with a failure naming the file when the stream has none (a
    /// missing input) or its file cannot be read.
    void requireReadable();

    // One-character operations: stream/characters.h.
    int curChar();
    int nextChar();
    int readChar();
    /// Up to count bytes as they are into out; fewer only at the end.
    size_t readBytes(char* out, size_t count);
    void unreadChar(char ch);
    void skipChar();
    void skipBlanks();
    bool eof();
    bool seekEof();
    bool eoln();
    bool seekEoln();
    void readEoln();
    void readEof();
    char readChar(char expected);
    char readSpace();

    /// What follows, for the accepting verdict's check that nothing but
    /// blanks is left: skips at most most blanks.
    enum class __quorlax_Rest { End, Data, TooLong };
    __quorlax_Rest __quorlax_restAfterBlanks(unsigned long long most);

    // Validator support: stream/characters.h.
    std::vector<int> getReadChars();
    void setTestCase(int testCase);

    // Verdicts about this stream: verdict/delivery.h; quitif, ensuref and
    // __quorlax_ensure: verdict/quit_family.h.
    [[noreturn]] void quit(TResult result, const char* msg);
    [[noreturn]] void quits(TResult result, std::string msg);
    [[noreturn]] void quitf(TResult result, const char* fmt, ...) __QUORLAX_PRINTF(3, 4);
    void quitif(bool condition, TResult result, const char* fmt, ...) __QUORLAX_PRINTF(4, 5);
    void ensuref(bool condition, const char* fmt, ...) __QUORLAX_PRINTF(3, 4);
    void __quorlax_ensure(bool condition, const std::string& message);
    static void textColor(unsigned short color);
    static void quitscr(unsigned short color, const char* msg);
    static void quitscrS(unsigned short color, std::string msg);
    void xmlSafeWrite(std::FILE* file, const char* msg);

    // Tokens and lines: stream/tokens.h.
    void readWordTo(std::string& result);
    void readTokenTo(std::string& result);
    std::string readWord();
    std::string readToken();
    void readStringTo(std::string& result);
    void readLineTo(std::string& result);
    std::string readString();
    std::string readLine();
    void nextLine();

    // Tokens and lines that must match a pattern: stream/pattern_reads.h.
    template <typename P = void>
    std::string readWord(const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    std::string readToken(const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    std::string readWord(const std::string& patternText, const std::string& itemName = "");
    template <typename P = void>
    std::string readToken(const std::string& patternText, const std::string& itemName = "");
    template <typename P = void>
    void readWordTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    void readTokenTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    void readWordTo(std::string& result, const std::string& patternText, const std::string& itemName = "");
    template <typename P = void>
    void readTokenTo(std::string& result, const std::string& patternText, const std::string& itemName = "");
    template <typename P = void>
    void readStringTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    void readLineTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    void readStringTo(std::string& result, const std::string& patternText, const std::string& itemName = "");
    template <typename P = void>
    void readLineTo(std::string& result, const std::string& patternText, const std::string& itemName = "");
    template <typename P = void>
    std::string readString(const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    std::string readLine(const __quorlax_Pattern<P>& p, const std::string& itemName = "");
    template <typename P = void>
    std::string readString(const std::string& patternText, const std::string& itemName = "");
    template <typename P = void>
    std::string readLine(const std::string& patternText, const std::string& itemName = "");
    /// The token reads with the pattern text and the name as C strings, so that
    /// literals cost no string per read; a null text is an empty one.
    template <typename P = void>
    std::string readWord(const char* patternText, const char* itemName = "");
    template <typename P = void>
    std::string readToken(const char* patternText, const char* itemName = "");
    template <typename P = void>
    void readWordTo(std::string& result, const char* patternText, const char* itemName = "");
    template <typename P = void>
    void readTokenTo(std::string& result, const char* patternText, const char* itemName = "");

    // Counted batches of tokens and lines: stream/batch_reads.h.
    std::vector<std::string> readWords(int size, int indexBase = 1);
    std::vector<std::string> readTokens(int size, int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readWords(int size, const __quorlax_Pattern<P>& p, const std::string& itemName = "",
                                       int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readTokens(int size, const __quorlax_Pattern<P>& p, const std::string& itemName = "",
                                        int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readWords(int size, const std::string& patternText, const std::string& itemName = "",
                                       int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readTokens(int size, const std::string& patternText, const std::string& itemName = "",
                                        int indexBase = 1);
    std::vector<std::string> readStrings(int size, int indexBase = 1);
    std::vector<std::string> readLines(int size, int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readStrings(int size, const __quorlax_Pattern<P>& p, const std::string& itemName = "",
                                         int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readLines(int size, const __quorlax_Pattern<P>& p, const std::string& itemName = "",
                                       int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readStrings(int size, const std::string& patternText, const std::string& itemName = "",
                                         int indexBase = 1);
    template <typename P = void>
    std::vector<std::string> readLines(int size, const std::string& patternText, const std::string& itemName = "",
                                       int indexBase = 1);

    // Integers: numbers/integer.h; with a range: numbers/ranged_integer.h.
    int readInteger();
    int readInt();
    long long readLong();
    unsigned long long readUnsignedLong();
    long long readLong(long long minv, long long maxv, const std::string& variableName = "");
    unsigned long long readUnsignedLong(unsigned long long minv, unsigned long long maxv,
                                        const std::string& variableName = "");
    /// readUnsignedLong under a second name; only unsigned long long bounds
    /// select it, so int bounds still mean the signed form.
    template <typename T, typename = typename std::enable_if<std::is_same<T, unsigned long long>::value>::type>
    unsigned long long readLong(T minv, T maxv, const std::string& variableName = "") {
        return readUnsignedLong(minv, maxv, variableName);
    }
    int readInteger(int minv, int maxv, const std::string& variableName = "");
    int readInt(int minv, int maxv, const std::string& variableName = "");
    /// The same with the name as a C string, so that a literal name costs no
    /// string per read; a null name is an empty one.
    long long readLong(long long minv, long long maxv, const char* variableName);
    unsigned long long readUnsignedLong(unsigned long long minv, unsigned long long maxv, const char* variableName);
    template <typename T, typename = typename std::enable_if<std::is_same<T, unsigned long long>::value>::type>
    unsigned long long readLong(T minv, T maxv, const char* variableName) {
        return readUnsignedLong(minv, maxv, variableName);
    }
    int readInteger(int minv, int maxv, const char* variableName);
    int readInt(int minv, int maxv, const char* variableName);

    // Reals: numbers/real.h; strict reals: numbers/strict_real.h.
    double readReal();
    double readDouble();
    double readReal(double minv, double maxv, const std::string& variableName = "");
    double readDouble(double minv, double maxv, const std::string& variableName = "");
    double readStrictReal(double minv, double maxv, int minAfterPointDigitCount, int maxAfterPointDigitCount,
                          const std::string& variableName = "");
    double readStrictDouble(double minv, double maxv, int minAfterPointDigitCount, int maxAfterPointDigitCount,
                            const std::string& variableName = "");
    /// The same with the name as a C string (a null name is an empty one).
    double readStrictReal(double minv, double maxv, int minAfterPointDigitCount, int maxAfterPointDigitCount,
                          const char* variableName);
    double readStrictDouble(double minv, double maxv, int minAfterPointDigitCount, int maxAfterPointDigitCount,
                            const char* variableName);

    // Counted batches of numbers: numbers/batch_numbers.h.
    std::vector<int> readInts(int size, int indexBase = 1);
    std::vector<int> readIntegers(int size, int indexBase = 1);
    std::vector<long long> readLongs(int size, int indexBase = 1);
    std::vector<unsigned long long> readUnsignedLongs(int size, int indexBase = 1);
    std::vector<double> readReals(int size, int indexBase = 1);
    std::vector<double> readDoubles(int size, int indexBase = 1);
    std::vector<int> readInts(int size, int minv, int maxv, const std::string& variableName = "", int indexBase = 1);
    std::vector<int> readIntegers(int size, int minv, int maxv, const std::string& variableName = "",
                                  int indexBase = 1);
    std::vector<long long> readLongs(int size, long long minv, long long maxv, const std::string& variableName = "",
                                     int indexBase = 1);
    std::vector<unsigned long long> readUnsignedLongs(int size, unsigned long long minv, unsigned long long maxv,
                                                      const std::string& variableName = "", int indexBase = 1);
    std::vector<double> readReals(int size, double minv, double maxv, const std::string& variableName = "",
                                  int indexBase = 1);
    std::vector<double> readDoubles(int size, double minv, double maxv, const std::string& variableName = "",
                                    int indexBase = 1);
    std::vector<double> readStrictReals(int size, double minv, double maxv, int minAfterPointDigitCount,
                                        int maxAfterPointDigitCount, const std::string& variableName = "",
                                        int indexBase = 1);
    std::vector<double> readStrictDoubles(int size, double minv, double maxv, int minAfterPointDigitCount,
                                          int maxAfterPointDigitCount, const std::string& variableName = "",
                                          int indexBase = 1);

private:
    // stream/opening.h.
    void __quorlax_findKind();
    InputStreamReader* __quorlax_kindOf = nullptr;
    BufferedFileInputStreamReader* __quorlax_buffered = nullptr;
    FileInputStreamReader* __quorlax_handle = nullptr;
    bool __quorlax_bomSkipped = false;
    /// Why the last opening by name found no file; 0 when it found one.
    int __quorlax_openError = 0;
    // stream/pattern_reads.h: the last pattern compiled from a text, since a
    // validator reads many tokens by one text and compiling costs far more
    // than matching a short token.
    template <typename P = void>
    const __quorlax_Pattern<P>& __quorlax_compiled(const std::string& text);
    template <typename P = void>
    const __quorlax_Pattern<P>& __quorlax_compiled(const char* text);
    std::string __quorlax_patternText;
    __quorlax_CompiledPattern __quorlax_pattern;
};
