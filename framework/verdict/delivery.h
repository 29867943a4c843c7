#pragma once
// The one routine that delivers a verdict: it decides the final verdict from
// the requested one, the stream's role and the run mode, writes the console
// line and the result file, closes the streams and ends the process.

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>

#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/result.h"
#include "../text/format.h"
#include "../text/message.h"
#include "../text/vtos.h"
#include "halt.h"

inline void InStream::textColor(unsigned short color) {
    if (!isatty(2)) return;
    const char* sequence;
    switch (color) {
        case ConsoleGreen:
            sequence = "\x1b[1;32m";
            break;
        case ConsoleCyan:
            sequence = "\x1b[1;36m";
            break;
        case ConsoleRed:
            sequence = "\x1b[1;31m";
            break;
        case ConsoleYellow:
            sequence = "\x1b[1;33m";
            break;
        default:
            sequence = "\x1b[0m";
            break;
    }
    std::fputs(sequence, stderr);
}

inline void InStream::quitscr(unsigned short color, const char* msg) {
    if (!resultName.empty()) return;
    textColor(color);
    std::fputs(msg, stderr);
    textColor(ConsoleGray);
}

inline void InStream::quitscrS(unsigned short color, std::string msg) {
    if (!resultName.empty()) return;
    textColor(color);
    std::fwrite(msg.data(), 1, msg.size(), stderr);
    textColor(ConsoleGray);
}

inline void InStream::xmlSafeWrite(std::FILE* file, const char* msg) {
    for (const char* p = msg; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '&':
                std::fputs("&amp;", file);
                break;
            case '<':
                std::fputs("&lt;", file);
                break;
            case '>':
                std::fputs("&gt;", file);
                break;
            case '"':
                std::fputs("&quot;", file);
                break;
            default:
                std::fputc(c < 0x20 ? '.' : c, file);
                break;
        }
    }
}

/// The points as the XML result form writes them; no format buffer, since a
/// delivery may start while the buffer is reported busy.
inline std::string __quorlax_pointsText(double points) {
    char text[512];
    std::snprintf(text, sizeof text, "%.10f", points);
    return removeDoubleTrailingZeroes(text);
}

/// Closes tout if it is open; false when a write, a flush or the close failed.
inline bool __quorlax_closeTestOutput() {
    if (!tout.is_open()) return true;
    tout.close();
    return !tout.fail();
}

/// The failure of a test-output file that lost what was written to it.
inline std::string __quorlax_testOutputFailure() {
    return "Can not write to the test-output-file '" + __quorlax_testOutputName + "'";
}

