// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMemo.h"

#include <Qsci/qscicommandset.h>

#include <QWheelEvent>

TMemo::TMemo(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    for (int margin = 0; margin < 5; ++margin) {
        setMarginWidth(margin, 0);
    }
    setWrapMode(WrapNone);
    setEolMode(kLineBreak.size() == 2 ? EolWindows : EolUnix);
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

void TMemo::setUtf8Text(std::string_view text) {
    // Undo history would hold a second copy of a large output.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    // Each modification notice carries the inserted text, which listeners copy into a QString:
    // for a large output that doubles the time and the memory of the fill.
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_DOCUMENTEND);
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
