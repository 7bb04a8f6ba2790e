// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneAccessible.h"

#include <algorithm>

#include "TMemo.h"
#include "Utf8.h"

namespace tally {

namespace {

using Sci = QsciScintillaBase;

}  // namespace

// The pane is the context object of all three connections, so Qt also drops them when the pane
// goes. Each handler turns byte positions into character offsets through characters_ before it
// tells the reader.
PaneAccessible::PaneAccessible(TMemo& pane)
    : QAccessibleWidget(&pane, QAccessible::EditableText), characters_(pane) {
    // The editor tells the caret's moves only to its own accessible, and its edits to none:
    // this one tells them.
    updates_ = QObject::connect(&pane, &QsciScintillaBase::SCN_UPDATEUI, &pane,
                                [this](int) { tellCaret(); });
    // The text about to go is read out of the pane by tellRemoved, so this has to be heard while
    // the pane still holds it.
    removals_ = QObject::connect(
        &pane, &TMemo::aboutToRemove, &pane, [this](std::intptr_t position, std::intptr_t length) {
            tellRemoved(static_cast<long>(position), static_cast<long>(length));
        });
    // Heard once the new text is in place, since tellInserted reads it back from the pane by
    // position. The third argument is not needed for that.
    insertions_ = QObject::connect(
        &pane, &TMemo::edited, &pane, [this](std::intptr_t position, std::intptr_t inserted, auto) {
            tellInserted(static_cast<long>(position), static_cast<long>(inserted));
        });
}

// The handlers hold a bare this while their context is the pane, which can outlive this
// accessible. Left connected, the next edit or caret move would call into a deleted object.
PaneAccessible::~PaneAccessible() {
    for (const QMetaObject::Connection& connection : {updates_, removals_, insertions_}) {
        QObject::disconnect(connection);
    }
}

// The cast holds because the constructor takes a TMemo and hands that same object to the base
// class.
TMemo& PaneAccessible::pane() const { return *static_cast<TMemo*>(widget()); }

// For messages whose parameters are plain numbers. Those that carry text call the pane's own
// overloads, which take pointers.
long PaneAccessible::send(unsigned int message, unsigned long wParam, long lParam) const {
    return pane().SendScintilla(message, wParam, lParam);
}

long PaneAccessible::length() const { return send(Sci::SCI_GETLENGTH); }

// Performs no range check, so characterCount can use it on the end of the text and positionOf can
// in turn rely on characterCount.
int PaneAccessible::offsetOf(long position) const {
    return static_cast<int>(characters_.offsetOf(position));
}

std::optional<long> PaneAccessible::positionOf(int offset) const {
    if (offset == -1) {
        return length();
    }
    // The offset just past the last character is accepted, since a caret can stand there: a text
    // of 5 characters takes 0 to 5, and 6 gives nothing.
    if (offset < 0 || offset > characterCount()) {
        return std::nullopt;
    }
    return static_cast<long>(characters_.positionOf(offset));
}

QString PaneAccessible::textOf(Span span) const {
    // The editor ends what it writes with a zero byte, so the buffer has one byte more than the
    // span, and the conversion leaves it out: span 3 to 7 needs 5 bytes, of which 4 are text.
    QByteArray bytes(span.end - span.start + 1, '\0');
    pane().SendScintilla(Sci::SCI_GETTEXTRANGE, span.start, span.end, bytes.data());
    return QString::fromUtf8(bytes.constData(), bytes.size() - 1);
}

QAccessible::State PaneAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    // Asked of the pane at each query, so a pane switched to or from read-only is described as it
    // is now.
    const bool readOnly = pane().isReadOnly();
    state.readOnly = readOnly;
    state.editable = !readOnly;
    return state;
}

// Each text interface is a separate base with its own address inside this object. The cast to that
// base must come before the pointer turns into void*, or the caller would use the wrong table of
// functions.
void* PaneAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// An index other than 0, or an empty selection, answers 0 and 0, so the two results are set in
// either case.
void PaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset = offsetOf(send(Sci::SCI_GETSELECTIONSTART));
        *endOffset = offsetOf(send(Sci::SCI_GETSELECTIONEND));
    }
}

