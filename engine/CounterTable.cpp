// SPDX-License-Identifier: GPL-3.0-or-later
#include "CounterTable.h"

#include <algorithm>

namespace tally {
namespace {

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldCase(x) == foldCase(y); });
}

std::string makeEntry(std::string_view name, std::string_view text) {
    std::string entry;
    entry.reserve(name.size() + 1 + text.size());
    entry.append(name).append(1, '=').append(text);
    return entry;
}

}  // namespace

std::optional<std::size_t> CounterTable::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string_view entry = entries_[i];
        const auto equals = entry.find('=');
        if (equals != std::string_view::npos && sameName(entry.substr(0, equals), name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string_view CounterTable::valueAt(std::size_t index) const {
    const std::string_view entry = entries_[index];
    return entry.substr(entry.find('=') + 1);
}

std::string_view CounterTable::lookup(std::string_view name) const {
    const auto index = indexOf(name);
    return index ? valueAt(*index) : std::string_view{};
}

void CounterTable::assign(std::string_view name, std::string_view text) {
    const auto index = indexOf(name);
    if (text.empty()) {
        if (index) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    } else if (index) {
        entries_[*index] = makeEntry(name, text);
    } else {
        entries_.push_back(makeEntry(name, text));
    }
}

void CounterTable::clear() { entries_.clear(); }

}  // namespace tally
