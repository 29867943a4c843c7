// Interactor for "guess the number".
//
// The test input holds n and the secret x, 1 <= x <= n <= 10^9. The interactor
// sends n; the solution then asks "? y" and is told "<" (x is less than y),
// ">" (x is greater) or "=" (guessed). It has 30 questions. The number of
// questions used goes to the test-output file.
//
//   interactor <input-file> <test-output-file> [<answer-file> [<report-file> [-olvex]]]
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    int n = inf.readInt(1, 1000000000, "n");
    int x = inf.readInt(1, n, "x");
    const int maxQueries = 30;

    println(n);
    for (int queries = 1;; queries++) {
        if (queries > maxQueries) quitf(ResultWrongAnswer, "more than %d questions", maxQueries);
        ouf.readToken("[?]", "question mark");
        int y = ouf.readInt(1, n, "y");
        if (y == x) {
            println("=");
            tout << queries << "\n";
            // A solution that prints after its last answer is wrong.
            if (!ouf.seekEof()) quitf(ResultWrongAnswer, "output after the last answer");
            quitf(ResultOk, "guessed %d with %d questions", x, queries);
        }
        println(x < y ? "<" : ">");
    }
}
