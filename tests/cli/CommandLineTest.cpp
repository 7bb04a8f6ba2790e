// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine.h"
#include "RunRequest.h"

namespace tally {
namespace {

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
