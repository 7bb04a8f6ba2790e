// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPanel.h"

#include <QAccessibleWidget>

namespace tally {

namespace {

// Gives a raised frame the Pane role for screen readers: building the first panel registers a
// factory with Qt, which answers for this one class name and returns null for others.
QAccessibleInterface* panelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(TPanel::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    }
    return nullptr;
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(panelAccessible);
        return true;
    }();
    (void)installed;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

}  // namespace tally
