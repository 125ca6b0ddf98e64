#pragma once
// Fills a new data file with a realistic, repeatable amount of business data
// for timing: goods with Chinese names and 8-character category codes,
// warehouses, stock rows in batches and a few years of goods receipts.
#include <QString>

namespace jxc::bench {

struct DataSizes {
    int goods = 20000;
    int warehouses = 5;
    int stockRowsPerGoods = 5;   // 100,000 stock rows
    int receipts = 100000;
    int linesPerReceipt = 10;    // 1,000,000 receipt lines
    int receiptDays = 1095;      // receipts spread evenly over three years from 2021-01-01
};

// Creates `path` as a delivered data file and writes all the data in ONE
// transaction on it. Fails (DbError) when the file exists; a failed run
// removes the half-made file.
void generateBenchData(const QString& path, const DataSizes& sizes = {});

}  // namespace jxc::bench
