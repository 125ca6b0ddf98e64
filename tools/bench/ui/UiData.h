#pragma once
// The UI benchmark's data file: the bench's generated data (goods, stock
// rows, receipts) with sales and every other kind of document added through
// the document models, as the windows would save them.
#include "tools/bench/DataGenerator.h"

namespace jxc::bench {

struct UiDataSizes {
    DataSizes base;
    int sales = 50000;
    int otherDocuments = 2000;  // of each other kind: plan, return, loss, requisition, transfer, stock-take
    int linesPerDocument = 3;
};
// Every count divided by ten.
UiDataSizes smallUiDataSizes();

// Makes `path` (which must not exist) and fills it; a failed run removes it.
void generateUiBenchData(const QString& path, const UiDataSizes& sizes);

}  // namespace jxc::bench
