// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <exception>

namespace tally {

// What the program does with an error raised in an event handler: show its message in an error
// box and go on. Qt cannot carry exceptions through its event loop, so each handler's body runs
// inside `guarded`, which stops the exception at the handler's edge.

// The title made from the program file's name: «TALLYLOOM.EXE» gives «Tallyloom».
QString applicationTitle(const QString& programFile);

// Adds "." unless the message is empty or already ends in "." or a character below it.
QString withFullStop(const QString& message);

void showErrorBox(std::exception_ptr error);

// The same box for a message of the program's own, with `details` to show on request.
void showErrorMessage(const QString& message, const QString& details = {});

template <class Body>
void guarded(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        showErrorBox(std::current_exception());
    }
}

// Connects `signal` to `handler`, running the handler through `guarded`.
template <class Sender, class Signal, class Handler>
void connectGuarded(Sender* sender, Signal signal, QObject* context, Handler handler,
                    Qt::ConnectionType type = Qt::AutoConnection) {
    QObject::connect(
        sender, signal, context, [handler] { guarded(handler); }, type);
}

}  // namespace tally
