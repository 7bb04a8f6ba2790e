// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace tally {

// Opens the file named in UTF-8 for reading bytes; nullptr with errno set when that fails, EISDIR
// for a folder. A name such as /dev/stdin reads the stream itself, and EBADF when it is closed.
std::FILE* openForReading(const std::string& path);

// The name that stands for standard input or output where a file name is asked for.
inline constexpr std::string_view kStandardStreamName = "-";

// The line break of the system's text: CR LF on Windows, LF elsewhere.
std::string_view systemLineBreak() noexcept;

// The bytes from `file`'s position to its end where it is a regular file; 0 for anything else (a
// pipe, a folder, a device), whose size cannot be told.
std::size_t bytesLeft(std::FILE* file);

}  // namespace tally
