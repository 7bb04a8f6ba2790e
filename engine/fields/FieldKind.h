// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ValueRange.h"

namespace tally {

// How a field shows a number: the FORMAT of «^NAME:FORMAT^», or plain decimal for a computed
// field without one. Each kind parses its own format text and writes its own text; the run, the
// plain ExpandLine and the explanations only call it through this interface. A new kind is one
// file beside this one, its parse named in the list of FieldKinds.cpp, and rows in the tables
// of cases.
class FieldKind {
public:
    virtual ~FieldKind() = default;

    // The most bytes writeBefore() gives for a value in `values`: what the run reserves for the
    // field, so it follows the values, not the widest the format could be.
    virtual std::size_t sizeBound(const ValueRange& values) const = 0;

    // Writes the text of `value` so that it ends just before `end`, which has room for
    // sizeBound() bytes before it, and returns where it starts.
    virtual char* writeBefore(char* end, std::int64_t value) const = 0;

    // Where writeBefore(end, before) wrote its text in place, makes it show `value` when that
    // costs less than writing it anew (the last place alone changes); false, and nothing
    // written, when it does not.
    virtual bool update(char* /*end*/, std::int64_t /*before*/, std::int64_t /*value*/) const {
        return false;
    }

    // Whether keptText() gives every text: a kind that keeps its texts whole (a list's items
    // that need no padding) hands them out, where writing a copy each pass would cost more.
    virtual bool keepsTexts() const { return false; }

    // The text of `value`, followed by kCopyPadding bytes that may be read; asked only where
    // keepsTexts().
    virtual std::string_view keptText(std::int64_t /*value*/) const { return {}; }

    // What the field shows, in a few words that follow a value's name in an explanation ("in
    // Roman numerals"); empty where plain decimal says it all.
    virtual std::string describe() const = 0;

    // The text of `value`, as a string of its own.
    std::string text(std::int64_t value) const {
        std::string out(sizeBound(ValueRange::of(value)), '\0');
        char* const end = out.data() + out.size();
        return {writeBefore(end, value), end};
    }
};

// The kind whose grammar `format` belongs to; nothing where it belongs to none.
std::shared_ptr<const FieldKind> parseFieldKind(std::string_view format);

// Why `format`, which belongs to no kind, is none: a kind that knows it for one of its own with a
// fault says what the fault is; otherwise "'3z' is not a format".
std::string formatFault(std::string_view format);

// Plain decimal, the kind of a computed field without a format, and the text of a counter.
const std::shared_ptr<const FieldKind>& decimalKind();

}  // namespace tally
