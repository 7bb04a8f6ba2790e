// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's run on the large case, plain and with formatted fields, beside memcpy of the same
// number of bytes: the ceiling. Argument 0 collects the output into plain pages, 1 into a buffer
// offered for huge pages, 2 only streams it in chunks (as the window's pane and the command line
// take it), so the figure is the engine's own.
#include <benchmark/benchmark.h>

#include <cstring>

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
        ExpansionRun run(table, {{CounterRange::ofEntry("1-10000000")}, "^0^", kPasses, kLineBreak});
        run.writeTo([](std::string_view chunk) { benchmark::DoNotOptimize(chunk.data()); });
    }
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(CountPass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
