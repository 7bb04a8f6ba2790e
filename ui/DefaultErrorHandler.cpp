// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultErrorHandler.h"

#include <QApplication>
#include <QFileInfo>
#include <new>

#include "MessageDialog.h"

namespace tally {

QString applicationTitle(const QString& programFile) {
    // Cuts at the first dot, not the last: «Tally.Loom.exe» gives «Tally».
    const QString name = QFileInfo(programFile).fileName().section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString withFullStop(const QString& message) {
    // Emptiness is tested first because back() needs a character. «Stop!» stays as it is, since !
    // (0x21) is below the full stop (0x2E).
    if (message.isEmpty() || message.back().unicode() <= u'.') {
        return message;
    }
    return message + QLatin1Char('.');
}

namespace {

// Rethrows the error to sort it by type, so `error` must not be null. The bad_alloc handler
// precedes that of std::exception, its base, which would otherwise catch it.
QString messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace

void showErrorBox(std::exception_ptr error) { showErrorMessage(messageOf(error)); }

void showErrorMessage(const QString& message, const QString& details) {
    // activeWindow() is null while no window of the program is active.
    MessageDialog::show(QApplication::activeWindow(),
                        {applicationTitle(QCoreApplication::applicationFilePath()),
                         withFullStop(message), MessageDialog::Icon::Error, details});
}

}  // namespace tally
