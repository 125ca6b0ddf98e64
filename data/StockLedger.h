#pragma once
// The stock ledger: every stock document changes FCKC only through UpdateKc,
// one line at a time, after converting the line's quantity to the goods'
// loose unit with ToSanLiang. FindKc, SeekKc and GetKcShu look stock up;
// ChangeHuoHao carries a changed batch number (货号) of a stock row into
// the document lines of its warehouse.
//
// A stock row is found by (库房, 编号, 货号) through the unique index
// "库房编号货号", never by the joined key `Index` alone: "1"+"12A" and
// "11"+"2A" join to the same text. `Index` is still written on new rows.
//
// Two forms:
//  - The plain forms (ToSanLiang, UpdateKc, FindKc) report a failure
//    themselves, as windows outside a transaction expect: their own warning
//    (exclamation icon, OK) for a missing goods item, a bad 整散比 or a
//    missing stock row, ShowErr(false) for an engine failure; then they return
//    their failure value.
//  - The ...OrThrow forms show nothing and throw: StockError for those
//    conditions, DbError for the engine. Document saves call them inside their
//    transaction, roll back, and then report with ReportStockError, so that no
//    message box is shown while the write transaction is open.
#include "platform/DbError.h"
#include "platform/Value.h"

#include <QDate>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace jxc {

class DocGrid;
class Statement;

// Modes of UpdateKc.
namespace kcmode {
inline constexpr int Add = -1;
inline constexpr int Subtract = 0;
inline constexpr int Set = 3;  // any other value sets as well
}  // namespace kcmode

// Stock quantities are kept to six decimals (a gram of a kilogram, with room
// to spare): every change of a stock row's 数量, and every sum of them, is
// rounded there, so that no floating residue (0.1 + 0.2 − 0.3 is 5.55e-17)
// stays in the books or reaches a cell.
inline constexpr int kQuantityDecimals = 6;
inline double RoundQuantity(double q) { return RoundTo(q, kQuantityDecimals); }
// True when the stock keeps `qty` (in a unit of `factor` loose units) as it
// is: qty × factor, as a decimal figure, is the figure RoundQuantity keeps,
// at every size (0.0000004, 99999.9999999 and 10000000.0000004 are not
// kept; 10000000.000001 is). Allowed besides: the noise of the double
// product, and in a whole unit the rounding of the program's own 15-digit
// form of a kept quantity (1 粒 shown as 0.0416666666666667 盒) where that
// form can stand for no other kept quantity.
bool KeptExactly(double qty, double factor = 1);

// The grid layout a new stock row is read from (UpdateKc's iKind).
inline constexpr int kTransferLayout = 3;  // any other value: the receipt layout

