// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "ParsedField.h"

namespace tally {

class CounterTable;

// Replaces every field «^name^» or «^name:format^» of a template line by the counter table's
// value for that name, formatted where a format is given. Never fails: a name the table lacks,
// or a format outside the grammar, gives the empty text. A width "w" fits the numbers
// `valuesOf(name)` gives, by default the value's own alone: with no ranges, a value reaches
// no further.
std::string ExpandLine(std::string_view line, const CounterTable& table,
                       const ValuesOf& valuesOf = {});

// The text of one field, `field` being what stands between its carets.
std::string fieldText(std::string_view field, const CounterTable& table,
                      const ValuesOf& valuesOf = {});

}  // namespace tally
