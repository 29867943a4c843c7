#pragma once
// Shared by the scriptable drivers stream_ops and verdict_ops.
//
// QUORLAX_SETUP chooses the registration, run with the driver's arguments:
//   checker (default)  registerQuorlaxCmd: inf, ouf, ans on the named files
//   stdin              as checker, then inf reads the standard input (lenient)
//   validator          registerValidation: inf on the standard input, strict
//   interactor         registerInteraction: ouf on the standard input
//   legacy             registerQuorlax with the arguments as its file names
//   none               no registration
// QUORLAX_GENERAL_READS set: every read takes the general path, not a fast one.
// QUORLAX_OPS is a list of ops separated by blanks; an op is fields separated
// by ':', and %HH in a field stands for the byte HH (so %20 is a blank, %3A a
// colon, %25 a percent sign). Every op prints one line "<op> = <result>" on the
// standard output; texts are printed in double quotes with \xHH for bytes
// outside printable ASCII, and texts over 80 bytes as their length and ends.
//
// Stream ops, "<stream>.<op>[:<arg>...]" with <stream> inf, ouf, ans, str (the
// latest string stream) or file (the latest named stream):
//   str.new:<base>:<content>   a stream over content built from stream base
//   file.open:<name>           a stream over the named file, as test input
//   curChar nextChar readChar skipChar skipBlanks eof seekEof eoln seekEoln
//   readEoln readEof readSpace readChar:<c> unreadChar:<c> skipBom
//   unread:<n>:<c>             gives c back n times
//   chars:<n>                  n nextChar results
//   skip:<n>                   n nextChar calls; prints the last result
//   drain                      nextChar up to the end: count, line feeds, FNV-1a
//   readWord readToken readLine readString nextLine
//   readWordTo readTokenTo readLineTo readStringTo   (into a string holding "old")
//   readLines:<n>              a batch of n lines
//   readLineMatching:<pattern> a line that must match the pattern
//   readTokenMatching:<pattern>:<name>   a token that must match, both as C strings
//   readWordMatching:<pattern>:<name>    the same, both as std::string
//   readWordToMatching:<pattern>:<name>  readWordTo (into "old"), both as C strings
//   readInteger readInt readLong readUnsignedLong readReal
//   readReal:bits              the value in hexadecimal, every bit shown
//   readInt:<min>:<max>:<name> readLong:<min>:<max>:<name>   ranged, the name as a C string
//   readInteger:<min>:<max>:<name>   ranged, the name as a std::string
//   hits                       the validator's bounds hits, "name min max" each
//   readStrictReal:<n>         with the range of all reals and 0 to n digits after the point
//   readStrictReal:<n>:bits    the same, the value in hexadecimal
//   readStrictReal:<min>:<max>:<n>:<name>   ranged, 0 to n digits, the name as a C string
//   readStrictDouble:<min>:<max>:<n>:<name> the same, the name as a std::string
//   ints                       readLong in a seekEof loop: the count and the sum
//   getLine itemLine name mode isOpen isStdHandle strict scratchToken
//   tokenLimit:<n> lineLimit:<n> fileLimit:<n> messageLimit:<n>   set the stream's limit
//   reset close getReadChars setTestCase:<n>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "quorlax.h"

namespace ops {

inline std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts(1);
    for (char c : s)
        if (c == sep)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline std::string decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

[[noreturn]] inline void usage(const std::string& what) {
    std::fprintf(stdout, "driver: %s\n", what.c_str());
    std::fflush(stdout);
    std::_Exit(100);
}

// The shared byte convention, with the quote and the backslash escaped too, since
// the driver prints results between quotes.
inline std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += visibleBytes(std::string(1, c));
    }
    return out;
}

inline std::string shown(const std::string& s) {
    if (s.size() <= 80) return "\"" + escaped(s) + "\"";
    return std::to_string(s.size()) + " bytes \"" + escaped(s.substr(0, 10)) + "\"...\"" +
           escaped(s.substr(s.size() - 10)) + "\"";
}

inline void print(const std::string& op, const std::string& result) {
    std::printf("%s = %s\n", op.c_str(), result.c_str());
    std::fflush(stdout);
}

