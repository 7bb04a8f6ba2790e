// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QFileInfo>
#include <cstdint>

namespace tally {

// Whether this kernel can give huge pages at all.
inline bool kernelHasHugePages() {
    return QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
}

// Whether the mapping that holds `address` is advised for huge pages ("hg" in its VmFlags).
inline bool inHugePageMapping(const void* address) {
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (QByteArray line = maps.readLine(); !line.isEmpty(); line = maps.readLine()) {
        const QByteArray first = line.left(line.indexOf(' '));
        if (first == "VmFlags:") {
            if (inside) {
                return line.trimmed().split(' ').contains("hg");
            }
        } else if (!first.endsWith(':')) {  // a mapping's first line: "start-end perms ..."
            const QList<QByteArray> bounds = first.split('-');
            inside = bounds.size() == 2 && bounds[0].toULongLong(nullptr, 16) <= wanted &&
                     wanted < bounds[1].toULongLong(nullptr, 16);
        }
    }
    return false;
}

}  // namespace tally
