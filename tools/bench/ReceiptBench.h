#pragma once
// The goods receipt's save, edit and reversal transactions of a 50-line
// receipt, each beside the same writes by hand on the engine.
#include "tools/bench/BenchCases.h"

#include <vector>

namespace jxc::bench {

void appendReceiptBenchmarks(const BenchPlan& plan, std::vector<ResultRow>& rows);

}  // namespace jxc::bench
