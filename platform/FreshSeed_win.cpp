// SPDX-License-Identifier: GPL-3.0-or-later
#define _CRT_RAND_S  // rand_s(), the system's RtlGenRandom
#include <stdlib.h>

#include "FreshSeed.h"

namespace tally {

std::uint64_t freshSeed() {
    unsigned int high = 0;
    unsigned int low = 0;
    rand_s(&high);
    rand_s(&low);
    return (std::uint64_t{high} << 32u) | low;
}

}  // namespace tally
