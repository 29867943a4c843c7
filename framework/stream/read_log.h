#pragma once
// The log of characters a validator consumed from standard input, one byte
// per character; the rare entries that are not bytes (an attempt to read past
// the end, a test-case mark) are kept aside with their positions.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CompactReadLog {
public:
    /// Entries 0..255 are characters; -1 and 256 + n are kept aside.
    void push_back(int value) {
        if (value >= 0 && value <= 255)
            bytes.push_back(static_cast<char>(value));
        else
            specials.emplace_back(size(), value);
    }
    size_t size() const { return bytes.size() + specials.size(); }
    bool empty() const { return size() == 0; }
    int back() const {
        if (!specials.empty() && specials.back().first == size() - 1) return specials.back().second;
        return static_cast<unsigned char>(bytes.back());
    }
    void pop_back() {
        if (!specials.empty() && specials.back().first == size() - 1)
            specials.pop_back();
        else
            bytes.pop_back();
    }
    /// Calls f(value) for every entry in order.
    template <typename F>
    void forEach(F&& f) const {
        size_t b = 0, s = 0, n = size();
        for (size_t i = 0; i < n; ++i) {
            if (s < specials.size() && specials[s].first == i)
                f(specials[s++].second);
            else
                f(static_cast<int>(static_cast<unsigned char>(bytes[b++])));
        }
    }
    std::vector<int> toVector() const {
        std::vector<int> result;
        result.reserve(size());
        forEach([&](int v) { result.push_back(v); });
        return result;
    }

private:
    std::string bytes;
    std::vector<std::pair<size_t, int>> specials;
};
