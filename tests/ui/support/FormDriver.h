// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "EditFormU1.h"
#include "TMemo.h"
#include "TSpinEdit.h"

namespace tally {

// Runs `interact` on the range dialog as soon as it is open and modal, from inside its own event
// loop; `done` turns true once it has run.
inline void onRangeDialog(std::function<void(TEditForm&)> interact, std::shared_ptr<bool> done,
                          int attemptsLeft = 500) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (attemptsLeft > 0) {
                onRangeDialog(interact, done, attemptsLeft - 1);
            }
            return;
        }
        interact(*dialog);
        *done = true;
    });
}

inline std::shared_ptr<bool> onRangeDialog(std::function<void(TEditForm&)> interact) {
    auto done = std::make_shared<bool>(false);
    onRangeDialog(std::move(interact), done);
    return done;
}

// Replaces a field's whole text as a user would: select all, then type (an empty text erases).
inline void typeOver(TSpinEdit* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    field->findChild<QLineEdit*>()->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, text);
    }
}

// Every byte a pane holds, NUL bytes included.
inline QByteArray paneBytes(TMemo* pane) {
    const std::string_view text = pane->utf8Text();
    return {text.data(), static_cast<qsizetype>(text.size())};
}

}  // namespace tally
