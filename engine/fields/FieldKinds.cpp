// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <utility>

#include "FieldKind.h"

namespace tally {

// Each kind's parse, in its own file: the kind, or nothing where `format` is outside its grammar.
std::shared_ptr<const FieldKind> parseIntegerKind(std::string_view format);
std::shared_ptr<const FieldKind> parseLetterKind(std::string_view format);
std::shared_ptr<const FieldKind> parseListKind(std::string_view format);
std::shared_ptr<const FieldKind> parseRomanKind(std::string_view format);
std::shared_ptr<const FieldKind> parseDateKind(std::string_view format);

// Each kind's word on a format it knows as its own but cannot take; nothing where it does not.
std::optional<std::string> dateFormatFault(std::string_view format);

namespace {

using Parse = std::shared_ptr<const FieldKind> (*)(std::string_view);

// Every kind; their grammars do not overlap, so the order only saves time.
constexpr Parse kKinds[] = {parseIntegerKind, parseLetterKind, parseListKind, parseRomanKind,
                            parseDateKind};

using Fault = std::optional<std::string> (*)(std::string_view);

constexpr Fault kFaults[] = {dateFormatFault};

}  // namespace

std::shared_ptr<const FieldKind> parseFieldKind(std::string_view format) {
    for (const Parse parse : kKinds) {
        if (auto kind = parse(format)) {
            return kind;
        }
    }
    return nullptr;
}

std::string formatFault(std::string_view format) {
    for (const Fault fault : kFaults) {
        if (auto words = fault(format)) {
            return std::move(*words);
        }
    }
    return std::string("'").append(format).append("' is not a format");
}

const std::shared_ptr<const FieldKind>& decimalKind() {
    static const std::shared_ptr<const FieldKind> decimal = parseFieldKind({});
    return decimal;
}

}  // namespace tally