int PaneAccessible::selectionCount() const {
    return send(Sci::SCI_GETSELECTIONSTART) != send(Sci::SCI_GETSELECTIONEND) ? 1 : 0;
}

// One selection is all that is offered here, so adding one replaces what was selected.
void PaneAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void PaneAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        // The selection collapses onto the caret, which stays where it is.
        send(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(send(Sci::SCI_GETCURRENTPOS)));
    }
}

void PaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    const auto start = positionOf(startOffset);
    const auto end = positionOf(endOffset);
    if (selectionIndex == 0 && start && end) {
        // The start becomes the anchor and the end the caret. Scintilla gives negative values here
        // meanings of their own, but none get through, as positionOf has already turned -1 into
        // the end of the text.
        send(Sci::SCI_SETSEL, static_cast<unsigned long>(*start), *end);
    }
}

int PaneAccessible::cursorPosition() const { return offsetOf(send(Sci::SCI_GETCURRENTPOS)); }

void PaneAccessible::setCursorPosition(int position) {
    if (const auto at = positionOf(position)) {
        // This also drops the selection and scrolls the caret into view.
        send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(*at));
    }
}

QString PaneAccessible::text(int startOffset, int endOffset) const {
    const auto start = positionOf(startOffset);
    const auto end = positionOf(endOffset);
    // An empty or reversed range gives an empty string, which also keeps textOf from a buffer of
    // negative size. In "abcd", offsets 2 and -1 give "cd".
    return start && end && *start < *end ? textOf({*start, *end}) : QString();
}

int PaneAccessible::characterCount() const { return offsetOf(length()); }

std::optional<PaneAccessible::Span> PaneAccessible::pieceAt(
    long position, QAccessible::TextBoundaryType type) const {
    const auto at = static_cast<unsigned long>(position);
    switch (type) {
        case QAccessible::CharBoundary: {
            // At the end of the text the position after is the same one, so there is no character
            // to give. A two-byte character at 4 gives the span 4 to 6.
            const long after = send(Sci::SCI_POSITIONAFTER, at);
            return after > position ? std::optional(Span{position, after}) : std::nullopt;
        }
        case QAccessible::WordBoundary: {
            Span word{send(Sci::SCI_WORDSTARTPOSITION, at, 1),
                      send(Sci::SCI_WORDENDPOSITION, at, 1)};
            // In "ab  cd", position 3 lies between the two blanks, so both searches stay at 3. The
            // search with 0 then goes back over the blank to 2, and the last one finds the start
            // at 0: the word is "ab".
            if (word.start == word.end) {
                // Between words, the one before is meant.
                word.end = send(Sci::SCI_WORDSTARTPOSITION, at, 0);
                word.start =
                    send(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(word.end), 1);
            }
            // Blanks that open the text have no word before them, so the span is empty and nothing
            // is given.
            return word.start < word.end ? std::optional(word) : std::nullopt;
        }
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary: {
            // A line of a plain text is its paragraph.
            const long line = send(Sci::SCI_LINEFROMPOSITION, at);
            // The start of the next line closes this one, so the line end belongs to the piece. In
            // "ab\ncd", position 1 gives 0 to 3 and position 4 gives 3 to 5.
            const Span whole{send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)),
                             send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))};
            const Span lineSpan{whole.start, whole.end < 0 ? length() : whole.end};
            // An empty last line, such as the one after the final line end of a text, has no bytes
            // and counts as no piece.
            return lineSpan.start < lineSpan.end ? std::optional(lineSpan) : std::nullopt;
        }
        case QAccessible::NoBoundary:
            return Span{0, length()};
        default:
            return std::nullopt;  // a plain text pane knows no sentences
    }
}

