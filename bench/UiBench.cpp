// SPDX-License-Identifier: GPL-3.0-or-later
// End to end, offscreen: from "Go!" clicked to the output painted in the pane, for the large
// case (L) beside the cheapest fill the pane's API offers for text that already exists (one
// SCI_SETTEXT into a fresh pane), and a tenth of it (M, beside a QPlainTextEdit filled one line
// at a time); the peak memory of the process, and keystroke-to-repaint in the input pane after
// case L, then fields typed into a 10,000-line template and a range added beside it, with the
// marks of the Input pane, with 1,000,000 lines of distinct fields and a 1 MB line of them.
// `--fill-cost` instead measures what the pane costs a line, for TMemo::fillCost.
#include <Qsci/qsciglobal.h>
#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "Allocation.h"
#include "BenchCase.h"
#include "CounterTable.h"
#include "ExpansionRun.h"
#include "FieldMarks.h"
#include "Memory.h"
#include "TApplication.h"
#include "TMemo.h"
#include "TSpinEdit.h"
#include "TallyloomU1.h"
#include "TextLines.h"

namespace {

using namespace tally;

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double peakResidentMegabytes() {
    return static_cast<double>(tally::peakResidentMemory()) / (1024.0 * 1024.0);
}

// Click to painted: the run, the pane's fill, and one paint of what it shows.
double timeGo(TTallyloomForm& form, int iterations) {
    form.LoopSelect->setValue(iterations);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    form.OutText->viewport()->repaint();
    return seconds(timer);
}

std::string outputOf(const std::vector<std::string>& ranges, const std::string& input,
                     int iterations) {
    CounterTable table;
    std::string output;
    ExpansionRun(table, {entryRanges(ranges), input, iterations}).writeTo([&](std::string_view chunk) {
        output.append(chunk);
    });
    return output;
}

// A fresh pane of the output pane's size, filled by `fill`, to painted.
template <class Pane, class Fill>
double timeFreshPane(Fill fill) {
    Pane pane;
    pane.resize(584, 141);
    pane.show();
    QElapsedTimer timer;
    timer.start();
    fill(pane);
    pane.viewport()->repaint();
    return seconds(timer);
}

// The reference for case L: the same bytes, already made, into a fresh pane in one call.
double timeSetText(const std::string& output) {
    return timeFreshPane<TMemo>(
        [&](TMemo& pane) { pane.SendScintilla(QsciScintilla::SCI_SETTEXT, output.c_str()); });
}

double timeNaive(const std::string& output) {
    return timeFreshPane<QPlainTextEdit>([&](QPlainTextEdit& pane) {
        for (std::string_view line : splitLines(output)) {
            pane.appendPlainText(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
        }
    });
}

struct Latency {
    double median;
    double worst;
};

// Keystrokes at `position` of a pane (its end where negative), each to its repaint with what
// it made the program do after it (the input pane's marks).
Latency typingLatency(TMemo& pane, std::intptr_t position, std::string_view keys) {
    pane.setFocus();
    if (position < 0) {
        pane.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    } else {
        pane.call(TMemo::SCI_GOTOPOS, static_cast<std::uintptr_t>(position));
    }
    std::vector<double> samples;
    for (int key = 0; key < 60; ++key) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&pane, keys[static_cast<std::size_t>(key) % keys.size()]);
        QCoreApplication::processEvents();
        pane.viewport()->repaint();
        samples.push_back(seconds(timer));
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

}  // namespace

// Peak memory of filling a pane with a million empty lines, beyond the text itself: short
// lines are where the pane's cost a line shows.
void printFillCost() {
    constexpr std::size_t kLines = 1'000'000;
    TMemo pane;
    const double before = peakResidentMegabytes();
    PaneLoader loader(pane, kLines);
    for (std::size_t line = 0; line < kLines; ++line) {
        loader.add("\n");
    }
    loader.finish();
    const double grown = (peakResidentMegabytes() - before) * 1024 * 1024;
    std::printf("pane fill: %.1f bytes a line beyond the text\n", grown / kLines - 1);
}

// The longest the window is kept from its events by `change` and what it starts: the change
// itself, then each turn of the event loop until the marks are done, and for 0.1 s after, in
// which a screen reader asks what it asks after a change.
template <class Change>
double longestFreeze(TMemo& pane, Change change) {
    const FieldMarks& marks = *pane.findChild<FieldMarks*>();
    QElapsedTimer timer;
    timer.start();
    change();
    pane.viewport()->repaint();
    double longest = seconds(timer);
    do {
        timer.restart();
        QCoreApplication::processEvents();
        longest = std::max(longest, seconds(timer));
    } while (marks.marking());
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 100) {
        timer.restart();
        QCoreApplication::processEvents();
        longest = std::max(longest, seconds(timer));
    }
    return longest;
}

