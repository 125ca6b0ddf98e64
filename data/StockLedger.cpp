#include "data/StockLedger.h"

#include "data/DocGrid.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"
#include "platform/Value.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace jxc {

namespace {

const QString kStockKeyIndex = QStringLiteral("库房编号货号");
const QString kGoodsIndex = QStringLiteral("编号");

const QString kGoodsMissingText =
    QStringLiteral("未找到货品名录!不能更新该货品库存!请查找录入货品编号是否正确。");

Database& db() {
    if (!g_db || !g_db->isOpen()) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    return *g_db;
}

Recordset& standing(const RecordsetPtr& rs) {
    if (!rs || !rs->isOpen()) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    return *rs;
}

int numberOf(StockError::Kind kind) {
    // Numbers outside ShowErr's table, so that its fallback shows our text.
    return kind == StockError::Kind::GoodsMissing ? err::RelatedRequired : err::Generic;
}

StockError badRatio(const QString& sBianHao, const QString& sUnit) {
    return StockError(StockError::Kind::BadRatio,
                      QStringLiteral("货品名录中编号为'%1'的货品整散比为0或为空，不能换算%2的数量！"
                                     "请在货品名录中修改此货品的整散比。")
                          .arg(sBianHao, sUnit));
}

// The ratio to use when the quantity is in the whole unit; throws when the
// catalogue gives none that makes sense.
double wholeRatio(const QVariant& ratio, const QString& sBianHao, const QString& sUnit) {
    const double r = ratio.isNull() ? 0.0 : ratio.toDouble();
    if (!(r > 0.0)) throw badRatio(sBianHao, sUnit);
    return r;
}

bool isWholeUnit(const QVariant& wholeUnit, const QString& sUnit) {
    return !wholeUnit.isNull() && wholeUnit.toString() == sUnit;
}

// An expiry typed in a receipt line as stored text: empty gives no date, a
// year and month ("2004-12", as the grid check suggests) the first of that
// month; anything else that is not a date fails with 3421.
QVariant expiryValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    const QDateTime dt = fromDbDateTime(t);
    if (dt.isValid()) return toDbDateTime(dt);
    static const QRegularExpression yearMonth(QStringLiteral(R"(^(\d{4})\s*(?:[-/.]|年)\s*(\d{1,2})\s*月?$)"));
    const auto m = yearMonth.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), 1);
        if (d.isValid()) return toDbDate(d);
    }
    throw DbError(err::Conversion, QStringLiteral("有效期'%1'不是有效的日期。").arg(text));
}

QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(toDbDate(d)) : QVariant(); }

// Runs f; a StockError is shown as its own warning and gives false. Other
// failures are passed on unless reportEngine is set.
template <typename F>
bool reporting(F&& f, bool reportEngine) {
    try {
        f();
        return true;
    } catch (const StockError& e) {
        ReportStockError(e);
    } catch (const std::exception& e) {
        if (!reportEngine) throw;
        ShowErr(e, false);
    }
    return false;
}

// The line tables that carry a 货号, their headers and how a header names
// its warehouse, in the order of the count message.
struct BatchLines {
    QString lines, header, label;
    QStringList warehouseFields;
};

const std::vector<BatchLines>& batchLineTables() {
    static const std::vector<BatchLines> tables = {
        {"入库货品", "入库资料", "入库货品:", {"库房"}},
        {"请领货品", "货品请领", "请领货品:", {"库房"}},
        {"退货货品", "库存退货", "退货货品:", {"库房"}},
        {"损耗货品", "库存损耗", "损耗货品:", {"库房"}},
        {"调拨货品", "库存调拨", "调拨货品:", {"源库房", "目标库房"}},
        {"盘点明细", "库存盘点", "盘点明细:", {"盘点库房"}},
        {"销售货品", "货品销售", "销售货品:", {"库房"}},
    };
    return tables;
}

