// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tally {

// Every message box of the program goes through here, so that a test can take the message
// instead of a modal box that would wait for a click.
class MessageDialog {
public:
    enum class Icon { None, Information, Error };

    struct Message {
        QString caption;
        QString text;
        Icon icon = Icon::None;
        QString details;  // shown on request in a scrolling pane, where text too long would not fit
    };

    using Interceptor = std::function<void(const Message&)>;

    // A modal box with one OK button, its text selectable so that it can be copied; returns when
    // it is closed.
    static void show(QWidget* parent, const Message& message);

    // While set, messages go to `interceptor` and no box is shown.
    static void setInterceptor(Interceptor interceptor);
};

}  // namespace tally
