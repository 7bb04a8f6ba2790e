// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputBuffer.h"

#include "Allocation.h"

// Reserves first, as the advice needs the buffer's final address and capacity.
void reserveOutput(std::string& buffer, std::size_t bytes) {
    buffer.reserve(bytes);
    tally::adviseHugePages(buffer.data(), buffer.capacity());
}