// 货号 := ?1 on the lines of goods ?2 with 货号 ?3 whose header is dated on
// or after ?4 and belongs to warehouse ?5; returns the lines changed.
int setHuoHao(const BatchLines& t, const QVariantList& params) {
    QStringList warehouse;
    for (const QString& f : t.warehouseFields) warehouse << Database::quoteId(f) + QStringLiteral(" = ?5 COLLATE NOCASE");
    const QString sql =
        QStringLiteral("UPDATE %1 SET \"货号\" = ?1 WHERE \"编号\" = ?2 AND \"货号\" = ?3 COLLATE NOCASE"
                       " AND \"单号\" IN (SELECT \"单号\" FROM %2 WHERE \"日期\" >= ?4 AND (%3))")
            .arg(Database::quoteId(t.lines), Database::quoteId(t.header), warehouse.join(QStringLiteral(" OR ")));
    return db().execute(sql, params);
}

}  // namespace

StockError::StockError(Kind kind, const QString& message) : DbError(numberOf(kind), message), kind_(kind) {}

QString stockFailText(const QString& warehouse, const QString& goodsName, const QString& side) {
    return QStringLiteral("更新") + side + QStringLiteral("库房 '") + warehouse + QStringLiteral(" '中的货品 ' ") +
           goodsName + QStringLiteral(" '库存失败");
}

void ReportStockError(const std::exception& e) {
    if (const auto* s = dynamic_cast<const StockError*>(&e)) {
        prompter().msgBox(s->description(), Buttons::OK, Icon::Exclamation);
        return;
    }
    ShowErr(e, false);
}

// ---- Unit conversion -------------------------------------------------------

double ToSanLiangOrThrow(const QString& sBianHao, const QString& sUnit, double dblShu, QString& sSanUnit) {
    // The standing catalogue cursor is left on the goods, as callers expect;
    // the values are read fresh from the table.
    if (g_rsYP && g_rsYP->isOpen()) {
        if (g_rsYP->index() != kGoodsIndex) g_rsYP->setIndex(kGoodsIndex);
        g_rsYP->seek(QStringLiteral("="), {sBianHao});
    }
    return KcPoster().toSanLiang(sBianHao, sUnit, dblShu, sSanUnit);
}

double ToSanLiang(const QString& sBianHao, const QString& sUnit, double dblShu, QString& sSanUnit, bool* ok) {
    double result = 0;
    const bool done = reporting([&] { result = ToSanLiangOrThrow(sBianHao, sUnit, dblShu, sSanUnit); }, false);
    if (ok) *ok = done;
    return done ? result : 0.0;
}

double UnitRatio(const QString& sBianHao, const QString& sUnit) {
    QString loose;
    return KcPoster().toSanLiang(sBianHao, sUnit, 1.0, loose);
}

// ---- Stock look-ups --------------------------------------------------------

bool SeekKc(const QString& sKF, const QString& sBianHao, const QString& sHuoHao) {
    Recordset& kc = standing(g_rsKC);
    if (kc.index() != kStockKeyIndex) kc.setIndex(kStockKeyIndex);
    return kc.seek(QStringLiteral("="), {sKF, sBianHao, sHuoHao});
}

bool FindKc(const QString& sKF, const QString& sBianHao, const QString& sHuoHao) {
    bool found = false;
    if (!reporting([&] { found = SeekKc(sKF, sBianHao, sHuoHao); }, true)) return false;
    if (!found)
        prompter().msgBox(QStringLiteral("没有找到该货号的库存数据！请确认货品编号或货号是否正确！"), Buttons::OK,
                          Icon::Exclamation);
    return found;
}

double GetKcShu(const QString& sKF, const QString& sBianHao, const QString& sUnit) {
    Statement st = db().prepare(QStringLiteral(
        "SELECT \"整量单位\", \"整散比\", (SELECT total(\"数量\") FROM \"FCKC\" WHERE \"库房\" = ?1 AND \"编号\" = ?2)"
        " FROM \"货品名录\" WHERE \"编号\" = ?2"));
    st.bind(1, sKF).bind(2, sBianHao);
    if (!st.next())
        throw StockError(StockError::Kind::GoodsMissing,
                         QStringLiteral("未找到编号为'%1'的货品名录!请查找录入货品编号是否正确。").arg(sBianHao));
    const double sum = RoundQuantity(st.value(2).toDouble());
    return isWholeUnit(st.value(0), sUnit) ? sum / wholeRatio(st.value(1), sBianHao, sUnit) : sum;
}

