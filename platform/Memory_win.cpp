// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <limits>

#include "Memory.h"

namespace tally {
namespace {

// Tells how much memory the process holds and can still take, from the system's memory status, the
// process counters and the limits of its job object. Each call asks the system anew. The headroom
// is the least of these figures, and falls back to the job's part alone where the memory status
// cannot be had.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

PROCESS_MEMORY_COUNTERS_EX processCounters() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The size tells the system that this is the longer structure, whose PrivateUsage leftInJob()
    // needs; if the call fails, the counters stay 0.
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters;
}

// What a job object's memory limit leaves the process, where it is in one that has such a limit.
std::uint64_t leftInJob() {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
    // A null job handle means the job this process runs in; the query fails where there is none.
    if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job,
                                   nullptr)) {
        return kUnlimited;
    }
    const DWORD flags = job.BasicLimitInformation.LimitFlags;
    std::uint64_t cap = kUnlimited;
    if ((flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0) {
        cap = job.ProcessMemoryLimit;
    }
    if ((flags & JOB_OBJECT_LIMIT_JOB_MEMORY) != 0) {
        cap = std::min<std::uint64_t>(cap, job.JobMemoryLimit);
    }
    const std::uint64_t used = processCounters().PrivateUsage;
    // A cap still at kUnlimited means that neither flag was set, so usage is not taken off it. A
    // cap of 500 with 200 used leaves 300, and with 600 used 0.
    return cap == kUnlimited ? kUnlimited : (cap > used ? cap - used : 0);
}

}  // namespace

std::uint64_t memoryHeadroom() {
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the size is set first.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return leftInJob();
    }
    return std::min({status.ullAvailPhys, status.ullAvailPageFile, status.ullAvailVirtual,
                     leftInJob()});
}

std::uint64_t addressSpaceInUse() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalVirtual - status.ullAvailVirtual : 0;
}

std::uint64_t residentMemory() { return processCounters().WorkingSetSize; }

std::uint64_t peakResidentMemory() { return processCounters().PeakWorkingSetSize; }

}  // namespace tally
