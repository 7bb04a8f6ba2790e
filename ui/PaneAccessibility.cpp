// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

#include "TMemo.h"

namespace tally {

namespace {

// As the platform last said; Qt tells the observers of every change.
bool readerActive = false;

QAccessibleInterface* plainWhileNoReader(const QString& className, QObject* object) {
    if (className == QLatin1String(TMemo::staticMetaObject.className()) && !readerActive) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    }
    return nullptr;  // the editor's own factory answers for its base class
}

// Edit notices feed only the accessibility support and signals the program does not use.
void sendEditNotices(TMemo& pane, bool send) {
    pane.SendScintilla(TMemo::SCI_SETMODEVENTMASK,
                       send ? static_cast<unsigned long>(TMemo::SC_MODEVENTMASKALL) : 0UL);
}

void screenReaderActive(bool active) {
    readerActive = active;
    if (!active) {
        return;  // panes keep the full support until they go
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* pane = qobject_cast<TMemo*>(widget)) {
            sendEditNotices(*pane, true);
            // The next query makes the editor's own accessible.
            if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(pane)) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
            }
        }
    }
}

// Installs the plain accessible and watches for a screen reader, for the process's life.
class ReaderObserver : public QAccessible::ActivationObserver {
public:
    ReaderObserver() {
        readerActive = QAccessible::isActive();
        QAccessible::installFactory(plainWhileNoReader);
        QAccessible::installActivationObserver(this);
    }
    ~ReaderObserver() override { QAccessible::removeActivationObserver(this); }
    ReaderObserver(const ReaderObserver&) = delete;
    ReaderObserver& operator=(const ReaderObserver&) = delete;

    void accessibilityActiveChanged(bool active) override { screenReaderActive(active); }
};

}  // namespace

namespace PaneAccessibility {

void follow(TMemo& pane) {
    static const ReaderObserver observer;
    sendEditNotices(pane, readerActive);
}

}  // namespace PaneAccessibility

}  // namespace tally
