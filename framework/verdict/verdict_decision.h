#pragma once
// What a verdict becomes, decided from its inputs alone: no stream is read and
// nothing is written, so the whole table can be walked without a process.

#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>

#include "../core/code_generation.h"
#include "../core/judge.h"
#include "../core/process_state.h"
#include "../core/result.h"
#include "../core/verdict_forms.h"
#include "../text/message.h"
#include "../text/vtos.h"

__QUORLAX_RARE_CODE_BEGIN

/// Everything a verdict delivery depends on, gathered by its caller.
struct __quorlax_VerdictRequest {
    TResult result = ResultOk;
    /// As given to quit: not yet trimmed, annotated or capped.
    std::string message;
    TMode streamMode = InputMode;
    std::string streamName;
    long long itemLine = -1;
    size_t messageLengthLimit = 32000;
    int runMode = RunUnknown;
    bool hasTestCase = false;
    int testCase = -1;
    /// Whether anything but blanks is left in the contestant's output; only
    /// read where __quorlax_checksOutputEnd says it matters.
    bool outputRemains = false;
    /// Whether more blanks than outputLimit are left in it (a pipe has no
    /// size refused at opening); read as outputRemains is.
    bool outputTooLong = false;
    unsigned long long outputLimit = 134217728;
    double points = std::numeric_limits<double>::infinity();
    bool resultFile = false;
    bool xml = false;
    std::string encoding = "windows-1251";
    /// The convention the run speaks (already narrowed to the run mode).
    int judge = __quorlax_DefaultJudge;
    /// A failure the framework reports about its own use rather than about a file.
    bool misuse = false;
    bool hasTeamMessage = false;
    std::string teamMessage;
};

enum __quorlax_ResultForm { __quorlax_NoResultFile, __quorlax_PlainResultFile, __quorlax_XmlResultFile };

/// A decided verdict: what goes where, and the exit code.
struct __quorlax_Verdict {
    /// The final code: extra output and an early end already folded into 2.
    TResult code = ResultFail;
    int exitCode = 3;
    std::string prefix;
    unsigned short color = ConsoleGray;
    /// Trimmed, annotated, capped, with its annotation in parentheses.
    std::string message;
    bool partial = false;
    int partialNumber = 0;
    /// The points as the XML form writes them; empty for other verdicts.
    std::string pointsText;
    /// The prefix goes to the console; the message and a line feed always do.
    bool console = true;
    __quorlax_ResultForm form = __quorlax_NoResultFile;
    /// The result file's whole content.
    std::string resultText;
    int judge = __quorlax_DefaultJudge;
    /// The judge's side failed (test data, misuse): under the ICPC-style
    /// convention also in judgeerror.txt, under CMS no outcome at all.
    bool judgeError = false;
    /// The console line: prefix, message, line feed (judgemessage.txt).
    std::string judgeMessage;
    /// The outcome as one number (CMS: on the standard output).
    std::string outcome;
    /// The first line of the standard error stream under CMS, which contestants see.
    std::string contestantLine;
    bool hasTeamMessage = false;
    std::string teamMessage;
    /// How many deliveries it took: a redirected verdict is delivered anew,
    /// and each delivery counts as a quit.
    int deliveries = 0;
};

/// The points as the XML result form writes them; no format buffer, since a
/// delivery may start while the buffer is reported busy.
inline std::string __quorlax_pointsText(double points) {
    char text[512];
    std::snprintf(text, sizeof text, "%.10f", points);
    return removeDoubleTrailingZeroes(text);
}

/// msg as XML character data: markup characters as entities, control bytes as ".".
inline std::string __quorlax_xmlSafe(const char* msg) {
    std::string out;
    for (const char* p = msg; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += static_cast<char>(c < 0x20 ? '.' : c);
                break;
        }
    }
    return out;
}

/// message within limit bytes, marked where it was cut.
inline std::string __quorlax_capMessage(const std::string& message, size_t limit) {
    if (message.length() <= limit) return message;
    std::string prefix = "message length exceeds " + vtos(limit) + ", the message is truncated: ";
    size_t keep = limit > prefix.length() ? limit - prefix.length() : 0;
    return prefix + message.substr(0, keep);
}

/// Whether the verdict first looks for extra output: only then must the
/// caller find out whether output remains.
inline bool __quorlax_checksOutputEnd(TResult result, TMode streamMode, int runMode) {
    return streamMode == OutputMode && runMode != RunScorer && runMode != RunInteractor &&
           (result == ResultOk || result == ResultPoints || result >= ResultPartially);
}

/// What the convention cannot say of this verdict ("points", "partially
/// correct"); empty when it can.
inline std::string __quorlax_inexpressible(int judge, const __quorlax_Verdict& verdict) {
    if (verdict.partial) return "partially correct";
    if (judge == __quorlax_EjudgeJudge && verdict.code == ResultPoints) return "points";
    return std::string();
}

