#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorlax.h"

namespace {

unsigned long long seedOf(std::vector<std::string> arguments) {
    std::vector<std::vector<char>> texts;
    std::vector<char*> argv;
    texts.push_back({'g', 'e', 'n', '\0'});
    for (const std::string& a : arguments) {
        texts.emplace_back(a.begin(), a.end());
        texts.back().push_back('\0');
    }
    for (std::vector<char>& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    return __quorlax_commandLineSeed(static_cast<int>(texts.size()), argv.data());
}

std::vector<int> draws(random_t r, int n, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(r.next(n));
    return values;
}

TEST(CommandLineSeed, HashesEveryArgumentButTheProgramName) {
    EXPECT_EQ(seedOf({}), 165151356488275ULL);
    EXPECT_EQ(seedOf({"abc"}), 67833419564554ULL);
    // Each argument is closed by a constant, so splitting differently changes the seed.
    EXPECT_EQ(seedOf({"ab", "c"}), 86526425475554ULL);
    // A byte of 0x80 or more counts as its value plus 0xFFFFFF00.
    EXPECT_EQ(seedOf({"\xff"}), 86157138338713ULL);
    EXPECT_EQ(seedOf({"\x7f"}), 86152843371545ULL);

    char a[] = "gen", b[] = "other-name", x[] = "abc";
    char* first[] = {a, x, nullptr};
    char* second[] = {b, x, nullptr};
    EXPECT_EQ(__quorlax_commandLineSeed(2, first), __quorlax_commandLineSeed(2, second));
}

TEST(RandomNext, SequencesFromKnownSeeds) {
    random_t fresh;
    EXPECT_EQ(fresh.seed, 3905348978240129619ULL);

    random_t abc;
    abc.seed = seedOf({"abc"});
    EXPECT_EQ(draws(abc, 10, 5), (std::vector<int>{5, 0, 0, 5, 3}));

    EXPECT_EQ(draws(fresh, 10, 6), (std::vector<int>{3, 6, 1, 9, 0, 2}));
    // Powers of two take the high bits of one step each.
    EXPECT_EQ(draws(fresh, 16, 6), (std::vector<int>{4, 13, 5, 14, 3, 9}));
    EXPECT_EQ(draws(fresh, 1 << 30, 1), (std::vector<int>{328638271}));
    // Just above a power of two about half the steps are thrown away: the steps
    // of this seed yield 657276543, 1772661396 (refused), 705084821, 1888450279
    // (refused), 414333100, 1226069412, 1997273308 (both refused), 495622138.
    EXPECT_EQ(draws(fresh, 1073741825, 4), (std::vector<int>{657276543, 705084821, 414333100, 495622138}));
    EXPECT_EQ(draws(fresh, 2147483647, 4), (std::vector<int>{657276543, 1772661396, 705084821, 1888450279}));
}

TEST(RandomNext, EveryDrawStepsTheSeed) {
    random_t r;
    EXPECT_EQ(r.next(1), 0);
    EXPECT_EQ(r.seed, (3905348978240129619ULL * random_t::multiplier + random_t::addend) & random_t::mask);

    random_t viaOne, viaTen;
    viaOne.next(1);
    viaTen.next(10);
    EXPECT_EQ(viaOne.seed, viaTen.seed);
}

}  // namespace
