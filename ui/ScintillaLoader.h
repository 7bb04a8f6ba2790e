// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace tally {

// The editor's interface methods use the system's standard calling convention on Windows.
#ifdef _WIN32
#define SCINTILLA_METHOD __stdcall
#else
#define SCINTILLA_METHOD
#endif

// The interface of the document loader that the pane's SCI_CREATELOADER returns, declared from
// the editor component's documented interface: the headers of the Qt binding do not carry it.
// The order of the methods is the object's layout and must not change.
class ScintillaLoader {
public:
    virtual int SCINTILLA_METHOD Release() = 0;
    // Returns one of the pane's SC_STATUS_* codes.
    virtual int SCINTILLA_METHOD AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* SCINTILLA_METHOD ConvertToDocument() = 0;

protected:
    ~ScintillaLoader() = default;
};

}  // namespace tally
