// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// What a kind says of the field it shows, for an explanation.
struct KindWords {
    // A few words that follow a value's name ("in Roman numerals"); empty where plain decimal
    // says it all.
    std::string shows;
    // Which values show a text, for a field whose values show none ("Roman numerals run from 1
    // to 3999"); empty for a kind that shows a text for every number.
    std::string domain;
};

// How a field shows a number: the FORMAT of «^NAME:FORMAT^», or plain decimal for a computed
// field without one. Each kind parses its own format text (in its row), writes its text and
// describes it; the run, the plain ExpandLine and the explanations only call it through this
// interface. README.md beside this file says what a new kind takes. Kinds live in a KindArena,
// which never destroys them.
class FieldKind {
public:
    // The text of `value`: written so that it ends just before `end`, which has room for
    // sizeBound() bytes before it, or one the kind keeps whole (a list's item), where writing a
    // copy each pass would cost more. Either is followed by kCopyPadding bytes that may be read.
    virtual std::string_view write(char* end, std::int64_t value) const = 0;

    // What the field shows, in words for an explanation, where its value moves by `stride` from
    // one pass to the next (0 where it stays), or by none where it is drawn.
    virtual KindWords describe(std::optional<std::int64_t> stride) const = 0;

    // The most bytes write() gives for a value in `values`: the room the run reserves for the
    // field, so it follows the values, not the widest the format could be. By default the
    // writer's over the ends of `values` and its value nearest 0, where a number's widest and
    // narrowest texts lie (the narrowest is the widest padded with a fill of several bytes).
    virtual std::size_t sizeBound(const ValueRange& values) const {
        std::size_t most = 0;
        forEachEnd(values, [&](std::string_view text) { most = std::max(most, text.size()); });
        return most;
    }

    // The characters of the widest text over `reach`, the values a field reaches in its run,
    // asked of a kind made with no width, for a width "w". By default the writer's over the ends
    // of `reach`, as sizeBound()'s.
    virtual std::size_t widestChars(const ValueRange& reach) const {
        std::size_t widest = 0;
        forEachEnd(reach,
                   [&](std::string_view text) { widest = std::max(widest, characterCount(text)); });
        return widest;
    }

    // The text of `value`, as a string of its own.
    std::string text(std::int64_t value) const {
        std::string room(sizeBound(ValueRange::of(value)), '\0');
        char* const end = room.data() + room.size();
        const std::string_view written = write(end, value);
        checkWithin(written, room.data(), end);
        return std::string(written);
    }

    // The format's head, its width "w"'s fitted once the kind is made with it.
    const FormatHead& head() const { return head_; }

protected:
    explicit FieldKind(const FormatHead& head) : head_(head) {}
    ~FieldKind() = default;

    FormatHead head_;

private:
    // The most bytes of a text the defaults write before its padding: a number's 64 binary
    // digits with its sign, prefix and point. A kind with longer texts overrides both.
    static constexpr std::size_t kMostUnpadded = 80;

    // Calls `visit(text)` with the texts of the ends of `values` and of its value nearest 0,
    // written into a room of their own; nothing where `values` is empty.
    template <class Visit>
    void forEachEnd(const ValueRange& values, Visit visit) const {
        if (values.empty()) {
            return;
        }
        std::string room(kMostUnpadded + std::size_t{head_.width} * head_.fillSize, '\0');
        char* const end = room.data() + room.size();
        for (const std::int64_t value :
             {values.low, values.high, std::clamp<std::int64_t>(0, values.low, values.high)}) {
            const std::string_view written = write(end, value);
            checkWithin(written, room.data(), end);
            visit(written);
        }
    }
};

// A kind that can make a text it wrote show another value in place, where that costs less than
// writing it anew: the run asks a kind for it once, and the kinds without it write each text
// whole.
class InPlaceKind : public FieldKind {
public:
    // Where write(end, before) gave a text that is not empty and ends at `end`, makes it show
    // `value` in place (the last place alone changes); false, and nothing written, when it
    // cannot.
    virtual bool update(char* end, std::int64_t before, std::int64_t value) const = 0;

protected:
    using FieldKind::FieldKind;
    ~InPlaceKind() = default;
};

// What a field asks of the kinds: its format, and what the field around it settles.
struct FormatRequest {
    std::string_view format;
    // The decimal places of a computed field's arithmetic, whose numbers have fractions: 0 for
    // whole numbers.
    std::size_t places = 0;
    // The characters a width "w" stands for: 0 while they are measured.
    std::size_t fitted = 0;
};

// What a kind's parse answers of a format: the kind; or, where the format is its own but cannot
// be taken, why ("there is no date 2023-02-29"); or neither, where the format is not its own.
struct KindParse {
    FieldKind* kind = nullptr;
    std::string fault;
};

// One kind of field, in its own file: its parse, and its line of help, an example field and what
// it shows, from which the command line's help is made and against which the manual pages and
// the README are checked. A kind told with the arithmetic rather than as a format has no help.
struct KindRow {
    // The kind is made in `arena`.
    KindParse (*parse)(const FormatRequest& request, KindArena& arena);
    std::string_view example;
    std::string_view help;
};

// Every kind's row, in the order the help lists them.
const std::vector<const KindRow*>& fieldKinds();

// The kind `request` belongs to, made in `arena`, or why it belongs to none: a kind's own word,
// or "'3z' is not a format".
KindParse parseFormat(const FormatRequest& request, KindArena& arena);

// Plain decimal, the kind of a computed field without a format, and the text of a counter.
const FieldKind& decimalKind();

}  // namespace tally
