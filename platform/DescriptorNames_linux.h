// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace tally {

// The descriptor a path names outright: /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N (also by thread or by this process's number). Reopening such a path would
// read or write the file afresh, from its start and through a descriptor the program was not
// given, where the user meant the stream itself, at its position.
inline std::optional<int> descriptorNamed(std::string_view path) {
    if (path == "/dev/stdin") {
        return 0;
    }
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    const std::string ownProcess = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (path.substr(0, folder.size()) != folder) {
            continue;
        }
        const std::string_view number = path.substr(folder.size());
        int descriptor = -1;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), descriptor);
        if (error == std::errc() && end == number.data() + number.size() && !number.empty() &&
            (number == "0" || number.front() != '0')) {
            return descriptor;
        }
    }
    return std::nullopt;
}

}  // namespace tally
