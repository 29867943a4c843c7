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

/// n in decimal after out: the one number conversion of the decision, for
/// every number it shows.
inline void __quorlax_appendDecimal(std::string& out, unsigned long long n, bool negative = false) {
    char digits[20];
    size_t first = sizeof digits;
    do {
        digits[--first] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (negative) out += '-';
    out.append(digits + first, sizeof digits - first);
}

inline void __quorlax_appendSigned(std::string& out, long long n) {
    bool negative = n < 0;
    __quorlax_appendDecimal(out, negative ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n),
                            negative);
}

/// The points as the XML result form writes them; no format buffer, since a
/// delivery may start while the buffer is reported busy.
inline std::string __quorlax_pointsText(double points) {
    char text[512];
    std::snprintf(text, sizeof text, "%.10f", points);
    return removeDoubleTrailingZeroes(text);
}

/// msg as XML character data after out: markup characters as entities,
/// control bytes as ".".
inline void __quorlax_appendXmlSafe(std::string& out, const char* msg) {
    for (const char* p = msg; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '&':
                out.append("&amp;", 5);
                break;
            case '<':
                out.append("&lt;", 4);
                break;
            case '>':
                out.append("&gt;", 4);
                break;
            case '"':
                out.append("&quot;", 6);
                break;
            default:
                out.push_back(static_cast<char>(c < 0x20 ? '.' : c));
                break;
        }
    }
}

/// The message within limit bytes, marked where it was cut.
inline void __quorlax_capMessage(std::string& message, size_t limit) {
    if (message.length() <= limit) return;
    std::string capped = "message length exceeds ";
    __quorlax_appendDecimal(capped, limit);
    capped += ", the message is truncated: ";
    size_t keep = limit > capped.length() ? limit - capped.length() : 0;
    capped.append(message, 0, keep);
    message.swap(capped);
}

/// Whether the verdict first looks for extra output: only then must the
/// caller find out whether output remains.
inline bool __quorlax_checksOutputEnd(TResult result, TMode streamMode, int runMode) {
    return streamMode == OutputMode && runMode != RunScorer && runMode != RunInteractor &&
           (result == ResultOk || result == ResultPoints || result >= ResultPartially);
}

/// What the convention cannot say of this verdict ("points", "partially
/// correct"); null when it can.
inline const char* __quorlax_inexpressible(int judge, const __quorlax_Verdict& verdict) {
    if (verdict.partial) return "partially correct";
    if (judge == __quorlax_EjudgeJudge && verdict.code == ResultPoints) return "points";
    return nullptr;
}

/// What a CMS contestant reads of a verdict that is not a failure.
inline void __quorlax_cmsOutcome(const __quorlax_VerdictRequest& request, __quorlax_Verdict& verdict) {
    TResult code = verdict.code;
    if (code == ResultOk)
        verdict.outcome = "1.0";
    else if (code == ResultPoints)
        verdict.outcome = verdict.pointsText;
    else
        verdict.outcome = "0.0";
    if (request.hasTeamMessage) {
        // One line: the rest of the standard error stream is for the judges.
        verdict.contestantLine = verdict.teamMessage;
        char* line = verdict.contestantLine.data();
        for (size_t i = 0; i < verdict.contestantLine.size(); ++i)
            if (line[i] == '\n' || line[i] == '\r') line[i] = ' ';
    } else {
        verdict.contestantLine = code == ResultOk       ? "translate:success"
                                 : code == ResultPoints ? "translate:partial"
                                                        : "translate:wrong";
    }
}

/// The conventions a decision handles, a bit (1 << convention) each: every one
/// for a caller that names none, and for the delivery only those a run can
/// speak, the ICPC-style form (recognised from the command line) and the one
/// compiled in, so that a program never compiles what the others write.
const unsigned __quorlax_everyJudge = ~0u;
const unsigned __quorlax_runnableJudges = (1u << __quorlax_IcpcJudge) | (1u << __quorlax_compiledJudge);

