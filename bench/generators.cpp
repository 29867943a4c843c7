// One hack family per run, at the size of a large test, for bench/generators.py: the
// program makes the family's output and writes a digest of it, so nothing is optimised
// away and the output's writing is not what is timed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quorlax.h"

namespace {

// The running 64-bit FNV-1a state, from that hash's usual start value. Both forms of add fold into
// it, so the final value depends on what was added and in which order.
unsigned long long digest = 14695981039346656037ULL;
// Takes the whole 64-bit value in one step, where FNV-1a goes byte by byte. The product wraps
// modulo 2^64, and as the multiplier is odd, two different states never merge on the same value.
void add(unsigned long long value) { digest = (digest ^ value) * 1099511628211ULL; }
// Goes through unsigned char so that a byte above 127 is not sign-extended. No length or separator
// is added: "ab" then "c" gives the same digest as "a" then "bc".
void add(const std::string& s) {
    for (unsigned char c : s) add(static_cast<unsigned long long>(c));
}

const char* const LETTERS = "abcdefghijklmnopqrstuvwxyz";

}  // namespace

// Runs the one branch whose name equals the first argument, then prints the digest. An unknown
// mode returns 2 and prints nothing on standard output.
int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    std::string mode = argc > 1 ? argv[1] : "";
    // Text that is not a number becomes 0; the counted loops then do nothing and the digest keeps
    // its start value.
    long long size = argc > 2 ? std::atoll(argv[2]) : 1000000;
    if (mode == "rnd_next") {
        for (long long i = 0; i < size; ++i) add(static_cast<unsigned long long>(rnd.next(1000000000)));
    } else if (mode == "hash_collision_64") {
        std::pair<std::string, std::string> p = hashCollision64(size);
        add(p.first);
        add(p.second);
    } else if (mode == "hash_collision_1e9" || mode == "hash_collision_two_1e9" || mode == "hash_collision_2^61" ||
               mode == "hash_collision_two_2^61") {
        // The branch admits four names, so exactly one of these ifs fills the list, with one pair
        // or two. The last modulus, 2305843009213693921, is 2^61 - 31.
        std::vector<HashParameters> pairs;
        if (mode == "hash_collision_1e9") pairs = {{131, 1000000007}};
        if (mode == "hash_collision_two_1e9") pairs = {{131, 1000000007}, {137, 998244353}};
        if (mode == "hash_collision_2^61") pairs = {{987654321, (1ULL << 61) - 1}};
        if (mode == "hash_collision_two_2^61")
            pairs = {{987654321, (1ULL << 61) - 1}, {123456789, 2305843009213693921ULL}};
        std::pair<std::string, std::string> p = hashCollision(size, LETTERS, pairs);
        add(p.first);
        add(p.second);
    } else if (mode == "is_prime") {
        for (long long i = 0; i < size; ++i) add(isPrime(rnd.next(0ULL, ~0ULL)) ? 1 : 0);
    } else if (mode == "random_prime") {
        for (long long i = 0; i < size; ++i) add(randomPrime(1ULL, 1000000000000000000ULL));
    } else if (mode == "divisor_count") {
        // Here size is a number of repeats: every pass makes the same call with the same
        // arguments.
        for (long long i = 0; i < size; ++i) add(numberWithDivisorCount(1344, 1000000000000000000ULL));
    } else if (mode == "carmichael") {
        for (long long i = 0; i < size; ++i) add(carmichaelNumber(1, ~0ULL));
    } else if (mode == "table_keys_roomy" || mode == "table_keys_tight") {
        long long maxValue = mode == "table_keys_roomy" ? 1000000000000000000LL : 1000000000LL;
        for (long long k : antiHashTableKeys(size, maxValue, "libstdc++")) add(static_cast<unsigned long long>(k));
    } else if (mode == "general_position" || mode == "convex" || mode == "simple" || mode == "line") {
        // The last arm needs no test, because the enclosing condition leaves only "line" for it.
        std::vector<LatticePoint> points = mode == "general_position" ? pointsInGeneralPosition(size, 1000000000)
                                           : mode == "convex"         ? convexPolygon(size, 1000000000)
                                           : mode == "simple"         ? simplePolygon(size, 1000000000)
                                                                      : pointsOnLine(size, 1000000000);
        for (const LatticePoint& p : points) {
            // A negative coordinate wraps modulo 2^64, which is well defined and still distinct.
            add(static_cast<unsigned long long>(p.x));
            add(static_cast<unsigned long long>(p.y));
        }
    } else if (mode == "circle") {
        // A box of 10^9 holds at most 4860 points on one circle; 10^18 holds over 10^6.
        for (const LatticePoint& p : pointsOnCircle(size, 1000000000000000000LL)) {
            add(static_cast<unsigned long long>(p.x));
            add(static_cast<unsigned long long>(p.y));
        }
    } else if (mode == "periodic") {
        add(periodicString(size, 1000, LETTERS));
    } else if (mode == "palindrome") {
        add(palindrome(size, LETTERS));
    } else if (mode == "distinct_letters") {
        add(stringWithDistinctLetters(size, 13, LETTERS));
    } else if (mode == "fibonacci") {
        add(fibonacciWord(size));
    } else if (mode == "de_bruijn") {
        // Ignores size: the arguments alone fix the work. There are 2^20 = 1048576 words of length
        // 20 over two letters, close to the default size.
        add(deBruijnSequence(20, "ab"));
    } else if (mode == "deep_kary") {
        for (int parent : deepKaryTree(static_cast<int>(size), 3)) add(static_cast<unsigned long long>(parent));
    } else if (mode == "queue_bellman_ford" || mode == "stale_dijkstra" || mode == "many_paths") {
        // The sizes pass through int here, so they must fit one. The default of 1000000 gives
        // manyShortestPaths 10000 as its first argument.
        std::vector<WeightedEdge> edges =
            mode == "queue_bellman_ford" ? queueBellmanFordWorstCase(static_cast<int>(size))
            : mode == "stale_dijkstra"   ? staleDijkstraWorstCase(static_cast<int>(size))
                                         : manyShortestPaths(static_cast<int>(size / 100), 10, 1);
        for (const WeightedEdge& e : edges)
            add(static_cast<unsigned long long>(e.u) ^ static_cast<unsigned long long>(e.weight));
    } else {
        std::fprintf(stderr, "generators: unknown mode %s\n", mode.c_str());
        return 2;
    }
    // Padded to 16 hex digits, so digests of different runs line up.
    std::printf("%016llx\n", digest);
    return 0;
}
