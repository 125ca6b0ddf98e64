/*
 * Describes the transfer document and supplies the steps in which it differs from DocModel.
 * checkChain refuses a transfer into its own source, postLines writes the lines and then moves the
 * stock, and takeOffStored gives a stored transfer back. The stock movements themselves are left
 * to postTransfer and takeOffTransfer.
 */
#include "documents/warehouse/fCHkctbModel.h"

#include "data/GridCheck.h"
#include "documents/issue/IssueConfigs.h"
#include "platform/Prompter.h"

namespace jxc {

namespace {

DocConfig makeTransferConfig() {
    DocConfig c;
    c.windowClass = QStringLiteral("fCHkctb");
    c.caption = QStringLiteral("库存调拨");
    c.title = QStringLiteral(" 库 存 调 拨 单 ");
    c.sizeTwips = QSize(12000, 9000);
    c.right = QStringLiteral("调拨单");
    c.headerTable = QStringLiteral("库存调拨");
    c.lineTable = QStringLiteral("调拨货品");
    c.prefix = QStringLiteral("DB");
    using R = HeaderRole;
    // The target warehouse has the Extra role, so the steps below read it by its box name, whereas
    // the source is found by its role.
    c.header = {headerBox(u"txtDanHao", u"单号", u"单 号", R::Number, true),
                headerBox(u"dtpDate", u"日期", u"日 期", R::Date),
                headerBox(u"cboKF", u"源库房", u"源库房", R::Warehouse, true),
                headerBox(u"cboMuBiao", u"目标库房", u"目标库房", R::Extra, true),
                headerBox(u"txtYaoPingKaiJi", u"货品会计", u"货品会计:", R::Signature, false, true),
                headerBox(u"txtCangGuanYuan", u"仓管员", u"仓管员:", R::Signature, false, true),
                headerBox(u"txtJueShouRen", u"接收人", u"接收人:", R::Signature),
                headerBox(u"txtBeiZhu", u"备注", u"备 注:", R::Remark)};
    c.gridTag = QStringLiteral("DiaoBo");
    c.gridKind = GridKind::Issue;
    c.formatString = QStringLiteral(
        "^|^  编码  |^      名   称     |^   规 格  |^ 单位 |^ 数量 |^  进价   |^  售价  |^ 进价合计 |^ 售价合计 |^ 进销差价|^ 货号  "
        ";序号|1|2|3");
    c.columns = lineColumns(QStringLiteral("调拨数量"), true);
    c.colUnit = tbcol::Unit;
    c.colQty = tbcol::Qty;
    c.colInPrice = tbcol::InPrice;
    c.colOutPrice = tbcol::OutPrice;
    c.colBatch = tbcol::Batch;
    c.commands = defaultCommandTexts();
    c.commands[size_t(DocCommand::Find)].tooltip = QStringLiteral("按一定的条件在所有调拔单资料中查找合条件的记录");
    c.commands[size_t(DocCommand::All)].tooltip = QStringLiteral("加载所有调拨单全部单据，点‘状态’按扭可以逐条记录浏览");
    // The stock-take copies this flag and the two fields below without overriding them.
    c.reversal = true;
    c.reversalFailText = QStringLiteral("由于货号货品的库存数据已删除，此单不能作废！");
    c.reversalFailIcon = Icon::Exclamation;
    c.listTitle = QStringLiteral("库存调拨");
    c.detailTitle = QStringLiteral("库存调拨明细表");
    c.incompleteNotice = QStringLiteral("该调拨单数据不完整!");
    c.storedTotalsFormat = QStringLiteral("0.0");
    c.printSection = QStringLiteral("PrintDiaoBo");
    c.printTitle = QStringLiteral("库存调拨单");
    c.layoutCode1 = 30;
    c.layoutCode2 = 31;
    return c;
}

}  // namespace

const DocConfig& transferConfig() {
    static const DocConfig c = makeTransferConfig();
    return c;
}

fCHkctbModel::fCHkctbModel() : DocModel(transferConfig()) {}

MoneySums fCHkctbModel::lineSums(bool) { return DocModel::lineSums(true); }

bool fCHkctbModel::checkChain() {
    // Codes are compared as the stock rows compare them, without letter case.
    if (roleText(HeaderRole::Warehouse).compare(text(QStringLiteral("cboMuBiao")), Qt::CaseInsensitive) == 0) {
        // Reached also when the two differ in letter case only, such as ck01 and CK01; the focus
        // then goes to the target, not the source.
        prompter().msgBox(QStringLiteral("源库房不能与目标库房相同！"), Buttons::OK, Icon::Exclamation);
        field(QStringLiteral("cboMuBiao")).setFocus();
        return false;
    }
    return true;
}

// The lines can be written first because nothing read while posting goes back into them, unlike
// the stock-take, whose lines need the book stock.
void fCHkctbModel::postLines(SaveContext& ctx) {
    writeLineRows(ctx);
    fault("stock");
    // A document without a date is posted under today's.
    postTransfer(grid(), roleText(HeaderRole::Warehouse), text(QStringLiteral("cboMuBiao")),
                 date() == emptyDate() ? todayDate() : date(), [this](int r, int c) { return cellNumber(r, c); },
                 [this](int r, int c) -> std::optional<double> {
                     // Per loose unit, from the figure typed in its own unit.
                     const std::optional<TypedPrice> p = typedPrice(r, c);
                     // Without a typed price the result is no value rather than 0, which would
                     // read as a real price.
                     if (!p) return std::nullopt;
                     // A price of 120 typed for a box of 12 loose units becomes 10.
                     return p->value / UnitRatio(cell(r, tbcol::Code), p->unit);
                 });
}

void fCHkctbModel::takeOffStored(SaveContext& ctx, const StoredDoc& stored) {
    try {
        // Both warehouses come from the stored header, since the boxes may already show others
        // during an edit. Only LineStockError is turned into a take-off failure; other exceptions
        // pass through.
        takeOffTransfer(stored.header.value(QStringLiteral("源库房")).toString(),
                        stored.header.value(QStringLiteral("目标库房")).toString(), stored.lines);
    } catch (const LineStockError& e) {
        rethrowTakeOff(e, ctx, e.failText());
    }
}

}  // namespace jxc
