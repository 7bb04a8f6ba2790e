// SPDX-License-Identifier: GPL-3.0-or-later
// tallyloom-cli: the expansion engine for scripts. The output is streamed, so a run's size is
// bounded only by where it goes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "CommandLine.h"
#include "ConversionError.h"
#include "CounterTable.h"
#include "ExpansionRun.h"
#include "OutputTarget.h"
#include "Version.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int complain(const std::string& message, int status) {
    std::fprintf(stderr, "tallyloom-cli: %s\n", message.c_str());
    return status;
}

std::optional<std::string> readTemplate(const Options& options) {
    if (options.lines) {
        std::string text;
        for (const std::string& line : *options.lines) {
            text.append(line).append(1, '\n');
        }
        return text;
    }
    const bool standardInput = options.templateFile.empty() || options.templateFile == "-";
    std::ifstream file;
    if (!standardInput) {
        file.open(options.templateFile, std::ios::binary);
    }
    std::istream& in = standardInput ? std::cin : file;
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || (!standardInput && !file.is_open())) {
        return std::nullopt;
    }
    return std::move(text).str();
}

int run(const Options& options, const std::string& lines) {
    OutputTarget output = options.outputFile.empty() ? OutputTarget::standardOutput()
                                                     : OutputTarget::file(options.outputFile);
    tally::CounterTable table;
    tally::ExpansionRun run(table, options.ranges, lines, options.crlf ? "\r\n" : "\n");
    run.writeTo([&](std::string_view chunk) { output.write(chunk); }, options.iterations);
    output.commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const auto parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return complain(usage->message + "\nTry 'tallyloom-cli --help' for more information.",
                        kUsage);
    }
    const Options& options = std::get<Options>(parsed);
    if (options.action == Options::Action::Help) {
        std::cout << usageText();
        return 0;
    }
    if (options.action == Options::Action::Version) {
        std::cout << "tallyloom-cli " TALLYLOOM_VERSION "\n";
        return 0;
    }
    errno = 0;
    const auto lines = readTemplate(options);
    if (!lines) {
        const std::string name = options.templateFile.empty() ? "-" : options.templateFile;
        return complain("cannot read '" + name + "': " + std::strerror(errno != 0 ? errno : EIO),
                        kUsage);
    }
    try {
        return run(options, *lines);
    } catch (const WriteError& error) {
        // A reader that went away (`| head`) has all it wanted.
        return error.error() == EPIPE ? kFailed : complain(error.what(), kFailed);
    } catch (const tally::ConversionError& error) {
        return complain(error.what(), kFailed);
    } catch (const std::bad_alloc&) {
        return complain("out of memory", kFailed);
    }
}
