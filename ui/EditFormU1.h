// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tally {
class TSpinEdit;

// The range dialog: a lower and an upper bound, kept in order while the user types.
class TEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditForm(QWidget* parent = nullptr);

    TSpinEdit* SpinEdit1;  // the lower bound
    QLabel* Label2;        // "To"
    TSpinEdit* SpinEdit2;  // the upper bound
    QPushButton* Button1;  // "Ok"
    QPushButton* Button2;  // "Cancel"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void SpinEdit1Change();
    void SpinEdit2Change();
};

}  // namespace tally
