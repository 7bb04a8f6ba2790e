// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

class ScintillaLoader;
class TMemo;

// Fills a pane with a new text a chunk at a time: the text goes into a document that is not on
// the screen yet, so nothing is copied twice or announced to listeners, and the pane shows it in
// one step at finish(). The pane is emptied first, so its old text is freed before the new one
// is made, and the new document's large blocks are asked for in huge pages (HugePageScope).
class PaneLoader {
public:
    // `expectedBytes` lets the document allocate once; it may be more than is added.
    PaneLoader(TMemo& pane, std::size_t expectedBytes);
    ~PaneLoader();
    PaneLoader(const PaneLoader&) = delete;
    PaneLoader& operator=(const PaneLoader&) = delete;

    // Raises std::bad_alloc when the document cannot take the bytes; it is then dropped, and the
    // pane stays empty.
    void add(std::string_view bytes);

    // Shows what was added. Does nothing after a failed add().
    void finish();

private:
    void release() noexcept;

    TMemo& pane_;
    ScintillaLoader* loader_ = nullptr;
};
