// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

namespace tally {

// Splits at CR LF, LF or CR. An empty line after the last break is not counted, so the empty
// text has no lines and «a» with a break after it has one. The views point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace tally
