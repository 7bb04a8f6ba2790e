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

// What an option's value is: the parser checks it by this, the help and the usage line name it
// by its metavariable, and the shells complete a file name where it is one.
enum class ValueKind : std::uint8_t {
    None,   // a switch
    Count,  // 0 to 2147483647
    Seed,   // 0 to 18446744073709551615
    Range,  // FROM-TO[/STEP]
    File,
    Line,
};

// What an option sets.
enum class OptionId : std::uint8_t { Range, Iterations, Line, Output, Crlf, Seed, Help, Version };

// One option, as data: the table of them makes the parsing, --help, the usage line, the shells'
// completions and the command that makes a given run.
struct OptionRow {
    OptionId id;
    char shortName;  // '\0' where it has none
    std::string_view longName;
    ValueKind value;
    std::string_view metavariable;  // the value's name in the help
    bool repeats;                   // may be given again; every other option once
    bool inUsage;                   // shown in the usage line, where help and version are not
    std::string_view help;
};

std::span<const OptionRow> commandLineOptions();

std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string usageText();

// The tallyloom-cli command that makes the same run, with the template read from `templateFile`
// and the output written to `outputFile`: its program name, then its options, each with its
// value after a blank, then the file. `withSeed` spells the seed, for a run that draws values.
std::vector<std::string> commandLineOf(const RunRequest& request, std::string_view templateFile,
                                       std::string_view outputFile, bool withSeed = false);

}  // namespace tally
