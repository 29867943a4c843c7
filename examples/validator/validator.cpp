// A validator for a multi-test problem: the first line holds the number of
// test cases t; each test case is a line with n and a line with n integers
// separated by single spaces. A problem setter copies this and changes the
// ranges and the features.
//
// Run it on a test (every option is optional; the README says what each
// file holds), as one command line:
//   ./validator --testOverviewLogFileName log.txt --testMarkupFileName markup.txt
//               --testCase 2 --testCaseFileName case2.txt < input.txt

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    // Features are declared first; the overview log says which ones a test has.
    addFeature("single_element");
    addFeature("negative_values");

    // The tilde counts t's maximum as reached: the limit on the sum of n
    // keeps every test far from it, so the report need not ask for it.
    int t = inf.readInt(1, 10000, "t~");
    inf.readEoln();

    long long totalN = 0;
    for (int test = 1; test <= t; ++test) {
        // Messages now name the test case, and the markup marks where it begins.
        setTestCase(test);
        int n = inf.readInt(1, 200000, "n");
        inf.readEoln();
        totalN += n;
        inf.ensuref(totalN <= 200000, "The sum of n over all test cases is %lld, more than 200000", totalN);
        if (n == 1) feature("single_element");

        for (int i = 0; i < n; ++i) {
            if (i > 0) inf.readSpace();
            int a = inf.readInt(-1000000000, 1000000000, "a");
            if (a < 0) feature("negative_values");
        }
        inf.readEoln();
    }
    unsetTestCase();
    inf.readEof();
}
