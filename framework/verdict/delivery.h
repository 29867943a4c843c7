#pragma once
// The verdict delivery: it gathers what the decision needs, then writes the
// decided verdict to the console and the result file, closes the streams and
// ends the process.

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/result.h"
#include "../text/format.h"
#include "../text/message.h"
#include "halt.h"
#include "verdict_decision.h"

__QUORLAX_RARE_CODE_BEGIN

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

/// size bytes of text in the colour on the standard error stream, unless a
/// result file is named.
inline void __quorlax_consoleWrite(unsigned short color, const char* text, size_t size) {
    if (!resultName.empty()) return;
    InStream::textColor(color);
    std::fwrite(text, 1, size, stderr);
    InStream::textColor(ConsoleGray);
}

inline void InStream::quitscr(unsigned short color, const char* msg) {
    __quorlax_consoleWrite(color, msg, std::strlen(msg));
}

inline void InStream::quitscrS(unsigned short color, std::string msg) {
    __quorlax_consoleWrite(color, msg.data(), msg.size());
}

inline void InStream::xmlSafeWrite(std::FILE* file, const char* msg) {
    std::string text;
    __quorlax_appendXmlSafe(text, msg);
    std::fputs(text.c_str(), file);
}

/// The request for a verdict on this stream, from the process's state.
inline __quorlax_VerdictRequest __quorlax_verdictRequest(const InStream& stream, TResult result, const char* msg) {
    __quorlax_VerdictRequest request;
    request.result = result;
    request.message = msg;
    request.streamMode = stream.mode;
    request.streamName = stream.name;
    request.itemLine = stream.itemLine;
    request.messageLengthLimit = stream.messageLengthLimit;
    request.runMode = quorlaxMode;
    request.hasTestCase = __quorlax_hasTestCase;
    request.testCase = __quorlax_testCase;
    request.points = __quorlax_points;
    request.resultFile = !resultName.empty();
    request.xml = olvexMode;
    request.encoding = olvexModeEncoding;
    request.judge = __quorlax_judgeOfRun(__quorlax_judge, quorlaxMode);
    request.misuse = __quorlax_misuse;
    request.hasTeamMessage = __quorlax_hasTeamMessage;
    request.teamMessage = __quorlax_teamMessage;
    return request;
}

/// Writes text into the feedback directory's file; false when that fails.
inline bool __quorlax_writeFeedback(const char* file, const std::string& text) {
    std::string path = __quorlax_feedbackDir;
    path += file;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fwrite(text.data(), 1, text.size(), f);
    bool failed = std::ferror(f) != 0;
    return std::fclose(f) == 0 && !failed;
}

/// The ICPC-style feedback files of a verdict; the name of the one that could
/// not be written, or null.
inline const char* __quorlax_writeFeedbackFiles(const __quorlax_Verdict& verdict) {
    bool points = verdict.code == ResultPoints;
    std::string score;
    if (points) {
        score = verdict.pointsText;
        score += '\n';
    }
    const struct {
        const char* name;
        bool wanted;
        const std::string& text;
    } files[] = {{"judgemessage.txt", true, verdict.judgeMessage},
                 {"judgeerror.txt", verdict.judgeError, verdict.judgeMessage},
                 {"teammessage.txt", verdict.hasTeamMessage, verdict.teamMessage},
                 {"score.txt", points, score}};
    for (const auto& file : files)
        if (file.wanted && !__quorlax_writeFeedback(file.name, file.text)) return file.name;
    return nullptr;
}

/// Ends the run with a failure the result file or a feedback file caused: the
/// new verdict goes to the console only.
[[noreturn]] inline void __quorlax_failToWrite(InStream& stream, const char* what, const char* file) {
    std::string message = what;
    if (file != nullptr) {
        message += " '";
        message += file;
        message += '\'';
    }
    stream.quit(ResultFail, message.c_str());
}

