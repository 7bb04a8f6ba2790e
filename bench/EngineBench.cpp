// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's run on the large case, beside memcpy of the same number of bytes: the ceiling.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchCase.h"
#include "CounterTable.h"
#include "ExpansionRun.h"

namespace {

using namespace tally;

std::string runLargeCase() {
    CounterTable table;
    std::string output;
    ExpansionRun(table, bench::kLargeRanges, bench::largeTemplate())
        .writeTo(output, bench::kLargeIterations, "\n");
    return output;
}

void EngineRun(benchmark::State& state) {
    const std::string input = bench::largeTemplate();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CounterTable table;
        std::string output;
        ExpansionRun(table, bench::kLargeRanges, input).writeTo(output, bench::kLargeIterations, "\n");
        bytes = output.size();
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["lines"] = static_cast<double>(bench::kLargeIterations * 100);
}
BENCHMARK(EngineRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void Memcpy(benchmark::State& state) {
    const std::string source = runLargeCase();
    for (auto _ : state) {
        std::string target;
        target.resize(source.size());
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
