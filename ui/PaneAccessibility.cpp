// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>

#include "PaneAccessible.h"
#include "TMemo.h"

namespace tally {

namespace {

// As the platform last said; Qt tells the observers of every change.
bool readerActive = false;

// The panes followed, until each goes.
QSet<TMemo*>& panes() {
    static QSet<TMemo*> followed;
    return followed;
}

QAccessibleInterface* paneAccessible(const QString& /*className*/, QObject* object) {
    // Asked for each class of an object from its own up, so before the editor's own factory,
    // which answers for its base class.
    auto* const pane = qobject_cast<TMemo*>(object);
    if (pane == nullptr || !panes().contains(pane)) {
        return nullptr;
    }
    if (!readerActive) {
        return new QAccessibleWidget(pane, QAccessible::EditableText);
    }
    return new PaneAccessible(*pane);
}

void screenReaderActive(bool active) {
    readerActive = active;
    if (!active) {
        return;  // panes keep the full support until they go
    }
    for (TMemo* pane : panes()) {
        // The next query makes the full accessible.
        if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(pane)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
        }
    }
}

// Installs the plain accessible and watches for a screen reader, for the process's life.
class ReaderObserver : public QAccessible::ActivationObserver {
public:
    ReaderObserver() {
        readerActive = QAccessible::isActive();
        QAccessible::installFactory(paneAccessible);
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
    panes().insert(&pane);
    QObject::connect(&pane, &QObject::destroyed, [&pane] { panes().remove(&pane); });
}

}  // namespace PaneAccessibility

}  // namespace tally
