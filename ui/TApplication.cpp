// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QStyleFactory>

#include "DefaultErrorHandler.h"
#include "Version.h"

// Outside the namespace: the resource initializer it names is a global function.
static void initResources() { Q_INIT_RESOURCE(tallyloom); }

namespace tally {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { setUp(); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBox(std::current_exception());
        return false;
    }
}

QFont TApplication::classicFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    // The windows were laid out in MS Sans Serif 8, in which "Iterations" is 43 pixels wide (its
    // label's designed width) at 96 dots per inch. A face that sets it wider is narrowed to that
    // width, so that every caption keeps inside its control whichever face stands in.
    constexpr double kDesignedWidth = 43.0;
    const double designed = kDesignedWidth * QFontMetricsF(font).fontDpi() / 96.0;
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Iterations"));
    if (width > designed) {
        font.setStretch(static_cast<int>(100.0 * designed / width));
    }
    return font;
}

void TApplication::setUp() {
    initResources();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Where the classic face is missing, one of the same width keeps the captions inside their
    // controls; the style hint picks any sans-serif face after that.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
         QStringLiteral("Arial"), QStringLiteral("Nimbus Sans")});
    QApplication::setFont(classicFont());
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYLOOM_VERSION));
    // Ties the window to its desktop entry: the Wayland app_id is this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tallyloom.Tallyloom"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tallyloom-16.xpm"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/tallyloom-32.xpm"), QSize(32, 32));
    // Task switchers and docks show the larger ones.
    for (const int size : {48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/tallyloom-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace tally
