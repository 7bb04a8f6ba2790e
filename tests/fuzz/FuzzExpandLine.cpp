// SPDX-License-Identifier: GPL-3.0-or-later
// ExpandLine over random counter tables and lines, checked against a plain character loop (each
// field's text through the same fieldText()), and the resolved template checked against
// ExpandLine; the explanations of the line's fields, with the entries as ranges, must explain
// every field they mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CounterTable.h"
#include "ExpandByTemplate.h"
#include "ExpandLine.h"
#include "FieldExplainer.h"
#include "FieldScanner.h"
#include "ParsedField.h"

namespace {

using namespace tally;

// Input: up to four «name=value» entries, each ended by '\n', then the line, which ends at the
// next line break.
CounterTable tableFrom(std::string_view& data) {
    CounterTable table;
    for (int entries = 0; entries < 4; ++entries) {
        const auto end = data.find('\n');
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view entry = data.substr(0, end);
        const auto equals = entry.find('=');
        const std::string_view name = entry.substr(0, equals);
        // No table of a run has an entry named as a draw, ?0 or ~0: a line alone shows such an
        // entry (as the property check's plain rule uses it), where a run draws.
        if (drawOf(name) == draws::Draw::None) {
            table.assign(name, equals == std::string_view::npos ? "" : entry.substr(equals + 1));
        }
        data.remove_prefix(end + 1);
    }
    return table;
}

// The caret rules written as a plain index loop.
std::string reference(std::string_view line, const CounterTable& table) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '^') {
            out += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == '^') {
            out += '^';
            i += 2;
        } else {
            std::size_t close = i + 1;
            while (close < line.size() && line[close] != '^') {
                ++close;
            }
            if (close >= line.size()) {
                out += kUnboundedFieldError;
                i += 1;
            } else {
                out += fieldText(line.substr(i + 1, close - i - 1), table);
                i = close + 1;
            }
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const CounterTable table = tableFrom(data);
    const std::string_view line = data.substr(0, data.find_first_of("\r\n"));
    const std::string expanded = ExpandLine(line, table);
    if (expanded != reference(line, table) || expanded != expandByTemplate(line, table)) {
        std::abort();
    }
    if (line.find('^') == std::string_view::npos && expanded != line) {
        std::abort();
    }
    // Only escapes: every "^^" gives one "^".
    if (line.size() % 2 == 0 && line.find_first_not_of('^') == std::string_view::npos &&
        expanded != std::string(line.size() / 2, '^')) {
        std::abort();
    }
    FieldExplainer explainer(table.entries());
    for (const FieldExplainer::Place& place : explainer.emptyFields(line)) {
        if (place.end > line.size() || !explainer.explainAt(line, place.begin)) {
            std::abort();
        }
    }
    return 0;
}
