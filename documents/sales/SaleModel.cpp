/*
 * Describes the sale to the document template and supplies the steps particular to it. The base
 * class works on lines.whole(), so sale cells and cost cells reach it as one row of 19 columns.
 * CheckSale has to pass before a save, because its line check also fills iRows, which headerRow
 * stores as the line count. postLines then writes the lines, takes their stock and charges the
 * customer; takeOffStored does the reverse from the stored document.
 */
#include "documents/sales/SaleModel.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/StockLedger.h"
#include "documents/sales/SaleChecks.h"
#include "platform/Database.h"
#include "platform/Prompter.h"

namespace jxc {

namespace {

DocConfig makeSaleConfig() {
    DocConfig c;
    c.windowClass = QStringLiteral("fCHSalePX");
    c.caption = QStringLiteral("货品销售");
    c.title = QStringLiteral(" 货 品 销 售 单 ");
    c.sizeTwips = QSize(12000, 9000);
    c.right = QStringLiteral("销售单");
    c.headerTable = QStringLiteral("货品销售");
    c.lineTable = QStringLiteral("销售货品");
    c.prefix = QStringLiteral("XS");
    // The first flag marks a box as required, which CheckSale tests; the second makes the
    // operator's name the default of a signature.
    c.header = {headerBox(u"txtDanHao", u"单号", u"单号", HeaderRole::Number, true),
                headerBox(u"dtpDate", u"日期", u"日期", HeaderRole::Date),
                headerBox(u"cboKF", u"库房", u"提货库房", HeaderRole::Warehouse, true),
                headerBox(u"cboKeHu", u"客户", u"客户", HeaderRole::Party, true),
                headerBox(u"txtYaoPingKaiJi", u"制单人", u"制单人:", HeaderRole::Signature, false, true),
                headerBox(u"txtCangGuanYuan", u"发货人", u"发货人:", HeaderRole::Signature, false, true),
                headerBox(u"txtQingLingRen", u"签收人", u"签收人:", HeaderRole::Signature),
                headerBox(u"txtBeiZhu", u"备注", u"备 注:", HeaderRole::Remark),
                headerBox(u"txtJiaoLai", u"", u"交来:", HeaderRole::Extra),
                headerBox(u"txtZhaoShu", u"", u"找赎:", HeaderRole::Extra)};
    c.gridTag = QStringLiteral("Sale");
    c.formatString = SaleLines::formatString();
    using E = CellEditor;
    using F = CellForm;
    // The order has to follow salecol and then InPrice, InTotal and Margin, because the col...
    // settings below and the whole-line view address these columns by index.
    c.columns = {docColumn(u"序号", u"", E::None, F::Text),           docColumn(u"编码", u"编号", E::Code, F::Text),
                 docColumn(u"名称", u"名称", E::Name, F::Text),        docColumn(u"规格", u"规格", E::None, F::Text),
                 docColumn(u"产地", u"产地", E::None, F::Text),        docColumn(u"单位", u"单位", E::None, F::Text),
                 docColumn(u"数量", u"数量", E::Number, F::Quantity),  docColumn(u"单价", u"单价", E::Number, F::Price),
                 docColumn(u"金额", u"金额", E::None, F::Price),       docColumn(u"货号", u"货号", E::Text, F::Text),
                 docColumn(u"效期", u"效期", E::None, F::Expiry),      docColumn(u"批文", u"批文", E::None, F::Text),
                 docColumn(u"零售价", u"零售价", E::None, F::Money),   docColumn(u"生产企业", u"生产企业", E::None, F::Text),
                 docColumn(u"分类", u"分类", E::None, F::Text),        docColumn(u"包装", u"包装规格", E::None, F::Text),
                 // The cost grid's cells of the line.
                 docColumn(u"进价", u"进价", E::None, F::Quantity),    docColumn(u"进价合计", u"进价合计", E::None, F::Money),
                 docColumn(u"差价合计", u"进销差价", E::None, F::Money)};
    c.colUnit = salecol::Unit;
    c.colQty = salecol::Qty;
    // 19 - 3 = 16, the column that the whole-line view maps to InPrice.
    c.colInPrice = SaleLines::kWholeCols - 3;
    c.colOutPrice = salecol::Price;
    c.colBatch = salecol::Batch;
    c.commands = defaultCommandTexts();
    c.commands[size_t(DocCommand::Find)].tooltip = QStringLiteral("按一定的条件在所有销售单资料中查找合条件的记录");
    c.commands[size_t(DocCommand::All)].tooltip =
        QStringLiteral("加载所有销售单全部单据，点‘状态’按扭可以逐条记录浏览");
    c.reversal = true;
    c.reversalFailText = QStringLiteral("由于找不到货号货品的库存数据，此单不能作废！不能返回销售前状态!");
    c.reversalFailIcon = Icon::Critical;
    c.takeOffLineFields = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"),
                           QStringLiteral("货号")};
    c.listTitle = QStringLiteral("货品销售");
    c.detailTitle = QStringLiteral("销售货品明细表");
    c.incompleteNotice = QStringLiteral("该销售单数据不完整!");
    c.printSection = QStringLiteral("PrintSaleDan");
    c.printTitle = QStringLiteral("货品销售单");
    c.layoutCode1 = 10;
    c.layoutCode2 = 11;
    return c;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the base class and the window
// openers can refer to the same object.
const DocConfig& saleConfig() {
    static const DocConfig c = makeSaleConfig();
    return c;
}

// The base class is constructed before the member lines, so the grid can be handed over only here
// in the body. At least 2 rows are kept: the captions and one line to type in.
SaleModel::SaleModel() : DocModel(saleConfig()) {
    lines.setRows(std::max(iGridRows, 2));
    setGrid(&lines.whole());
}

// The cells are recalculated first, because the sums are read from their texts. Row 0 holds
// captions and is left out.
MoneySums SaleModel::lineSums(bool filledOnly) {
    lines.CalcMoney();
    MoneySums sums;
    for (int r = 1; r < lines.rows(); ++r) {
        if (filledOnly && !isFilled(r)) continue;
        sums.add(r, Val(lines.cost(r, costcol::InTotal)), Val(lines.cell(r, salecol::Amount)));
    }
    return sums;
}

bool SaleModel::FindYaoPingZiLiao(bool bAsk) {
    // The recalculation is passed as a callback so that it runs after the look-up has filled the
    // line; the result tells whether a stock row was found.
    return LookUpSaleLine(lines, roleText(HeaderRole::Warehouse), bAsk, onTip, [this] { CalcMoney(); });
}

void SaleModel::ClearTag() {
    // These are the boxes CheckSale hands to ConfirmOnce. A further signature in the configuration
    // needs its name here too, or its mark outlasts the clearing.
    for (const char* c : {"txtYaoPingKaiJi", "txtCangGuanYuan", "txtQingLingRen", "txtJiaoLai"})
        field(QString::fromUtf8(c)).setTag({});
}

// The tests run from header to lines to confirmations, and the first failure ends the check, so
// nobody is asked to confirm a sale that is still incomplete. An exception is reported and counts
// as a failed check.
bool SaleModel::CheckSale() {
    try {
        // An empty date is replaced by today's instead of being refused.
        if (date() == emptyDate()) setDate(todayDate());
        for (const HeaderBox& b : cfg_.header)
            if (b.required && CheckEmpty(field(b.control))) return false;
        switch (CheckSaleGrid(lines, iRows)) {
        case SaleGridCheck::Stopped:
            if (onGridCheckFailed) onGridCheckFailed();
            return false;
        case SaleGridCheck::NoLines:
            if (onNoLines) onNoLines();
            return false;
        case SaleGridCheck::Passed: break;
        }
        // A true result of ConfirmOnce stops the save. Signatures are left alone when a stored
        // sale is edited.
        if (mode() == DocMode::Adding)
            for (const HeaderBox& b : cfg_.header)
                if (b.role == HeaderRole::Signature &&
                    ConfirmOnce(field(b.control), b.defaultOperator ? sCzyName : QString()))
                    return false;
        // This test does not depend on the mode of the document, so it applies to edited retail
        // sales as well.
        if (retail && ConfirmOnce(field(QStringLiteral("txtJiaoLai")), totalText(1))) return false;
        return true;
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
}

QVariantMap SaleModel::headerRow(const SaveContext& ctx) const {
    QVariantMap row = DocModel::headerRow(ctx);
    row.insert(QStringLiteral("行数"), iRows);
    return row;
}

void SaleModel::completeLine(int row, LineRow& line) const {
    // The line total is taken from the amount cell, not multiplied again, so the stored figure
    // agrees with the one on screen.
    line.set(QStringLiteral("售价合计"), cellNumber(row, salecol::Amount));
}

QString SaleModel::customerMissingText(const QString& name) {
    return "找不到销售客户 '" + name + "'不能更新应收金额！ ";
}

void SaleModel::EditGYS(SaveContext& ctx, bool bAdd, const QString& sName, double dblValue) {
    ctx.model.fault("party");
    // The sign is turned here: a sale of 120 adds 120 to the customer, and taking it off adds
    // -120. When no row changes, the save goes on with a notice.
    const int changed = ctx.addToRunningAmount(QStringLiteral("分销客户"), sName, bAdd ? -dblValue : dblValue);
    if (changed == 0) ctx.notices << customerMissingText(sName);
}

// Rows without a goods code are skipped. The quantity is converted from the line's unit before the
// row is written, and the converted figure is what leaves the batch's stock. The customer is
// charged once, after the loop, with the shown total.
void SaleModel::postLines(SaveContext& ctx) {
    const QString kf = roleText(HeaderRole::Warehouse);
    for (int r = 1; r < lines.rows(); ++r) {
        if (!isFilled(r)) continue;
        const QString code = lines.cell(r, salecol::Code);
        QString loose;
        // A goods item missing from the catalogue fails the save here.
        const double q = ctx.stock().toSanLiang(code, lines.cell(r, salecol::Unit), cellNumber(r, salecol::Qty), loose);
        writeLineRow(ctx, r);
        fault("stock");
        ctx.stock().update(kcmode::Subtract, kf, code, lines.cell(r, salecol::Batch), q);
    }
    EditGYS(ctx, false, roleText(HeaderRole::Party), shownTotal(1));
}

// Customer and amount come from the stored header, not from the boxes, which may have been edited
// since. If a sale of 200 to one customer becomes 150 for another, the first loses 200 here and
// postLines charges the second 150. Quantities go through the same unit conversion as in
// postLines, so stock returns in the measure it was taken in.
void SaleModel::takeOffStored(SaveContext& ctx, const StoredDoc& stored) {
    giveBackLines(ctx, stored, kcmode::Add, [&](const QString& code, const QString& unit, double qty) {
        QString loose;
        return ctx.stock().toSanLiang(code, unit, qty, loose);
    });
    EditGYS(ctx, true, stored.header.value(QStringLiteral("客户")).toString(),
            stored.header.value(QStringLiteral("售价合计")).toDouble());
}

}  // namespace jxc
