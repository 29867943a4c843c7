/*
 * Checks how __quorlax_decideVerdict turns a request into a verdict: prefix, message, exit code,
 * result file text and what a judging system is told. The decision comes back as a value, so
 * failing verdicts can be compared field by field without ending the process. The tests build a
 * request with the helper below, set the extra fields they need and then compare the outcome with
 * a table row. Together the tables fix which rule wins when several apply, for example blame on
 * the test data over an unknown code, or an output over its limit over extra output. The last
 * tests cover the judge conventions, which replace the default exit codes and can turn a verdict
 * into a judge error.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "quorlax.h"

namespace {

// Fills in what each test needs and leaves the other fields at the defaults of the struct, so a
// test that needs a test case, points or a judge sets them afterwards. The stream name follows the
// stream, which lets the blame tests expect "in.txt" or "ans.txt" in the message.
__quorlax_VerdictRequest request(TResult result, const std::string& message, TMode stream, int runMode) {
    __quorlax_VerdictRequest r;
    r.result = result;
    r.message = message;
    r.streamMode = stream;
    r.streamName = stream == InputMode ? "in.txt" : stream == AnswerMode ? "ans.txt" : "out.txt";
    r.runMode = runMode;
    return r;
}

// One row of the table of verdicts. The code asked for and finalCode differ for ResultExtraOutput,
// which ends as ResultPresentationError with exit code 2 but keeps its own colour, cyan instead of
// red.
struct Own {
    TResult code;
    std::string prefix;
    unsigned short color;
    TResult finalCode;
    int exitCode;
};

// What each code becomes when it is the contestant's verdict.
const Own ownVerdicts[] = {
    {ResultOk, "ok ", ConsoleGreen, ResultOk, 0},
    {ResultWrongAnswer, "wrong answer ", ConsoleRed, ResultWrongAnswer, 1},
    {ResultPresentationError, "wrong output format ", ConsoleRed, ResultPresentationError, 2},
    {ResultFail, "FAIL ", ConsoleRed, ResultFail, 3},
    {ResultExtraOutput, "wrong output format ", ConsoleCyan, ResultPresentationError, 2},
    {ResultPoints, "points ", ConsoleYellow, ResultPoints, 7},
    {ResultUnexpectedEof, "wrong output format ", ConsoleRed, ResultPresentationError, 2},
    {ResultPartially, "partially correct (0) ", ConsoleYellow, ResultPartially, 0},
    {ResultPartially + 5, "partially correct (5) ", ConsoleYellow, ResultPartially + 5, 5},
};

TEST(VerdictDecision, EveryVerdictFromEveryStreamInEveryMode) {
    const int runModes[] = {RunUnknown, RunChecker, RunValidator, RunGenerator, RunInteractor, RunScorer};
    const TMode streams[] = {InputMode, OutputMode, AnswerMode};
    // Runs 6 run modes, 3 streams and 9 codes, 162 combinations, each checked against one of the
    // three branches below.
    for (int runMode : runModes)
        for (TMode stream : streams)
            for (const Own& own : ownVerdicts) {
                SCOPED_TRACE("run mode " + vtos(runMode) + ", stream " + vtos(int(stream)) + ", code " +
                             vtos(own.code));
                // The blanks and the newline around the message must be trimmed: the branches that
                // keep it expect "msg".
                __quorlax_Verdict v = __quorlax_decideVerdict(request(own.code, "  msg \n", stream, runMode));
                // Tested first because the scorer rule wins over the blame: ResultOk on the input
                // file of a scorer gives the scorer message, not "msg (in.txt)". A plain failure
                // is exempt and keeps its own message.
                if (runMode == RunScorer && own.code != ResultFail) {
                    EXPECT_EQ(v.prefix, "FAIL ");
                    EXPECT_EQ(v.message, "Scorer should return points only. Don't use a quit function.");
                    EXPECT_EQ(v.exitCode, 3);
                    // A verdict that was replaced by a failure counts two deliveries, one that
                    // stands as asked counts one.
                    EXPECT_EQ(v.deliveries, 2);
                } else if (stream != OutputMode && own.code != ResultFail) {
                    // A complaint about the input or answer file is not the contestant's fault, so
                    // even ResultOk becomes a failure with exit code 3 that names the file.
                    EXPECT_EQ(v.prefix, "FAIL ");
                    EXPECT_EQ(v.color, ConsoleRed);
                    EXPECT_EQ(v.message, "msg (" + std::string(stream == InputMode ? "in.txt" : "ans.txt") + ")");
                    EXPECT_EQ(v.code, ResultFail);
                    EXPECT_EQ(v.exitCode, 3);
                    EXPECT_EQ(v.deliveries, 2);
                } else {
                    // Reached by the output stream outside a scorer, and by ResultFail from any
                    // stream in any mode: a failure is passed on unchanged.
                    EXPECT_EQ(v.prefix, own.prefix);
                    EXPECT_EQ(v.color, own.color);
                    EXPECT_EQ(v.message, "msg");
                    EXPECT_EQ(v.code, own.finalCode);
                    EXPECT_EQ(v.exitCode, own.exitCode);
                    // Partial verdicts are encoded as ResultPartially plus a number, which is also
                    // the exit code: ResultPartially + 5 exits with 5 and shows "(5)".
                    EXPECT_EQ(v.partial, own.code >= ResultPartially);
                    EXPECT_EQ(v.deliveries, 1);
                }
                // The request names no result file, so the verdict goes to the console.
                EXPECT_TRUE(v.console);
                EXPECT_EQ(v.form, __quorlax_NoResultFile);
            }
}

TEST(VerdictDecision, CodesThatAreNoVerdictFail) {
    // None of these is a listed code or reaches ResultPartially, so they must fail with exit code
    // 3 and not pass as partial verdicts.
    for (TResult code : {6, 7, 9, 15, -1, -100}) {
        SCOPED_TRACE(code);
        __quorlax_Verdict v = __quorlax_decideVerdict(request(code, "x", OutputMode, RunChecker));
        EXPECT_EQ(v.prefix, "FAIL ");
        EXPECT_EQ(v.message, "What is the code ???");
        EXPECT_EQ(v.exitCode, 3);
    }
    // On the test data the blame comes first.
    __quorlax_Verdict v = __quorlax_decideVerdict(request(6, "x", AnswerMode, RunChecker));
    EXPECT_EQ(v.message, "x (ans.txt)");
}

TEST(VerdictDecision, AcceptingVerdictsLookForExtraOutput) {
    struct Row {
        TResult code;
        int runMode;
        bool remains;
        std::string prefix;
        std::string message;
        int exitCode;
    };
    const std::string extra = "Extra information in the output file";
    // Accepting verdicts turn into a presentation error when output remains, while rejecting ones
    // keep their own message. The interactor row has output left too and still ends as "ok".
    const Row rows[] = {
        {ResultOk, RunChecker, true, "wrong output format ", extra, 2},
        {ResultPoints, RunChecker, true, "wrong output format ", extra, 2},
        {ResultPartially + 3, RunChecker, true, "wrong output format ", extra, 2},
        {ResultOk, RunChecker, false, "ok ", "m", 0},
        {ResultOk, RunInteractor, true, "ok ", "m", 0},
        {ResultWrongAnswer, RunChecker, true, "wrong answer ", "m", 1},
        {ResultPresentationError, RunChecker, true, "wrong output format ", "m", 2},
        {ResultUnexpectedEof, RunChecker, true, "wrong output format ", "m", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The expected value is computed from the row: outside an interactor, the end of the
        // output matters for ok, points and partial verdicts.
        EXPECT_EQ(__quorlax_checksOutputEnd(row.code, OutputMode, row.runMode),
                  row.runMode != RunInteractor &&
                      (row.code == ResultOk || row.code == ResultPoints || row.code >= ResultPartially));
        __quorlax_VerdictRequest r = request(row.code, "m", OutputMode, row.runMode);
        // Set even where the end is not looked at, so the decision itself must ignore the flag for
        // interactors and rejecting verdicts.
        r.outputRemains = row.remains;
        __quorlax_Verdict v = __quorlax_decideVerdict(r);
        EXPECT_EQ(v.prefix, row.prefix);
        EXPECT_EQ(v.message, row.message);
        EXPECT_EQ(v.exitCode, row.exitCode);
    }
    // Neither the answer file nor a scorer has an output end to check, though the code is
    // accepting.
    EXPECT_FALSE(__quorlax_checksOutputEnd(ResultOk, AnswerMode, RunChecker));
    EXPECT_FALSE(__quorlax_checksOutputEnd(ResultOk, OutputMode, RunScorer));
}

TEST(VerdictDecision, TestCaseAnnotations) {
    struct Row {
        TResult code;
        TMode stream;
        int testCase;
        bool remains;
        std::string message;
    };
    // An accepting verdict reports how many test cases there were, a rejecting one which test case
    // went wrong; the count is singular for 1 but not for 0. The last row shows that the test case
    // and the file name share one pair of parentheses, test case first.
    const Row rows[] = {
        {ResultOk, OutputMode, 1, false, "m (1 test case)"},
        {ResultOk, OutputMode, 7, false, "m (7 test cases)"},
        {ResultOk, OutputMode, 0, false, "m (0 test cases)"},
        {ResultWrongAnswer, OutputMode, 7, false, "m (test case 7)"},
        // The accepting message and its count are dropped for the extra output.
        {ResultOk, OutputMode, 3, true, "Extra information in the output file (test case 3)"},
        {ResultWrongAnswer, AnswerMode, 4, false, "m (test case 4, ans.txt)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        __quorlax_VerdictRequest r = request(row.code, "m", row.stream, RunChecker);
        r.hasTestCase = true;
        r.testCase = row.testCase;
        // Extra output changes the code before the annotation is chosen, so the count of 3 becomes
        // "test case 3".
        r.outputRemains = row.remains;
        EXPECT_EQ(__quorlax_decideVerdict(r).message, row.message);
    }
}

TEST(VerdictDecision, BlameOfTheInputAndAnswerFiles) {
    struct Row {
        TResult code;
        TMode stream;
        int runMode;
        long long itemLine;
        std::string message;
    };
    const Row rows[] = {
        {ResultWrongAnswer, InputMode, RunValidator, 5, "m (in.txt, line 5)"},
        {ResultUnexpectedEof, InputMode, RunValidator, 12, "m (in.txt, line 12)"},
        {ResultPresentationError, InputMode, RunValidator, -1, "m (in.txt)"},
        {ResultWrongAnswer, InputMode, RunChecker, 5, "m (in.txt)"},
        {ResultWrongAnswer, AnswerMode, RunValidator, 5, "m (ans.txt)"},
        {ResultUnexpectedEof, AnswerMode, RunChecker, -1, "m (ans.txt)"},
        {ResultOk, AnswerMode, RunInteractor, -1, "m (ans.txt)"},
        // A failure is the judge's own and names no file.
        {ResultFail, InputMode, RunValidator, 5, "m"},
        {ResultFail, AnswerMode, RunChecker, -1, "m"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        __quorlax_VerdictRequest r = request(row.code, "m", row.stream, row.runMode);
        r.itemLine = row.itemLine;
        __quorlax_Verdict v = __quorlax_decideVerdict(r);
        EXPECT_EQ(v.message, row.message);
        // Every row ends in a failure, including ResultOk on the answer file.
        EXPECT_EQ(v.exitCode, 3);
    }
    // A message that already names the file is not annotated twice.
    __quorlax_VerdictRequest r = request(ResultWrongAnswer,
                                         "m \x0b"
                                         "ans.txt\x11",
                                         AnswerMode, RunChecker);
    // The control characters 0x0b and 0x11 come out as the parentheses. The literal is split after
    // \x0b because the "a" of "ans.txt" would otherwise be read as a further hex digit.
    EXPECT_EQ(__quorlax_decideVerdict(r).message, "m (ans.txt)");
}

TEST(VerdictDecision, LengthCap) {
    std::string forty(40000, 'a');
    // A different first letter shows that the kept part starts at the beginning of the message.
    forty[0] = 'b';
    __quorlax_Verdict v = __quorlax_decideVerdict(request(ResultWrongAnswer, forty, OutputMode, RunChecker));
    const std::string prefix = "message length exceeds 32000, the message is truncated: ";
    EXPECT_EQ(v.message.size(), 32000u);
    // The prefix counts towards the limit: it has 56 characters, so 32000 - 56 = 31944 of the
    // 40000 are kept.
    EXPECT_EQ(v.message, prefix + forty.substr(0, 32000 - prefix.size()));

    // The cap counts the annotation, and a limit shorter than the prefix keeps none of the message.
    __quorlax_VerdictRequest r = request(ResultWrongAnswer, "abcdef", OutputMode, RunChecker);
    r.messageLengthLimit = 6;
    // Six letters are exactly the limit, so nothing is cut.
    EXPECT_EQ(__quorlax_decideVerdict(r).message, "abcdef");
    r.hasTestCase = true;
    r.testCase = 2;
    // With " (test case 2)" the message has 20 characters, over 6. The prefix alone is longer than
    // the limit and is still written whole.
    EXPECT_EQ(__quorlax_decideVerdict(r).message, "message length exceeds 6, the message is truncated: ");
    __quorlax_VerdictRequest fifty = request(ResultWrongAnswer, std::string(50, 'x'), OutputMode, RunChecker);
    fifty.messageLengthLimit = 56;
    // 50 characters fit into 56.
    EXPECT_EQ(__quorlax_decideVerdict(fifty).message, std::string(50, 'x'));
    fifty.hasTestCase = true;
    fifty.testCase = 2;
    // The annotation adds 14, making 64. The prefix has 53 characters here, as 56 has fewer digits
    // than 32000, which leaves room for three letters and none for the annotation.
    EXPECT_EQ(__quorlax_decideVerdict(fifty).message, "message length exceeds 56, the message is truncated: xxx");
}

TEST(VerdictDecision, ResultFileForms) {
    struct Row {
        TResult code;
        bool xml;
        double points;
        std::string encoding;
        std::string text;
        int exitCode;
    };
    // Infinity stands for points that were never set.
    const double inf = std::numeric_limits<double>::infinity();
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    // The XML form escapes the angle brackets, the ampersand and the quotes and turns the tab into
    // a dot, while the plain form keeps the message as it is. Points that were not set fail in XML
    // with exit code 3, where the number would be an attribute, but pass in the plain form with
    // exit code 7. Extra output is written under the outcome of a presentation error.
    const Row rows[] = {
        {ResultOk, false, inf, "windows-1251", "a<b> & \"c\"\td", 0},
        {ResultOk, true, inf, "windows-1251",
         decl + "<result outcome = \"accepted\">a&lt;b&gt; &amp; &quot;c&quot;.d</result>\n", 0},
        {ResultWrongAnswer, true, inf, "utf-8",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><result outcome = \"wrong-answer\">a&lt;b&gt; &amp; "
         "&quot;c&quot;.d</result>\n",
         1},
        {ResultExtraOutput, true, inf, "windows-1251",
         decl + "<result outcome = \"presentation-error\">a&lt;b&gt; &amp; &quot;c&quot;.d</result>\n", 2},
        {ResultPoints, true, 2.5, "windows-1251",
         decl + "<result outcome = \"points\" points = \"2.5\">a&lt;b&gt; &amp; &quot;c&quot;.d</result>\n", 7},
        {ResultPoints, true, inf, "windows-1251",
         decl + "<result outcome = \"fail\">Expected points, but infinity found</result>\n", 3},
        {ResultPoints, false, inf, "windows-1251", "a<b> & \"c\"\td", 7},
        {ResultPartially + 5, true, inf, "windows-1251",
         decl + "<result outcome = \"partially-correct\" pctype = \"5\">a&lt;b&gt; &amp; &quot;c&quot;.d</result>\n",
         5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        __quorlax_VerdictRequest r = request(row.code, "a<b> & \"c\"\td", OutputMode, RunChecker);
        r.resultFile = true;
        r.xml = row.xml;
        r.points = row.points;
        r.encoding = row.encoding;
        __quorlax_Verdict v = __quorlax_decideVerdict(r);
        // A result file takes the place of the console.
        EXPECT_FALSE(v.console);
        EXPECT_EQ(v.form, row.xml ? __quorlax_XmlResultFile : __quorlax_PlainResultFile);
        EXPECT_EQ(v.resultText, row.text);
        EXPECT_EQ(v.exitCode, row.exitCode);
    }
}

TEST(VerdictDecision, PointsText) {
    // At most ten decimals are kept and trailing zeros dropped, but one decimal stays: 3.0 gives
    // "3.0" and 1.23456789012345 gives "1.2345678901".
    const std::pair<double, std::string> rows[] = {
        {2.5, "2.5"}, {3.0, "3.0"}, {1.23456789012345, "1.2345678901"}, {0, "0.0"}};
    for (const auto& row : rows) {
        __quorlax_VerdictRequest r = request(ResultPoints, "p", OutputMode, RunChecker);
        r.points = row.first;
        EXPECT_EQ(__quorlax_decideVerdict(r).pointsText, row.second);
    }
    // A verdict without points leaves the text empty instead of writing a number.
    EXPECT_EQ(__quorlax_decideVerdict(request(ResultOk, "p", OutputMode, RunChecker)).pointsText, "");
}

// Blanks past the limit after the data make the output too long, before any
// question of extra output; only the verdicts that look at the end ask.
TEST(VerdictDecision, BlanksPastTheLimitAfterTheAnswer) {
    struct Row {
        TResult code;
        int runMode;
        std::string shown;
        int exitCode;
    };
    const Row rows[] = {
        {ResultOk, RunChecker, "wrong output format Output exceeds 1000 bytes (test case 2)", 2},
        {ResultPartially + 3, RunChecker, "wrong output format Output exceeds 1000 bytes (test case 2)", 2},
        {ResultOk, RunInteractor, "ok m (2 test cases)", 0},
        {ResultWrongAnswer, RunChecker, "wrong answer m (test case 2)", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        __quorlax_VerdictRequest r = request(row.code, "m", OutputMode, row.runMode);
        r.outputTooLong = true;
        // Both flags are set, so the expected text shows that the limit wins over the extra
        // output. As with extra output, the changed verdict names the test case instead of the
        // count.
        r.outputRemains = true;
        r.outputLimit = 1000;
        r.hasTestCase = true;
        r.testCase = 2;
        __quorlax_Verdict v = __quorlax_decideVerdict(r);
        EXPECT_EQ(v.prefix + v.message, row.shown);
        EXPECT_EQ(v.exitCode, row.exitCode);
    }
}

}  // namespace

namespace {

TEST(VerdictDecision, JudgeConventions) {
    struct Row {
        int judge;
        int runMode;
        TResult code;
        int exitCode;
        std::string outcome;
        std::string contestantLine;
        bool judgeError;
    };
    // The ICPC exit codes are 42 to accept and 43 to reject, and 1 for a judge error. A failing
    // validator is the exception: it exits with 43, since rejecting the input is its normal
    // answer. CMS exits with 0 and tells the score through the outcome, so wrong answers differ
    // from accepted ones by "0.0" against "1.0". Points count as accepted under ICPC, become a
    // partial score under CMS and are an error under ejudge. Partial verdicts are a judge error in
    // all three.
    const Row rows[] = {
        {__quorlax_IcpcJudge, RunChecker, ResultOk, 42, "", "", false},
        {__quorlax_IcpcJudge, RunChecker, ResultWrongAnswer, 43, "", "", false},
        {__quorlax_IcpcJudge, RunChecker, ResultPresentationError, 43, "", "", false},
        {__quorlax_IcpcJudge, RunChecker, ResultExtraOutput, 43, "", "", false},
        {__quorlax_IcpcJudge, RunChecker, ResultPoints, 42, "", "", false},
        {__quorlax_IcpcJudge, RunChecker, ResultFail, 1, "", "", true},
        {__quorlax_IcpcJudge, RunChecker, ResultPartially + 2, 1, "", "", true},
        {__quorlax_IcpcJudge, RunInteractor, ResultOk, 42, "", "", false},
        {__quorlax_IcpcJudge, RunValidator, ResultOk, 42, "", "", false},
        {__quorlax_IcpcJudge, RunValidator, ResultFail, 43, "", "", false},
        {__quorlax_CmsJudge, RunChecker, ResultOk, 0, "1.0", "translate:success", false},
        {__quorlax_CmsJudge, RunChecker, ResultWrongAnswer, 0, "0.0", "translate:wrong", false},
        {__quorlax_CmsJudge, RunChecker, ResultUnexpectedEof, 0, "0.0", "translate:wrong", false},
        {__quorlax_CmsJudge, RunInteractor, ResultPoints, 0, "0.75", "translate:partial", false},
        {__quorlax_CmsJudge, RunChecker, ResultFail, 1, "", "", true},
        {__quorlax_CmsJudge, RunChecker, ResultPartially, 1, "", "", true},
        {__quorlax_EjudgeJudge, RunChecker, ResultOk, 0, "", "", false},
        {__quorlax_EjudgeJudge, RunChecker, ResultWrongAnswer, 5, "", "", false},
        {__quorlax_EjudgeJudge, RunChecker, ResultPresentationError, 4, "", "", false},
        {__quorlax_EjudgeJudge, RunChecker, ResultFail, 6, "", "", true},
        {__quorlax_EjudgeJudge, RunChecker, ResultPoints, 6, "", "", true},
        {__quorlax_EjudgeJudge, RunChecker, ResultPartially + 1, 6, "", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(__quorlax_judgeName(row.judge)) + " code " + vtos(row.code) + " mode " +
                     vtos(row.runMode));
        __quorlax_VerdictRequest r = request(row.code, "m", OutputMode, row.runMode);
        r.judge = row.judge;
        // Set for all rows but visible in one: the CMS row with ResultPoints, whose outcome is
        // "0.75".
        r.points = 0.75;
        __quorlax_Verdict v = __quorlax_decideVerdict(r);
        EXPECT_EQ(v.exitCode, row.exitCode);
        EXPECT_EQ(v.outcome, row.outcome);
        EXPECT_EQ(v.contestantLine, row.contestantLine);
        EXPECT_EQ(v.judgeError, row.judgeError);
        // The judge sees the full text whatever the convention does with the exit code.
        EXPECT_EQ(v.judgeMessage, v.prefix + v.message + "\n");
        EXPECT_TRUE(v.console);
        EXPECT_EQ(v.form, __quorlax_NoResultFile);
    }
}

TEST(VerdictDecision, InexpressibleVerdictsFailSayingSo) {
    // The failure message quotes the verdict it could not express, with its prefix and test case,
    // so nothing the checker said is lost.
    __quorlax_VerdictRequest r = request(ResultPartially + 3, "m", OutputMode, RunChecker);
    r.judge = __quorlax_CmsJudge;
    r.hasTestCase = true;
    r.testCase = 4;
    EXPECT_EQ(__quorlax_decideVerdict(r).message,
              "The CMS convention has no partially correct verdict: partially correct (3) m (test case 4)");
    r = request(ResultPoints, "0.5", OutputMode, RunChecker);
    r.judge = __quorlax_EjudgeJudge;
    r.points = 0.5;
    EXPECT_EQ(__quorlax_decideVerdict(r).message, "The ejudge convention has no points verdict: points 0.5");
    // Points that were never set cannot be written as a score.
    r.judge = __quorlax_IcpcJudge;
    // Under ICPC unset points fail even without an XML file, unlike the default convention, where
    // the plain form lets them pass.
    r.points = std::numeric_limits<double>::infinity();
    EXPECT_EQ(__quorlax_decideVerdict(r).message, "Expected points, but infinity found");
}

TEST(VerdictDecision, ValidatorMisuseIsTheJudgesUnderIcpc) {
    __quorlax_VerdictRequest r = request(ResultFail, "Opts: unknown key 'max_n'", OutputMode, RunValidator);
    r.judge = __quorlax_IcpcJudge;
    // Without this flag a failing validator exits with 43, which would report a wrong option as
    // invalid test data.
    r.misuse = true;
    __quorlax_Verdict v = __quorlax_decideVerdict(r);
    EXPECT_EQ(v.exitCode, 1);
    EXPECT_TRUE(v.judgeError);
}

TEST(VerdictDecision, CmsTeamMessageIsOneLine) {
    __quorlax_VerdictRequest r = request(ResultWrongAnswer, "jury says 42", OutputMode, RunChecker);
    r.judge = __quorlax_CmsJudge;
    r.hasTeamMessage = true;
    r.teamMessage = "try\nagain\r";
    // Each line break character becomes one space, so the final "\r" leaves a space at the end.
    // The team message replaces the "translate:wrong" that CMS would show otherwise.
    EXPECT_EQ(__quorlax_decideVerdict(r).contestantLine, "try again ");
}

TEST(VerdictDecision, TeamMessageIsCappedAsTheJudgeMessage) {
    const std::string prefix = "message length exceeds 32000, the message is truncated: ";
    // 16 << 20 is 16777216 characters, far over the limit.
    const std::string sixteenMiB(16 << 20, 't');
    for (int judge : {__quorlax_IcpcJudge, __quorlax_CmsJudge}) {
        SCOPED_TRACE(judge);
        __quorlax_VerdictRequest r = request(ResultWrongAnswer, "bad", OutputMode, RunChecker);
        r.judge = judge;
        r.hasTeamMessage = true;
        r.teamMessage = sixteenMiB;
        __quorlax_Verdict v = __quorlax_decideVerdict(r);
        // Cut by the same rule as the judge message, to 56 characters of prefix and 31944 of text.
        EXPECT_EQ(v.teamMessage, prefix + sixteenMiB.substr(0, 32000 - prefix.size()));
        if (judge == __quorlax_CmsJudge) {
            // CMS shows the team message to the contestant, and must use the cut text, not the
            // original one.
            EXPECT_EQ(v.contestantLine, v.teamMessage);
        }
        // Exactly at the limit, the text stays whole and gets no prefix.
        r.teamMessage = std::string(32000, 't');
        EXPECT_EQ(__quorlax_decideVerdict(r).teamMessage, r.teamMessage);
    }
}

// A kind of program that the judge has no convention for falls back to the default one. ICPC
// covers validators but not generators, CMS covers interactors but not validators, and ejudge
// covers checkers but neither interactors nor scorers.
TEST(JudgeOfRun, EachJudgeDefinesSomeKindsOfProgram) {
    EXPECT_EQ(__quorlax_judgeOfRun(__quorlax_IcpcJudge, RunValidator), __quorlax_IcpcJudge);
    EXPECT_EQ(__quorlax_judgeOfRun(__quorlax_IcpcJudge, RunGenerator), __quorlax_DefaultJudge);
    EXPECT_EQ(__quorlax_judgeOfRun(__quorlax_CmsJudge, RunInteractor), __quorlax_CmsJudge);
    EXPECT_EQ(__quorlax_judgeOfRun(__quorlax_CmsJudge, RunValidator), __quorlax_DefaultJudge);
    EXPECT_EQ(__quorlax_judgeOfRun(__quorlax_EjudgeJudge, RunChecker), __quorlax_EjudgeJudge);
    EXPECT_EQ(__quorlax_judgeOfRun(__quorlax_EjudgeJudge, RunInteractor), __quorlax_DefaultJudge);
    EXPECT_EQ(__quorlax_judgeOfRun(__quorlax_EjudgeJudge, RunScorer), __quorlax_DefaultJudge);
}

}  // namespace
