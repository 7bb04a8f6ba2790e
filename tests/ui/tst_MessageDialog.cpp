// SPDX-License-Identifier: GPL-3.0-or-later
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

QTEST_MAIN(tst_MessageDialog)
#include "tst_MessageDialog.moc"
