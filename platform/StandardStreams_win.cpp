// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "StandardStreams.h"

namespace tally {

// Text mode would turn every LF into CR LF: the bytes are the program's own, as on Linux.
void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace tally
