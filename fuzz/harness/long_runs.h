#pragma once
// Long runs of one byte from short fuzz inputs. A mutated input stays a few
// kilobytes, which never reaches a refill of the buffered reader, the token
// limit or a large line number; an escape in the input stands for a run long
// enough to reach each of them.
//
// The byte 0xFE followed by a byte b and a length code k stands for b repeated
// (16 + (k & 15)) << ((k >> 4) + 6) times: from 1024 (k = 0x00) through
// 1,048,576 (0xA0, past one refill) and exactly 33,554,432 (0xF0, the token
// limit) to 65,011,712 (0xFF), cut at LONG_RUNS_BUDGET. A 0xFE too near the
// end to hold both bytes is itself. The dictionaries in fuzz/dictionaries/
// offer the escapes to the fuzzer.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// No input expands beyond this (past the token limit, with room for more
/// bytes around it), so that an execution under the sanitizers stays well
/// inside the fuzzer's timeout on a busy machine: 62 MiB runs took 20 s there.
const size_t LONG_RUNS_BUDGET = size_t(40) << 20;

inline size_t runLength(uint8_t code) { return size_t(16 + (code & 15)) << ((code >> 4) + 6); }

/// The input with every escape replaced by its run; a run that would pass the
/// budget is cut at it.
inline std::string expandRuns(const uint8_t* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0xFE || i + 2 >= size) {
            out += static_cast<char>(data[i]);
            continue;
        }
        size_t length = runLength(data[i + 2]);
        size_t room = out.size() < LONG_RUNS_BUDGET ? LONG_RUNS_BUDGET - out.size() : 0;
        if (length > room) length = room;
        out.append(length, static_cast<char>(data[i + 1]));
        i += 2;
    }
    return out;
}

}  // namespace fuzz
