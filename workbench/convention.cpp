/*
 * Builds the command lines for checkers and interactors under two conventions and reads their
 * results back into a Report. A Call carries what the two halves share: the command, the file for
 * standard input and the feedback folder, which is empty under the default convention. The order
 * is to build the call, prepare its folder, run it elsewhere, then read the report with the same
 * call. Under the ICPC-style convention the verdict is the exit code and the messages and score
 * come from files in the folder; otherwise readReport decides from exit code and console.
 */
#include "convention.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "testset.h"

namespace workbench {

namespace {

const int kIcpcAccepted = 42;
const int kIcpcRejected = 43;

// Text of nothing but white space gives an empty string, which callers treat as no message.
std::string trimmed(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// A feedback file's text on one line; quorlax programs write their verdict line there, whose
// prefix the verdict column already says.
std::string feedbackText(const std::string& path) {
    std::string text = trimmed(readHead(path, 65536));
    // Line breaks at the ends are already trimmed, so this only joins inner lines.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    for (const char* prefix : {"ok ", "wrong answer ", "FAIL "})
        if (text.compare(0, std::strlen(prefix), prefix) == 0) return text.substr(std::strlen(prefix));
    // In "points 2.5 half" the search starts at the value, finds the space after "2.5" and returns
    // "half"; with no message after the value the result is empty.
    if (text.compare(0, 7, "points ") == 0) {
        // "points 2.5 message": the value is in the points column.
        size_t space = text.find(' ', 7);
        return space == std::string::npos ? "" : text.substr(space + 1);
    }
    return text;
}

// The folder is emptied first because icpcReport takes the mere presence of score.txt as a sign of
// points, and one left by an earlier call would be read as this one's.
bool makeFeedbackFolder(const std::string& feedback, std::string& error) {
    std::error_code e;
    std::filesystem::remove_all(feedback, e);
    std::filesystem::create_directories(feedback, e);
    if (e) error = "cannot make the feedback folder " + feedback + ": " + e.message();
    return !e;
}

// File names are appended directly to the result, so "fb" and "fb/" must both give "fb/".
std::string withSlash(const std::string& dir) { return !dir.empty() && dir.back() == '/' ? dir : dir + "/"; }

Report icpcReport(const Outcome& o, const std::string& console, const Call& call, const std::string& who) {
    Report r;
    // Without a normal exit the code means nothing in either convention, so the common reader
    // words the failure.
    if (!o.started || o.wallKilled || !o.exited) return readReport(o, console, who);
    std::string dir = withSlash(call.feedback);
    std::string judgeMessage = feedbackText(dir + "judgemessage.txt");
    if (o.code == kIcpcAccepted) {
        r.verdict = Verdict::OK;
        std::string score;
        // An accept becomes POINTS only if a score file can be read. Its whole trimmed text must
        // be one finite number: "2.5" gives 2.5 points, while an empty file or "2.5 pts" is a
        // FAIL.
        if (readFile(dir + "score.txt", score)) {
            std::string value = trimmed(score);
            char* end = nullptr;
            double points = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !std::isfinite(points)) {
                r.verdict = Verdict::FAIL;
                // The quoted score is cut to 40 characters, so a large file cannot flood the
                // message.
                r.message = who + " wrote a score that is no number: '" + value.substr(0, 40) + "'";
                return r;
            }
            r.verdict = Verdict::POINTS;
            r.hasPoints = true;
            r.points = points;
        }
        r.message = judgeMessage;
    } else if (o.code == kIcpcRejected) {
        r.verdict = Verdict::WA;
        r.message = judgeMessage;
    } else {
        // The most specific source wins: the error file, then the judge's message, then the last
        // console line.
        std::string why = feedbackText(dir + "judgeerror.txt");
        if (why.empty()) why = judgeMessage;
        if (why.empty()) why = lastConsoleLine(console);
        // Exit code 1 is how the convention reports the program's own failure.
        r.message = o.code == 1 ? who + " failed"
                                : who + " ended with exit code " + std::to_string(o.code) +
                                      ", which is no verdict of the ICPC-style convention (42, 43)";
        if (!why.empty()) r.message += ": " + why;
        // Returns with the verdict a new Report starts with, and before the team message is looked
        // at.
        return r;
    }
    std::string team = feedbackText(dir + "teammessage.txt");
    // Joined with "; " only if there is a judge message before it, as in "too long; team message:
    // try again".
    if (!team.empty()) r.message += (r.message.empty() ? "" : "; ") + std::string("team message: ") + team;
    return r;
}

}  // namespace

// On an unknown name the convention passed in is left as it was, which lets a caller keep its
// default.
bool parseConvention(const std::string& text, Convention& convention) {
    if (text == "default") {
        convention = Convention::Default;
        return true;
    }
    if (text == "icpc") {
        convention = Convention::Icpc;
        return true;
    }
    return false;
}

const char* conventionName(Convention convention) { return convention == Convention::Icpc ? "icpc" : "default"; }

Call checkerCall(Convention convention, const Command& checker, const std::string& input, const std::string& output,
                 const std::string& answer, const std::string& feedback) {
    Call call;
    call.command = checker;
    // Stands in for a missing answer, so that the arguments after it keep their places.
    std::string answerFile = answer.empty() ? "/dev/null" : answer;
    if (convention == Convention::Default) {
        // The checker's own arguments stay in front: "chk -s" becomes "chk -s input output
        // answer".
        for (const std::string& file : {input, output, answerFile}) call.command.args.push_back(file);
        return call;
    }
    call.feedback = withSlash(feedback);
    // Here the solution's output is not an argument but the checker's standard input, and the
    // checker's own arguments come last: "chk -s" becomes "chk input answer folder/ -s".
    call.input = output;
    call.command.args.assign({input, answerFile, call.feedback});
    call.command.args.insert(call.command.args.end(), checker.args.begin(), checker.args.end());
    return call;
}

// testOutput works in both directions. By default the caller chooses the path and it is passed on
// as an argument; under the ICPC-style convention the caller's value is replaced by a file inside
// the feedback folder, so it must be read after this call.
Call interactorCall(Convention convention, const Command& interactor, const std::string& input,
                    const std::string& answer, const std::string& feedback, std::string& testOutput) {
    Call call;
    call.command = interactor;
    if (convention == Convention::Default) {
        call.command.args.push_back(input);
        call.command.args.push_back(testOutput);
        // The answer is the last argument here, so it can simply be left out.
        if (!answer.empty()) call.command.args.push_back(answer);
        return call;
    }
    call.feedback = withSlash(feedback);
    testOutput = call.feedback + "testoutput.txt";
    call.command.args.assign({input, answer.empty() ? "/dev/null" : answer, call.feedback});
    call.command.args.insert(call.command.args.end(), interactor.args.begin(), interactor.args.end());
    return call;
}

// An empty feedback path means the call needs no folder, and nothing is made. Run it before the
// program starts, since it deletes what the folder holds.
bool prepareCall(const Call& call, std::string& error) {
    return call.feedback.empty() || makeFeedbackFolder(call.feedback, error);
}

Report readCallReport(Convention convention, const Outcome& o, const std::string& console, const Call& call,
                      const std::string& who) {
    return convention == Convention::Icpc ? icpcReport(o, console, call, who) : readReport(o, console, who);
}

Report readValidatorReport(Convention convention, const Outcome& o, const std::string& console) {
    // An abnormal end is read the common way in both conventions.
    if (convention == Convention::Default || !o.started || o.wallKilled || !o.exited) {
        Report r = readReport(o, console, "validator");
        // quorlax validators reject with exit code 3, their only failure verdict.
        if (r.verdict == Verdict::FAIL && o.exited && o.code == 3) r.verdict = Verdict::WA;
        return r;
    }
    Report r;
    std::string line = lastConsoleLine(console);
    // The verdict has its own column, so the prefix of five characters is dropped and only the
    // reason is kept.
    if (line.compare(0, 5, "FAIL ") == 0) line = line.substr(5);
    if (o.code == kIcpcAccepted) {
        r.verdict = Verdict::OK;
        r.message = line;
    } else if (o.code == kIcpcRejected) {
        r.verdict = Verdict::WA;
        r.message = line.empty() ? "rejected" : line;
    } else {
        // The verdict is not set here and stays what a new Report starts with.
        r.message = "validator ended with exit code " + std::to_string(o.code) +
                    ", which is no verdict of the ICPC-style convention (42, 43)";
        if (!line.empty()) r.message += ": " + line;
    }
    return r;
}

// The feedback folder is named after base, so calls that may run side by side need different
// bases. The returned call has to be kept for interactorReport, which finds the folder through it.
Call interactorCallFor(const Settings& settings, const Test& test, const std::string& base, std::string& testOutput) {
    Call call = interactorCall(settings.convention, settings.interactor, test.input, test.answer, base + ".feedback",
                               testOutput);
    std::string ignored;  // a folder that cannot be made ends in the interactor's own failure
    prepareCall(call, ignored);
    return call;
}

Report interactorReport(const Settings& settings, const Outcome& o, const Call& call, const std::string& consolePath) {
    return readCallReport(settings.convention, o, readConsole(consolePath), call, "interactor");
}

}  // namespace workbench
