// The hack families' digests in one build of the compiler and standard-library matrix:
// prints every family with its digest, and exits with 1 when one differs from the digest
// the suite keeps. It also checks the anti-hash-table keys against the unordered_set of
// the standard library it is built with: the bucket counts it grows through, and the
// bucket entries the keys make it walk.
#include <unordered_set>

#include "family_digests.h"

namespace {

#ifdef _LIBCPP_VERSION
const char* const LIBRARY = "libc++";
#else
const char* const LIBRARY = "libstdc++";
#endif

bool tableIsDefeated() {
    std::unordered_set<long long> table;
    std::vector<std::pair<long long, long long>> seen;
    size_t buckets = table.bucket_count();
    for (long long i = 1; i <= 200000; ++i) {
        table.insert(i);
        if (table.bucket_count() != buckets) {
            buckets = table.bucket_count();
            seen.emplace_back(i, static_cast<long long>(buckets));
        }
    }
    std::vector<std::pair<long long, long long>> known = __quorlax_bucketGrowth(LIBRARY);
    known.resize(seen.size());
    const long long count = 5000;
    table.clear();
    std::unordered_set<long long> fresh;
    long long steps = 0;
    for (long long key : antiHashTableKeys(count, 1000000000000000000LL, LIBRARY)) {
        if (fresh.bucket_count() > 0) steps += static_cast<long long>(fresh.bucket_size(fresh.bucket(key)));
        fresh.insert(key);
    }
    std::printf("%-24s %s: %s bucket counts, %lld bucket steps for %lld keys\n", "unordered_set", LIBRARY,
                seen == known ? "the known" : "UNKNOWN", steps, count);
    return seen == known && steps >= count * count / 32;
}

}  // namespace

int main() {
    disableFinalizeGuard();
    int wrong = 0;
    for (const std::vector<std::string>& row : golden_families::digests()) {
        bool same = row[1] == row[2];
        std::printf("%-24s %s%s\n", row[0].c_str(), row[2].c_str(), same ? "" : ("  expected " + row[1]).c_str());
        wrong += !same;
    }
    if (!tableIsDefeated()) ++wrong;
    return wrong == 0 ? 0 : 1;
}
