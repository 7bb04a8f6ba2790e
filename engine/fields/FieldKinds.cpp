// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldKind.h"

namespace tally {

// Each kind's parse, in its own file: the kind, or nothing where `format` is outside its grammar.
std::shared_ptr<const FieldKind> parseIntegerKind(std::string_view format);
std::shared_ptr<const FieldKind> parseLetterKind(std::string_view format);
std::shared_ptr<const FieldKind> parseListKind(std::string_view format);
std::shared_ptr<const FieldKind> parseRomanKind(std::string_view format);
std::shared_ptr<const FieldKind> parseDateKind(std::string_view format);

namespace {

using Parse = std::shared_ptr<const FieldKind> (*)(std::string_view);

// Every kind; their grammars do not overlap, so the order only saves time.
constexpr Parse kKinds[] = {parseIntegerKind, parseLetterKind, parseListKind, parseRomanKind,
                            parseDateKind};

}  // namespace

std::shared_ptr<const FieldKind> parseFieldKind(std::string_view format) {
    for (const Parse parse : kKinds) {
        if (auto kind = parse(format)) {
            return kind;
        }
    }
    return nullptr;
}

const std::shared_ptr<const FieldKind>& decimalKind() {
    static const std::shared_ptr<const FieldKind> decimal = parseFieldKind({});
    return decimal;
}

}  // namespace tally
