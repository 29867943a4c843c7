#pragma once
// Strings with a structure that string algorithms and their wrong versions
// depend on: periods, palindromes, a given number of letters, Fibonacci words,
// the worst case of naive matching, de Bruijn sequences. An alphabet is a
// string of the letters allowed; its repeated letters count once.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"

/// The different letters of alphabet, in the order they first appear; fails when empty.
__QUORLAX_WHEN_CALLED inline std::string __quorlax_letters(const char* what, const std::string& alphabet) {
    std::string letters;
    bool seen[256] = {};
    for (unsigned char c : alphabet)
        if (!seen[c]) {
            seen[c] = true;
            letters.push_back(static_cast<char>(c));
        }
    if (letters.empty()) __quorlax_fail(std::string(what) + ": the alphabet must not be empty");
    return letters;
}

__QUORLAX_WHEN_CALLED inline void __quorlax_checkLength(const char* what, long long length) {
    if (length < 0)
        __quorlax_fail(std::string(what) + ": length must not be negative, but " + std::to_string(length) + " found");
}

/// A string of `length` letters with period `period` (s[i] = s[i - period]): a block of
/// `period` letters letters[rnd.next(k)], drawn again while it is a power of a shorter
/// word, then repeated. From length >= 2 period on, period is the smallest period.
__QUORLAX_WHEN_CALLED inline std::string periodicString(long long length, long long period,
                                                        const std::string& alphabet) {
    __quorlax_checkLength("periodicString", length);
    std::string letters = __quorlax_letters("periodicString", alphabet);
    if (period < 1 || period > length)
        __quorlax_fail("periodicString: period must be in [1, length = " + std::to_string(length) + "], but " +
                       std::to_string(period) + " found");
    if (period > 1 && letters.size() < 2)
        __quorlax_fail("periodicString: a period above 1 needs two different letters in the alphabet, but \"" +
                       alphabet + "\" found");
    std::string block(static_cast<size_t>(period), letters[0]);
    do {
        for (char& c : block) c = letters[static_cast<size_t>(rnd.next(static_cast<int>(letters.size())))];
        // A word is a power of a shorter one exactly when it occurs inside its own square.
    } while ((block + block).find(block, 1) < block.size());
    std::string s(static_cast<size_t>(length), letters[0]);
    for (size_t i = 0; i < s.size(); ++i) s[i] = block[i % block.size()];
    return s;
}

/// A palindrome of `length` letters: the first ceil(length / 2) letters letters[rnd.next(k)],
/// first to last, mirrored.
__QUORLAX_WHEN_CALLED inline std::string palindrome(long long length, const std::string& alphabet) {
    __quorlax_checkLength("palindrome", length);
    std::string letters = __quorlax_letters("palindrome", alphabet);
    std::string s(static_cast<size_t>(length), letters[0]);
    for (size_t i = 0; i < (s.size() + 1) / 2; ++i) {
        s[i] = letters[static_cast<size_t>(rnd.next(static_cast<int>(letters.size())))];
        s[s.size() - 1 - i] = s[i];
    }
    return s;
}

