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
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace tally {
class ExpansionRun;
class FieldMarks;
class ReaderNotice;
class TEditForm;
class TMemo;
class TPanel;
class TSpinEdit;
struct RunRequest;

// The main window: the range list, the input and output panes, the iteration count and "Go!".
class TTallyloomForm : public QMainWindow {
    Q_OBJECT

public:
    // A run whose output would cost the process more memory than this is declined before it
    // starts, however much the system could give: a pane of gigabytes is of no use to a person.
    static constexpr std::uint64_t kMemoryCeilingBytes = std::uint64_t{1} << 30u;

    explicit TTallyloomForm(QWidget* parent = nullptr);

    // Expands one template line with the counters as the last run left them.
    std::string ExpandLine(std::string_view line) const;

    void setMemoryCeiling(std::uint64_t bytes) { memoryCeiling_ = bytes; }

    QGroupBox* GroupBox1;   // "Replacement Table"
    QListWidget* ListBox1;  // the range list
    QPushButton* Button1;   // "Add"
    QPushButton* EditBtn;   // "Edit"
    QPushButton* DelBtn;    // "Remove"
    QGroupBox* GroupBox3;   // "Input"
    TMemo* InText;          // the template lines
    QGroupBox* GroupBox2;   // "Output"
    TMemo* OutText;         // the run's output
    TPanel* Panel1;         // the raised bar at the bottom
    QPushButton* Button2;   // "Go!"
    QLabel* Label1;         // "Iterations"
    TSpinEdit* LoopSelect;  // the iteration count
    QMenu* File1;           // "File"
    QAction* Exit1;         // "Exit"
    QMenu* Help1;           // "Help"
    QAction* About1;        // "About..."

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
    struct Refusal {
        QString text;
        QString details;
    };
    std::optional<Refusal> refusalFor(const tally::ExpansionRun& run,
                                      const tally::RunRequest& request, std::uint64_t bytes) const;
    static QString cliCommand(const tally::RunRequest& request, bool draws);
    void announceOutput();
    std::optional<QString> askForRange(const QString& caption, const QString* entry);
    void centreOnWindow(TEditForm& dialog) const;

    tally::CounterTable CounterTable;
    FieldMarks* inputMarks_ = nullptr;  // the Input pane's, which it owns
    ReaderNotice* runNotice_ = nullptr;  // the Run panel's child
    std::uint64_t memoryCeiling_ = kMemoryCeilingBytes;
};

}  // namespace tally