inline std::string truth(bool b) { return b ? "true" : "false"; }

inline long long number(const std::vector<std::string>& f, size_t i) {
    if (i >= f.size()) usage("missing argument in " + f[0]);
    return std::strtoll(f[i].c_str(), nullptr, 10);
}

inline std::string text(const std::vector<std::string>& f, size_t i) {
    if (i >= f.size()) usage("missing argument in " + f[0]);
    return f[i];
}

inline char character(const std::vector<std::string>& f, size_t i) {
    std::string t = text(f, i);
    if (t.size() != 1) usage("one character expected in " + f[0]);
    return t[0];
}

inline std::unique_ptr<InStream>& stringStream() {
    static std::unique_ptr<InStream> stream;
    return stream;
}

inline std::unique_ptr<InStream>& fileStream() {
    static std::unique_ptr<InStream> stream;
    return stream;
}

inline InStream* streamNamed(const std::string& name) {
    if (name == "inf") return &inf;
    if (name == "ouf") return &ouf;
    if (name == "ans") return &ans;
    if (name == "str") {
        if (!stringStream()) usage("no string stream yet");
        return stringStream().get();
    }
    if (name == "file") {
        if (!fileStream()) usage("no named stream yet");
        return fileStream().get();
    }
    return nullptr;
}

inline void setup(int argc, char* argv[]) {
    // The test that compares the fast reads with the general ones sets this.
    if (std::getenv("QUORLAX_GENERAL_READS") != nullptr) __quorlax_fastReads = false;
    const char* chosen = std::getenv("QUORLAX_SETUP");
    std::string how = chosen == nullptr ? "checker" : chosen;
    if (how == "checker") {
        registerQuorlaxCmd(argc, argv);
    } else if (how == "stdin") {
        registerQuorlaxCmd(argc, argv);
        inf.init(stdin, InputMode);
    } else if (how == "validator") {
        registerValidation(argc, argv);
    } else if (how == "interactor") {
        registerInteraction(argc, argv);
    } else if (how == "legacy") {
        // The older registration takes the file names as a variadic list.
        const char* names[6] = {};
        for (int i = 1; i < argc && i <= 6; ++i) names[i - 1] = argv[i];
        registerQuorlax(argc - 1, names[0], names[1], names[2], names[3], names[4], names[5]);
    } else if (how != "none") {
        usage("unknown setup " + how);
    }
}

