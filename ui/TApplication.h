// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace tally {

// The application object: classic look, version and icon. Its notify is only a safety net for an
// error that escapes a handler; handlers stop their own errors (see DefaultErrorHandler.h).
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The classic look and the program's metadata; also used by tests that make their own
    // QApplication.
    static void setUp();

    // The windows' face: MS Sans Serif 8 or what stands in for it, narrowed where it is wider.
    static QFont classicFont();
};

}  // namespace tally
