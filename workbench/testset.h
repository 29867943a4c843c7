// A problem's tests: a folder of input and answer files, or a script of generator
// lines whose tests are made on demand and kept until their line or program changes.
#pragma once

#include <string>
#include <vector>

#include "process.h"

namespace workbench {

// Misuse of the workbench: one line for the user, exit code 2.
struct UsageError {
    std::string message;
};

// Finds a program as a shell would: a name with a slash is a path, any other is
// looked up on PATH. Returns the empty string when there is none.
std::string findProgram(const std::string& name);
// The same, but a misuse when there is none.
Command resolveCommand(const std::vector<std::string>& words, const std::string& what);

// Splits a line into words: blanks separate, quotes group, a backslash outside
// single quotes keeps the next character. Throws the reason when unbalanced.
std::vector<std::string> splitWords(const std::string& line);

// Test names in the order a reader expects: digit runs compare as numbers, so 2 comes before 10.
bool naturalLess(const std::string& a, const std::string& b);

struct Test {
    std::string name;
    std::string input;   // path
    std::string answer;  // path; empty when the test has none
    // For generated tests:
    int line = 0;
    Command generator;
    std::string inputStamp;
    bool madeInput = false, madeAnswer = false;
    bool referenceChanged = false;  // the answer was made again for another reference
    std::string failedStep;         // "generator" or "reference" when making the test failed
};

struct TestSet {
    std::vector<Test> tests;
    bool generated = false;
    std::string folder;  // where generated tests are kept
    bool temporary = false;
    Command reference;  // makes the answers of generated tests
    bool hasReference = false;
    std::string origin;  // for messages
};

// Reads a folder or a script. needAnswers: every test must have an answer (or, for
// a script, a reference must be given).
TestSet loadTests(const std::string& path, const std::string& generatedFolder,
                  const std::vector<std::string>& reference, bool needAnswers);

// Makes the input and the answer of a generated test when they are missing or stale.
// Returns an empty string, or why the test could not be made.
std::string prepareTest(const TestSet& set, Test& test, const Limits& referenceLimits);

// Removes a temporary folder of generated tests.
void releaseTests(TestSet& set);

// Whole-file helpers.
bool readFile(const std::string& path, std::string& content);
bool writeFile(const std::string& path, const std::string& content);
// The first bytes of a file, for messages.
std::string readHead(const std::string& path, size_t limit);
std::string makeTemporaryFolder(const std::string& what);
// Holds a lock in the folder until the workbench ends; a misuse when another run holds it.
void lockFolder(const std::string& dir, const std::string& option);

}  // namespace workbench
