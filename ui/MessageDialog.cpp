// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageDialog.h"

#include <QMessageBox>
#include <QTextEdit>

namespace tally {

namespace {

MessageDialog::Interceptor& currentInterceptor() {
    static MessageDialog::Interceptor instance;
    return instance;
}

QMessageBox::Icon boxIcon(MessageDialog::Icon icon) {
    switch (icon) {
        case MessageDialog::Icon::Information:
            return QMessageBox::Information;
        case MessageDialog::Icon::Error:
            return QMessageBox::Critical;
        case MessageDialog::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void MessageDialog::show(QWidget* parent, const Message& message) {
    if (currentInterceptor()) {
        currentInterceptor()(message);
        return;
    }
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setDetailedText(message.details);
    // The toolkit leaves the details out of the focus chain and unnamed: a screen reader could
    // neither reach nor name the text they hold.
    for (QTextEdit* details : box.findChildren<QTextEdit*>()) {
        details->setFocusPolicy(Qt::StrongFocus);
        details->setAccessibleName(QStringLiteral("Details"));
    }
    box.exec();
}

void MessageDialog::setInterceptor(Interceptor interceptor) {
    currentInterceptor() = std::move(interceptor);
}

}  // namespace tally
