// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tally {

// The process's arguments after the program's name, in UTF-8 whatever the system's code page.
std::vector<std::string> utf8Arguments(int argc, char** argv);

}  // namespace tally