// A failure of the ledger's own rules. It is a DbError so that a caller that
// only catches DbError still reports it readably through ShowErr (its number
// is outside ShowErr's table, so the text below is shown).
class StockError : public DbError {
public:
    enum class Kind { GoodsMissing, BadRatio, RowMissing, NotFinite };
    StockError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// What a document reports after a stock change of one line failed:
// "更新库房 'W '中的货品 ' 名称 '库存失败"; `side` names the warehouse of a
// transfer ("源", "目标").
QString stockFailText(const QString& warehouse, const QString& goodsName, const QString& side = {});

// Reports a failure caught from an ...OrThrow form: a StockError as its own
// warning (exclamation icon, OK, the application title), anything else
// through ShowErr(false). Call it after the transaction was rolled back.
void ReportStockError(const std::exception& e);

// ---- Unit conversion -------------------------------------------------------

// dblShu given in sUnit converted to loose units of goods sBianHao: times
// 整散比 when sUnit is the goods' 整量单位 (exact text), else unchanged.
// sSanUnit receives the goods' 散量单位. Leaves g_rsYP on the goods (index
// "编号"). Throws StockError when the goods is not in the catalogue or when
// its 整散比 is needed and is 0, negative or empty.
double ToSanLiangOrThrow(const QString& sBianHao, const QString& sUnit, double dblShu, QString& sSanUnit);
// The same, reporting a missing goods item or a bad 整散比 itself and
// returning 0 (sSanUnit unchanged, *ok false). Engine failures are thrown.
double ToSanLiang(const QString& sBianHao, const QString& sUnit, double dblShu, QString& sSanUnit,
                  bool* ok = nullptr);

// A stock row's prices (进价, 售价, 售价2, 零售价) are per its 单位, the goods'
// loose unit. The factor that brings such a price to sUnit: 整散比 when sUnit
// is the goods' 整量单位, else 1. Throws as ToSanLiangOrThrow does; does not
// move g_rsYP.
double UnitRatio(const QString& sBianHao, const QString& sUnit);

// ---- Stock look-ups --------------------------------------------------------

// Positions g_rsKC on the stock row (index "库房编号货号"); false when there
// is none. Shows nothing; engine failures throw.
bool SeekKc(const QString& sKF, const QString& sBianHao, const QString& sHuoHao);
// SeekKc that warns "没有找到该货号的库存数据！…" when the row is missing and
// reports engine failures with ShowErr(false); true when found.
bool FindKc(const QString& sKF, const QString& sBianHao, const QString& sHuoHao);

// Stock of goods sBianHao in warehouse sKF over all its batches (their sum
// rounded as a quantity), in sUnit: divided by 整散比 when sUnit is the
// goods' 整量单位, else in loose units;
// 0 when there is no row. One query; does not move g_rsYP. Reports nothing:
// throws StockError for a goods missing from the catalogue or a bad 整散比
// that is needed, DbError for the engine.
double GetKcShu(const QString& sKF, const QString& sBianHao, const QString& sUnit);

// Stock of one batch (sKF, sBianHao, sHuoHao) in sUnit: divided by 整散比 when
// sUnit is the goods' 整量单位, else in loose units; nullopt when the warehouse
// holds no such batch. Leaves g_rsYP on the goods as ToSanLiang does; throws
// StockError for a goods missing from the catalogue or a bad 整散比.
std::optional<double> GetBatchKcShu(const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                                    const QString& sUnit);

// ---- Stock update ----------------------------------------------------------

// Applies dblShu (loose units) to the stock row (sKF, sBianHao, sHuoHao):
// Add adds, Subtract subtracts (the result may go below 0), any other mode
// sets 数量; the new 数量 is rounded with RoundQuantity. A missing row is created only when bAllowNew and the mode is
// Add, from line iRow of grd: the receipt layout (name 2, spec 3, origin 4,
// unit 5, quantity 6, prices 7/9/10/11, expiry 13, 批文 14, 生产企业 15, 分类 16,
// 包装规格 17) or, with iKind 3, the transfer layout (name 2, spec 3, unit 4,
// quantity 5, prices 6/7; 进价, 售价, 售价2, 零售价, origin, expiry, 批文,
// 生产企业, 分类 and 包装规格 copied as stored from the row of sSourceKF, so a
// moved batch keeps its prices; the line's prices only when that row is
// missing). A new row gets 条码 "Null", 单位 the loose unit, 进货日期 dDate,
// 数量 the line's converted quantity and, where not copied, the line's prices
// per loose unit (divided by 整散比 when the line is in the whole unit). An
// existing row only changes its 数量. Opens no transaction; does not move g_rsKC.
// Throws StockError (row missing and not to be created, goods missing, bad
// 整散比), DbError (engine, an expiry text that is not a date: 3421) or
// std::out_of_range (iRow is not a line of grd).
void UpdateKcOrThrow(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                     double dblShu, bool bAllowNew, DocGrid& grd, const QDate& dDate, int iRow, int iKind,
                     const QString& sSourceKF = {});
// Without a grid: never creates a row.
void UpdateKcOrThrow(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                     double dblShu);
// The reporting forms: true on success; a failure is reported (the missing
// row warning "没有找到…的库存数据！…", the catalogue warnings, ShowErr(false))
// and gives false.
bool UpdateKc(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu,
              bool bAllowNew, DocGrid& grd, const QDate& dDate, int iRow, int iKind, const QString& sSourceKF = {});
bool UpdateKc(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu);

// ---- Many lines in a row -------------------------------------------------

// The unit conversion and the stock update of the lines of one document
// save: each statement is prepared at its first use and held, bound and run
// again for every further line, until the poster ends. The same rules and
// failures as ToSanLiangOrThrow and UpdateKcOrThrow (which run through a
// poster of their own), except that toSanLiang leaves g_rsYP where it is.
// On g_db; create it inside the save's transaction and let it end there.
class KcPoster {
public:
    KcPoster();
    ~KcPoster();
    KcPoster(const KcPoster&) = delete;
    KcPoster& operator=(const KcPoster&) = delete;

    double toSanLiang(const QString& sBianHao, const QString& sUnit, double dblShu, QString& sSanUnit);
    void update(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu);
    void update(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu,
                bool bAllowNew, DocGrid& grd, const QDate& dDate, int iRow, int iKind, const QString& sSourceKF = {});

private:
    bool applyToRow(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu);
    void createRow(const QString& sKF, const QString& sBianHao, const QString& sHuoHao, DocGrid& grd,
                   const QDate& dDate, int iRow, int iKind, const QString& sSourceKF);

    std::unique_ptr<Statement> goods_, readQty_, writeQty_;
};

// ---- Batch number change ---------------------------------------------------

// Lines changed per line table, in the order 入库货品, 请领货品, 退货货品,
// 损耗货品, 调拨货品, 盘点明细, 销售货品.
using HuoHaoCounts = std::array<int, 7>;

// In ONE transaction (a savepoint when the caller already holds one): runs
// storeRow (the stock row's own update, e.g. the window's Update), then, when
// sNewHuoHao differs from sOldHuoHao, sets 货号 := sNewHuoHao on the lines of
// goods sBianHao with 货号 sOldHuoHao whose document belongs to warehouse sKF
// (a transfer's 源库房 or 目标库房, a stock-take's 盘点库房, else 库房) and is
// dated on or after sDate ("yyyy-MM-dd"). Purchase-plan lines have no 货号 and
// are never touched. Any failure rolls all of it back and is rethrown; shows
// nothing. Returns the counts (all 0 when the batch number did not change).
HuoHaoCounts ChangeHuoHaoOrThrow(const QString& sKF, const QString& sBianHao, const QString& sOldHuoHao,
                                 const QString& sNewHuoHao, const QString& sDate,
                                 const std::function<void()>& storeRow);
// The stock-row window's save: ChangeHuoHaoOrThrow, then, when the batch
// number changed, the count message (caption "被更改的货品货号记录条数").
// Call it outside a transaction. A failure is rethrown after the rollback, so
// the window's own error path (the duplicate question for 3022, ShowErr) runs
// with no transaction open. Returns true.
bool ChangeHuoHao(const QString& sKF, const QString& sBianHao, const QString& sOldHuoHao,
                  const QString& sNewHuoHao, const QString& sDate, const std::function<void()>& storeRow);
// The count message's text.
QString HuoHaoCountText(const HuoHaoCounts& counts);
void ShowHuoHaoCounts(const HuoHaoCounts& counts);

}  // namespace jxc
