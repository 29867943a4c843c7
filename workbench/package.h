// A problem package as the judges read it: problem.yaml, the data tree with its groups
// and their settings, the programs, and what each submission is expected to get.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "package_rules.h"

namespace workbench {

// A fault of the package itself, with the file and, where there is one, the line.
struct PackageFault {
    std::string file;  // relative to the package
    int line = 0;
    std::string message;
    std::string text() const;
};

enum class Generation { Legacy, Draft2023, Current2025 };
const char* generationName(Generation g);

// Arguments for the input validators: for every one, or by validator name.
struct ValidatorArgs {
    std::vector<std::string> all;
    std::map<std::string, std::vector<std::string>> byName;
    std::vector<std::string> forValidator(const std::string& name) const;
};

// The settings of a folder of the data tree, inherited down the tree.
struct DataSettings {
    std::vector<std::string> args;
    ValidatorArgs inputValidatorArgs;
    std::vector<std::string> outputValidatorArgs;
    // Legacy grading.
    double acceptScore = 1, rejectScore = 0;
};

struct PackageTest {
    std::string name;                                // path under data/ without ".in": "secret/group1/03"
    std::string group;                               // the column it belongs to: "sample", "secret" or "secret/group1"
    std::string input, answer, interaction, output;  // absolute paths; "" when absent
    DataSettings settings;
};

struct PackageGroup {
    std::string name;  // "sample", "secret/group1", or "secret" when secret has no groups
    Aggregation aggregation = Aggregation::PassFail;
    bool unbounded = false;
    double maxScore = 0;
    std::vector<std::string> requirePass;
    std::vector<size_t> tests;  // indexes into Package::tests, in order
};

// A program of the package: one file or a folder.
struct PackageProgram {
    std::string path;      // relative to the package: "submissions/accepted/a.py"
    std::string absolute;  // where it is
    std::string name;      // file or folder name without the extension
    bool folder = false;
    std::string language;       // "" when none is known
    std::string entrypoint;     // from submissions.yaml
    std::string includeFolder;  // include/LANGUAGE/ of the package: files put beside a submission's own
};

struct PackageSubmission {
    PackageProgram program;
    std::vector<Expectation> expectations;
    std::string useForTimeLimit;  // "", "false", "lower", "upper"
};

struct Package {
    std::string root;
    std::string name;
    Generation generation = Generation::Legacy;
    bool scoring = false, interactive = false, multiPass = false;
    bool customOutputValidator = false;
    std::vector<std::string> validatorFlags;  // legacy validator_flags: words for the default or custom validator
    TimeLimitRules timing;
    double memoryMb = 2048, outputMb = 8;
    int validationPasses = 2;

    std::vector<PackageTest> tests;  // sample first, then secret, in name order
    std::vector<PackageGroup> groups;
    bool secretHasGroups = false;
    double secretMax = 100;
    Aggregation secretAggregation = Aggregation::Sum;
    std::vector<PackageTest> invalidInputs, validOutputs, invalidOutputs;

    std::vector<PackageProgram> inputValidators;
    bool hasOutputValidator = false;
    PackageProgram outputValidator;
    std::vector<PackageSubmission> submissions;

    std::vector<PackageFault> faults;
    std::vector<std::string> notices;
};

// The language of a program from its files: the code ("cpp", "python3", ...) or "".
std::string detectLanguage(const std::vector<std::string>& files);
bool knownLanguage(const std::string& code);

Package readPackage(const std::string& root);

// The tests of a package's data folder, in the order the judges run them, for `run --tests`.
struct PackageDataTest {
    std::string name, input, answer;
};
bool looksLikePackageData(const std::string& folder);
std::vector<PackageDataTest> packageDataTests(const std::string& folder);

}  // namespace workbench
