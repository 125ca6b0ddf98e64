/*
 * Carries a goods receipt from its grid lines to the catalogue, the stock and the supplier's
 * running amount. Before the transaction beforeTransaction asks whether changed prices should
 * become catalogue defaults; postLines then writes the agreed prices, the lines and the stock
 * additions and books the total to the supplier. takeOffStored takes the stock and the supplier
 * amount of a stored receipt off again. The steps share facts_, the catalogue rows already read,
 * and priceWrites_, the agreed prices; beforeTransaction empties both, so it has to run before
 * postLines.
 */
#include "documents/purchasing/fCHyprkModel.h"

#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/GridCheck.h"
#include "data/StockLedger.h"
#include "platform/Database.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

namespace jxc {

const QString fCHyprkModel::kNewSupplierItem = QStringLiteral("<新增供应商>");
// Batch cells are compared with this single space untrimmed, so an empty cell does not count as
// goods without batch number.
const QString fCHyprkModel::kNoBatch = QStringLiteral(" ");
const QDate fCHyprkModel::kNoBatchExpiry = QDate(2050, 1, 1);

namespace {

DocConfig makeReceiptConfig() {
    DocConfig c;
    c.windowClass = QStringLiteral("fCHyprk");
    c.caption = QStringLiteral("货品入库");
    c.title = QStringLiteral(" 货 品 入 库 单 ");
    c.sizeTwips = QSize(12000, 7860);
    c.right = QStringLiteral("入库单");
    c.headerTable = QStringLiteral("入库资料");
    c.lineTable = QStringLiteral("入库货品");
    c.prefix = QStringLiteral("RK");
    c.header = {headerBox(u"txtDanHao", u"单号", u"单 号", HeaderRole::Number, true),
                headerBox(u"dtpDate", u"日期", u"日 期", HeaderRole::Date),
                headerBox(u"cboKF", u"库房", u"入库库房", HeaderRole::Warehouse, true),
                headerBox(u"cboGHS", u"供货商", u"供货商", HeaderRole::Party, true),
                headerBox(u"txtYaoPingKaiJi", u"货品会计", u"货品会计:", HeaderRole::Signature, false, true),
                headerBox(u"txtCangGuanYuan", u"仓管员", u"仓管员:", HeaderRole::Signature, false, true),
                headerBox(u"txtCaiGouYuan", u"采购员", u"采购员:", HeaderRole::Signature),
                headerBox(u"txtBeiZhu", u"备注", u"备 注:", HeaderRole::Remark)};
    c.gridTag = QStringLiteral("RuKu");
    c.gridKind = 2;
    c.formatString = QStringLiteral(
        "^|^ 编码 |^  名  称   |^ 规 格  |^  产地  |^ 单位 |^ 数量 |^  进价 |^ 金额 |^  售价 |^ 售价2 |^零售价 "
        "|^  货号  |^  效期 |^   批文 |^  生产企业|^ 分类|包装规格;序号|1|2|3");
    using E = CellEditor;
    using F = CellForm;
    // The entries stand in grid order, so an entry's index is its rk constant: 货号 is entry 12 and
    // rk::Batch is 12. The titles in formatString follow the same order, and a new column has to
    // go into all three places. The second text is the table field, which can differ from the
    // title: 金额 is stored as 进价合计.
    c.columns = {docColumn(u"序号", u"", E::None, F::Text),          docColumn(u"编码", u"编号", E::Code, F::Text),
                 docColumn(u"名称", u"名称", E::Name, F::Text),       docColumn(u"规格", u"规格", E::Text, F::Text),
                 docColumn(u"产地", u"产地", E::None, F::Text),       docColumn(u"单位", u"单位", E::Unit, F::Text),
                 docColumn(u"数量", u"数量", E::Number, F::Quantity), docColumn(u"进价", u"进价", E::Number, F::Price),
                 docColumn(u"金额", u"进价合计", E::None, F::Money),  docColumn(u"售价", u"售价", E::Number, F::Price),
                 docColumn(u"售价2", u"售价2", E::Number, F::Price),  docColumn(u"零售价", u"零售价", E::Number, F::Money),
                 docColumn(u"货号", u"货号", E::Text, F::Text),       docColumn(u"效期", u"效期", E::Text, F::Expiry),
                 docColumn(u"批文", u"批文", E::Text, F::Text),       docColumn(u"生产企业", u"生产企业", E::Text, F::Text),
                 docColumn(u"分类", u"分类", E::None, F::Text),       docColumn(u"包装规格", u"包装规格", E::Text, F::Text)};
    c.colUnit = rk::Unit;
    c.colQty = rk::Qty;
    c.colInPrice = rk::InPrice;
    c.colOutPrice = rk::OutPrice;
    c.extraUnitPrices = {rk::OutPrice2, rk::Retail};
    c.colBatch = rk::Batch;
    c.commands = defaultCommandTexts();
    c.reversal = true;
    c.reversalFailText = QStringLiteral("由于货号货品的库存数据已删除，此单不能作废！");
    c.reversalFailIcon = Icon::Exclamation;
    c.takeOffLineFields = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"),
                           QStringLiteral("货号")};
    c.listTitle = QStringLiteral("入库资料");
    c.detailTitle = QStringLiteral("入库货品明细表");
    c.incompleteNotice = QStringLiteral("该入库单数据不完整!");
    c.printSection = QStringLiteral("PrintRuKuDan");
    c.printTitle = QStringLiteral("货品入库单");
    c.layoutCode1 = 1;
    c.layoutCode2 = 2;
    return c;
}

const QString kSupplierNotFound = QStringLiteral("找不到供应商 '%1'不能更新供应商应付金额！ ");

// Prices are compared as the grid shows them: three decimals per line unit.
bool samePrice(double catalogueLoose, double ratio, double linePrice) {
    // Rounding hides the remainder of a divided price: 0.416667 per loose unit times 24 is
    // 10.000008, which shows as 10.000 and so equals a line price of 10.
    if (catalogueLoose * ratio == linePrice) return true;
    const QString f = QStringLiteral("0.000");
    return Format(catalogueLoose * ratio, f) == Format(linePrice, f);
}

}  // namespace

