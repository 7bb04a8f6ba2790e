// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine.h"
#include "RunRequest.h"

namespace tally {
namespace {

// The command that makes a run the window declines: every range whole, its step where it has
// one, and the line break where it is not the command line's own.
TEST(CommandLineOf, SpellsEveryPartOfTheRequest) {
    const RunRequest request{
        {CounterRange{"1", "12", 1}, CounterRange{"9", "0", -3}}, "ignored", 250, "\r\n"};
    EXPECT_EQ(commandLineOf(request, "t.txt", "o.txt"),
              (std::vector<std::string>{"tallyloom-cli", "-r 1-12", "-r 9-0/3", "-n 250", "--crlf",
                                        "-o o.txt", "t.txt"}));
    // A run that draws values carries its seed, so that the command draws the same ones.
    RunRequest drawing = request;
    drawing.seed = 18446744073709551615u;
    EXPECT_EQ(commandLineOf(drawing, "t.txt", "o.txt", true),
              (std::vector<std::string>{"tallyloom-cli", "-r 1-12", "-r 9-0/3", "-n 250", "--crlf",
                                        "--seed 18446744073709551615", "-o o.txt", "t.txt"}));
}

// The command the window offers for a run it declines, read back by the command line, asks for
// the same run: the engine spells the options the command line's table reads.
TEST(CommandLineOf, IsReadBackAsTheSameRequest) {
    const RunRequest requests[] = {
        {entryRanges({"1-12", "0-0", "7-2147483647"}), "", 9999, "\n", true, 7},
        {{CounterRange{"9", "0", -3}, CounterRange{"0", "100", 5}}, "", 0, "\r\n", true, 0},
        {{}, "", 1, "\n", true, 18446744073709551615u},
    };
    for (const RunRequest& request : requests) {
        std::vector<std::string> arguments;
        const std::vector<std::string> words = commandLineOf(request, "t.txt", "o.txt", true);
        for (auto word = words.begin() + 1; word != words.end(); ++word) {
            std::istringstream parts(*word);
            for (std::string part; parts >> part;) {
                arguments.push_back(part);
            }
        }
        const auto parsed = parseCommandLine(arguments);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed))
            << std::get<UsageError>(parsed).message;
        const Options& options = std::get<Options>(parsed);
        EXPECT_EQ(options.run.ranges, request.ranges);
        EXPECT_EQ(options.run.iterations, request.iterations);
        EXPECT_EQ(options.run.lineBreak, request.lineBreak);
        EXPECT_EQ(options.seed, request.seed);
        EXPECT_EQ(options.templateFile, "t.txt");
        EXPECT_EQ(options.outputFile, "o.txt");
    }
}

}  // namespace
}  // namespace tally
