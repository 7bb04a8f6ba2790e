// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "DefaultErrorHandler.h"
#include "FieldMarks.h"
#include "Files.h"
#include "FormDriver.h"
#include "MemoryMap.h"
#include "MessageRecorder.h"
#include "Sanitizers.h"
#include "TApplication.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TSpinEdit.h"
#include "TallyloomU1.h"
#include "TestWindows.h"

using namespace tally;

namespace {

// A shown and active main window with the given ranges and input.
struct Fixture {
    explicit Fixture(const QStringList& ranges = {}, const QString& input = {}) {
        // Entries go straight into the list and past the dialog, so a test can also plant one that
        // is malformed, such as "x-5".
        form.ListBox1->addItems(ranges);
        form.InText->setUtf8Text(input.toStdString());
        QVERIFY(showActive(form));
    }

    // Types the iteration count and clicks "Go!", as a user would.
    void go(const QString& iterations) {
        // The count is typed and not set, so a run starts from whatever text the user left,
        // including an empty or unreadable one.
        typeOver(form.LoopSelect, iterations);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    }

    QString output() { return QString::fromStdString(std::string(form.OutText->utf8Text())); }

    void selectRange(int row) {
        // A real click on the entry drives selection, focus and buttons as a user's would. Item
        // rectangles are in the viewport's coordinates, so the click goes to the viewport and not
        // to the list itself. The row must exist, as the item is used without a check.
        QListWidgetItem* item = form.ListBox1->item(row);
        QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {},
                          form.ListBox1->visualItemRect(item).center());
    }

    QStringList ranges() const {
        QStringList entries;
        for (int row = 0; row < form.ListBox1->count(); ++row) {
            entries << form.ListBox1->item(row)->text();
        }
        return entries;
    }

    TTallyloomForm form;
};

// The squiggled stretches of a pane, as its text's [begin, end) bytes.
QList<QPair<qsizetype, qsizetype>> squiggles(TMemo* pane) {
    QList<QPair<qsizetype, qsizetype>> marks;
    const std::intptr_t length = pane->call(TMemo::SCI_GETLENGTH);
    std::intptr_t at = 0;
    while (at < length) {
        // The pane's text falls into runs, marked or not, and this gives the end of the run
        // holding `at`. For "^0^\n^1^" with the second field marked, the walk goes from 0 to 4
        // with value 0, then from 4 to 7 with a value, which yields {4, 7}.
        const std::intptr_t end = pane->call(TMemo::SCI_INDICATOREND, FieldMarks::kIndicator, at);
        if (pane->call(TMemo::SCI_INDICATORVALUEAT, FieldMarks::kIndicator, at) != 0) {
            marks.append({at, end});
        }
        // Were the end not beyond `at`, the loop would stay in place for ever, so it then jumps to
        // the text's end and stops.
        at = end > at ? end : length;
    }
    return marks;
}

}  // namespace

class tst_TallyloomForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TApplication::setUp(); }
    void cleanup() { verifyNoWindowLeft(); }

    void startsWithTheListFocusedAndRangeButtonsOff();
    void tabOrder();
    void enterAndEscapePressNoButton();
    void go_data();
    void go();
    void outputEndsWithLineBreakAndCaretAtEnd();
    void fieldLeavingItsDomainComesBack();
    void commandOfManyRangesGoesToTheDetails();
    void nextRunReplacesHandEditedOutput();
    void counterTableKeepsTheLastRunsState();
    void aboutBox();
    void exitClosesTheWindow();
    void errorBoxShowsMessageAndKeepsOutput();
    void runTooLargeForMemoryIsDeclinedAndChangesNothing_data();
    void runTooLargeForMemoryIsDeclinedAndChangesNothing();
    void eachGoDrawsAnewAndADeclinedRunCarriesItsSeed();

    void pasteKeepsEverythingAfterANulByte();
    void screenReaderGetsThePanesTextOnceActive();
    void panelIsNoWindowToAScreenReader();
    void largeOutputIsMadeInHugePages_data();
    void largeOutputIsMadeInHugePages();

    void add_data();
    void add();
    void addCentresTheDialogOnTheWindow();
    void editOpensWithTheEntryAndReplacesItInPlace();
    void editOfMalformedEntryShowsErrorAndFreesTheDialog();
    void removeRenumbersTheRanges();
    void removingTheLastRangeKeepsTheFocusOnTheList();
    void rangesAreReadAsFromToTo();
    void mistypedFieldsAreSquiggledAsTheyAreTyped();
    void squigglesFollowTheRanges();
    void longTextIsMarkedWhereShownFirstThenWhole();
    void longLineIsMarkedWhereShown();
    void restingMouseExplainsTheField();
    void restingCaretExplainsTheField();
    void caretTipGoesWithItsField();
    void rangeListTakesTheFocusFromAReader();
    void buttonsFollowTheSelection();
    void doubleClickEditsTheSelectedEntry();
    void doubleClickOnEmptyListDoesNothing();
};