// 1,000,000 lines, each with fields of its own, and what changing them or their ranges costs.
void printMillionLines(TTallyloomForm& form) {
    std::string lines;
    for (int line = 0; line < 1'000'000; ++line) {
        lines += "row ^0+" + std::to_string(line) + "^ of ^1:03^, ^0*" + std::to_string(line) +
                 ":x^ ^4^\n";
    }
    TMemo& pane = *form.InText;
    const double shown = longestFreeze(pane, [&] { pane.setUtf8Text(lines); });
    const double added =
        longestFreeze(pane, [&] { form.ListBox1->addItem(QStringLiteral("0-9")); });
    const double removed = longestFreeze(pane, [&] { delete form.ListBox1->takeItem(3); });
    std::printf(
        "1,000,000 lines of distinct fields (%zu MB): longest freeze with the text set %.3f s, a "
        "range added %.3f s, a range removed %.3f s (goal <= 0.1 s)\n",
        lines.size() >> 20, shown, added, removed);
}

// The editor alone, with no marks and no accessibility: what a paste of `text` costs anyway.
double barePaste(const std::string& text, QSize size) {
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK, 0UL);
    bare.resize(size);
    bare.show();
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QElapsedTimer timer;
    timer.start();
    bare.paste();
    bare.viewport()->repaint();
    return seconds(timer);
}

double megabytesHeld() { return static_cast<double>(residentMemory()) / (1024.0 * 1024.0); }

// The longest of `count` freezes, each from one press of `key` in `widget`. The press is not
// marked as the user's own: Qt's screen reader bridge would hold such a press for the reader
// to see first and deliver it later, after the freeze was measured.
double longestKeyFreeze(TMemo& pane, QWidget& widget, int key, Qt::KeyboardModifiers modifiers,
                        int count = 1) {
    const QString text = modifiers == Qt::NoModifier && key >= Qt::Key_A && key <= Qt::Key_Z
                             ? QString(QChar(key - Qt::Key_A + 'a'))
                             : QString();
    double longest = 0;
    for (int press = 0; press < count; ++press) {
        longest = std::max(longest, longestFreeze(pane, [&] {
                               QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
                               QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
                               QApplication::sendEvent(&widget, &down);
                               QApplication::sendEvent(&widget, &up);
                           }));
    }
    return longest;
}

