// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>

#include "OutputFile.h"

namespace tally {
namespace {

constexpr int kPipeBytes = 1 << 20;
constexpr int kMostLinks = 40;

[[noreturn]] void fail(const std::string& shown, int error) {
    const std::string target = shown.empty() ? "write error" : "cannot write '" + shown + "'";
    throw WriteError(target + ": " + std::strerror(error), error == EPIPE);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The named temporary that a signal must not leave behind. Only async-signal-safe calls touch
// it in the handler.
char pendingTemporary[PATH_MAX + 1];
volatile std::sig_atomic_t temporaryPending = 0;
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeTemporaryAndDie(int signal) {
    if (temporaryPending != 0) {
        unlink(pendingTemporary);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void rememberTemporary(const std::string& name) {
    if (name.size() > PATH_MAX) {
        return;
    }
    temporaryPending = 0;
    std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
    temporaryPending = 1;
    for (const int signal : kCleanedSignals) {
        // A signal the program was started with ignored (nohup, a background job) stays so.
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removeTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

void forgetTemporary() { temporaryPending = 0; }

// A hidden name beside `target`, made and opened; -1 with errno when that fails.
int makeNamedTemporary(const std::string& target, std::string& name) {
    name = folderOf(target) + "/." + baseNameOf(target) + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        rememberTemporary(name);
    }
    return fd;
}

// An unnamed file needs /proc to be linked in at the end; without it the run would fail only
// after all of it was written.
bool unnamedFilesUsable() { return access("/proc/self/fd", X_OK) == 0; }

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

struct Resolved {
    std::string path;
    // The path leads through /proc or /dev/fd to a file the process already has open.
    bool openFile = false;
};

// Follows `path` through its links to the file they name, as a save must: the link stays.
Resolved resolveLinks(const std::string& shown) {
    Resolved resolved{shown};
    for (int links = 0;; ++links) {
        struct stat status {};
        if (lstat(resolved.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return resolved;
        }
        if (links == kMostLinks) {
            fail(shown, ELOOP);
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t size = readlink(resolved.path.c_str(), target.data(), target.size());
        if (size < 0) {
            fail(shown, errno);
        }
        target.resize(static_cast<std::size_t>(size));
        if (target.rfind("/proc/", 0) == 0 || target.rfind("/dev/fd/", 0) == 0) {
            resolved.openFile = true;
            return resolved;
        }
        resolved.path = target.front() == '/' ? target : folderOf(resolved.path) + "/" + target;
    }
}

// A file in a folder with the sticky bit can be replaced only by its owner or the folder's.
bool stickyForbids(const std::string& path, const struct stat& file) {
    struct stat folder {};
    const uid_t user = geteuid();
    return stat(folderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           user != 0 && file.st_uid != user && folder.st_uid != user;
}

}  // namespace

struct OutputFile::State {
    int fd = -1;
    bool ownsFd = true;
    std::string shown;      // as the user named it; empty for standard output
    std::string target;     // the file to replace; empty where the output is written in place
    std::string temporary;  // a named temporary beside the target, while there is one

    ~State() {
        if (ownsFd && fd >= 0) {
            close(fd);
        }
        dropTemporary();
    }

    void dropTemporary() noexcept {
        if (!temporary.empty()) {
            unlink(temporary.c_str());
            forgetTemporary();
            temporary.clear();
        }
    }

    [[noreturn]] void failWith(int error) {
        dropTemporary();
        fail(shown, error);
    }

    void openInPlace(int flags) {
        fd = open(shown.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags);
        if (fd < 0) {
            fail(shown, errno);
        }
    }

    void openTemporary() {
        // An unnamed file in the same folder: nothing to clean up after an error or a kill.
        if (unnamedFilesUsable()) {
            fd = open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
                return;
            }
        }
        fd = makeNamedTemporary(target, temporary);
        if (fd >= 0) {
            fchmod(fd, 0666 & ~currentUmask());
        }
    }

    // The new file takes the old one's permissions and, where the process may set it, its
    // owner, as an editor's save does.
    void keepOwnerAndMode(const struct stat& old) const {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        fchmod(fd, old.st_mode & 07777);
    }

    void linkUnnamed() {
        // A link cannot replace a file that exists: the unnamed file gets a hidden name first.
        const int placeholder = makeNamedTemporary(target, temporary);
        if (placeholder < 0) {
            failWith(errno);
        }
        close(placeholder);
        unlink(temporary.c_str());
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const int error = errno;
            forgetTemporary();
            temporary.clear();
            fail(shown, error);
        }
    }
};

OutputFile::OutputFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
OutputFile::OutputFile(OutputFile&& other) noexcept = default;
OutputFile::~OutputFile() = default;

OutputFile OutputFile::standardOutput() {
    // A pipe holds 64 KiB by default, so every chunk of the run would wait for the reader; a
    // larger pipe lets the run go on making the next one meanwhile. Only a hint: it fails on
    // anything but a pipe, and past the system's limit.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
    auto state = std::make_unique<State>();
    state->fd = STDOUT_FILENO;
    state->ownsFd = false;
    return OutputFile(std::move(state));
}

OutputFile OutputFile::replacing(const std::string& path) {
    auto state = std::make_unique<State>();
    state->shown = path;
    const Resolved resolved = resolveLinks(path);
    struct stat old {};
    const bool exists = stat(resolved.path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        fail(path, errno);
    }
    if (exists && S_ISDIR(old.st_mode)) {
        fail(path, EISDIR);
    }
    if (resolved.openFile || (exists && !S_ISREG(old.st_mode))) {
        state->openInPlace(S_ISREG(old.st_mode) ? O_APPEND : 0);
        return OutputFile(std::move(state));
    }
    // As the shell's `>` would: by the effective user.
    if (exists && faccessat(AT_FDCWD, resolved.path.c_str(), W_OK, AT_EACCESS) != 0) {
        fail(path, errno);
    }
    if (exists && stickyForbids(resolved.path, old)) {
        fail(path, EPERM);
    }
    state->target = resolved.path;
    state->openTemporary();
    if (state->fd < 0) {
        fail(path, errno);
    }
    if (exists) {
        state->keepOwnerAndMode(old);
    }
    return OutputFile(std::move(state));
}

void OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(state_->fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            state_->failWith(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputFile::commit() {
    State& state = *state_;
    if (state.target.empty()) {
        return;
    }
    if (fsync(state.fd) != 0) {
        state.failWith(errno);
    }
    if (state.temporary.empty()) {
        state.linkUnnamed();
    }
    if (rename(state.temporary.c_str(), state.target.c_str()) != 0) {
        state.failWith(errno);
    }
    forgetTemporary();
    state.temporary.clear();
}

}  // namespace tally
