// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tally {

// Raised when a counter's text is not a whole number; the message is shown to the user as is.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text)
        : std::runtime_error("'" + std::string(text) + "' is not a valid integer value") {}
};

}  // namespace tally
