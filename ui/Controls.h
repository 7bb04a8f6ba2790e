// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tally {

// Puts a new control at its fixed place and names it for screen readers.
template <class Control>
Control* placed(Control* control, const QRect& place, const QString& name) {
    control->setGeometry(place);
    control->setAccessibleName(name);
    return control;
}

// A label at a fixed place, as wide as its caption: the place stays, the size follows the text.
QLabel* makeLabel(const QString& caption, QWidget* parent, const QPoint& place);

// A push button at a fixed place. Enter presses it while it has the focus, as Space does; no
// button of the program is a window's default button.
QPushButton* makeButton(const QString& caption, QWidget* parent, const QRect& place);

}  // namespace tally
