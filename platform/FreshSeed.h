// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tally {

// 64 bits from the system's random source, for a run that is given no seed: each run then draws
// other values.
std::uint64_t freshSeed();

}  // namespace tally