/// Runs a stream op; false when raw names none.
inline bool streamOp(const std::string& raw, const std::vector<std::string>& f) {
    size_t dot = f[0].find('.');
    if (dot == std::string::npos) return false;
    std::string streamName = f[0].substr(0, dot);
    std::string op = f[0].substr(dot + 1);
    if (streamName == "str" && op == "new") {
        InStream* base = streamNamed(text(f, 1));
        if (base == nullptr) usage("unknown base stream in " + raw);
        stringStream().reset(new InStream(*base, text(f, 2)));
        print(raw, "done");
        return true;
    }
    if (streamName == "file" && op == "open") {
        fileStream().reset(new InStream());
        fileStream()->init(text(f, 1), InputMode);
        print(raw, "done");
        return true;
    }
    InStream* s = streamNamed(streamName);
    if (s == nullptr) return false;

    auto done = [&]() { print(raw, "done"); };
    if (op == "curChar") {
        print(raw, std::to_string(s->curChar()));
    } else if (op == "nextChar") {
        print(raw, std::to_string(s->nextChar()));
    } else if (op == "readChar" && f.size() == 1) {
        print(raw, std::to_string(s->readChar()));
    } else if (op == "readChar") {
        print(raw, std::to_string(static_cast<int>(s->readChar(character(f, 1)))));
    } else if (op == "readSpace") {
        print(raw, std::to_string(static_cast<int>(s->readSpace())));
    } else if (op == "skipChar") {
        s->skipChar();
        done();
    } else if (op == "skipBlanks") {
        s->skipBlanks();
        done();
    } else if (op == "skipBom") {
        s->skipBom();
        done();
    } else if (op == "eof") {
        print(raw, truth(s->eof()));
    } else if (op == "seekEof") {
        print(raw, truth(s->seekEof()));
    } else if (op == "eoln") {
        print(raw, truth(s->eoln()));
    } else if (op == "seekEoln") {
        print(raw, truth(s->seekEoln()));
    } else if (op == "readEoln") {
        s->readEoln();
        done();
    } else if (op == "readEof") {
        s->readEof();
        done();
    } else if (op == "unreadChar") {
        s->unreadChar(character(f, 1));
        done();
    } else if (op == "unread") {
        long long n = number(f, 1);
        char c = character(f, 2);
        for (long long i = 0; i < n; ++i) s->unreadChar(c);
        done();
    } else if (op == "chars") {
        long long n = number(f, 1);
        std::string list;
        for (long long i = 0; i < n; ++i) list += (i == 0 ? "" : ",") + std::to_string(s->nextChar());
        print(raw, list);
    } else if (op == "skip") {
        long long n = number(f, 1);
        int last = -1;
        for (long long i = 0; i < n; ++i) last = s->nextChar();
        print(raw, std::to_string(last));
    } else if (op == "drain") {
        unsigned long long count = 0, lineFeeds = 0;
        unsigned hash = 2166136261u;
        for (int c; (c = s->nextChar()) != END_OF_FILE;) {
            ++count;
            if (c == '\n') ++lineFeeds;
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        char line[96];
        std::snprintf(line, sizeof line, "count=%llu lf=%llu fnv1a=%08x", count, lineFeeds, hash);
        print(raw, line);
    } else if (op == "readWord") {
        print(raw, shown(s->readWord()));
    } else if (op == "readToken") {
        print(raw, shown(s->readToken()));
    } else if (op == "readLine") {
        print(raw, shown(s->readLine()));
    } else if (op == "readString") {
        print(raw, shown(s->readString()));
    } else if (op == "nextLine") {
        s->nextLine();
        done();
    } else if (op == "readWordTo" || op == "readTokenTo" || op == "readLineTo" || op == "readStringTo") {
        std::string into = "old";
        if (op == "readWordTo") s->readWordTo(into);
        if (op == "readTokenTo") s->readTokenTo(into);
        if (op == "readLineTo") s->readLineTo(into);
        if (op == "readStringTo") s->readStringTo(into);
        print(raw, shown(into));
    } else if (op == "scratchToken") {
        print(raw, shown(s->scratchToken));
    } else if (op == "readLines") {
        std::string list;
        for (const std::string& line : s->readLines(static_cast<int>(number(f, 1)))) list += " " + shown(line);
        print(raw, "[" + list + " ]");
    } else if (op == "readLineMatching") {
        print(raw, shown(s->readLine(text(f, 1))));
    } else if (op == "readTokenMatching") {
        print(raw, shown(s->readToken(text(f, 1).c_str(), text(f, 2).c_str())));
    } else if (op == "readWordMatching") {
        print(raw, shown(s->readWord(text(f, 1), text(f, 2))));
    } else if (op == "readWordToMatching") {
        std::string into = "old";
        s->readWordTo(into, text(f, 1).c_str(), text(f, 2).c_str());
        print(raw, shown(into));
    } else if (op == "readInteger" && f.size() > 1) {
        print(raw, std::to_string(s->readInteger(static_cast<int>(number(f, 1)), static_cast<int>(number(f, 2)),
                                                 std::string(text(f, 3)))));
    } else if (op == "readInt" && f.size() > 1) {
        print(raw, std::to_string(
                       s->readInt(static_cast<int>(number(f, 1)), static_cast<int>(number(f, 2)), text(f, 3).c_str())));
    } else if (op == "readLong" && f.size() > 1) {
        print(raw, std::to_string(s->readLong(number(f, 1), number(f, 2), text(f, 3).c_str())));
    } else if (op == "readInteger") {
        print(raw, std::to_string(s->readInteger()));
    } else if (op == "readInt") {
        print(raw, std::to_string(s->readInt()));
    } else if (op == "readLong") {
        print(raw, std::to_string(s->readLong()));
    } else if (op == "readUnsignedLong") {
        print(raw, std::to_string(s->readUnsignedLong()));
    } else if (op == "readReal") {
        char value[64];
        std::snprintf(value, sizeof value, f.size() > 1 && f[1] == "bits" ? "%a" : "%g", s->readReal());
        print(raw, value);
    } else if ((op == "readStrictReal" || op == "readStrictDouble") && f.size() > 4) {
        const double low = std::strtod(text(f, 1).c_str(), nullptr), high = std::strtod(text(f, 2).c_str(), nullptr);
        const int digits = static_cast<int>(number(f, 3));
        char value[64];
        std::snprintf(value, sizeof value, "%a",
                      op == "readStrictReal" ? s->readStrictReal(low, high, 0, digits, text(f, 4).c_str())
                                             : s->readStrictDouble(low, high, 0, digits, std::string(text(f, 4))));
        print(raw, value);
    } else if (op == "readStrictReal") {
        char value[64];
        std::snprintf(value, sizeof value, f.size() > 2 && f[2] == "bits" ? "%a" : "%g",
                      s->readStrictReal(-1e300, 1e300, 0, static_cast<int>(number(f, 1)), "x"));
        print(raw, value);
    } else if (op == "ints") {
        long long count = 0, sum = 0;
        while (!s->seekEof()) {
            sum += s->readLong();
            ++count;
        }
        print(raw, "count=" + std::to_string(count) + " sum=" + std::to_string(sum));
    } else if (op == "getLine") {
        print(raw, s->reader == nullptr ? "no reader" : std::to_string(s->reader->getLine()));
    } else if (op == "itemLine") {
        print(raw, std::to_string(s->itemLine));
    } else if (op == "name") {
        print(raw, shown(s->name));
    } else if (op == "mode") {
        print(raw, std::to_string(static_cast<int>(s->mode)));
    } else if (op == "isOpen") {
        print(raw, truth(s->isOpen));
    } else if (op == "isStdHandle") {
        print(raw, truth(s->isStdHandle));
    } else if (op == "strict") {
        print(raw, truth(s->strict));
    } else if (op == "tokenLimit") {
        s->tokenLengthLimit = static_cast<size_t>(number(f, 1));
        done();
    } else if (op == "lineLimit") {
        s->lineLengthLimit = static_cast<size_t>(number(f, 1));
        done();
    } else if (op == "fileLimit") {
        s->fileSizeLimit = static_cast<size_t>(number(f, 1));
        done();
    } else if (op == "messageLimit") {
        s->messageLengthLimit = static_cast<size_t>(number(f, 1));
        done();
    } else if (op == "reset") {
        s->reset();
        done();
    } else if (op == "close") {
        s->close();
        done();
    } else if (op == "getReadChars") {
        std::string list;
        for (int c : s->getReadChars()) list += (list.empty() ? "" : ",") + std::to_string(c);
        print(raw, "[" + list + "]");
    } else if (op == "hits") {
        std::string list;
        for (const auto& entry : validator.boundsHits)
            list += " " + shown(entry.first) + " " + std::to_string(entry.second.minValueHit) + " " +
                    std::to_string(entry.second.maxValueHit);
        print(raw, "[" + list + " ]");
    } else if (op == "setTestCase") {
        s->setTestCase(static_cast<int>(number(f, 1)));
        done();
    } else {
        usage("unknown op " + raw);
    }
    return true;
}

/// The ops of QUORLAX_OPS, each split into its decoded fields (the name undecoded).
inline std::vector<std::pair<std::string, std::vector<std::string>>> opList() {
    std::vector<std::pair<std::string, std::vector<std::string>>> list;
    const char* all = std::getenv("QUORLAX_OPS");
    if (all == nullptr) return list;
    for (const std::string& raw : split(all, ' ')) {
        if (raw.empty()) continue;
        std::vector<std::string> fields = split(raw, ':');
        for (size_t i = 1; i < fields.size(); ++i) fields[i] = decode(fields[i]);
        list.emplace_back(raw, fields);
    }
    return list;
}

}  // namespace ops
