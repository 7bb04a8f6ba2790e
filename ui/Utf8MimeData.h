// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMimeData>

namespace tally {

// Plain text held as the pane's own UTF-8 bytes, made into the toolkit's text only when a
// program asks for it. A pane's selection is offered to other programs (the X11 primary
// selection) each time it changes; made into text at once, selecting all of 32 MB took 0.08 s
// and held 64 MB more for as long as it stayed selected.
class Utf8MimeData : public QMimeData {
    Q_OBJECT

public:
    // `source` is the object whose bytes these are.
    Utf8MimeData(QByteArray bytes, const QObject* source)
        : bytes_(std::move(bytes)), source_(source) {}

    const QByteArray& bytes() const { return bytes_; }
    const QObject* source() const { return source_; }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    // Nothing where memory is short: the toolkit asks on behalf of another program, where an
    // exception has no way out.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray bytes_;
    const QObject* source_;
};

}  // namespace tally