/// Exit code, outcome and the lines a convention adds to a verdict it can express.
inline void __quorlax_applyJudge(const __quorlax_VerdictRequest& request, __quorlax_Verdict& verdict) {
    TResult code = verdict.code;
    verdict.console = true;
    verdict.form = __quorlax_NoResultFile;
    verdict.resultText.clear();
    verdict.judgeMessage = verdict.prefix + verdict.message + "\n";
    verdict.hasTeamMessage = request.hasTeamMessage;
    // The contestant's message is capped as the judges' is.
    verdict.teamMessage = __quorlax_capMessage(request.teamMessage, request.messageLengthLimit);
    verdict.judgeError = code == ResultFail;
    switch (request.judge) {
        case __quorlax_IcpcJudge:
            if (request.runMode == RunValidator) {
                // Whatever the validator finds is the input's fault; only its
                // own misuse is the judge's.
                verdict.judgeError = code == ResultFail && request.misuse;
                verdict.exitCode = code == ResultOk ? 42 : verdict.judgeError ? 1 : 43;
            } else {
                verdict.exitCode = code == ResultOk || code == ResultPoints ? 42 : code == ResultFail ? 1 : 43;
            }
            break;
        case __quorlax_CmsJudge:
            verdict.exitCode = code == ResultFail ? 1 : 0;
            if (code == ResultOk)
                verdict.outcome = "1.0";
            else if (code == ResultPoints)
                verdict.outcome = verdict.pointsText;
            else if (code != ResultFail)
                verdict.outcome = "0.0";
            if (code != ResultFail) {
                if (request.hasTeamMessage) {
                    // One line: the rest of the standard error stream is for the judges.
                    verdict.contestantLine = verdict.teamMessage;
                    for (char& c : verdict.contestantLine)
                        if (c == '\n' || c == '\r') c = ' ';
                } else {
                    verdict.contestantLine = code == ResultOk       ? "translate:success"
                                             : code == ResultPoints ? "translate:partial"
                                                                    : "translate:wrong";
                }
            }
            break;
        case __quorlax_EjudgeJudge:
            verdict.exitCode = code == ResultOk ? 0 : code == ResultPresentationError ? 4 : code == ResultFail ? 6 : 5;
            break;
        default:
            break;
    }
}

/// A verdict that is not final yet: delivered anew with this code and message.
struct __quorlax_Redirect {
    bool redirected = false;
    TResult result = ResultFail;
    std::string given;
};

inline __quorlax_Redirect __quorlax_redirectTo(TResult result, const std::string& given) {
    __quorlax_Redirect r;
    r.redirected = true;
    r.result = result;
    r.given = given;
    return r;
}

/// The message as one delivery shows it: trimmed, with the test case, capped.
inline std::string __quorlax_annotatedMessage(const __quorlax_VerdictRequest& request, TResult result,
                                              const std::string& given) {
    std::string message = trim(given);
    if (request.hasTestCase) {
        std::string extra;
        if (result == ResultOk)
            extra = vtos(request.testCase) + (request.testCase == 1 ? " test case" : " test cases");
        else
            extra = "test case " + vtos(request.testCase);
        message = __quorlax_appendMessage(message, extra);
    }
    return __quorlax_capMessage(message, request.messageLengthLimit);
}

/// Where the requested code goes: to the verdict (code set), to the blame of
/// the test data, to the scorer's misuse, or to the output's own faults.
inline __quorlax_Redirect __quorlax_routeCode(const __quorlax_VerdictRequest& request, TResult result,
                                              const std::string& message, TResult& code) {
    enum { Select, Blame, ScorerMisuse } path = Select;
    code = result;
    if (code == ResultUnexpectedEof) {
        if (request.runMode == RunScorer) {
            path = ScorerMisuse;
        } else {
            code = ResultPresentationError;
            path = request.streamMode == OutputMode ? Select : Blame;
        }
    } else if (request.runMode == RunScorer) {
        path = code == ResultFail ? Select : ScorerMisuse;
    } else if (request.streamMode == OutputMode) {
        bool checksEnd = __quorlax_checksOutputEnd(code, request.streamMode, request.runMode);
        if (checksEnd && request.outputTooLong)
            return __quorlax_redirectTo(ResultPresentationError,
                                        "Output exceeds " + vtos(request.outputLimit) + " bytes");
        if (checksEnd && request.outputRemains)
            return __quorlax_redirectTo(ResultExtraOutput, "Extra information in the output file");
    } else {
        path = code == ResultFail ? Select : Blame;
    }
    if (path == ScorerMisuse)
        return __quorlax_redirectTo(ResultFail, "Scorer should return points only. Don't use a quit function.");
    if (path == Blame) {
        std::string blamed = __quorlax_appendMessage(message, request.streamName);
        if (request.streamMode == InputMode && request.runMode == RunValidator && request.itemLine != -1)
            blamed = __quorlax_appendMessage(blamed, "line " + vtos(request.itemLine));
        return __quorlax_redirectTo(ResultFail, blamed);
    }
    return __quorlax_Redirect();
}

