// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "RunRequest.h"

namespace tally {

// What the command line asks for.
struct Options {
    enum class Action { Run, Help, Version };

    Action action = Action::Run;
    // The ranges, the iterations and the line break; its input is the template once read.
    RunRequest run;
    // The template lines given with -e; without them the template is read from `templateFile`,
    // or from standard input when that is empty or "-".
    std::optional<std::vector<std::string>> lines;
    std::string templateFile;
    std::string outputFile;
    // The seed of the values drawn from the ranges; without one, each run takes a fresh seed.
    std::optional<std::uint64_t> seed;
};

// A command line that does not say what to do; the message names the problem.
struct UsageError {
    std::string message;
};

// One option: its names, the name of its value (none for a switch), whether it may be given
// again, what it sets and its help. The table of them makes the parsing, --help and the shells'
// completions.
struct OptionRow {
    char shortName;  // '\0' where it has none
    std::string_view longName;
    std::string_view value;
    bool repeats;
    std::optional<UsageError> (*set)(Options&, const std::string&);
    std::string_view help;
};

std::span<const OptionRow> commandLineOptions();

std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string usageText();

}  // namespace tally
