// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneAccessibility.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>

#include "PaneAccessible.h"

namespace tally {

namespace {

// As the platform last said; Qt tells the observers of every change.
bool readerActive = false;

// The panes followed, until each goes.
QSet<QsciScintilla*>& panes() {
    static QSet<QsciScintilla*> followed;
    return followed;
}

QAccessibleInterface* paneAccessible(const QString& /*className*/, QObject* object) {
    // Asked for each class of an object from its own up, so before the editor's own factory,
    // which answers for its base class.
    auto* const pane = qobject_cast<QsciScintilla*>(object);
    if (pane == nullptr || !panes().contains(pane)) {
        return nullptr;
    }
    if (!readerActive) {
        return new QAccessibleWidget(pane, QAccessible::EditableText);
    }
    return new PaneAccessible(*pane);
}

// Edit notices feed only the accessibility support and signals the program does not use.
void sendEditNotices(QsciScintilla& pane, bool send) {
    pane.SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK,
                       send ? static_cast<unsigned long>(QsciScintilla::SC_MODEVENTMASKALL) : 0UL);
}

void screenReaderActive(bool active) {
    readerActive = active;
    if (!active) {
        return;  // panes keep the full support until they go
    }
    for (QsciScintilla* pane : panes()) {
        sendEditNotices(*pane, true);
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

void follow(QsciScintilla& pane) {
    static const ReaderObserver observer;
    panes().insert(&pane);
    QObject::connect(&pane, &QObject::destroyed, [&pane] { panes().remove(&pane); });
    sendEditNotices(pane, readerActive);
}

}  // namespace PaneAccessibility

}  // namespace tally