/// Writes a decided verdict to the console and the result file and ends the
/// process.
[[noreturn]] inline void __quorlax_deliverVerdict(InStream& stream, const __quorlax_Verdict& verdict) {
    if (!verdict.contestantLine.empty()) {
        std::fwrite(verdict.contestantLine.data(), 1, verdict.contestantLine.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (verdict.judge == __quorlax_IcpcJudge && !__quorlax_feedbackDir.empty()) {
        if (const char* failed = __quorlax_writeFeedbackFiles(verdict)) {
            std::string file = __quorlax_feedbackDir;
            file += failed;
            __quorlax_feedbackDir.clear();
            __quorlax_failToWrite(stream, "Can not write to the feedback file", file.c_str());
        }
    }
    if (verdict.console) __quorlax_consoleWrite(verdict.color, verdict.prefix.data(), verdict.prefix.size());

    if (verdict.form != __quorlax_NoResultFile) {
        std::FILE* resultFile = std::fopen(resultName.c_str(), "w");
        if (resultFile == nullptr) {
            resultName.clear();
            __quorlax_failToWrite(stream, "Can not write to the result file", nullptr);
        }
        std::fwrite(verdict.resultText.data(), 1, verdict.resultText.size(), resultFile);
        bool failed = std::ferror(resultFile) != 0;
        if (std::fclose(resultFile) != 0 || failed) {
            resultName.clear();
            __quorlax_failToWrite(stream, "Can not write to the result file", nullptr);
        }
    }

    __quorlax_consoleWrite(ConsoleGray, verdict.message.data(), verdict.message.size());
    std::fputc('\n', stderr);

    inf.close();
    ouf.close();
    ans.close();
    if (tout.is_open()) tout.close();

    InStream::textColor(ConsoleGray);

    if (!resultName.empty()) std::fputs("See file to check exit message\n", stderr);

    if (!verdict.outcome.empty()) {
        std::FILE* out = __quorlax_outcomeFile != nullptr ? __quorlax_outcomeFile : stdout;
        std::fprintf(out, "%s\n", verdict.outcome.c_str());
        std::fflush(out);
    }

    halt(verdict.exitCode);
}

/// Closes tout if it is open; false when a write, a flush or the close failed.
inline bool __quorlax_closeTestOutput() {
    if (!tout.is_open()) return true;
    tout.close();
    return !tout.fail();
}

/// The failure of a test-output file that lost what was written to it.
inline std::string __quorlax_testOutputFailure() {
    std::string failure = "Can not write to the test-output-file '";
    failure += __quorlax_testOutputName;
    failure += '\'';
    return failure;
}

inline void InStream::quit(TResult result, const char* msg) {
    if (QuorlaxFinalizeGuard::alive) quorlaxFinalizeGuard.quitCount++;
    // What the checker will need is in the test-output file: losing it is a
    // failure, and it is known before anything reaches the console.
    if (!__quorlax_closeTestOutput()) quits(ResultFail, __quorlax_testOutputFailure());
    __quorlax_VerdictRequest request = __quorlax_verdictRequest(*this, result, msg);
    if (__quorlax_checksOutputEnd(result, mode, quorlaxMode)) {
        InStream::__quorlax_Rest rest = ouf.__quorlax_restAfterBlanks(ouf.fileSizeLimit);
        request.outputRemains = rest == InStream::__quorlax_Rest::Data;
        request.outputTooLong = rest == InStream::__quorlax_Rest::TooLong;
        request.outputLimit = ouf.fileSizeLimit;
    }
    __quorlax_Verdict verdict = __quorlax_decideVerdict<__quorlax_runnableJudges>(request);
    if (QuorlaxFinalizeGuard::alive) quorlaxFinalizeGuard.quitCount += verdict.deliveries - 1;
    __quorlax_deliverVerdict(*this, verdict);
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

inline void __quorlax_fail(const char* message) {
    __quorlax_misuse = true;
    quitf(ResultFail, "%s", message);
}

inline void __quorlax_fail(const std::string& message) { __quorlax_fail(message.c_str()); }

__QUORLAX_RARE_CODE_END
