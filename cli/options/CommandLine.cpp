// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <string_view>

#include "FieldKind.h"
#include "Files.h"
#include "IntegerText.h"

namespace tally {
namespace {

// `text` between quotes for a message, its control characters written as C writes them, so that
// a value with a line break in it stays on the message's line.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            out.append("\\x").append(1, kHex[byte >> 4u]).append(1, kHex[byte & 15u]);
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Each option's row: its names, its value and its help.
constexpr OptionRow kOptions[] = {
    {OptionId::Range, 'r', "range", ValueKind::Range, "FROM-TO[/STEP]", true, true,
     "a range, counting from FROM to TO by STEP (default 1), down where FROM is above TO; the "
     "first is ^0^, the next ^1^, and so on"},
    {OptionId::Iterations, 'n', "iterations", ValueKind::Count, "N", false, true,
     "the number of passes, 0 to 2147483647 (default 1)"},
    {OptionId::Line, 'e', "line", ValueKind::Line, "LINE", true, true,
     "a template line; may be repeated. Without -e the template is read from TEMPLATE_FILE, or "
     "from standard input"},
    {OptionId::Output, 'o', "output", ValueKind::File, "FILE", false, true,
     "write FILE, replacing it only once the run has finished (- is standard output)"},
    {OptionId::Crlf, '\0', "crlf", ValueKind::None, "", false, true,
     "end lines with CR LF instead of LF"},
    {OptionId::Seed, '\0', "seed", ValueKind::Seed, "N", false, true,
     "draw the values of ^?0^ and ^~0^ from seed N, 0 to 18446744073709551615; the same seed "
     "gives the same output on every system (default: a fresh seed each run)"},
    {OptionId::Help, 'h', "help", ValueKind::None, "", false, false, "show this text"},
    {OptionId::Version, '\0', "version", ValueKind::None, "", false, false, "show the version"},
};

const OptionRow& rowOf(OptionId id) {
    return *std::find_if(std::begin(kOptions), std::end(kOptions),
                         [&](const OptionRow& row) { return row.id == id; });
}

// How messages and commands spell an option: its short name where it has one.
std::string spelled(const OptionRow& row) {
    return row.shortName != '\0' ? std::string("-") + row.shortName
                                 : "--" + std::string(row.longName);
}

// A value read by its kind.
using Value = std::variant<std::monostate, std::int32_t, std::uint64_t, CounterRange, std::string>;

// `text` read as a value of `kind`, or why it is none.
std::variant<Value, std::string> valueOf(ValueKind kind, const std::string& text) {
    switch (kind) {
        case ValueKind::None:
            return Value{};
        case ValueKind::Count: {
            // One rule with the ranges' numbers: digits alone, no leading zero.
            std::int32_t count = 0;
            if (numberProblem(text, count)) {
                return quoted(text) +
                       " is not a whole number from 0 to 2147483647, written in digits "
                       "without leading zeros";
            }
            return Value{count};
        }
        case ValueKind::Seed: {
            std::uint64_t seed = 0;
            const char* const end = text.data() + text.size();
            // Digits alone, no sign and no leading zero, as for a count.
            const bool digits = !text.empty() && text.front() >= '0' && text.front() <= '9' &&
                                (text.size() == 1 || text.front() != '0');
            const auto [stop, error] = std::from_chars(text.data(), end, seed);
            if (!digits || error != std::errc() || stop != end) {
                return quoted(text) +
                       " is not a whole number from 0 to 18446744073709551615, written in digits "
                       "without leading zeros";
            }
            return Value{seed};
        }
        case ValueKind::Range: {
            auto range = readRangeArgument(text);
            if (const auto* problem = std::get_if<std::string>(&range)) {
                return quoted(text) + " is not a range: " + *problem;
            }
            return Value{std::move(std::get<CounterRange>(range))};
        }
        case ValueKind::File:
            if (text.empty()) {
                return std::string("the file name is empty");
            }
            return Value{text};
        case ValueKind::Line:
            return Value{text};
    }
    return Value{};
}

// What option `id` does with its value.
void apply(Options& options, OptionId id, Value& value) {
    switch (id) {
        case OptionId::Range:
            options.run.ranges.push_back(std::move(std::get<CounterRange>(value)));
            break;
        case OptionId::Iterations:
            options.run.iterations = std::get<std::int32_t>(value);
            break;
        case OptionId::Line:
            if (!options.lines) {
                options.lines.emplace();
            }
            options.lines->push_back(std::move(std::get<std::string>(value)));
            break;
        case OptionId::Output:
            options.outputFile = std::move(std::get<std::string>(value));
            break;
        case OptionId::Crlf:
            options.run.lineBreak = "\r\n";
            break;
        case OptionId::Seed:
            options.seed.emplace(std::get<std::uint64_t>(value));
            break;
        case OptionId::Help:
            options.action = Options::Action::Help;
            break;
        case OptionId::Version:
            options.action = Options::Action::Version;
            break;
    }
}

// The row of `name`, "-x" or "--name"; nothing where no option has it.
const OptionRow* optionNamed(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        const bool isShort = name.size() == 2 && name[0] == '-' && name[1] == row.shortName;
        if ((row.shortName != '\0' && isShort) ||
            (name.substr(0, 2) == "--" && name.substr(2) == row.longName)) {
            return &row;
        }
    }
    return nullptr;
}

// A range never starts with a letter or a second hyphen, so `-r -n 2` lacks its range.
bool takesNoRange(const OptionRow& row, std::string_view next) {
    return row.value == ValueKind::Range && next.size() > 1 && next.front() == '-' &&
           (std::isalpha(static_cast<unsigned char>(next[1])) != 0 || next[1] == '-');
}

std::string valueHint(const OptionRow& row, const std::string& name) {
    return row.value == ValueKind::Range ? ": " + name + " needs a range such as 1-12" : "";
}

// Splits «--name=value» and «-xvalue» into the option's name and its value.
std::pair<std::string, std::optional<std::string>> splitAttached(const std::string& argument) {
    if (argument.rfind("--", 0) == 0) {
        const auto equals = argument.find('=');
        if (equals != std::string::npos) {
            return {argument.substr(0, equals), argument.substr(equals + 1)};
        }
        return {argument, std::nullopt};
    }
    if (argument.size() > 2) {
        return {argument.substr(0, 2), argument.substr(2)};
    }
    return {argument, std::nullopt};
}

}  // namespace