void tst_TallyloomForm::startsWithTheListFocusedAndRangeButtonsOff() {
    Fixture f;
    QCOMPARE(QApplication::focusWidget(), f.form.ListBox1);
    QVERIFY(f.form.Button1->isEnabled());
    QVERIFY(!f.form.EditBtn->isEnabled());
    QVERIFY(!f.form.DelBtn->isEnabled());
    QCOMPARE(f.form.LoopSelect->text(), QStringLiteral("1"));
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Tallyloom"));
    QCOMPARE(f.form.centralWidget()->size(), QSize(588, 344));
    // Equal minimum and maximum sizes are what keeps the window from being resized, and the
    // maximize button is left out to match.
    QCOMPARE(f.form.minimumSize(), f.form.maximumSize());
    QVERIFY(!(f.form.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void tst_TallyloomForm::tabOrder() {
    Fixture f;
    // The list has the focus at the start, so it comes last here and closes the circle. Edit and
    // Remove are missing because they are disabled while nothing is selected, and Qt skips
    // disabled widgets.
    const QList<QWidget*> forward = {f.form.Button1, f.form.OutText,    f.form.InText,
                                     f.form.Button2, f.form.LoopSelect, f.form.ListBox1};
    for (QWidget* expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.form.LoopSelect);
    // Tab was also pressed inside the input pane on the way round. It has to move the focus there
    // and not insert a tab character.
    QVERIFY(f.form.InText->text().isEmpty());
}

void tst_TallyloomForm::enterAndEscapePressNoButton() {
    // The input is not empty, so a run started by accident would leave text in the output pane.
    Fixture f({}, QStringLiteral("x"));
    QSignalSpy goClicks(f.form.Button2, &QPushButton::clicked);
    QSignalSpy addClicks(f.form.Button1, &QPushButton::clicked);
    for (QWidget* focus :
         {static_cast<QWidget*>(f.form.ListBox1), static_cast<QWidget*>(f.form.LoopSelect)}) {
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Escape);
        QTest::keyClick(focus, Qt::Key_F1);
    }
    QCOMPARE(goClicks.count(), 0);
    QCOMPARE(addClicks.count(), 0);
    QVERIFY(f.output().isEmpty());
}

// The field's clamping and the number of passes go together: 0 is raised to 1 and 10000 lowered to
// 9999, in the field as well as in the run. Texts that cannot be read stay in the field and count
// as its minimum, one pass.
void tst_TallyloomForm::go_data() {
    QTest::addColumn<QString>("iterations");
    QTest::addColumn<int>("passes");
    QTest::addColumn<QString>("fieldAfter");
    QTest::newRow("two") << "2" << 2 << "2";
    QTest::newRow("zero runs once and shows 1") << "0" << 1 << "1";
    QTest::newRow("10000 runs 9999") << "10000" << 9999 << "9999";
    QTest::newRow("largest integer runs 9999") << "2147483647" << 9999 << "9999";
    QTest::newRow("beyond 32 bits runs once, stays as typed") << "2147483648" << 1 << "2147483648";
    QTest::newRow("empty runs once, stays empty") << "" << 1 << "";
}

void tst_TallyloomForm::go() {
    QFETCH(QString, iterations);
    QFETCH(int, passes);
    QFETCH(QString, fieldAfter);
    // The list is empty, so ^0^ refers to no range and gives nothing: each pass writes "ab". The
    // input has no line break at its end, and the run adds one per pass.
    Fixture f({}, QStringLiteral("a^0^b"));
    f.go(iterations);
    QCOMPARE(f.output(), QStringLiteral("ab\n").repeated(passes));
    QCOMPARE(f.form.LoopSelect->text(), fieldAfter);
}

void tst_TallyloomForm::outputEndsWithLineBreakAndCaretAtEnd() {
    // ^M0^ gives the upper bound of range 0, here 3. The fourth pass wraps from 3 back to 1, and
    // since this input already ends with a line break, no second one is added.
    Fixture f({QStringLiteral("1-3")}, QStringLiteral("item ^0^ of ^M0^\n--\n"));
    f.go(QStringLiteral("4"));
    const QString expected =
        QStringLiteral("item 1 of 3\n--\nitem 2 of 3\n--\nitem 3 of 3\n--\nitem 1 of 3\n--\n");
    QCOMPARE(f.output(), expected);
    const long length = f.form.OutText->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    QCOMPARE(f.form.OutText->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), length);
    // A second run gives the same text, so the counters start again at the lower bound and the
    // output is replaced, not added to. Had the counter gone on from where it stood, the first
    // line would read "item 2 of 3".
    QTest::mouseClick(f.form.Button2, Qt::LeftButton);
    QCOMPARE(f.output(), expected);
}

// With many ranges the command for tallyloom-cli would make the box taller than the screen: it
// goes to the box's details, its lines broken only between options, each ended by a shell's
// continuation, so that a copy runs as it stands.
void tst_TallyloomForm::commandOfManyRangesGoesToTheDetails() {
    QStringList ranges;
    QString expected = QStringLiteral("tallyloom-cli");
    for (int n = 1; n <= 499; ++n) {
        ranges << QStringLiteral("1-%1").arg(n);
        expected += QStringLiteral(" -r 1-%1").arg(n);
    }
    // The window's line break, which the command asks for where it is not the command line's.
    expected +=
        QStringLiteral(" -n 9999%1 -o output.txt template.txt")
            .arg(tally::systemLineBreak() == "\r\n" ? QStringLiteral(" --crlf") : QString());
    // 2000 line breaks in 9999 passes make almost 20 million lines, too much for the ceiling set
    // next, so the run is declined and the box offers the command.
    Fixture f(ranges, QString(2000, QLatin1Char('\n')));
    f.form.setMemoryCeiling(std::uint64_t{100} << 20u);
    MessageRecorder recorder;
    f.go(QStringLiteral("9999"));
    QCOMPARE(recorder.messages.size(), 1);
    const MessageDialog::Message& message = recorder.messages.front();
    QVERIFY2(message.text.contains(QStringLiteral("Show Details")), qPrintable(message.text));
    QVERIFY2(!message.text.contains(QStringLiteral("-r ")), qPrintable(message.text));
    const QStringList lines = message.details.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QVERIFY2(lines[n].size() <= 66, qPrintable(lines[n]));
        // A line ends with a continuation exactly when another follows. One after the last line
        // would make a shell wait for more input.
        QCOMPARE(lines[n].endsWith(QStringLiteral(" \\")), n + 1 < lines.size());
    }
    QString joined = message.details;
    // Taking out each continuation, with the line break and the four blanks of indent after it,
    // must give back the whole command on one line. replace() changes `joined` itself and returns
    // it.
    QCOMPARE(joined.replace(QStringLiteral(" \\\n    "), QStringLiteral(" ")), expected);
}

