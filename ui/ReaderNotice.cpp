// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tally {

namespace {

QAccessibleInterface* noticeAccessible(const QString& /*className*/, QObject* object) {
    auto* const notice = dynamic_cast<ReaderNotice*>(object);
    return notice == nullptr ? nullptr : new QAccessibleWidget(notice, QAccessible::Notification);
}

}  // namespace

ReaderNotice::ReaderNotice(QWidget* parent, const QString& name) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    static_cast<void>(installed);
    hide();
    // Only now: naming it makes its accessible, which must be the notification the factory makes.
    setAccessibleName(name);
}

void ReaderNotice::say(const QString& words) {
    if (!QAccessible::isActive() || words.isEmpty()) {
        return;
    }
    setAccessibleName(words);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace tally
