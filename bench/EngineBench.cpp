// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's run on the large case, plain and with formatted fields, beside memcpy of the same
// number of bytes: the ceiling. Argument 0 collects the output into plain pages, 1 into a buffer
// offered for huge pages, 2 only streams it in chunks (as the window's pane and the command line
// take it), so the figure is the engine's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "BenchCase.h"
#include "CounterTable.h"
#include "ExpansionRun.h"
#include "OutputBuffer.h"

namespace {

using namespace tally;

constexpr std::string_view kLineBreak = "\n";
enum Mode { kPlainPages, kHugePages, kStreamed };

RunRequest largeRun(std::string_view input) {
    return {entryRanges(bench::kLargeRanges), input, bench::kLargeIterations, kLineBreak};
}

std::size_t runCase(benchmark::State& state, const std::string& input) {
    CounterTable table;
    ExpansionRun run(table, largeRun(input));
    std::size_t bytes = 0;
    if (state.range(0) == kStreamed) {
        run.writeTo([&](std::string_view chunk) {
            benchmark::DoNotOptimize(chunk.data());
            bytes += chunk.size();
        });
        return bytes;
    }
    std::string output;
    const std::uint64_t bound = run.outputBound();
    if (state.range(0) == kHugePages) {
        reserveOutput(output, bound);
    } else {
        output.reserve(bound);
    }
    run.writeTo([&](std::string_view chunk) { output.append(chunk); });
    benchmark::DoNotOptimize(output.data());
    return output.size();
}

void measure(benchmark::State& state, const std::string& input) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = runCase(state, input);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void EngineRun(benchmark::State& state) { measure(state, bench::largeTemplate()); }
BENCHMARK(EngineRun)
    ->Arg(kPlainPages)
    ->Arg(kHugePages)
    ->Arg(kStreamed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void EngineRunFormatted(benchmark::State& state) { measure(state, bench::formattedTemplate()); }
BENCHMARK(EngineRunFormatted)
    ->Arg(kPlainPages)
    ->Arg(kHugePages)
    ->Arg(kStreamed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void Memcpy(benchmark::State& state) {
    CounterTable table;
    const std::string input = bench::largeTemplate();
    ExpansionRun run(table, largeRun(input));
    std::string source;
    run.writeTo([&](std::string_view chunk) { source.append(chunk); });
    for (auto _ : state) {
        std::string target;
        if (state.range(0) == kHugePages) {
            reserveOutput(target, source.size());
        }
        target.resize(source.size());
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(Memcpy)->Arg(kPlainPages)->Arg(kHugePages)->Unit(benchmark::kMillisecond)->UseRealTime();

// One counter, one field, one line a pass: the cost of a pass itself, as `seq` would count.
void CountPass(benchmark::State& state) {
    constexpr std::int32_t kPasses = 10'000'000;
    for (auto _ : state) {
        CounterTable table;
        ExpansionRun run(table,
                         {{CounterRange::ofEntry("1-10000000")}, "^0^", kPasses, kLineBreak});
        run.writeTo([](std::string_view chunk) { benchmark::DoNotOptimize(chunk.data()); });
    }
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(CountPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each in-place path beside the plain path that RunRequest::inPlace gives: the row's time is the
// run in place, plain_ms the same run with every pass written whole, and saved_% what the
// in-place paths save of it. The code of each path points at its row; a path that saves less
// than 5% is not worth its code.
struct InPlaceRow {
    std::vector<CounterRange> ranges;
    std::string_view input;
    std::int32_t passes;
};

double secondsOf(const InPlaceRow& row, bool inPlace) {
    CounterTable table;
    ExpansionRun run(table, {row.ranges, row.input, row.passes, kLineBreak, inPlace});
    const auto start = std::chrono::steady_clock::now();
    run.writeTo([](std::string_view chunk) { benchmark::DoNotOptimize(chunk.data()); });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void InPlaceSaving(benchmark::State& state, const InPlaceRow& row) {
    double inPlace = 0;
    double plain = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(row, true);
        plain += secondsOf(row, false);
        inPlace += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["plain_ms"] =
        benchmark::Counter(plain * 1000, benchmark::Counter::kAvgIterations);
    state.counters["saved_%"] = 100 * (1 - inPlace / plain);
}

InPlaceRow counting(std::string_view input, std::int32_t step = 1) {
    constexpr std::int32_t kPasses = 1'000'000;
    return {{{"1", std::to_string(kPasses * step), step}}, input, kPasses};
}

const bool kInPlaceRows = [] {
    const std::pair<const char*, InPlaceRow> rows[] = {
        // A counter's digits stepped where they stand, two counters out of step: no blocks.
        {"CounterDigits", {{{"1", "1000000", 1}, {"5", "1000004", 1}}, "^0^ ^1^", 1'000'000}},
        // Blocks of passes, the higher digits written over.
        {"Blocks", counting("^0^")},
        {"BlocksStepped", counting("^0^", 3)},
        {"BlocksDown", {{{"1000000", "1", -1}}, "^0^", 1'000'000}},
        // A kind's text changed where it stands.
        {"IntegerLastPair", counting("^0:07^")},
        {"IntegerLastFour", counting("^0*37^")},
        {"PointOnePlace", counting("^0*0.5^")},
        {"PointTwoPlaces", counting("^0*0.25+1^")},
        {"Letter", counting("^0:a^")},
        {"Day", counting("^0:@2024-01-01^")},
        {"WorkingDay", counting("^0:@2024-01-01b^")},
        {"Time", counting("^0*15:@2024-01-01T09:00M %H:%M^")},
        {"HourAndHalfDay", counting("^0:@2024-01-01T00:00H %I%p^")},
        // A value shown the pass before is left as it stands.
        {"ValueShownBefore", counting("^0/2^")},
        // Values drawn for the next passes together.
        {"DrawsAhead", counting("^?0^")},
        {"ShufflesAhead", counting("^~0^")},
        {"Sql",
         {{{"1", "1000000", 1}, {"1", "12", 1}},
          "INSERT INTO orders (id, month, code) VALUES (^0^, ^1^, 'A^0:05^');",
          1'000'000}},
    };
    for (const auto& [name, row] : rows) {
        benchmark::RegisterBenchmark((std::string("InPlaceSaving/") + name).c_str(), InPlaceSaving,
                                     row)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