// The window measures a run before it makes it: a date that leaves the calendar and comes back
// shows again on every pass, as the command line shows it.
void tst_TallyloomForm::fieldLeavingItsDomainComesBack() {
    // The counter runs 0, 1, 0, 1 and the field counts days backwards from 0001-01-01. At 0 it
    // shows that date; at 1 it would need the day before, which the calendar lacks, so the field
    // is empty and just " v1" remains.
    Fixture f({QStringLiteral("0-1")}, QStringLiteral("^-0:@0001-01-01^ v^0^"));
    f.go(QStringLiteral("4"));
    QCOMPARE(f.output(), QStringLiteral("0001-01-01 v0\n v1\n0001-01-01 v0\n v1\n"));
}

void tst_TallyloomForm::nextRunReplacesHandEditedOutput() {
    Fixture f({}, QStringLiteral("line"));
    f.go(QStringLiteral("1"));
    f.form.OutText->setFocus(Qt::TabFocusReason);
    // The output pane can be edited by hand, and the check below makes sure the typing arrived.
    // Without it the last comparison could pass with nothing ever typed.
    QTest::keyClicks(f.form.OutText, QStringLiteral("typed"));
    QVERIFY(f.output().contains(QStringLiteral("typed")));
    QTest::mouseClick(f.form.Button2, Qt::LeftButton);
    QCOMPARE(f.output(), QStringLiteral("line\n"));
}

void tst_TallyloomForm::counterTableKeepsTheLastRunsState() {
    Fixture f({QStringLiteral("1-3")}, QStringLiteral("^0^"));
    f.go(QStringLiteral("4"));
    // Four passes and four steps: 1, 2, 3, 1, and the counter stands at 2.
    QCOMPARE(f.form.ExpandLine("^0^ of ^m0^"), std::string("2 of 3"));
}

void tst_TallyloomForm::aboutBox() {
    Fixture f;
    MessageRecorder recorder;
    f.form.About1->trigger();
    // The trigger returns first, as a screen reader's "press" needs; then the box opens.
    QCOMPARE(recorder.messages.size(), 0);
    // The box opens from the event loop, which this macro keeps running while it waits.
    QTRY_COMPARE(recorder.messages.size(), 1);
    const MessageDialog::Message& about = recorder.messages.front();
    QCOMPARE(about.caption, QStringLiteral("About"));
    QCOMPARE(about.icon, MessageDialog::Icon::Information);
    const QStringList lines = about.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("Tallyloom V1.0"));
    QVERIFY(lines[1].contains(QStringLiteral("2026")));
    QCOMPARE(lines.mid(2), (QStringList{
                               "",
                               "This program is for quick-and-dirty inserting of incremental",
                               "numbers into repeating sections of text.",
                               "",
                               "Note:",
                               "Indexes are 0-based like so: ^0^, ^1^, ^2^",
                               "Numbers wrap around their respective ranges.",
                           }));
}

void tst_TallyloomForm::exitClosesTheWindow() {
    Fixture f;
    f.form.Exit1->trigger();
    // Closing is put off in the same way as the About box: the window is still visible when the
    // trigger returns and goes once events are processed.
    QVERIFY(f.form.isVisible());
    QTRY_VERIFY(!f.form.isVisible());
}

void tst_TallyloomForm::errorBoxShowsMessageAndKeepsOutput() {
    // The dialog never writes such an entry; only a fault could.
    Fixture f({QStringLiteral("x-5")}, QStringLiteral("v=^0^"));
    MessageRecorder recorder;
    f.go(QStringLiteral("3"));
    QCOMPARE(recorder.messages.size(), 1);
    const MessageDialog::Message& error = recorder.messages.front();
    QCOMPARE(error.text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(error.caption, applicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(error.icon, MessageDialog::Icon::Error);
    // The pane keeps the first pass's line, with the lower bound shown as the text it is. The
    // other two passes asked for leave nothing behind.
    QCOMPARE(f.output(), QStringLiteral("v=x\n"));
    QVERIFY(f.form.isVisible());
}

void tst_TallyloomForm::runTooLargeForMemoryIsDeclinedAndChangesNothing_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<quint64>("ceiling");
    // 20 MB of output in 20 million empty lines: the bytes would fit, the pane's index would not.
    QTest::newRow("many empty lines") << QString(2000, QLatin1Char('\n')) << quint64{100};
    // Each pass writes 3000 letters, one digit and a line break: 3002 bytes by 9999 passes is
    // 30,016,998, above the ceiling of 20 MiB, or 20,971,520.
    QTest::newRow("long lines") << QString(3000, QLatin1Char('x')) + "^0^\n" << quint64{20};
    // 30 MB: every word padded to the widest, where unpadded only one line in three is long.
    QTest::newRow("padded to the widest")
        << "^0:<w[x,x,x," + QString(3000, QLatin1Char('y')) + "]^\n"
        << quint64{20};
}

void tst_TallyloomForm::runTooLargeForMemoryIsDeclinedAndChangesNothing() {
    QFETCH(QString, input);
    QFETCH(quint64, ceiling);
    Fixture f({QStringLiteral("1-3")}, input);
    // A small run under the normal ceiling comes first, so there is an earlier output that the
    // declined run could damage. With an empty pane the comparison further down would show little.
    f.go(QStringLiteral("2"));
    const QString before = f.output();
    // The table gives the ceiling in MiB, and the shift by 20 turns it into bytes.
    f.form.setMemoryCeiling(ceiling << 20u);
    MessageRecorder recorder;
    f.go(QStringLiteral("9999"));
    QCOMPARE(recorder.messages.size(), 1);
    const QString message = recorder.messages.front().text;
    QVERIFY2(message.contains(QStringLiteral("Reduce the number of iterations")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("tallyloom-cli -r 1-3 -n 9999")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("-o output.txt template.txt")), qPrintable(message));
    QCOMPARE(recorder.messages.front().icon, MessageDialog::Icon::Error);
    QCOMPARE(f.output(), before);
    QCOMPARE(f.form.InText->text(), input);
    QCOMPARE(f.ranges(), QStringList{QStringLiteral("1-3")});
    QCOMPARE(f.form.LoopSelect->text(), QStringLiteral("9999"));
    // A declined run must also leave no override cursor behind, since that would stay over the
    // whole application.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Each Go! draws other values; the command of a run it declines carries that Go!'s seed, so that
// the file it writes holds what the window would have shown.
void tst_TallyloomForm::eachGoDrawsAnewAndADeclinedRunCarriesItsSeed() {
    Fixture f({QStringLiteral("1-1000000")}, QStringLiteral("^?0^ ^~0^"));
    f.go(QStringLiteral("20"));
    const QString first = f.output();
    f.go(QStringLiteral("20"));
    QCOMPARE(f.output().count(QLatin1Char('\n')), 20);
    QVERIFY(f.output() != first);
    f.form.InText->setText(QString(3000, QLatin1Char('x')) + QStringLiteral("^?0^\n"));
    f.form.setMemoryCeiling(std::uint64_t{20} << 20u);
    MessageRecorder recorder;
    f.go(QStringLiteral("9999"));
    QCOMPARE(recorder.messages.size(), 1);
    QString message = recorder.messages.front().text;
    message.replace(QStringLiteral(" \\\n    "), QStringLiteral(" "));  // one line
    static const QRegularExpression seeded(
        QStringLiteral("tallyloom-cli -r 1-1000000 -n 9999 (--crlf )?--seed [0-9]+ -o output.txt"));
    QVERIFY2(seeded.match(message).hasMatch(), qPrintable(message));
}

void tst_TallyloomForm::pasteKeepsEverythingAfterANulByte() {
    Fixture f;
    const QByteArray pasted("ab\0cd^0^\nef", 11);
    QApplication::clipboard()->setText(QString::fromUtf8(pasted));
    f.form.InText->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.form.InText, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(paneBytes(f.form.InText), pasted);
    f.go(QStringLiteral("1"));
    QCOMPARE(paneBytes(f.form.OutText), QByteArray("ab\0cd\nef\n", 9));
    f.form.OutText->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.form.OutText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.form.OutText, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), QByteArray("ab\0cd\nef\n", 9));
    // A copy of the window's own goes back as the bytes it was.
    f.form.InText->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.form.InText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.form.InText, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(paneBytes(f.form.InText), QByteArray("ab\0cd\nef\n", 9));
}

