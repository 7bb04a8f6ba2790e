// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "MessageDialog.h"

namespace tally {

// Takes every message box while it lives, so that a test reads the message instead of waiting
// on a modal box.
class MessageRecorder {
public:
    MessageRecorder() {
        MessageDialog::setInterceptor(
            [this](const MessageDialog::Message& m) { messages.append(m); });
    }
    ~MessageRecorder() { MessageDialog::setInterceptor({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<MessageDialog::Message> messages;
};

}  // namespace tally