const DocConfig& receiptConfig() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const DocConfig c = makeReceiptConfig();
    return c;
}

fCHyprkModel::fCHyprkModel() : DocModel(receiptConfig()) {}

// While the party box shows the <新增供应商> entry, the focus goes back to it and the check fails,
// because that text is a list entry and not the name of a supplier.
bool fCHyprkModel::checkChain() {
    if (roleText(HeaderRole::Party) == kNewSupplierItem) {
        field(cfg_.box(HeaderRole::Party)->control).setFocus();
        return false;
    }
    return true;
}

// Copies the current row of g_rsYP into line r, so the caller must have that recordset loaded and
// placed on the goods. Two rules apply to the plain cells: setIfEmpty keeps what the line already
// holds, while setIfValue overwrites it unless the catalogue field is null.
void fCHyprkModel::fillFromGoods(int r) {
    DocGrid& g = grid();
    const Recordset& yp = *g_rsYP;
    auto setIfEmpty = [&](int c, const QString& t) {
        if (g.textMatrix(r, c).isEmpty()) g.setTextMatrix(r, c, t);
    };
    auto setIfValue = [&](int c, const char* name) {
        const QVariant v = yp.value(QString::fromUtf8(name));
        if (!v.isNull()) g.setTextMatrix(r, c, v.toString());
    };
    setIfValue(rk::Origin, "产地");
    setIfEmpty(rk::Unit, yp.text(QStringLiteral("整量单位")));
    lookUpPrice(r, rk::InPrice, yp.number(QStringLiteral("进价")), true);
    // Reckoned after 进价 is looked up, since it multiplies the cell just filled. The format is
    // empty here, whereas lineAmounts uses "0.00".
    g.setTextMatrix(r, rk::Amount, Format(cellNumber(r, rk::InPrice) * cellNumber(r, rk::Qty), QString()));
    lookUpPrice(r, rk::OutPrice, yp.number(QStringLiteral("售价")), true);
    lookUpPrice(r, rk::OutPrice2, yp.number(QStringLiteral("售价2")), true);
    lookUpPrice(r, rk::Retail, yp.number(QStringLiteral("零售价")), true);
    setIfValue(rk::Approval, "批文");
    setIfValue(rk::Maker, "生产企业");
    // A goods outside every category (the goods window's first proposal on an
    // empty file) gets an empty 分类, not a message on every look-up.
    g.setTextMatrix(r, rk::Category, goodsCategoryName(yp.text(QStringLiteral("编号"))));
}

void fCHyprkModel::lineAmounts(int r) {
    grid().setTextMatrix(r, rk::Amount, Format(cellNumber(r, rk::Qty) * cellNumber(r, rk::InPrice), QStringLiteral("0.00")));
}

