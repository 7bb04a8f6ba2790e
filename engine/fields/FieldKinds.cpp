// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldKind.h"
#include "Utf8.h"

namespace tally {

// Each kind's row, in its own file.
extern const KindRow kIntegerKind;
extern const KindRow kLetterKind;
extern const KindRow kListKind;
extern const KindRow kRomanKind;
extern const KindRow kDateKind;

namespace {

// Plain decimal is the integers' empty format.
const KindRow& kPlainDecimal = kIntegerKind;

}  // namespace

const std::vector<const KindRow*>& fieldKinds() {
    // Their grammars do not overlap, so the order only sets the help's.
    static const std::vector<const KindRow*> kinds{&kIntegerKind, &kLetterKind, &kListKind,
                                                   &kRomanKind, &kDateKind};
    return kinds;
}

namespace {

// The answer of the kind that knows `format` as its own; neither a kind nor a fault where none
// does.
KindParse ownersAnswer(std::string_view format, KindArena& arena) {
    for (const KindRow* row : fieldKinds()) {
        KindParse answer = row->parse(format, arena);
        if (answer.kind || !answer.fault.empty()) {
            return answer;
        }
    }
    return {};
}

}  // namespace

KindParse parseFormat(std::string_view format, KindArena& arena) {
    KindParse answer = ownersAnswer(format, arena);
    if (!answer.kind && answer.fault.empty()) {
        // Appended rather than added to a temporary, where GCC 12 warns of an overlap that cannot
        // happen (-Wrestrict).
        answer.fault = std::string("'").append(quotation(format)).append("' is not a format");
    }
    return answer;
}

FieldKind* parseFieldKind(std::string_view format, KindArena& arena) {
    return ownersAnswer(format, arena).kind;
}

const FieldKind& decimalKind() {
    static KindArena arena;
    static const FieldKind& decimal = *kPlainDecimal.parse({}, arena).kind;
    return decimal;
}

}  // namespace tally
