// SPDX-License-Identifier: MIT
// The cost of one query: typical texts, a boundary case, and main-parameter
// texts of growing length (the cost must grow linearly).
#include <benchmark/benchmark.h>

#include <string>

#include "tolerance/query.h"

namespace {

constexpr std::string_view kGradeSeven = "7";

void BM_TypicalQuery(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkaro::evaluate("50", kGradeSeven));
    }
}
BENCHMARK(BM_TypicalQuery);

// Narrows onto the table's last bound.
void BM_BoundaryQuery(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkaro::evaluate("1000.00001", kGradeSeven));
    }
}
BENCHMARK(BM_BoundaryQuery);

// Leading zeros, then 50: every character has to be read.
void BM_MainParameterLength(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string text = std::string(length - 2, '0') + "50";
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkaro::evaluate(text, kGradeSeven));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MainParameterLength)->Arg(10)->Arg(1'000)->Arg(32'767)->Complexity(benchmark::oN);

// The same in full-width digits between zero-width spaces, as a paste from
// a Chinese web page may hold: every character is decoded and classed.
void BM_WideMainParameterLength(benchmark::State& state) {
    const auto characters = static_cast<std::size_t>(state.range(0));
    std::string text;
    for (std::size_t i = 0; i + 2 < characters; i += 2) {
        text += "\uFF10\u200B";
    }
    text += "\uFF15\uFF10";
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkaro::evaluate(text, kGradeSeven));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_WideMainParameterLength)->Arg(10)->Arg(1'000)->Arg(32'767)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
