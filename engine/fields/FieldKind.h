// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FormatHead.h"
#include "KindArena.h"
#include "PaddedText.h"
#include "ValueRange.h"

namespace tally {

// Debug, sanitizer and fuzzing builds check each text a kind gives against the room reserved for
// it: one written there (it ends at the room's `end`) starts within the room, so a sizeBound()
// too small is caught where it is made, not later in a neighbour's bytes.
inline void checkWithin([[maybe_unused]] std::string_view text,
                        [[maybe_unused]] const char* roomStart, [[maybe_unused]] const char* end) {
    assert(text.data() + text.size() != end || text.data() >= roomStart);
}

// How a field shows a number: the FORMAT of «^NAME:FORMAT^», or plain decimal for a computed
// field without one. Each kind parses its own format text and writes its own text; the run, the
// plain ExpandLine and the explanations only call it through this interface. README.md beside
// this file says what a new kind takes. Kinds live in a KindArena, which never destroys them.
class FieldKind {
public:
    // The most bytes write() gives for a value in `values`: the room the run reserves for the
    // field, so it follows the values, not the widest the format could be.
    virtual std::size_t sizeBound(const ValueRange& values) const = 0;

    // The text of `value`: written so that it ends just before `end`, which has room for
    // sizeBound() bytes before it, or one the kind keeps whole (a list's item), where writing a
    // copy each pass would cost more. Either is followed by kCopyPadding bytes that may be read.
    virtual std::string_view write(char* end, std::int64_t value) const = 0;

    // Where write(end, before) gave a text that is not empty and ends at `end`, makes it show
    // `value` in place when that costs less than writing it anew (the last place alone
    // changes); false, and nothing written, when it does not.
    virtual bool update(char* /*end*/, std::int64_t /*before*/, std::int64_t /*value*/) const {
        return false;
    }

    // What the field shows, in a few words that follow a value's name in an explanation ("in
    // Roman numerals"); empty where plain decimal says it all.
    virtual std::string describe() const = 0;

    // describe() for a field whose value moves by `stride` from one pass to the next, where a
    // kind says more with it ("every 15 minutes from 2024-01-31T23:30").
    virtual std::string describeMoving(std::int64_t /*stride*/) const { return describe(); }

    // Which values show a text, in words, for a field whose values show none ("Roman numerals
    // run from 1 to 3999"): a kind that shows a text for every number has none.
    virtual std::string domain() const { return {}; }

    // The text of `value`, as a string of its own.
    std::string text(std::int64_t value) const {
        std::string room(sizeBound(ValueRange::of(value)), '\0');
        char* const end = room.data() + room.size();
        const std::string_view written = write(end, value);
        checkWithin(written, room.data(), end);
        return std::string(written);
    }

    // Whether the format's width is "w", which fitTo() sets before the first text.
    bool fitsItsRun() const { return head_.widest; }

    // The width in characters, "w"'s once fitTo() has set it.
    std::size_t width() const { return head_.width; }

    // Gives a width "w" the characters of the widest text over `reach`, the values the field
    // reaches in its run.
    virtual void fitTo(const ValueRange& reach) { head_.fitWidth(widestChars(reach)); }

    // "to the widest, 3 characters" where the width is "w"; empty otherwise.
    std::string widthWords() const {
        if (!head_.widest) {
            return {};
        }
        return std::string("to the widest, ")
            .append(std::to_string(head_.width))
            .append(head_.width == 1 ? " character" : " characters");
    }

protected:
    explicit FieldKind(const FormatHead& head) : head_(head) {}
    ~FieldKind() = default;

    // The characters of the widest text over `reach` with no width: by default the wider of its
    // ends', as for integers and letters. 0 where it is empty.
    virtual std::size_t widestChars(const ValueRange& reach) const {
        if (reach.empty()) {
            return 0;
        }
        return std::max(characterCount(text(reach.low)), characterCount(text(reach.high)));
    }

    FormatHead head_;
};

// What a kind's parse answers of a format: the kind; or, where the format is its own but cannot
// be taken, why ("there is no date 2023-02-29"); or neither, where the format is not its own.
struct KindParse {
    FieldKind* kind = nullptr;
    std::string fault;
};

// One kind of field, in its own file: its parse, and its line of help, an example field and what
// it shows, from which the command line's help is made and against which the manual pages and
// the README are checked.
struct KindRow {
    // The kind is made in `arena`; a width "w" is fitted after.
    KindParse (*parse)(std::string_view format, KindArena& arena);
    std::string_view example;
    std::string_view help;
};

// Every kind's row, in the order the help lists them.
const std::vector<const KindRow*>& fieldKinds();

// The kind `format` belongs to, made in `arena`, or why it belongs to none: a kind's own word,
// or "'3z' is not a format".
KindParse parseFormat(std::string_view format, KindArena& arena);

// The kind whose grammar `format` belongs to, made in `arena`; none where it belongs to none.
// Where its width is "w", fitTo() is the caller's.
FieldKind* parseFieldKind(std::string_view format, KindArena& arena);

// The kind of a computed field whose arithmetic gives `places` decimal places: `format` is
// FormatHead alone, without "#", made in `arena`; none where the format is another. Where its
// width is "w", fitTo() is the caller's.
FieldKind* parsePointKind(std::string_view format, std::size_t places, KindArena& arena);

// Plain decimal, the kind of a computed field without a format, and the text of a counter.
const FieldKind& decimalKind();

}  // namespace tally
