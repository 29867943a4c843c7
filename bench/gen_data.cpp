// Writes the benchmark's data files; the same bytes on every run and machine.
// Usage: gen_data <dir> <scale>   (scale 1 = full size, 10 = a tenth)

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

unsigned long long state = 0x2545F4914F6CDD1DULL;

unsigned long long next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

long long between(long long lo, long long hi) {
    return lo + static_cast<long long>(next() % static_cast<unsigned long long>(hi - lo + 1));
}

std::FILE* create(const std::string& dir, const char* name) {
    std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_data <dir> <scale>\n");
        return 2;
    }
    std::string dir = argv[1];
    long long scale = std::atoll(argv[2]);

    std::FILE* f = create(dir, "ints.txt");
    for (long long i = 0, n = 10000000 / scale; i < n; ++i)
        std::fprintf(f, "%lld%c", between(-1000000000, 1000000000), i % 10 == 9 ? '\n' : ' ');
    std::fclose(f);

    f = create(dir, "reals.txt");
    for (long long i = 0, n = 2000000 / scale; i < n; ++i)
        std::fprintf(f, "%lld.%06lld%c", between(-1000000, 1000000), between(0, 999999), i % 10 == 9 ? '\n' : ' ');
    std::fclose(f);

    f = create(dir, "words.txt");
    for (long long i = 0, n = 10000000 / scale; i < n; ++i) {
        int len = static_cast<int>(between(1, 10));
        for (int j = 0; j < len; ++j) std::fputc(static_cast<int>('a' + between(0, 25)), f);
        std::fputc(i % 10 == 9 ? '\n' : ' ', f);
    }
    std::fclose(f);

    f = create(dir, "lines.txt");
    for (long long i = 0, n = 1000000 / scale; i < n; ++i) {
        int len = static_cast<int>(between(0, 100));
        for (int j = 0; j < len; ++j) std::fputc(static_cast<int>(' ' + between(1, 94)), f);
        std::fputc('\n', f);
    }
    std::fclose(f);

    f = create(dir, "validator.txt");
    long long count = 1000000 / scale;
    std::fprintf(f, "%lld\n", count);
    for (long long i = 0; i < count; ++i)
        std::fprintf(f, "%lld%c", between(-1000000000, 1000000000), i + 1 == count ? '\n' : ' ');
    std::fclose(f);

    // After the others, so that their bytes stay as they were.
    f = create(dir, "yesno.txt");
    for (long long i = 0, n = 10000000 / scale; i < n; ++i)
        std::fprintf(f, "%s%c", next() % 2 == 0 ? "YES" : "NO", i % 10 == 9 ? '\n' : ' ');
    std::fclose(f);

    // The validator's other shapes: reals with six decimals, and words of a pattern.
    f = create(dir, "validator_reals.txt");
    std::fprintf(f, "%lld\n", count);
    for (long long i = 0; i < count; ++i)
        std::fprintf(f, "%s%lld.%06lld%c", next() % 2 == 0 ? "-" : "", between(0, 999999), between(0, 999999),
                     i + 1 == count ? '\n' : ' ');
    std::fclose(f);

    f = create(dir, "validator_words.txt");
    std::fprintf(f, "%lld\n", count);
    for (long long i = 0; i < count; ++i) {
        int len = static_cast<int>(between(1, 10));
        for (int j = 0; j < len; ++j) std::fputc(static_cast<int>('a' + between(0, 25)), f);
        std::fputc(i + 1 == count ? '\n' : ' ', f);
    }
    std::fclose(f);

    // The interaction's input: the number of round trips.
    f = create(dir, "round_trips.txt");
    std::fprintf(f, "%lld\n", 100000 / scale);
    std::fclose(f);

    // The reals again, each token with a 0 appended: the same values in other
    // text, so that a comparison cannot take a token's bytes for its value.
    {
        std::FILE* in = std::fopen((dir + "/reals.txt").c_str(), "rb");
        f = create(dir, "reals_close.txt");
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
            if (c == ' ' || c == '\n') std::fputc('0', f);
            std::fputc(c, f);
        }
        std::fclose(in);
        std::fclose(f);
    }

    f = create(dir, "empty.txt");
    std::fclose(f);
    return 0;
}
