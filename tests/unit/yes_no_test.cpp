/*
 * Calls readsAsYesNo on a table of tokens and checks the returned answer and the flag it fills in.
 */
#include <gtest/gtest.h>

#include <string>

#include "quorlax.h"

namespace {

TEST(ReadsAsYesNo, EitherWordInAnyCase) {
    const struct {
        std::string token;
        bool reads;
        bool yes;
    } cases[] = {
        {"YES", true, true},   {"yes", true, true},      {"yEs", true, true}, {"NO", true, false},
        {"nO", true, false},   {"", false, false},       {"Y", false, false}, {"YESS", false, false},
        {"NON", false, false}, {"y\xc5s", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        // Starts as the opposite of the expected value, so a call that returns true without
        // setting it fails.
        bool yes = !c.yes;
        EXPECT_EQ(readsAsYesNo(c.token, yes), c.reads);
        if (c.reads) {
            EXPECT_EQ(yes, c.yes);
        }
    }
}

}  // namespace
