// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tally {

// Raised when the output cannot be opened or written; the message names the target and the
// system's reason.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string& what, bool brokenPipe)
        : std::runtime_error(what), brokenPipe_(brokenPipe) {}

    // The reader went away (`| head`): it has all it wanted.
    bool brokenPipe() const { return brokenPipe_; }

private:
    bool brokenPipe_;
};

// Where a program's output goes: standard output, or a file saved as a careful editor saves
// one. A regular file is written beside its target and takes its place only at commit(), so
// until then the old contents stay as they were, and an output that is never committed (also
// one whose program is killed) leaves nothing behind. A link stays a link and its target gets
// the output; anything that is not a regular file (a pipe, a device) is written in place.
class OutputFile {
public:
    static OutputFile standardOutput();
    // Checks everything that can be known before the writing: a folder, a file or a folder the
    // user may not write raise WriteError here.
    static OutputFile replacing(const std::string& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile();

    void write(std::string_view bytes);
    // Puts the output in its place; what a failure left behind is removed.
    void commit();

private:
    // The system's handle and names, in the system's own file.
    struct State;
    explicit OutputFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tally