/// Exit code, outcome and the lines a convention adds to a verdict it can express.
template <unsigned Judges>
inline void __quorlax_applyJudge(const __quorlax_VerdictRequest& request, __quorlax_Verdict& verdict) {
    TResult code = verdict.code;
    verdict.console = true;
    verdict.form = __quorlax_NoResultFile;
    verdict.resultText.clear();
    verdict.judgeMessage = verdict.prefix;
    verdict.judgeMessage += verdict.message;
    verdict.judgeMessage += '\n';
    verdict.hasTeamMessage = request.hasTeamMessage;
    // The contestant's message is capped as the judges' is.
    verdict.teamMessage = request.teamMessage;
    __quorlax_capMessage(verdict.teamMessage, request.messageLengthLimit);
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
            if constexpr ((Judges & (1u << __quorlax_CmsJudge)) != 0) {
                verdict.exitCode = code == ResultFail ? 1 : 0;
                if (code != ResultFail) __quorlax_cmsOutcome(request, verdict);
            }
            break;
        case __quorlax_EjudgeJudge:
            if constexpr ((Judges & (1u << __quorlax_EjudgeJudge)) != 0)
                verdict.exitCode = code == ResultOk                  ? 0
                                   : code == ResultPresentationError ? 4
                                   : code == ResultFail              ? 6
                                                                     : 5;
            break;
        default:
            break;
    }
}

/// The code and message of one delivery. A step that redirects the verdict
/// replaces them, and the next delivery starts from them.
struct __quorlax_Delivery {
    TResult result = ResultFail;
    std::string given;
};

inline bool __quorlax_redirectTo(__quorlax_Delivery& next, TResult result, const char* given) {
    next.result = result;
    next.given = given;
    return true;
}

/// The message as one delivery shows it: trimmed, with the test case, capped.
inline void __quorlax_annotatedMessage(const __quorlax_VerdictRequest& request, const __quorlax_Delivery& delivery,
                                       std::string& message) {
    const char* given = delivery.given.data();
    size_t begin = 0, end = delivery.given.size();
    while (begin < end && __quorlax_isBlank(static_cast<unsigned char>(given[begin]))) ++begin;
    while (end > begin && __quorlax_isBlank(static_cast<unsigned char>(given[end - 1]))) --end;
    message.assign(given + begin, end - begin);
    if (request.hasTestCase) {
        std::string extra;
        if (delivery.result != ResultOk) extra = "test case ";
        __quorlax_appendSigned(extra, request.testCase);
        if (delivery.result == ResultOk) extra += request.testCase == 1 ? " test case" : " test cases";
        __quorlax_annotate(message, extra.data(), extra.size());
    }
    __quorlax_capMessage(message, request.messageLengthLimit);
}

/// A failure naming the test data the verdict was about (and, on the
/// validator's input, its line), as the next delivery.
inline bool __quorlax_blame(const __quorlax_VerdictRequest& request, const std::string& message,
                            __quorlax_Delivery& next) {
    next.result = ResultFail;
    next.given = message;
    __quorlax_annotate(next.given, request.streamName.data(), request.streamName.size());
    if (request.streamMode == InputMode && request.runMode == RunValidator && request.itemLine != -1) {
        std::string line = "line ";
        __quorlax_appendSigned(line, request.itemLine);
        __quorlax_annotate(next.given, line.data(), line.size());
    }
    return true;
}

/// Where the requested code goes: to the verdict (code set, false), or, as
/// the next delivery (true), to the blame of the test data, to the scorer's
/// misuse, or to the output's own faults.
inline bool __quorlax_routeCode(const __quorlax_VerdictRequest& request, const std::string& message, TResult& code,
                                __quorlax_Delivery& next) {
    const char* const scorerMisuse = "Scorer should return points only. Don't use a quit function.";
    if (code == ResultUnexpectedEof) {
        if (request.runMode == RunScorer) return __quorlax_redirectTo(next, ResultFail, scorerMisuse);
        code = ResultPresentationError;
        return request.streamMode != OutputMode && __quorlax_blame(request, message, next);
    }
    if (request.runMode == RunScorer) return code != ResultFail && __quorlax_redirectTo(next, ResultFail, scorerMisuse);
    if (request.streamMode != OutputMode) return code != ResultFail && __quorlax_blame(request, message, next);
    if (!__quorlax_checksOutputEnd(code, request.streamMode, request.runMode)) return false;
    if (request.outputTooLong) {
        __quorlax_redirectTo(next, ResultPresentationError, "Output exceeds ");
        __quorlax_appendDecimal(next.given, request.outputLimit);
        next.given += " bytes";
        return true;
    }
    return request.outputRemains &&
           __quorlax_redirectTo(next, ResultExtraOutput, "Extra information in the output file");
}

