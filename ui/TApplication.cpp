// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include <QFont>
#include <QIcon>
#include <QStyleFactory>

#include "DefaultErrorHandler.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { setUp(); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBox(std::current_exception());
        return false;
    }
}

void TApplication::setUp() {
    Q_INIT_RESOURCE(tallyloom);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Where the classic face is missing, one of the same width keeps the captions inside their
    // controls; the style hint picks any sans-serif face after that.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
         QStringLiteral("Arial"), QStringLiteral("Nimbus Sans")});
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYLOOM_VERSION));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tallyloom-16.xpm"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/tallyloom-32.xpm"), QSize(32, 32));
    QApplication::setWindowIcon(icon);
}
