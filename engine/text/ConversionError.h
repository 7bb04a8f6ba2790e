// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tally {

// Raised when a counter's text is not a whole number; the message is shown to the user as is.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text) : std::runtime_error(messageFor(text)) {}

private:
    // Appended, not added up: GCC 12 warns wrongly about "'" + std::string at -O3 (bug 105329).
    static std::string messageFor(std::string_view text) {
        std::string message(1, '\'');
        message.append(text).append("' is not a valid integer value");
        return message;
    }
};

}  // namespace tally
