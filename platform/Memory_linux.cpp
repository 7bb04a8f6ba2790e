// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "Memory.h"

namespace tally {
namespace {

// Tells how much memory the process holds and can still take, from /proc, its resource limits and
// getrusage. Each call reads the figures anew, and nothing is kept between calls. The headroom is
// the least of three figures, where a part without a limit counts as kUnlimited and so drops out
// of the minimum.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kibibytes = 0;
    while (meminfo >> key >> kibibytes) {
        if (key == "MemAvailable:") {
            return kibibytes << 10u;
        }
        // Skips the unit kB, which would otherwise be read as the next key and end the loop early.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return kUnlimited;
}

struct ProcessSize {
    std::uint64_t virtualBytes = 0;
    std::uint64_t residentBytes = 0;
    std::uint64_t dataBytes = 0;
};

// /proc/self/statm: total program size, resident size and data size, in pages (fields 1, 2
// and 6).
ProcessSize processSize() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t fields[6] = {};
    // Where the file cannot be read, the fields stay 0.
    for (std::uint64_t& field : fields) {
        statm >> field;
    }
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return {fields[0] * page, fields[1] * page, fields[5] * page};
}

std::uint64_t leftUnder(int resource, std::uint64_t used) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kUnlimited;
    }
    const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
    // Usage may exceed a limit lowered later: a cap of 100 with 120 used gives 0, where the bare
    // subtraction would wrap round to a huge number.
    return cap > used ? cap - used : 0;
}

}  // namespace

std::uint64_t memoryHeadroom() {
    const ProcessSize size = processSize();
    return std::min({availableMemory(), leftUnder(RLIMIT_AS, size.virtualBytes),
                     leftUnder(RLIMIT_DATA, size.dataBytes)});
}

std::uint64_t addressSpaceInUse() { return processSize().virtualBytes; }

std::uint64_t residentMemory() { return processSize().residentBytes; }

std::uint64_t peakResidentMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in KiB, so 2048 becomes 2097152 bytes.
    return static_cast<std::uint64_t>(usage.ru_maxrss) << 10u;
}

}  // namespace tally