std::optional<double> GetBatchKcShu(const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                                    const QString& sUnit) {
    QString loose;
    const double ratio = ToSanLiangOrThrow(sBianHao, sUnit, 1.0, loose);
    const QVariant q = db().scalar(
        QStringLiteral("SELECT ifnull(\"数量\", 0) FROM \"FCKC\" WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?"),
        {sKF, sBianHao, sHuoHao});
    if (!q.isValid()) return std::nullopt;
    return RoundQuantity(q.toDouble()) / ratio;
}

// ---- Stock update ----------------------------------------------------------

namespace {

StockError rowMissing(const QString& sBianHao) {
    return StockError(StockError::Kind::RowMissing,
                      QStringLiteral("没有找到") + sBianHao +
                          QStringLiteral("的库存数据！请确认货品编号或货号是否正确！(如果货品货号有误，请点击菜单"
                                         "‘库存’->‘库存货品资料’中，找到此货号的货品，并修改！)"));
}

// A stock row's quantity, read and written by its key fields ?1 to ?3
// (the written value is ?4).
const QString kReadQty = QStringLiteral(
    "SELECT ifnull(\"数量\", 0) FROM \"FCKC\" WHERE \"库房\" = ?1 AND \"编号\" = ?2 AND \"货号\" = ?3");
const QString kWriteQty = QStringLiteral(
    "UPDATE \"FCKC\" SET \"数量\" = ?4 WHERE \"库房\" = ?1 AND \"编号\" = ?2 AND \"货号\" = ?3");

}  // namespace

KcPoster::KcPoster() = default;
KcPoster::~KcPoster() = default;

double KcPoster::toSanLiang(const QString& sBianHao, const QString& sUnit, double dblShu, QString& sSanUnit) {
    if (!goods_)
        goods_ = std::make_unique<Statement>(db().prepare(
            QStringLiteral("SELECT \"整量单位\", \"散量单位\", \"整散比\" FROM \"货品名录\" WHERE \"编号\" = ?")));
    Statement& st = *goods_;
    st.bindText(1, sBianHao);
    if (!st.next()) {
        st.reset();
        throw StockError(StockError::Kind::GoodsMissing, kGoodsMissingText);
    }
    const QVariant whole = st.value(0), loose = st.value(1), ratio = st.value(2);
    st.reset();
    const double result = isWholeUnit(whole, sUnit) ? dblShu * wholeRatio(ratio, sBianHao, sUnit) : dblShu;
    sSanUnit = loose.toString();
    return result;
}

// Applies the quantity to an existing row; false when there is none.
bool KcPoster::applyToRow(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao,
                          double dblShu) {
    // The last guard: no stock row may come to hold inf, NaN or NULL.
    if (!std::isfinite(dblShu))
        throw StockError(StockError::Kind::NotFinite, QStringLiteral("库存数量的变化不是有效的数值，不能更新库存!"));
    // Read, then written rounded, inside the caller's write transaction:
    // no other writer comes between.
    if (!readQty_) readQty_ = std::make_unique<Statement>(db().prepare(kReadQty));
    readQty_->bindText(1, sKF).bindText(2, sBianHao).bindText(3, sHuoHao);
    if (!readQty_->next()) {
        readQty_->reset();
        return false;
    }
    const double old = readQty_->value(0).toDouble();
    readQty_->reset();
    const double q = iMode == kcmode::Add ? old + dblShu : iMode == kcmode::Subtract ? old - dblShu : dblShu;
    if (!writeQty_) writeQty_ = std::make_unique<Statement>(db().prepare(kWriteQty));
    writeQty_->bindText(1, sKF).bindText(2, sBianHao).bindText(3, sHuoHao).bindDouble(4, RoundQuantity(q));
    writeQty_->run();
    return true;
}

