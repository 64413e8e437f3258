#pragma once

// The line a benchmark program prints above its table ("measures: ..."):
// what its cases measure and in which unit, next to Google Benchmark's own
// context (machine, load average).

#include <benchmark/benchmark.h>

namespace benchsupport {

/// Registers `text` as the program's "measures" line; call it once, from a
/// namespace-scope initialiser (`const int kDescribed = describe("...");`).
inline int describe(const char* text) {
    benchmark::AddCustomContext("measures", text);
    return 0;
}

}  // namespace benchsupport
