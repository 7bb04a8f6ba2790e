// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's half of OutputFile, for OutputFile.cpp alone: each system's file only finds out
// and does; what is refused, when a temporary goes and what the user reads are decided there.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tally::outputsystem {

#ifdef _WIN32
using Handle = void*;
#else
using Handle = int;
#endif

// Why a call failed, in the system's own words.
struct Failure {
    std::string reason;
    // The reader of a pipe went away (`| head`): it has all it wanted.
    bool brokenPipe = false;
};

template <class T>
using Result = std::variant<T, Failure>;

// What a path names, as far as writing it goes.
struct Target {
    enum class Kind {
        Missing,   // nothing yet: a new file
        Folder,    // a folder, which cannot be written
        Stream,    // a stream this process was given, open on `stream`
        Device,    // not a regular file (a pipe, a device): written in place as it is
        Fixed,     // a regular file that cannot be replaced by another: written in place, anew
        Replaced,  // a regular file that a new one can replace
    };
    Kind kind = Kind::Missing;
    std::string path;  // the file itself, links followed
    Handle stream{};
};

// An output open for writing.
struct OpenFile {
    Handle handle{};
    bool owned = false;  // opened here, so closed here: not a stream the process was given
    // A temporary beside `target` that takes its place at the commit; `target` is empty where
    // the output is written in place.
    std::string target;
    std::string temporary;  // its name, where it has one before the commit
    bool pending = false;   // a temporary not yet committed
};

// A failure here is a target refused before the run: one the user may not write, or one that
// could not be put in place at its end.
Result<Target> examine(const std::string& path);
Handle standardOutput();
Result<OpenFile> openInPlace(const Target& target);
// A new file beside `target`, which takes the old file's owner, permissions and attributes where
// `existing`; nothing is left of it should the program end before commit().
Result<OpenFile> openTemporary(const Target& target, bool existing);
std::optional<Failure> writeAll(Handle handle, std::string_view bytes);
// Makes the temporary's text durable and puts it in the target's place.
std::optional<Failure> commit(OpenFile& file);
// Closes the file; a temporary not committed goes with it.
void close(OpenFile& file) noexcept;

}  // namespace tally::outputsystem
