// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QMetaObject>
#include <cstddef>
#include <optional>

#include "PaneCharacters.h"

namespace tally {

class TMemo;

// A text pane as a screen reader reads it, while one is active: its text, caret, selection and
// the place of each character on the screen, by character offsets, and the text under a
// squiggle marked invalid; and it tells of each edit and caret move. Offsets are counted by
// PaneCharacters, so a question about a line costs that line, not the text before it.
class PaneAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    // A reader is told of at most this much of an edit or a new text, cut at a whole character:
    // a paste of megabytes would keep it talking for hours, and telling it all of 32 MB held
    // the window 0.2 s.
    static constexpr std::size_t kToldBytes = 4096;

    explicit PaneAccessible(TMemo& pane);
    ~PaneAccessible() override;
    PaneAccessible(const PaneAccessible&) = delete;
    PaneAccessible& operator=(const PaneAccessible&) = delete;

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    using QAccessibleWidget::text;  // the name, description and so on
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // Byte positions in the editor's text.
    struct Span {
        long start;
        long end;
    };

    TMemo& pane() const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    int offsetOf(long position) const;
    // -1 stands for the end of the text; an offset out of the text gives nothing.
    std::optional<long> positionOf(int offset) const;
    long length() const;
    QString textOf(Span span) const;
    // The start of the text of `span`, as much as a reader is told.
    QString toldText(Span span) const;
    // The piece of the kind `type` that holds `position`: a character, a word (or the one
    // before, where the position is in none), a line with its line end, or the whole text;
    // nothing for a sentence.
    std::optional<Span> pieceAt(long position, QAccessible::TextBoundaryType type) const;
    QString answer(std::optional<Span> piece, int* startOffset, int* endOffset) const;
    enum class Side { Before, At, After };
    // The piece before the one at `offset`, that one, or the one after it.
    QString textBeside(int offset, QAccessible::TextBoundaryType boundaryType, Side side,
                       int* startOffset, int* endOffset) const;
    // The run around `position` where no squiggle starts or ends, and whether one is on it.
    std::pair<Span, bool> squiggleRun(long position) const;
    void tellCaret();
    void tellRemoved(long position, long length);
    void tellInserted(long position, long length);

    mutable PaneCharacters characters_;  // made before the connections below, so heard first
    QMetaObject::Connection updates_;
    QMetaObject::Connection removals_;
    QMetaObject::Connection insertions_;
    int caretOffset_ = -1;
};

}  // namespace tally
