// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// How many more bytes this process can take before an allocation fails: the least of the
// system's available memory and what RLIMIT_AS and RLIMIT_DATA leave beside what the process
// already holds. Where the system does not say, that part sets no limit.
std::uint64_t memoryHeadroom();
