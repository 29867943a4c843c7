/*
 * Runs one submission on one test in numbered passes and turns what happened into a judge's
 * verdict. runSubmission holds the loop: a pass goes through runAlone or runInteractive, and both
 * hand back a Pass whose verdict is either final or empty, in which case the validator's answer
 * counts. The passes share one feedback folder, through which the validator keeps state and asks
 * for another pass, and where the scores and the judge's message are picked up after the last one.
 * Interactive passes also depend on a strict order of closing pipe ends, kept by Wiring and
 * supervise.
 */
#include "package_judge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "convention.h"
#include "judge.h"
#include "relay.h"
#include "testset.h"

namespace fs = std::filesystem;

namespace workbench {

namespace {

// Wall seconds for a validator run by itself. In an interaction its limit is derived from the
// submission's instead.
const double kValidatorWall = 60;
const long long kMiB = 1024 * 1024;

// False means there is no file to read, and value is then untouched. A file that is there but
// holds no lone number still returns true: "0.5\n" gives 0.5, while "0.5 x" or an empty file gives
// -1e300, which as a multiplier fails the range check in testScore.
bool readNumber(const std::string& path, double& value) {
    std::string text;
    if (!readFile(path, text)) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    while (end && *end && std::strchr(" \t\r\n", *end)) ++end;
    // The first test catches text where strtod consumed nothing, the second catches text left
    // after the number and its trailing blanks.
    if (end == text.c_str() || (end && *end)) value = -1e300;  // unreadable: no valid score
    return true;
}

// Verdicts other than these three leave kind at its default, Failed, which runSubmission reports
// as JE.
ValidatorVerdict fromReport(const Report& r) {
    ValidatorVerdict v;
    v.message = r.message;
    if (r.verdict == Verdict::OK || r.verdict == Verdict::POINTS)
        v.kind = ValidatorVerdict::Accepted;
    else if (r.verdict == Verdict::WA)
        v.kind = ValidatorVerdict::Rejected;
    return v;
}

Command withArgs(Command c, const std::vector<std::string>& args) {
    c.args.insert(c.args.end(), args.begin(), args.end());
    return c;
}

Limits submissionLimits(const RunSetup& s) {
    Settings settings;
    settings.timeLimit = s.cpuCap;
    // Wall time is looser than CPU time, so waiting is not mistaken for computing: a cap of 1 s
    // allows 3 s of wall time.
    settings.wallLimit = 2 * s.cpuCap + 1;
    settings.memoryLimitMb = s.memoryMb;
    settings.uid = s.uid;
    settings.gid = s.gid;
    Limits l = settings.solutionLimits();
    // Multiplied as a double before the cast, so a fractional size keeps its fraction: 0.5 MB
    // becomes 524288 bytes.
    l.fileBytes = static_cast<long long>(s.outputMb * static_cast<double>(kMiB));
    return l;
}

// The judges' names: memory and crashes are both run-time errors.
std::string runVerdict(Verdict v) {
    switch (v) {
        case Verdict::OK:
            return "AC";
        case Verdict::TLE:
            return "TLE";
        default:
            return "RTE";
    }
}

// What one pass yields. A non-empty verdict ends the submission's run at once and goes with
// message; otherwise runSubmission looks at validator. The solution's outcome is counted into time
// and memory either way.
struct Pass {
    std::string verdict;  // "" when the validator decides
    std::string message;
    ValidatorVerdict validator;
    Outcome solution;
};

// A pass of a problem that is not interactive, in the transcript's form: its input came
// from the judge, its output from the submission.
void appendPass(const std::string& transcript, int passNumber, const std::string& input, const std::string& output) {
    // The file is opened for appending, so passes add up in order, and the separator is written
    // only from the second pass on. Pass 2 with input "1 2\n3" and output "5\n" adds the lines
    // "---", "<1 2", "<3" and ">5".
    std::string text = passNumber > 1 ? "---\n" : "";
    for (const auto& [file, mark] : {std::make_pair(input, '<'), std::make_pair(output, '>')}) {
        std::string content;
        readFile(file, content);
        for (size_t at = 0; at < content.size();) {
            size_t eol = content.find('\n', at);
            // A last line without a newline is still written as a full line, so the next mark
            // starts on a line of its own.
            if (eol == std::string::npos) eol = content.size();
            text += mark + content.substr(at, eol - at) + "\n";
            at = eol + 1;
        }
    }
    std::ofstream(transcript, std::ios::binary | std::ios::app) << text;
}

Pass runAlone(const RunSetup& s, const std::string& input, const std::string& answer, const std::string& feedback,
              const std::string& base, int passNumber) {
    Pass pass;
    Limits limits = submissionLimits(s);
    Spawn spawn;
    spawn.command = s.submission;
    spawn.in = openForReading(input);
    spawn.out = openForWriting(base + ".out");
    spawn.err = openForWriting(base + ".err");
    spawn.limits = limits;
    pass.solution = runToEnd(spawn);
    closeFd(spawn.in);
    closeFd(spawn.out);
    closeFd(spawn.err);
    // Written before the run is classified, so a pass that crashed or ran out of time is in the
    // transcript too.
    if (!s.transcript.empty()) appendPass(s.transcript, passNumber, input, base + ".out");
    Verdict v = classifyRun(pass.solution, limits, base + ".err", pass.message);
    // The validator is not run on the output of a failed run; message already holds the reason
    // from classifyRun.
    if (v != Verdict::OK) {
        pass.verdict = runVerdict(v);
        return pass;
    }
    pass.validator = runOutputValidator(s.validator, s.validatorArgs, input, answer, base + ".out", feedback);
    return pass;
}

// The pipes of an interaction: [0] into the validator, [1] into the submission. With a
// transcript the workbench sits between them: the submission writes into [2], the
// validator into [3], and the relay passes each on.
struct Wiring {
    // An end of -1 is not owned here. Whoever closes an end or hands it on must leave -1 behind,
    // since the destructor goes over all eight.
    int pipes[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    bool relayed = false;
    Wiring() = default;
    Wiring(const Wiring&) = delete;
    Wiring& operator=(const Wiring&) = delete;
    // Covers the early returns as well: when make fails on a later pipe, the ones already made are
    // closed here.
    ~Wiring() {
        for (auto& ends : pipes)
            for (int& fd : ends) closeFd(fd);
    }
    bool make(bool withRelay, std::string& error) {
        relayed = withRelay;
        for (int i = 0; i < (relayed ? 4 : 2); ++i)
            if (pipe2(pipes[i], O_CLOEXEC) != 0) {
                error = std::string("cannot make a pipe: ") + std::strerror(errno);
                return false;
            }
        return true;
    }
    // The ends each program reads and writes.
    int validatorIn() const { return pipes[0][0]; }
    int validatorOut() const { return relayed ? pipes[3][1] : pipes[1][1]; }
    int solutionIn() const { return pipes[1][0]; }
    int solutionOut() const { return relayed ? pipes[2][1] : pipes[0][1]; }
};

// How both sides of an interaction ended; a non-empty transcriptError makes the pass a JE whatever
// the outcomes say.
struct Ended {
    Outcome validator, solution;
    std::string transcriptError;
};

// Runs both programs to their ends. Each end of a pipe stays open here until the program at
// that end has been seen to end, as in the workbench's own interactions, so which side
// ended first is known; with a relay, the relay holds them.
Ended supervise(const Spawn& validator, const Spawn& solution, Wiring& w, const RunSetup& s, int passNumber) {
    Ended e;
    // Pointers to the ends in w, not copies of the numbers: once a relay takes the ends over and
    // they are set to -1 below, release finds nothing of the relay's to close.
    int* heldForSolution[2] = {&w.pipes[0][1], &w.pipes[1][0]};
    int* heldForValidator[2] = {&w.pipes[1][1], &w.pipes[0][0]};
    Running v(validator);
    Running r(solution);
    std::unique_ptr<Relay> relay;
    if (w.relayed) {
        // These are the ends the two programs use. The workbench's copies must go, or the relay
        // would not see end of file when a program closes its output.
        for (int* fd : {&w.pipes[0][0], &w.pipes[1][0], &w.pipes[2][1], &w.pipes[3][1]}) closeFd(*fd);
        long long limit = static_cast<long long>(s.outputMb * static_cast<double>(kMiB));
        relay.reset(new Relay(w.pipes[2][0], w.pipes[0][1], w.pipes[3][0], w.pipes[1][1], s.transcript,
                              TranscriptFormat::Icpc, limit, passNumber));
        // Without this, the destructor of Wiring would close descriptors that the relay owns,
        // perhaps after their numbers were given out again.
        for (auto& ends : w.pipes) ends[0] = ends[1] = -1;  // the relay's now
    }
    // Tells the programs apart by address and closes the ends kept open for the one that ended.
    // Only then can the other side read end of file or fail on a write, so its own end comes
    // after.
    auto release = [&](const Running& ended) {
        bool isSolution = &ended == &r;
        for (int* fd : isSolution ? heldForSolution : heldForValidator) closeFd(*fd);
        if (relay) relay->ended(isSolution ? Relay::Solution : Relay::Interactor);
    };
    // A program that is already done before the supervisor is set up is released here, so that its
    // partner is not left waiting on a pipe that stays open.
    for (const Running* ended : {&v, &r})
        if (ended->done()) release(*ended);
    Supervisor supervisor;
    supervisor.add(v);
    supervisor.add(r);
    supervisor.onEnded(release);
    if (relay) supervisor.setClient(relay.get());
    supervisor.wait();
    if (relay) e.transcriptError = relay->finish();
    e.validator = v.outcome();
    e.solution = r.outcome();
    return e;
}

Pass runInteractive(const RunSetup& s, const std::string& input, const std::string& answer, const std::string& feedback,
                    const std::string& base, int passNumber) {
    Pass pass;
    Wiring w;
    // A transcript is the only reason to put the relay in between; without one the two programs
    // are joined directly.
    if (!w.make(!s.transcript.empty(), pass.message)) {
        pass.verdict = "JE";
        return pass;
    }
    Limits limits = submissionLimits(s);
    std::string testOutput;
    Call call =
        interactorCall(Convention::Icpc, withArgs(s.validator, s.validatorArgs), input, answer, feedback, testOutput);
    Spawn validator;
    validator.command = call.command;
    validator.in = w.validatorIn();
    validator.out = w.validatorOut();
    validator.err = openForWriting(base + ".validator");
    // The submission may end while the validator is still writing to it. The write then fails with
    // an error instead of killing the validator, which can still give its verdict.
    validator.ignoreSigpipe = true;
    // The validator gets at least 10 s more than the submission, so it can finish judging after
    // the submission is stopped: a submission limit of 3 s gives 13 s, one of 20 s gives 40 s.
    validator.limits.wallSeconds = limits.wallSeconds + std::max(10.0, limits.wallSeconds);
    Spawn solution;
    solution.command = s.submission;
    solution.in = w.solutionIn();
    solution.out = w.solutionOut();
    solution.err = openForWriting(base + ".err");
    solution.limits = limits;
    Ended ended = supervise(validator, solution, w, s, passNumber);
    closeFd(validator.err);
    closeFd(solution.err);
    pass.solution = ended.solution;
    if (!ended.transcriptError.empty()) {
        pass.verdict = "JE";
        pass.message = ended.transcriptError;
        return pass;
    }
    pass.validator = fromReport(
        readCallReport(Convention::Icpc, ended.validator, readConsole(base + ".validator"), call, "output validator"));
    // Kept apart from pass.message, which takes it only if the submission's own failure turns out
    // to decide the pass.
    std::string runMessage;
    Verdict run = classifyRun(pass.solution, limits, base + ".err", runMessage);
    Verdict inter = pass.validator.kind == ValidatorVerdict::Accepted   ? Verdict::OK
                    : pass.validator.kind == ValidatorVerdict::Rejected ? Verdict::WA
                                                                        : Verdict::FAIL;
    const Outcome& vo = ended.validator;
    // A submission that could not start ended before anything the validator saw.
    bool validatorFirst =
        vo.endedAt > 0 && pass.solution.started && (pass.solution.endedAt == 0 || vo.endedAt < pass.solution.endedAt);
    // Both sides may have failed, one because of the other, so the order of their ends goes into
    // the decision. If it does not fall on the submission, pass.verdict stays empty and the
    // validator's answer stands.
    if (decideInteraction(inter, run, validatorFirst, false) == Decider::Solution) {
        pass.verdict = runVerdict(run);
        pass.message = runMessage;
    }
    return pass;
}

}  // namespace

// work must be an existing folder; the validator's error stream is kept there and supplies the
// text for the report.
ValidatorVerdict runInputValidator(const Command& validator, const std::vector<std::string>& args,
                                   const std::string& input, const std::string& work) {
    std::string err = work + "/input-validator.err";
    Limits limits;
    limits.wallSeconds = kValidatorWall;
    Outcome o = runWithFiles(withArgs(validator, args), input, "", err, limits);
    return fromReport(readValidatorReport(Convention::Icpc, o, readConsole(err)));
}

ValidatorVerdict runOutputValidator(const Command& validator, const std::vector<std::string>& args,
                                    const std::string& input, const std::string& answer, const std::string& teamOutput,
                                    const std::string& feedback) {
    // The feedback folder is the caller's: a multi-pass validator keeps its state there.
    Call call = checkerCall(Convention::Icpc, withArgs(validator, args), input, teamOutput, answer, feedback);
    // Beside the feedback folder, not in it, so the validator's own files there are not mixed with
    // this one. The path resolves only if feedback exists.
    std::string err = feedback + "/../validator.err";
    Limits limits;
    limits.wallSeconds = kValidatorWall;
    Outcome o = runWithFiles(call.command, call.input, "", err, limits);
    return fromReport(readCallReport(Convention::Icpc, o, readConsole(err), call, "output validator"));
}

SubmissionRun runSubmission(const RunSetup& s, const std::string& input, const std::string& answer) {
    SubmissionRun run;
    std::string feedback = s.work + "/feedback";
    std::error_code error;
    fs::create_directories(feedback, error);
    std::string passInput = input;
    for (int pass = 1;; ++pass) {
        run.passes = pass;
        std::string base = s.work + "/pass" + std::to_string(pass);
        Pass p = s.interactive ? runInteractive(s, passInput, answer, feedback, base, pass)
                               : runAlone(s, passInput, answer, feedback, base, pass);
        // CPU time adds up over the passes while memory is the highest peak of a single pass; a
        // failed pass counts in both.
        run.time += p.solution.cpuSeconds;
        run.memory = std::max(run.memory, p.solution.peakBytes);
        std::string next = feedback + "/nextpass.in";
        bool hasNext = fs::exists(next);
        if (!p.verdict.empty()) {
            run.verdict = p.verdict;
            run.message = p.message;
            break;
        }
        run.message = p.validator.message;
        if (p.validator.kind == ValidatorVerdict::Failed) {
            run.verdict = "JE";
            break;
        }
        if (p.validator.kind == ValidatorVerdict::Rejected) {
            // A request for another pass contradicts a rejection, so in a multi-pass problem the
            // validator is at fault. In other problems the file has no meaning and the verdict
            // stays WA.
            run.verdict = hasNext && s.multiPass ? "JE" : "WA";
            if (run.verdict == "JE") run.message = "nextpass.in written by a rejecting validator";
            break;
        }
        if (!s.multiPass || !hasNext) {
            run.verdict = "AC";
            break;
        }
        // With maxPasses at 2, a request found after pass 2 ends in JE, with a message that names
        // pass 3.
        if (pass >= s.maxPasses) {
            run.verdict = "JE";
            run.message = "the validator asks for pass " + std::to_string(pass + 1) + ", but validation_passes is " +
                          std::to_string(s.maxPasses);
            break;
        }
        passInput = s.work + "/pass" + std::to_string(pass + 1) + ".in";
        // Moved, not copied: the file must be gone from the feedback folder, or the next pass
        // would take this request for a new one.
        fs::rename(next, passInput, error);
    }
    // Reached from each way out of the loop, so the files are read after failed runs too. Whether
    // a score is allowed with the verdict is left to testScore.
    readFile(feedback + "/judgemessage.txt", run.judgeMessage);
    double value = 0;
    if (readNumber(feedback + "/score.txt", value)) {
        run.scores.hasScore = true;
        run.scores.score = value;
    }
    if (readNumber(feedback + "/score_multiplier.txt", value)) {
        run.scores.hasMultiplier = true;
        run.scores.multiplier = value;
    }
    return run;
}

std::string packageVerdictOf(const std::string& workbenchVerdict) {
    Verdict v;
    if (!parseVerdict(workbenchVerdict, v)) return "JE";
    return runVerdict(v);
}

}  // namespace workbench
