// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "DescriptorNames_linux.h"
#include "Files.h"

namespace tally {

// A folder opens here, and reading it fails with EISDIR. A path that names a descriptor is read
// through it, so a closed standard input fails as it should instead of reading the placeholder
// that keeps its number.
std::FILE* openForReading(const std::string& path) {
    if (const auto descriptor = descriptorNamed(path)) {
        const int flags = fcntl(*descriptor, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_WRONLY) {
            errno = EBADF;
            return nullptr;
        }
        const int copy = fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
        std::FILE* file = copy >= 0 ? fdopen(copy, "rb") : nullptr;
        if (file == nullptr && copy >= 0) {
            const int error = errno;
            close(copy);
            errno = error;
        }
        return file;
    }
    return std::fopen(path.c_str(), "rb");
}

std::size_t bytesLeft(std::FILE* file) {
    struct stat status {};
    const off_t position = ftello(file);
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || position < 0 ||
        status.st_size <= position) {
        return 0;
    }
    return static_cast<std::size_t>(status.st_size - position);
}

std::string_view systemLineBreak() noexcept { return "\n"; }

}  // namespace tally
