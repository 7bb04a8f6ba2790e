// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace tally {

// For each test's cleanup(): every window a test made is gone again.
inline void verifyNoWindowLeft() {
    QTRY_VERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level widget leaked");
}

// Shows a window and waits until it has the keyboard, as a user's window would.
inline bool showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace tally
