// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "StandardStreams.h"

namespace tally {

void prepareStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // Opened the wrong way round: the lowest free number is this one, and every read
            // or write on it fails with "Bad file descriptor", as on a closed stream.
            open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        }
    }
    // A write past the file size limit (`ulimit -f`) then fails with "File too large", which
    // the program reports, instead of ending it with no word and the output half made.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tally
