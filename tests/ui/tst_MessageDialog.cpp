// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "MessageDialog.h"

using namespace tally;

class tst_MessageDialog : public QObject {
    Q_OBJECT

private slots:
    void detailsTakeTheFocusAndHaveAName();
    void everyPartHasAName();
    void focusIsReportedOnTheFocusedControlAlone();
};

// The details of a box, such as the command of a run too large to show, are reached with Tab and
// read by name, as the rest of the box is.
void tst_MessageDialog::detailsTakeTheFocusAndHaveAName() {
    Qt::FocusPolicy policy = Qt::NoFocus;
    QString name;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        const auto* details = box->findChild<QTextEdit*>();
        QVERIFY(details != nullptr);
        policy = details->focusPolicy();
        name = details->accessibleName();
        seen = true;
        box->accept();
    });
    MessageDialog::show(
        nullptr, {QStringLiteral("Too large"),
                  QStringLiteral("The output is "
                                 "too large."),
                  MessageDialog::Icon::Information, QStringLiteral("tallyloom-cli -r 1-9 -n 9")});
    QVERIFY(seen);
    QCOMPARE(policy, Qt::StrongFocus);
    QCOMPARE(name, QStringLiteral("Details"));
}

// Whatever holds the focus in a box, and whatever a screen reader lists in it, it can name: the
// icon, the text, the buttons and their row, and the details shown with what holds them.
void tst_MessageDialog::everyPartHasAName() {
    QStringList unnamed;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole) {
                button->click();  // shows the details
            }
        }
        QVERIFY(box->findChild<QTextEdit*>()->isVisible());
        for (QWidget* part : box->findChildren<QWidget*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(part);
            if (accessible != nullptr && !accessible->state().invisible &&
                accessible->text(QAccessible::Name).isEmpty()) {
                unnamed << QString::fromLatin1(part->metaObject()->className()) +
                               part->objectName();
            }
        }
        seen = true;
        box->accept();
    });
    MessageDialog::show(nullptr,
                        {QStringLiteral("Too large"), QStringLiteral("The output is too large."),
                         MessageDialog::Icon::Error, QStringLiteral("tallyloom-cli -r 1-9 -n 9")});
    QVERIFY(seen);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

// A reader finds the focus in a box by the state each part reports: only the control that has
// it reports it, and has a name, at each stop of Tab.
void tst_MessageDialog::focusIsReportedOnTheFocusedControlAlone() {
    QStringList reports;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(box));
        for (int stop = 0; stop < 4; ++stop) {
            QStringList focused;
            for (QWidget* part : box->findChildren<QWidget*>()) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(part);
                if (accessible != nullptr && accessible->state().focused) {
                    focused << accessible->text(QAccessible::Name) +
                                   (part == QApplication::focusWidget() ? "" : " (not the focus)");
                }
            }
            reports << focused.join(QStringLiteral(", "));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        box->accept();
    });
    MessageDialog::show(nullptr,
                        {QStringLiteral("Too large"), QStringLiteral("The output is too large."),
                         MessageDialog::Icon::Information, QStringLiteral("tallyloom-cli -r 1-9")});
    QCOMPARE(reports, QStringList({"OK", "Show Details...", "OK", "Show Details..."}));
}

QTEST_MAIN(tst_MessageDialog)
#include "tst_MessageDialog.moc"