// The text the window was tried with: range «1-100» and 1,000,000 lines of two fields each
// (32 MB), pasted, then each operation on it as a user does it, by the keyboard. Run by
// bench/window-million-lines.sh on an X server with a screen reader's listeners, and offscreen.
void printMillionLineOperations() {
    TTallyloomForm form;
    form.ListBox1->addItem(QStringLiteral("1-100"));
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return;
    }
    if (!QTest::qWaitForWindowActive(&form)) {
        std::printf("1,000,000 lines: the window could not be made active\n");
        return;
    }
    std::string lines;
    for (int line = 0; line < 1'000'000; ++line) {
        lines += "row " + std::to_string(line) + " ^0+" + std::to_string(line) + "^ ^0*" +
                 std::to_string(line % 97) + ":0w^\n";
    }
    TMemo& pane = *form.InText;
    pane.setFocus();
    struct Row {
        const char* name;
        double seconds;
    };
    std::vector<Row> rows;
    const double idle = megabytesHeld();
    QApplication::clipboard()->setText(QString::fromStdString(lines));
    rows.push_back({"paste", longestFreeze(pane, [&] { pane.paste(); })});
    // What the process holds is the window's alone: the bench's copies of the text go.
    const std::size_t textBytes = lines.size();
    const std::string bareLines = std::exchange(lines, {});
    QApplication::clipboard()->clear();
    const double afterPaste = megabytesHeld();
    const auto keysAt = [&](const char* name, std::intptr_t position) {
        pane.call(TMemo::SCI_GOTOPOS, static_cast<std::uintptr_t>(position));
        rows.push_back({name, longestKeyFreeze(pane, pane, Qt::Key_X, Qt::NoModifier, 20)});
    };
    keysAt("key at the start", 0);
    keysAt("key in the middle", pane.call(TMemo::SCI_GETLENGTH) / 2);
    keysAt("key at the end", pane.call(TMemo::SCI_GETLENGTH));
    rows.push_back({"Enter at the end", longestKeyFreeze(pane, pane, Qt::Key_Return, {}, 5)});
    rows.push_back({"select all", longestKeyFreeze(pane, pane, Qt::Key_A, Qt::ControlModifier)});
    rows.push_back({"delete all", longestKeyFreeze(pane, pane, Qt::Key_Delete, {})});
    const double afterDelete = megabytesHeld();
    rows.push_back({"undo", longestKeyFreeze(pane, pane, Qt::Key_Z, Qt::ControlModifier)});
    rows.push_back({"redo", longestKeyFreeze(pane, pane, Qt::Key_Y, Qt::ControlModifier)});
    rows.push_back({"undo again", longestKeyFreeze(pane, pane, Qt::Key_Z, Qt::ControlModifier)});
    QListWidget& list = *form.ListBox1;
    rows.push_back({"range added", longestFreeze(pane, [&] { list.addItem("1-7"); })});
    rows.push_back({"range edited", longestFreeze(pane, [&] { list.item(1)->setText("2-9"); })});
    rows.push_back({"range removed", longestFreeze(pane, [&] { delete list.takeItem(1); })});
    list.setFocus();
    double focus = 0;
    for (int move = 0; move < 8; ++move) {  // once round every control
        QWidget& focused =
            QApplication::focusWidget() != nullptr ? *QApplication::focusWidget() : form;
        focus = std::max(focus, longestKeyFreeze(pane, focused, Qt::Key_Tab, Qt::NoModifier));
    }
    rows.push_back({"focus moved (worst of the 8 controls)", focus});
    std::printf("1,000,000 lines, %zu MB, %s; longest freeze of each operation (goal <= 0.1 s):\n",
                textBytes >> 20,
                QAccessible::isActive() ? "a screen reader listening" : "no screen reader");
    for (const Row& row : rows) {
        std::printf("  %-40s %.3f s\n", row.name, row.seconds);
    }
    // Undo's share of what is held after a delete: what emptying it gives back.
    pane.call(TMemo::SCI_SELECTALL);
    pane.call(TMemo::SCI_CLEAR);
    pane.settleEdit();
    const double deletedAgain = megabytesHeld();
    pane.call(TMemo::SCI_EMPTYUNDOBUFFER);
    returnFreedMemory();
    std::printf(
        "memory: idle %.0f MB, after the paste %.0f MB, after deleting it all %.0f MB (goal <= "
        "idle + 2x the text, %.0f MB); undo held %.0f MB of what was held after a delete\n",
        idle, afterPaste, afterDelete, idle + 2.0 * static_cast<double>(textBytes) / (1 << 20),
        deletedAgain - megabytesHeld());
    std::printf("  %-40s %.3f s\n", "paste into a plain editor pane",
                barePaste(bareLines, pane.size()));
}

// The share of a core the process takes over two seconds in which nothing happens, with `line`
// in the focused Input pane and the caret at its start or its end; negative where the window
// cannot be made active.
double idleShare(TMemo& pane, const std::string& line, bool atEnd) {
    pane.setUtf8Text(line);
    pane.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(pane.window())) {
        return -1;  // no caret blinks in a window that is not active
    }
    pane.setFocus();
    pane.call(TMemo::SCI_GOTOPOS, atEnd ? line.size() : 0);
    QTest::qWait(1000);  // the marks and the first paints done
    const std::clock_t before = std::clock();
    QTest::qWait(2000);
    return static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC / 2.0;
}

