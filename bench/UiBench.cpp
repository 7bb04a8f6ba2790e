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

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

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

// The longest the window is kept from its events by `change` and the marking it starts: the
// change itself, then each turn of the event loop until the marks are done.
template <class Change>
double longestFreeze(TMemo& pane, Change change) {
    const FieldMarks& marks = *pane.findChild<FieldMarks*>();
    QElapsedTimer timer;
    timer.start();
    change();
    pane.viewport()->repaint();
    double longest = seconds(timer);
    while (marks.marking()) {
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
    // Pasted and deleted twice, beside a text of as many bytes and lines without a caret.
    std::string plain = lines;
    std::replace(plain.begin(), plain.end(), '^', '_');
    double pasted[2] = {};
    double cleared[2] = {};
    for (const std::string* text : {&plain, &lines, &lines}) {
        const std::size_t which = text == &plain ? 0 : 1;
        QApplication::clipboard()->setText(QString::fromStdString(*text));
        pane.setUtf8Text({});
        pasted[which] = longestFreeze(pane, [&] { pane.paste(); });
        cleared[which] = longestFreeze(pane, [&] {
            pane.call(TMemo::SCI_SELECTALL);
            pane.call(TMemo::SCI_CLEAR);
        });
    }
    std::printf(
        "pasted into the Input pane: longest freeze %.3f s (%.3f s without carets); all of it "
        "deleted %.3f s (%.3f s); after two pastes and deletes the process holds %.0f MB\n",
        pasted[1], pasted[0], cleared[1], cleared[0],
        static_cast<double>(residentMemory()) / (1024.0 * 1024.0));
    // The editor alone, with no marks and no accessibility of ours: what a paste costs anyway.
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.resize(pane.size());
    bare.show();
    QApplication::clipboard()->setText(QString::fromStdString(lines));
    QElapsedTimer timer;
    timer.start();
    bare.paste();
    bare.viewport()->repaint();
    const double barePaste = seconds(timer);
    timer.restart();
    bare.SendScintilla(QsciScintilla::SCI_SELECTALL);
    bare.SendScintilla(QsciScintilla::SCI_CLEAR);
    bare.viewport()->repaint();
    std::printf(
        "the same paste into a plain editor pane %.3f s, the Input pane's %.2fx of it (goal <= "
        "1.5x); all of it deleted %.3f s\n",
        barePaste, pasted[1] / barePaste, seconds(timer));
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--fill-cost"))) {
        printFillCost();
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
    return 0;
}