// A new stock row from line iRow of the grid, in one INSERT: nothing is
// stored when any value fails.
void KcPoster::createRow(const QString& sKF, const QString& sBianHao, const QString& sHuoHao, DocGrid& grd,
                         const QDate& dDate, int iRow, int iKind, const QString& sSourceKF) {
    // A line that is not in the grid must not post an empty row.
    if (iRow < 1 || iRow >= grd.rows()) throw std::out_of_range("下标越界");
    const auto cell = [&](int c) { return grd.textMatrix(iRow, c); };
    QVariantMap v;
    v["Index"] = sKF + sBianHao + sHuoHao;
    v["库房"] = sKF;
    v["编号"] = sBianHao;
    v["货号"] = sHuoHao;
    v["条码"] = QStringLiteral("Null");
    v["名称"] = cell(2);
    v["规格"] = cell(3);
    // A stock row's quantity and prices are per its 单位, the loose unit; the
    // line's are per the line's unit: quantities times 整散比, prices divided.
    const bool transfer = iKind == kTransferLayout;
    QString sSanUnit;
    const double ratio = toSanLiang(sBianHao, cell(transfer ? 4 : 5), 1.0, sSanUnit);
    const auto perLoose = [&](int c) { return Val(cell(c)) / ratio; };
    if (transfer) {
        v["数量"] = RoundQuantity(Val(cell(5)) * ratio);
        // A moved batch keeps its value: its prices and other facts are the
        // source warehouse's row's, as stored per loose unit. The line shows
        // its prices rounded to "0.000" in its own unit, so they serve only
        // when the source warehouse holds no such row.
        v["进价"] = perLoose(6);
        v["售价"] = perLoose(7);
        static const QStringList copied = {"进价", "售价", "售价2", "零售价", "产地", "效期",
                                           "批文", "生产企业", "分类", "包装规格"};
        QStringList cols;
        for (const QString& c : copied) cols << Database::quoteId(c);
        Statement src = db().prepare(
            QStringLiteral("SELECT %1 FROM \"FCKC\" WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?").arg(cols.join(',')));
        src.bindAll({sSourceKF, sBianHao, sHuoHao});
        if (src.next())
            for (int i = 0; i < copied.size(); ++i) v[copied[i]] = src.value(i);
    } else {
        v["产地"] = cell(4);
        v["数量"] = RoundQuantity(Val(cell(6)) * ratio);
        v["进价"] = perLoose(7);
        v["售价"] = perLoose(9);
        v["售价2"] = perLoose(10);
        v["零售价"] = perLoose(11);
        v["效期"] = expiryValue(cell(13));
        v["批文"] = cell(14);
        v["生产企业"] = cell(15);
        v["分类"] = cell(16);
        v["包装规格"] = cell(17);
    }
    v["单位"] = sSanUnit;
    v["进货日期"] = dateValue(dDate);

    QStringList names, marks;
    QVariantList values;
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        names << Database::quoteId(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    db().execute(QStringLiteral("INSERT INTO \"FCKC\" (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
}

void KcPoster::update(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu,
                      bool bAllowNew, DocGrid& grd, const QDate& dDate, int iRow, int iKind, const QString& sSourceKF) {
    if (applyToRow(iMode, sKF, sBianHao, sHuoHao, dblShu)) return;
    // A row is created only by an addition; a subtraction or a set never creates one.
    if (!bAllowNew || iMode != kcmode::Add) throw rowMissing(sBianHao);
    createRow(sKF, sBianHao, sHuoHao, grd, dDate, iRow, iKind, sSourceKF);
}

void KcPoster::update(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu) {
    if (!applyToRow(iMode, sKF, sBianHao, sHuoHao, dblShu)) throw rowMissing(sBianHao);
}

void UpdateKcOrThrow(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu,
                     bool bAllowNew, DocGrid& grd, const QDate& dDate, int iRow, int iKind, const QString& sSourceKF) {
    KcPoster().update(iMode, sKF, sBianHao, sHuoHao, dblShu, bAllowNew, grd, dDate, iRow, iKind, sSourceKF);
}

void UpdateKcOrThrow(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu) {
    KcPoster().update(iMode, sKF, sBianHao, sHuoHao, dblShu);
}

bool UpdateKc(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu,
              bool bAllowNew, DocGrid& grd, const QDate& dDate, int iRow, int iKind, const QString& sSourceKF) {
    return reporting(
        [&] { UpdateKcOrThrow(iMode, sKF, sBianHao, sHuoHao, dblShu, bAllowNew, grd, dDate, iRow, iKind, sSourceKF); },
        true);
}

bool UpdateKc(int iMode, const QString& sKF, const QString& sBianHao, const QString& sHuoHao, double dblShu) {
    return reporting([&] { UpdateKcOrThrow(iMode, sKF, sBianHao, sHuoHao, dblShu); }, true);
}

// ---- Batch number change ---------------------------------------------------

HuoHaoCounts ChangeHuoHaoOrThrow(const QString& sKF, const QString& sBianHao, const QString& sOldHuoHao,
                                 const QString& sNewHuoHao, const QString& sDate,
                                 const std::function<void()>& storeRow) {
    HuoHaoCounts counts{};
    const bool changed = sNewHuoHao != sOldHuoHao;
    QString fromDate = QStringLiteral("");  // no receipt date: the lines of every date
    if (changed && !sDate.trimmed().isEmpty()) {
        const QDateTime d = fromDbDateTime(sDate);
        if (!d.isValid()) throw DbError(err::Conversion, QStringLiteral("进货日期'%1'不是有效的日期。").arg(sDate));
        fromDate = toDbDate(d.date());
    }
    db();
    g_ws.beginTrans();
    try {
        if (storeRow) storeRow();
        if (changed) {
            const QVariantList params = {sNewHuoHao, sBianHao, sOldHuoHao, fromDate, sKF};
            const auto& tables = batchLineTables();
            for (size_t i = 0; i < tables.size(); ++i) counts[i] = setHuoHao(tables[i], params);
        }
        g_ws.commitTrans();
    } catch (...) {
        try {
            g_ws.rollback();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    return counts;
}

bool ChangeHuoHao(const QString& sKF, const QString& sBianHao, const QString& sOldHuoHao, const QString& sNewHuoHao,
                  const QString& sDate, const std::function<void()>& storeRow) {
    const HuoHaoCounts counts = ChangeHuoHaoOrThrow(sKF, sBianHao, sOldHuoHao, sNewHuoHao, sDate, storeRow);
    if (sNewHuoHao != sOldHuoHao) ShowHuoHaoCounts(counts);
    return true;
}

QString HuoHaoCountText(const HuoHaoCounts& counts) {
    QString text = QStringLiteral("由于更改此货品的货号，因此，为保证此货号货品单据的一致，包含此货品单据的货号已被同步更新！"
                                  "\r----------------");
    const auto& tables = batchLineTables();
    for (size_t i = 0; i < tables.size(); ++i) text += QLatin1Char('\r') + tables[i].label + QString::number(counts[i]);
    return text;
}

void ShowHuoHaoCounts(const HuoHaoCounts& counts) {
    prompter().msgBox(HuoHaoCountText(counts), Buttons::OK, Icon::Exclamation,
                      QStringLiteral("被更改的货品货号记录条数"));
}

namespace {

// The step between neighbouring quantities the stock keeps near q: a
// millionth, or the 15th significant digit where that is coarser (RoundTo
// first takes a value to 15 significant digits).
double keptStep(double q) {
    const double a = std::fabs(q);
    return a == 0 ? 1e-6 : std::max(1e-6, std::pow(10.0, std::floor(std::log10(a)) - 14));
}

}  // namespace

bool KeptExactly(double qty, double factor) {
    const double loose = qty * factor;
    const double kept = RoundQuantity(loose);
    if (loose == kept) return true;
    if (factor == 1 || qty == 0) return false;  // qty is the loose figure itself
    // Both factors are decimals rounded to doubles, and so is their product:
    // a few units in its last place, and never near the stock's own step.
    const double off = std::fabs(loose - kept);
    const double ulp = std::nextafter(std::fabs(loose), HUGE_VAL) - std::fabs(loose);
    const double noise = std::min(4 * ulp, keptStep(kept) / 4);
    if (off <= noise) return true;
    // A quantity in the whole unit as the program shows it, to 15 significant
    // digits, is off its kept loose figure by up to half that 15th digit
    // times factor. Taken only where that digit, times factor, is finer than
    // the stock's own step: then the text stands for one kept figure alone.
    const double shownStep = std::pow(10.0, std::floor(std::log10(std::fabs(qty))) - 14) * factor;
    return shownStep < keptStep(kept) && off <= shownStep / 2 + noise;
}

}  // namespace jxc
