// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldExplainer.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "ConversionError.h"
#include "ExpandLine.h"
#include "ExpansionRun.h"
#include "FieldScanner.h"
#include "ParsedField.h"
#include "RunCounters.h"
#include "RunRequest.h"
#include "TextLines.h"
#include "Utf8.h"

namespace tally {
namespace {

// Answers two questions about a template line: which fields can give only the empty text, and what
// the field at one byte is. Both walk the line with scanFields() and rest on faultOf(), where the
// first check that fails gives the reason. Only a field without a fault goes on to describe(),
// which puts its words together and runs a few passes for sample values. The constructor works out
// the reach and count of each table position once, and later answers read them; after that only
// the cache of emptyFields() changes.
constexpr std::string_view kDigits = "0123456789";

// The answers kept, under 0.5 MB of them: a template repeats a few fields many times, and a
// million distinct ones gain nothing from a memory of them all. Kept without a bound, those
// took 600 MB that a pasted and deleted text left behind, and the table's growth held the
// window up to 0.3 s at a time; 65,536 of them still kept 5 MB after the text was gone.
constexpr std::size_t kMostAnswers = 1 << 12;

// The texts one after another: adding a literal to a temporary string makes GCC 12 warn of an
// overlap that cannot happen (-Wrestrict).
std::string joined(std::initializer_list<std::string_view> texts) {
    // The texts are copied here, so a caller may pass views of temporaries that last just for the
    // call.
    std::string out;
    for (const std::string_view text : texts) {
        out += text;
    }
    return out;
}

// The part of a name from its first digit on, "0" for "m0". The name must hold a digit: without
// one the search gives npos, and substr() throws.
std::string_view numberOf(std::string_view name) {
    return name.substr(name.find_first_of(kDigits));
}

// Why `head`, a field's name and arithmetic, misplaces the ? of a random value or the ~ of a
// shuffle: each stands once, before a range's number alone. Nothing where it has neither, or
// has one in its place.
std::optional<std::string> drawFault(std::string_view head) {
    // A leading minus is passed over, so "-?0" is judged as "?0".
    const std::string_view body = head.substr(!head.empty() && head.front() == '-' ? 1 : 0);
    const std::size_t mark = body.find_first_of("?~");
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    const bool placed = mark == 0 && body.size() > 1 && kDigits.find(body[1]) != kDigits.npos &&
                        body.find_first_of("?~", 1) == std::string_view::npos;
    if (placed) {
        return std::nullopt;
    }
    return body[mark] == '?'
               ? "? draws a random value: it stands once, before a range's number alone, as in ?0"
               : "~ shuffles a range: it stands once, before a range's number alone, as in ~0";
}

// The steps of a computed field's arithmetic, `steps` being what follows its name, in words.
std::string stepWords(std::string_view steps) {
    std::string words;
    while (!steps.empty()) {
        const char operation = steps.front();
        // A step is its operator and the digits and dots after it. The search starts at 1 to pass
        // the operator, and min() turns the npos of the last step into the size: "*2+1" gives "
        // times 2", then " plus 1".
        const std::size_t end = std::min(steps.find_first_not_of("0123456789.", 1), steps.size());
        words += operation == '+'   ? " plus "
                 : operation == '-' ? " minus "
                 : operation == '*' ? " times "
                 : operation == '/' ? " divided by "
                                    : " modulo ";
        words += steps.substr(1, end - 1);
        steps.remove_prefix(end);
    }
    return words;
}

}  // namespace

FieldExplainer::FieldExplainer(const std::vector<std::string>& entries)
    : ranges_(entryRanges(entries)) {
    // The counters last only for the constructor: what later answers need of them is kept in
    // reaches_ and counts_, both indexed by table position.
    const RunCounters counters(table_, ranges_);
    reaches_ = counters.valueRanges();
    // A position that no counter steps keeps 0, which faultOf() takes as nothing to draw from.
    counts_.assign(reaches_.size(), 0);
    for (const RunCounters::Counter& counter : counters.counters()) {
        counts_[counter.slot()] = counter.steps().count();
    }
}

// Runs the field as a template line of its own, its carets put back, over a fresh table, so that
// table_ stays as a run starts. The "\n" sets the passes apart for splitLines(), which keeps the
// empty line of a pass that shows nothing.
std::vector<std::string> FieldExplainer::preview(std::string_view field) const {
    const std::string line = joined({"^", field, "^"});
    CounterTable table;
    ExpansionRun run(table, {ranges_, line, kValuesShown, "\n"});
    std::string output;
    try {
        run.writeTo([&](std::string_view chunk) { output.append(chunk); });
    } catch (const ConversionError&) {
        // The run stops here too: what it showed before is what the field shows.
    }
    const std::vector<std::string_view> lines = splitLines(output);
    // The lines are views into output, so they are copied into strings before it goes.
    return {lines.begin(), lines.end()};
}

// Finds the offset from the view's address, so text must point into the bytes of line and not at a
// copy. Half the carets stand before it: in "a^0^" the text "0" is at byte 2, and with 2 carets
// its place is 1 to 4, the end left out.
FieldExplainer::Place FieldExplainer::placeIn(std::string_view line, std::string_view text,
                                              std::size_t carets) {
    const auto begin = static_cast<std::size_t>(text.data() - line.data()) - carets / 2;
    return {begin, begin + text.size() + carets};
}

std::vector<FieldExplainer::Place> FieldExplainer::emptyFields(std::string_view line,
                                                               const Place& within) {
    std::vector<Place> places;
    // Ends are left out on both sides, so a field that only touches within is no overlap: a place
    // of 1 to 4 is not inside 4 to 8.
    const auto inside = [&](const Place& place) {
        return place.end > within.begin && place.begin < within.end;
    };
    scanFields(
        line, [](std::string_view) {},
        [&](std::string_view field) {
            const Place place = placeIn(line, field, 2);
            if (!inside(place)) {
                return;
            }
            // The text alone is enough of a key: no method changes the ranges, so a field has the
            // same answer in every line.
            auto known = empty_.find(std::string(field));
            if (known == empty_.end()) {
                if (empty_.size() == kMostAnswers) {
                    // A full cache is emptied whole before the new answer goes in, which keeps it
                    // at 4,096 entries or fewer.
                    empty_.clear();
                }
                known = empty_.emplace(field, faultOf(field).has_value()).first;
            }
            if (known->second) {
                places.push_back(place);
            }
        },
        [&](std::string_view caret) {
            const Place place = placeIn(line, caret, 0);
            if (inside(place)) {
                places.push_back(place);
            }
        });
    return places;
}

// Either caret counts as part of its field, so a byte on one gets the field's words; the byte
// after the closing caret does not.
std::optional<std::string> FieldExplainer::explainAt(std::string_view line, std::size_t at) const {
    std::optional<std::string> words;
    const auto covers = [&](std::string_view text, std::size_t carets) {
        const Place place = placeIn(line, text, carets);
        return place.begin <= at && at < place.end;
    };
    scanFields(
        line, [](std::string_view) {},
        [&](std::string_view field) {
            if (covers(field, 2)) {
                // The fault comes first because describe() relies on a field that has none.
                words = faultOf(field);
                if (!words) {
                    words = describe(field);
                }
            }
        },
        [&](std::string_view caret) {
            if (covers(caret, 0)) {
                words = joined(
                    {"this ^ has no closing ^: the run shows ", kUnboundedFieldError, " here"});
            }
        });
    return words;
}

// The order of the checks matters, as later ones build on earlier ones: the count can be read only
// once the position is known. Blanks are looked for before the colon alone, since a format may
// hold them, as in "0:@2024-01-31m %d %b".
std::optional<std::string> FieldExplainer::faultOf(std::string_view field) const {
    const std::string_view head = field.substr(0, field.find(':'));
    if (head.find_first_of(" \t") != std::string_view::npos) {
        return "blanks are not part of a field";
    }
    KindArena kinds;
    const ParsedField parsed = parse(field, kinds);
    if (head.empty()) {
        return "a field needs a name, such as 0";
    }
    if (const auto fault = drawFault(head)) {
        return fault;
    }
    // With no arithmetic found, the name has to be a counter's to its last character.
    // numberFault() is asked first, for a closer reason; an empty string from it means that it has
    // none.
    if (!parsed.arithmetic && counterNameSize(parsed.name) != parsed.name.size()) {
        if (std::string fault = FieldArithmetic::numberFault(head); !fault.empty()) {
            return fault;
        }
        return joined({"'", quotation(head), "' is neither a name nor arithmetic on one"});
    }
    const auto position = table_.indexOf(parsed.valueName());
    if (!position) {
        return joined({"there is no range ", numberOf(parsed.name), ": ", rangeList()});
    }
    if (parsed.draw() != draws::Draw::None && counts_[*position] == 0) {
        return joined({"range ", numberOf(parsed.name), " has no numbers to draw from"});
    }
    if (!parsed.valid()) {
        return parsed.fault;
    }
    if (parsed.arithmetic && FieldArithmetic::dividesByZero(head)) {
        return "it divides by 0";
    }
    // What is left is a sound field on a known range, which may still show nothing for the values
    // it reaches.
    return reachFault(parsed, valuesOf(parsed.valueName()));
}

// An unknown name gives no values instead of failing, because faultOf() parses a field before it
// knows that the range exists.
ValueRange FieldExplainer::valuesOf(std::string_view name) const {
    const auto index = table_.indexOf(name);
    return index ? reaches_[*index] : ValueRange{};
}

// The kind is made in kinds, which therefore has to outlast the parsed field.
ParsedField FieldExplainer::parse(std::string_view field, KindArena& kinds) const {
    return parseField(field, kinds, [&](std::string_view name) { return valuesOf(name); });
}

std::optional<std::string> FieldExplainer::reachFault(const ParsedField& parsed,
                                                      const ValueRange& values) {
    // A value that is no number is shown as it stands; the widest text over the whole reach is
    // that of the widest the field can show.
    if (!parsed.derived() || values.empty()) {
        return std::nullopt;
    }
    const ValueRange reach = parsed.reachOf(values);
    // A bound other than 0 means that some value may show a text, which is enough to find no
    // fault.
    if (parsed.kind->sizeBound(reach) != 0) {
        return std::nullopt;
    }
    // Asked before low and high are read, as an empty reach has no ends to name.
    if (reach.empty()) {
        return "its arithmetic leaves 64 bits for every value";
    }
    const std::string low = std::to_string(reach.low);
    // A reach of one value is named once: 5 to 5 reads "reaches 5", and 5 to 9 reads "reaches 5 to
    // 9".
    return joined({parsed.kind->describe(std::nullopt).domain, "; this field reaches ", low,
                   reach.high == reach.low ? "" : " to ",
                   reach.high == reach.low ? "" : std::to_string(reach.high)});
}

// Takes only a field in which faultOf() found no fault: nameOf() and drawnPace() count on its
// range being there.
std::string FieldExplainer::describe(std::string_view field) const {
    KindArena kinds;
    const ParsedField parsed = parse(field, kinds);
    const bool drawn = parsed.draw() != draws::Draw::None;
    std::string words = drawn ? drawnName(parsed) : nameOf(parsed.name);
    if (parsed.arithmetic) {
        // The steps run from the end of the name to the colon: "0*2+1:x" has its name end at 1 and
        // gives "*2+1". With no colon, npos less nameEnd is still at least what is left, so
        // substr() goes to the end.
        const auto nameEnd =
            static_cast<std::size_t>(parsed.name.data() - field.data()) + parsed.name.size();
        words = joined({field.front() == '-' ? "minus " : "", words,
                        quotation(stepWords(field.substr(nameEnd, field.find(':') - nameEnd)))});
    }
    if (drawn) {
        words += drawnPace(parsed);
    }
    // A start, an end or a range of one value never moves, whatever its arithmetic; a drawn
    // value moves by no stride.
    const ValueRange values = valuesOf(parsed.valueName());
    const bool moves = !values.empty() && values.low != values.high;
    // Whether the value moves is asked before its arithmetic, so that a fixed value gets 0 and not
    // the stride of its steps.
    const std::optional<std::int64_t> stride = drawn               ? std::optional<std::int64_t>()
                                               : !moves            ? std::optional<std::int64_t>(0)
                                               : parsed.arithmetic ? parsed.arithmetic->stride()
                                                                   : std::optional<std::int64_t>(1);
    for (const std::string& kindWords :
         {parsed.kind ? parsed.kind->describe(stride).shows : std::string(),
          parsed.kind ? widthWords(parsed.kind->head()) : std::string()}) {
        if (!kindWords.empty()) {
            words += ", " + kindWords;
        }
    }
    if (drawn) {
        return words;  // the next Go! draws other values: no preview
    }
    words += ':';
    for (const std::string& text : preview(field)) {
        // The last text gets its comma too, as the ellipsis follows it: 1, 2 and 3 end as ": 1, 2,
        // 3, …".
        words += ' ' + (text.empty() ? std::string("(nothing)") : quotation(text)) + ',';
    }
    return words + " \u2026";
}

std::string FieldExplainer::widthWords(const FormatHead& head) {
    if (!head.widest) {
        return {};
    }
    return joined({"to the widest, ", std::to_string(head.width),
                   head.width == 1 ? " character" : " characters"});
}

// The digits are an index from 0 into the range list, so "m2" is the end of the third range. The
// name must be one the table knows: at() throws past the list, and a number too large for
// from_chars() would leave the index at 0.
std::string FieldExplainer::nameOf(std::string_view name) const {
    const std::string_view number = numberOf(name);
    std::size_t index = 0;
    std::from_chars(number.data(), number.data() + number.size(), index);
    const CounterRange& range = ranges_.at(index);
    const std::string which = joined({"range ", number});
    switch (name.front()) {
        case 's':
        case 'S':
            return joined({"the start of ", which, " (", quotation(range.from), ")"});
        case 'm':
        case 'M':
            return joined({"the end of ", which, " (", quotation(range.to), ")"});
        default:
            return joined({which, " (", quotation(range.from), " to ", quotation(range.to), ")"});
    }
}

std::string FieldExplainer::drawnName(const ParsedField& parsed) const {
    const std::string name = nameOf(parsed.valueName());
    return parsed.draw() == draws::Draw::Random ? joined({"a random value of ", name})
                                                : joined({name, " in a random order"});
}

std::string FieldExplainer::drawnPace(const ParsedField& parsed) const {
    if (parsed.draw() == draws::Draw::Random) {
        return ", drawn anew each pass";
    }
    // The position exists and its count is not 0, since faultOf() turns away a draw that lacks
    // either.
    const std::uint64_t count = counts_[*table_.indexOf(parsed.valueName())];
    return count == 1 ? ", the one value every pass"
                      : joined({", each value once every ", std::to_string(count), " passes"});
}

// Ranges are numbered from 0, so three of them read "0 to 2". The empty list has a case of its
// own, which also keeps size() - 1 from wrapping around.
std::string FieldExplainer::rangeList() const {
    switch (ranges_.size()) {
        case 0:
            return "the list has no ranges";
        case 1:
            return "the list has range 0";
        case 2:
            return "the list has ranges 0 and 1";
        default:
            return joined({"the list has ranges 0 to ", std::to_string(ranges_.size() - 1)});
    }
}

}  // namespace tally
