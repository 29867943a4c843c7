// exact: the output must be byte-identical to the answer. The files are read
// as they are, so a byte-order mark or a missing final line end counts.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld byte%s", n, n == 1 ? "" : "s"); }

/// A byte as it is shown in a message.
static std::string shown(unsigned char c) { return visibleBytes(std::string(1, static_cast<char>(c))); }

static std::FILE* openRaw(const InStream& in) {
    std::FILE* f = std::fopen(in.name.c_str(), "rb");
    if (f == nullptr) {
        if (in.mode == OutputMode) quitf(ResultPresentationError, "Output file not found: \"%s\"", in.name.c_str());
        quitf(ResultFail, "Answer file not found: \"%s\"", in.name.c_str());
    }
    return f;
}

/// Fills buffer as far as the file goes; fewer bytes than its size only at the end.
static size_t readChunk(std::FILE* f, std::vector<char>& buffer, const std::string& name) {
    size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    if (n < buffer.size() && std::ferror(f)) quitf(ResultFail, "Can not read \"%s\"", name.c_str());
    return n;
}

/// The line of the byte at offset (counted from 0) of the answer: counted
/// again only when a message needs it, so the comparison itself stays a memcmp.
static long long lineOf(const std::string& name, long long offset, std::vector<char>& buffer) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) quitf(ResultFail, "Answer file not found: \"%s\"", name.c_str());
    long long line = 1;
    while (offset > 0) {
        size_t n = readChunk(f, buffer, name);
        size_t take = static_cast<long long>(n) < offset ? n : static_cast<size_t>(offset);
        line += std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(take), '\n');
        offset -= static_cast<long long>(take);
        if (n < buffer.size()) break;
    }
    std::fclose(f);
    return line;
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    std::FILE* answer = openRaw(ans);
    std::FILE* output = openRaw(ouf);
    // The raw read replaces the streams; a closed output also tells the verdict
    // that nothing of it is left unread.
    const std::string answerName = ans.name, outputName = ouf.name;
    inf.close();
    ouf.close();
    ans.close();

    const size_t CHUNK = 1 << 20;
    std::vector<char> a(CHUNK), o(CHUNK);
    long long offset = 0;
    for (;;) {
        size_t na = readChunk(answer, a, answerName);
        size_t no = readChunk(output, o, outputName);
        size_t common = na < no ? na : no;
        if (std::memcmp(a.data(), o.data(), common) != 0) {
            size_t i = 0;
            while (a[i] == o[i]) ++i;
            long long at = offset + static_cast<long long>(i);
            std::string expected = shown(static_cast<unsigned char>(a[i]));
            std::string found = shown(static_cast<unsigned char>(o[i]));
            quitf(ResultWrongAnswer, "byte %lld, line %lld: expected '%s', but found '%s'", at + 1,
                  lineOf(answerName, at, a), expected.c_str(), found.c_str());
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
    std::fclose(answer);
    std::fclose(output);
    quitf(ResultOk, "%s", counted(offset).c_str());
}
