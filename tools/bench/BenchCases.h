#pragma once
// The timed cases: each shared routine beside the same work written by hand
// straight on the engine (statements prepared once, bound values), on the
// same data file.
#include "tools/bench/BenchSupport.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace jxc::bench {

struct BenchPlan {
    QString dataFile;
    int rounds = 5;          // timed rounds of each side; the median is reported
    int stockCalls = 20000;  // UpdateKc and GetKcShu calls per round
    int openCalls = 5;       // OpenDataBase calls per round
    QStringList only;        // routine names to run; empty: all
};

// Opens the data file through OpenDataBase (which must succeed) and runs
// every case. Leaves the data file as it found it: the stock changes are
// rolled back.
std::vector<ResultRow> runBenchmarks(const BenchPlan& plan);

}  // namespace jxc::bench