/// The prefix, colour and delivered code of a final code from the table; a
/// code that is neither in it nor partial is the framework's own fault.
inline __quorlax_Redirect __quorlax_styleVerdict(TResult code, __quorlax_Verdict& verdict) {
    verdict.code = code;
    verdict.partial = false;
    verdict.partialNumber = 0;
    size_t count = 0;
    const __quorlax_VerdictForm* forms = __quorlax_verdictForms(count);
    for (size_t i = 0; i < count; ++i) {
        if (forms[i].code != code) continue;
        verdict.prefix = forms[i].prefix;
        verdict.color = forms[i].color;
        verdict.code = forms[i].deliveredAs;
        return __quorlax_Redirect();
    }
    if (code < ResultPartially) return __quorlax_redirectTo(ResultFail, "What is the code ??? ");
    verdict.prefix = __quorlax_partialPrefixOpen + vtos(code - ResultPartially) + __quorlax_partialPrefixClose;
    verdict.color = ConsoleYellow;
    verdict.partial = true;
    verdict.partialNumber = code - ResultPartially;
    return __quorlax_Redirect();
}

/// The framework's own convention: the console, or a plain or XML result file.
inline __quorlax_Redirect __quorlax_formResultFile(const __quorlax_VerdictRequest& request,
                                                   __quorlax_Verdict& verdict) {
    verdict.console = !request.resultFile;
    if (!request.resultFile) {
        verdict.form = __quorlax_NoResultFile;
        verdict.resultText.clear();
    } else if (!request.xml) {
        verdict.form = __quorlax_PlainResultFile;
        // Written as C text: the file ends at a NUL, as the console does not.
        verdict.resultText = verdict.message.c_str();
    } else {
        if (verdict.code == ResultPoints && request.points == std::numeric_limits<double>::infinity())
            return __quorlax_redirectTo(ResultFail, "Expected points, but infinity found");
        verdict.form = __quorlax_XmlResultFile;
        std::string text = "<?xml version=\"1.0\" encoding=\"" + request.encoding + "\"?>";
        if (verdict.partial)
            text += "<result outcome = \"" + outcomes[ResultPartially] + "\" pctype = \"" +
                    vtos(verdict.partialNumber) + "\">";
        else if (verdict.code == ResultPoints)
            text += "<result outcome = \"" + outcomes[ResultPoints] + "\" points = \"" + verdict.pointsText + "\">";
        else
            text += "<result outcome = \"" + outcomes[verdict.code] + "\">";
        text += __quorlax_xmlSafe(verdict.message.c_str());
        text += "</result>\n";
        verdict.resultText = text;
    }
    verdict.exitCode = resultExitCode(verdict.code);
    return __quorlax_Redirect();
}

/// A judge's convention: refuses what it cannot express, then applies its codes.
inline __quorlax_Redirect __quorlax_formForJudge(const __quorlax_VerdictRequest& request, const std::string& message,
                                                 __quorlax_Verdict& verdict) {
    std::string cannot = __quorlax_inexpressible(request.judge, verdict);
    if (!cannot.empty())
        return __quorlax_redirectTo(ResultFail, "The " + std::string(__quorlax_judgeName(request.judge)) +
                                                    " convention has no " + cannot + " verdict: " + verdict.prefix +
                                                    message);
    if (verdict.code == ResultPoints && request.points == std::numeric_limits<double>::infinity())
        return __quorlax_redirectTo(ResultFail, "Expected points, but infinity found");
    __quorlax_applyJudge(request, verdict);
    return __quorlax_Redirect();
}

inline __quorlax_Verdict __quorlax_decideVerdict(const __quorlax_VerdictRequest& request) {
    __quorlax_Verdict verdict;
    __quorlax_Redirect next = __quorlax_redirectTo(request.result, request.message);
    // Each pass is one delivery; a redirect starts the next with a new code
    // and message, annotated and capped again.
    while (next.redirected) {
        TResult result = next.result;
        std::string given = next.given;
        verdict.deliveries++;
        std::string message = __quorlax_annotatedMessage(request, result, given);
        TResult code = result;
        next = __quorlax_routeCode(request, result, message, code);
        if (next.redirected) continue;
        next = __quorlax_styleVerdict(code, verdict);
        if (next.redirected) continue;
        verdict.message = __quorlax_toPrintableMessage(message);
        verdict.pointsText = verdict.code == ResultPoints ? __quorlax_pointsText(request.points) : std::string();
        verdict.judge = request.judge;
        next = request.judge != __quorlax_DefaultJudge ? __quorlax_formForJudge(request, message, verdict)
                                                       : __quorlax_formResultFile(request, verdict);
    }
    return verdict;
}

__QUORLAX_RARE_CODE_END
