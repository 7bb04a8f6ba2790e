// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpandLine.h"

#include "CounterTable.h"
#include "FieldFormat.h"
#include "FieldScanner.h"
#include "IntegerText.h"

namespace tally {

// Expands one line directly against the table: literal text is copied, and a field is parsed,
// looked up, computed and formatted in turn. A value of 3 in «^0*5+100:05^» becomes 115 and shows
// as "00115".
std::string ExpandLine(std::string_view line, const CounterTable& table) {
    std::string result;
    result.reserve(line.size());
    scanFields(
        line, [&](std::string_view text) { result.append(text); },
        [&](std::string_view field) {
            const FieldSpec parsed = parseFieldSpec(field);
            if (!parsed.valid) {
                return;
            }
            const std::string_view text = table.lookup(parsed.name);
            // A plain name skips number reading, so its text is copied exactly, whatever it holds.
            if (!parsed.format && !parsed.arithmetic) {
                result.append(text);
                return;
            }
            // A formatted field shows a value that is no number as it stands; a computed one
            // shows nothing for it.
            const auto number = readInteger(text);
            if (!number) {
                result.append(parsed.arithmetic ? std::string_view() : text);
                return;
            }
            const auto value = parsed.valueOf(*number);
            // Overflow or a division by 0 shows nothing, while the rest of the line still expands.
            if (!value) {
                return;
            }
            // Written from the right into a buffer of the largest size; only the part from the
            // returned start is appended.
            std::string shown(parsed.sizeBound(), '\0');
            char* const end = shown.data() + shown.size();
            result.append(parsed.writeBefore(end, *value), end);
        },
        [&] { result.append(kUnboundedFieldError); });
    return result;
}

}  // namespace tally
