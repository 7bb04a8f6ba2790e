// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// Reserves room for a large output, also offered to the system for huge pages: filling tens of
// megabytes page by page costs more than writing the text itself.
void reserveOutput(std::string& buffer, std::size_t bytes);
