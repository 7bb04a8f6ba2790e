// SPDX-License-Identifier: GPL-3.0-or-later
#include "TallyloomU1.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>

#include "CommandLine.h"
#include "Controls.h"
#include "DefaultErrorHandler.h"
#include "EditFormU1.h"
#include "ExpandLine.h"
#include "ExpansionRun.h"
#include "FieldMarks.h"
#include "Files.h"
#include "FreshSeed.h"
#include "IntegerText.h"
#include "ListAccessible.h"
#include "Memory.h"
#include "MessageDialog.h"
#include "PaneAccessible.h"
#include "RangeEntry.h"
#include "ReaderNotice.h"
#include "ScrollAreaNames.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TSpinEdit.h"
#include "Utf8.h"
#include "Version.h"

namespace tally {

namespace {

constexpr int kItemHeight = 13;

QString aboutText() {
    return QStringLiteral("Tallyloom V" TALLYLOOM_SHORT_VERSION
                          "\n"
                          "\u00A9 2026 The Tallyloom developers\n"
                          "\n"
                          "This program is for quick-and-dirty inserting of incremental\n"
                          "numbers into repeating sections of text.\n"
                          "\n"
                          "Note:\n"
                          "Indexes are 0-based like so: ^0^, ^1^, ^2^\n"
                          "Numbers wrap around their respective ranges.");
}

// Shows a range entry, «1-12», and gives a screen reader its words, "1 to 12": read as it
// stands, the hyphen would be a minus.
void setRangeText(QListWidgetItem& item, const QString& entry) {
    item.setText(entry);
    const std::string text = entry.toStdString();
    const tally::RangeEntry range = tally::parseRangeEntry(text);
    const auto words = [](std::string_view part) {
        return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    };
    item.setData(Qt::AccessibleTextRole,
                 range.from.empty()
                     ? entry
                     : QStringLiteral("%1 to %2").arg(words(range.from), words(range.to)));
}

}  // namespace

TTallyloomForm::TTallyloomForm(QWidget* parent) : QMainWindow(parent) {
    ListAccessible::install();  // before the range list is made and named
    setObjectName(QStringLiteral("TallyloomForm"));
    setWindowTitle(QStringLiteral("Tallyloom"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setFixedSize(588, 344);
    client->setAccessibleName(QStringLiteral("Tallyloom window"));
    setCentralWidget(client);
    createRangeBox(client);
    createInputBox(client);
    createOutputBox(client);
    createPanel(client);
    createMenu();
    connectHandlers();
    chainTabOrder();

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(197, 112);
    ListBox1->setFocus();
}

void TTallyloomForm::createRangeBox(QWidget* client) {
    GroupBox1 = placed(new QGroupBox(QStringLiteral("Replacement Table"), client), {0, 0, 147, 160},
                       QStringLiteral("Replacement Table"));
    ListBox1 =
        placed(new QListWidget(GroupBox1), {2, 15, 143, 110}, QStringLiteral("Replacement Table"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->viewport()->installEventFilter(this);
    Button1 = makeButton(QStringLiteral("Add"), GroupBox1, {4, 128, 45, 25});
    EditBtn = makeButton(QStringLiteral("Edit"), GroupBox1, {50, 128, 45, 25});
    DelBtn = makeButton(QStringLiteral("Remove"), GroupBox1, {96, 128, 45, 25});
    EditBtn->setEnabled(false);
    DelBtn->setEnabled(false);
}

void TTallyloomForm::createInputBox(QWidget* client) {
    GroupBox3 = placed(new QGroupBox(QStringLiteral("Input"), client), {147, 0, 441, 160},
                       QStringLiteral("Input"));
    InText = placed(new TMemo(GroupBox3), {2, 15, 437, 143}, QStringLiteral("Input"));
    nameScrollParts(*InText);
    inputMarks_ = new FieldMarks(*InText);
}

void TTallyloomForm::createOutputBox(QWidget* client) {
    GroupBox2 = placed(new QGroupBox(QStringLiteral("Output"), client), {0, 160, 588, 158},
                       QStringLiteral("Output"));
    OutText = placed(new TMemo(GroupBox2), {2, 15, 584, 141}, QStringLiteral("Output"));
    nameScrollParts(*OutText);
}

void TTallyloomForm::createPanel(QWidget* client) {
    Panel1 = placed(new TPanel(client), {0, 318, 588, 26}, QStringLiteral("Run"));
    Button2 = makeButton(QStringLiteral("Go!"), Panel1, {4, 6, 75, 15});
    Label1 = makeLabel(QStringLiteral("Iterations"), Panel1, {90, 6});
    LoopSelect = placed(new TSpinEdit(Panel1), {136, 2, 121, 22}, QStringLiteral("Iterations"));
    LoopSelect->setMinValue(1);
    LoopSelect->setMaxValue(9999);
    LoopSelect->setValue(1);
    Label1->setBuddy(LoopSelect);
    runNotice_ = new ReaderNotice(Panel1, QStringLiteral("Run result"));
}

void TTallyloomForm::createMenu() {
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    Exit1 = File1->addAction(QStringLiteral("&Exit"));
    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    About1 = Help1->addAction(QStringLiteral("&About..."));
    // A screen reader lists the bar and each menu's list of commands by these names.
    menuBar()->setAccessibleName(QStringLiteral("Menu bar"));
    File1->setAccessibleName(QStringLiteral("File"));
    Help1->setAccessibleName(QStringLiteral("Help"));
}

void TTallyloomForm::connectHandlers() {
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // The menu commands run once their trigger has returned: a screen reader's "press" waits
    // for its answer, and the About box is modal.
    connectGuarded(
        Exit1, &QAction::triggered, this, [this] { Exit1Click(); }, Qt::QueuedConnection);
    connectGuarded(
        About1, &QAction::triggered, this, [this] { About1Click(); }, Qt::QueuedConnection);
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connectGuarded(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connectGuarded(ListBox1, &QListWidget::itemSelectionChanged, this,
                   [this] { ListBox1Click(ListBox1); });
    // The Input pane's marks follow the range list, whichever way it changes; an entry's
    // spoken words or height change nothing there.
    QAbstractItemModel* const ranges = ListBox1->model();
    const auto remark = [this] { inputMarks_->setRanges(rangeEntries()); };
    connectGuarded(ranges, &QAbstractItemModel::rowsInserted, this, remark);
    connectGuarded(ranges, &QAbstractItemModel::rowsRemoved, this, remark);
    QObject::connect(ranges, &QAbstractItemModel::dataChanged, this,
                     [remark](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) {
                             guarded(remark);
                         }
                     });
}

void TTallyloomForm::chainTabOrder() {
    QWidget* const chain[] = {ListBox1, Button1, EditBtn, DelBtn,
                              OutText,  InText,  Button2, LoopSelect};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

bool TTallyloomForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { ListBox1DblClick(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

std::string TTallyloomForm::ExpandLine(std::string_view line) const {
    return tally::ExpandLine(line, CounterTable);
}

std::vector<std::string> TTallyloomForm::rangeEntries() const {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(ListBox1->count()));
    for (int row = 0; row < ListBox1->count(); ++row) {
        entries.push_back(ListBox1->item(row)->text().toStdString());
    }
    return entries;
}

std::optional<TTallyloomForm::Refusal> TTallyloomForm::refusalFor(
    const tally::ExpansionRun& run, const tally::RunRequest& request, std::uint64_t bytes) const {
    const std::uint64_t cost = TMemo::fillCost(bytes, run.lineCount());
    const std::uint64_t allowed = std::min(memoryCeiling_, tally::memoryHeadroom());
    if (cost <= allowed) {
        return std::nullopt;
    }
    const QLocale locale;
    const auto size = [&](std::uint64_t value) {
        return locale.formattedDataSize(
            static_cast<qint64>(std::min<std::uint64_t>(value, INT64_MAX)));
    };
    const QString head =
        QStringLiteral(
            "This run would make %1 of output and need about %2 of memory to show it, but this "
            "program can use %3 now. Reduce the number of iterations or the input lines, or "
            "write the output to a file with tallyloom-cli, which writes runs of any size")
            .arg(size(bytes), size(cost), size(allowed));
    const QString command = cliCommand(request, run.draws());
    // A command of many ranges would make the box taller than the screen: it goes to the
    // details, which scroll.
    constexpr qsizetype kLinesInText = 4;
    if (command.count(QLatin1Char('\n')) < kLinesInText) {
        return Refusal{
            head + QStringLiteral(":\n\n%1\n\nwith the input lines saved in template.txt.")
                       .arg(command),
            {}};
    }
    return Refusal{head + QStringLiteral(", with the input lines saved in template.txt: the "
                                         "command is under Show Details."),
                   command};
}

// The command that writes this run to a file. Its lines break only between options, each but
// the last ended by a shell's continuation, so that a copy runs as it stands.
QString TTallyloomForm::cliCommand(const tally::RunRequest& request, bool draws) {
    constexpr qsizetype kWidth = 64;
    QString command;
    QString line;
    for (const std::string& word :
         tally::commandLineOf(request, "template.txt", "output.txt", draws)) {
        const QString option = QString::fromStdString(word);
        if (line.isEmpty()) {
            line = option;
        } else if (line.size() + 1 + option.size() > kWidth) {
            command += line + QStringLiteral(" \\\n");
            line = QStringLiteral("    ") + option;
        } else {
            line += QLatin1Char(' ') + option;
        }
    }
    return command + line;
}

void TTallyloomForm::Button2Click() {
    // Each Go! draws other values; the declined run's command carries its seed.
    const tally::RunRequest request{tally::entryRanges(rangeEntries()),
                                    InText->utf8Text(),
                                    LoopSelect->value(),
                                    tally::systemLineBreak(),
                                    true,
                                    tally::freshSeed()};
    tally::ExpansionRun run(CounterTable, request);
    // The exact size, counted once: a run is declined only where its real output would not
    // fit, and the pane, which allocates what it is told and fills it all, is told just that.
    // Counting adds up value lengths, well under a percent of the fill.
    const std::uint64_t bytes = run.measure();
    if (const auto refusal = refusalFor(run, request, bytes)) {
        showErrorMessage(refusal->text, refusal->details);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto idle = qScopeGuard([]() noexcept { QApplication::restoreOverrideCursor(); });
    PaneLoader pane(*OutText, static_cast<std::size_t>(bytes));
    try {
        run.writeTo([&](std::string_view chunk) { pane.add(chunk); });
    } catch (...) {
        // The lines of the passes made before the error stay in the output.
        pane.finish();
        announceOutput();
        throw;
    }
    pane.finish();
    announceOutput();
}

void TTallyloomForm::announceOutput() {
    // The pane's text came in one step, with no edit notices: a screen reader is told of it
    // here, of its start only, since a run of megabytes would keep it talking for hours.
    constexpr std::size_t kSpokenBytes = 200;
    if (!QAccessible::isActive()) {
        return;
    }
    std::string_view text = OutText->utf8Text();
    text = text.substr(0, tally::wholeCharacters(text, PaneAccessible::kToldBytes));
    const auto utf8 = [](std::string_view bytes) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    QAccessibleTextInsertEvent inserted(OutText, 0, utf8(text));
    QAccessible::updateAccessibility(&inserted);
    // A reader speaks no change to a pane without the focus: the notice says what came.
    const int lines = std::max(0, OutText->lines() - 1);  // the last line break ends no line
    std::string_view first = text.substr(0, text.find_first_of("\r\n"));
    first = first.substr(0, tally::wholeCharacters(first, kSpokenBytes));
    runNotice_->say(lines == 0 ? QStringLiteral("No output")
                               : QStringLiteral("Output, %1 %2, the first: %3")
                                     .arg(QLocale().toString(lines),
                                          lines == 1 ? QStringLiteral("line")
                                                     : QStringLiteral("lines"),
                                          utf8(first)));
}

void TTallyloomForm::Exit1Click() { close(); }

void TTallyloomForm::About1Click() {
    MessageDialog::show(
        this, {QStringLiteral("About"), aboutText(), MessageDialog::Icon::Information, {}});
}

std::optional<int> TTallyloomForm::selectedRange() const {
    const auto selected = ListBox1->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.front().row();
}

void TTallyloomForm::appendRange(const QString& entry) {
    // Made whole before it joins the list, which then changes once.
    auto* item = new QListWidgetItem;
    setRangeText(*item, entry);
    item->setSizeHint(QSize(0, kItemHeight));
    ListBox1->addItem(item);
}

void TTallyloomForm::updateRangeButtons() {
    const bool selected = selectedRange().has_value();
    DelBtn->setEnabled(selected);
    EditBtn->setEnabled(selected);
}

void TTallyloomForm::centreOnWindow(TEditForm& dialog) const {
    // The dialog has no frame before it is shown; it gets the same decoration as this window.
    const QSize frame = frameGeometry().size() - size();
    const QSize outer = dialog.size() + frame;
    const QRect window = frameGeometry();
    dialog.move(window.left() + window.width() / 2 - outer.width() / 2,
                window.top() + window.height() / 2 - outer.height() / 2);
}

std::optional<QString> TTallyloomForm::askForRange(const QString& caption, const QString* entry) {
    TEditForm dialog(this);
    centreOnWindow(dialog);
    dialog.setWindowTitle(caption);
    if (entry != nullptr) {
        const std::string text = entry->toStdString();
        const tally::RangeEntry range = tally::parseRangeEntry(text);
        dialog.SpinEdit1->setValue(tally::toInteger(range.from));
        dialog.SpinEdit2->setValue(tally::toInteger(range.to));
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const std::int32_t from = dialog.SpinEdit1->value();
    const std::int32_t to = dialog.SpinEdit2->value();
    if (from > to) {
        MessageDialog::show(this, {QStringLiteral("Error"),
                                   QStringLiteral("Bad Value set"),
                                   MessageDialog::Icon::None,
                                   {}});
        return std::nullopt;
    }
    return QString::fromStdString(tally::composeRangeEntry(from, to));
}

void TTallyloomForm::Button1Click() {
    if (const auto entry = askForRange(QStringLiteral("Add Number Range"), nullptr)) {
        appendRange(*entry);
    }
}

void TTallyloomForm::EditBtnClick() {
    const auto row = selectedRange();
    if (!row) {
        return;
    }
    const QString current = ListBox1->item(*row)->text();
    if (const auto entry = askForRange(QStringLiteral("Edit Number Range"), &current)) {
        setRangeText(*ListBox1->item(*row), *entry);
    }
}

void TTallyloomForm::DelBtnClick() {
    // Remove may be disabled by the deletion itself (the last range gone leaves nothing
    // selected): the focus goes back to the list first, not on to the next control, where a
    // keyboard or screen-reader user would lose their place.
    if (DelBtn->hasFocus()) {
        ListBox1->setFocus(Qt::OtherFocusReason);
    }
    if (const auto row = selectedRange()) {
        delete ListBox1->takeItem(*row);
    }
    // Nothing stays selected after a deletion; Qt's list would move on to a neighbour.
    ListBox1->selectionModel()->clear();
    updateRangeButtons();
}

void TTallyloomForm::ListBox1Click(QObject* sender) {
    if (sender == ListBox1) {
        updateRangeButtons();
    }
}

void TTallyloomForm::ListBox1DblClick() {
    if (selectedRange()) {
        EditBtnClick();
    }
}

}  // namespace tally
