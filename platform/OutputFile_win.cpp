// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <utility>

#include "OutputFile.h"
#include "WideText.h"

namespace tally {
namespace {

// The reasons a script most often meets, in the words the Linux build uses, so that messages are
// the same on both; the system's own text for the rest.
std::string reasonOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return "Permission denied";
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "No such file or directory";
        case ERROR_DIRECTORY:
            return "Is a directory";
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return "Broken pipe";
        default:
            break;
    }
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = text != nullptr ? utf8Of(text) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason;
}

[[noreturn]] void fail(const std::string& shown, DWORD error) {
    const std::string target = shown.empty() ? "write error" : "cannot write '" + shown + "'";
    // A pipe whose reader went away (`| more` closed early) has all it wanted. Windows says
    // ERROR_NO_DATA; wine, ERROR_PIPE_NOT_CONNECTED.
    throw WriteError(target + ": " + reasonOf(error), error == ERROR_NO_DATA ||
                                                          error == ERROR_BROKEN_PIPE ||
                                                          error == ERROR_PIPE_NOT_CONNECTED);
}

std::wstring folderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring baseNameOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Whether closing `file` deletes it: set from the temporary's creation, so that whatever ends the
// program (Ctrl+C, "End task", a crash) leaves no temporary behind; cleared only to commit.
bool deleteOnClose(HANDLE file, bool on) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = on ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose) != 0;
}

}  // namespace

struct OutputFile::State {
    HANDLE file = INVALID_HANDLE_VALUE;
    bool ownsFile = true;
    std::string shown;       // as the user named it; empty for standard output
    std::wstring target;     // the file to replace; empty where the output is written in place
    std::wstring temporary;  // the temporary beside the target, while there is one

    // A temporary not committed is deleted as its handle closes.
    ~State() {
        if (ownsFile && file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }

    void openTemporary() {
        const std::wstring base = folderOf(target) + L"\\." + baseNameOf(target) + L".";
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            temporary = base + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(attempt);
            file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                if (!deleteOnClose(file, true)) {
                    const DWORD error = GetLastError();
                    CloseHandle(file);
                    DeleteFileW(temporary.c_str());
                    file = INVALID_HANDLE_VALUE;
                    temporary.clear();
                    fail(shown, error);
                }
                return;
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                break;
            }
        }
        const DWORD error = GetLastError();
        temporary.clear();
        fail(shown, error);
    }
};

OutputFile::OutputFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
OutputFile::OutputFile(OutputFile&& other) noexcept = default;
OutputFile::~OutputFile() = default;

OutputFile OutputFile::standardOutput() {
    auto state = std::make_unique<State>();
    state->file = GetStdHandle(STD_OUTPUT_HANDLE);
    state->ownsFile = false;
    return OutputFile(std::move(state));
}

OutputFile OutputFile::replacing(const std::string& path) {
    auto state = std::make_unique<State>();
    state->shown = path;
    const std::wstring name = wideOf(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        fail(path, ERROR_DIRECTORY);
    }
    // Opening it tells a device (NUL, CON, a pipe) from a file, and whether it may be written.
    const HANDLE existing = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            fail(path, error);
        }
    } else if (GetFileType(existing) != FILE_TYPE_DISK) {
        state->file = existing;
        return OutputFile(std::move(state));
    } else {
        CloseHandle(existing);
    }
    // A link is followed by the system's calls themselves, so the file it names is replaced.
    state->target = name;
    state->openTemporary();
    return OutputFile(std::move(state));
}

void OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30u));
        DWORD written = 0;
        if (!WriteFile(state_->file, bytes.data(), chunk, &written, nullptr)) {
            fail(state_->shown, GetLastError());
        }
        bytes.remove_prefix(written);
    }
}

void OutputFile::commit() {
    State& state = *state_;
    if (state.target.empty()) {
        return;
    }
    if (!FlushFileBuffers(state.file) || !deleteOnClose(state.file, false)) {
        fail(state.shown, GetLastError());
    }
    CloseHandle(state.file);
    state.file = INVALID_HANDLE_VALUE;
    // ReplaceFileW keeps the old file's attributes and permissions; a new name is a move.
    const bool replaced =
        ReplaceFileW(state.target.c_str(), state.temporary.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
        MoveFileExW(state.temporary.c_str(), state.target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        const DWORD error = GetLastError();
        DeleteFileW(state.temporary.c_str());
        state.temporary.clear();
        fail(state.shown, error);
    }
    state.temporary.clear();
}

}  // namespace tally
