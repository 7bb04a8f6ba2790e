// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/random.h>

#include <cerrno>
#include <random>

#include "FreshSeed.h"

namespace tally {

std::uint64_t freshSeed() {
    std::uint64_t seed = 0;
    for (;;) {
        const ssize_t got = getrandom(&seed, sizeof seed, 0);
        if (got == static_cast<ssize_t>(sizeof seed)) {
            return seed;
        }
        if (got < 0 && errno != EINTR) {
            break;  // a kernel older than getrandom(): the library's own source
        }
    }
    std::random_device device;
    return (std::uint64_t{device()} << 32u) ^ device();
}

}  // namespace tally
