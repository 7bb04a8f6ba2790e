// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldMarks.h"

#include <QApplication>
#include <QToolTip>
#include <algorithm>
#include <limits>
#include <string_view>

#include "DefaultErrorHandler.h"
#include "ReaderNotice.h"
#include "TMemo.h"

namespace tally {

namespace {

// As long as a tool tip waits for a resting mouse, about a second for the caret.
constexpr int kMouseRestMs = 500;
constexpr int kCaretRestMs = 1000;

// The text marked at a time, beside the lines on show, before the window takes its events
// again: 11 ms at most for 1,000,000 lines of distinct fields (bench/UiBench.cpp), which took
// 7.1 s marked at once.
constexpr std::intptr_t kSliceBytes = 64 * 1024;

// Past this many bytes a line's squiggles are kept only about what the pane shows of it, this
// many bytes either side: the editor draws every squiggle of the caret's line at each blink of
// the caret, and a 1 MB line of mistyped fields kept 59% of a core busy while nothing changed
// (2% for plain text).
constexpr std::intptr_t kLongLine = 16 * 1024;
constexpr std::intptr_t kShownMargin = 4 * 1024;

}  // namespace

FieldMarks::FieldMarks(TMemo& pane)
    : QObject(&pane),
      pane_(pane),
      notice_(new ReaderNotice(&pane, QStringLiteral("Field explanation"))),
      explainer_({}) {
    pane_.call(TMemo::SCI_INDICSETSTYLE, kIndicator, TMemo::INDIC_SQUIGGLE);
    pane_.call(TMemo::SCI_INDICSETFORE, kIndicator, 0x0000FF);  // red, as 0xBBGGRR
    pane_.call(TMemo::SCI_SETMOUSEDWELLTIME, kMouseRestMs);
    connect(&pane_, &TMemo::edited, this,
            [this](std::intptr_t position, std::intptr_t, std::intptr_t linesAdded) {
                edited(position, linesAdded);
            });
    connect(&pane_, &TMemo::documentShown, this, [this] { markAll(); });
    nextSlice_.setSingleShot(true);
    nextSlice_.setInterval(0);
    connectGuarded(&nextSlice_, &QTimer::timeout, this, [this] { markPending(); });
    // Scrolled to lines that wait, the window marks them before the rest, and the part of a
    // long line that comes into view.
    connect(&pane_, &TMemo::SCN_UPDATEUI, this, [this](int updated) {
        pane_.settleEdit();  // the lines that wait are where an edit made by a call left them
        if ((updated & (TMemo::SC_UPDATE_V_SCROLL | TMemo::SC_UPDATE_H_SCROLL)) != 0) {
            markShownLongLines();
            if (marking()) {
                markShown();
            }
        }
    });
    connect(&pane_, &TMemo::SCN_DWELLSTART, this, [this](int, int x, int y) {
        const std::intptr_t position =
            pane_.call(TMemo::SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<std::uintptr_t>(x), y);
        showTip(position < 0 ? std::nullopt : explanationAt(position),
                pane_.viewport()->mapToGlobal(QPoint(x, y)), Tip::Pointer);
    });
    // The pointer's rest ends as it moves, a key is pressed, or the caret's tip opens under it:
    // only the pointer's own tip goes with it.
    connect(&pane_, &TMemo::SCN_DWELLEND, this, [this] { hideTip(Tip::Pointer); });
    caretRest_.setSingleShot(true);
    caretRest_.setInterval(kCaretRestMs);
    connectGuarded(&caretRest_, &QTimer::timeout, this, [this] { showTipAtCaret(); });
    // After the caret moved or the text changed, once the editor is done with it.
    caretMoved_.setSingleShot(true);
    caretMoved_.setInterval(0);
    connectGuarded(&caretMoved_, &QTimer::timeout, this, [this] { followCaret(); });
    connect(&pane_, &TMemo::cursorPositionChanged, this, [this] {
        caretMoved_.start();
        if (pane_.hasFocus()) {
            caretRest_.start();
        }
    });
}

void FieldMarks::setRanges(std::vector<std::string> ranges) {
    explainer_ = FieldExplainer(std::move(ranges));
    markAll();
}

std::optional<QString> FieldMarks::explanationAt(std::intptr_t position) {
    const std::intptr_t line = pane_.call(TMemo::SCI_LINEFROMPOSITION, position);
    const std::intptr_t start = pane_.call(TMemo::SCI_POSITIONFROMLINE, line);
    const std::intptr_t end = pane_.call(TMemo::SCI_GETLINEENDPOSITION, line);
    const std::string_view text = pane_.utf8Range(start, end);
    const auto words = explainer_.explainAt(text, static_cast<std::size_t>(position - start));
    if (!words) {
        return std::nullopt;
    }
    return QString::fromStdString(*words);
}

void FieldMarks::edited(std::intptr_t position, std::intptr_t linesAdded) {
    // The waiting lines after the edit moved by the lines it added or took away.
    const std::intptr_t line = pane_.call(TMemo::SCI_LINEFROMPOSITION, position);
    if (marking()) {
        if (pendingFirst_ > line) {
            pendingFirst_ = std::max(line, pendingFirst_ + linesAdded);
        }
        if (pendingLast_ > line) {
            pendingLast_ = std::max(line, pendingLast_ + linesAdded);
        }
    }
    queueLines(line, line + std::max<std::intptr_t>(linesAdded, 0));
    caretMoved_.start();
    if (pane_.hasFocus()) {
        caretRest_.start();
    }
}

void FieldMarks::queueLines(std::intptr_t first, std::intptr_t last) {
    pendingFirst_ = marking() ? std::min(pendingFirst_, first) : first;
    pendingLast_ = marking() ? std::max(pendingLast_, last) : last;
    // After the edit: an editor's notice is no place to change what it shows.
    nextSlice_.start();
}

void FieldMarks::markAll() {
    pendingFirst_ = 0;
    pendingLast_ = lastLine();
    markPending();
}

void FieldMarks::markPending() {
    pane_.settleEdit();
    nextSlice_.stop();
    pendingLast_ = std::min(pendingLast_, lastLine());
    markShown();
    if (!marking()) {
        return;
    }
    // A slice of whole lines from the first waiting one, of about kSliceBytes.
    const std::intptr_t start = pane_.call(TMemo::SCI_POSITIONFROMLINE, pendingFirst_);
    const std::intptr_t last = std::min(
        pendingLast_,
        std::max(pendingFirst_, pane_.call(TMemo::SCI_LINEFROMPOSITION, start + kSliceBytes)));
    markLines(pendingFirst_, last);
    pendingFirst_ = last + 1;
    if (marking()) {
        nextSlice_.start();
    }
}

std::pair<std::intptr_t, std::intptr_t> FieldMarks::shownLines() {
    const std::intptr_t top = pane_.call(TMemo::SCI_GETFIRSTVISIBLELINE);
    return {top, top + pane_.call(TMemo::SCI_LINESONSCREEN)};
}

void FieldMarks::markShownLongLines() {
    const auto [top, bottom] = shownLines();
    for (std::intptr_t line = top; line <= std::min(bottom, lastLine()); ++line) {
        if (pane_.call(TMemo::SCI_LINELENGTH, static_cast<std::uintptr_t>(line)) > kLongLine) {
            markLines(line, line);
        }
    }
}

FieldExplainer::Place FieldMarks::shownPart(std::intptr_t line, std::intptr_t start) {
    const auto [top, bottom] = shownLines();
    if (line < top || line > bottom) {
        return {0, 0};
    }
    const auto y =
        static_cast<std::intptr_t>(pane_.call(TMemo::SCI_POINTYFROMPOSITION, 0, start) + 1);
    const std::intptr_t left = pane_.call(TMemo::SCI_POSITIONFROMPOINT, 0, y);
    const std::intptr_t right = pane_.call(
        TMemo::SCI_POSITIONFROMPOINT, static_cast<std::uintptr_t>(pane_.viewport()->width()), y);
    return {static_cast<std::size_t>(std::max<std::intptr_t>(left - start - kShownMargin, 0)),
            static_cast<std::size_t>(std::max<std::intptr_t>(right - start + kShownMargin, 0))};
}

std::intptr_t FieldMarks::lastLine() { return pane_.call(TMemo::SCI_GETLINECOUNT) - 1; }

void FieldMarks::markShown() {
    const auto [top, bottom] = shownLines();
    const std::intptr_t first = std::max(top, pendingFirst_);
    const std::intptr_t last = std::min(bottom, pendingLast_);
    if (first > last) {
        return;
    }
    markLines(first, last);
    // What waits is one stretch: the lines on show leave it where they end it.
    if (first == pendingFirst_) {
        pendingFirst_ = last + 1;
    } else if (last == pendingLast_) {
        pendingLast_ = first - 1;
    }
}

void FieldMarks::markLines(std::intptr_t first, std::intptr_t last) {
    const std::intptr_t start = pane_.call(TMemo::SCI_POSITIONFROMLINE, first);
    const std::intptr_t end = pane_.call(TMemo::SCI_GETLINEENDPOSITION, last);
    pane_.call(TMemo::SCI_SETINDICATORCURRENT, kIndicator);
    pane_.call(TMemo::SCI_INDICATORCLEARRANGE, static_cast<std::uintptr_t>(start), end - start);
    // Offsets in `text` are from `start`.
    const std::string_view text = pane_.utf8Range(start, end);
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t to = std::min(text.find('\n', from), text.size());
        const std::string_view line = text.substr(from, to - from);
        const auto lineStart = static_cast<std::size_t>(start) + from;
        const FieldExplainer::Place within =
            static_cast<std::intptr_t>(line.size()) > kLongLine
                ? shownPart(pane_.call(TMemo::SCI_LINEFROMPOSITION, lineStart),
                            static_cast<std::intptr_t>(lineStart))
                : FieldExplainer::Place{0, line.size()};
        if (within.begin < within.end && line.find('^') != std::string_view::npos) {
            for (const FieldExplainer::Place& place : explainer_.emptyFields(line, within)) {
                pane_.call(TMemo::SCI_INDICATORFILLRANGE, lineStart + place.begin,
                           static_cast<std::intptr_t>(place.end - place.begin));
            }
        }
        from = to + 1;
    }
}

