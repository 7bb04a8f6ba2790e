// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory in the middle of a run or an edit ends in the error box: the program goes
// on, nothing the user typed is lost, and the output pane never holds a corrupted mix. The
// program's allocator lets a test make large allocations fail.
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <new>

#include "FormDriver.h"
#include "Allocation.h"
#include "Memory.h"
#include "MessageRecorder.h"
#include "Sanitizers.h"
#include "TApplication.h"
#include "TMemo.h"
#include "TSpinEdit.h"
#include "TallyloomU1.h"
#include "TestWindows.h"

using namespace tally;

namespace {

// While it lives, the process can grow by about `bytes` more address space.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t bytes) {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = tally::addressSpaceInUse() + bytes;
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit saved_{};
};

}  // namespace

class tst_RunOutOfMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TApplication::setUp(); }
    void cleanup() { verifyNoWindowLeft(); }

    void failureShowsTheBoxAndKeepsTheInput_data();
    void failureShowsTheBoxAndKeepsTheInput();
    void failedCopyKeepsThePaneAndTheProgram();
};

void tst_RunOutOfMemory::failureShowsTheBoxAndKeepsTheInput_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<quint64>("limit");
    // The output buffer of the run itself cannot be had.
    QTest::newRow("engine") << QByteArray("row ^0^\n").repeated(20) << quint64{64};
    // The text fits, but the pane's line index runs out half-way through taking it.
    QTest::newRow("pane fill") << QByteArray(20, '\n') << quint64{1024};
}

void tst_RunOutOfMemory::failureShowsTheBoxAndKeepsTheInput() {
#if TALLY_SANITIZER_ALLOCATOR
    QSKIP("AddressSanitizer keeps its own allocator");
#endif
    QFETCH(QByteArray, input);
    QFETCH(quint64, limit);
    TTallyloomForm form;
    form.ListBox1->addItem(QStringLiteral("1-12"));
    form.InText->setUtf8Text(input.toStdString());
    form.LoopSelect->setValue(9999);
    QVERIFY(showActive(form));
    MessageRecorder recorder;
    {
        const tally::AllocationCeiling limited(limit << 10u);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    }
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().text, QStringLiteral("Out of memory."));
    QCOMPARE(recorder.messages.front().icon, MessageDialog::Icon::Error);
    QCOMPARE(paneBytes(form.InText), input);
    QCOMPARE(form.ListBox1->item(0)->text(), QStringLiteral("1-12"));
    QCOMPARE(form.LoopSelect->text(), QStringLiteral("9999"));
    QVERIFY(paneBytes(form.OutText).isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    form.InText->setUtf8Text("^0^,^M0^");
    form.LoopSelect->setValue(3);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(paneBytes(form.OutText), QByteArray("1,12\n2,12\n3,12\n"));
}

void tst_RunOutOfMemory::failedCopyKeepsThePaneAndTheProgram() {
#if TALLY_SANITIZER_ALLOCATOR
    QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
    TTallyloomForm form;
    const std::string text(8 << 20, 'x');
    form.OutText->setUtf8Text(text);
    QVERIFY(showActive(form));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    MessageRecorder recorder;
    form.OutText->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.OutText, Qt::Key_A, Qt::ControlModifier);
    {
        // Qt's own containers take memory from malloc, so the process itself is limited.
        const AddressSpaceLimit limited(4 << 20);
        QTest::keyClick(form.OutText, Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().text,
             QStringLiteral("Copying failed: %1 of text is more than the memory left can hold. "
                            "tallyloom-cli writes output of any size to a file.")
                 .arg(QLocale().formattedDataSize(8 << 20)));
    QCOMPARE(form.OutText->utf8Text().size(), text.size());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
}

QTEST_MAIN(tst_RunOutOfMemory)
#include "tst_RunOutOfMemory.moc"
