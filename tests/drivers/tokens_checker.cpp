// A checker of the usual kind, for hostile-output tests: the input holds a
// count n; the answer holds n records, each a line "<integer> <real> <word>"
// then a free line of text, and last a line with three integers and a strict
// real. The contestant's output is read the same way and compared.
#include <cmath>
#include <string>
#include <vector>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    int n = inf.readInt(0, 1000, "n");
    for (int i = 1; i <= n; ++i) {
        setTestCase(i);
        long long expectedValue = ans.readLong();
        long long value = ouf.readLong(-1000000000000000000LL, 1000000000000000000LL, "value");
        if (value != expectedValue) quitf(ResultWrongAnswer, "expected %lld, found %lld", expectedValue, value);

        double expectedReal = ans.readReal();
        double real = ouf.readReal();
        if (!(doubleDelta(expectedReal, real) <= 1e-6))
            quitf(ResultWrongAnswer, "expected %.9f, found %.9f", expectedReal, real);

        std::string expectedWord = ans.readWord();
        std::string word = ouf.readWord("[a-z]{1,20}", "word");
        if (word != expectedWord)
            quitf(ResultWrongAnswer, "expected '%s', found '%s'", __quorlax_part(expectedWord).c_str(),
                  __quorlax_part(word).c_str());

        // The rest of the record's line, then its free line.
        ans.readLine();
        ouf.readLine();
        std::string expectedLine = ans.readLine();
        std::string line = ouf.readLine();
        if (line != expectedLine) quitf(ResultPresentationError, "line differs: '%s'", __quorlax_part(line).c_str());
    }
    unsetTestCase();
    std::vector<int> expectedTriple = ans.readInts(3);
    std::vector<int> triple = ouf.readInts(3, -1000000, 1000000, "t");
    if (triple != expectedTriple) quitf(ResultWrongAnswer, "the last three integers differ");
    double expectedFixed = ans.readReal();
    double fixed = ouf.readStrictReal(-1000, 1000, 1, 3, "fixed");
    if (std::fabs(fixed - expectedFixed) > 1e-9) quitf(ResultWrongAnswer, "fixed value differs");
    if (!ouf.seekEof()) quitf(ResultPresentationError, "trailing data");
    quitf(ResultOk, "%d records", n);
}
