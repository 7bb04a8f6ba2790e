// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>

#include "Files.h"
#include "WideText.h"

namespace tally {

std::FILE* openForReading(const std::string& path) {
    const std::wstring name = wideOf(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return nullptr;
    }
    return _wfopen(name.c_str(), L"rb");
}

}  // namespace tally
