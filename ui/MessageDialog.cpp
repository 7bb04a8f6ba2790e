// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageDialog.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>

#include "ScrollAreaNames.h"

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

QString iconName(MessageDialog::Icon icon) {
    switch (icon) {
        case MessageDialog::Icon::Information:
            return QStringLiteral("Information");
        case MessageDialog::Icon::Error:
            return QStringLiteral("Error");
        case MessageDialog::Icon::None:
            break;
    }
    return {};
}

// A row of buttons passes a focus given to it on to its first button, and the toolkit's
// accessible for it says it has the focus whenever that button has: a reader found the focus on
// the row, not on the button. This one says so only of a focus of its own.
class ButtonRowAccessible : public QAccessibleWidget {
public:
    explicit ButtonRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = QApplication::focusWidget() == widget();
        return state;
    }
};

QAccessibleInterface* buttonRowAccessible(const QString& className, QObject* object) {
    return className == QLatin1String("QDialogButtonBox")
               ? new ButtonRowAccessible(static_cast<QWidget*>(object))
               : nullptr;
}

// The toolkit leaves the parts around the text and the buttons unnamed, and leaves the details
// out of the focus chain: a screen reader could neither reach nor name the text they hold.
void nameParts(QMessageBox& box, MessageDialog::Icon icon) {
    [[maybe_unused]] static const bool rowsFollowed = [] {
        QAccessible::installFactory(buttonRowAccessible);
        return true;
    }();
    for (QDialogButtonBox* buttons : box.findChildren<QDialogButtonBox*>()) {
        buttons->setAccessibleName(QStringLiteral("Buttons"));
    }
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        picture->setAccessibleName(iconName(icon));
    }
    for (QTextEdit* details : box.findChildren<QTextEdit*>()) {
        details->setFocusPolicy(Qt::StrongFocus);
        details->setAccessibleName(QStringLiteral("Details"));
        nameScrollParts(*details);
        details->parentWidget()->setAccessibleName(QStringLiteral("Details area"));
    }
    for (QFrame* line : box.findChildren<QFrame*>()) {
        if (line->frameShape() == QFrame::HLine) {
            line->setAccessibleName(QStringLiteral("Separator"));
        }
    }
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
    nameParts(box, message.icon);
    box.exec();
}

void MessageDialog::setInterceptor(Interceptor interceptor) {
    currentInterceptor() = std::move(interceptor);
}

}  // namespace tally
