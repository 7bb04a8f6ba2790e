// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's half of OutputFile, for OutputFile.cpp and its tests: each system's file only
// finds out facts and does what it is told; what is refused, when a temporary goes and what the
// user reads are decided in OutputFile.cpp, from the facts alone.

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
    // What of the replaced file's own could not be given to the temporary, if that failed.
    enum class Lost { Nothing, AttributeList, InheritedAttribute, Attribute, Permissions };

    std::string reason;
    // The reader of a pipe went away (`| head`): it has all it wanted.
    bool brokenPipe = false;
    Lost lost = Lost::Nothing;
    std::string attribute{};  // the extended attribute, for Lost::*Attribute
};

template <class T>
using Result = std::variant<T, Failure>;

// What a path names, as far as writing it goes: facts only, each system reporting those it has.
struct Target {
    enum class Kind {
        Missing,  // nothing yet: a new file
        Folder,
        Stream,  // a stream this process was given, open on `stream`
        Device,  // not a regular file: a pipe, a console, a device
        Regular,
    };
    Kind kind = Kind::Missing;
    std::string path;    // the file itself, links followed
    std::string folder;  // the folder that holds it
    Handle stream{};
    bool streamWritable = true;  // a Stream that is open for writing

    // A regular file:
    bool appendOnly = false;
    bool immutable = false;
    std::optional<Failure> fileDenied;  // why the user may not write it
    bool sharedFile = false;            // reached through another process's descriptor
    bool renamable = true;       // a new file may take its place (not a mount point, /proc, ...)
    bool stickyForbids = false;  // a sticky folder keeps it from all but its owners

    // Its folder:
    bool folderAppendOnly = false;
    bool folderImmutable = false;
    std::optional<Failure> folderDenied;  // why the user may not add or remove names there
};

// How a file written in place is opened.
enum class Opening {
    AsItIs,    // a pipe or a device
    Truncate,  // a regular file, written anew as the shell's `>` writes it
    Append,    // a file another process has open, after what it holds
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

// A failure here is a path that could not be looked at (a loop of links, a folder that cannot
// be searched).
Result<Target> examine(const std::string& path);
Handle standardOutput();
Result<OpenFile> openInPlace(const Target& target, Opening opening);
// A new file beside `target`, with 0666 less the umask; nothing is left of it should the program
// end before commit().
Result<OpenFile> openTemporary(const Target& target);
// Gives the temporary what the file it replaces had: its owner where the process may set it, its
// permissions and its attributes (or, where the system's replacement carries them, nothing).
std::optional<Failure> keepWhatTheFileHad(const OpenFile& file, const Target& target);
std::optional<Failure> writeAll(Handle handle, std::string_view bytes);
// Makes the temporary's text durable and puts it in the target's place.
std::optional<Failure> commit(OpenFile& file);
// Closes the file; a temporary not committed goes with it. A failure is a temporary that could
// not be removed.
std::optional<Failure> close(OpenFile& file) noexcept;

}  // namespace tally::outputsystem
