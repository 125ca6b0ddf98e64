#pragma once
// The stock-take as a document of the template: its configuration and its
// own steps. A line names one batch (编号 + 货号) of the counted warehouse
// with its book stock before the count (盘点前, the stock of THAT batch in
// the line's unit), the counted quantity, the gain or loss and its value.
// The save sets each counted batch to its count; an edit or a reversal gives
// back the difference the stock-take made. One batch may be counted once.
#include "documents/template/DocModel.h"
#include "documents/warehouse/WarehouseStock.h"

namespace jxc {

const DocConfig& stockTakeConfig();

class fCHkcpdModel : public DocModel {
public:
    fCHkcpdModel();

    // 盘点前货值 = Σ book stock × 进价, 盘点后货值 = Σ count × 进价 over the
    // filled lines; 损益合计 their difference.
    MoneySums lineSums(bool filledOnly) override;
    // The gain or loss of row r and its value, after a key in a number cell.
    void CalcRow(int r);
    // The unit or the batch of row r changed: 盘点前 becomes the book stock of
    // that batch in that unit; a count not typed yet follows it.
    void BookStockChanged(int r);

    static const QString kDuplicateBatch;  // %1, %2: the two rows

protected:
    bool checkChain() override;
    // A line check failing before any line passed offers to drop the document.
    void gridCheckFailed(bool kcFound) override { askToCancel(kcFound); }
    void fillFromGoods(int r) override;
    void postLines(SaveContext& ctx) override;
    void takeOffStored(SaveContext& ctx, const StoredDoc& stored) override;
};

}  // namespace jxc