void printIdleLongLine(TTallyloomForm& form) {
    std::string fields;
    for (int field = 0; field < 280'000; ++field) {
        fields += "^4^ ";
    }
    std::string plain = fields;
    std::replace(plain.begin(), plain.end(), '^', '_');
    TMemo& pane = *form.InText;
    std::printf(
        "a 1 MB line of mistyped fields in the focused Input pane, nothing happening: %.0f%% of a "
        "core with the caret at its start, %.0f%% at its end (plain text: %.0f%%, %.0f%%)\n",
        idleShare(pane, fields, false) * 100, idleShare(pane, fields, true) * 100,
        idleShare(pane, plain, false) * 100, idleShare(pane, plain, true) * 100);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--fill-cost"))) {
        printFillCost();
        return 0;
    }
    if (QCoreApplication::arguments().contains(QStringLiteral("--million-lines"))) {
        printMillionLineOperations();
        return 0;
    }
    std::printf("build %s, Qt %s, QScintilla %s\n", TALLYLOOM_BUILD_TYPE, qVersion(),
                QSCINTILLA_VERSION_STR);

    TTallyloomForm form;
    for (const std::string& range : bench::kLargeRanges) {
        form.ListBox1->addItem(QString::fromStdString(range));
    }
    const std::string input = bench::largeTemplate();
    form.InText->setUtf8Text(input);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }

    const double largeSeconds = timeGo(form, bench::kLargeIterations);
    const double largePeak = peakResidentMegabytes();
    std::printf("case L: %zu bytes, click to shown %.3f s, peak RSS %.0f MB (goal <= 100 MB)\n",
                form.OutText->utf8Text().size(), largeSeconds, largePeak);

    // For profiling the large case alone.
    if (QCoreApplication::arguments().contains(QStringLiteral("--large-only"))) {
        return 0;
    }
    const double referenceSeconds =
        timeSetText(outputOf(bench::kLargeRanges, input, bench::kLargeIterations));
    std::printf(
        "reference: one SCI_SETTEXT of the same bytes %.3f s; case L takes %.2fx of it "
        "(goal <= 0.5x)\n",
        referenceSeconds, largeSeconds / referenceSeconds);
    for (const auto& [name, pane] : {std::pair{"input", form.InText}, {"output", form.OutText}}) {
        const Latency typing = typingLatency(*pane, -1, "abcdefghijklmnopqrstuvwxyz");
        std::printf(
            "typing after case L, at the end of the %s pane: keystroke to repaint median %.2f "
            "ms, worst %.2f ms (goal < 16 ms)\n",
            name, typing.median * 1e3, typing.worst * 1e3);
    }

    constexpr int kMediumIterations = 1000;
    const double mediumSeconds = timeGo(form, kMediumIterations);
    const double naiveSeconds = timeNaive(outputOf(bench::kLargeRanges, input, kMediumIterations));
    std::printf(
        "case M: ours %.3f s, QPlainTextEdit line by line %.3f s, %.0fx faster (goal >= 30x)\n",
        mediumSeconds, naiveSeconds, naiveSeconds / mediumSeconds);

    // Fields typed into the middle of a long template: each keystroke marks its line again.
    std::string longTemplate;
    for (int line = 0; line < 10'000; ++line) {
        longTemplate += "INSERT INTO t VALUES (^0^, ^1*5^, '^0:[a,b]^', ^2^);\n";
    }
    form.InText->setUtf8Text(longTemplate);
    const Latency fields =
        typingLatency(*form.InText, static_cast<std::intptr_t>(longTemplate.size() / 2), "^0:x^ ");
    std::printf(
        "typing fields into a 10,000-line template, marks included: keystroke to repaint median "
        "%.2f ms, worst %.2f ms (goal < 16 ms)\n",
        fields.median * 1e3, fields.worst * 1e3);
    QElapsedTimer timer;
    timer.start();
    form.ListBox1->addItem(QStringLiteral("1-3"));  // ^2^ now has its range: every line anew
    form.InText->viewport()->repaint();
    std::printf("a range added beside that template, to its marks repainted: %.2f ms\n",
                seconds(timer) * 1e3);
    printMillionLines(form);
    printIdleLongLine(form);
    form.hide();
    printMillionLineOperations();
    return 0;
}
