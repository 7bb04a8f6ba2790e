// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <new>
#include <stdexcept>

#include "DefaultErrorHandler.h"
#include "MessageRecorder.h"

using namespace tally;

// Checks the three steps between an exception and the error box: the title made from the program's
// file name, the full stop put after a message, and guarded, which catches what a callable throws
// and shows it. The first two are plain text functions tested by tables. The third runs with a
// MessageRecorder in place of the real box, and its expected texts include the added full stop.
class tst_DefaultErrorHandler : public QObject {
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void fullStop_data();
    void fullStop();
    void guardedShowsTheErrorAndGoesOn_data();
    void guardedShowsTheErrorAndGoesOn();
};

// The rows together: the folder and everything from the first dot go, the first letter stays as it
// is, and the rest is in lower case.
void tst_DefaultErrorHandler::title_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case with extension") << "C:/Tools/TALLYLOOM.EXE"
                                               << "Tallyloom";
    QTest::newRow("plain name") << "/usr/bin/Tallyloom"
                                << "Tallyloom";
    // The first dot counts, not the last: "TALLY.LOOM.bin" gives "Tally", not "Tally.loom".
    QTest::newRow("cut at the first dot") << "/opt/TALLY.LOOM.bin"
                                          << "Tally";
    QTest::newRow("lower case stays") << "/usr/bin/tallyloom"
                                      << "tallyloom";
}

void tst_DefaultErrorHandler::title() {
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(programFile), title);
}

// A full stop is added after letters and the slash; an empty text and one that ends in a blank or
// in one of the other marks listed here stay as they are.
void tst_DefaultErrorHandler::fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("adds one") << "'x' is not a valid integer value"
                              << "'x' is not a valid integer value.";
    QTest::newRow("empty stays") << ""
                                 << "";
    QTest::newRow("full stop stays") << "Done."
                                     << "Done.";
    QTest::newRow("exclamation stays") << "Stop!"
                                       << "Stop!";
    QTest::newRow("blank stays") << "Trailing "
                                 << "Trailing ";
    QTest::newRow("comma stays") << "a,"
                                 << "a,";
    QTest::newRow("hyphen stays") << "a-"
                                  << "a-";
    QTest::newRow("slash gets one") << "a/"
                                    << "a/.";
    // Fails if only ASCII letters were taken for letters.
    QTest::newRow("letter beyond ascii gets one") << "caf\u00E9"
                                                  << "caf\u00E9.";
}

void tst_DefaultErrorHandler::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
}

// The kind picks which exception the guarded callable throws in the test below.
void tst_DefaultErrorHandler::guardedShowsTheErrorAndGoesOn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("runtime error") << 0 << "broken.";
    QTest::newRow("out of memory") << 1 << "Out of memory.";
    QTest::newRow("not a std::exception") << 2 << "Unknown error.";
}

void tst_DefaultErrorHandler::guardedShowsTheErrorAndGoesOn() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    // Has to exist before guarded runs, since a real modal box would wait for a click.
    MessageRecorder recorder;
    // The callable throws for every kind, so getting past this call shows that the exception was
    // stopped inside guarded.
    guarded([kind] {
        if (kind == 0) throw std::runtime_error("broken");
        if (kind == 1) throw std::bad_alloc();
        // An int has no what() to read, so a fixed text is expected.
        throw 42;
    });
    // Stops the test when nothing was recorded, so front() is not called on an empty list.
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().text, shown);
    QCOMPARE(recorder.messages.front().icon, MessageDialog::Icon::Error);
}

QTEST_MAIN(tst_DefaultErrorHandler)
#include "tst_DefaultErrorHandler.moc"
