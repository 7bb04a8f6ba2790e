// SPDX-License-Identifier: GPL-3.0-or-later
// tallyloom-cli: the expansion engine for scripts. The output is streamed, so a run's size is
// bounded only by where it goes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Allocation.h"
#include "Arguments.h"
#include "CommandLine.h"
#include "CounterTable.h"
#include "ExpansionRun.h"
#include "Files.h"
#include "FreshSeed.h"
#include "OutputFile.h"
#include "StandardStreams.h"
#include "Version.h"

namespace {

using namespace tally;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Allocates nothing, so that it can also say that memory ran out.
int complain(std::string_view message, int status) {
    std::fputs("tallyloom-cli: ", stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    return status;
}

// Where memory runs out before even its exception can be made: nothing to unwind is worth an
// abort, and an output file is replaced only once the run has finished.
[[noreturn]] void endOutOfMemory() noexcept {
    complain("out of memory", kFailed);
    std::_Exit(kFailed);
}

struct Failure {
    int status;
    std::string message;
};

std::variant<std::string, Failure> readAll(std::FILE* in, const std::string& shown) {
    // Room made once for a file's size, instead of the text growing through copies of itself.
    std::string text;
    text.reserve(bytesLeft(in));
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
        text.append(block, got);
    }
    if (std::ferror(in)) {
        return Failure{kFailed, "cannot read " + shown + ": " + std::strerror(errno)};
    }
    return text;
}

std::variant<std::string, Failure> readTemplate(const Options& options) {
    if (options.lines) {
        std::string text;
        for (const std::string& line : *options.lines) {
            text.append(line).append(1, '\n');
        }
        return text;
    }
    if (options.templateFile.empty() || options.templateFile == kStandardStreamName) {
        return readAll(stdin, "standard input");
    }
    const std::string shown = "'" + options.templateFile + "'";
    std::FILE* file = openForReading(options.templateFile);
    if (file == nullptr) {
        // A name that leads nowhere is a usage error; a folder or a closed stream cannot be read.
        const bool unreadable = errno == EISDIR || errno == EBADF;
        return Failure{
            unreadable ? kFailed : kUsage,
            (unreadable ? "cannot read " : "cannot open ") + shown + ": " + std::strerror(errno)};
    }
    auto text = readAll(file, shown);
    std::fclose(file);
    return text;
}

int run(Options options, const std::string& lines) {
    OutputFile output = options.outputFile.empty() ? OutputFile::standardOutput()
                                                   : OutputFile::replacing(options.outputFile);
    RunRequest request = std::move(options.run);  // 20,000 ranges are 1.4 MB
    request.input = lines;
    request.seed = options.seed ? *options.seed : freshSeed();
    CounterTable table;
    ExpansionRun run(table, std::move(request));
    run.writeTo([&](std::string_view chunk) { output.write(chunk); });
    output.commit();
    return 0;
}

int print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return complain(std::string("write error: ") + std::strerror(errno), kFailed);
    }
    return 0;
}

int tallyloomCli(const std::vector<std::string>& arguments) {
    auto parsed = parseCommandLine(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return complain(usage->message + "\nTry 'tallyloom-cli --help' for more information.",
                        kUsage);
    }
    Options& options = std::get<Options>(parsed);
    if (options.action == Options::Action::Help) {
        return print(usageText());
    }
    if (options.action == Options::Action::Version) {
        return print("tallyloom-cli " TALLYLOOM_VERSION "\n");
    }
    // A large template's text, and the literal text made of it, in huge pages; smaller blocks
    // stay in small pages, where a huge page's room past a block costs more memory than its
    // faults cost time (bench/figures.md).
    const HugePageScope largeBlocks(std::size_t{4} << 20u);
    const auto lines = readTemplate(options);
    if (const auto* failure = std::get_if<Failure>(&lines)) {
        return complain(failure->message, failure->status);
    }
    try {
        return run(std::move(options), std::get<std::string>(lines));
    } catch (const WriteError& error) {
        return error.brokenPipe() ? kFailed : complain(error.what(), kFailed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setOutOfMemoryEnd(endOutOfMemory);
    prepareStandardStreams();
    try {
        return tallyloomCli(utf8Arguments(argc, argv));
    } catch (const std::bad_alloc&) {
        return complain("out of memory", kFailed);
    }
}
