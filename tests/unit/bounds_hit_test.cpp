/*
 * Checks what a Validator records about the bounds its named reads reach. The tests call
 * addBoundsHit directly, flatten the boundsHits map into plain pairs with hitsOf and compare whole
 * maps, so a stray entry fails like a wrong flag does. In each pair the minimum's flag comes first
 * and the maximum's second.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "quorlax.h"

namespace {

typedef std::map<std::string, std::pair<bool, bool>> Hits;

Hits hitsOf(const Validator& v) {
    Hits result;
    for (const auto& entry : v.boundsHits)
        result[entry.first] = std::make_pair(entry.second.minValueHit, entry.second.maxValueHit);
    return result;
}

// A leading tilde marks the minimum as hit and a trailing one the maximum. Some name must remain:
// "~" and "~~" stay whole with no flag set, while "~~~" becomes "~" with both.
TEST(BoundsHit, TildesExemptTheirEndAndAreDropped) {
    const struct {
        const char* name;
        const char* recorded;
        bool minHit, maxHit;
    } cases[] = {
        {"~t", "t", true, false},   {"t~", "t", false, true}, {"~t~", "t", true, true},     {"~", "~", false, false},
        {"~~", "~~", false, false}, {"~~~", "~", true, true}, {"a~b", "a~b", false, false}, {"t", "t", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Validator v;
        v.addBoundsHit(c.name, ValidatorBoundsHit(false, false));
        EXPECT_EQ(hitsOf(v), (Hits{{c.recorded, {c.minHit, c.maxHit}}}));
    }
}

TEST(BoundsHit, ReadsUnderOneNameMergeAndNeverClear) {
    Validator v;
    v.addBoundsHit("~n", ValidatorBoundsHit(false, false));
    EXPECT_EQ(hitsOf(v), (Hits{{"n", {true, false}}}));
    v.addBoundsHit("n", ValidatorBoundsHit(false, true));
    EXPECT_EQ(hitsOf(v), (Hits{{"n", {true, true}}}));
    // Flags merge by OR, so a read that hits neither bound leaves both set.
    v.addBoundsHit("n", ValidatorBoundsHit(false, false));
    EXPECT_EQ(hitsOf(v), (Hits{{"n", {true, true}}}));

    Validator w;
    w.addBoundsHit("m", ValidatorBoundsHit(true, false));
    w.addBoundsHit("m~", ValidatorBoundsHit(false, false));
    EXPECT_EQ(hitsOf(w), (Hits{{"m", {true, true}}}));
}

TEST(BoundsHit, ANameRepeatedAfterTheMapWasClearedIsRecordedAgain) {
    Validator v;
    v.addBoundsHit("n", ValidatorBoundsHit(true, false));
    // The entry must be created anew here, although the same name was recorded before.
    v.boundsHits.clear();
    v.addBoundsHit("n", ValidatorBoundsHit(true, false));
    EXPECT_EQ(hitsOf(v), (Hits{{"n", {true, false}}}));
}

TEST(BoundsHit, NamesWithDigitsOrUnprintableBytesAreDropped) {
    Validator v;
    for (const char* name : {"a1", "x[2]", "~0", "a\tb", "caf\xC3\xA9", "\x80"})
        v.addBoundsHit(name, ValidatorBoundsHit(true, true));
    // The explicit length keeps the NUL inside the name; a plain literal would end at "a", a valid
    // name.
    v.addBoundsHit(std::string("a\0b", 3), ValidatorBoundsHit(true, true));
    EXPECT_TRUE(v.boundsHits.empty());
    v.addBoundsHit("a b\x7F", ValidatorBoundsHit(true, false));
    EXPECT_EQ(hitsOf(v), (Hits{{"a b\x7F", {true, false}}}));
}

}  // namespace
