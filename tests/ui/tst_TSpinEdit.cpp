// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "TApplication.h"
#include "TSpinEdit.h"
#include "TestWindows.h"

using namespace tally;

// A shown, active window holding the field under test and a button that can take the focus.
struct Fixture {
    // The bounds go in before the text, and the text goes straight into the line edit, so an
    // out-of-range or unreadable text stands there untouched when a test begins. QVERIFY leaves by
    // a plain return, which a constructor allows; a helper that returns a value could not use it.
    Fixture(std::int32_t minimum, std::int32_t maximum, const QString& text) {
        auto* layout = new QVBoxLayout(&window);
        // Both widgets become children of the window through its layout, so they are destroyed
        // with it and the two pointers own nothing.
        layout->addWidget(spin = new TSpinEdit);
        layout->addWidget(other = new QPushButton(QStringLiteral("other")));
        spin->setMinValue(minimum);
        spin->setMaxValue(maximum);
        lineEdit()->setText(text);
        QVERIFY(showActive(window));
        spin->setFocus(Qt::OtherFocusReason);
        // Focus can select the whole text, and the next typed key would then replace it. Dropping
        // the selection lets keys insert at the caret instead.
        lineEdit()->deselect();
    }
    // Found by a search among the children, because QAbstractSpinBox keeps its own lineEdit()
    // accessor protected.
    QLineEdit* lineEdit() const { return spin->findChild<QLineEdit*>(); }

    QWidget window;
    TSpinEdit* spin = nullptr;
    QPushButton* other = nullptr;
};

// Asks the style where it draws one of the arrows, in the field's own coordinates, so that clicks
// hit the arrow whatever style and size are in use. The field must be shown and laid out first, or
// its rectangle is not yet the final one.
QRect arrowButton(TSpinEdit* spin, QStyle::SubControl which) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    // initFrom() fills in what any widget has, such as rectangle, state and font. The button
    // symbols and the frame belong to spin boxes, and a style may place the arrows by them, so
    // they are copied by hand.
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, which, spin);
}

// QTest calls initTestCase() once before the tests and cleanup() after each test or data row, so a
// window left open is reported against the row that left it. A slot ending in _data fills the
// table from which the slot of the same name fetches one row per run.
class tst_TSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TApplication::setUp(); }
    void cleanup() { verifyNoWindowLeft(); }

    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void writingTheShownTextNotifiesNothing();
    void leaving_data();
    void leaving();
    void stepping_data();
    void stepping();
    void arrowButtonStepsAndTakesFocus();
    void heldArrowRepeatsAfter400ThenEvery100Ms();
    void keys_data();
    void keys();
    void keyboardFocusSelectsAllMouseOnlyPlacesCaret();
    void everyChangeNotifiesEvenWhenHidden();
    void screenReaderReadsAndSetsTheValue();
};

// The reading test sets the bounds 5 and 9, and the rows are chosen around them. 42 and -7 lie
// outside and still come back as they are, so reading does not clamp, while 5 is the answer for a
// text that is no number.
void tst_TSpinEdit::reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("blanks in front") << "  -7" << -7;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("empty reads as minimum") << "" << 5;
    QTest::newRow("lone sign reads as minimum") << "-" << 5;
    QTest::newRow("decimal separator reads as minimum") << "1.5" << 5;
    // 2147483648 is one more than INT32_MAX. It is treated as unreadable, so neither a wrapped
    // negative number nor the largest integer comes back.
    QTest::newRow("beyond 32 bits reads as minimum") << "2147483648" << 5;
    QTest::newRow("trailing text reads as minimum") << "12x" << 5;
}

void tst_TSpinEdit::reading() {
    QFETCH(QString, text);
    QFETCH(int, value);
    TSpinEdit spin;
    spin.setMinValue(5);
    spin.setMaxValue(9);
    spin.findChild<QLineEdit*>()->setText(text);
    QCOMPARE(spin.value(), value);
    // Reading must leave the text alone, even where the value returned is the minimum and not what
    // the text says.
    QCOMPARE(spin.text(), text);
}

// Bounds of 0 and 0 stand for no bounds at all, so -5 is written as it is. With 1 and 9999 a
// written value is clamped at once: 10000 becomes 9999 and 0 becomes 1.
void tst_TSpinEdit::writing_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("inside") << 1 << 9999 << 12 << "12";
    QTest::newRow("above maximum") << 1 << 9999 << 10000 << "9999";
    QTest::newRow("below minimum") << 1 << 9999 << 0 << "1";
    QTest::newRow("no bounds keeps negative") << 0 << 0 << -5 << "-5";
    QTest::newRow("no bounds keeps largest") << 0 << 0 << INT32_MAX << "2147483647";
}

void tst_TSpinEdit::writing() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, text);
    TSpinEdit spin;
    spin.setMinValue(minimum);
    spin.setMaxValue(maximum);
    spin.setValue(value);
    QCOMPARE(spin.text(), text);
}

