// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScrollAreaNames.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <utility>

namespace tally {

void nameScrollParts(QAbstractScrollArea& area) {
    const QString name = area.accessibleName();
    area.viewport()->setAccessibleName(name + QStringLiteral(", text area"));
    for (const auto& [bar, side] : {std::pair{area.verticalScrollBar(), ", vertical"},
                                    std::pair{area.horizontalScrollBar(), ", horizontal"}}) {
        bar->setAccessibleName(name + QLatin1String(side));
        bar->parentWidget()->setAccessibleName(name + QLatin1String(side));
    }
}

}  // namespace tally
