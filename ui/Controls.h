// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// A push button at a fixed place. Enter presses it while it has the focus, as Space does; no
// button of the program is a window's default button.
QPushButton* makeButton(const QString& caption, QWidget* parent, const QRect& place);