std::span<const OptionRow> commandLineOptions() { return kOptions; }

std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> files;
    std::vector<const OptionRow*> given;  // the options that take one value, once given
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyFiles || argument == kStandardStreamName || argument.empty() ||
            argument.front() != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        auto [name, value] = splitAttached(argument);
        const OptionRow* option = optionNamed(name);
        if (option == nullptr || (option->value == ValueKind::None && value)) {
            return UsageError{"unknown option " + quoted(argument)};
        }
        // One rule for every option but those that repeat: a second is an error, never a
        // silent choice of one of them.
        if (!option->repeats) {
            if (std::find(given.begin(), given.end(), option) != given.end()) {
                return UsageError{name + ": may be given only once"};
            }
            given.push_back(option);
        }
        if (option->value != ValueKind::None && !value) {
            if (i + 1 == arguments.size() || takesNoRange(*option, arguments[i + 1])) {
                return UsageError{name + ": a value is missing" + valueHint(*option, name)};
            }
            value = arguments[++i];
        }
        auto read = valueOf(option->value, value.value_or(std::string()));
        if (const auto* problem = std::get_if<std::string>(&read)) {
            return UsageError{spelled(*option) + ": " + *problem};
        }
        apply(options, option->id, std::get<Value>(read));
    }
    if (files.size() > 1) {
        return UsageError{"only one template file can be given"};
    }
    // An empty name is no file, where it would read standard input: `tallyloom-cli "$T"` with
    // an empty T must not wait there silently.
    if (!files.empty() && files.front().empty()) {
        return UsageError{"the template file name is empty"};
    }
    if (!files.empty() && options.lines) {
        return UsageError{"give the template with -e or in a file, not both"};
    }
    if (!files.empty()) {
        options.templateFile = files.front();
    }
    return options;
}

