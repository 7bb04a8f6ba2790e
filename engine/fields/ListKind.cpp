// SPDX-License-Identifier: GPL-3.0-or-later
// A list of words, «[red,green,blue]» after FormatHead::parseText: the value picks item number
// value mod (number of items), rounded down as Python's % does, so -1 is the last item. An item
// is any text without "," or "]", the empty one too; «[]» is one empty item.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {
namespace {

class ListKind : public FieldKind {
public:
    // Each item is kept padded, so that a pass copies it and does no more: 1,000,000 passes of
    // the list row of bench/cli-vs-peers.sh take 377 M instructions where padding the item
    // each pass took 459 M (callgrind).
    ListKind(const FormatHead& head, const std::vector<std::string>& items) {
        for (const std::string& item : items) {
            const std::size_t chars = characterCount(item);
            std::string padded(head.paddedSize(chars, item.size()), '\0');
            char* const end = padded.data() + padded.size();
            head.textBefore(end, item, chars);
            items_.push_back(std::move(padded));
        }
    }

    // The widest item the values can pick: every item once the values are as many.
    std::size_t sizeBound(const ValueRange& values) const override {
        if (values.empty()) {
            return 0;
        }
        const auto count = static_cast<std::uint64_t>(items_.size());
        const auto span = static_cast<std::uint64_t>(values.high - values.low);
        std::size_t widest = 0;
        for (std::uint64_t n = 0; n < std::min(count, span + 1); ++n) {
            const std::size_t at =
                span + 1 >= count ? n : indexOf(values.low + static_cast<std::int64_t>(n));
            widest = std::max(widest, items_[at].size());
        }
        return widest;
    }

    char* writeBefore(char* end, std::int64_t value) const override {
        const std::string& item = items_[indexOf(value)];
        char* const start = end - item.size();
        std::memcpy(start, item.data(), item.size());
        return start;
    }

private:
    std::size_t indexOf(std::int64_t value) const {
        const auto count = static_cast<std::int64_t>(items_.size());
        const std::int64_t rest = value % count;
        return static_cast<std::size_t>(rest < 0 ? rest + count : rest);
    }

    std::vector<std::string> items_;  // padded
};

}  // namespace

std::shared_ptr<const FieldKind> parseListKind(std::string_view format) {
    const auto head = FormatHead::parseText(format);
    if (!head || format.size() < 2 || format.front() != '[' || format.back() != ']') {
        return nullptr;
    }
    const std::string_view inside = format.substr(1, format.size() - 2);
    if (inside.find(']') != std::string_view::npos) {
        return nullptr;
    }
    std::vector<std::string> items;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(inside.find(',', start), inside.size());
        items.emplace_back(inside.substr(start, comma - start));
        if (comma == inside.size()) {
            break;
        }
        start = comma + 1;
    }
    return std::make_shared<ListKind>(*head, items);
}

}  // namespace tally