// Turns a span into what the interface returns: character offsets and the text between them, or -1
// for both offsets and an empty string where there is no piece.
QString PaneAccessible::answer(std::optional<Span> piece, int* startOffset, int* endOffset) const {
    if (!piece) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = offsetOf(piece->start);
    *endOffset = offsetOf(piece->end);
    return textOf(*piece);
}

QString PaneAccessible::textBeside(int offset, QAccessible::TextBoundaryType boundaryType,
                                   Side side, int* startOffset, int* endOffset) const {
    const auto position = positionOf(offset);
    std::optional<Span> piece = position ? pieceAt(*position, boundaryType) : std::nullopt;
    if (position && side == Side::Before) {
        const long start = piece ? piece->start : *position;
        piece = start > 0
                    ? pieceAt(send(Sci::SCI_POSITIONBEFORE, static_cast<unsigned long>(start)),
                              boundaryType)
                    : std::nullopt;
    } else if (side == Side::After) {
        piece = piece && piece->end < length() ? pieceAt(piece->end, boundaryType) : std::nullopt;
    }
    return answer(piece, startOffset, endOffset);
}

QString PaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    return textBeside(offset, boundaryType, Side::At, startOffset, endOffset);
}

QString PaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return textBeside(offset, boundaryType, Side::Before, startOffset, endOffset);
}

QString PaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    return textBeside(offset, boundaryType, Side::After, startOffset, endOffset);
}

QRect PaneAccessible::characterRect(int offset) const {
    const auto position = positionOf(offset);
    if (!position) {
        return {};
    }
    const auto at = static_cast<unsigned long>(*position);
    // The position goes in the second parameter, which these two read.
    const long x = send(Sci::SCI_POINTXFROMPOSITION, 0, *position);
    const long y = send(Sci::SCI_POINTYFROMPOSITION, 0, *position);
    const long line = send(Sci::SCI_LINEFROMPOSITION, at);
    const long height = send(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    long width = 0;
    // The width is the distance to the next character's left edge. That works only short of the
    // line's end, past which the next position lies on another line.
    if (*position < send(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))) {
        width = send(Sci::SCI_POINTXFROMPOSITION, 0, send(Sci::SCI_POSITIONAFTER, at)) - x;
    } else {
        // A line's end shows as a blank.
        width = pane().SendScintilla(Sci::SCI_TEXTWIDTH, uintptr_t{Sci::STYLE_DEFAULT}, " ");
    }
    const QRect local(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                      static_cast<int>(height));
    // The editor measures from the corner of its viewport, while a reader expects places on the
    // screen.
    return {pane().viewport()->mapToGlobal(local.topLeft()), local.size()};
}

// The way back from characterRect, from the screen to the viewport and then to a character. A
// point beside the text gets a position near it, as this message does not refuse such points.
int PaneAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = pane().viewport()->mapFromGlobal(point);
    const long position =
        send(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(local.x()), local.y());
    return position >= 0 ? offsetOf(position) : -1;
}

void PaneAccessible::scrollToSubstring(int startIndex, int endIndex) {
    const auto start = positionOf(startIndex);
    const auto end = positionOf(endIndex);
    if (start && end) {
        // The second parameter is the end the editor favours when the range does not fit, so the
        // start stays in view. Caret and selection do not move.
        send(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(*end), *start);
    }
}

// Starts from the whole text and narrows it by the run of each squiggle indicator around the
// position, whether that run is marked or a gap. With squiggles on 10 to 20 and 15 to 30, position
// 17 gives 15 to 20, position 25 gives 20 to 30, both marked, and position 5 gives 0 to 10,
// unmarked.
std::pair<PaneAccessible::Span, bool> PaneAccessible::squiggleRun(long position) const {
    Span run{0, length()};
    bool on = false;
    for (unsigned long indicator = 0; indicator <= Sci::INDIC_MAX; ++indicator) {
        // An indicator the text never had ends nowhere.
        const long end = send(Sci::SCI_INDICATOREND, indicator, position);
        // Taking such an end into the minimum below would close the run at or before the position
        // asked about.
        if (send(Sci::SCI_INDICGETSTYLE, indicator) != Sci::INDIC_SQUIGGLE || end <= position) {
            continue;
        }
        run.start = std::max(run.start, send(Sci::SCI_INDICATORSTART, indicator, position));
        run.end = std::min(run.end, end);
        on = on || send(Sci::SCI_INDICATORVALUEAT, indicator, position) != 0;
    }
    return {run, on};
}

