// SPDX-License-Identifier: GPL-3.0-or-later
// A list of words, «[red,green,blue]» after FormatHead::parseText: the value picks item number
// value mod (number of items), rounded down as Python's % does, so -1 is the last item. An item
// is any text without "," or "]", the empty one too; «[]» is one empty item.
#include <algorithm>
#include <string>
#include <vector>

#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {
namespace {

class ListKind : public FieldKind {
public:
    // Items are padded as they are shown, not kept padded: a width of 9999 in a fill of four
    // bytes would make every item 40 KB.
    ListKind(const FormatHead& head, std::vector<std::string> items)
        : head_(head), items_(std::move(items)) {
        for (const std::string& item : items_) {
            chars_.push_back(characterCount(item));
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
            widest = std::max(widest, head_.paddedSize(chars_[at], items_[at].size()));
        }
        return widest;
    }

    char* writeBefore(char* end, std::int64_t value) const override {
        const std::size_t at = indexOf(value);
        return head_.textBefore(end, items_[at], chars_[at]);
    }

private:
    std::size_t indexOf(std::int64_t value) const {
        const auto count = static_cast<std::int64_t>(items_.size());
        const std::int64_t rest = value % count;
        return static_cast<std::size_t>(rest < 0 ? rest + count : rest);
    }

    FormatHead head_;
    std::vector<std::string> items_;
    std::vector<std::size_t> chars_;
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
    return std::make_shared<ListKind>(*head, std::move(items));
}

}  // namespace tally
