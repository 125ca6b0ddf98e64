/*
 * Moves warehouse stock for transfers and stock-takes, one line at a time, from the grid when a
 * document is saved and from stored rows when it is taken back. Quantities are converted to loose
 * units before they are posted. A stock failure gets its side, warehouse and goods added and
 * leaves the loop at once, with earlier lines already booked, so the caller's transaction has to
 * undo them. The book-stock reader computes without writing what a save finds after the old
 * stock-take has been taken off.
 */
#include "documents/warehouse/WarehouseStock.h"

#include "data/DocGrid.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Value.h"

#include <QHash>

namespace jxc {

namespace {

// LineStockError derives from StockError, so its handler must come first; otherwise a failure that
// already names its line would be wrapped a second time. Exceptions of other types pass through
// unchanged.
template <typename F>
void onLine(LineStockError::Side side, const QString& warehouse, const QString& name, F&& f) {
    try {
        f();
    } catch (const LineStockError&) {
        throw;
    } catch (const StockError& e) {
        throw LineStockError(e, side, warehouse, name);
    }
}

}  // namespace

LineStockError::LineStockError(const StockError& cause, Side side, QString warehouse, QString goodsName)
    : StockError(cause.kind(), cause.description()),
      side_(side),
      warehouse_(std::move(warehouse)),
      goodsName_(std::move(goodsName)) {}

QString LineStockError::failText() const {
    // A stock-take involves a single warehouse, so Counted yields no side word.
    const QString side = side_ == Side::Source   ? QStringLiteral("源")
                         : side_ == Side::Target ? QStringLiteral("目标")
                                                 : QString();
    return stockFailText(warehouse_, goodsName_, side);
}

// ---- Transfer ----------------------------------------------------------------

// The number of a cell as the line stores it.
double lineNumber(const DocGrid& grd, const CellNumber& number, int r, int c) {
    return number ? number(r, c) : Val(grd.textMatrix(r, c));
}

namespace {

// The typed prices of line r, by the stock row's field.
std::vector<std::pair<QString, double>> typedPrices(const TypedLoosePrice& typed, int r) {
    std::vector<std::pair<QString, double>> prices;
    // Calling an empty std::function throws, so a caller that supplies no typed prices is answered
    // with an empty list here.
    if (!typed) return prices;
    for (const auto& [c, field] : {std::pair{int(tbcol::InPrice), "进价"}, std::pair{int(tbcol::OutPrice), "售价"}})
        if (const std::optional<double> p = typed(r, c)) prices.emplace_back(QString::fromUtf8(field), *p);
    return prices;
}

bool holdsBatch(const QString& kf, const QString& code, const QString& batch) {
    // Selecting the constant 1 makes the answer depend on the row's presence alone, not on a
    // column that may be null.
    return g_db
        ->scalar(QStringLiteral("SELECT 1 FROM \"FCKC\" WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?"),
                 {kf, code, batch})
        .isValid();
}

}  // namespace

void postTransfer(DocGrid& grd, const QString& sFrom, const QString& sTo, const QDate& date, const CellNumber& number,
                  const TypedLoosePrice& typed) {
    using Side = LineStockError::Side;
    for (int r = 1; r < grd.rows(); ++r) {
        const QString code = grd.textMatrix(r, tbcol::Code);
        if (code.isEmpty()) continue;
        const QString batch = grd.textMatrix(r, tbcol::Batch);
        const QString unit = grd.textMatrix(r, tbcol::Unit);
        const QString name = grd.textMatrix(r, tbcol::Name);
        // Declared outside both steps because the source step computes it and the target step
        // reuses it. With a unit of 10 loose units and a quantity of 2, q is 20: the source loses
        // 20 and the target gains the same 20.
        double q = 0;
        onLine(Side::Source, sFrom, name, [&] {
            // The conversion belongs to the source step, so a unit that cannot be converted is
            // reported against the source warehouse.
            QString loose;
            q = ToSanLiangOrThrow(code, unit, lineNumber(grd, number, r, tbcol::Qty), loose);
            UpdateKcOrThrow(kcmode::Subtract, sFrom, code, batch, q);
        });
        onLine(Side::Target, sTo, name, [&] {
            // A batch created in the target is made from the line as it is
            // stored (quantity as kept, not as shown); its prices are the
            // source row's, which the ledger copies, or the ones typed.
            MemoryGrid line = lineGrid(grd, r, {tbcol::Qty, tbcol::InPrice, tbcol::OutPrice},
                                       [&](int row, int c) { return lineNumber(grd, number, row, c); });
            // Typed prices matter only for a batch this line creates, so without them the lookup
            // is skipped.
            const auto prices = typedPrices(typed, r);
            // This has to be asked before the Add below: afterwards the target holds the batch
            // either way, and the typed prices would overwrite those of a batch that was there
            // before.
            const bool makesRow = !prices.empty() && !holdsBatch(sTo, code, batch);
            UpdateKcOrThrow(kcmode::Add, sTo, code, batch, q, true, line, date, 1, kTransferLayout, sFrom);
            // The new row holds the typed prices in place of the source row's.
            if (makesRow)
                for (const auto& [field, price] : prices)
                    g_db->execute(QStringLiteral("UPDATE \"FCKC\" SET %1 = ? WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?")
                                      .arg(Database::quoteId(field)),
                                  {price, sTo, code, batch});
        });
    }
}

void takeOffTransfer(const QString& sFrom, const QString& sTo, const std::vector<QVariantMap>& lines) {
    using Side = LineStockError::Side;
    for (const QVariantMap& l : lines) {
        const QString code = l.value("编号").toString();
        const QString batch = l.value("货号").toString();
        const QString name = l.value("名称").toString();
        // The mirror of postTransfer: the quantity is converted once, added to the source and then
        // subtracted from the target. A null quantity reads as 0 and moves nothing.
        double q = 0;
        onLine(Side::Source, sFrom, name, [&] {
            QString loose;
            q = ToSanLiangOrThrow(code, l.value("单位").toString(), l.value("调拨数量").toDouble(), loose);
            UpdateKcOrThrow(kcmode::Add, sFrom, code, batch, q);
        });
        onLine(Side::Target, sTo, name, [&] { UpdateKcOrThrow(kcmode::Subtract, sTo, code, batch, q); });
    }
}

// ---- Stock-take --------------------------------------------------------------

std::vector<std::pair<int, double>> postStockTake(const DocGrid& grd, const QString& sKF, const CellNumber& number) {
    // Each line's book stock is read just before that same line is set. If a batch stood on two
    // lines, counted 5 and then 8, the second line would get 5 as its book stock and the batch
    // would end at 8.
    std::vector<std::pair<int, double>> books;
    for (int r = 1; r < grd.rows(); ++r) {
        const QString code = grd.textMatrix(r, pdcol::Code);
        if (code.isEmpty()) continue;
        onLine(LineStockError::Side::Counted, sKF, grd.textMatrix(r, pdcol::Name), [&] {
            const QString unit = grd.textMatrix(r, pdcol::Unit);
            const QString batch = grd.textMatrix(r, pdcol::Batch);
            // A batch without a stock row fails in the set below.
            books.emplace_back(r, GetBatchKcShu(sKF, code, batch, unit).value_or(0.0));
            QString loose;
            const double q = ToSanLiangOrThrow(code, unit, lineNumber(grd, number, r, pdcol::After), loose);
            UpdateKcOrThrow(kcmode::Set, sKF, code, batch, q);
        });
    }
    return books;
}

namespace {

// The null characters keep neighbouring parts apart: goods A1 with batch 23 and goods A12 with
// batch 3 would otherwise both join to A123.
QString batchKey(const QString& kf, const QString& code, const QString& batch) {
    return kf.toCaseFolded() + QChar(0) + code.toCaseFolded() + QChar(0) + batch.toCaseFolded();
}

}  // namespace

StockTakeBooks::StockTakeBooks(const QString& sDanHao) {
    // Without gains, book returns the present stock merely converted to the line's unit.
    if (sDanHao.isEmpty()) return;
    // The warehouse comes from the stored header, so when an edit switches to another warehouse
    // the old gains are not taken off the new one. The line order is fixed because book rounds
    // after each gain. A null count reads as 0.
    Statement st = g_db->prepare(QStringLiteral(
        "SELECT h.\"盘点库房\", l.\"编号\", l.\"货号\", l.\"单位\", ifnull(l.\"盘点后库存数\", 0) - "
        "ifnull(l.\"盘点前库存数\", 0) FROM \"盘点明细\" l JOIN \"库存盘点\" h ON h.\"单号\" = l.\"单号\" "
        "WHERE l.\"单号\" = ? ORDER BY l.\"Dindex\", l.rowid"));
    st.bind(1, sDanHao);
    while (st.next())
        gains_.push_back({batchKey(st.value(0).toString(), st.value(1).toString(), st.value(2).toString()),
                          st.value(3).toString(), st.value(4).toDouble()});
}

// Defined here, where Statement is a complete type, as the unique_ptr to it needs for deletion.
StockTakeBooks::~StockTakeBooks() = default;

std::optional<double> StockTakeBooks::book(const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                                           const QString& sUnit) {
    QString loose;
    // Loose units in one of the line's unit. Example: with a ratio of 10, stock of 120 and a
    // stored gain of 2 in the same unit, 20 comes off, 100 remain and the result is 10.
    const double ratio = units_.toSanLiang(sBianHao, sUnit, 1.0, loose);
    if (!stock_)
        stock_ = std::make_unique<Statement>(g_db->prepare(QStringLiteral(
            "SELECT ifnull(\"数量\", 0) FROM \"FCKC\" WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?")));
    // Prepared on the first call and kept, so later lines only bind new values.
    stock_->bind(1, sKF).bind(2, sBianHao).bind(3, sHuoHao);
    const bool found = stock_->next();
    double q = found ? stock_->value(0).toDouble() : 0;
    // The quantity is copied out first, because the row is gone after the reset; the reset readies
    // the statement for the next line's values.
    stock_->reset();
    if (!found) return std::nullopt;
    // Taken off line by line as the edit's save does, each change rounded as
    // the ledger rounds it.
    const QString key = batchKey(sKF, sBianHao, sHuoHao);
    for (const Gain& g : gains_)
        if (g.key == key) q = RoundQuantity(q - units_.toSanLiang(sBianHao, g.unit, g.gain, loose));
    // The rounding applies to the loose quantity, not to the quotient, so 25 loose units at a
    // ratio of 10 give 2.5.
    return RoundQuantity(q) / ratio;
}

void takeOffStockTake(const QString& sKF, const std::vector<QVariantMap>& lines) {
    for (const QVariantMap& l : lines) {
        const QString code = l.value("编号").toString();
        onLine(LineStockError::Side::Counted, sKF, l.value("名称").toString(), [&] {
            // A shortage gives a negative gain, and subtracting it raises the stock. Book 10 and
            // counted 8 give -2; if 3 more left after the count, the stock of 5 becomes 7, which
            // is 10 less those 3.
            const double gain = l.value("盘点后库存数").toDouble() - l.value("盘点前库存数").toDouble();
            QString loose;
            const double q = ToSanLiangOrThrow(code, l.value("单位").toString(), gain, loose);
            UpdateKcOrThrow(kcmode::Subtract, sKF, code, l.value("货号").toString(), q);
        });
    }
}

std::pair<int, int> duplicateBatch(const DocGrid& grd, int colBatch) {
    QHash<QString, int> seen;
    for (int r = 1; r < grd.rows(); ++r) {
        // Column 1 holds the goods code in both grids; the batch column differs, so the caller
        // passes it.
        const QString code = grd.textMatrix(r, 1);
        if (code.isEmpty()) continue;
        // Stock rows are keyed without regard to letter case.
        const QString key = code.toCaseFolded() + QChar(0) + grd.textMatrix(r, colBatch).toCaseFolded();
        const auto it = seen.constFind(key);
        if (it != seen.constEnd()) return {it.value(), r};
        // Reached only for a new key, so the map keeps the first row of each batch.
        seen.insert(key, r);
    }
    // Row 0 holds the captions and is not scanned, so this pair cannot be mistaken for a real one.
    return {0, 0};
}

}  // namespace jxc
