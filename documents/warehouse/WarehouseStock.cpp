#include "documents/warehouse/WarehouseStock.h"

#include "data/DocGrid.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Value.h"

#include <QHash>

namespace jxc {

namespace {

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

void postTransfer(DocGrid& grd, const QString& sFrom, const QString& sTo, const QDate& date, const CellNumber& number) {
    using Side = LineStockError::Side;
    for (int r = 1; r < grd.rows(); ++r) {
        const QString code = grd.textMatrix(r, tbcol::Code);
        if (code.isEmpty()) continue;
        const QString batch = grd.textMatrix(r, tbcol::Batch);
        const QString unit = grd.textMatrix(r, tbcol::Unit);
        const QString name = grd.textMatrix(r, tbcol::Name);
        double q = 0;
        onLine(Side::Source, sFrom, name, [&] {
            QString loose;
            q = ToSanLiangOrThrow(code, unit, lineNumber(grd, number, r, tbcol::Qty), loose);
            UpdateKcOrThrow(kcmode::Subtract, sFrom, code, batch, q);
        });
        onLine(Side::Target, sTo, name, [&] {
            // A batch created in the target is made from the line as it is
            // stored (quantity and prices as kept, not as shown); the ledger
            // brings the prices to the loose unit.
            MemoryGrid line = lineGrid(grd, r, {tbcol::Qty, tbcol::InPrice, tbcol::OutPrice},
                                       [&](int row, int c) { return lineNumber(grd, number, row, c); });
            UpdateKcOrThrow(kcmode::Add, sTo, code, batch, q, true, line, date, 1, kTransferLayout, sFrom);
        });
    }
}

void takeOffTransfer(const QString& sFrom, const QString& sTo, const std::vector<QVariantMap>& lines) {
    using Side = LineStockError::Side;
    for (const QVariantMap& l : lines) {
        const QString code = l.value("编号").toString();
        const QString batch = l.value("货号").toString();
        const QString name = l.value("名称").toString();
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

std::optional<double> stockTakeBook(const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                                    const QString& sUnit, const QString& sDanHao) {
    if (sDanHao.isEmpty()) return GetBatchKcShu(sKF, sBianHao, sHuoHao, sUnit);
    QString loose;
    const double ratio = ToSanLiangOrThrow(sBianHao, sUnit, 1.0, loose);
    const QVariant now = g_db->scalar(
        QStringLiteral("SELECT ifnull(\"数量\", 0) FROM \"FCKC\" WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?"),
        {sKF, sBianHao, sHuoHao});
    if (!now.isValid()) return std::nullopt;
    // The stored lines of this batch, taken off one by one as the edit's save
    // does (each change rounded as the ledger rounds it). The batch and the
    // warehouse compare as the stock rows do, without letter case.
    std::vector<std::pair<QString, double>> gains;
    Statement st = g_db->prepare(QStringLiteral(
        "SELECT l.\"单位\", ifnull(l.\"盘点后库存数\", 0) - ifnull(l.\"盘点前库存数\", 0) FROM \"盘点明细\" l "
        "JOIN \"库存盘点\" h ON h.\"单号\" = l.\"单号\" WHERE l.\"单号\" = ? AND h.\"盘点库房\" = ? COLLATE NOCASE "
        "AND l.\"编号\" = ? COLLATE NOCASE AND l.\"货号\" = ? COLLATE NOCASE"));
    st.bind(1, sDanHao).bind(2, sKF).bind(3, sBianHao).bind(4, sHuoHao);
    while (st.next()) gains.emplace_back(st.value(0).toString(), st.value(1).toDouble());
    st.reset();
    double q = now.toDouble();
    for (const auto& [unit, gain] : gains) q = RoundQuantity(q - ToSanLiangOrThrow(sBianHao, unit, gain, loose));
    return RoundQuantity(q) / ratio;
}

void takeOffStockTake(const QString& sKF, const std::vector<QVariantMap>& lines) {
    for (const QVariantMap& l : lines) {
        const QString code = l.value("编号").toString();
        onLine(LineStockError::Side::Counted, sKF, l.value("名称").toString(), [&] {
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
        const QString code = grd.textMatrix(r, 1);
        if (code.isEmpty()) continue;
        // Stock rows are keyed without regard to letter case.
        const QString key = code.toCaseFolded() + QChar(0) + grd.textMatrix(r, colBatch).toCaseFolded();
        const auto it = seen.constFind(key);
        if (it != seen.constEnd()) return {it.value(), r};
        seen.insert(key, r);
    }
    return {0, 0};
}

}  // namespace jxc
