// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldMarks.h"

#include <QToolTip>
#include <algorithm>
#include <string_view>

#include "DefaultErrorHandler.h"
#include "ReaderNotice.h"
#include "TMemo.h"

namespace tally {

namespace {

// As long as a tool tip waits for a resting mouse, about a second for the caret.
constexpr int kMouseRestMs = 500;
constexpr int kCaretRestMs = 1000;

}  // namespace

FieldMarks::FieldMarks(TMemo& pane)
    : QObject(&pane), pane_(pane), notice_(new ReaderNotice(&pane)), explainer_({}) {
    pane_.call(TMemo::SCI_INDICSETSTYLE, kIndicator, TMemo::INDIC_SQUIGGLE);
    pane_.call(TMemo::SCI_INDICSETFORE, kIndicator, 0x0000FF);  // red, as 0xBBGGRR
    // Edits tell which lines they touched; the pane may already send more for a screen reader.
    pane_.call(TMemo::SCI_SETMODEVENTMASK,
               static_cast<std::uintptr_t>(pane_.call(TMemo::SCI_GETMODEVENTMASK) |
                                           TMemo::SC_MOD_INSERTTEXT | TMemo::SC_MOD_DELETETEXT));
    pane_.call(TMemo::SCI_SETMOUSEDWELLTIME, kMouseRestMs);
    connect(&pane_, &TMemo::SCN_MODIFIED, this,
            [this](int position, int modification, const char*, int, int linesAdded, int, int, int,
                   int, int) { edited(position, modification, linesAdded); });
    connect(&pane_, &TMemo::documentShown, this, [this] { markAll(); });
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
    connect(&pane_, &TMemo::cursorPositionChanged, this, [this] {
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
    const auto text = pane_.utf8Text().substr(static_cast<std::size_t>(start),
                                              static_cast<std::size_t>(end - start));
    const auto words = explainer_.explainAt(text, static_cast<std::size_t>(position - start));
    if (!words) {
        return std::nullopt;
    }
    return QString::fromStdString(*words);
}

void FieldMarks::edited(int position, int modification, int linesAdded) {
    if ((modification & (TMemo::SC_MOD_INSERTTEXT | TMemo::SC_MOD_DELETETEXT)) == 0) {
        return;
    }
    // The lines after the edit moved by the lines it added or took away.
    const std::intptr_t line = pane_.call(TMemo::SCI_LINEFROMPOSITION, position);
    if (lastEdited_ > line) {
        lastEdited_ = std::max(line, lastEdited_ + linesAdded);
    }
    const bool none = firstEdited_ > lastEdited_;
    firstEdited_ = none ? line : std::min(firstEdited_, line);
    lastEdited_ = std::max(none ? line : lastEdited_, line + std::max(linesAdded, 0));
    if (none) {
        // After the edit: an editor's notice is no place to change what it shows.
        QMetaObject::invokeMethod(
            this, [this] { guarded([this] { markEdited(); }); }, Qt::QueuedConnection);
    }
    if (pane_.hasFocus()) {
        caretRest_.start();
    }
}

void FieldMarks::markEdited() {
    const std::intptr_t lastLine = pane_.call(TMemo::SCI_GETLINECOUNT) - 1;
    markLines(std::min(firstEdited_, lastLine), std::min(lastEdited_, lastLine));
    firstEdited_ = 0;
    lastEdited_ = -1;
}

void FieldMarks::markAll() {
    firstEdited_ = 0;
    lastEdited_ = -1;
    markLines(0, pane_.call(TMemo::SCI_GETLINECOUNT) - 1);
}

void FieldMarks::markLines(std::intptr_t first, std::intptr_t last) {
    const std::intptr_t start = pane_.call(TMemo::SCI_POSITIONFROMLINE, first);
    const std::intptr_t end = pane_.call(TMemo::SCI_GETLINEENDPOSITION, last);
    pane_.call(TMemo::SCI_SETINDICATORCURRENT, kIndicator);
    pane_.call(TMemo::SCI_INDICATORCLEARRANGE, static_cast<std::uintptr_t>(start), end - start);
    const std::string_view text = pane_.utf8Text();
    auto lineStart = static_cast<std::size_t>(start);
    while (lineStart <= static_cast<std::size_t>(end)) {
        const std::size_t lineEnd =
            std::min(text.find('\n', lineStart), static_cast<std::size_t>(end));
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (line.find('^') != std::string_view::npos) {
            for (const FieldExplainer::Place& place : explainer_.emptyFields(line)) {
                pane_.call(TMemo::SCI_INDICATORFILLRANGE, lineStart + place.begin,
                           static_cast<std::intptr_t>(place.end - place.begin));
            }
        }
        lineStart = lineEnd + 1;
    }
}

void FieldMarks::showTip(const std::optional<QString>& words, QPoint where, Tip tip) {
    if (words) {
        QToolTip::showText(where, *words, pane_.viewport());
        shownTip_ = tip;
    } else {
        hideTip(tip);
    }
}

void FieldMarks::hideTip(Tip tip) {
    if (shownTip_ == tip) {
        QToolTip::hideText();
        shownTip_ = Tip::None;
    }
}

void FieldMarks::showTipAtCaret() {
    if (!pane_.hasFocus()) {
        return;
    }
    // The caret stands between two characters: the field of the one before it, as just typed,
    // or of the one after it. Before the first of a line stands the line break before it, in
    // no field.
    const std::intptr_t caret = pane_.call(TMemo::SCI_GETCURRENTPOS);
    auto words = caret > 0 ? explanationAt(caret - 1) : std::nullopt;
    if (!words) {
        words = explanationAt(caret);
    }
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
