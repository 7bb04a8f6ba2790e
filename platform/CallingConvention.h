// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TALLY_SYSTEM_CALL: the system's standard calling convention, which the interfaces of components
// declared for the system use: __stdcall on Windows, the compiler's own elsewhere.
#ifdef _WIN32
#define TALLY_SYSTEM_CALL __stdcall
#else
#define TALLY_SYSTEM_CALL
#endif
