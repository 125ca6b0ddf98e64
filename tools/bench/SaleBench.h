#pragma once
// Saving a 10-line retail sale through the sales document model beside the
// same writes by hand.
#include "tools/bench/BenchCases.h"

namespace jxc::bench {

ResultRow benchSaleSave(const BenchPlan& plan);

}  // namespace jxc::bench
