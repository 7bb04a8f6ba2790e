// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "DescriptorNames_linux.h"
#include "OutputFileSystem.h"
#include "Utf8.h"

namespace tally::outputsystem {
namespace {

constexpr int kPipeBytes = 1 << 20;
constexpr int kMostLinks = 40;
constexpr int kMostNameTries = 100;

Failure failureOf(int error) { return {std::strerror(error), error == EPIPE}; }

Failure lostFailure(Failure::Lost lost, int error, const std::string& attribute = {}) {
    Failure failure = failureOf(error);
    failure.lost = lost;
    failure.attribute = attribute;
    return failure;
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

void removeTemporaryAndDie(int signal) {
    if (temporaryPending != 0) {
        unlink(pendingTemporary);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Every signal whose default action ends the program and that a handler can catch; SIGKILL
// cannot be caught, and SIGXFSZ is ignored from the start (a write past the limit fails).
std::vector<int> endingSignals() {
    std::vector<int> signals = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        signals.push_back(signal);
    }
    return signals;
}

void rememberTemporary(const std::string& name) {
    if (name.size() > PATH_MAX) {
        return;
    }
    temporaryPending = 0;
    std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
    temporaryPending = 1;
    for (const int signal : endingSignals()) {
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

// ".NAME.XXXXXX" beside `target`, with NAME cut where the whole would pass the folder's limit
// on a name (a 250-byte name is allowed, and its temporary must be too). The cut keeps whole
// UTF-8 characters.
std::string temporaryPattern(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string base = baseNameOf(target);
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t most = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    const std::size_t decoration = std::strlen("..XXXXXX");
    const std::size_t kept = wholeCharacters(base, most > decoration ? most - decoration : 0);
    return folder + "/." + base.substr(0, kept) + ".XXXXXX";
}

// Runs `make` (which gives a descriptor, or -1 with errno) with every signal held, and remembers
// the name it made: a signal in between would otherwise leave it behind.
template <typename Make>
int madeAndRemembered(const std::string& name, Make make) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const int result = make();
    const int error = errno;
    if (result >= 0) {
        rememberTemporary(name);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return result;
}

// A hidden name beside `target`, made and opened; -1 with errno when that fails.
int makeNamedTemporary(const std::string& target, std::string& name) {
    name = temporaryPattern(target);
    return madeAndRemembered(name, [&] { return mkostemp(name.data(), O_CLOEXEC); });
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
    // The path names one of this process's descriptors.
    std::optional<int> descriptor;
    // The path leads through /proc or /dev/fd to a file another process has open.
    bool openFile = false;
};

// Follows `path` through its links to the file they name, as a save must: the link stays.
Result<Resolved> resolveLinks(const std::string& shown) {
    Resolved resolved{shown, std::nullopt};
    for (int links = 0;; ++links) {
        resolved.descriptor = descriptorNamed(resolved.path);
        struct stat status {};
        if (resolved.descriptor || lstat(resolved.path.c_str(), &status) != 0 ||
            !S_ISLNK(status.st_mode)) {
            return resolved;
        }
        if (links == kMostLinks) {
            return failureOf(ELOOP);
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t size = readlink(resolved.path.c_str(), target.data(), target.size());
        if (size < 0) {
            return failureOf(errno);
        }
        target.resize(static_cast<std::size_t>(size));
        resolved.path = target.front() == '/' ? target : folderOf(resolved.path) + "/" + target;
        if (target.rfind("/proc/", 0) == 0 || target.rfind("/dev/fd/", 0) == 0) {
            resolved.descriptor = descriptorNamed(resolved.path);
            resolved.openFile = !resolved.descriptor;
            return resolved;
        }
    }
}

bool writable(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// Standard output or standard error when it is open on `file` for writing: the output then goes
// through it, at its position, as the shell's own redirection has it.
std::optional<int> streamOpenOn(const struct stat& file) {
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat open {};
        if (writable(descriptor) && fstat(descriptor, &open) == 0 && open.st_dev == file.st_dev &&
            open.st_ino == file.st_ino) {
            return descriptor;
        }
    }
    return std::nullopt;
}

// A file in a folder with the sticky bit can be replaced only by its owner or the folder's.
bool stickyForbids(const std::string& path, const struct stat& file) {
    struct stat folder {};
    const uid_t user = geteuid();
    return stat(folderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           user != 0 && file.st_uid != user && folder.st_uid != user;
}

std::uint64_t attributesOf(const std::string& path) {
    struct statx status {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &status) != 0) {
        return 0;
    }
    return status.stx_attributes & status.stx_attributes_mask;
}

// A file that cannot be replaced by another but only written into: the root of a mount (a file
// mounted over another, as a container's /etc/hosts), a file on another device than its folder,
// and the kernel's own files in /proc and /sys.
bool writtenInPlace(const std::string& path, const struct stat& file) {
    struct stat folder {};
    struct statfs system {};
    const std::string folderPath = folderOf(path);
    return (attributesOf(path) & STATX_ATTR_MOUNT_ROOT) != 0 ||
           (stat(folderPath.c_str(), &folder) == 0 && folder.st_dev != file.st_dev) ||
           (statfs(folderPath.c_str(), &system) == 0 &&
            (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC));
}

// The names of a file's extended attributes: `list` fills a buffer as listxattr does.
template <typename List>
std::optional<std::vector<std::string>> attributeNames(List list) {
    std::string names;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) {
                return std::vector<std::string>();
            }
            return std::nullopt;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = list(names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    std::vector<std::string> result;
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = names.find('\0', start);
        result.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// Labels the system keeps to itself (security.*, trusted.*) are carried only where the process
// may set them; the rest (user.*, the ACL) are the file's, and losing one would change who may
// do what with it.
bool mayBeLeft(const std::string& name) {
    return name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0;
}

// A file's extended attribute `name`, read whole.
std::optional<std::string> attributeOf(const std::string& path, const std::string& name) {
    std::string value;
    for (;;) {
        const ssize_t size = getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

// Gives the new file `fd` exactly the extended attributes of `old`, its ACL among them.
std::optional<Failure> keepAttributes(int fd, const std::string& old) {
    const auto kept = attributeNames(
        [&](char* list, std::size_t size) { return listxattr(old.c_str(), list, size); });
    const auto inherited =
        attributeNames([&](char* list, std::size_t size) { return flistxattr(fd, list, size); });
    if (!kept || !inherited) {
        return lostFailure(Failure::Lost::AttributeList, errno);
    }
    // What the new file took from its folder (a default ACL) but the old one lacks goes.
    for (const std::string& name : *inherited) {
        if (std::find(kept->begin(), kept->end(), name) == kept->end() &&
            fremovexattr(fd, name.c_str()) != 0 && !mayBeLeft(name)) {
            return lostFailure(Failure::Lost::InheritedAttribute, errno, name);
        }
    }
    for (const std::string& name : *kept) {
        const auto value = attributeOf(old, name);
        if ((!value || fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0) &&
            !mayBeLeft(name)) {
            return lostFailure(Failure::Lost::Attribute, errno, name);
        }
    }
    return std::nullopt;
}

// The new file takes the old one's owner where the process may set it, then its extended
// attributes (a change of owner drops some), then its mode, as an editor's save does.
std::optional<Failure> keepWhatTheFileHad(int fd, const std::string& old) {
    struct stat status {};
    if (stat(old.c_str(), &status) != 0) {
        return failureOf(errno);
    }
    if (fchown(fd, status.st_uid, status.st_gid) != 0) {
        [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), status.st_gid);
    }
    if (auto failure = keepAttributes(fd, old)) {
        return failure;
    }
    if (fchmod(fd, status.st_mode & 07777) != 0) {
        return lostFailure(Failure::Lost::Permissions, errno);
    }
    return std::nullopt;
}

// An unnamed file in the target's folder, where the system has them: nothing is left of it
// whatever ends the program. -1 with errno where there is none to be had.
int openUnnamed(const std::string& target) {
    // It needs /proc to be linked in at the end; without it the run would fail only after all
    // of it was written.
    if (!unnamedFilesUsable()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed temporary a hidden name beside the target (a link cannot replace a file): a
// fresh name each try, as mkostemp makes them, until one is free.
std::optional<Failure> nameUnnamed(OpenFile& file) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string self = "/proc/self/fd/" + std::to_string(file.handle);
    std::random_device random;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kMostNameTries; ++attempt) {
        std::string name = temporaryPattern(file.target);
        for (auto at = name.size() - std::strlen("XXXXXX"); at < name.size(); ++at) {
            name[at] = kLetters[letter(random)];
        }
        const int linked = madeAndRemembered(name, [&] {
            return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        });
        if (linked == 0) {
            file.temporary = name;
            return std::nullopt;
        }
        if (errno != EEXIST) {
            return failureOf(errno);
        }
    }
    return failureOf(EEXIST);
}

// Why the user may not do `access` (W_OK, X_OK) with `path`, as the shell's `>` would find out:
// by the effective user.
std::optional<Failure> denied(const std::string& path, int access) {
    if (faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0) {
        return std::nullopt;
    }
    return failureOf(errno);
}

void findFolderFacts(Target& target) {
    const std::uint64_t attributes = attributesOf(target.folder);
    target.folderAppendOnly = (attributes & STATX_ATTR_APPEND) != 0;
    target.folderImmutable = (attributes & STATX_ATTR_IMMUTABLE) != 0;
    target.folderDenied = denied(target.folder, W_OK | X_OK);
}

void findFileFacts(Target& target, const struct stat& file) {
    const std::uint64_t attributes = attributesOf(target.path);
    target.appendOnly = (attributes & STATX_ATTR_APPEND) != 0;
    target.immutable = (attributes & STATX_ATTR_IMMUTABLE) != 0;
    target.fileDenied = denied(target.path, W_OK);
    target.renamable = !writtenInPlace(target.path, file);
    target.stickyForbids = stickyForbids(target.path, file);
}

}  // namespace

Result<Target> examine(const std::string& path) {
    const auto links = resolveLinks(path);
    if (const auto* failure = std::get_if<Failure>(&links)) {
        return *failure;
    }
    const Resolved& resolved = std::get<Resolved>(links);
    Target target;
    target.path = resolved.path;
    target.folder = folderOf(resolved.path);
    if (resolved.descriptor) {
        // A closed stream is kept unusable under its number, so it shows as not open for writing.
        target.kind = Target::Kind::Stream;
        target.stream = *resolved.descriptor;
        target.streamWritable = writable(*resolved.descriptor);
        return target;
    }
    struct stat old {};
    if (stat(resolved.path.c_str(), &old) != 0) {
        if (errno != ENOENT) {
            return failureOf(errno);
        }
        target.kind = Target::Kind::Missing;
        findFolderFacts(target);
        return target;
    }
    if (S_ISDIR(old.st_mode)) {
        target.kind = Target::Kind::Folder;
    } else if (const auto stream = streamOpenOn(old)) {
        target.kind = Target::Kind::Stream;
        target.stream = *stream;
    } else if (!S_ISREG(old.st_mode)) {
        target.kind = Target::Kind::Device;
    } else {
        target.kind = Target::Kind::Regular;
        target.sharedFile = resolved.openFile;
        findFileFacts(target, old);
        findFolderFacts(target);
    }
    return target;
}

Handle standardOutput() {
    // A pipe holds 64 KiB by default, so every chunk of the run would wait for the reader; a
    // larger pipe lets the run go on making the next one meanwhile. Only a hint: it fails on
    // anything but a pipe, and past the system's limit.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
    return STDOUT_FILENO;
}

Result<OpenFile> openInPlace(const Target& target, Opening opening) {
    const int how = opening == Opening::Truncate ? O_TRUNC
                    : opening == Opening::Append ? O_APPEND
                                                 : 0;
    OpenFile file;
    file.handle = open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | how);
    if (file.handle < 0) {
        return failureOf(errno);
    }
    file.owned = true;
    return file;
}

Result<OpenFile> openTemporary(const Target& target) {
    OpenFile file;
    file.target = target.path;
    file.handle = openUnnamed(target.path);
    if (file.handle < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        file.handle = makeNamedTemporary(target.path, file.temporary);
        if (file.handle >= 0) {
            fchmod(file.handle, 0666 & ~currentUmask());
        }
    }
    if (file.handle < 0) {
        return failureOf(errno);
    }
    file.owned = true;
    file.pending = true;
    return file;
}

std::optional<Failure> keepWhatTheFileHad(const OpenFile& file, const Target& target) {
    return keepWhatTheFileHad(file.handle, target.path);
}

std::optional<Failure> writeAll(Handle handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failureOf(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

std::optional<Failure> commit(OpenFile& file) {
    if (fsync(file.handle) != 0) {
        return failureOf(errno);
    }
    if (file.temporary.empty()) {
        if (auto failure = nameUnnamed(file)) {
            return failure;
        }
    }
    if (rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        return failureOf(errno);
    }
    forgetTemporary();
    file.temporary.clear();
    file.pending = false;
    return std::nullopt;
}

std::optional<Failure> close(OpenFile& file) noexcept {
    if (file.owned) {
        ::close(file.handle);
    }
    file.handle = -1;
    file.owned = false;
    std::optional<Failure> left;
    if (file.pending && !file.temporary.empty()) {
        if (unlink(file.temporary.c_str()) != 0 && errno != ENOENT) {
            left = failureOf(errno);
        }
        forgetTemporary();
    }
    file.temporary.clear();
    file.pending = false;
    return left;
}

}  // namespace tally::outputsystem
