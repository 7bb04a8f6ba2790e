// SPDX-License-Identifier: GPL-3.0-or-later
// A pane's character offsets, counted a block of lines at a time and kept between edits, against
// a count from the text's start: at every character, after each kind of edit, asked from the
// text's end first and then from its start.
#include <QTest>
#include <functional>
#include <string>

#include "PaneCharacters.h"
#include "TApplication.h"
#include "TMemo.h"
#include "Utf8.h"

using namespace tally;

namespace {

// Lines of one to four bytes a character, more lines than three blocks hold.
std::string mixedLines(int lines) {
    const char* const pieces[] = {"a", "\u00E9", "\u20AC", "\U0001D11E"};
    std::string text;
    for (int line = 0; line < lines; ++line) {
        for (int piece = 0; piece <= line % 5; ++piece) {
            text += pieces[(line + piece) % 4];
        }
        text += '\n';
    }
    return text;
}

void insert(TMemo& pane, std::uintptr_t position, const char* text) {
    pane.call(TMemo::SCI_INSERTTEXT, position, reinterpret_cast<std::intptr_t>(text));
}

std::uintptr_t lineStart(TMemo& pane, std::intptr_t line) {
    return static_cast<std::uintptr_t>(
        pane.call(TMemo::SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line)));
}

}  // namespace

class tst_PaneCharacters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TApplication::setUp(); }
    void offsetsAreCountsFromTheStart();
};

void tst_PaneCharacters::offsetsAreCountsFromTheStart() {
    TMemo pane;
    pane.setUtf8Text(mixedLines(900));
    PaneCharacters characters(pane);
    const struct {
        const char* edit;
        std::function<void()> make;
    } edits[] = {
        {"none", [] {}},
        {"typed at the start", [&] { insert(pane, 0, "\u00E9x"); }},
        {"lines added across a block's end",
         [&] { insert(pane, lineStart(pane, 255), "\u20AC\n\U0001D11E\n\n"); }},
        {"lines removed across blocks",
         [&] {
             const std::uintptr_t from = lineStart(pane, 100) + 1;
             pane.call(TMemo::SCI_DELETERANGE, from,
                       static_cast<std::intptr_t>(lineStart(pane, 620) - from));
         }},
        {"a character typed in the last block",
         [&] { insert(pane, lineStart(pane, 500), "\U0001D11E"); }},
        {"a new text", [&] { pane.setUtf8Text(mixedLines(300) + "no line end \u00E9"); }},
        {"everything removed",
         [&] { pane.call(TMemo::SCI_DELETERANGE, 0, pane.call(TMemo::SCI_GETLENGTH)); }},
    };
    for (const auto& edit : edits) {
        edit.make();  // asked at once: an edit made by a call is told when asked
        const std::string text(pane.utf8Text());
        std::vector<std::intptr_t> starts;  // the position of each character, then the end
        for (std::size_t at = 0; at < text.size(); at += characterSize(text.substr(at))) {
            starts.push_back(static_cast<std::intptr_t>(at));
        }
        starts.push_back(static_cast<std::intptr_t>(text.size()));
        for (bool fromTheEnd : {true, false}) {
            for (std::size_t i = 0; i < starts.size(); ++i) {
                const std::size_t offset = fromTheEnd ? starts.size() - 1 - i : i;
                QCOMPARE(characters.offsetOf(starts[offset]), static_cast<std::intptr_t>(offset));
                QCOMPARE(characters.positionOf(static_cast<std::intptr_t>(offset)), starts[offset]);
            }
        }
        QVERIFY2(!QTest::currentTestFailed(), edit.edit);
    }
}

QTEST_MAIN(tst_PaneCharacters)
#include "tst_PaneCharacters.moc"
