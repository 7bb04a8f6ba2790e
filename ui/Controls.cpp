// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include <QPushButton>

QPushButton* makeButton(const QString& caption, QWidget* parent, const QRect& place) {
    auto* button = placed(new QPushButton(caption, parent), place, caption);
    button->setAutoDefault(true);
    return button;
}
