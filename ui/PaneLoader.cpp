// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneLoader.h"

#include <new>

#include "HugePageScope.h"
#include "ScintillaLoader.h"
#include "TMemo.h"

namespace {

// Room beyond the text: an insertion that fills the room exactly, and the first edits after the
// fill, would make the editor grow the document and copy it whole.
constexpr std::size_t kEditRoom = std::size_t{64} << 10u;

}  // namespace

PaneLoader::PaneLoader(TMemo& pane, std::size_t expectedBytes) : pane_(pane) {
    pane_.clearDocument();
    const HugePageScope scope;
    // The pane has no styling, so the document keeps no style byte beside each text byte.
    const long document = pane_.SendScintilla(
        TMemo::SCI_CREATELOADER, static_cast<unsigned long>(expectedBytes + kEditRoom),
        static_cast<long>(TMemo::SC_DOCUMENTOPTION_STYLES_NONE));
    loader_ = reinterpret_cast<ScintillaLoader*>(document);  // NOLINT(performance-no-int-to-ptr)
    if (loader_ == nullptr) {
        throw std::bad_alloc();
    }
}

// The loader's real type is the editor's own class, which only shares this interface's layout,
// so UBSan's check of the dynamic type is left out where the loader is called.
#define CALLS_EDITOR_INTERFACE __attribute__((no_sanitize("vptr")))

PaneLoader::~PaneLoader() { release(); }

CALLS_EDITOR_INTERFACE void PaneLoader::add(std::string_view bytes) {
    if (loader_ == nullptr) {
        throw std::bad_alloc();
    }
    const HugePageScope scope;  // for the line index, which grows as the text comes
    // A document that failed half-way through an insertion is not to be trusted, so it goes.
    if (loader_->AddData(bytes.data(), static_cast<std::ptrdiff_t>(bytes.size())) !=
        TMemo::SC_STATUS_OK) {
        release();
        throw std::bad_alloc();
    }
}

CALLS_EDITOR_INTERFACE void PaneLoader::finish() {
    if (loader_ != nullptr) {
        void* document = loader_->ConvertToDocument();
        loader_ = nullptr;
        pane_.showDocument(document);
    }
}

CALLS_EDITOR_INTERFACE void PaneLoader::release() noexcept {
    if (loader_ != nullptr) {
        loader_->Release();
        loader_ = nullptr;
    }
}
