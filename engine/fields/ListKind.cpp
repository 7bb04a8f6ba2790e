// SPDX-License-Identifier: GPL-3.0-or-later
// A list of words, «[red,green,blue]» after FormatHead::parseText: the value picks item number
// value mod (number of items), rounded down as Python's % does, so -1 is the last item. An item
// is any text without "," or "]", the empty one too; «[]» is one empty item.
#include <algorithm>
#include <string>
#include <vector>

#include "FieldKind.h"
#include "FormatHead.h"
#include "PaddedText.h"

namespace tally {
namespace {

class ListKind : public FieldKind {
public:
    // The items are kept end to end in one text, each known by where it starts, so that a list
    // costs little more than its own text however short its items; they are padded as they are
    // shown (kept padded, a width of 9999 in a four-byte fill would make every item 40 KB).
    ListKind(const FormatHead& head, std::string_view inside) : head_(head) {
        starts_.reserve(static_cast<std::size_t>(std::count(inside.begin(), inside.end(), ',')) +
                        2);
        starts_.push_back(0);
        for (std::size_t comma = inside.find(','); comma != std::string_view::npos;
             comma = inside.find(',', comma + 1)) {
            // Less the commas before it, which go.
            starts_.push_back(static_cast<std::uint32_t>(comma + 1 - starts_.size()));
        }
        std::string items(inside);
        items.erase(std::remove(items.begin(), items.end(), ','), items.end());
        starts_.push_back(static_cast<std::uint32_t>(items.size()));  // the end of the last
        text_.assign(items);
        unpadded_ = head_.width == 0 || isEveryItemWide();
    }

    // The widest item the values can pick: every item once the values are as many.
    std::size_t sizeBound(const ValueRange& values) const override {
        if (values.empty()) {
            return 0;
        }
        const auto count = static_cast<std::uint64_t>(starts_.size() - 1);
        const auto span = static_cast<std::uint64_t>(values.high - values.low);
        std::size_t widest = 0;
        for (std::uint64_t n = 0; n < std::min(count, span + 1); ++n) {
            const std::string_view item =
                itemAt(span + 1 >= count ? n : indexOf(values.low + static_cast<std::int64_t>(n)));
            widest = std::max(widest, head_.paddedSize(characterCount(item), item.size()));
        }
        return widest;
    }

    std::string describe() const override {
        const std::size_t count = starts_.size() - 1;
        return "picking from " + std::to_string(count) + (count == 1 ? " item" : " items");
    }

    // Items shown as they stand are handed out: the list row of bench/cli-vs-peers.sh takes
    // 349 M instructions for 1,000,000 passes where copying the item each pass took 411 M
    // (callgrind).
    bool keepsTexts() const override { return unpadded_; }

    std::string_view keptText(std::int64_t value) const override { return itemAt(indexOf(value)); }

    char* writeBefore(char* end, std::int64_t value) const override {
        const std::string_view item = itemAt(indexOf(value));
        // Characters are counted only where a width may call for padding.
        return head_.textBefore(end, item, head_.width != 0 ? characterCount(item) : item.size());
    }

private:
    std::size_t indexOf(std::int64_t value) const {
        const auto count = static_cast<std::int64_t>(starts_.size() - 1);
        const std::int64_t rest = value % count;
        return static_cast<std::size_t>(rest < 0 ? rest + count : rest);
    }

    std::string_view itemAt(std::size_t index) const {
        return {text_.data() + starts_[index], starts_[index + 1] - starts_[index]};
    }

    bool isEveryItemWide() const {
        for (std::size_t index = 0; index + 1 < starts_.size(); ++index) {
            if (head_.paddingFor(characterCount(itemAt(index))) != 0) {
                return false;
            }
        }
        return true;
    }

    FormatHead head_;
    PaddedText text_;
    std::vector<std::uint32_t> starts_;  // and the end of the last item
    bool unpadded_ = true;               // no item needs padding
};

}  // namespace

std::shared_ptr<const FieldKind> parseListKind(std::string_view format) {
    const auto head = FormatHead::parseText(format);
    if (!head || format.size() < 2 || format.front() != '[' || format.back() != ']' ||
        format.size() > UINT32_MAX) {
        return nullptr;
    }
    const std::string_view inside = format.substr(1, format.size() - 2);
    if (inside.find(']') != std::string_view::npos) {
        return nullptr;
    }
    return std::make_shared<ListKind>(*head, inside);
}

}  // namespace tally
