// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include <QPushButton>

QPushButton* makeButton(const QString& caption, QWidget* parent, const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    button->setAccessibleName(caption);
    button->setAutoDefault(true);
    return button;
}
