// A validator that runs the operations listed in QUORLAX_VALIDATOR_OPS, so
// that one binary serves every row about validators and their reads.
//
// QUORLAX_VALIDATOR_REGISTER: "args" (default) registers with the command
// line, "plain" without it, "checker" as a checker (inf from the first
// file argument, lenient), "none" not at all.
// QUORLAX_VALIDATOR_OPS: operations separated by spaces, each a name and its
// arguments separated by commas (a trailing comma gives an empty name; \s
// in an argument stands for a space):
//   int|integer|long|ulong|ulongAlias,min,max,name   ranged integer reads
//   cint|cinteger|clong|culong|culongAlias,min,max[,name]   the same with the
//                                                    name as a C string (none: null)
//   real|double                                      unranged real reads
//   realRange|doubleRange,min,max,name               ranged real reads
//   strict|strictDouble,min,max,minDigits,maxDigits,name
//   space eoln eof                                   separators
//   skip,n                                           n single characters
//   case,n  unset                                    setTestCase, unsetTestCase
//   addFeature,name  feature,name  hit,name,min,max  validator state
//   batch,i  lenient                                 stream state
//   testset  group  show  hits                       print validator state
//   startTest,n  print,text  ok  broken              output and verdicts
// Every value read is printed on its own line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quorlax.h"