void fCHyprkModel::completeLine(int row, LineRow& line) const {
    // The line's numbers as the columns wrote them (cellNumber), each amount
    // rounded as the totals round it (the save has checked its range).
    const double q = line.value(QStringLiteral("数量")).toDouble();
    const double in = Currency::fromDoubleEven(line.value(QStringLiteral("进价")).toDouble() * q).toDouble();
    const double out = Currency::fromDoubleEven(line.value(QStringLiteral("售价")).toDouble() * q).toDouble();
    line.set(QStringLiteral("进价合计"), in);
    line.set(QStringLiteral("售价合计"), out);
    // The margin comes from the two rounded amounts, so the three stored figures agree with one
    // another. For 3 pieces bought at 2.5 and sold at 4 they are 7.5, 12 and 4.5.
    line.set(QStringLiteral("进销差价"), out - in);
    // Only a line with the no-batch mark and no expiry gets the fixed date; an expiry that was
    // entered stays, and a numbered batch without one keeps null.
    if (grid().textMatrix(row, rk::Batch) == kNoBatch && line.value(QStringLiteral("效期")).isNull())
        line.set(QStringLiteral("效期"), toDbDate(kNoBatchExpiry));
}

// Returns the cached row or reads it once. The pointer leads into facts_, and a later insert or
// clear can invalidate it, so use it before asking for another code. An unknown code gives null
// and is not cached, so it is queried again next time.
const fCHyprkModel::GoodsFacts* fCHyprkModel::facts(Database& db, const QString& code) {
    auto it = facts_.constFind(code);
    if (it != facts_.constEnd()) return &it.value();
    Statement st = db.prepare(QStringLiteral(
        "SELECT \"名称\", \"整量单位\", \"散量单位\", \"整散比\", \"进价\", \"售价\" FROM \"货品名录\" WHERE \"编号\" = ?"));
    st.bind(1, code);
    if (!st.next()) return nullptr;
    return &facts_.insert(code, {st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3),
                                 st.value(4), st.value(5)})
                .value();
}

// A known item in a unit other than its whole unit is taken as loose already and returned
// unchanged. In the whole unit the quantity is multiplied by the ratio: 3 with a ratio of 24 gives
// 72. An unknown item, or a whole unit whose ratio is null, zero or negative, goes on to the
// ledger call at the end.
double fCHyprkModel::looseQuantity(Database& db, const QString& code, const QString& unit, double qty) {
    const GoodsFacts* g = facts(db, code);
    if (!g || g->whole != unit) {
        if (g) return qty;
    } else if (g->ratio.toDouble() > 0) {
        return qty * g->ratio.toDouble();
    }
    QString loose;
    return ToSanLiangOrThrow(code, unit, qty, loose);  // throws the ledger's own failure
}

// Puts the price questions before the transaction, so that it does not wait for an answer, and
// only records what was agreed. The result is true whatever the operator answers: a "no" keeps the
// catalogue price and does not stop the save.
bool fCHyprkModel::beforeTransaction(bool) {
    // Answers left from an earlier save that did not go through must not be written with this one.
    priceWrites_.clear();
    facts_.clear();
    // Prices as the questions leave them, so that a goods on two lines is
    // compared the second time with the first answer.
    QMap<QString, QMap<QString, double>> current;
    const DocGrid& g = grid();
    for (int r = 1; r < g.rows(); ++r) {
        if (!isFilled(r)) continue;
        const QString code = g.textMatrix(r, rk::Code);
        const GoodsFacts* goods = facts(*g_db, code);
        if (!goods) continue;
        // Catalogue prices are per loose unit, so this factor brings them to the line's unit: 1
        // for the loose unit, otherwise the 整散比. A factor of zero is skipped, as the new price is
        // divided by it below.
        const double ratio = g.textMatrix(r, rk::Unit) == goods->loose ? 1.0 : double(float(goods->ratio.toDouble()));
        if (ratio == 0) continue;
        struct Ask {
            const char* field;
            const QVariant& stored;
            int col;
            const char* question;
        };
        // The entries hold references into the cached facts, so facts_ must not change while this
        // loop runs.
        for (const Ask& a : {Ask{"进价", goods->in, rk::InPrice, "入库进价已改变，是否更改货品'%1'的缺省入库进价?"},
                             Ask{"售价", goods->out, rk::OutPrice, "销售出库价格已改变，是否更改货品'%1'的缺省销售价格?"}}) {
            const QString f = QString::fromUtf8(a.field);
            // With the same goods on two lines at 12, a "yes" on the first makes the second
            // compare equal and ask nothing. A "no" leaves current as it was, so the second line
            // asks again.
            const QVariant stored = current.value(code).contains(f) ? QVariant(current[code][f]) : a.stored;
            // A catalogue item without a stored price raises no question, so its price stays null.
            if (stored.isNull()) continue;
            const double price = cellNumber(r, a.col);
            if (samePrice(stored.toDouble(), ratio, price)) continue;
            if (prompter().msgBox(QString::fromUtf8(a.question).arg(goods->name), Buttons::YesNo, Icon::Question) ==
                Answer::Yes) {
                // Turned back to the loose unit, as the catalogue keeps it: 12 for a whole unit
                // with a ratio of 24 becomes 0.5.
                current[code][f] = price / ratio;
                priceWrites_[code][f] = price / ratio;
            }
        }
    }
    // The facts read here serve the transaction that follows at once (a goods
    // item deleted in between still fails it: its line row refers to it).
    return true;
}

