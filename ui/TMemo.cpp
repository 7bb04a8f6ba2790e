// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMemo.h"

#include <Qsci/qscicommandset.h>

#include <QWheelEvent>

#include "DefaultErrorHandler.h"
#include "PaneLoader.h"

TMemo::TMemo(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    for (int margin = 0; margin < 5; ++margin) {
        setMarginWidth(margin, 0);
    }
    setWrapMode(WrapNone);
    setAutoIndent(false);
    setCaretLineVisible(false);
    setBraceMatching(NoBraceMatch);
    setFolding(NoFoldStyle);
    setMarginsBackgroundColor(palette().color(QPalette::Base));
    setSelectionBackgroundColor(palette().color(QPalette::Highlight));
    setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_HIDESELECTION, 1);
    removeEditorKeys();
    // The binding keeps a reference to the pane's first document for the pane's whole life; the
    // text lives in documents of the pane's own, so that replacing one frees it.
    clearDocument();
}

void TMemo::removeEditorKeys() {
    // Keys of a code editor that a plain text pane does not have.
    const QsciCommand::Command extras[] = {
        QsciCommand::LineDuplicate,
        QsciCommand::LineCut,
        QsciCommand::LineDelete,
        QsciCommand::LineCopy,
        QsciCommand::LineTranspose,
        QsciCommand::SelectionDuplicate,
        QsciCommand::SelectionLowerCase,
        QsciCommand::SelectionUpperCase,
        QsciCommand::EditToggleOvertype,
        QsciCommand::ZoomIn,
        QsciCommand::ZoomOut,
    };
    for (const QsciCommand::Command command : extras) {
        if (QsciCommand* bound = standardCommands()->find(command)) {
            bound->setKey(0);
            bound->setAlternateKey(0);
        }
    }
}

std::string_view TMemo::utf8Text() {
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    // The pane answers with its buffer's address as an integer.
    const auto* data = reinterpret_cast<const char*>(  // NOLINT(performance-no-int-to-ptr)
        SendScintilla(SCI_GETCHARACTERPOINTER));
    return {data, length};
}

std::uint64_t TMemo::fillCost(std::uint64_t bytes, std::uint64_t lines) {
    // Measured with tallyloom_bench_ui --fill-cost (QScintilla 2.13): the document allocates the
    // expected bytes once, and its line index costs up to PER_LINE bytes a line at the peak of
    // its growth.
    constexpr std::uint64_t kPerLine = 16;
    const std::uint64_t perLine = lines > UINT64_MAX / kPerLine ? UINT64_MAX : lines * kPerLine;
    return bytes > UINT64_MAX - perLine ? UINT64_MAX : bytes + perLine;
}

void TMemo::setUtf8Text(std::string_view text) {
    PaneLoader loader(*this, text.size());
    loader.add(text);
    loader.finish();
}

void TMemo::clearDocument() {
    // The pane has no styling, so its documents keep no style byte beside each text byte.
    showDocument(reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr)
        SendScintilla(SCI_CREATEDOCUMENT, 0, static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE))));
}

void TMemo::showDocument(void* document) {
    SendScintilla(SCI_SETDOCPOINTER, 0, document);
    // The pane took its own reference; the creator's goes, so the document dies with the pane's.
    SendScintilla(SCI_RELEASEDOCUMENT, 0, document);
    // These settings belong to the document, not to the pane.
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETEOLMODE, kLineBreak.size() == 2 ? SC_EOL_CRLF : SC_EOL_LF);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_DOCUMENTEND);
}

bool TMemo::event(QEvent* event) {
    // Editing can run out of memory (a paste, a copy of a huge selection); that ends in the
    // error box, not in an abort.
    bool handled = true;
    guarded([&] { handled = QsciScintilla::event(event); });
    return handled;
}

bool TMemo::viewportEvent(QEvent* event) {
    bool handled = true;
    guarded([&] { handled = QsciScintilla::viewportEvent(event); });
    return handled;
}

bool TMemo::focusNextPrevChild(bool next) {
    // Tab moves the focus on; the pane takes no tab characters from the keyboard. The editor's
    // own override keeps Tab, so it is passed over on purpose.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

void TMemo::focusInEvent(QFocusEvent* event) {
    SendScintilla(SCI_HIDESELECTION, 0);
    QsciScintilla::focusInEvent(event);
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    SendScintilla(SCI_HIDESELECTION, 1);
    QsciScintilla::focusOutEvent(event);
}

void TMemo::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel would zoom; a plain pane just scrolls.
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    QsciScintilla::wheelEvent(event);
}
