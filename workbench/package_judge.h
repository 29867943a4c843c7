// Running a package's programs the way its judges call them: input validators on a test's
// input, the output validator on a team output with its feedback folder, and a submission
// on a test, alone or wired to the output validator, over as many passes as it asks for.
#pragma once

#include <string>
#include <vector>

#include "package_rules.h"
#include "process.h"

namespace workbench {

// Exit code 42 accepts, 43 rejects; anything else is the program's own failure.
struct ValidatorVerdict {
    enum Kind { Accepted, Rejected, Failed } kind = Failed;
    std::string message;  // judgemessage.txt or the first line of the standard error stream
};

ValidatorVerdict runInputValidator(const Command& validator, const std::vector<std::string>& args,
                                   const std::string& input, const std::string& work);

// `validator input answer feedback/ args... < teamOutput`; feedback is an existing folder.
ValidatorVerdict runOutputValidator(const Command& validator, const std::vector<std::string>& args,
                                    const std::string& input, const std::string& answer, const std::string& teamOutput,
                                    const std::string& feedback);

struct SubmissionRun {
    std::string verdict;  // AC WA TLE RTE JE, judged against the cap
    double time = 0;      // CPU seconds, all passes
    long long memory = 0;
    std::string message;
    std::string judgeMessage;
    ScoreFiles scores;
    int passes = 0;
};

struct RunSetup {
    Command submission;  // with the test's arguments
    Command validator;
    std::vector<std::string> validatorArgs;
    bool interactive = false, multiPass = false;
    int maxPasses = 2;
    double cpuCap = 1;  // the run is stopped here
    double memoryMb = 2048, outputMb = 8;
    int uid = -1, gid = -1;  // the user the submission runs as; -1: the workbench's own
    std::string work;        // an empty folder for this run's files
    // When set, what passed between the judge and the submission, pass by pass with "---"
    // between: "<" and what the judge wrote (the validator, or a pass's input), ">" and what
    // the submission wrote.
    std::string transcript;
};

SubmissionRun runSubmission(const RunSetup& setup, const std::string& input, const std::string& answer);

// The verdict name of the judges for one of the workbench's.
std::string packageVerdictOf(const std::string& workbenchVerdict);

}  // namespace workbench
