// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <array>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <string_view>

#include "fields/FieldKind.h"

namespace tally {
namespace {

// from_chars reads no plus sign and skips no blanks, and it stops at the first character that is
// not a digit, so "12x" leaves stop short of end and is refused. Leading zeros pass here, unlike
// in a range: "007" gives 7.
std::optional<std::int32_t> wholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A minus sign is tested for by itself because from_chars accepts one for a signed type, and
    // "-0" would otherwise pass as 0. The empty test has to come before front().
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Why `text` is not a number of the range grammar: ASCII digits, no sign, no blank, no leading
// zero, at most 2147483647. Nothing when it is one.
std::optional<std::string> numberProblem(std::string_view text, std::int32_t& value) {
    // With only digits left after this test, the conversion below can fail in one way alone, by
    // overflow, which is what its message says.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return "write FROM-TO or FROM-TO/STEP in digits, such as 1-12 or 0-100/5";
    }
    // A single "0" is a number, so 0-99 passes, while 00 and 01 do not.
    if (text.size() > 1 && text.front() == '0') {
        return "numbers are written without leading zeros (a format such as ^0:03^ pads)";
    }
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
        return "numbers go up to 2147483647";
    }
    return std::nullopt;
}

// «FROM-TO» or «FROM-TO/STEP»: the counter goes from FROM towards TO, up or down, by STEP.
std::optional<UsageError> addRange(Options& options, const std::string& text) {
    const auto hyphen = text.find('-');
    // The slash is sought from the hyphen on. In "1/2-5" the slash therefore stays inside FROM,
    // where the digit test refuses it.
    const auto slash = text.find('/', hyphen == std::string::npos ? 0 : hyphen);
    const std::string_view all(text);
    const std::string_view from = all.substr(0, hyphen);
    // For "0-100/5" the hyphen is at 1 and the slash at 5, so TO is the 3 characters from 2,
    // "100". Without a slash the count comes out huge and substr cuts it at the end of the text.
    // Without a hyphen TO is empty, which numberProblem refuses.
    const std::string_view to =
        hyphen == std::string::npos ? std::string_view{} : all.substr(hyphen + 1, slash - hyphen - 1);
    // A slash with nothing after it gives an empty step, which is refused and does not fall back
    // to 1.
    const std::string_view step =
        slash == std::string::npos ? std::string_view("1") : all.substr(slash + 1);
    std::int32_t values[3] = {};
    std::optional<std::string> problem;
    // Stops at the first part that fails, so the message is about the leftmost wrong one.
    for (int i = 0; i < 3 && !problem; ++i) {
        problem = numberProblem(std::array{from, to, step}[i], values[i]);
    }
    if (!problem && values[2] == 0) {
        problem = "the step is at least 1";
    }
    if (problem) {
        return UsageError{"-r: '" + text + "' is not a range: " + *problem};
    }
    // Ranges and steps grow together, and only once every check has passed, so the same index in
    // both belongs to one range. The step is left out of the range's text.
    options.ranges.push_back(std::string(from) + "-" + std::string(to));
    // The sign carries the direction: 10-1/3 stores -3, 1-10/3 stores 3, and equal ends such as
    // 5-5 count as upward.
    options.steps.push_back(values[0] <= values[1] ? values[2] : -values[2]);
    return std::nullopt;
}

using Setter = std::function<std::optional<UsageError>(Options&, const std::string&)>;

// Each option that takes a value, under its short and its long name.
const std::map<std::string, Setter, std::less<>>& valueOptions() {
    // Built at the first call and kept for the rest of the program, so the returned reference and
    // iterators into it stay valid.
    static const std::map<std::string, Setter, std::less<>> options = [] {
        const Setter range = addRange;
        const Setter iterations = [](Options& o,
                                     const std::string& v) -> std::optional<UsageError> {
            const auto n = wholeNumber(v);
            if (!n) {
                return UsageError{"-n: '" + v + "' is not a whole number from 0 to 2147483647"};
            }
            o.iterations = *n;
            return std::nullopt;
        };
        const Setter line = [](Options& o, const std::string& v) -> std::optional<UsageError> {
            // The list comes into being with the first -e, so a template of one empty line, from
            // -e "", differs from no -e at all.
            if (!o.lines) {
                o.lines.emplace();
            }
            o.lines->push_back(v);
            return std::nullopt;
        };
        const Setter output = [](Options& o, const std::string& v) -> std::optional<UsageError> {
            if (v.empty()) {
                return UsageError{"-o: the output file name is empty"};
            }
            o.outputFile = v;
            return std::nullopt;
        };
        // Both names of an option share one setter, so its messages name the short form even where
        // the long one was typed.
        return std::map<std::string, Setter, std::less<>>{
            {"-r", range}, {"--range", range}, {"-n", iterations}, {"--iterations", iterations},
            {"-e", line},  {"--line", line},   {"-o", output},     {"--output", output}};
    }();
    return options;
}

bool isRangeOption(const std::string& name) { return name == "-r" || name == "--range"; }

// A range never starts with a letter or a second hyphen, so `-r -n 2` lacks its range.
bool takesNoRange(const std::string& name, std::string_view next) {
    // A lone "-" or "-5" is not caught here; it goes on to addRange, which refuses it as a range.
    // The cast is needed because isalpha is undefined for negative char values.
    return isRangeOption(name) && next.size() > 1 && next.front() == '-' &&
           (std::isalpha(static_cast<unsigned char>(next[1])) != 0 || next[1] == '-');
}

