// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include <QLabel>
#include <QPushButton>

namespace tally {

QPushButton* makeButton(const QString& caption, QWidget* parent, const QRect& place) {
    auto* button = placed(new QPushButton(caption, parent), place, caption);
    // Qt turns this on by itself only for buttons inside a QDialog; set here, Enter works in other
    // windows too.
    button->setAutoDefault(true);
    return button;
}

QLabel* makeLabel(const QString& caption, QWidget* parent, const QPoint& place) {
    auto* label = new QLabel(caption, parent);
    label->setAccessibleName(caption);
    label->move(place);
    // Measures the caption once: a later setText() needs its own resize.
    label->resize(label->sizeHint());
    return label;
}

}  // namespace tally
