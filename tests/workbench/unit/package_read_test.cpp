#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "package.h"

namespace {

namespace fs = std::filesystem;
using workbench::Package;

// A package made of the given files in a folder of its own, removed afterwards.
class PackageFiles {
public:
    explicit PackageFiles(const std::map<std::string, std::string>& files) {
        std::string pattern = (fs::temp_directory_path() / "quorlax-package-read-XXXXXX").string();
        root_ = ::mkdtemp(&pattern[0]) ? pattern : "";
        for (const auto& f : files) {
            fs::path path = fs::path(root_) / f.first;
            fs::create_directories(path.parent_path());
            if (f.first.back() == '/') continue;
            std::ofstream(path) << f.second;
        }
    }
    ~PackageFiles() {
        std::error_code error;
        if (!root_.empty()) fs::remove_all(root_, error);
    }
    Package read() const { return workbench::readPackage(root_); }

private:
    std::string root_;
};

std::string faults(const Package& p) {
    std::string all;
    for (const auto& f : p.faults) all += f.text() + "\n";
    return all;
}

const std::map<std::string, std::string> kMinimal = {
    {"data/secret/a/1.in", "1\n"},  {"data/secret/a/1.ans", "1\n"},          {"data/secret/b/2.in", "2\n"},
    {"data/secret/b/2.ans", "2\n"}, {"input_validators/v.py", "exit(42)\n"},
};

std::map<std::string, std::string> with(std::map<std::string, std::string> files,
                                        const std::map<std::string, std::string>& more) {
    for (const auto& f : more) files[f.first] = f.second;
    return files;
}

TEST(PackageRead, TypesThatCombine) {
    struct Row {
        const char* type;
        bool fault;
    };
    const Row rows[] = {
        {"[pass-fail, interactive]", false}, {"[scoring, interactive]", false}, {"[interactive, multi-pass]", false},
        {"[pass-fail, scoring]", true},      {"[scoring, batch]", true},
    };
    for (const Row& r : rows) {
        PackageFiles files(
            with(kMinimal, {{"problem.yaml", std::string("problem_format_version: 2025-09\ntype: ") + r.type + "\n"},
                            {"output_validator/v.py", "exit(42)\n"}}));
        Package p = files.read();
        EXPECT_EQ(faults(p).find("problem.yaml:2: ") != std::string::npos, r.fault) << r.type << ": " << faults(p);
    }
}

// In 2025-09 the folders of secret are groups only when one has a test_group.yaml; in the
// older versions every folder is one.
TEST(PackageRead, SecretFoldersAsGroups) {
    struct Row {
        const char* version;
        bool groupFile;
        size_t secretGroups;
    };
    const Row rows[] = {{"2025-09", false, 1}, {"2025-09", true, 2}, {"2023-07-draft", false, 2}, {"", false, 2}};
    for (const Row& r : rows) {
        auto tree = with(kMinimal, {{"problem.yaml", std::string(*r.version ? "problem_format_version: " : "") +
                                                         r.version + "\ntype: scoring\n"}});
        if (r.groupFile) tree["data/secret/a/test_group.yaml"] = "max_score: 40\n";
        PackageFiles files(tree);
        Package p = files.read();
        EXPECT_EQ(faults(p), "") << r.version;
        EXPECT_EQ(p.groups.size(), r.secretGroups) << r.version << " " << r.groupFile;
        EXPECT_EQ(p.tests.size(), 2u);
    }
}

// What a package says about itself is read without a word; a misspelt key is named.
TEST(PackageRead, KeysOfProblemYaml) {
    PackageFiles files(with(kMinimal, {{"problem.yaml",
                                        "problem_format_version: 2025-09\n"
                                        "name: {de: Zahl, en: Number}\n"
                                        "uuid: 1234\ncredits: {authors: [A]}\nsource: {name: Cup}\n"
                                        "license: cc by\nrights_owner: Org\nkeywords: [x]\n"
                                        "languages: [cpp]\nconstants: {n: 5}\n"
                                        "embargo_until: 2030-01-01\nlimtis: {memory: 5}\n"}}));
    Package p = files.read();
    EXPECT_EQ(faults(p), "");
    EXPECT_EQ(p.name, "Number");
    std::string notices;
    for (const std::string& n : p.notices) notices += n + "\n";
    EXPECT_EQ(notices, "problem.yaml:12: key 'limtis' is not read\nsubmissions/: none, so no submission is checked\n");
}

TEST(PackageRead, DataLeftToGenerators) {
    PackageFiles files({{"problem.yaml", "problem_format_version: 2025-09\n"},
                        {"generators/generators.yaml", "solution: /submissions/accepted/a.py\n"},
                        {"input_validators/v.py", "exit(42)\n"}});
    EXPECT_NE(faults(files.read()).find("data: missing (generators/generators.yaml makes the data"), std::string::npos);
}

TEST(PackageRead, EmptySampleIsNoGroup) {
    PackageFiles files(with(kMinimal, {{"problem.yaml", "problem_format_version: 2025-09\n"},
                                       {"data/sample/", ""},
                                       {"data/secret/test_group.yaml", "require_pass: [sample]\n"}}));
    Package p = files.read();
    EXPECT_EQ(faults(p), "");
    for (const auto& g : p.groups) EXPECT_NE(g.name, "sample");
}

TEST(PackageRead, FaultsOfSubmissionsYamlWithTheirLines) {
    PackageFiles files(with(kMinimal, {{"problem.yaml", "problem_format_version: 2025-09\ntype: scoring\n"},
                                       {"submissions/accepted/a.py", "print(1)\n"},
                                       {"submissions/submissions.yaml",
                                        "accepted/*:\r\n  score: [60, 70, 80]\r\n"
                                        "\"{a,b\":\r\n  permitted: [AC]\r\n"}}));
    Package p = files.read();
    std::string f = faults(p);
    EXPECT_NE(f.find("submissions/submissions.yaml:2: score: expected a number or a range of two"), std::string::npos)
        << f;
    EXPECT_NE(f.find("submissions/submissions.yaml:3: bad pattern '{a,b'"), std::string::npos) << f;
}

TEST(PackageRead, IncludeFolderByLanguage) {
    PackageFiles files(with(kMinimal, {{"problem.yaml", "problem_format_version: 2025-09\n"},
                                       {"include/cpp/lib.h", "int f();\n"},
                                       {"include/nosuch/x", ""},
                                       {"submissions/accepted/a.cpp", "int main(){}\n"},
                                       {"submissions/accepted/b.py", "print(1)\n"}}));
    Package p = files.read();
    ASSERT_EQ(p.submissions.size(), 2u);
    EXPECT_NE(p.submissions[0].program.includeFolder.find("/include/cpp"), std::string::npos);
    EXPECT_EQ(p.submissions[1].program.includeFolder, "");
    bool named = false;
    for (const std::string& n : p.notices) named |= n.find("include/nosuch/") != std::string::npos;
    EXPECT_TRUE(named);
}

// Headers and notes beside single-file programs are helpers, not programs; a submissions
// folder with no expectation is named, since it is often a misspelt verdict; so are the
// folders that are not read.
TEST(PackageRead, HelpersBesideProgramsAndUncheckedFolders) {
    PackageFiles files(with(kMinimal, {{"problem.yaml", "problem_format_version: 2025-09\n"},
                                       {"input_validators/v.h", "#pragma once\n"},
                                       {"input_validators/README.md", "how to validate\n"},
                                       {"submissions/wrong_answers/a.py", "print(1)\n"},
                                       {"data/invalid_answer/1.ans", "x\n"},
                                       {"graders/grader.py", "print(1)\n"},
                                       {"submissions/accepted/b.py", "print(1)\n"}}));
    Package p = files.read();
    EXPECT_EQ(faults(p), "");
    EXPECT_EQ(p.inputValidators.size(), 1u);
    std::string notices;
    for (const std::string& n : p.notices) notices += n + "\n";
    EXPECT_NE(notices.find("submissions/wrong_answers/: no expectation"), std::string::npos) << notices;
    EXPECT_EQ(notices.find("submissions/accepted/: no expectation"), std::string::npos) << notices;
    EXPECT_NE(notices.find("data/invalid_answer/: not read"), std::string::npos) << notices;
    EXPECT_NE(notices.find("graders/: not supported"), std::string::npos) << notices;
}

// A package whose only input validator is of a kind not supported is named in a notice, not
// at fault; a Python program that asks for Python 2 in its first line is Python 2.
TEST(PackageRead, UnsupportedValidatorAndPythonTwo) {
    auto tree = with(kMinimal, {{"problem.yaml", ""},
                                {"input_format_validators/format.ctd", "INT(1, 10) NEWLINE\n"},
                                {"submissions/accepted/old.py", "#!/usr/bin/env python2\nprint 1\n"},
                                {"submissions/accepted/new.py", "#!/usr/bin/env python3\nprint(1)\n"}});
    tree.erase("input_validators/v.py");
    PackageFiles files(tree);
    Package p = files.read();
    EXPECT_EQ(faults(p), "");
    EXPECT_TRUE(p.inputValidators.empty());
    ASSERT_EQ(p.submissions.size(), 2u);
    EXPECT_EQ(p.submissions[0].program.language, "python3");  // new.py
    EXPECT_EQ(p.submissions[1].program.language, "python2");
}

}  // namespace