/// A string of `length` letters with exactly `count` different letters of the alphabet: the
/// letters chosen = rnd.distinct(count, 0, k - 1) (indices into the alphabet's letters), their
/// first places rnd.distinct(count, 0, length - 1), then every other place in order a chosen
/// letter rnd.next(count).
__QUORLAX_WHEN_CALLED inline std::string stringWithDistinctLetters(long long length, long long count,
                                                                   const std::string& alphabet) {
    __quorlax_checkLength("stringWithDistinctLetters", length);
    std::string letters = __quorlax_letters("stringWithDistinctLetters", alphabet);
    long long most = std::min(length, static_cast<long long>(letters.size()));
    if (count < (length > 0 ? 1 : 0) || count > most)
        __quorlax_fail("stringWithDistinctLetters: count must be in [" + std::to_string(length > 0 ? 1 : 0) + ", " +
                       std::to_string(most) + "], but " + std::to_string(count) + " found");
    std::string s(static_cast<size_t>(length), '\0');
    if (length == 0) return s;
    std::vector<int> chosen = rnd.distinct(static_cast<int>(count), 0, static_cast<int>(letters.size()) - 1);
    std::vector<long long> places = rnd.distinct(count, 0LL, length - 1);
    std::vector<bool> fixed(s.size(), false);
    for (size_t i = 0; i < places.size(); ++i) {
        s[static_cast<size_t>(places[i])] = letters[static_cast<size_t>(chosen[i])];
        fixed[static_cast<size_t>(places[i])] = true;
    }
    for (size_t i = 0; i < s.size(); ++i)
        if (!fixed[i])
            s[i] = letters[static_cast<size_t>(chosen[static_cast<size_t>(rnd.next(static_cast<int>(count)))])];
    return s;
}

/// The first `length` letters of the Fibonacci word, the limit of "a", "ab", "aba", "abaab",
/// ... (each the one before followed by the one before that): full of squares and runs,
/// with no fourth power, a hard case for periodicity and suffix structures. No draws.
__QUORLAX_WHEN_CALLED inline std::string fibonacciWord(long long length) {
    __quorlax_checkLength("fibonacciWord", length);
    std::string previous = "a", current = "ab";
    while (static_cast<long long>(current.size()) < length) {
        std::string next = current + previous;
        previous.swap(current);
        current.swap(next);
    }
    return length <= 1 ? previous.substr(0, static_cast<size_t>(length))
                       : current.substr(0, static_cast<size_t>(length));
}

/// The text and pattern on which naive matching compares textLength x patternLength letters
/// and finds nothing: 'a' repeated textLength times, and patternLength - 1 letters 'a' then
/// 'b'. No draws.
__QUORLAX_WHEN_CALLED inline std::pair<std::string, std::string> naiveMatchingWorstCase(long long textLength,
                                                                                        long long patternLength) {
    if (patternLength < 1 || textLength < patternLength)
        __quorlax_fail("naiveMatchingWorstCase: patternLength must be in [1, textLength = " +
                       std::to_string(textLength) + "], but " + std::to_string(patternLength) + " found");
    std::string pattern(static_cast<size_t>(patternLength), 'a');
    pattern.back() = 'b';
    return {std::string(static_cast<size_t>(textLength), 'a'), pattern};
}

/// The de Bruijn sequence of `order` over the alphabet's k letters: k^order letters in which,
/// read cyclically, every word of `order` letters occurs once; the least one in the
/// alphabet's order (the Lyndon words of lengths dividing order, in increasing order,
/// concatenated). k^order must be at most 10^8. No draws.
__QUORLAX_WHEN_CALLED inline std::string deBruijnSequence(int order, const std::string& alphabet) {
    std::string letters = __quorlax_letters("deBruijnSequence", alphabet);
    if (order < 1) __quorlax_fail("deBruijnSequence: order must be positive, but " + std::to_string(order) + " found");
    long long total = 1;
    for (int i = 0; i < order; ++i) {
        total *= static_cast<long long>(letters.size());
        if (total > 100000000)
            __quorlax_fail("deBruijnSequence: " + std::to_string(letters.size()) + "^" + std::to_string(order) +
                           " letters are more than 10^8");
    }
    int k = static_cast<int>(letters.size());
    std::string s;
    s.reserve(static_cast<size_t>(total));
    // The Lyndon words in increasing order, each next one from the one before.
    std::vector<int> word(1, -1);
    while (!word.empty()) {
        ++word.back();
        if (order % static_cast<int>(word.size()) == 0)
            for (int x : word) s.push_back(letters[static_cast<size_t>(x)]);
        size_t length = word.size();
        while (static_cast<int>(word.size()) < order) word.push_back(word[word.size() - length]);
        while (!word.empty() && word.back() == k - 1) word.pop_back();
    }
    return s;
}