void tst_TallyloomForm::screenReaderGetsThePanesTextOnceActive() {
    Fixture f({}, QStringLiteral("line"));
    // Without a reader the pane's accessible is plain, so no edit counts the text from its start.
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(f.form.OutText);
    QVERIFY(plain != nullptr);
    QCOMPARE(plain->role(), QAccessible::EditableText);
    QCOMPARE(plain->textInterface(), nullptr);
    // Nor does the editor's binding ever hear of an edit, as it would count the text then.
    for (TMemo* pane : {f.form.InText, f.form.OutText}) {
        QCOMPARE(pane->call(TMemo::SCI_GETMODEVENTMASK) &
                     (TMemo::SC_MOD_INSERTTEXT | TMemo::SC_MOD_DELETETEXT),
                 0);
    }

    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    QAccessibleInterface* full = QAccessible::queryAccessibleInterface(f.form.OutText);
    QVERIFY(full != nullptr && full->textInterface() != nullptr);
    f.go(QStringLiteral("2"));
    QCOMPARE(full->textInterface()->text(0, full->textInterface()->characterCount()),
             QStringLiteral("line\nline\n"));
}

void tst_TallyloomForm::panelIsNoWindowToAScreenReader() {
    Fixture f;
    // The panel has to announce itself as a pane with a name. Under a window role a reader could
    // take it for a window of its own.
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(f.form.Panel1);
    QCOMPARE(panel->role(), QAccessible::Pane);
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Run"));
}

void tst_TallyloomForm::largeOutputIsMadeInHugePages_data() {
    QTest::addColumn<QString>("iterations");
    QTest::addColumn<bool>("huge");
    // Each pass writes 1000 letters and a line break, so the rows make 1,001,000 and 10,010 bytes.
    // The small output must stay out of a huge-page mapping, just as the large one must be in it.
    QTest::newRow("1 MB") << QStringLiteral("1000") << true;
    QTest::newRow("10 KB") << QStringLiteral("10") << false;
}

void tst_TallyloomForm::largeOutputIsMadeInHugePages() {
#if TALLY_SANITIZER_ALLOCATOR
    QSKIP("AddressSanitizer's allocator serves operator new here");
#endif
    // The kernel can be asked only at run time, so a machine without the feature skips the test
    // instead of failing it.
    if (!kernelHasHugePages()) {
        QSKIP("this kernel has no transparent huge pages");
    }
    QFETCH(QString, iterations);
    QFETCH(bool, huge);
    Fixture f({}, QString(1000, QLatin1Char('x')));
    f.go(iterations);
    QCOMPARE(f.output().size(), 1001 * iterations.toInt());
    // The check looks at the mapping that holds the first byte of the pane's own text. It comes
    // before the typing below, because an edit may move the text.
    QCOMPARE(inHugePageMapping(f.form.OutText->utf8Text().data()), huge);
    // The document takes edits as any other does.
    f.form.OutText->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.form.OutText, Qt::Key_Z);
    QVERIFY(f.output().endsWith(QStringLiteral("x\nz")));
}

void tst_TallyloomForm::add_data() {
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<QString>("message");
    // Each row starts with this one entry, so the list after the dialog is either it alone or it
    // followed by the new range. An empty message column means that no box may appear.
    const QStringList before{QStringLiteral("1-2")};
    QTest::newRow("3 and 8") << "3"
                             << "8"
                             << "ok" << (before + QStringList{"3-8"}) << "";
    QTest::newRow("5 and 5") << "5"
                             << "5"
                             << "ok" << (before + QStringList{"5-5"}) << "";
    // An emptied field reads as 0, so this adds 0-4. The same reading makes the next row fail: 5
    // with an emptied upper bound is 5 to 0, which is refused. Equal bounds, as in 5 and 5, are
    // accepted.
    QTest::newRow("emptied lower with 4") << ""
                                          << "4"
                                          << "ok" << (before + QStringList{"0-4"}) << "";
    QTest::newRow("5 with emptied upper") << "5"
                                          << ""
                                          << "ok" << before << "Bad Value set";
    QTest::newRow("cancel") << "3"
                            << "8"
                            << "cancel" << before << "";
    QTest::newRow("title-bar close") << "3"
                                     << "8"
                                     << "close" << before << "";
}

