// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

namespace tally {

// A folder opens here, and reading it fails with EISDIR.
std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace tally
