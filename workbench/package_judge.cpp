#include "package_judge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "convention.h"
#include "judge.h"
#include "testset.h"

namespace fs = std::filesystem;

namespace workbench {

namespace {

const double kValidatorWall = 60;
const long long kMiB = 1024 * 1024;

bool readNumber(const std::string& path, double& value) {
    std::string text;
    if (!readFile(path, text)) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    while (end && *end && std::strchr(" \t\r\n", *end)) ++end;
    if (end == text.c_str() || (end && *end)) value = -1e300;  // unreadable: no valid score
    return true;
}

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
    settings.wallLimit = 2 * s.cpuCap + 1;
    settings.memoryLimitMb = s.memoryMb;
    Limits l = settings.solutionLimits();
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

struct Pass {
    std::string verdict;  // "" when the validator decides
    std::string message;
    ValidatorVerdict validator;
    Outcome solution;
};

Pass runAlone(const RunSetup& s, const std::string& input, const std::string& answer, const std::string& feedback,
              const std::string& base) {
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
    Verdict v = classifyRun(pass.solution, limits, base + ".err", pass.message);
    if (v != Verdict::OK) {
        pass.verdict = runVerdict(v);
        return pass;
    }
    pass.validator = runOutputValidator(s.validator, s.validatorArgs, input, answer, base + ".out", feedback);
    return pass;
}

Pass runInteractive(const RunSetup& s, const std::string& input, const std::string& answer, const std::string& feedback,
                    const std::string& base) {
    Pass pass;
    int toValidator[2], toSolution[2];
    if (pipe2(toValidator, O_CLOEXEC) != 0 || pipe2(toSolution, O_CLOEXEC) != 0) {
        pass.verdict = "JE";
        pass.message = std::string("cannot make a pipe: ") + std::strerror(errno);
        return pass;
    }
    Limits limits = submissionLimits(s);
    Spawn validator;
    std::string testOutput;
    Call call =
        interactorCall(Convention::Icpc, withArgs(s.validator, s.validatorArgs), input, answer, feedback, testOutput);
    validator.command = call.command;
    validator.in = toValidator[0];
    validator.out = toSolution[1];
    validator.err = openForWriting(base + ".validator");
    validator.ignoreSigpipe = true;
    validator.limits.wallSeconds = limits.wallSeconds + std::max(10.0, limits.wallSeconds);
    Spawn solution;
    solution.command = s.submission;
    solution.in = toSolution[0];
    solution.out = toValidator[1];
    solution.err = openForWriting(base + ".err");
    solution.limits = limits;
    // Each end of a pipe stays open here until the program at that end has been seen to
    // end, as in the workbench's own interactions, so which side ended first is known.
    int heldForSolution[2] = {toValidator[1], toSolution[0]};
    int heldForValidator[2] = {toSolution[1], toValidator[0]};
    Outcome vo;
    {
        Running v(validator);
        Running r(solution);
        closeFd(validator.err);
        closeFd(solution.err);
        auto release = [&](const Running& ended) {
            for (int& fd : &ended == &r ? heldForSolution : heldForValidator) closeFd(fd);
        };
        for (const Running* ended : {&v, &r})
            if (ended->done()) release(*ended);
        Supervisor supervisor;
        supervisor.add(v);
        supervisor.add(r);
        supervisor.onEnded(release);
        supervisor.wait();
        vo = v.outcome();
        pass.solution = r.outcome();
    }
    for (int* held : {heldForSolution, heldForValidator})
        for (int i = 0; i < 2; ++i) closeFd(held[i]);
    pass.validator =
        fromReport(readCallReport(Convention::Icpc, vo, readConsole(base + ".validator"), call, "output validator"));
    std::string runMessage;
    Verdict run = classifyRun(pass.solution, limits, base + ".err", runMessage);
    Verdict inter = pass.validator.kind == ValidatorVerdict::Accepted   ? Verdict::OK
                    : pass.validator.kind == ValidatorVerdict::Rejected ? Verdict::WA
                                                                        : Verdict::FAIL;
    bool validatorFirst = vo.endedAt > 0 && (pass.solution.endedAt == 0 || vo.endedAt < pass.solution.endedAt);
    if (decideInteraction(inter, run, validatorFirst, false) == Decider::Solution) {
        pass.verdict = runVerdict(run);
        pass.message = runMessage;
    }
    return pass;
}

}  // namespace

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
        Pass p = s.interactive ? runInteractive(s, passInput, answer, feedback, base)
                               : runAlone(s, passInput, answer, feedback, base);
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
            run.verdict = hasNext && s.multiPass ? "JE" : "WA";
            if (run.verdict == "JE") run.message = "nextpass.in written by a rejecting validator";
            break;
        }
        if (!s.multiPass || !hasNext) {
            run.verdict = "AC";
            break;
        }
        if (pass >= s.maxPasses) {
            run.verdict = "JE";
            run.message = "the validator asks for pass " + std::to_string(pass + 1) + ", but validation_passes is " +
                          std::to_string(s.maxPasses);
            break;
        }
        passInput = s.work + "/pass" + std::to_string(pass + 1) + ".in";
        fs::rename(next, passInput, error);
    }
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