inline void InStream::quit(TResult result, const char* msg) {
    if (QuorlaxFinalizeGuard::alive) quorlaxFinalizeGuard.quitCount++;

    // What the checker will need is in the test-output file: losing it is a
    // failure, and it is known before anything reaches the console.
    if (!__quorlax_closeTestOutput()) quits(ResultFail, __quorlax_testOutputFailure());

    std::string message = trim(msg);

    if (__quorlax_hasTestCase) {
        std::string extra;
        if (result == ResultOk)
            extra = vtos(__quorlax_testCase) + (__quorlax_testCase == 1 ? " test case" : " test cases");
        else
            extra = "test case " + vtos(__quorlax_testCase);
        message = __quorlax_appendMessage(message, extra);
    }

    if (message.length() > messageLengthLimit) {
        std::string prefix = "message length exceeds " + vtos(messageLengthLimit) + ", the message is truncated: ";
        size_t keep = messageLengthLimit > prefix.length() ? messageLengthLimit - prefix.length() : 0;
        message = prefix + message.substr(0, keep);
    }

    // Where the requested code goes: straight to the verdict, to the blame of
    // the test data, or to the scorer's misuse.
    enum { Select, Blame, ScorerMisuse } path = Select;
    TResult code = result;
    if (code == ResultUnexpectedEof) {
        if (quorlaxMode == RunScorer) {
            path = ScorerMisuse;
        } else {
            code = ResultPresentationError;
            path = mode == OutputMode ? Select : Blame;
        }
    } else if (quorlaxMode == RunScorer) {
        path = code == ResultFail ? Select : ScorerMisuse;
    } else if (mode == OutputMode) {
        if ((code == ResultOk || code == ResultPoints || code >= ResultPartially) && quorlaxMode != RunInteractor &&
            !ouf.seekEof())
            quit(ResultExtraOutput, "Extra information in the output file");
    } else {
        path = code == ResultFail ? Select : Blame;
    }

    if (path == ScorerMisuse) quit(ResultFail, "Scorer should return points only. Don't use a quit function.");
    if (path == Blame) {
        std::string blamed = __quorlax_appendMessage(message, name);
        if (mode == InputMode && quorlaxMode == RunValidator && itemLine != -1)
            blamed = __quorlax_appendMessage(blamed, "line " + vtos(itemLine));
        quit(ResultFail, blamed.c_str());
    }

    std::string prefix;
    unsigned short color;
    TResult finalCode = code;
    bool partial = false;
    switch (code) {
        case ResultOk:
            prefix = "ok ";
            color = ConsoleGreen;
            break;
        case ResultWrongAnswer:
            prefix = "wrong answer ";
            color = ConsoleRed;
            break;
        case ResultPresentationError:
            prefix = "wrong output format ";
            color = ConsoleRed;
            break;
        case ResultFail:
            prefix = "FAIL ";
            color = ConsoleRed;
            break;
        case ResultExtraOutput:
            prefix = "wrong output format ";
            color = ConsoleCyan;
            finalCode = ResultPresentationError;
            break;
        case ResultPoints:
            prefix = "points ";
            color = ConsoleYellow;
            break;
        default:
            if (code < ResultPartially) quit(ResultFail, "What is the code ??? ");
            prefix = "partially correct (" + vtos(code - ResultPartially) + ") ";
            color = ConsoleYellow;
            partial = true;
            break;
    }

    quitscr(color, prefix.c_str());

    std::string printable = __quorlax_toPrintableMessage(message);
    if (!resultName.empty()) {
        std::FILE* resultFile = std::fopen(resultName.c_str(), "w");
        if (resultFile == nullptr) {
            resultName = "";
            quit(ResultFail, "Can not write to the result file");
        }
        if (olvexMode) {
            std::fprintf(resultFile, "<?xml version=\"1.0\" encoding=\"%s\"?>", olvexModeEncoding.c_str());
            if (partial) {
                std::fprintf(resultFile, "<result outcome = \"%s\" pctype = \"%d\">", outcomes[16].c_str(),
                             code - ResultPartially);
            } else if (finalCode == ResultPoints) {
                if (__quorlax_points == std::numeric_limits<double>::infinity()) {
                    // The new delivery rewrites the file from its start.
                    std::fclose(resultFile);
                    quit(ResultFail, "Expected points, but infinity found");
                }
                std::fprintf(resultFile, "<result outcome = \"%s\" points = \"%s\">", outcomes[finalCode].c_str(),
                             __quorlax_pointsText(__quorlax_points).c_str());
            } else {
                std::fprintf(resultFile, "<result outcome = \"%s\">", outcomes[finalCode].c_str());
            }
            xmlSafeWrite(resultFile, printable.c_str());
            std::fputs("</result>\n", resultFile);
        } else {
            std::fputs(printable.c_str(), resultFile);
        }
        bool failed = std::ferror(resultFile) != 0;
        if (std::fclose(resultFile) != 0 || failed) {
            resultName = "";
            quit(ResultFail, "Can not write to the result file");
        }
    }

    quitscrS(ConsoleGray, printable);
    std::fputc('\n', stderr);

    inf.close();
    ouf.close();
    ans.close();
    if (tout.is_open()) tout.close();

    textColor(ConsoleGray);

    if (!resultName.empty()) std::fputs("See file to check exit message\n", stderr);

    halt(resultExitCode(finalCode));
}

inline void InStream::quits(TResult result, std::string msg) { quit(result, msg.c_str()); }

inline void InStream::quitf(TResult result, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string message = __quorlax_vformat(fmt, ap);
    va_end(ap);
    quit(result, message.c_str());
}

inline void quit(TResult result, const char* msg) { ouf.quit(result, msg); }

inline void quit(TResult result, const std::string& msg) { ouf.quit(result, msg.c_str()); }

inline void quitf(TResult result, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string message = __quorlax_vformat(fmt, ap);
    va_end(ap);
    ouf.quit(result, message.c_str());
}

inline void __quorlax_fail(const std::string& message) { quitf(ResultFail, "%s", message.c_str()); }
