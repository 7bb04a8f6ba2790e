// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tally {

// How many more bytes this process can take before an allocation fails: the least of the
// system's available memory and what the process's limits leave beside what it already holds.
// Where the system does not say, that part sets no limit.
std::uint64_t memoryHeadroom();

// The address space the process holds now, in bytes; 0 where the system does not say.
std::uint64_t addressSpaceInUse();

// The memory the process holds in RAM now, in bytes.
std::uint64_t residentMemory();

// The most memory the process has held in RAM so far, in bytes.
std::uint64_t peakResidentMemory();

}  // namespace tally
