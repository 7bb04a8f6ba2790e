// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FieldExplainer.h"

namespace tally {

class ReaderNotice;
class TMemo;

// The Input pane's explanations: a squiggle under each field that can give only the empty text
// (and each caret with no closing caret), and a tool tip that says what a field is when the
// mouse rests on it, or when the caret has rested in it for a second after typing. Only the
// lines an edit touched are marked again, so typing stays quick in a long template; a text or
// range list of a million lines is marked where it is shown first, and the rest a slice at a
// time while the window stays free.
class FieldMarks : public QObject {
    Q_OBJECT

public:
    // The squiggle's indicator: the first of those the editor leaves to its users.
    static constexpr int kIndicator = 8;

    explicit FieldMarks(TMemo& pane);

    // Marks the whole text anew for the ranges of the range list.
    void setRanges(std::vector<std::string> ranges);

    // What the tip says of the field around the byte at `position`; nothing where no field is.
    std::optional<QString> explanationAt(std::intptr_t position);

    // Whether lines wait to be marked.
    bool marking() const { return pendingFirst_ <= pendingLast_; }

private:
    void edited(std::intptr_t position, std::intptr_t linesAdded);
    // Adds the lines from `first` to `last` to those waiting, and marks them soon.
    void queueLines(std::intptr_t first, std::intptr_t last);
    // The waiting lines on show, then a slice of the others from the first on.
    void markPending();
    void markShown();
    // The parts of long lines on show.
    void markShownLongLines();
    // The first and last lines on show.
    std::pair<std::intptr_t, std::intptr_t> shownLines();
    // The bytes of `line`, which starts at `start`, whose squiggles are kept: about what the
    // pane shows of it; none where the line is not on show.
    FieldExplainer::Place shownPart(std::intptr_t line, std::intptr_t start);
    std::intptr_t lastLine();
    void markLines(std::intptr_t first, std::intptr_t last);
    void markAll();
    // Whose tip is shown: the resting pointer's or the resting caret's. Each hides only its own.
    enum class Tip { None, Pointer, Caret };
    void showTip(const std::optional<QString>& words, QPoint where, Tip tip);
    void hideTip(Tip tip);
    std::optional<QString> explanationAtCaret();
    void followCaret();
    void showTipAtCaret();

    TMemo& pane_;
    ReaderNotice* notice_;  // the pane's child
    FieldExplainer explainer_;
    // The lines that wait to be marked, as one stretch; none while first > last.
    std::intptr_t pendingFirst_ = 0;
    std::intptr_t pendingLast_ = -1;
    QTimer nextSlice_;
    QTimer caretRest_;
    QTimer caretMoved_;
    Tip shownTip_ = Tip::None;
    QString shownWords_;
};

}  // namespace tally
