// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kPipeBytes = 1 << 20;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void fail(const std::string& what) { throw WriteError(what, errno); }

// The new file takes the old one's permissions, as an editor's save does.
void keepMode(int fd, const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) == 0) {
        fchmod(fd, old.st_mode & 07777);
    }
}

}  // namespace

WriteError::WriteError(const std::string& what, int error)
    : std::runtime_error(what + ": " + std::strerror(error)), error_(error) {}

OutputTarget OutputTarget::standardOutput() {
    // A pipe holds 64 KiB by default, so every chunk of the run would wait for the reader; a
    // larger pipe lets the run go on making the next one meanwhile. Only a hint: it fails on
    // anything but a pipe, and past the system's limit.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
    return {STDOUT_FILENO, {}, {}};
}

OutputTarget OutputTarget::file(const std::string& path) {
    const std::string folder = folderOf(path);
    // An unnamed file in the same folder: nothing to clean up after an error or a kill.
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    std::string temporary;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, removed again unless committed.
        temporary = path + ".XXXXXX";
        fd = mkostemp(temporary.data(), O_CLOEXEC);
    }
    if (fd < 0) {
        fail("cannot write '" + path + "'");
    }
    keepMode(fd, path);
    return {fd, path, temporary};
}

OutputTarget::OutputTarget(int fd, std::string path, std::string temporary)
    : fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)) {}

OutputTarget::OutputTarget(OutputTarget&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)) {}

OutputTarget::~OutputTarget() {
    if (!path_.empty() && fd_ >= 0) {
        close(fd_);
        if (!temporary_.empty()) {
            unlink(temporary_.c_str());
        }
    }
}

void OutputTarget::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write error");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputTarget::commit() {
    if (path_.empty()) {
        return;
    }
    if (fsync(fd_) != 0) {
        fail("cannot write '" + path_ + "'");
    }
    if (temporary_.empty()) {
        // An unnamed file is linked in under a temporary name, then renamed over the target:
        // a link cannot replace a file that exists.
        temporary_ = path_ + ".XXXXXX";
        const int placeholder = mkostemp(temporary_.data(), O_CLOEXEC);
        if (placeholder < 0) {
            temporary_.clear();
            fail("cannot write '" + path_ + "'");
        }
        close(placeholder);
        unlink(temporary_.c_str());
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            temporary_.clear();
            fail("cannot write '" + path_ + "'");
        }
    }
    if (rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail("cannot write '" + path_ + "'");
    }
    temporary_.clear();
}
