// lines: the files must be equal line by line, after dropping the trailing
// blanks (space, tab, CR) of every line and the trailing empty lines of the
// file. Lines are the stream's: they end at LF, CR LF or the end of the file,
// and a CR inside a line that no LF follows is dropped. Leading blanks and
// blanks inside a line count.

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld line%s", n, n == 1 ? "" : "s"); }

/// The next line, read by the stream, without its trailing blanks; false at
/// the end of the file.
static bool readTrimmedLine(InStream& in, std::string& line) {
    if (in.eof()) return false;
    in.readLineTo(line);
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    line.resize(end);
    return true;
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    ans.skipBom();
    std::string expected, found;
    // n is the line being compared; last is the last line, so far, that is not
    // empty, which is what the files hold once trailing empty lines are dropped.
    long long n = 0, last = 0;
    for (;;) {
        bool answerHasLine = readTrimmedLine(ans, expected);
        bool outputHasLine = readTrimmedLine(ouf, found);
        if (!answerHasLine && !outputHasLine) break;
        ++n;
        if (answerHasLine && outputHasLine) {
            if (expected != found)
                expectedButFound(ResultWrongAnswer, visibleBytes(expected), visibleBytes(found), "line %lld", n);
        } else if (answerHasLine) {
            if (!expected.empty())
                quitf(ResultWrongAnswer, "output ran out after %s: expected line %lld '%s'", counted(last).c_str(), n,
                      visibleExcerpt(expected).c_str());
        } else if (!found.empty()) {
            quitf(ResultWrongAnswer, "answer ran out after %s: output has line %lld '%s'", counted(last).c_str(), n,
                  visibleExcerpt(found).c_str());
        }
        if (answerHasLine ? !expected.empty() : !found.empty()) last = n;
    }
    quitf(ResultOk, "%s", counted(last).c_str());
}
