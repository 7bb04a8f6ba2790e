// SPDX-License-Identifier: GPL-3.0-or-later
// A list of words, «[red,green,blue]» after FormatHead::parseText: the value picks item number
// value mod (number of items), rounded down as Python's % does, so -1 is the last item. An item
// is any text without "," or "]", the empty one too; «[]» is one empty item.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "FieldKind.h"
#include "FormatHead.h"
#include "PaddedText.h"

namespace tally {
namespace {

class ListKind : public FieldKind {
public:
    // The list of the text between the brackets, made in `arena` with its starts after it, where
    // a pointer to them would take 8 bytes more.
    static ListKind* make(const FormatHead& head, std::string_view inside, KindArena& arena) {
        const std::uint32_t count = countOf(inside);
        const std::uint8_t shift = shiftFor(inside);
        return arena.makeWithRoom<ListKind>(startBytes(count, shift), head, inside, count, shift,
                                            arena);
    }

    // The items stay in `inside`, commas and all, kept in `arena` (a run's template lends it),
    // each known by where it starts; they are padded as they are shown (kept padded, a width of
    // 9999 in a four-byte fill would make every item 40 KB). `count` and `shift` are
    // countOf(inside) and shiftFor(inside), and the arena made room for the starts after it.
    ListKind(const FormatHead& head, std::string_view inside, std::uint32_t count,
             std::uint8_t shift, KindArena& arena)
        : FieldKind(head), count_(count), shift_(shift) {
        char* const offsets = reinterpret_cast<char*>(this + 1);
        std::size_t anchor = 0;
        forEachStart(inside, [&](std::size_t index, std::size_t start) {
            if ((index & blockMask()) == 0) {
                anchor = start;
                store<std::uint32_t>(offsets + offsetBytes(), index >> shift_, anchor);
            }
            store<std::uint16_t>(offsets, index, start - anchor);
        });
        text_ = arena.keep(inside).data();
        unpadded_ = needsNoPadding();
    }

    // An item's width has nothing to do with its number, and an item shown as it stands is not
    // written: the items the values can pick are measured where they lie, here and in
    // widestChars().
    std::size_t sizeBound(const ValueRange& values) const override {
        std::size_t widest = 0;
        forEachPicked(values, [&](std::string_view item) {
            widest = std::max(widest, head_.paddedSize(characterCount(item), item.size()));
        });
        return widest;
    }

    std::size_t widestChars(const ValueRange& reach) const override {
        std::size_t widest = 0;
        forEachPicked(
            reach, [&](std::string_view item) { widest = std::max(widest, characterCount(item)); });
        return widest;
    }

    KindWords describe(std::optional<std::int64_t> /*stride*/) const override {
        return {std::string("picking from ")
                    .append(std::to_string(count_))
                    .append(count_ == 1 ? " item" : " items"),
                "every item it can pick is empty"};
    }

    // Items shown as they stand are handed out, not copied (bench/figures.md).
    std::string_view write(char* end, std::int64_t value) const override {
        const std::string_view item = itemAt(indexOf(value));
        if (unpadded_) {
            return item;
        }
        const char* const start = head_.textBefore(end, item, characterCount(item));
        return {start, static_cast<std::size_t>(end - start)};
    }

private:
    // Calls `visit(item)` for each item the values can pick: every item once they are as many.
    template <class Visit>
    void forEachPicked(const ValueRange& values, Visit visit) const {
        if (values.empty()) {
            return;
        }
        const auto count = static_cast<std::uint64_t>(count_);
        // In unsigned arithmetic, where a reach across most of 64 bits has a span all the same.
        const std::uint64_t span =
            static_cast<std::uint64_t>(values.high) - static_cast<std::uint64_t>(values.low);
        const bool every = span >= count - 1;
        for (std::uint64_t n = 0; n < (every ? count : span + 1); ++n) {
            visit(itemAt(every ? n : indexOf(values.low + static_cast<std::int64_t>(n))));
        }
    }

    std::size_t indexOf(std::int64_t value) const {
        const auto count = static_cast<std::int64_t>(count_);
        const std::int64_t rest = value % count;
        return static_cast<std::size_t>(rest < 0 ? rest + count : rest);
    }

    template <class Number>
    static void store(char* numbers, std::size_t index, std::size_t number) {
        const auto stored = static_cast<Number>(number);
        std::memcpy(numbers + index * sizeof stored, &stored, sizeof stored);
    }

