// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CounterTable.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TEditForm;
class TMemo;
class TSpinEdit;

// The main window: the range list, the input and output panes, the iteration count and "Go!".
class TTallyloomForm : public QMainWindow {
    Q_OBJECT

public:
    // Output larger than this is declined before the run: it would not fit in memory once the
    // output pane has taken its own copy.
    static constexpr std::uint64_t kOutputLimitBytes = std::uint64_t{256} << 20u;

    explicit TTallyloomForm(QWidget* parent = nullptr);

    // Expands one template line with the counters as the last run left them.
    std::string ExpandLine(std::string_view line) const;

    void setOutputLimit(std::uint64_t bytes) { outputLimit_ = bytes; }

    QGroupBox* GroupBox1;
    QListWidget* ListBox1;
    QPushButton* Button1;
    QPushButton* EditBtn;
    QPushButton* DelBtn;
    QGroupBox* GroupBox3;
    TMemo* InText;
    QGroupBox* GroupBox2;
    TMemo* OutText;
    QFrame* Panel1;
    QPushButton* Button2;
    QLabel* Label1;
    TSpinEdit* LoopSelect;
    QMenu* File1;
    QAction* Exit1;
    QMenu* Help1;
    QAction* About1;

private slots:
    void Button2Click();
    void Exit1Click();
    void About1Click();
    void Button1Click();
    void EditBtnClick();
    void DelBtnClick();
    void ListBox1Click(QObject* sender);
    void ListBox1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createRangeBox(QWidget* client);
    void createInputBox(QWidget* client);
    void createOutputBox(QWidget* client);
    void createPanel(QWidget* client);
    void createMenu();
    void connectHandlers();
    void chainTabOrder();

    std::vector<std::string> rangeEntries() const;
    std::optional<int> selectedRange() const;
    void appendRange(const QString& entry);
    void updateRangeButtons();
    void checkOutputSize(std::uint64_t bytes) const;
    std::optional<QString> askForRange(const QString& caption, const QString* entry);
    void centreOnWindow(TEditForm& dialog) const;

    tally::CounterTable CounterTable;
    std::uint64_t outputLimit_ = kOutputLimitBytes;
};
