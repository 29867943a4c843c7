// Delivers verdicts chosen by QUORLAX_OPS after the registration QUORLAX_SETUP
// chooses (see ops_support.h; stream ops work here too). When the ops run out,
// main returns with the exit-time guard armed.
//
// Codes are numbers (0 ok, 1 wrong answer, 2 presentation error, 3 fail, 4
// extra output, 5 points, 8 unexpected end, 16 + n partially correct with n).
// A format is always given one text argument, the optional last field.
//   quit:<code>:<msg>  quitstr:<code>:<msg>  quitf:<code>:<fmt>[:<arg>]
//   <stream>.quit:<code>:<msg>  <stream>.quits:<code>:<msg>  <stream>.quitf:<code>:<fmt>[:<arg>]
//   quitif:<0|1>:<code>:<fmt>[:<arg>]  <stream>.quitif:<0|1>:<code>:<fmt>[:<arg>]
//   ensuref:<0|1>:<fmt>[:<arg>]  <stream>.ensuref:<0|1>:<fmt>[:<arg>]  <stream>.ensure:<0|1>:<msg>
//   quitp:<double|float|ldouble|int>:<points>[:<msg>]  quitpi:<info>[:<msg>]
//   ebf:<string|text|double|float|ldouble>:<code>:<expected>:<found>[:<fmt>[:<arg>]]
//   encoding:<name>  testCase:<n>  unsetTestCase  busy (marks the format buffer in use)
//   print:<text>  disableGuard  return  teamMessage:<text>  passNumber
#include <cstdlib>
#include <string>
#include <vector>

#include "ops_support.h"