namespace {

// `head`, then `words` wrapped to the help's width from its second column; a head too wide for
// the first column stands on a line of its own.
std::string helpLines(std::string head, std::string_view words) {
    constexpr std::size_t kColumn = 25;
    constexpr std::size_t kWidth = 79;
    std::string lines;
    if (head.size() + 1 > kColumn) {
        lines.append(head).append("\n");
        head.clear();
    }
    head.resize(kColumn, ' ');
    while (!words.empty()) {
        const std::size_t room = kWidth - kColumn;
        std::size_t cut = words.size() <= room ? words.size() : words.rfind(' ', room);
        cut = cut == std::string_view::npos || cut == 0 ? std::min(words.find(' '), words.size())
                                                        : cut;
        lines.append(head).append(words.substr(0, cut)).append("\n");
        words.remove_prefix(std::min(cut + 1, words.size()));
        head.assign(kColumn, ' ');
    }
    return lines;
}

std::string optionLines() {
    std::string lines;
    for (const OptionRow& row : kOptions) {
        std::string head =
            row.shortName != '\0' ? std::string("  -") + row.shortName + ", " : "      ";
        head.append("--").append(row.longName);
        if (row.value != ValueKind::None) {
            head.append(" ").append(row.metavariable);
        }
        lines += helpLines(head, row.help);
    }
    return lines;
}

// The formats, a kind a line: its example, then its help.
// The usage line: each option of a run as it is spelled, "..." after one that repeats.
std::string usageLine() {
    std::string line = "Usage: tallyloom-cli";
    for (const OptionRow& row : kOptions) {
        if (row.inUsage) {
            line.append(" [").append(spelled(row));
            if (row.value != ValueKind::None) {
                line.append(" ").append(row.metavariable);
            }
            line.append(row.repeats ? "]..." : "]");
        }
    }
    return line + " [TEMPLATE_FILE | -]\n";
}

std::string formatLines() {
    std::string lines;
    for (const KindRow* row : fieldKinds()) {
        if (!row->help.empty()) {  // the others are told with the arithmetic
            lines += helpLines("  " + std::string(row->example), row->help);
        }
    }
    return lines;
}

}  // namespace

std::string usageText() {
    return usageLine() +
           "Writes the template once per iteration, every field replaced by its counter's "
           "value.\n\n" +
           optionLines() + R"(
Fields: ^0^ is the current value of range 0, ^S0^ its start, ^M0^ its end, ^^ a caret.
^?0^ is one of range 0's values drawn at random each pass; ^~0^ shows range 0 in a random
order, each value once in every cycle of as many passes as it has values. Both take arithmetic
and formats as ^0^ does: ^?0*0.25:0w^, ^?0:@2024-01-01^.
Arithmetic may follow the name: ^0*5^, ^-0+10^ (counting down), ^0/2^ (each value twice),
^0%10^, with * / % before + -. Numbers with a fraction step in decimals, exactly: ^0*0.25+1^
gives 1.00, 1.25, 1.50 (with * + - alone). A format may follow a colon:
)" + formatLines() +
           R"(A width of w fits the widest text the field reaches in the run: with -r 1-100, ^0:0w^ gives
001 ... 100 and ^0:w^ "  1" ... "100"; lists, Roman numerals and dates take it too (^0:<w[a,bb]^).
)" +
           R"(A field ends at its next caret, so no list item or date pattern holds one, and ^^ is no
caret there: ^0:[a^b]^ is the field ^0:[a^, then b] and a caret that opens no field.

Exit status: 0 on success, 1 when the run or the writing fails, 2 for a usage error.
)";
}

std::vector<std::string> commandLineOf(const RunRequest& request, std::string_view templateFile,
                                       std::string_view outputFile, bool withSeed) {
    const auto option = [](OptionId id, std::string_view value) {
        return spelled(rowOf(id)) + (value.empty() ? "" : " ") + std::string(value);
    };
    std::vector<std::string> words{"tallyloom-cli"};
    for (const CounterRange& range : request.ranges) {
        words.push_back(option(OptionId::Range, range.text()));
    }
    words.push_back(option(OptionId::Iterations, integerText(request.iterations)));
    if (request.lineBreak == "\r\n") {
        words.push_back(option(OptionId::Crlf, {}));
    }
    if (withSeed) {
        words.push_back(option(OptionId::Seed, std::to_string(request.seed)));
    }
    words.push_back(option(OptionId::Output, outputFile));
    words.emplace_back(templateFile);
    return words;
}

}  // namespace tally
