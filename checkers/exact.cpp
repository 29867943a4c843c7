// exact: the output must be byte-identical to the answer. The files are read
// as they are, so a byte-order mark or a missing final line end counts.

#include <cstddef>
#include <cstring>
#include <vector>

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld byte%s", n, n == 1 ? "" : "s"); }

/// A byte as it is shown in a message.
static std::string shown(unsigned char c) { return visibleBytes(std::string(1, static_cast<char>(c))); }

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    // Each file is read once, through the stream that opened it: a pipe or a
    // FIFO has nothing left for a second opening.
    ouf.restoreBom();

    const size_t CHUNK = 1 << 20;
    std::vector<char> a(CHUNK), o(CHUNK);
    long long offset = 0;
    for (;;) {
        // The stream counts the answer's line feeds as it reads; a chunk's
        // own are counted only when a message needs them.
        const long long line = ans.reader == nullptr ? 1 : ans.reader->getLine();
        size_t na = ans.readBytes(a.data(), CHUNK);
        size_t no = ouf.readBytes(o.data(), CHUNK);
        size_t common = na < no ? na : no;
        if (std::memcmp(a.data(), o.data(), common) != 0) {
            size_t i = 0;
            while (a[i] == o[i]) ++i;
            const long long at = line + countLineFeeds(a.data(), a.data() + i);
            std::string expected = shown(static_cast<unsigned char>(a[i]));
            std::string found = shown(static_cast<unsigned char>(o[i]));
            quitf(ResultWrongAnswer, "byte %lld, line %lld: expected '%s', but found '%s'",
                  offset + static_cast<long long>(i) + 1, at, expected.c_str(), found.c_str());
        }
        offset += static_cast<long long>(common);
        if (na < no)
            quitf(ResultWrongAnswer, "answer ran out after %s: output has byte %lld '%s'", counted(offset).c_str(),
                  offset + 1, shown(static_cast<unsigned char>(o[common])).c_str());
        if (no < na)
            quitf(ResultWrongAnswer, "output ran out after %s: expected byte %lld '%s'", counted(offset).c_str(),
                  offset + 1, shown(static_cast<unsigned char>(a[common])).c_str());
        if (na < CHUNK) break;
    }
    quitf(ResultOk, "%s", counted(offset).c_str());
}
