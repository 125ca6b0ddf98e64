#pragma once
// The list window's first page of a whole table (the receipt lines, the
// stock rows), beside the same 100 rows read by hand and put into a list,
// and beside the bare read of those rows; with the peak memory of the
// process while it lists.
#include "tools/bench/BenchCases.h"

namespace jxc::bench {

void appendListBenchmarks(const BenchPlan& plan, std::vector<ResultRow>& rows);

}  // namespace jxc::bench
