#pragma once
// The stock-take as a document of the template: its configuration and its
// own steps. A line names one batch (编号 + 货号) of the counted warehouse
// with its book stock before the count (盘点前, the stock of THAT batch in
// the line's unit), the counted quantity, the gain or loss and its value.
// The save reads each counted batch's stock inside its transaction, stores it
// as the line's book stock and sets the batch to the count. The grid shows
// the book stock the save will read: the batch's stock, and while a stored
// document is edited, with that document's own gains taken back (which the
// edit's save takes off first). An edit whose batches moved meanwhile shows
// the new figures and stops once with a message naming the lines, so that
// 确定 stores what was shown. An edit or a reversal gives back the stored
// difference (count − stored book stock), so movements booked after the
// count stay. One batch may be counted once.
#include "documents/template/DocModel.h"
#include "documents/warehouse/WarehouseStock.h"

#include <array>
#include <map>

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
    // The unit or the batch of row r changed: 盘点前 becomes the book stock
    // the save reads for that batch in that unit; a count not typed yet
    // follows it; the totals follow.
    void BookStockChanged(int r);
    // 损益 and 损益金额 of row r.
    void lineAmounts(int r) override { CalcRow(r); }

    static const QString kDuplicateBatch;  // %1, %2: the two rows
    // The stop-once of an edit whose batches another copy booked on since
    // 修改; %1: the rows ("1、3").
    static const QString kBookStockMoved;

protected:
    bool checkChain() override;
    // A line check failing before any line passed offers to drop the document.
    void gridCheckFailed(bool kcFound) override { askToCancel(kcFound); }
    void fillFromGoods(int r) override;
    void postLines(SaveContext& ctx) override;
    void takeOffStored(SaveContext& ctx, const StoredDoc& stored) override;
    void completeLine(int row, LineRow& line) const override;
    void afterCommit() override;
    void afterFailure() override;
    void unitChanged(int r) override { BookStockChanged(r); }
    // 修改: every line shows the book stock its save will read.
    void editStarted() override;

private:
    struct RowTexts {
        QString before, diff, amount;
    };
    // What the window shows of the book stock: the rows' 盘点前, 损益 and
    // value texts, and the totals.
    struct BookFigures {
        std::map<int, RowTexts> rows;
        std::array<QString, 3> totals;
        Currency in, out;
    };
    BookFigures bookFigures(const std::vector<std::pair<int, double>>& books) const;
    void showBookFigures(const BookFigures& s);
    // Row r's 盘点前 := the book stock its save reads (countFollows: a count
    // equal to the former book stock, or none, becomes the new one). A batch
    // that cannot be read leaves the row as it is (the line check names it).
    void takeBookStock(StockTakeBooks& books, int r, bool countFollows);
    // The reader of the book stock a save reads (this document's own gains
    // taken back while it is edited).
    StockTakeBooks books() const;

    std::map<int, double> storedBook_;  // row → the book stock the save in progress read
    BookFigures saved_;                 // what the committed save stored
    int stoppedAt_ = 0;                 // the first row whose book stock moved (the stop-once)
};

}  // namespace jxc