void fCHyprkModel::EditGYS(SaveContext& ctx, bool bAdd, const QString& sGYS, double dblValue) {
    ctx.model.fault("party");
    // Taking off is the same booking with the sign turned. If no supplier row was changed, the
    // operator gets a notice but nothing is thrown, so the save goes on.
    const int changed = ctx.addToRunningAmount(QStringLiteral("供货单位"), sGYS, bAdd ? dblValue : -dblValue);
    if (changed == 0) ctx.notices << kSupplierNotFound.arg(sGYS);
}

// Runs inside the save's transaction. For each filled line the quantity is converted first, then
// the line row is written, then the stock is raised; the supplier is booked once at the end with
// the total.
void fCHyprkModel::postLines(SaveContext& ctx) {
    // A column name cannot be a bound parameter, so it is quoted into the statement, while value
    // and code are bound. The names come from the two questions in beforeTransaction.
    for (auto it = priceWrites_.begin(); it != priceWrites_.end(); ++it)
        for (auto f = it.value().begin(); f != it.value().end(); ++f)
            ctx.db.execute(QStringLiteral("UPDATE \"货品名录\" SET %1 = ? WHERE \"编号\" = ?").arg(Database::quoteId(f.key())),
                           {f.value(), it.key()});
    const DocGrid& g = grid();
    const QString kf = roleText(HeaderRole::Warehouse);
    // The day goes to the ledger with a new batch row; a receipt without a date uses today.
    const QDate day = date() == emptyDate() ? todayDate() : date();
    for (int r = 1; r < g.rows(); ++r) {
        if (!isFilled(r)) continue;
        const QString code = g.textMatrix(r, rk::Code);
        const QString batch = g.textMatrix(r, rk::Batch);
        // A goods item missing from the catalogue fails the save here.
        const double q = looseQuantity(ctx.db, code, g.textMatrix(r, rk::Unit), cellNumber(r, rk::Qty));
        writeLineRow(ctx, r);
        fault("stock");
        try {
            // The plain addition is tried first and succeeds when the batch already has a stock
            // row. Only the ledger's RowMissing leads to creating one; other stock errors are
            // thrown on and fail the save.
            ctx.stock().update(kcmode::Add, kf, code, batch, q);
        } catch (const StockError& e) {
            if (e.kind() != StockError::Kind::RowMissing) throw;
            // A new batch row is made from this one line (the expiry of goods
            // without batch number filled in).
            // The quantity and prices the line keeps; the ledger brings the prices to the loose unit.
            MemoryGrid one = lineGrid(g, r, {rk::Qty, rk::InPrice, rk::OutPrice, rk::OutPrice2, rk::Retail},
                                      [this](int row, int c) { return cellNumber(row, c); });
            // lineGrid copies the single line to row 1 of its own grid, so the expiry is read and
            // set there, not at r. The receipt's grid keeps its empty cell.
            if (batch == kNoBatch && one.textMatrix(1, rk::Expiry).trimmed().isEmpty())
                one.setTextMatrix(1, rk::Expiry, kNoBatchExpiry.toString(Qt::ISODate));
            // The second call adds the quantity and may create the row. An error here leaves the
            // handler and fails the save.
            ctx.stock().update(kcmode::Add, kf, code, batch, q, true, one, day, 1, 0);
        }
    }
    // The amount booked has to match the 进价合计 stored in the header, because takeOffStored later
    // takes that figure off; a difference would stay on the supplier's running amount.
    EditGYS(ctx, true, roleText(HeaderRole::Party), shownTotal(0));
}

// Works from the stored document, not from the window: lines, supplier and amount are the saved
// ones, so after a change of supplier the former one is relieved. The stored quantities pass
// through looseQuantity just as in posting, so that both directions reckon in loose units.
// Catalogue prices changed by the earlier save are not put back.
void fCHyprkModel::takeOffStored(SaveContext& ctx, const StoredDoc& stored) {
    if (ctx.reversing) facts_.clear();  // no questions came first: read afresh
    giveBackLines(ctx, stored, kcmode::Subtract, [&](const QString& code, const QString& unit, double qty) {
        return looseQuantity(ctx.db, code, unit, qty);
    });
    EditGYS(ctx, false, stored.header.value(QStringLiteral("供货商")).toString(),
            stored.header.value(QStringLiteral("进价合计")).toDouble());
}

}  // namespace jxc
