#pragma once
// The log of characters a validator consumed from standard input, one byte
// per character, kept in fixed blocks so that it never holds much more than
// the input (a doubling buffer would peak at twice it). The rare entries that
// are not bytes (an attempt to read past the end, a test-case mark) are kept
// aside with their positions.

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#if __has_include(<bits/unique_ptr.h>)
#include <bits/unique_ptr.h>
#else
#include <memory>
#endif
#include <new>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/input_stream_reader.h"

/// Copies n <= 16 bytes with a few fixed-size moves instead of a library
/// call; every move stays within the n bytes.
__QUORLAX_HOT void __quorlax_copyShort(char* to, const char* from, size_t n) {
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

class CompactReadLog {
public:
    static const size_t BLOCK_SIZE = size_t(1) << 21;

    /// Entries 0..255 are characters; -1 and 256 + n are kept aside.
    __QUORLAX_HOT void push_back(int value) {
        if (static_cast<unsigned>(value) <= 255u && writePos != blockEnd) {
            *writePos++ = static_cast<char>(value);
            ++byteCount;
        } else {
            pushSlow(value);
        }
    }
    /// Appends n characters.
    __QUORLAX_HOT void append(const char* p, size_t n) {
        if (n <= 16 && static_cast<size_t>(blockEnd - writePos) >= n) {
            // A token's worth, in line.
            __quorlax_copyShort(writePos, p, n);
            writePos += n;
            byteCount += n;
            return;
        }
        appendSpread(p, n);
    }
    /// append(p, n) where [p, limit) holds at least 16 bytes: a short run
    /// goes in one fixed move, with no branch on its length to mispredict.
    __QUORLAX_HOT void appendFrom(const char* p, size_t n, const char* limit) {
        if (n <= 16 && limit - p >= 16 && blockEnd - writePos >= 16) {
            std::memcpy(writePos, p, 16);
            writePos += n;
            byteCount += n;
            return;
        }
        append(p, n);
    }
    /// The input is known to be longer than a block.
    void expectLong() { longInput = true; }
    /// Where the next bytes go when at least most of them fit in the current
    /// block, so that a run can be logged as it is taken; null otherwise.
    char* roomFor(size_t most) const { return static_cast<size_t>(blockEnd - writePos) >= most ? writePos : nullptr; }
    /// Counts n bytes written at roomFor's place.
    void wrote(size_t n) {
        writePos += n;
        byteCount += n;
    }
    size_t size() const { return byteCount + specials.size(); }
    bool empty() const { return size() == 0; }
    int back() const {
        if (!specials.empty() && specials.back().first == size() - 1) return specials.back().second;
        return static_cast<unsigned char>(byteAt(byteCount - 1));
    }
    void pop_back() {
        if (!specials.empty() && specials.back().first == size() - 1) {
            specials.pop_back();
        } else {
            --byteCount;
            if (writePos == blockStart)
                seek();
            else
                --writePos;
        }
    }
    // Only the validator's reports and getReadChars walk the log, once each:
    // defined after the class, at the run-once level.
    /// Calls f(value) for every entry in order.
    template <typename F>
    void forEach(F&& f) const;
    /// The same in stretches: run(index, bytes, n) for the character entries
    /// index to index + n - 1, which lie in one block, and special(index,
    /// value) for every other entry.
    template <typename Run, typename Special>
    void forEachRun(Run&& run, Special&& special) const;
    std::vector<int> toVector() const;

private:
    // Once a block, or for the rare entries: at the run-once level too.
    __QUORLAX_COLD inline void appendSpread(const char* p, size_t n);
    __QUORLAX_COLD inline void pushSlow(int value);
    /// Points the write position at byte byteCount, making its block if needed.
    __QUORLAX_COLD inline void seek();
    static inline char* newBlock(bool huge);
    char byteAt(size_t i) const { return blocks[i / BLOCK_SIZE][i % BLOCK_SIZE]; }

    // aligned_alloc made them.
    std::vector<std::unique_ptr<char[], void (*)(void*)>> blocks;
    size_t byteCount = 0;
    // Where the next byte goes, within the block [blockStart, blockEnd).
    char* writePos = nullptr;
    char* blockStart = nullptr;
    char* blockEnd = nullptr;
    std::vector<std::pair<size_t, int>> specials;
    bool longInput = false;
};

__QUORLAX_RARE_CODE_BEGIN

void CompactReadLog::appendSpread(const char* p, size_t n) {
    while (n > 0) {
        if (writePos == blockEnd) seek();
        size_t room = static_cast<size_t>(blockEnd - writePos);
        size_t take = n < room ? n : room;
        std::memcpy(writePos, p, take);
        writePos += take;
        byteCount += take;
        p += take;
        n -= take;
    }
}

void CompactReadLog::pushSlow(int value) {
    if (value >= 0 && value <= 255) {
        if (writePos == blockEnd) seek();
        *writePos++ = static_cast<char>(value);
        ++byteCount;
    } else {
        specials.emplace_back(size(), value);
    }
}

void CompactReadLog::seek() {
    size_t block = byteCount / BLOCK_SIZE;
    while (blocks.size() <= block) blocks.emplace_back(newBlock(longInput || !blocks.empty()), std::free);
    blockStart = blocks[block].get();
    blockEnd = blockStart + BLOCK_SIZE;
    writePos = blockStart + byteCount % BLOCK_SIZE;
}

// Blocks after the first, and the first of a long input's log, ask for
// huge pages: the log then costs a page fault per block instead of one per
// 4 KiB (measured: a sixth of a validator's CPU time on 14 MB), while a
// short input's stays small.
char* CompactReadLog::newBlock(bool huge) {
    void* block = std::aligned_alloc(BLOCK_SIZE, BLOCK_SIZE);
    if (block == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (huge) madvise(block, BLOCK_SIZE, MADV_HUGEPAGE);
#else
    (void)huge;
#endif
    return static_cast<char*>(block);
}

template <typename F>
inline void CompactReadLog::forEach(F&& f) const {
    size_t b = 0, s = 0, n = size();
    for (size_t i = 0; i < n; ++i) {
        if (s < specials.size() && specials[s].first == i)
            f(specials[s++].second);
        else
            f(static_cast<int>(static_cast<unsigned char>(byteAt(b++))));
    }
}

template <typename Run, typename Special>
inline void CompactReadLog::forEachRun(Run&& run, Special&& special) const {
    size_t index = 0, b = 0;
    for (size_t s = 0; s <= specials.size(); ++s) {
        const size_t stop = s < specials.size() ? specials[s].first : size();
        while (index < stop) {
            const size_t inBlock = b % BLOCK_SIZE;
            const size_t n = stop - index < BLOCK_SIZE - inBlock ? stop - index : BLOCK_SIZE - inBlock;
            run(index, blocks[b / BLOCK_SIZE].get() + inBlock, n);
            index += n;
            b += n;
        }
        if (s < specials.size()) special(index++, specials[s].second);
    }
}

inline std::vector<int> CompactReadLog::toVector() const {
    std::vector<int> result(size());
    size_t i = 0;
    forEach([&](int v) { result[i++] = v; });
    return result;
}

__QUORLAX_RARE_CODE_END
