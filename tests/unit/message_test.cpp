/*
 * Checks the text helpers behind messages: trimming blanks, shortening long text, adding notes to
 * a message and cutting the trailing zeros of decimals. Most tests run a table of inputs through
 * one function, with SCOPED_TRACE showing the row that failed. Notes are gathered between two
 * control-character marks, which a separate step turns into parentheses for display.
 */
#include <gtest/gtest.h>

#include <string>

#include "quorlax.h"

namespace {

struct Case {
    std::string input;
    std::string expected;
};

// The marks are joined with + because a hex escape takes every hex digit after it: in "\x0bans" it
// would swallow the a as well.
const std::string O(1, '\x0b');  // the annotation's open mark
const std::string C(1, '\x11');  // and its close mark

TEST(Trim, RemovesTheFourBlanksAtBothEnds) {
    // The NUL row passes a length, since std::string built from a bare literal stops at the first
    // NUL.
    const Case cases[] = {
        {" \tx y \r\n", "x y"},
        {"x", "x"},
        {"", ""},
        {" \t\r\n", ""},
        {"a  b", "a  b"},
        {"\x0b x", "\x0b x"},  // a vertical tab is not a blank and stops the scan
        {"x \x0c", "x \x0c"},
        {std::string("\0 a", 3), std::string("\0 a", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(trim(c.input), c.expected);
    }
}

TEST(Part, KeepsShortTextsAndShowsNul) {
    // 64 characters is the longest text kept whole. A NUL is shown as ~ at any length.
    const std::string sixtyFour(64, 'x');
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {sixtyFour, sixtyFour},
        {std::string("a\0b\0", 4), "a~b~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(__quorlax_part(c.input), c.expected);
    }
}

TEST(Part, ShortensLongTextsToTheirEnds) {
    std::string hundred;
    // The cycle of 90 different characters makes a cut that is off by one position visible.
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>('!' + i % 90);
    std::string shortened = __quorlax_part(hundred);
    EXPECT_EQ(shortened.size(), 64u);
    // 30 leading characters, three dots and the last 31 make 64; of 100 characters, those from
    // index 69 on are the last 31.
    EXPECT_EQ(shortened, hundred.substr(0, 30) + "..." + hundred.substr(69));
    EXPECT_EQ(shortened.substr(30, 3), "...");

    std::string sixtyFive(65, 'y');
    EXPECT_EQ(__quorlax_part(sixtyFive), std::string(30, 'y') + "..." + std::string(31, 'y'));

    std::string withNul(100, 'z');
    withNul[0] = '\0';
    withNul[50] = '\0';  // in the dropped middle
    withNul[99] = '\0';
    EXPECT_EQ(__quorlax_part(withNul), "~" + std::string(29, 'z') + "..." + std::string(30, 'z') + "~");
}

struct AppendCase {
    std::string message;
    std::string extra;
    std::string expected;
};

TEST(AppendMessage, OpensOrJoinsTheAnnotation) {
    // A note already present between the marks leaves the message unchanged, and a new one is
    // joined after a comma and a blank. If the message does not hold exactly one open mark
    // followed by one close mark, a fresh pair goes at its end.
    const AppendCase cases[] = {
        {"bad", "ans", "bad " + O + "ans" + C},
        {"", "ans", " " + O + "ans" + C},
        {"bad", "", "bad " + O + C},
        {"bad " + O + "line 4" + C, "ans", "bad " + O + "line 4, ans" + C},
        {"bad " + O + "ans" + C, "ans", "bad " + O + "ans" + C},
        {"bad " + O + "x, ans" + C + " tail", "ans", "bad " + O + "x, ans" + C + " tail"},
        {"bad " + O + "x" + C, "", "bad " + O + "x" + C},
        // Found only after the close mark: not yet annotated.
        {"a " + O + "b" + C + " c", "c", "a " + O + "b, c" + C + " c"},
        // Found before the open mark only.
        {"c " + O + "b" + C, "c", "c " + O + "b, c" + C},
        // Not a well-formed pair: a new one is appended.
        {"a" + O + "b" + O + "c", "x", "a" + O + "b" + O + "c " + O + "x" + C},
        {"a" + C + "b" + O + "c", "x", "a" + C + "b" + O + "c " + O + "x" + C},
        {"a" + O + "b", "x", "a" + O + "b " + O + "x" + C},
        {"a" + O + "b" + C + C, "x", "a" + O + "b" + C + C + " " + O + "x" + C},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.message + " + " + c.extra);
        EXPECT_EQ(__quorlax_appendMessage(c.message, c.extra), c.expected);
    }
}

TEST(AppendMessage, FileThenLineReadsAsOnePair) {
    std::string message = __quorlax_appendMessage(__quorlax_appendMessage("bad", "stdin"), "line 5");
    EXPECT_EQ(__quorlax_toPrintableMessage(message), "bad (stdin, line 5)");
    // Repeating a note has no effect, so a line number added twice is still shown once.
    EXPECT_EQ(__quorlax_appendMessage(message, "line 5"), message);
}

TEST(PrintableMessage, ShowsOnlyAWellFormedPairAsParentheses) {
    const Case cases[] = {
        {"bad " + O + "ans" + C, "bad (ans)"},
        {O + C, "()"},
        {"plain", "plain"},
        {"", ""},
        {"a" + O + "b" + O + "c" + C, "a" + O + "b" + O + "c" + C},
        {"a" + C + "b" + O, "a" + C + "b" + O},
        {"a" + O + "b", "a" + O + "b"},
        {"a" + C + "b", "a" + C + "b"},
        {"(a)" + O + "b" + C, "(a)(b)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(__quorlax_toPrintableMessage(c.input), c.expected);
    }
}

TEST(RemoveDoubleTrailingZeroes, KeepsOneDigitAfterThePoint) {
    // Zeros are cut only after a point and one digit always stays there: 10.000 gives 10.0, while
    // 100 keeps its zeros because they belong to the value.
    const Case cases[] = {
        {"2.5000000000", "2.5"},
        {"3.0000000000", "3.0"},
        {"100", "100"},
        {"500", "500"},
        {"10.000", "10.0"},
        {"1.2300", "1.23"},
        {"0.0000000000", "0.0"},
        {"-2.000", "-2.0"},
        {"0.5", "0.5"},
        {"100.", "100.0"},
        {"", ""},
        {"inf", "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(removeDoubleTrailingZeroes(c.input), c.expected);
    }
}

}  // namespace
