// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldKind.h"
#include "Utf8.h"

namespace tally {

// Each kind's row, in its own file.
extern const KindRow kPointKind;
extern const KindRow kDecimalKind;
extern const KindRow kIntegerKind;
extern const KindRow kLetterKind;
extern const KindRow kListKind;
extern const KindRow kRomanKind;
extern const KindRow kDateKind;

const std::vector<const KindRow*>& fieldKinds() {
    // A field whose arithmetic has decimal places is PointKind's alone, which answers every one
    // (a kind, or why not), so it is asked first. The other grammars do not overlap, so their
    // order only sets the help's.
    static const std::vector<const KindRow*> kinds{&kPointKind,  &kDecimalKind, &kIntegerKind,
                                                   &kLetterKind, &kListKind,    &kRomanKind,
                                                   &kDateKind};
    return kinds;
}

KindParse parseFormat(const FormatRequest& request, KindArena& arena) {
    for (const KindRow* row : fieldKinds()) {
        KindParse answer = row->parse(request, arena);
        if (answer.kind || !answer.fault.empty()) {
            return answer;
        }
    }
    // Appended rather than added to a temporary, where GCC 12 warns of an overlap that cannot
    // happen (-Wrestrict).
    return {nullptr,
            std::string("'").append(quotation(request.format)).append("' is not a format")};
}

const FieldKind& decimalKind() {
    static KindArena arena;
    static const FieldKind& decimal = *kDecimalKind.parse({}, arena).kind;
    return decimal;
}

}  // namespace tally
