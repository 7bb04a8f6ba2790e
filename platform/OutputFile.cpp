// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include <utility>

#include "Files.h"
#include "OutputFileSystem.h"
#include "OutputPolicy.h"

namespace tally {

namespace os = outputsystem;

namespace outputsystem {
namespace {

Plan refuse(std::string reason) {
    return {Plan::Action::Refuse, Opening::AsItIs, Failure{std::move(reason)}};
}
Plan refuse(const Failure& failure) { return {Plan::Action::Refuse, Opening::AsItIs, failure}; }
Plan inPlace(Opening opening) { return {Plan::Action::InPlace, opening, std::nullopt}; }

// A new file can take this one's place only where the system lets a name be swapped in the
// folder: not a mount point, not in a folder the user may not change, not past a sticky bit.
bool replaceable(const Target& target) {
    return target.renamable && !target.stickyForbids && !target.folderDenied &&
           !target.folderImmutable && !target.folderAppendOnly;
}

}  // namespace

// Every refusal happens here, before the run, so that a run that could only fail at its end
// does not start. Where a file cannot be replaced but the user may write it, it is written in
// place, as the shell's `>` would write it: the old text is then gone once the run starts.
Plan planFor(const Target& target) {
    using Kind = Target::Kind;
    const bool file = target.kind == Kind::Regular;
    const std::string folder = "its folder '" + target.folder + "' is ";
    // clang-format off
    if (target.kind == Kind::Folder)            return refuse("Is a directory");
    if (target.kind == Kind::Stream)            return target.streamWritable
                                                    ? Plan{Plan::Action::Stream, Opening::AsItIs, {}}
                                                    : refuse("Bad file descriptor");
    if (target.kind == Kind::Device)            return inPlace(Opening::AsItIs);
    if (file && target.immutable)               return refuse("the file is immutable");
    if (file && target.appendOnly)              return refuse("the file is append-only");
    if (file && target.fileDenied)              return refuse(*target.fileDenied);
    if (file && target.sharedFile)              return inPlace(Opening::Append);
    if (file && !replaceable(target))           return inPlace(Opening::Truncate);
    if (!file && target.folderImmutable)        return refuse(folder + "immutable");
    if (!file && target.folderAppendOnly)       return refuse(folder + "append-only");
    if (!file && target.folderDenied)           return refuse(*target.folderDenied);
    return {Plan::Action::Temporary, Opening::AsItIs, {}};
    // clang-format on
}

}  // namespace outputsystem

namespace {

// What the file had that its replacement could not be given, as the user reads it.
std::string lostPart(const os::Failure& failure) {
    using Lost = os::Failure::Lost;
    switch (failure.lost) {
        case Lost::Nothing:
            return "";
        case Lost::AttributeList:
            return "cannot read its extended attributes: ";
        case Lost::InheritedAttribute:
            return "cannot drop the extended attribute '" + failure.attribute + "': ";
        case Lost::Attribute:
            return "cannot keep its extended attribute '" + failure.attribute + "': ";
        case Lost::Permissions:
            return "cannot keep its permissions: ";
    }
    return "";
}

[[noreturn]] void fail(const std::string& shown, const os::Failure& failure) {
    const std::string target = shown.empty() ? "write error" : "cannot write '" + shown + "'";
    throw WriteError(target + ": " + lostPart(failure) + failure.reason, failure.brokenPipe);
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
    // An output never committed leaves nothing behind; a temporary that could not be removed
    // can only be left, as the message of the failure that ended the run says.
    ~State() { os::close(file); }

    // What a failure left behind goes before the user reads of it.
    [[noreturn]] void failWith(os::Failure failure) {
        const std::string temporary = file.temporary;
        if (auto left = os::close(file)) {
            failure.reason +=
                "; its temporary '" + temporary + "' could not be removed: " + left->reason;
        }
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

OutputFile OutputFile::replacing(const std::string& path) {
    if (path == kStandardStreamName) {
        return standardOutput();
    }
    const os::Target target = succeeded(os::examine(path), path);
    const os::Plan plan = os::planFor(target);
    auto state = std::make_unique<State>();
    state->shown = path;
    switch (plan.action) {
        case os::Plan::Action::Refuse:
            fail(path, *plan.refusal);
        case os::Plan::Action::Stream:
            state->file.handle = target.stream;
            state->file.owned = false;
            break;
        case os::Plan::Action::InPlace:
            state->file = succeeded(os::openInPlace(target, plan.opening), path);
            break;
        case os::Plan::Action::Temporary:
            state->file = succeeded(os::openTemporary(target), path);
            if (target.kind != os::Target::Kind::Regular) {
                break;
            }
            if (auto failure = os::keepWhatTheFileHad(state->file, target)) {
                state->failWith(*failure);
            }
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