void FieldMarks::showTip(const std::optional<QString>& words, QPoint where, Tip tip) {
    if (words) {
        // The caret's tip stays while the caret rests in its field, where the toolkit would
        // take it away after 10 s; the pointer's goes in the toolkit's time.
        QToolTip::showText(where, *words, pane_.viewport(), {},
                           tip == Tip::Caret ? std::numeric_limits<int>::max() : -1);
        shownTip_ = tip;
        shownWords_ = *words;
    } else {
        hideTip(tip);
    }
}

void FieldMarks::hideTip(Tip tip) {
    if (shownTip_ != tip) {
        return;
    }
    shownTip_ = Tip::None;
    // QToolTip::hideText() leaves a tip on screen, and to a screen reader, for 0.3 s more: the
    // toolkit's tip, which it names so, is closed at once instead. The next tip replaces it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible()) {
            window->close();
        }
    }
}

std::optional<QString> FieldMarks::explanationAtCaret() {
    // The caret stands between two characters: the field of the one before it, as just typed,
    // or of the one after it. Before the first of a line stands the line break before it, in
    // no field.
    const std::intptr_t caret = pane_.call(TMemo::SCI_GETCURRENTPOS);
    const auto words = caret > 0 ? explanationAt(caret - 1) : std::nullopt;
    return words ? words : explanationAt(caret);
}

void FieldMarks::followCaret() {
    // The caret's tip is of the field the caret rested in: it goes as soon as the caret leaves
    // that field or the field changes, and the next comes when the caret rests again.
    if (shownTip_ == Tip::Caret && explanationAtCaret() != shownWords_) {
        hideTip(Tip::Caret);
    }
}

void FieldMarks::showTipAtCaret() {
    if (!pane_.hasFocus()) {
        return;
    }
    const auto words = explanationAtCaret();
    const std::intptr_t caret = pane_.call(TMemo::SCI_GETCURRENTPOS);
    const auto x = static_cast<int>(pane_.call(TMemo::SCI_POINTXFROMPOSITION, 0, caret));
    const auto y = static_cast<int>(pane_.call(TMemo::SCI_POINTYFROMPOSITION, 0, caret) +
                                    pane_.call(TMemo::SCI_TEXTHEIGHT, 0));
    showTip(words, pane_.viewport()->mapToGlobal(QPoint(x, y)), Tip::Caret);
    // A screen reader leaves a tool tip unspoken unless asked to speak them all.
    if (words) {
        notice_->say(*words);
    }
}

}  // namespace tally