QString PaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const auto position = positionOf(offset);
    if (!position) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // A squiggle marks a mistake in the text, as a misspelling is marked.
    const auto [run, invalid] = squiggleRun(*position);
    *startOffset = offsetOf(run.start);
    *endOffset = offsetOf(run.end);
    // The offsets are filled in for unmarked text too, so a reader can go on from the run's end to
    // the next one.
    return invalid ? QStringLiteral("invalid:spelling;") : QString();
}

void PaneAccessible::deleteText(int startOffset, int endOffset) {
    const auto start = positionOf(startOffset);
    const auto end = positionOf(endOffset);
    if (start && end && *start < *end) {
        // This message takes a start and a length, not a start and an end.
        send(Sci::SCI_DELETERANGE, static_cast<unsigned long>(*start), *end - *start);
    }
}

void PaneAccessible::insertText(int offset, const QString& text) {
    if (const auto at = positionOf(offset)) {
        // The text ends at its first zero byte here, as no length is passed. The converted bytes
        // live until the call returns. Offset -1 appends, since positionOf makes it the end of the
        // text.
        pane().SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(*at),
                             text.toUtf8().constData());
    }
}

void PaneAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    const auto start = positionOf(startOffset);
    const auto end = positionOf(endOffset);
    // Equal offsets are let through, unlike in deleteText: the replacement is then a plain
    // insertion.
    if (start && end && *start <= *end) {
        const QByteArray bytes = text.toUtf8();
        // The target is a range of the editor's apart from the selection, and must be set before
        // the replacement that acts on it.
        send(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(*start), *end);
        pane().SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()),
                             bytes.constData());
    }
}

// The editor's update signal also comes for scrolling and other changes, so the offset last told
// is kept and a caret that has not moved is not told again. The first update is told whatever the
// caret's place, as -1 is no offset.
void PaneAccessible::tellCaret() {
    const int caret = cursorPosition();
    if (caret != caretOffset_) {
        caretOffset_ = caret;
        QAccessibleTextCursorEvent moved(&pane(), caret);
        QAccessible::updateAccessibility(&moved);
    }
}

QString PaneAccessible::toldText(Span span) const {
    // A byte past the most told shows whether the cut falls inside a character.
    const std::string_view bytes =
        pane().utf8Range(span.start, std::min<long>(span.end, span.start + kToldBytes + 1));
    // For a span of 10000 bytes from 100, the bytes 100 to 4197 are read, 4097 in all, and at most
    // 4096 are told. A two-byte character across that limit is left out whole, so 4095 are told. A
    // shorter span is read to its own end.
    return QString::fromUtf8(bytes.data(),
                             static_cast<qsizetype>(wholeCharacters(bytes, kToldBytes)));
}

// The offset is that of the first character removed. For a long removal the event carries just the
// start of the text, so its length is not the measure of what went.
void PaneAccessible::tellRemoved(long position, long length) {
    QAccessibleTextRemoveEvent removed(&pane(), offsetOf(position),
                                       toldText({position, position + length}));
    QAccessible::updateAccessibility(&removed);
}

void PaneAccessible::tellInserted(long position, long length) {
    // An edit that put nothing in would otherwise be told as an insertion of empty text.
    if (length > 0) {
        QAccessibleTextInsertEvent inserted(&pane(), offsetOf(position),
                                            toldText({position, position + length}));
        QAccessible::updateAccessibility(&inserted);
    }
}

}  // namespace tally
