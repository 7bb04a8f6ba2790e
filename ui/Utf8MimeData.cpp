// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8MimeData.h"

#include <new>

namespace tally {

namespace {

const QString& plainText() {
    static const QString type = QStringLiteral("text/plain");
    return type;
}

}  // namespace

// The bytes are never put in QMimeData's own store, so this, formats() and retrieveData() must
// agree on the one type.
bool Utf8MimeData::hasFormat(const QString& mimeType) const { return mimeType == plainText(); }

QStringList Utf8MimeData::formats() const { return {plainText()}; }

QVariant Utf8MimeData::retrieveData(const QString& mimeType, QMetaType /*type*/) const {
    if (mimeType != plainText()) {
        return {};
    }
    try {
        // Decoded anew on each request and not kept; invalid UTF-8 becomes replacement characters,
        // so only bytes() is exact.
        return QString::fromUtf8(bytes_);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace tally
