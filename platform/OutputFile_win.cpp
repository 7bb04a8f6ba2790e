// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <optional>
#include <string>

#include "OutputFileSystem.h"
#include "WideText.h"

namespace tally::outputsystem {
namespace {

// The system's own words for `error`.
std::string reasonOf(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = text != nullptr ? utf8Of(text) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason;
}

Failure failureOf(DWORD error) {
    // A pipe whose reader went away (`| more` closed early) has all it wanted. Windows says
    // ERROR_NO_DATA; wine, ERROR_PIPE_NOT_CONNECTED.
    return {reasonOf(error), error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
                                 error == ERROR_PIPE_NOT_CONNECTED};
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

HANDLE openForWriting(const std::string& path, DWORD disposition = OPEN_EXISTING) {
    return CreateFileW(wideOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Why the user may not add a file to `folder` (what a temporary beside the target needs).
std::optional<Failure> folderDenied(const std::string& folder) {
    const HANDLE opened = CreateFileW(wideOf(folder).c_str(), FILE_ADD_FILE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return failureOf(GetLastError());
    }
    CloseHandle(opened);
    return std::nullopt;
}

}  // namespace

Result<Target> examine(const std::string& path) {
    Target target;
    target.path = path;  // a link is followed by the system's calls themselves
    target.folder = utf8Of(folderOf(wideOf(path)));
    const DWORD attributes = GetFileAttributesW(wideOf(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        target.kind = Target::Kind::Folder;
        return target;
    }
    // Opening it tells a device (NUL, CON, a pipe) from a file, and whether it may be written
    // (a read-only file, or one whose permissions deny it, may not).
    const HANDLE existing = openForWriting(path);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            target.kind = Target::Kind::Missing;
        } else {
            target.kind = Target::Kind::Regular;
            target.fileDenied = failureOf(error);
        }
        target.folderDenied = folderDenied(target.folder);
        return target;
    }
    target.kind =
        GetFileType(existing) == FILE_TYPE_DISK ? Target::Kind::Regular : Target::Kind::Device;
    CloseHandle(existing);
    if (target.kind == Target::Kind::Regular) {
        // The read-only attribute, which a replacement would otherwise lose (and an
        // administrator's handle ignores), denies the file as opening it for writing does.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            target.fileDenied = failureOf(ERROR_ACCESS_DENIED);
        }
        target.folderDenied = folderDenied(target.folder);
    }
    return target;
}

Handle standardOutput() { return GetStdHandle(STD_OUTPUT_HANDLE); }

Result<OpenFile> openInPlace(const Target& target, Opening opening) {
    OpenFile file;
    file.handle = openForWriting(target.path,
                                 opening == Opening::Truncate ? TRUNCATE_EXISTING : OPEN_EXISTING);
    if (file.handle == INVALID_HANDLE_VALUE) {
        return failureOf(GetLastError());
    }
    file.owned = true;
    if (opening == Opening::Append && !SetFilePointerEx(file.handle, {}, nullptr, FILE_END)) {
        const Failure failure = failureOf(GetLastError());
        close(file);
        return failure;
    }
    return file;
}

Result<OpenFile> openTemporary(const Target& target) {
    const std::wstring name = wideOf(target.path);
    const std::wstring base = folderOf(name) + L"\\." + baseNameOf(name) + L".";
    OpenFile file;
    file.target = target.path;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary =
            base + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
        file.handle = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.handle != INVALID_HANDLE_VALUE) {
            file.temporary = utf8Of(temporary);
            file.owned = true;
            file.pending = true;
            if (!deleteOnClose(file.handle, true)) {
                const Failure failure = failureOf(GetLastError());
                close(file);
                return failure;
            }
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    return failureOf(GetLastError());
}

// ReplaceFileW carries the old file's attributes and permissions over at the commit.
std::optional<Failure> keepWhatTheFileHad(const OpenFile& /*file*/, const Target& /*target*/) {
    return std::nullopt;
}

std::optional<Failure> writeAll(Handle handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30u));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            return failureOf(GetLastError());
        }
        bytes.remove_prefix(written);
    }
    return std::nullopt;
}

std::optional<Failure> commit(OpenFile& file) {
    if (!FlushFileBuffers(file.handle) || !deleteOnClose(file.handle, false)) {
        return failureOf(GetLastError());
    }
    CloseHandle(file.handle);
    file.handle = INVALID_HANDLE_VALUE;
    // ReplaceFileW keeps the old file's attributes and permissions; a new name is a move.
    const std::wstring target = wideOf(file.target);
    const std::wstring temporary = wideOf(file.temporary);
    if (!ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr) &&
        !MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return failureOf(GetLastError());
    }
    file.pending = false;
    return std::nullopt;
}

std::optional<Failure> close(OpenFile& file) noexcept {
    std::optional<Failure> left;
    if (file.owned && file.handle != INVALID_HANDLE_VALUE) {
        CloseHandle(file.handle);  // deletes a temporary still marked so
    } else if (file.pending && !DeleteFileW(wideOf(file.temporary).c_str()) &&
               GetLastError() != ERROR_FILE_NOT_FOUND) {
        left = failureOf(GetLastError());  // a commit closed it, then failed
    }
    file.handle = INVALID_HANDLE_VALUE;
    file.owned = false;
    file.pending = false;
    return left;
}

}  // namespace tally::outputsystem