void tst_TallyloomForm::add() {
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, close);
    QFETCH(QStringList, ranges);
    QFETCH(QString, message);
    Fixture f({QStringLiteral("1-2")});
    MessageRecorder recorder;
    // The handler is set up before the click that opens the dialog, and `done` turns true once it
    // has been through. It refers to the test's local variables, so the test has to wait for it
    // before it returns.
    const auto done = onRangeDialog([&](TEditForm& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Number Range"));
        QCOMPARE(dialog.SpinEdit1->text(), QStringLiteral("0"));
        QCOMPARE(dialog.SpinEdit2->text(), QStringLiteral("0"));
        typeOver(dialog.SpinEdit1, lower);
        typeOver(dialog.SpinEdit2, upper);
        if (close == QLatin1String("ok")) {
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        } else if (close == QLatin1String("cancel")) {
            QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        } else {
            dialog.close();
        }
    });
    QTest::mouseClick(f.form.Button1, Qt::LeftButton);
    QTRY_VERIFY(*done);
    QCOMPARE(f.ranges(), ranges);
    if (message.isEmpty()) {
        QVERIFY(recorder.messages.isEmpty());
    } else {
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.front().text, message);
        QCOMPARE(recorder.messages.front().caption, QStringLiteral("Error"));
        QCOMPARE(recorder.messages.front().icon, MessageDialog::Icon::None);
    }
    // However the dialog was closed, it must be gone from the window's children. A dialog that was
    // merely hidden would pile up with each click on Add.
    QVERIFY(f.form.findChildren<TEditForm*>().isEmpty());
}

void tst_TallyloomForm::addCentresTheDialogOnTheWindow() {
    Fixture f;
    QPoint placed;
    QSize dialogSize;
    const auto done = onRangeDialog([&](TEditForm& dialog) {
        // Position and size are copied while the dialog is open, since it no longer exists when
        // they are compared.
        placed = dialog.frameGeometry().topLeft();
        dialogSize = dialog.frameGeometry().size();
        QVERIFY(dialog.isModal());
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    });
    QTest::mouseClick(f.form.Button1, Qt::LeftButton);
    QTRY_VERIFY(*done);
    const QRect window = f.form.frameGeometry();
    // Each half is rounded down by itself, and the order matters for odd sizes. For a window 600
    // wide and a dialog 301 wide, 300 - 150 puts it at 150, where (600 - 301) / 2 would give 149.
    QCOMPARE(placed, QPoint(window.left() + window.width() / 2 - dialogSize.width() / 2,
                            window.top() + window.height() / 2 - dialogSize.height() / 2));
}

void tst_TallyloomForm::editOpensWithTheEntryAndReplacesItInPlace() {
    Fixture f({QStringLiteral("0-1"), QStringLiteral("2-9"), QStringLiteral("4-4")});
    f.selectRange(1);
    QString shown;
    const auto done = onRangeDialog([&](TEditForm& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Number Range"));
        shown = dialog.SpinEdit1->text() + QLatin1Char('/') + dialog.SpinEdit2->text();
        // Three steps up from 9 give 12, so the result also shows that the dialog's field was
        // filled with a value it can step from, not just with text.
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(dialog.SpinEdit2, Qt::Key_Up);
        }
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    QTest::mouseClick(f.form.EditBtn, Qt::LeftButton);
    QTRY_VERIFY(*done);
    QCOMPARE(shown, QStringLiteral("2/9"));
    QCOMPARE(f.ranges(), (QStringList{"0-1", "2-12", "4-4"}));
    // The entry is changed in place: its neighbours keep their rows, and it stays selected, which
    // keeps Edit and Remove enabled.
    QCOMPARE(f.form.ListBox1->selectedItems().value(0), f.form.ListBox1->item(1));
    QVERIFY(f.form.EditBtn->isEnabled());
    QVERIFY(f.form.DelBtn->isEnabled());
}

void tst_TallyloomForm::editOfMalformedEntryShowsErrorAndFreesTheDialog() {
    Fixture f({QStringLiteral("x-5")});
    f.selectRange(0);
    MessageRecorder recorder;
    // No handler for the dialog is set up, because the entry is read before the dialog can be
    // shown and "x" is no number. The error is there when the click returns, and the dialog made
    // for it must not be left behind.
    QTest::mouseClick(f.form.EditBtn, Qt::LeftButton);
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().text, QStringLiteral("'x' is not a valid integer value."));
    QVERIFY(f.form.findChildren<TEditForm*>().isEmpty());
    QCOMPARE(f.ranges(), QStringList{QStringLiteral("x-5")});
}

void tst_TallyloomForm::removeRenumbersTheRanges() {
    Fixture f({QStringLiteral("1-2"), QStringLiteral("5-6")}, QStringLiteral("^0^"));
    f.selectRange(0);
    f.form.DelBtn->setFocus(Qt::TabFocusReason);
    // The button is pressed from the keyboard, because then it holds the focus itself when it
    // becomes disabled, and Qt would move the focus on to the next widget.
    QTest::keyClick(f.form.DelBtn, Qt::Key_Space);
    // The focus goes back to the list, not on past the button that is now disabled.
    QTRY_COMPARE(QApplication::focusWidget(), f.form.ListBox1);
    QCOMPARE(f.ranges(), QStringList{QStringLiteral("5-6")});
    QVERIFY(f.form.ListBox1->selectedItems().isEmpty());
    QVERIFY(!f.form.EditBtn->isEnabled());
    QVERIFY(!f.form.DelBtn->isEnabled());
    // The remaining entry moved up from row 1 to row 0, so ^0^ now counts through 5-6: three
    // passes give 5, 6 and 5 again.
    f.go(QStringLiteral("3"));
    QCOMPARE(f.output(), QStringLiteral("5\n6\n5\n"));
}

