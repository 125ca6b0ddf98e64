#pragma once
// The stock effects of the transfer and the stock-take documents, apart from
// their windows. Each step works on the grid's filled lines (column 1 not
// empty) or on a stored document's line rows, goes through the stock ledger
// (ToSanLiang, UpdateKc) and throws on the first failure, so that the save
// transaction around it rolls all of it back. None of them opens a
// transaction or shows a message.
#include "data/StockLedger.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace jxc {

class DocGrid;
class Statement;

// Columns of the transfer grid.
namespace tbcol {
enum : int { Code = 1, Name, Spec, Unit, Qty, InPrice, OutPrice, InSum, OutSum, Diff, Batch, Count };
}
// Columns of the stock-take grid.
namespace pdcol {
enum : int { Code = 1, Name, Spec, Unit, Before, After, Diff, InPrice, Amount, Batch, Count };
}

// A stock step of one line that failed: the ledger's own reason plus where
// it happened, so the caller can name the warehouse and the goods.
class LineStockError : public StockError {
public:
    enum class Side { Source, Target, Counted };
    LineStockError(const StockError& cause, Side side, QString warehouse, QString goodsName);
    Side side() const { return side_; }
    const QString& warehouse() const { return warehouse_; }
    const QString& goodsName() const { return goodsName_; }
    // "更新源库房 'W '中的货品 ' 名称 '库存失败" and its target and stock-take forms.
    QString failText() const;

private:
    Side side_;
    QString warehouse_, goodsName_;
};

// The number a line stores for a cell (row, column): the document model's
// cellNumber, so that stock moves by exactly what the line row keeps (none:
// Val of the cell's text).
using CellNumber = std::function<double(int row, int col)>;

// The price per loose unit the operator typed into a line's price cell (row,
// column); nullopt for a price a look-up proposed and the operator left.
using TypedLoosePrice = std::function<std::optional<double>(int row, int col)>;

// ---- Transfer ----------------------------------------------------------------

// Every filled line leaves the source warehouse and enters the target one, in
// loose units. A batch missing in the source fails; one missing in the target
// is created from the line (name, spec, 货号, quantity) with the document date
// as 进货日期 and the source warehouse's row's prices per loose unit (进价,
// 售价, 售价2, 零售价) and other batch attributes, so the batch keeps its value
// when it moves; a 进价 or 售价 the operator typed into the line (`typed`) is
// the new row's instead. A batch the target already holds only gains the
// quantity.
void postTransfer(DocGrid& grd, const QString& sFrom, const QString& sTo, const QDate& date,
                  const CellNumber& number = {}, const TypedLoosePrice& typed = {});

// Gives a stored transfer's lines back: each line's quantity returns to the
// stored source warehouse and leaves the stored target one; no row is created.
void takeOffTransfer(const QString& sFrom, const QString& sTo, const std::vector<QVariantMap>& lines);

// ---- Stock-take --------------------------------------------------------------

// Every filled line sets its batch in the counted warehouse to the counted
// quantity (column 6, in loose units). No other batch is touched. The stock
// each batch held just before, in the line's unit, is the line's book stock:
// returned as {grid row, book stock}, in grid order. Run inside the save's
// transaction, so that nothing booked between the read and the set is lost.
std::vector<std::pair<int, double>> postStockTake(const DocGrid& grd, const QString& sKF,
                                                  const CellNumber& number = {});

// The book stock a stock-take's save reads for a batch, in a line's unit:
// the batch's stock now, with the gains (counted − book) of the stored
// stock-take sDanHao on that batch taken back first, as the save of an edit
// takes them off before it reads (sDanHao empty: a new document). The stored
// lines are read once, so one reader serves every line of a document.
class StockTakeBooks {
public:
    explicit StockTakeBooks(const QString& sDanHao);
    ~StockTakeBooks();
    // nullopt when warehouse sKF holds no such batch. Throws as GetBatchKcShu.
    std::optional<double> book(const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                               const QString& sUnit);

private:
    struct Gain {
        QString key;  // warehouse, goods and batch, compared without letter case as stock rows are
        QString unit;
        double gain;
    };
    std::vector<Gain> gains_;
    KcPoster units_;
    std::unique_ptr<Statement> stock_;
};

// Gives back what a stored stock-take changed: each batch loses the line's
// gain (counted − book, in loose units), so movements booked on the batch
// after the count stay.
void takeOffStockTake(const QString& sKF, const std::vector<QVariantMap>& lines);

// The first filled line that names the same batch (编号 and 货号) as an
// earlier one: {earlier row, later row}; {0, 0} when every batch is named once.
std::pair<int, int> duplicateBatch(const DocGrid& grd, int colBatch);

}  // namespace jxc