    template <class Number>
    static std::size_t load(const char* numbers, std::size_t index) {
        Number number = 0;
        std::memcpy(&number, numbers + index * sizeof number, sizeof number);
        return number;
    }

    static std::uint32_t countOf(std::string_view inside) {
        return static_cast<std::uint32_t>(std::count(inside.begin(), inside.end(), ',')) + 1;
    }

    // As many items a block as keep every start within 16 bits of its block's first.
    static std::uint8_t shiftFor(std::string_view inside) {
        std::uint8_t shift = kWidestShift;
        while (shift > 0 && !blocksFit(inside, shift)) {
            --shift;
        }
        return shift;
    }

    // The bytes of the starts: each item's from its block's anchor (16 bits each), then an
    // anchor for each block of items (32 bits each).
    static std::size_t startBytes(std::uint32_t count, std::uint8_t shift) {
        return (std::size_t{count} + 1) * sizeof(std::uint16_t) +
               ((count >> shift) + 1) * sizeof(std::uint32_t);
    }

    std::size_t offsetBytes() const { return (std::size_t{count_} + 1) * sizeof(std::uint16_t); }

    // The starts follow the kind, in the room the arena made with it.
    const char* offsets() const { return reinterpret_cast<const char*>(this + 1); }

    std::size_t startOf(std::size_t index) const {
        return load<std::uint32_t>(offsets() + offsetBytes(), index >> shift_) +
               load<std::uint16_t>(offsets(), index);
    }

    // An item ends before the comma that the next starts after.
    std::string_view itemAt(std::size_t index) const {
        const std::size_t start = startOf(index);
        return {text_ + start, startOf(index + 1) - 1 - start};
    }

    std::size_t blockMask() const { return (std::size_t{1} << shift_) - 1; }
    static constexpr std::uint8_t kWidestShift = 4;

    // Calls `visit(index, start)` with where each item starts, then with index count_ and one
    // past the end of the last, as if a comma followed it.
    template <class Visit>
    static void forEachStart(std::string_view inside, Visit visit) {
        std::size_t index = 0;
        visit(index, 0);
        for (std::size_t comma = inside.find(','); comma != std::string_view::npos;
             comma = inside.find(',', comma + 1)) {
            ++index;
            visit(index, comma + 1);
        }
        visit(index + 1, inside.size() + 1);
    }

    // Whether each start lies within 16 bits of the first of its block of 2^shift items.
    static bool blocksFit(std::string_view inside, std::uint8_t shift) {
        const std::size_t mask = (std::size_t{1} << shift) - 1;
        bool fit = true;
        std::size_t anchor = 0;
        forEachStart(inside, [&](std::size_t index, std::size_t start) {
            anchor = (index & mask) == 0 ? start : anchor;
            fit = fit && start - anchor <= UINT16_MAX;
        });
        return fit;
    }

    bool needsNoPadding() const { return head_.width == 0 || isEveryItemWide(); }

    bool isEveryItemWide() const {
        for (std::size_t index = 0; index < count_; ++index) {
            if (head_.paddingFor(characterCount(itemAt(index))) != 0) {
                return false;
            }
        }
        return true;
    }

    std::uint32_t count_;
    // Where each item starts, and the end of the last: an anchor for each block of 2^shift_
    // items, and each start from its block's anchor in 16 bits. A list of short items costs
    // little more than two bytes an item beside its text (four, as one offset each, made the
    // set-up of a list of letters take 4.5 times its template); a block is as few items as keep
    // within 16 bits.
    std::uint8_t shift_;
    bool unpadded_ = true;  // no item needs padding
    const char* text_ = nullptr;
};

KindParse parseListKind(const FormatRequest& request, KindArena& arena) {
    std::string_view format = request.format;
    const auto head = FormatHead::parseText(format, request.fitted);
    if (!head || format.size() < 2 || format.front() != '[' || format.back() != ']' ||
        format.size() > UINT32_MAX) {
        return {};
    }
    const std::string_view inside = format.substr(1, format.size() - 2);
    if (inside.find(']') != std::string_view::npos) {
        return {};
    }
    return {ListKind::make(*head, inside, arena), {}};
}

}  // namespace

extern const KindRow kListKind{
    parseListKind, "^0:[Mon,Tue,Wed]^",
    "a word from a list, the value's place in it; no item holds a comma, ] or ^"};

}  // namespace tally
