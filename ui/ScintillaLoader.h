// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "CallingConvention.h"

namespace tally {

// The interface of the document loader that the pane's SCI_CREATELOADER returns, declared from
// the editor component's documented interface: the headers of the Qt binding do not carry it.
// The order of the methods is the object's layout and must not change.
class ScintillaLoader {
public:
    virtual int TALLY_SYSTEM_CALL Release() = 0;
    // Returns one of the pane's SC_STATUS_* codes.
    virtual int TALLY_SYSTEM_CALL AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* TALLY_SYSTEM_CALL ConvertToDocument() = 0;

protected:
    ~ScintillaLoader() = default;
};

}  // namespace tally
