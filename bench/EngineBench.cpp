// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's run on the large case, beside memcpy of the same number of bytes: the ceiling.
// Argument 1 offers the output buffer for huge pages as the window does; 0 takes plain pages.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchCase.h"
#include "CounterTable.h"
#include "ExpansionRun.h"
#include "OutputBuffer.h"

namespace {

using namespace tally;

constexpr std::string_view kLineBreak = "\n";

std::string freshBuffer(const benchmark::State& state, std::size_t bytes) {
    std::string buffer;
    if (state.range(0) != 0) {
        reserveOutput(buffer, bytes);
    }
    return buffer;
}

std::size_t runLargeCase(std::string& output, const std::string& input) {
    CounterTable table;
    ExpansionRun run(table, bench::kLargeRanges, input);
    run.writeTo(output, bench::kLargeIterations, kLineBreak);
    return output.size();
}

std::size_t largeBound(const std::string& input) {
    CounterTable table;
    return ExpansionRun(table, bench::kLargeRanges, input)
        .outputBound(bench::kLargeIterations, kLineBreak);
}

void EngineRun(benchmark::State& state) {
    const std::string input = bench::largeTemplate();
    const std::size_t bound = largeBound(input);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string output = freshBuffer(state, bound);
        bytes = runLargeCase(output, input);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(EngineRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Memcpy(benchmark::State& state) {
    std::string source;
    runLargeCase(source, bench::largeTemplate());
    for (auto _ : state) {
        std::string target = freshBuffer(state, source.size());
        target.resize(source.size());
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