static std::vector<std::string> splitOn(const std::string& s, char separator) {
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

static long long toLong(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }
static unsigned long long toUnsigned(const std::string& s) { return std::strtoull(s.c_str(), nullptr, 10); }
static double toDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

static void printReal(double value) { std::printf("%.17g\n", value); }

static void run(const std::vector<std::string>& a) {
    const std::string& op = a[0];
    auto arg = [&](size_t i) -> const std::string& {
        if (i >= a.size()) {
            std::fprintf(stderr, "driver: %s needs %zu arguments\n", op.c_str(), i);
            std::exit(100);
        }
        return a[i];
    };
    // The name as a C string, or a null one when it is left out.
    const char* cName = a.size() > 3 ? a[3].c_str() : nullptr;
    if (op == "cint") {
        std::printf("%d\n", inf.readInt(static_cast<int>(toLong(arg(1))), static_cast<int>(toLong(arg(2))), cName));
    } else if (op == "cinteger") {
        std::printf("%d\n", inf.readInteger(static_cast<int>(toLong(arg(1))), static_cast<int>(toLong(arg(2))), cName));
    } else if (op == "clong") {
        std::printf("%lld\n", inf.readLong(toLong(arg(1)), toLong(arg(2)), cName));
    } else if (op == "culong") {
        std::printf("%llu\n", inf.readUnsignedLong(toUnsigned(arg(1)), toUnsigned(arg(2)), cName));
    } else if (op == "culongAlias") {
        std::printf("%llu\n", inf.readLong(toUnsigned(arg(1)), toUnsigned(arg(2)), cName));
    } else if (op == "int") {
        std::printf("%d\n", inf.readInt(static_cast<int>(toLong(arg(1))), static_cast<int>(toLong(arg(2))), arg(3)));
    } else if (op == "integer") {
        std::printf("%d\n",
                    inf.readInteger(static_cast<int>(toLong(arg(1))), static_cast<int>(toLong(arg(2))), arg(3)));
    } else if (op == "long") {
        std::printf("%lld\n", inf.readLong(toLong(arg(1)), toLong(arg(2)), arg(3)));
    } else if (op == "ulong") {
        std::printf("%llu\n", inf.readUnsignedLong(toUnsigned(arg(1)), toUnsigned(arg(2)), arg(3)));
    } else if (op == "ulongAlias") {
        std::printf("%llu\n", inf.readLong(toUnsigned(arg(1)), toUnsigned(arg(2)), arg(3)));
    } else if (op == "real") {
        printReal(inf.readReal());
    } else if (op == "double") {
        printReal(inf.readDouble());
    } else if (op == "realRange") {
        printReal(inf.readReal(toDouble(arg(1)), toDouble(arg(2)), arg(3)));
    } else if (op == "doubleRange") {
        printReal(inf.readDouble(toDouble(arg(1)), toDouble(arg(2)), arg(3)));
    } else if (op == "strict") {
        printReal(inf.readStrictReal(toDouble(arg(1)), toDouble(arg(2)), static_cast<int>(toLong(arg(3))),
                                     static_cast<int>(toLong(arg(4))), arg(5)));
    } else if (op == "strictDouble") {
        printReal(inf.readStrictDouble(toDouble(arg(1)), toDouble(arg(2)), static_cast<int>(toLong(arg(3))),
                                       static_cast<int>(toLong(arg(4))), arg(5)));
    } else if (op == "space") {
        inf.readSpace();
    } else if (op == "skip") {
        for (long long i = toLong(arg(1)); i > 0; --i) inf.readChar();
    } else if (op == "eoln") {
        inf.readEoln();
    } else if (op == "eof") {
        inf.readEof();
    } else if (op == "case") {
        setTestCase(static_cast<int>(toLong(arg(1))));
    } else if (op == "unset") {
        unsetTestCase();
    } else if (op == "addFeature") {
        addFeature(arg(1));
    } else if (op == "feature") {
        feature(arg(1));
    } else if (op == "hit") {
        validator.addBoundsHit(arg(1), ValidatorBoundsHit(arg(2) == "1", arg(3) == "1"));
    } else if (op == "batch") {
        inf.batchIndex = static_cast<int>(toLong(arg(1)));
    } else if (op == "lenient") {
        inf.strict = false;
    } else if (op == "testset") {
        std::printf("%s\n", validator.testset().c_str());
    } else if (op == "group") {
        std::printf("%s\n", validator.group().c_str());
    } else if (op == "show") {
        std::printf("withArgs=%d testset=%s group=%s log=%s markup=%s testCase=%d testCaseFile=%s\n",
                    validator.registeredWithArgs ? 1 : 0, validator._testset.c_str(), validator._group.c_str(),
                    validator.testOverviewLogFileName.c_str(), validator.testMarkupFileName.c_str(), validator.testCase,
                    validator.testCaseFileName.c_str());
    } else if (op == "hits") {
        for (const auto& entry : validator.boundsHits)
            std::printf("%s %d %d\n", entry.first.c_str(), entry.second.minValueHit ? 1 : 0,
                        entry.second.maxValueHit ? 1 : 0);
    } else if (op == "startTest") {
        startTest(static_cast<int>(toLong(arg(1))));
    } else if (op == "print") {
        std::printf("%s\n", arg(1).c_str());
    } else if (op == "ok") {
        quitf(ResultOk, "done");
    } else if (op == "broken") {
        inf.quit(ResultPresentationError, "broken test");
    } else {
        std::fprintf(stderr, "driver: unknown operation %s\n", op.c_str());
        std::exit(100);
    }
    std::fflush(stdout);
}

int main(int argc, char* argv[]) {
    const char* registration = std::getenv("QUORLAX_VALIDATOR_REGISTER");
    std::string how = registration == nullptr ? "args" : registration;
    if (how == "args")
        registerValidation(argc, argv);
    else if (how == "plain")
        registerValidation();
    else if (how == "checker")
        registerQuorlaxCmd(argc, argv);
    const char* ops = std::getenv("QUORLAX_VALIDATOR_OPS");
    if (ops == nullptr) return 0;
    for (const std::string& op : splitOn(ops, ' ')) {
        if (op.empty()) continue;
        std::vector<std::string> fields = splitOn(op, ',');
        for (std::string& field : fields)
            for (size_t at; (at = field.find("\\s")) != std::string::npos;) field.replace(at, 2, " ");
        run(fields);
    }
    return 0;
}
