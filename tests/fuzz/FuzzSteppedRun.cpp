// SPDX-License-Identifier: GPL-3.0-or-later
// A line run over a range that steps, wraps and jumps, made the ways the program makes a run,
// checked pass by pass against the plain rule (SteppedRunCheck.h): fields that leave their
// domain and come back, month ends and 64 bits are where texts changed in place went wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "SteppedRunCheck.h"

namespace {

// Input: FROM, TO and the step's size as three 32-bit numbers, the passes as one byte, then
// the line, which ends at the next line break.
constexpr std::size_t kHead = 3 * sizeof(std::uint32_t) + 1;

std::int32_t numberAt(const std::uint8_t* bytes, std::size_t index) {
    std::uint32_t number = 0;
    std::memcpy(&number, bytes + index * sizeof number, sizeof number);
    return static_cast<std::int32_t>(number & INT32_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < kHead) {
        return 0;
    }
    const std::int32_t from = numberAt(bytes, 0);
    const std::int32_t to = numberAt(bytes, 1);
    const std::int32_t step = 1 + numberAt(bytes, 2) % INT32_MAX;
    const std::int32_t passes = bytes[kHead - 1] % 32;
    const std::string_view data(reinterpret_cast<const char*>(bytes) + kHead, size - kHead);
    const std::string_view line = data.substr(0, data.find_first_of("\r\n"));
    if (tally::steppedRunFault(line, {from, to, from <= to ? step : -step}, passes)) {
        std::abort();
    }
    return 0;
}