// The first write comes before the spy exists, so the counts start from a field that already shows
// 7. Writing 7 again leaves the text equal and adds nothing; 8 adds one.
void tst_TSpinEdit::writingTheShownTextNotifiesNothing() {
    TSpinEdit spin;
    spin.setValue(7);
    QSignalSpy changes(&spin, &TSpinEdit::changed);
    spin.setValue(7);
    QCOMPARE(changes.count(), 0);
    spin.setValue(8);
    QCOMPARE(changes.count(), 1);
}

// Leaving the field clamps a readable value but does not tidy the text: "+7" is within 1 to 9999
// and keeps its sign. 2147483648 cannot be read as a 32-bit number, so it stays and is not pulled
// down to 9999.
void tst_TSpinEdit::leaving_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("above maximum takes maximum") << 1 << 9999 << "10000"
                                                 << "9999";
    QTest::newRow("below minimum takes minimum") << 1 << 9999 << "0"
                                                 << "1";
    QTest::newRow("inside stays as typed") << 1 << 9999 << "+7"
                                           << "+7";
    QTest::newRow("invalid stays") << 1 << 9999 << "2147483648"
                                   << "2147483648";
    QTest::newRow("empty stays") << 1 << 9999 << ""
                                 << "";
    QTest::newRow("no bounds never changes") << 0 << 0 << "-12"
                                             << "-12";
}

void tst_TSpinEdit::leaving() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Fixture f(minimum, maximum, typed);
    // In an active window the focus-out event is delivered inside this call, so the text can be
    // compared on the next line without waiting.
    f.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.spin->text(), left);
}

void tst_TSpinEdit::stepping_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stepped");
    QTest::newRow("up") << 1 << 9999 << "5" << int(Qt::Key_Up) << "6";
    QTest::newRow("down") << 1 << 9999 << "5" << int(Qt::Key_Down) << "4";
    QTest::newRow("up at maximum stays") << 1 << 9999 << "9999" << int(Qt::Key_Up) << "9999";
    QTest::newRow("down at minimum stays") << 1 << 9999 << "1" << int(Qt::Key_Down) << "1";
    // A text that is no number counts as the minimum, here 1, and the step is taken from there: up
    // gives 2. In the empty row the step down would give 0, which is held at 1.
    QTest::newRow("invalid steps from minimum") << 1 << 9999 << "abc" << int(Qt::Key_Up) << "2";
    QTest::newRow("empty steps from minimum") << 1 << 9999 << "" << int(Qt::Key_Down) << "1";
    // Without bounds the 32-bit limits still hold. A plain addition of 1 to 2147483647 would
    // overflow, so the step has to stop there, and likewise at the smallest value.
    QTest::newRow("unbounded saturates at largest")
        << 0 << 0 << "2147483647" << int(Qt::Key_Up) << "2147483647";
    QTest::newRow("unbounded saturates at smallest")
        << 0 << 0 << "-2147483648" << int(Qt::Key_Down) << "-2147483648";
    QTest::newRow("unbounded goes negative") << 0 << 0 << "0" << int(Qt::Key_Down) << "-1";
    QTest::newRow("page up does not step") << 1 << 9999 << "5" << int(Qt::Key_PageUp) << "5";
}

void tst_TSpinEdit::stepping() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, stepped);
    Fixture f(minimum, maximum, text);
    QTest::keyClick(f.spin, Qt::Key(key));
    QCOMPARE(f.spin->text(), stepped);
}

void tst_TSpinEdit::arrowButtonStepsAndTakesFocus() {
    Fixture f(1, 9999, QStringLiteral("5"));
    // The focus is moved away first, so that hasFocus() below can be true only because the click
    // on the arrow brought it back.
    f.other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(f.spin, Qt::LeftButton, {},
                      arrowButton(f.spin, QStyle::SC_SpinBoxUp).center());
    QCOMPARE(f.spin->text(), QStringLiteral("6"));
    QVERIFY(f.spin->hasFocus());
    QTest::mouseClick(f.spin, Qt::LeftButton, {},
                      arrowButton(f.spin, QStyle::SC_SpinBoxDown).center());
    QTest::mouseClick(f.spin, Qt::LeftButton, {},
                      arrowButton(f.spin, QStyle::SC_SpinBoxDown).center());
    QCOMPARE(f.spin->text(), QStringLiteral("4"));
}

void tst_TSpinEdit::heldArrowRepeatsAfter400ThenEvery100Ms() {
    TSpinEdit spin;
    QCOMPARE(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, &spin),
             400);
    QCOMPARE(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, &spin), 100);

    // No bounds are set, so no maximum can stop the repeated steps.
    Fixture f(0, 0, QStringLiteral("0"));
    const QPoint up = arrowButton(f.spin, QStyle::SC_SpinBoxUp).center();
    QTest::mousePress(f.spin, Qt::LeftButton, {}, up);
    // Starting from 0, the press by itself makes a single step, so reaching 3 needs the repeat to
    // run while the button is held. The test asks for at least 3 because further repeats may come
    // before the value is looked at.
    QTRY_VERIFY(f.spin->value() >= 3);
    QTest::mouseRelease(f.spin, Qt::LeftButton, {}, up);
}

