// SPDX-License-Identifier: GPL-3.0-or-later
#include "Arguments.h"

namespace tally {

// The system hands the bytes over as they were typed, which a UTF-8 locale makes UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

}  // namespace tally
