#pragma once
// The pick dialogs' catalogue search as an operator types a goods name.
#include "tools/bench/BenchCases.h"

namespace jxc::bench {

// Every keystroke of typing 20 goods names runs what the pick dialog runs:
// the exact look-ups (拼音码, 编号, 名称) and the candidate search; beside it
// the bare LIKE query on the engine. The check reports the slowest keystroke.
ResultRow benchPickSearch(const BenchPlan& plan);

}  // namespace jxc::bench