// Each row sends one key to a field showing "12" with the caret at its end. The characters of
// signed decimal numbers are let in even where the result is unreadable, as in "12-", so the
// filter looks at the character and not at the whole text.
void tst_TSpinEdit::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("digit") << int(Qt::Key_7) << "7"
                           << "127";
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-"
                           << "12-";
    QTest::newRow("plus") << int(Qt::Key_Plus) << "+"
                          << "12+";
    QTest::newRow("decimal separator") << int(Qt::Key_Period) << "."
                                       << "12.";
    QTest::newRow("letter refused") << int(Qt::Key_A) << "a"
                                    << "12";
    QTest::newRow("dollar refused") << int(Qt::Key_Dollar) << "$"
                                    << "12";
    QTest::newRow("space refused") << int(Qt::Key_Space) << " "
                                   << "12";
    QTest::newRow("comma refused in C locale") << int(Qt::Key_Comma) << ","
                                               << "12";
    QTest::newRow("enter refused") << int(Qt::Key_Return) << "\r"
                                   << "12";
    QTest::newRow("backspace accepted") << int(Qt::Key_Backspace) << "\b"
                                        << "1";
}

void tst_TSpinEdit::keys() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, after);
    Fixture f(0, 0, QStringLiteral("12"));
    f.lineEdit()->setCursorPosition(2);
    // The event is built by hand so that the key code and its text are exactly the row's, whatever
    // the keyboard layout. sendEvent() delivers it before returning and takes no ownership, so it
    // may live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(f.spin, &press);
    QCOMPARE(f.spin->text(), after);
}

void tst_TSpinEdit::keyboardFocusSelectsAllMouseOnlyPlacesCaret() {
    Fixture f(1, 9999, QStringLiteral("123"));
    f.other->setFocus(Qt::TabFocusReason);
    // Shift+Tab from the button leads back to the field before it in the window. Arriving this way
    // selects all, which is why the 9 typed next replaces 123 and is not added to it.
    QTest::keyClick(f.other, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(f.spin->hasFocus());
    QCOMPARE(f.lineEdit()->selectedText(), QStringLiteral("123"));
    QTest::keyClicks(f.spin, QStringLiteral("9"));
    QCOMPARE(f.spin->text(), QStringLiteral("9"));

    f.other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(f.lineEdit(), Qt::LeftButton, {}, f.lineEdit()->rect().center());
    QVERIFY(f.spin->hasFocus());
    QVERIFY(!f.lineEdit()->hasSelectedText());
}

void tst_TSpinEdit::everyChangeNotifiesEvenWhenHidden() {
    TSpinEdit hidden;
    QSignalSpy hiddenChanges(&hidden, &TSpinEdit::changed);
    hidden.setValue(3);
    QCOMPARE(hiddenChanges.count(), 1);

    Fixture f(0, 0, QStringLiteral("1"));
    QSignalSpy changes(f.spin, &TSpinEdit::changed);
    // Moving the caret changes no text and so must not add to the count.
    f.lineEdit()->setCursorPosition(1);
    QTest::keyClicks(f.spin, QStringLiteral("2"));  // typed: «12»
    QTest::keyClick(f.spin, Qt::Key_Up);            // stepped: «13»
    f.lineEdit()->selectAll();
    // Inserting over a selection removes the old text and puts in the new one, yet it has to count
    // as one change: the four edits here give four notifications, not five.
    f.lineEdit()->insert(QStringLiteral("40"));  // pasted: «40»
    f.spin->setValue(41);                        // written: «41»
    QCOMPARE(changes.count(), 4);
    QCOMPARE(f.spin->text(), QStringLiteral("41"));
}

// What a screen reader meets: the value and the bounds the field has (the 32-bit limits where it
// has none), its step, and a value it sets shown in the field.
void tst_TSpinEdit::screenReaderReadsAndSetsTheValue() {
    TSpinEdit iterations;
    iterations.setMinValue(1);
    iterations.setMaxValue(9999);
    iterations.setValue(12);
    // Qt keeps the interface and frees it with its widget, so the test must not delete it.
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(&iterations)->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->currentValue().toInt(), 12);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 9999);
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    // A value set by a reader goes through to the shown text, which the next line reads from the
    // widget and not from the interface.
    value->setCurrentValue(7);
    QCOMPARE(iterations.text(), QStringLiteral("7"));

    // Left with its default bounds, the field must tell a reader the 32-bit limits and not 0 and
    // 0, which would claim that no other value fits.
    TSpinEdit unbounded;
    QAccessibleValueInterface* limits =
        QAccessible::queryAccessibleInterface(&unbounded)->valueInterface();
    QCOMPARE(limits->minimumValue().toInt(), INT32_MIN);
    QCOMPARE(limits->maximumValue().toInt(), INT32_MAX);
}

QTEST_MAIN(tst_TSpinEdit)
#include "tst_TSpinEdit.moc"
