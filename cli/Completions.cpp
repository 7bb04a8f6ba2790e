// SPDX-License-Identifier: GPL-3.0-or-later
// Writes tallyloom-cli's completion script for bash, zsh or fish, made from its table of options:
// run at build time, so that the scripts name the options the program takes.
// Usage: tallyloom-completions bash|zsh|fish
#include <cstdio>
#include <string>
#include <string_view>

#include "CommandLine.h"

namespace {

using tally::OptionRow;

// A value the shell completes with file names.
bool namesAFile(const OptionRow& row) { return row.value == tally::ValueKind::File; }

// The separator fits the place the names go: for the output option, " " gives the words "-o
// --output", "|" the case pattern "-o|--output", and "," the inside of a brace list. A row without
// a short name gives its long name alone, with no separator.
std::string names(const OptionRow& row, std::string_view separator) {
    std::string text;
    if (row.shortName != '\0') {
        text.append("-").append(1, row.shortName).append(separator);
    }
    return text.append("--").append(row.longName);
}

// The help's first clause, a line's worth for the shells that show one.
std::string_view firstClause(const OptionRow& row) {
    // Without a semicolon find() returns npos, and substr() then keeps the whole help.
    return row.help.substr(0, row.help.find(';'));
}

// `text` between single quotes, for any of the three shells.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
        // opens them again: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string bash() {
    std::string options;
    std::string files;
    std::string others;
    for (const OptionRow& row : tally::commandLineOptions()) {
        options += (options.empty() ? "" : " ") + names(row, " ");
        if (row.value != tally::ValueKind::None) {
            // Switches go in neither list, so the word after --crlf is completed like any other.
            std::string& list = namesAFile(row) ? files : others;
            list += (list.empty() ? "" : "|") + names(row, "|");
        }
    }
    // Both lists become case patterns, so the table needs at least one option that takes a file
    // and one that takes another value: an empty pattern is a syntax error in bash. The previous
    // word is looked at first, so after -n nothing is offered, not even options.
    return "# bash completion for tallyloom-cli\n"
           "_tallyloom_cli() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    case $prev in\n"
           "        " +
           files +
           ") mapfile -t COMPREPLY < <(compgen -f -- \"$cur\"); return ;;\n"
           "        " +
           others +
           ") COMPREPLY=(); return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W '" +
           options +
           "' -- \"$cur\"))\n"
           "    else\n"
           "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _tallyloom_cli tallyloom-cli\n";
}

std::string zsh() {
    std::string text = "#compdef tallyloom-cli\n_arguments -s \\\n";
    for (const OptionRow& row : tally::commandLineOptions()) {
        const std::string help = "[" + std::string(firstClause(row)) + "]";
        // The empty action after the last colon makes zsh show the value's name and complete
        // nothing.
        const std::string value =
            row.value == tally::ValueKind::None
                ? ""
                : ":" + std::string(row.metavariable) + (namesAFile(row) ? ":_files" : ":");
        const std::string argument = help + value;
        if (row.shortName == '\0') {
            text += "    " + quoted("--" + std::string(row.longName) + argument) + " \\\n";
        } else {
            // "(-o --output)" stops zsh from offering either spelling once one is given; "*" lets
            // the option come again.
            const std::string exclusive = row.repeats ? "*" : "(" + names(row, " ") + ")";
            // The braces stay outside the quotes, so that zsh expands them into one specification
            // for each spelling.
            text += "    " + quoted(exclusive) + "{" + names(row, ",") + "}" + quoted(argument) +
                    " \\\n";
        }
    }
    // The doubled colon makes the template optional. This line ends the command, so it has no
    // trailing backslash.
    return text + "    '::template file:_files'\n";
}

std::string fish() {
    std::string text = "# fish completion for tallyloom-cli\n";
    for (const OptionRow& row : tally::commandLineOptions()) {
        text += "complete -c tallyloom-cli";
        if (row.shortName != '\0') {
            text += std::string(" -s ") + row.shortName;
        }
        text += " -l " + std::string(row.longName);
        if (row.value != tally::ValueKind::None) {
            // In fish, -r requires a value and -F offers files for it; -x requires one and offers
            // no files.
            text += namesAFile(row) ? " -r -F" : " -x";
        }
        text += " -d " + quoted(firstClause(row)) + "\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view shell = argc == 2 ? argv[1] : "";
    const std::string script = shell == "bash"   ? bash()
                               : shell == "zsh"  ? zsh()
                               : shell == "fish" ? fish()
                                                 : std::string();
    // Each generator writes at least its header, so an empty script means a wrong argument count
    // or an unknown shell.
    if (script.empty()) {
        std::fputs("usage: tallyloom-completions bash|zsh|fish\n", stderr);
        return 2;
    }
    std::fwrite(script.data(), 1, script.size(), stdout);
    // Buffered text may meet a full disk only when flushed, so the flush decides the exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
