// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Raised when writing fails; the message carries the system's reason.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string& what, int error);
    int error() const { return error_; }

private:
    int error_;
};

// Where the output goes: standard output, or a file that is replaced only by commit(). Until
// then the file's old contents stay as they were; an output that is never committed, also one
// whose program is killed, leaves nothing behind.
class OutputTarget {
public:
    static OutputTarget standardOutput();
    static OutputTarget file(const std::string& path);

    OutputTarget(OutputTarget&& other) noexcept;
    OutputTarget& operator=(OutputTarget&&) = delete;
    ~OutputTarget();

    void write(std::string_view bytes);
    void commit();

private:
    OutputTarget(int fd, std::string path, std::string temporary);

    int fd_;
    std::string path_;
    // Empty for an unnamed file, which the system removes by itself when it is not linked in.
    std::string temporary_;
};
