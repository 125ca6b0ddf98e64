#pragma once
// The timed cases of the query windows: the record query, the stock report,
// the stock value by category, a statistics sheet and the list window's first
// page, each beside its bare query run straight on the engine.
#include "tools/bench/BenchCases.h"

namespace jxc::bench {

// Appends the cases plan.only asks for (all when it is empty).
void appendReportBenchmarks(const BenchPlan& plan, std::vector<ResultRow>& rows);

}  // namespace jxc::bench
