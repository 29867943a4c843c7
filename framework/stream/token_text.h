#pragma once
// What a token or line read collects. Short texts go straight into the
// caller's string, so that repeated reads reuse its storage. Past a head the
// text either goes on in blocks of their own, so that a long text is never
// copied while it grows and is assembled once at the end, or is dropped,
// keeping only what a number read decides on and what a message quotes: the
// length, whether a NUL came by, and the last characters.

#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "../core/code_generation.h"
#include "../core/input_stream_reader.h"
#include "../core/quit.h"
#include "../text/message.h"

class __quorlax_TokenText {
public:
    /// Enough head for any short text to be kept whole.
    static const size_t KEPT_HEAD = size_t(1) << 20;
    static const size_t BLOCK_SIZE = size_t(1) << 20;
    /// How many last characters a message quotes.
    static const size_t TAIL = 31;

    /// Collects into text (emptied); past head characters, the rest is
    /// dropped.
    __quorlax_TokenText(std::string& text, size_t head) : text(text), head(head) { text.clear(); }
    /// The same, the rest kept when keepAll is set. Only this form refers to
    /// the blocks' code, so that a program whose reads drop the rest (numbers)
    /// does not compile it.
    __quorlax_TokenText(std::string& text, size_t head, bool keepAll) : __quorlax_TokenText(text, head) {
        if (keepAll) keeper = &__quorlax_TokenText::keepInBlocks;
    }
    ~__quorlax_TokenText() {
        for (size_t i = 0; i < blockCount; ++i) releaseBlock(blocks[i]);
        delete[] blocks;
    }
    __quorlax_TokenText(const __quorlax_TokenText&) = delete;
    __quorlax_TokenText& operator=(const __quorlax_TokenText&) = delete;

    size_t size() const { return length; }

    inline void append(const char* p, size_t n) {
        if (length + n <= head) {
            text.append(p, n);
            length += n;
        } else {
            appendPast(p, n);
        }
    }

    /// Whether text holds the whole text.
    bool whole() const { return length == text.size(); }

    bool hasNul() const { return nulPast || std::memchr(text.data(), '\0', text.size()) != nullptr; }

    /// The text as messages quote it (what __quorlax_part gives for the whole text).
    std::string part() const;

    /// With keepAll, makes text the whole text: one allocation of its final
    /// size, each block released as soon as it is copied.
    void finish() {
        if (whole() || keeper == nullptr) return;
        std::string all;
        all.reserve(length);
        all.append(text);
        size_t left = length - text.size();
        for (size_t i = 0; i < blockCount; ++i) {
            size_t n = left < BLOCK_SIZE ? left : BLOCK_SIZE;
            all.append(blocks[i], n);
            left -= n;
            releaseBlock(blocks[i]);
        }
        blockCount = 0;
        text.swap(all);
    }

private:
    // Out of line: a short text never gets here.
    __QUORLAX_COLD void appendPast(const char* p, size_t n) {
        if (length <= head) {
            // The first characters past the head: the head ends the last ones so far.
            size_t take = head - length;
            text.append(p, take);
            length += take;
            p += take;
            n -= take;
            size_t start = text.size() > TAIL ? text.size() - TAIL : 0;
            std::memcpy(tail + TAIL - (text.size() - start), text.data() + start, text.size() - start);
        }
        if (std::memchr(p, '\0', n) != nullptr) nulPast = true;
        if (keeper != nullptr) keeper(*this, p, n);
        if (n >= TAIL) {
            std::memcpy(tail, p + n - TAIL, TAIL);
        } else {
            std::memmove(tail, tail + n, TAIL - n);
            std::memcpy(tail + TAIL - n, p, n);
        }
        length += n;
    }

    static void keepInBlocks(__quorlax_TokenText& t, const char* p, size_t n) { t.keep(p, n); }
    void keep(const char* p, size_t n) {
        size_t kept = length - head;
        while (n > 0) {
            size_t inBlock = kept % BLOCK_SIZE;
            if (inBlock == 0) addBlock();
            size_t take = BLOCK_SIZE - inBlock < n ? BLOCK_SIZE - inBlock : n;
            std::memcpy(blocks[blockCount - 1] + inBlock, p, take);
            p += take;
            n -= take;
            kept += take;
        }
    }

    size_t tailSize() const { return length < TAIL ? length : TAIL; }

    // Blocks are mapped directly, so that each one goes back to the system
    // the moment it is released, whatever the allocator keeps.
    void addBlock() {
        void* block = mmap(nullptr, BLOCK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) __quorlax_fail("no memory for a long token");
        if (blockCount == blockRoom) {
            // The list of blocks is private and short: a plain array grown by doubling.
            blockRoom = blockRoom == 0 ? 8 : 2 * blockRoom;
            char** grown = new char*[blockRoom];
            if (blockCount != 0) std::memcpy(grown, blocks, blockCount * sizeof(char*));
            delete[] blocks;
            blocks = grown;
        }
        blocks[blockCount++] = static_cast<char*>(block);
    }
    static void releaseBlock(char* block) {
        if (block != nullptr) munmap(block, BLOCK_SIZE);
    }

    std::string& text;
    size_t head;
    void (*keeper)(__quorlax_TokenText&, const char*, size_t) = nullptr;
    size_t length = 0;
    bool nulPast = false;
    char tail[TAIL] = {};
    char** blocks = nullptr;
    size_t blockCount = 0;
    size_t blockRoom = 0;
};

// Only messages use it.
__QUORLAX_RARE_CODE_BEGIN

inline std::string __quorlax_TokenText::part() const {
    if (whole()) return __quorlax_part(text);
    std::string shown(text.data(), text.size() < 30 ? text.size() : 30);
    shown.append("...", 3);
    shown.append(tail + TAIL - tailSize(), tailSize());
    for (char& c : shown)
        if (c == '\0') c = '~';
    return shown;
}

__QUORLAX_RARE_CODE_END