namespace {

using ops::number;
using ops::text;

// An absent field reads as an empty string, so a format given without its argument still gets a
// text to print. Use it just for fields that may be left out.
std::string optional(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : ""; }

// The cast does no range check, which lets a computed code such as 16 + 25 = 41 (partially correct
// with 25) through as well as the named results.
TResult code(const std::vector<std::string>& f, size_t i) { return static_cast<TResult>(number(f, i)); }

// T is named by the caller, so each type reaches its own overload of expectedButFound. The fields
// are 1 type, 2 code, 3 expected, 4 found, 5 format, 6 argument. The choice between the two forms
// goes by field count: a format field that is there but empty still selects the form with a
// message.
template <typename T>
[[noreturn]] void expectedButFoundAs(const std::vector<std::string>& f, T expected, T found) {
    if (f.size() > 5) expectedButFound(code(f, 2), expected, found, f[5].c_str(), optional(f, 6).c_str());
    expectedButFound(code(f, 2), expected, found);
}

// Picks the quitp overload by the type named in field 1, since the static type of the argument is
// what is being exercised. Each branch ends in a call that quits, so no branch needs a return, and
// the plain form is reached when field 3 is absent.
[[noreturn]] void pointsQuit(const std::vector<std::string>& f) {
    std::string type = text(f, 1);
    std::string value = text(f, 2);
    bool withMessage = f.size() > 3;
    std::string message = optional(f, 3);
    double d = std::strtod(value.c_str(), nullptr);
    if (type == "double") {
        if (withMessage) quitp(d, message);
        quitp(d);
    }
    if (type == "float") {
        if (withMessage) quitp(static_cast<float>(d), message);
        quitp(static_cast<float>(d));
    }
    if (type == "ldouble") {
        // Parsed again from the text, because going through the double above would already have
        // rounded away the extra digits.
        long double ld = std::strtold(value.c_str(), nullptr);
        if (withMessage) quitp(ld, message);
        quitp(ld);
    }
    if (type == "int") {
        // atoi stops at the first character that is not a digit, so "2.7" is passed as 2.
        int i = std::atoi(value.c_str());
        if (withMessage) quitp(i, message);
        quitp(i);
    }
    // Reached only for a type that none of the branches knows. The function is noreturn, so
    // control must not come back from this call.
    ops::usage("unknown points type " + type);
}

/// Runs a verdict op; false when it returned (a condition that did not hold).
bool verdictOp(const std::string& raw, const std::vector<std::string>& f) {
    const std::string& name = f[0];
    // This name has a dot but is handed over whole before the split below, which would otherwise
    // look "str" up as a stream.
    if (name == "str.new") return ops::streamOp(raw, f);
    size_t dot = name.find('.');
    InStream* s = dot == std::string::npos ? nullptr : ops::streamNamed(name.substr(0, dot));
    // For "ouf.quitf" the stream is ouf and op is "quitf"; a name without a dot leaves s null and
    // is used as it is.
    std::string op = dot == std::string::npos ? name : name.substr(dot + 1);

    if (s != nullptr) {
        // These three calls end the run, so nothing follows them. The conditional ops after them
        // can come back, and then print "returned" to show that the condition let the run go on.
        if (op == "quit") s->quit(code(f, 1), text(f, 2).c_str());
        if (op == "quits") s->quits(code(f, 1), text(f, 2));
        if (op == "quitf") s->quitf(code(f, 1), text(f, 2).c_str(), optional(f, 3).c_str());
        if (op == "quitif") {
            s->quitif(number(f, 1) != 0, code(f, 2), text(f, 3).c_str(), optional(f, 4).c_str());
            ops::print(raw, "returned");
            return true;
        }
        if (op == "ensuref") {
            s->ensuref(number(f, 1) != 0, text(f, 2).c_str(), optional(f, 3).c_str());
            ops::print(raw, "returned");
            return true;
        }
        if (op == "ensure") {
            s->__quorlax_ensure(number(f, 1) != 0, text(f, 2));
            ops::print(raw, "returned");
            return true;
        }
        // A stream op that gives no verdict goes on with its unsplit text and fields, and its
        // result becomes the result here, so a false one ends the loop in main.
        return ops::streamOp(raw, f);
    }
    if (op == "quit") quit(code(f, 1), text(f, 2).c_str());
    // Differs from the op above only in passing a std::string instead of a C string, to reach the
    // other overload.
    if (op == "quitstr") quit(code(f, 1), text(f, 2));
    if (op == "quitf") quitf(code(f, 1), text(f, 2).c_str(), optional(f, 3).c_str());
    if (op == "quitif") {
        quitif(number(f, 1) != 0, code(f, 2), text(f, 3).c_str(), optional(f, 4).c_str());
        ops::print(raw, "returned");
        return true;
    }
    if (op == "ensuref") {
        ensuref(number(f, 1) != 0, text(f, 2).c_str(), optional(f, 3).c_str());
        ops::print(raw, "returned");
        return true;
    }
    if (op == "quitp") pointsQuit(f);
    if (op == "quitpi") {
        if (f.size() > 2) quitpi(text(f, 1), f[2]);
        quitpi(text(f, 1));
    }
    if (op == "ebf") {
        std::string type = text(f, 1);
        std::string expected = text(f, 3), found = text(f, 4);
        if (type == "string") expectedButFoundAs<std::string>(f, expected, found);
        // The pointers refer to the two local strings, which outlive their use because the call
        // does not return.
        if (type == "text") expectedButFoundAs<const char*>(f, expected.c_str(), found.c_str());
        // The string types have already quit by now. Text that is not a number becomes 0 here, and
        // long double parses the text anew to keep its precision.
        double e = std::strtod(expected.c_str(), nullptr), g = std::strtod(found.c_str(), nullptr);
        if (type == "double") expectedButFoundAs<double>(f, e, g);
        if (type == "float") expectedButFoundAs<float>(f, static_cast<float>(e), static_cast<float>(g));
        if (type == "ldouble")
            expectedButFoundAs<long double>(f, std::strtold(expected.c_str(), nullptr),
                                            std::strtold(found.c_str(), nullptr));
        ops::usage("unknown type in " + raw);
    }
    // Branches of this chain that neither return nor quit fall through to the shared "done" line
    // at the end. Those that print a result of their own return true early, so that they add no
    // second line.
    if (op == "encoding") {
        setOlvexModeEncoding(text(f, 1));
    } else if (op == "testCase") {
        setTestCase(static_cast<int>(number(f, 1)));
    } else if (op == "teamMessage") {
        // The text goes in as an argument, not as the format, so a percent sign in it is printed
        // literally.
        setTeamMessage("%s", text(f, 1).c_str());
    } else if (op == "unsetTestCase") {
        unsetTestCase();
    } else if (op == "busy") {
        // Nothing in this function sets the count back, so the mark is in place when the next op
        // starts.
        __quorlax_format_buffer_usage_count = 1;
    } else if (op == "print") {
        std::printf("%s\n", text(f, 1).c_str());
        std::fflush(stdout);
        return true;
    } else if (op == "testsetAndGroup") {
        ops::print(raw, "getTestset \"" + getTestset() + "\" getGroup \"" + getGroup() + "\" checker \"" +
                            checker.testset + "\" \"" + checker.group + "\"");
        return true;
    } else if (op == "passNumber") {
        ops::print(raw, std::to_string(passNumber()));
        return true;
    } else if (op == "setName") {
        setName("checker %d", static_cast<int>(number(f, 1)));
    } else if (op == "help") {
        __quorlax_help();
    } else if (op == "disableGuard") {
        disableFinalizeGuard();
    } else if (op == "return") {
        // False makes main leave its loop, so the ops listed after this one are not run.
        return false;
    } else {
        ops::usage("unknown op " + raw);
    }
    ops::print(raw, "done");
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    ops::setup(argc, argv);
    for (const auto& op : ops::opList())
        if (!verdictOp(op.first, op.second)) break;
    return 0;
}
