// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include <utility>

#include "OutputFileSystem.h"

namespace tally {
namespace {

namespace os = outputsystem;

[[noreturn]] void fail(const std::string& shown, const os::Failure& failure) {
    const std::string target = shown.empty() ? "write error" : "cannot write '" + shown + "'";
    throw WriteError(target + ": " + failure.reason, failure.brokenPipe);
}

template <class T>
T succeeded(os::Result<T> result, const std::string& shown) {
    if (auto* failure = std::get_if<os::Failure>(&result)) {
        fail(shown, *failure);
    }
    return std::get<T>(std::move(result));
}

}  // namespace

struct OutputFile::State {
    std::string shown;  // as the user named it; empty for standard output
    os::OpenFile file;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // An output never committed leaves nothing behind.
    ~State() { os::close(file); }

    // What a failure left behind goes before the user reads of it.
    [[noreturn]] void failWith(const os::Failure& failure) {
        os::close(file);
        fail(shown, failure);
    }
};

OutputFile::OutputFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
OutputFile::OutputFile(OutputFile&& other) noexcept = default;
OutputFile::~OutputFile() = default;

OutputFile OutputFile::standardOutput() {
    auto state = std::make_unique<State>();
    state->file.handle = os::standardOutput();
    state->file.owned = false;
    return OutputFile(std::move(state));
}

// Everything that can be known before the run is checked here, so that a run that could only
// fail at its end does not start.
OutputFile OutputFile::replacing(const std::string& path) {
    if (path == "-") {
        return standardOutput();
    }
    const os::Target target = succeeded(os::examine(path), path);
    auto state = std::make_unique<State>();
    state->shown = path;
    switch (target.kind) {
        case os::Target::Kind::Folder:
            fail(path, {"Is a directory"});
        case os::Target::Kind::Stream:
            state->file.handle = target.stream;
            state->file.owned = false;
            break;
        case os::Target::Kind::Device:
        case os::Target::Kind::Fixed:
            state->file = succeeded(os::openInPlace(target), path);
            break;
        case os::Target::Kind::Missing:
        case os::Target::Kind::Replaced:
            state->file = succeeded(
                os::openTemporary(target, target.kind == os::Target::Kind::Replaced), path);
            break;
    }
    return OutputFile(std::move(state));
}

void OutputFile::write(std::string_view bytes) {
    if (auto failure = os::writeAll(state_->file.handle, bytes)) {
        state_->failWith(*failure);
    }
}

void OutputFile::commit() {
    if (!state_->file.pending) {
        return;
    }
    if (auto failure = os::commit(state_->file)) {
        state_->failWith(*failure);
    }
}

}  // namespace tally