std::string valueHint(const std::string& name) {
    return isRangeOption(name) ? ": " + name + " needs a range such as 1-12" : "";
}

// Splits «--name=value» and «-xvalue» into the option's name and its value.
std::pair<std::string, std::optional<std::string>> splitAttached(const std::string& argument) {
    if (argument.rfind("--", 0) == 0) {
        // Only the first equals sign splits: "--line=a=b" gives the value "a=b". "--line=" gives
        // an empty value, which is not the same as none.
        const auto equals = argument.find('=');
        if (equals != std::string::npos) {
            return {argument.substr(0, equals), argument.substr(equals + 1)};
        }
        return {argument, std::nullopt};
    }
    // A short option takes everything after its letter, so "-n5" gives "5", but "-n=5" gives "=5",
    // which the setter refuses.
    if (argument.size() > 2) {
        return {argument.substr(0, 2), argument.substr(2)};
    }
    return {argument, std::nullopt};
}

}  // namespace

// Reads from left to right and returns at the first error. Help and version do not end the
// reading, so a bad option after --help is still an error, and the later of the two wins.
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> files;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "-" and an empty argument count as template files. The empty test also guards front().
        if (onlyFiles || argument == "-" || argument.empty() || argument.front() != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            options.action = Options::Action::Help;
        } else if (argument == "--version") {
            options.action = Options::Action::Version;
        } else if (argument == "--crlf") {
            options.crlf = true;
        } else {
            // The options without a value were compared whole above, so "--crlf=1" ends up here
            // and is unknown.
            auto [name, value] = splitAttached(argument);
            const auto option = valueOptions().find(name);
            if (option == valueOptions().end()) {
                return UsageError{"unknown option '" + argument + "'"};
            }
            if (!value) {
                // Options other than the range take whatever follows, even text that looks like an
                // option: "-e -n" adds the line "-n". The end test comes first, as it guards the
                // index.
                if (i + 1 == arguments.size() || takesNoRange(name, arguments[i + 1])) {
                    return UsageError{name + ": a value is missing" + valueHint(name)};
                }
                // Steps past the value so that the loop does not read it again as an argument of
                // its own.
                value = arguments[++i];
            }
            if (auto error = option->second(options, *value)) {
                return *error;
            }
        }
    }
    // Checked after the loop because files and -e may come in any order.
    if (files.size() > 1) {
        return UsageError{"only one template file can be given"};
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

// The formats, a kind a line: its example, then its help wrapped to the options' column.
std::string formatLines() {
    constexpr std::size_t kColumn = 25;
    constexpr std::size_t kWidth = 79;
    std::string lines;
    for (const KindRow* row : fieldKinds()) {
        std::string line = "  " + std::string(row->example);
        // An example that reaches the column gets one blank, and its help then starts further
        // right.
        line.append(line.size() < kColumn ? kColumn - line.size() : 1, ' ');
        std::string_view words = row->help;
        while (!words.empty()) {
            const std::size_t room = kWidth - line.size();
            // The blank may stand right at the end of the room, since it is not printed. With 25
            // columns taken, 54 characters of help fit on a line.
            std::size_t cut = words.size() <= room ? words.size() : words.rfind(' ', room);
            // A word longer than the room has no blank to break at, so it is written whole, past
            // the width.
            cut = cut == std::string_view::npos || cut == 0 ? words.find(' ') : cut;
            cut = std::min(cut, words.size());
            lines.append(line).append(words.substr(0, cut)).append("\n");
            // Drops the blank at the break as well. The limit is for the last piece, which has
            // none after it. At least one character goes each time, so the loop ends.
            words.remove_prefix(std::min(cut + 1, words.size()));
            line.assign(kColumn, ' ');
        }
    }
    return lines;
}

}  // namespace

// Each line from formatLines ends with a newline, so the text after it starts on a line of its
// own.
std::string usageText() {
    return R"(Usage: tallyloom-cli [-r FROM-TO[/STEP]]... [-n N] [-e LINE]... [-o FILE] [--crlf] [TEMPLATE_FILE | -]
Writes the template once per iteration, every field replaced by its counter's value.

  -r, --range FROM-TO[/STEP]
                         a range, counting from FROM to TO by STEP (default 1), down
                         where FROM is above TO; the first is ^0^, the next ^1^, and so on
  -n, --iterations N     the number of passes, 0 to 2147483647 (default 1)
  -e, --line LINE        a template line; may be repeated. Without -e the template
                         is read from TEMPLATE_FILE, or from standard input
  -o, --output FILE      write FILE, replacing it only once the run has finished
                         (- is standard output)
      --crlf             end lines with CR LF instead of LF
  -h, --help             show this text
      --version          show the version

Fields: ^0^ is the current value of range 0, ^S0^ its start, ^M0^ its end, ^^ a caret.
Arithmetic may follow the name: ^0*5^, ^-0+10^ (counting down), ^0/2^ (each value twice),
^0%10^, with * / % before + -. A format may follow a colon:
)" + formatLines() +
           R"(A field ends at its next caret, so no list item or date pattern holds one, and ^^ is no
caret there: ^0:[a^b]^ is the field ^0:[a^, then b] and a caret that opens no field.

Exit status: 0 on success, 1 when the run or the writing fails, 2 for a usage error.
)";
}

}  // namespace tally
