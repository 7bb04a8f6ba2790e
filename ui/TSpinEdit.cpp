// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <algorithm>

#include "IntegerText.h"

namespace tally {

namespace {

// A held arrow button repeats first after 400 ms, then every 100 ms.
class SpinRepeatStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
            case SH_SpinBox_ClickAutoRepeatThreshold:
                return 400;
            case SH_SpinBox_ClickAutoRepeatRate:
                return 100;
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

// One style object serves every spin edit. setStyle takes no ownership, so the application is made
// its parent and deletes it.
QStyle* spinRepeatStyle() {
    static QProxyStyle* style = [] {
        auto* made = new SpinRepeatStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setStyle(spinRepeatStyle());
    // Set before the connections below, so the starting 0 raises no changed signal.
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::changed);
    connect(this, &TSpinEdit::changed, this, [this] {
        QAccessibleValueChangeEvent event(this, value());
        QAccessible::updateAccessibility(&event);
    });
}

// Text that gives no integer, such as an empty field, counts as minimum_.
std::int32_t TSpinEdit::value() const {
    return tally::readInteger(text().toStdString()).value_or(minimum_);
}

// Takes 64 bits so that a sum past the 32-bit range can be held first: without bounds, 2147483647
// + 1 comes back as 2147483647.
std::int32_t TSpinEdit::clamped(std::int64_t value) const {
    if (bounded()) {
        value = std::clamp<std::int64_t>(value, minimum_, maximum_);
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Compares text, not numbers: a field reading 007 is rewritten as 7, while an identical text is
// left alone and signals nothing.
void TSpinEdit::setValue(std::int32_t value) {
    const QString next = QString::number(clamped(value));
    if (next != text()) {
        lineEdit()->setText(next);
    }
}

void TSpinEdit::stepBy(int steps) { setValue(clamped(std::int64_t{value()} + steps)); }

// Both arrows stay live even at a bound, where stepBy clamps the result back to it.
QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

// Needs a non-empty text, since front() reads its first character. Control characters pass, so
// that Backspace reaches the base class.
bool TSpinEdit::isAcceptedText(const QString& text) {
    const QChar c = text.front();
    const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
    return (control && c != QLatin1Char('\r')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-') || text == QLocale().decimalPoint();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            stepBy(1);
            return;
        case Qt::Key_Down:
            stepBy(-1);
            return;
        // Swallowed here, as the base class would step by ten.
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            QApplication::beep();
            return;
        default:
            break;
    }
    if (!event->text().isEmpty() && !isAcceptedText(event->text())) {
        QApplication::beep();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusInEvent(event);
    // Read before the flag is cleared below. Coming back with the window keeps the old selection,
    // and a click keeps its caret; other ways in, such as Tab, select the whole text.
    const bool returning = event->reason() == Qt::ActiveWindowFocusReason && leftWithWindow_;
    if (event->reason() != Qt::MouseFocusReason && !returning) {
        selectAll();
    }
    leftWithWindow_ = false;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    // Another window or a popup taking the focus is not leaving the field.
    leftWithWindow_ = event->reason() == Qt::ActiveWindowFocusReason;
    const bool leaving = !leftWithWindow_ && event->reason() != Qt::PopupFocusReason;
    const auto typed = tally::readInteger(text().toStdString());
    // Only a number out of range is rewritten: with bounds 1 to 100, 250 becomes 100, while
    // unreadable text stays as typed. This precedes the base handler, whose editingFinished signal
    // then finds the corrected text.
    if (typed && leaving && clamped(*typed) != *typed) {
        setValue(*typed);
    }
    QAbstractSpinBox::focusOutEvent(event);
}

// Ignoring the event passes it to the parent, so scrolling over the field leaves its number
// unchanged.
void TSpinEdit::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace tally
