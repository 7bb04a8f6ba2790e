// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "EditFormU1.h"
#include "FormDriver.h"
#include "TApplication.h"
#include "TSpinEdit.h"
#include "TestWindows.h"

using namespace tally;

namespace {

// A shown dialog whose bounds were written as "Edit" writes them: lower first, then upper.
struct Fixture {
    Fixture(int lower, int upper) {
        dialog.SpinEdit1->setValue(lower);
        dialog.SpinEdit2->setValue(upper);
        QVERIFY(showActive(dialog));
    }
    // Joins the texts, not the values, so that half-typed input such as "-" or an empty field
    // shows up in the comparison.
    QString bounds() const { return dialog.SpinEdit1->text() + u'/' + dialog.SpinEdit2->text(); }

    TEditForm dialog;
};

}  // namespace

// Pins how the range dialog looks, how its two fields pull each other along while the user types,
// and which keys close it.
class tst_EditForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TApplication::setUp(); }
    void cleanup() { verifyNoWindowLeft(); }

    void layout();
    void opensWithLowerBoundFocusedAndSelected();
    void writingBothBoundsBeforeShowingKeepsThem();
    void typing_data();
    void typing();
    void escapeDoesNotClose();
    void enterPressesOnlyTheFocusedButton();
};

void tst_EditForm::layout() {
    TEditForm dialog;
    QCOMPARE(dialog.size(), QSize(282, 66));
    QCOMPARE(dialog.SpinEdit1->geometry(), QRect(4, 8, 121, 22));
    QCOMPARE(dialog.SpinEdit2->geometry(), QRect(156, 8, 121, 22));
    QCOMPARE(dialog.Label2->text(), QStringLiteral("To"));
    QCOMPARE(dialog.Label2->buddy(), dialog.SpinEdit2);  // a screen reader names the field by it
    QCOMPARE(dialog.Button1->text(), QStringLiteral("Ok"));
    QCOMPARE(dialog.Button2->text(), QStringLiteral("Cancel"));
    // With no default button, Enter in a field has nothing to press;
    // enterPressesOnlyTheFocusedButton relies on this.
    QVERIFY(!dialog.Button1->isDefault());
    QVERIFY(!dialog.Button2->isDefault());
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                      Qt::WindowContextHelpButtonHint)));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Number Range"));
}

void tst_EditForm::opensWithLowerBoundFocusedAndSelected() {
    Fixture f(12, 30);
    // The fixture sets no focus itself, so this is the dialog's own choice on opening.
    QCOMPARE(QApplication::focusWidget(), f.dialog.SpinEdit1);
    QCOMPARE(f.dialog.SpinEdit1->findChild<QLineEdit*>()->selectedText(), QStringLiteral("12"));
    // The Tab order after the lower field, ending where it began to show that it wraps around.
    const QList<QWidget*> order = {f.dialog.SpinEdit2, f.dialog.Button1, f.dialog.Button2,
                                   f.dialog.SpinEdit1};
    for (QWidget* expected : order) {
        // Each key goes to whatever has the focus now, so the first wrong stop fails the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void tst_EditForm::writingBothBoundsBeforeShowingKeepsThem() {
    // Writing 20 first drags the upper bound up to 20 before it gets its own 25.
    TEditForm dialog;
    // Connected before the first write, so that the change caused by the drag is counted too.
    QSignalSpy upperChanges(dialog.SpinEdit2, &TSpinEdit::changed);
    dialog.SpinEdit1->setValue(20);
    dialog.SpinEdit2->setValue(25);
    QCOMPARE(dialog.SpinEdit1->text() + u'/' + dialog.SpinEdit2->text(), QStringLiteral("20/25"));
    // One change when 20 in the lower field drags the upper one to 20, one when it gets its own
    // 25.
    QCOMPARE(upperChanges.count(), 2);
}

// Starting bounds, the field typed into, the keys, and both texts afterwards as "lower/upper". The
// fields react to each key, so the values passed on the way leave their mark as well.
void tst_EditForm::typing_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<bool>("intoUpper");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bounds");
    // The "1" is still below 4 and moves nothing; "10" passes it and takes the upper bound along.
    QTest::newRow("10 over lower drags upper") << 0 << 4 << false << "10"
                                               << "10/10";
    QTest::newRow("2 over upper drags lower") << 6 << 9 << true << "2"
                                              << "2/2";
    // The "1" pulls the lower bound from 2 down to 1, and the 12 that follows does not bring it
    // back.
    QTest::newRow("12 over upper of 2-9 passes through 1") << 2 << 9 << true << "12"
                                                           << "1/12";
    // The minus counts as 0 for the other field, while its own text stays as typed.
    QTest::newRow("lone minus in upper pulls lower to 0") << 5 << 9 << true << "-"
                                                          << "0/-";
    // It counts as 0 here too, but 0 is not above 9, so the upper bound has no reason to move.
    QTest::newRow("lone minus in lower moves nothing") << 5 << 9 << false << "-"
                                                       << "-/9";
    QTest::newRow("negative lower becomes 0") << 5 << 9 << false << "-3"
                                              << "0/9";
    // The upper field turns to 0 and pulls the lower one from 5 down with it.
    QTest::newRow("negative upper becomes 0") << 5 << 9 << true << "-3"
                                              << "0/0";
    // Unlike a lone minus, an empty field does not count as 0, so the 5 stays.
    QTest::newRow("emptied upper left alone") << 5 << 9 << true << ""
                                              << "5/";
    QTest::newRow("emptied lower left alone") << 5 << 9 << false << ""
                                              << "/9";
    // The "1" pulls the lower bound to 1; once the separator makes the text count as 0, it goes on
    // to 0. The typed text is kept.
    QTest::newRow("decimal separator in upper reads as 0") << 5 << 9 << true << "1.5"
                                                           << "0/1.5";
    QTest::newRow("decimal separator in lower moves nothing") << 5 << 9 << false << "7.5"
                                                              << "7.5/9";
}

void tst_EditForm::typing() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(bool, intoUpper);
    QFETCH(QString, typed);
    QFETCH(QString, bounds);
    Fixture f(lower, upper);
    // Goes in key by key, as the rows that pass through other values need.
    typeOver(intoUpper ? f.dialog.SpinEdit2 : f.dialog.SpinEdit1, typed);
    QCOMPARE(f.bounds(), bounds);
}

// A plain QDialog rejects on Escape. The key is tried from a field and from a button, as it could
// be handled differently on its way up from each.
void tst_EditForm::escapeDoesNotClose() {
    Fixture f(1, 2);
    QTest::keyClick(f.dialog.SpinEdit1, Qt::Key_Escape);
    f.dialog.Button2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.dialog.Button2, Qt::Key_Escape);
    QVERIFY(f.dialog.isVisible());
}

void tst_EditForm::enterPressesOnlyTheFocusedButton() {
    Fixture f(1, 2);
    QSignalSpy finished(&f.dialog, &QDialog::finished);
    // Return and the keypad's Enter are separate keys in Qt, so each is tried, one in each field.
    QTest::keyClick(f.dialog.SpinEdit1, Qt::Key_Return);
    QTest::keyClick(f.dialog.SpinEdit2, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(finished.count(), 0);

    // The same key now has a focused button to press, and the dialog ends exactly once.
    f.dialog.Button2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.dialog.Button2, Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
    // The signal's only argument is the dialog's result; Cancel must give Rejected.
    QCOMPARE(finished.front().front().toInt(), int(QDialog::Rejected));
}

QTEST_MAIN(tst_EditForm)
#include "tst_EditForm.moc"