/// The prefix, colour and delivered code of a final code from the table; a
/// code that is neither in it nor partial is the framework's own fault.
inline bool __quorlax_styleVerdict(TResult code, __quorlax_Verdict& verdict, __quorlax_Delivery& next) {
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
        return false;
    }
    if (code < ResultPartially) return __quorlax_redirectTo(next, ResultFail, "What is the code ??? ");
    verdict.prefix = __quorlax_partialPrefixOpen;
    __quorlax_appendDecimal(verdict.prefix, static_cast<unsigned long long>(code - ResultPartially));
    verdict.prefix += __quorlax_partialPrefixClose;
    verdict.color = ConsoleYellow;
    verdict.partial = true;
    verdict.partialNumber = code - ResultPartially;
    return false;
}

/// The XML form of the result file.
inline void __quorlax_xmlResultText(const __quorlax_VerdictRequest& request, __quorlax_Verdict& verdict) {
    std::string& text = verdict.resultText;
    text = "<?xml version=\"1.0\" encoding=\"";
    text += request.encoding;
    text += "\"?><result outcome = \"";
    if (verdict.partial) {
        text += outcomes[ResultPartially];
        text += "\" pctype = \"";
        __quorlax_appendDecimal(text, static_cast<unsigned long long>(verdict.partialNumber));
    } else if (verdict.code == ResultPoints) {
        text += outcomes[ResultPoints];
        text += "\" points = \"";
        text += verdict.pointsText;
    } else {
        text += outcomes[verdict.code];
    }
    text += "\">";
    __quorlax_appendXmlSafe(text, verdict.message.c_str());
    text += "</result>\n";
}

/// The framework's own convention: the console, or a plain or XML result file.
inline bool __quorlax_formResultFile(const __quorlax_VerdictRequest& request, __quorlax_Verdict& verdict,
                                     __quorlax_Delivery& next) {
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
            return __quorlax_redirectTo(next, ResultFail, "Expected points, but infinity found");
        verdict.form = __quorlax_XmlResultFile;
        __quorlax_xmlResultText(request, verdict);
    }
    verdict.exitCode = resultExitCode(verdict.code);
    return false;
}

/// A judge's convention: refuses what it cannot express, then applies its codes.
template <unsigned Judges>
inline bool __quorlax_formForJudge(const __quorlax_VerdictRequest& request, const std::string& message,
                                   __quorlax_Verdict& verdict, __quorlax_Delivery& next) {
    if (const char* cannot = __quorlax_inexpressible(request.judge, verdict)) {
        __quorlax_redirectTo(next, ResultFail, "The ");
        next.given += __quorlax_judgeName(request.judge);
        next.given += " convention has no ";
        next.given += cannot;
        next.given += " verdict: ";
        next.given += verdict.prefix;
        next.given += message;
        return true;
    }
    if (verdict.code == ResultPoints && request.points == std::numeric_limits<double>::infinity())
        return __quorlax_redirectTo(next, ResultFail, "Expected points, but infinity found");
    __quorlax_applyJudge<Judges>(request, verdict);
    return false;
}

template <unsigned Judges = __quorlax_everyJudge>
inline __quorlax_Verdict __quorlax_decideVerdict(const __quorlax_VerdictRequest& request) {
    __quorlax_Verdict verdict;
    __quorlax_Delivery next;
    next.result = request.result;
    next.given = request.message;
    std::string message;
    // Each pass is one delivery; a redirect starts the next with a new code
    // and message, annotated and capped again.
    for (;;) {
        verdict.deliveries++;
        __quorlax_annotatedMessage(request, next, message);
        TResult code = next.result;
        if (__quorlax_routeCode(request, message, code, next)) continue;
        if (__quorlax_styleVerdict(code, verdict, next)) continue;
        verdict.message = message;
        __quorlax_makePrintable(verdict.message);
        verdict.pointsText.clear();
        if (verdict.code == ResultPoints) verdict.pointsText = __quorlax_pointsText(request.points);
        verdict.judge = request.judge;
        bool redirected = request.judge != __quorlax_DefaultJudge
                              ? __quorlax_formForJudge<Judges>(request, message, verdict, next)
                              : __quorlax_formResultFile(request, verdict, next);
        if (!redirected) return verdict;
    }
}

__QUORLAX_RARE_CODE_END
