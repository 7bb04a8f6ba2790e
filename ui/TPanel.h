// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

namespace tally {

// A raised bar that holds controls. A screen reader meets it as a panel: Qt would report a plain
// frame with the role a window has.
class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);
};

}  // namespace tally
