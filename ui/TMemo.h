// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tally {

// A plain multi-line text pane: no margins, no highlighting, no word wrap, no extras. Its text is
// read and written as UTF-8 bytes without a round trip through QString.
class TMemo : public QsciScintilla {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    // What filling a pane with `bytes` of text in `lines` lines costs the process at the peak.
    static std::uint64_t fillCost(std::uint64_t bytes, std::uint64_t lines);

    // A view of the pane's own buffer; valid until the pane's text next changes.
    std::string_view utf8Text();

    // A view of bytes [start, end) of the text, valid as utf8Text() is; unlike it, it does not
    // make the editor move its gap over the text after them.
    std::string_view utf8Range(std::intptr_t start, std::intptr_t end);

    // Replaces the whole text in one step and puts the caret at its end.
    void setUtf8Text(std::string_view text);

    // Copy, cut and paste that keep every byte: the editor's own stop at the first NUL byte.
    void copy() override;
    void cut() override;
    void paste() override;

    // Calls the editor directly, with arguments and result of a pointer's width: the binding's
    // own calls carry them in `long`, which is 32 bits on 64-bit Windows.
    std::intptr_t call(unsigned int message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // Tells of the last edit now, where it has not been told yet. Edits are told once the
    // editor is done with them: at the end of the event that made them, or soon after.
    void settleEdit();

signals:
    // A new document is on show: its text came in one step, with no edit notices.
    void documentShown();

    // Bytes [position, position + length) are about to go; they can still be read.
    void aboutToRemove(std::intptr_t position, std::intptr_t length);

    // An edit is done: `inserted` bytes stand at `position` now (none for a removal), and the
    // text has `linesAdded` more lines, or fewer.
    void edited(std::intptr_t position, std::intptr_t inserted, std::intptr_t linesAdded);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The text as the pane's own bytes, made into the toolkit's text only when asked for
    // (Utf8MimeData); and such bytes taken back as they are.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    friend class PaneLoader;

    // Empties the pane by giving it a new document; the old one is freed.
    void clearDocument();

    // Shows `document`, taking over its creator's reference, with the caret at its end.
    void showDocument(void* document);

    void removeEditorKeys();
    // The editor tells of each edit before making it, and only so: told after, its Qt binding
    // counts the characters from the start of the text up to the edit, for a screen reader
    // whether or not there is one, which held each key at the end of 32 MB for 0.12 s.
    void beforeEdit(int position, int modification, int length);
    std::string_view selectedBytes();
    void pasteFrom(QClipboard::Mode mode);
    void withdrawSelection();
    void insertBytes(const QByteArray& bytes);
    bool pasteSelectionAt(QEvent* event);

    using DirectFunction = std::intptr_t (*)(std::intptr_t, unsigned int, std::uintptr_t,
                                             std::intptr_t);
    DirectFunction direct_ = nullptr;
    std::intptr_t directSelf_ = 0;

    // An edit the editor is making or has made, not told yet.
    struct PendingEdit {
        std::intptr_t position;
        std::intptr_t lengthBefore;
        std::intptr_t linesBefore;
    };
    std::optional<PendingEdit> pendingEdit_;
    bool settleQueued_ = false;
};

class ScintillaLoader;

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

}  // namespace tally
