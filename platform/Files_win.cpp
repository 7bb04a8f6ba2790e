// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <cerrno>

#include "Files.h"
#include "WideText.h"

namespace tally {

// Opens files for reading by their wide names, counts the bytes after a stream's position and
// gives the line break.
std::FILE* openForReading(const std::string& path) {
    const std::wstring name = wideOf(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A missing file gives INVALID_FILE_ATTRIBUTES, which has every bit set and would pass for a
    // folder without the first test.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return nullptr;
    }
    return _wfopen(name.c_str(), L"rb");
}

std::size_t bytesLeft(std::FILE* file) {
    struct _stat64 status {};
    // The 64-bit calls are needed past 2 GiB, as long has 32 bits here.
    const __int64 position = _ftelli64(file);
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFREG) == 0 || position < 0 ||
        status.st_size <= position) {
        return 0;
    }
    return static_cast<std::size_t>(status.st_size - position);
}

std::string_view systemLineBreak() noexcept { return "\r\n"; }

}  // namespace tally