// The last range gone, nothing is selected and Remove disables itself as it runs: the focus
// must not pass through the next control on its way back to the list.
void tst_TallyloomForm::removingTheLastRangeKeepsTheFocusOnTheList() {
    Fixture f({QStringLiteral("1-2")});
    f.selectRange(0);
    f.form.DelBtn->setFocus(Qt::TabFocusReason);
    QList<QWidget*> focused;
    QObject recorder;  // the connection goes with it
    // Connected after the button has taken the focus, so that change is not in the list.
    // `recorder` is declared last and destroyed first, which ends the connection before `focused`
    // and the window go.
    connect(qApp, &QApplication::focusChanged, &recorder,
            [&](QWidget*, QWidget* now) { focused.append(now); });
    QTest::keyClick(f.form.DelBtn, Qt::Key_Space);
    QTRY_COMPARE(QApplication::focusWidget(), f.form.ListBox1);
    // Waiting for the right final focus is not enough, since a detour would end in the same place.
    // The list of changes must hold exactly one, straight to the list box.
    QCOMPARE(focused, QList<QWidget*>{f.form.ListBox1});
    QVERIFY(f.ranges().isEmpty());
}

// A range added or edited in the window is shown «1-12» and read "1 to 12"; read as it stands,
// the hyphen would be a minus.
void tst_TallyloomForm::rangesAreReadAsFromToTo() {
    Fixture f;
    // Add and Edit use the same dialog, so one helper serves both buttons. For Edit an entry has
    // to be selected beforehand, or the button is disabled and the dialog never opens.
    const auto enter = [&](QPushButton* button, const QString& lower, const QString& upper) {
        const auto done = onRangeDialog([&](TEditForm& dialog) {
            typeOver(dialog.SpinEdit1, lower);
            typeOver(dialog.SpinEdit2, upper);
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(*done);
    };
    const auto spoken = [&](int row) {
        return QAccessible::queryAccessibleInterface(f.form.ListBox1)
            ->child(row)
            ->text(QAccessible::Name);
    };
    enter(f.form.Button1, QStringLiteral("1"), QStringLiteral("12"));
    QCOMPARE(f.form.ListBox1->item(0)->text(), QStringLiteral("1-12"));
    QCOMPARE(spoken(0), QStringLiteral("1 to 12"));
    f.selectRange(0);
    enter(f.form.EditBtn, QStringLiteral("7"), QStringLiteral("9"));
    // The spoken name has to follow an edit too. Were it set just once when the entry is added, a
    // reader would still say "1 to 12" here.
    QCOMPARE(spoken(0), QStringLiteral("7 to 9"));
}

// A reader moves the focus to the list by its action, as to a button, and reads each range's
// state as the rows come and go.
void tst_TallyloomForm::rangeListTakesTheFocusFromAReader() {
    Fixture f({QStringLiteral("1-2"), QStringLiteral("7-9")});
    f.form.InText->setFocus();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.form.ListBox1);
    QVERIFY(list->actionInterface() != nullptr);
    list->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(QApplication::focusWidget(), f.form.ListBox1);
    QVERIFY(list->state().focused);
    f.selectRange(1);
    const auto states = [&] {
        QStringList rows;
        for (int row = 0; row < list->childCount(); ++row) {
            const QAccessible::State state = list->child(row)->state();
            rows << list->child(row)->text(QAccessible::Name) +
                        (state.selected ? " selected" : "") + (state.focused ? " focused" : "");
        }
        return rows;
    };
    QCOMPARE(states(), QStringList({"1-2", "7-9 selected focused"}));
    QCOMPARE(list->focusChild(), list->child(1));
    QCOMPARE(list->indexOfChild(list->child(1)), 1);
    QTest::mouseClick(f.form.DelBtn, Qt::LeftButton);
    QCOMPARE(states(), QStringList({"1-2"}));
    QCOMPARE(list->child(1), nullptr);
}

void tst_TallyloomForm::buttonsFollowTheSelection() {
    Fixture f({QStringLiteral("1-2"), QStringLiteral("7-9")});
    f.selectRange(1);
    QVERIFY(f.form.EditBtn->isEnabled());
    QVERIFY(f.form.DelBtn->isEnabled());
    // The selection is cleared from code, not by a click, so the buttons must react to the
    // selection itself and not to the mouse.
    f.form.ListBox1->clearSelection();
    QVERIFY(!f.form.EditBtn->isEnabled());
    QVERIFY(!f.form.DelBtn->isEnabled());
    f.form.ListBox1->setFocus(Qt::TabFocusReason);
    // The list looks for an entry starting with the typed character, finds "7-9" in row 1 and
    // selects it. Keyboard selection has to enable the buttons just as a click does.
    QTest::keyClicks(f.form.ListBox1, QStringLiteral("7"));  // typing an entry's first characters
    QCOMPARE(f.form.ListBox1->selectedItems().value(0), f.form.ListBox1->item(1));
    QVERIFY(f.form.EditBtn->isEnabled());
    QTest::keyClick(f.form.ListBox1, Qt::Key_Up);
    QCOMPARE(f.form.ListBox1->selectedItems().value(0), f.form.ListBox1->item(0));
    QVERIFY(f.form.DelBtn->isEnabled());
}

void tst_TallyloomForm::doubleClickEditsTheSelectedEntry() {
    Fixture f({QStringLiteral("1-2"), QStringLiteral("3-8")});
    QString shown;
    const auto done = onRangeDialog([&](TEditForm& dialog) {
        shown = dialog.SpinEdit1->text() + QLatin1Char('/') + dialog.SpinEdit2->text();
        typeOver(dialog.SpinEdit2, QStringLiteral("11"));
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    // A double-click's first click selects the entry.
    f.selectRange(1);
    const QPoint onEntry = f.form.ListBox1->visualItemRect(f.form.ListBox1->item(1)).center();
    QTest::mouseDClick(f.form.ListBox1->viewport(), Qt::LeftButton, {}, onEntry);
    QTRY_VERIFY(*done);
    QCOMPARE(shown, QStringLiteral("3/8"));
    QCOMPARE(f.ranges(), (QStringList{"1-2", "1-11"}));
}

void tst_TallyloomForm::doubleClickOnEmptyListDoesNothing() {
    Fixture f;
    // With no entries the point lies over empty space. The double-click must find nothing to edit
    // and so create no dialog, not even a hidden one.
    QTest::mouseDClick(f.form.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(f.form.findChildren<TEditForm*>().isEmpty());
    QVERIFY(!f.form.EditBtn->isEnabled());
}

// The main function needs just the class declaration, so members may also be defined below it. The
// generated file included next has to come after the class, which it describes.
QTEST_MAIN(tst_TallyloomForm)
#include "tst_TallyloomForm.moc"

// Only what can give nothing is marked: blanks, a range the list lacks, a format of no kind, a
// lone caret; a line break typed in the middle moves the marks with their fields.
void tst_TallyloomForm::mistypedFieldsAreSquiggledAsTheyAreTyped() {
    Fixture f({QStringLiteral("3-8"), QStringLiteral("10-12")});
    f.form.InText->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.form.InText, QStringLiteral("^0^ ^0 * 5^ ^4^ ^1:3z^ ^1^ ^0"));
    using Marks = QList<QPair<qsizetype, qsizetype>>;
    // Marks are half-open byte ranges. "^0 * 5^" starts at 4 and is 7 bytes long, hence {4, 11};
    // the caret that opens the last, unclosed field is marked alone as {27, 28}. ^0^ and ^1^ have
    // ranges and stay clear.
    QTRY_COMPARE(squiggles(f.form.InText), (Marks{{4, 11}, {12, 15}, {16, 22}, {27, 28}}));
    // Position 12 is the start of ^4^. The line break typed there moves that mark and the ones
    // after it by one byte, while {4, 11} before it stays; Backspace then moves them back.
    f.form.InText->call(TMemo::SCI_GOTOPOS, 12);
    QTest::keyClick(f.form.InText, Qt::Key_Return);
    QTRY_COMPARE(squiggles(f.form.InText), (Marks{{4, 11}, {13, 16}, {17, 23}, {28, 29}}));
    QTest::keyClick(f.form.InText, Qt::Key_Backspace);
    QTRY_COMPARE(squiggles(f.form.InText), (Marks{{4, 11}, {12, 15}, {16, 22}, {27, 28}}));
}

void tst_TallyloomForm::squigglesFollowTheRanges() {
    Fixture f({QStringLiteral("1-2"), QStringLiteral("5-6")}, QStringLiteral("^0^\n^1^"));
    using Marks = QList<QPair<qsizetype, qsizetype>>;
    QCOMPARE(squiggles(f.form.InText), Marks{});
    f.selectRange(1);
    QTest::mouseClick(f.form.DelBtn, Qt::LeftButton);
    // One range is left, so ^1^ is now unknown. It follows the three bytes of ^0^ and a line
    // break, which gives 4 to 7. The input text was not touched: the change in the list alone has
    // to renew the marks.
    QCOMPARE(squiggles(f.form.InText), (Marks{{4, 7}}));
    f.form.InText->setUtf8Text("^2^ ^0^");  // a new text is marked whole
    QCOMPARE(squiggles(f.form.InText), (Marks{{0, 3}}));
    // Together with 1-2 the list now has three entries, so ^2^ names a range that exists and loses
    // its mark.
    f.form.ListBox1->addItems({QStringLiteral("1-1"), QStringLiteral("1-1")});
    QCOMPARE(squiggles(f.form.InText), Marks{});
    // An entry changed in place, as Edit does it, changes what the tips say.
    f.form.ListBox1->item(0)->setText(QStringLiteral("7-9"));
    // Byte 5 lies inside ^0^, which takes up bytes 4 to 7. The tip must give the new bounds
    // although no entry was added or removed.
    QCOMPARE(f.form.InText->findChild<FieldMarks*>()->explanationAt(5),
             QStringLiteral("range 0 (7 to 9): 7, 8, 9, \u2026"));
}

// Where "^4^" stands in `text`: the marks of a text whose only mistyped field it is.
QList<QPair<qsizetype, qsizetype>> unknownRangeMarks(std::string_view text) {
    QList<QPair<qsizetype, qsizetype>> marks;
    // The search goes on three bytes after each match, just past the closing caret, so that caret
    // is never taken for the start of another field.
    for (std::size_t at = text.find("^4^"); at != std::string_view::npos;
         at = text.find("^4^", at + 3)) {
        marks.append({static_cast<qsizetype>(at), static_cast<qsizetype>(at + 3)});
    }
    return marks;
}

// A text of many lines is marked where it is shown at once and the rest a slice at a time,
// while edits above, within and below the waiting lines move them: in the end every field is
// marked as a text given whole would be.
void tst_TallyloomForm::longTextIsMarkedWhereShownFirstThenWhole() {
    Fixture f({QStringLiteral("1-2")});
    std::string text;
    // Every pair of lines takes 13 + 9 = 22 bytes and holds one mistyped field, so with the last
    // line the text has 660,008 bytes and 30,001 such fields.
    for (int line = 0; line < 60'000; ++line) {
        text += line % 2 == 0 ? "^4^ mistyped\n" : "^0^ fine\n";
    }
    text += "last ^4^";
    TMemo* pane = f.form.InText;
    pane->setUtf8Text(text);  // the caret at the end: the last lines are on show
    const FieldMarks& marks = *pane->findChild<FieldMarks*>();
    QVERIFY(marks.marking());
    QVERIFY(squiggles(pane).contains(unknownRangeMarks(text).back()));
    // The two checks belong together: the end is marked already and the whole is not. Otherwise
    // the edits below would come after the work was done and prove nothing about waiting lines.
    QVERIFY(squiggles(pane) != unknownRangeMarks(text));
    // The middle is byte 330,004, just behind the field of a mistyped line, so the insertion
    // splits that line. It is made before the one at the start, which shifts everything after it
    // by 12 bytes.
    pane->call(TMemo::SCI_INSERTTEXT, text.size() / 2,
               reinterpret_cast<std::intptr_t>("\n^4^\n^4^\n^4^\n"));
    pane->call(TMemo::SCI_INSERTTEXT, 0, reinterpret_cast<std::intptr_t>("^4^\n^4^\n^4^\n"));
    // The 40 bytes run from the end of one mistyped line into the middle of another, joining the
    // two. Two mistyped fields go with them.
    pane->call(TMemo::SCI_DELETERANGE, text.size() / 4, 40);
    QTRY_VERIFY(!marks.marking());
    const auto afterEdits = squiggles(pane);
    // The text is copied into a string first, because the pane's own buffer is replaced by the
    // very call that reads from it.
    pane->setUtf8Text(std::string(pane->utf8Text()));
    QTRY_VERIFY(!marks.marking());
    QCOMPARE(afterEdits, squiggles(pane));
    // Two empty lists would be equal as well, so the number is checked too. 30,001 fields, six
    // inserted and two deleted make 30,005.
    QVERIFY(afterEdits.size() > 29'000);
}

// A line of 40,000 bytes keeps its squiggles only about what the pane shows of it, and gains
// them where it is scrolled to.
void tst_TallyloomForm::longLineIsMarkedWhereShown() {
    Fixture f;
    std::string line;
    for (int field = 0; field < 10'000; ++field) {
        line += "^4^ ";
    }
    TMemo* pane = f.form.InText;
    pane->setUtf8Text(line);  // the caret at the end, and the view with it
    using Mark = QPair<qsizetype, qsizetype>;
    // The last field starts 4 bytes before the end, at 39,996, and ends at 39,999. The blank after
    // it is not part of the mark.
    const auto lastMark =
        Mark{static_cast<qsizetype>(line.size() - 4), static_cast<qsizetype>(line.size() - 1)};
    QVERIFY(squiggles(pane).contains(lastMark));
    QVERIFY(!squiggles(pane).contains(Mark{0, 3}));
    QVERIFY(squiggles(pane).size() < 10'000 / 2);
    pane->call(TMemo::SCI_GOTOPOS, 0);
    QTRY_VERIFY(squiggles(pane).contains(Mark{0, 3}));
    // By the time the start of the line is marked, the marks at its far end must be gone. If they
    // were kept, scrolling along the line would gather them all in the end.
    QVERIFY(!squiggles(pane).contains(lastMark));
}

// The tip reads the field under a resting mouse, and says nothing away from the fields.
void tst_TallyloomForm::restingMouseExplainsTheField() {
    Fixture f({QStringLiteral("3-8")}, QStringLiteral("text ^0*5^ ^0:3z^"));
    TMemo* pane = f.form.InText;
    const auto pointAt = [&](std::intptr_t position) {
        // These messages take the position as their second argument, so the first is 0. The few
        // pixels added move the point off the character's corner and onto the character itself.
        return QPoint(static_cast<int>(pane->call(TMemo::SCI_POINTXFROMPOSITION, 0, position)) + 2,
                      static_cast<int>(pane->call(TMemo::SCI_POINTYFROMPOSITION, 0, position)) + 4);
    };
    // Position 7 is the * within ^0*5^, 14 is the 3 within ^0:3z^, and 1 is in the plain word
    // "text", where a tip already shown has to go away.
    QTest::mouseMove(pane->viewport(), pointAt(7));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("range 0 (3 to 8) times 5: 15, 20, 25, \u2026"));
    QTest::mouseMove(pane->viewport(), pointAt(14));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("'3z' is not a format"));
    QTest::mouseMove(pane->viewport(), pointAt(1));
    QTRY_VERIFY(!QToolTip::isVisible());
}

// Keyboard users get the same tip once the caret rests in a field after typing.
void tst_TallyloomForm::restingCaretExplainsTheField() {
    Fixture f({QStringLiteral("3-8"), QStringLiteral("10-12")});
    f.form.InText->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.form.InText, QStringLiteral("^4^"));
    QTRY_COMPARE(QToolTip::text(),
                 QStringLiteral("there is no range 4: the list has ranges 0 and 1"));
    QVERIFY(QToolTip::isVisible());
    // A tip opened under a resting pointer ends the pointer's rest, and the pointer then rests
    // again away from any field: neither is the caret's tip's to hide.
    TMemo* pane = f.form.InText;
    // The mouse notices are sent by hand, as a real pointer would make the test depend on where it
    // happens to rest. A position of -1 means there is no text under the pointer.
    emit pane->SCN_DWELLEND(1, 2, 40);
    emit pane->SCN_DWELLSTART(-1, 2, 40);
    // The wait succeeds if the tip disappears, so the test wants it to fail: the tip has to stay
    // for the full second.
    QVERIFY(!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
}

// The caret's tip is of the field the caret rests in: it goes once the caret leaves the field
// or the field changes, well before the caret's next rest (a second) would replace it, and the
// new field's tip comes at that rest.
void tst_TallyloomForm::caretTipGoesWithItsField() {
    Fixture f({QStringLiteral("0-9")});
    TMemo* pane = f.form.InText;
    pane->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(pane, QStringLiteral("^0*5^ ^1^"));
    QTest::keyClick(pane, Qt::Key_Home);
    // Home puts the caret before the first field and Right moves it one byte in, behind the
    // opening caret of ^0*5^.
    QTest::keyClick(pane, Qt::Key_Right);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("range 0 (0 to 9) times 5: 0, 5, 10, \u2026"));
    QTest::keyClick(pane, Qt::Key_End);  // into the field ^1^
    // The limit of 500 ms is half the caret's rest. With a longer one the check could not tell a
    // tip that was hidden from one about to be replaced.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 500);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("there is no range 1: the list has range 0"));
    pane->setUtf8Text("^0:3z^");
    // The new text leaves the caret at its end, and Left brings it between the z and the closing
    // caret. The old tip told of a field that no longer exists, so it must go before the new one
    // comes.
    QTest::keyClick(pane, Qt::Key_Left);
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 500);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("'3z' is not a format"));
}
