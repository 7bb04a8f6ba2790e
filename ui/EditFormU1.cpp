// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditFormU1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <functional>

#include "Controls.h"
#include "DefaultErrorHandler.h"
#include "TSpinEdit.h"

namespace tally {

namespace {

// The dialog shows no icon in its title bar; without one of its own it would take the program's.
QIcon noIcon() {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return {blank};
}

// After `changed` took a new text: no negative bound, and `other` follows where the two would
// cross. An emptied field is left alone until the user types again.
template <class Crosses>
void holdInOrder(TSpinEdit& changed, TSpinEdit& other, Crosses crosses) {
    if (changed.text().isEmpty()) {
        return;
    }
    if (changed.value() < 0) {
        changed.setValue(0);
    }
    if (crosses(changed.value(), other.value())) {
        other.setValue(changed.value());
    }
}

}  // namespace

TEditForm::TEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(QStringLiteral("Edit Number Range"));
    setWindowIcon(noIcon());
    setModal(true);
    setFixedSize(282, 66);

    SpinEdit1 = placed(new TSpinEdit(this), {4, 8, 121, 22}, QStringLiteral("From"));
    Label2 = makeLabel(QStringLiteral("To"), this, {134, 12});
    SpinEdit2 = placed(new TSpinEdit(this), {156, 8, 121, 22}, QStringLiteral("To"));
    Label2->setBuddy(SpinEdit2);
    // holdInOrder() keeps no value below 0: a screen reader is told so.
    for (TSpinEdit* bound : {SpinEdit1, SpinEdit2}) {
        bound->setLeastKept(0);
    }
    Button1 = makeButton(QStringLiteral("Ok"), this, {62, 40, 75, 21});
    Button2 = makeButton(QStringLiteral("Cancel"), this, {142, 40, 75, 21});

    connectGuarded(SpinEdit1, &TSpinEdit::changed, this, [this] { SpinEdit1Change(); });
    connectGuarded(SpinEdit2, &TSpinEdit::changed, this, [this] { SpinEdit2Change(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    QWidget::setTabOrder(SpinEdit1, SpinEdit2);
    QWidget::setTabOrder(SpinEdit2, Button1);
    QWidget::setTabOrder(Button1, Button2);
}

void TEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SpinEdit1->setFocus(Qt::TabFocusReason);
}

void TEditForm::keyPressEvent(QKeyEvent* event) {
    // Escape does not close this dialog; only its buttons and its title bar do.
    if (event->matches(QKeySequence::Cancel)) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEditForm::SpinEdit1Change() { holdInOrder(*SpinEdit1, *SpinEdit2, std::greater<>()); }

void TEditForm::SpinEdit2Change() { holdInOrder(*SpinEdit2, *SpinEdit1, std::less<>()); }

}  // namespace tally
