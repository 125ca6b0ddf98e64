/*
 * Builds the settings that turn the common stock-document template into a loss document or a
 * requisition. issueBase and issueHeader hold what the two share, and each public function then
 * fills in its tables, number prefix, texts and print codes. lineColumns also serves documents
 * outside this pair. The settings refer to one another by column index and control name, so the
 * column table, heading string and header boxes have to change together.
 */
#include "documents/issue/IssueConfigs.h"

#include "platform/Prompter.h"

namespace jxc {

// The position in this list is the grid column, and other code relies on it: BatchDocModel reads
// the goods code from column 1. Inserting a column in the middle would shift such indexes.
QList<DocColumn> lineColumns(const QString& qtyField, bool withBatch) {
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    // These eleven entries take indexes 0 to 10. An empty field name, as for 序号, means the column
    // names no stored field.
    QList<DocColumn> c = {
        {s(u"序号"), {}, CellEditor::None, CellForm::Text},
        {s(u"编码"), s(u"编号"), CellEditor::Code, CellForm::Text},
        {s(u"名称"), s(u"名称"), CellEditor::Name, CellForm::Text},
        {s(u"规格"), s(u"规格"), CellEditor::None, CellForm::Text},
        {s(u"单位"), s(u"单位"), CellEditor::Unit, CellForm::Text},
        {s(u"数量"), qtyField, CellEditor::Number, CellForm::Quantity},
        {s(u"进价"), s(u"进价"), CellEditor::Number, CellForm::Price},
        {s(u"售价"), s(u"售价"), CellEditor::Number, CellForm::Price},
        {s(u"进价合计"), s(u"进价合计"), CellEditor::None, CellForm::Money},
        {s(u"售价合计"), s(u"售价合计"), CellEditor::None, CellForm::Money},
        {s(u"进销差价"), s(u"进销差价"), CellEditor::None, CellForm::Money},
    };
    // A batch number is text: every key goes into it.
    if (withBatch) c.append({s(u"货号"), s(u"货号"), CellEditor::Text, CellForm::Text});
    // With the batch appended the list has twelve entries and 货号 is column 11; without it the last
    // column is 进销差价 at 10.
    return c;
}

namespace {

// What the two issue windows share; each names its own texts after it.
DocConfig issueBase() {
    // The result is incomplete until the caller adds its tables, header and columns.
    DocConfig c;
    // The same 12000 by 9000 is passed to appendBody by the issue windows' layout; the two must
    // agree.
    c.sizeTwips = QSize(12000, 9000);
    c.gridKind = 0;
    c.gridWarehouse = true;
    // Matches the index at which lineColumns appends 货号, so both users of this base must ask for
    // the batch column.
    c.colBatch = 11;
    // The default texts are set here, before the callers replace single tooltips; assigning them
    // later would undo those changes.
    c.commands = defaultCommandTexts();
    c.reversal = true;
    // Fits the case where takeOffStored rethrows a missing batch row because the document is being
    // reversed.
    c.reversalFailText = QStringLiteral("由于货号货品的库存数据已删除，此单不能作废！");
    c.reversalFailIcon = Icon::Critical;
    // Overwritten by both callers, with 120 and 110.
    c.layoutCode1 = 0;
    return c;
}

// Only the warehouse label and the third signature vary. The field names are also the keys of
// shownHeader, and 库房 is the key under which takeOffStored looks up the stored warehouse.
QList<HeaderBox> issueHeader(const QString& warehouseLabel, const QString& thirdControl, const QString& thirdField,
                             const QString& thirdLabel) {
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    return {
        {s(u"txtDanHao"), s(u"单号"), s(u"单 号"), HeaderRole::Number, true},
        {s(u"dtpDate"), s(u"日期"), s(u"日 期"), HeaderRole::Date},
        {s(u"cboKF"), s(u"库房"), warehouseLabel, HeaderRole::Warehouse, true},
        {s(u"txtYaoPingKaiJi"), s(u"货品会计"), s(u"货品会计:"), HeaderRole::Signature, false, true},
        {s(u"txtCangGuanYuan"), s(u"仓管员"), s(u"仓管员:"), HeaderRole::Signature, false, true},
        {thirdControl, thirdField, thirdLabel, HeaderRole::Signature},
        {s(u"txtBeiZhu"), s(u"备注"), s(u"备 注:"), HeaderRole::Remark},
    };
}

}  // namespace

DocConfig lossConfig() {
    DocConfig c = issueBase();
    c.windowClass = QStringLiteral("fCHypsh");
    c.caption = QStringLiteral("货品损耗");
    c.title = QStringLiteral(" 货 品 报 损 单 ");
    c.right = QStringLiteral("报损单");
    c.headerTable = QStringLiteral("库存损耗");
    c.lineTable = QStringLiteral("损耗货品");
    c.prefix = QStringLiteral("SH");
    // The control name txtShenhe must be the same one that fCHypsh passes to its layout and looks
    // up as its box.
    c.header = issueHeader(QStringLiteral("损耗库房"), QStringLiteral("txtShenhe"), QStringLiteral("审核"),
                           QStringLiteral("审 核:"));
    c.gridTag = QStringLiteral("SunHao");
    // Twelve headings stand before the semicolon, one for each entry of lineColumns with the
    // batch; a column added in one place needs adding in the other.
    c.formatString = QStringLiteral(
        "^|^  编码   |^     名   称       |^   规格    |^ 单位 |^  数量 |^  进价 |^  售价 |^ 进价合计|^售价合计|^ "
        "进销差价|^  货号  ;序号|1|2|3");
    // quantityField returns this name, so it is also the field from which stored quantities are
    // read when a document is given back.
    c.columns = lineColumns(QStringLiteral("损耗数量"), true);
    c.commands[size_t(DocCommand::Find)].tooltip = QStringLiteral("按一定的条件在所有损耗单资料中查找合条件的记录");
    c.commands[size_t(DocCommand::All)].tooltip =
        QStringLiteral("加载所有损耗单全部单据，点‘状态’按扭可以逐条记录浏览");
    c.listTitle = QStringLiteral("库存损耗");
    c.detailTitle = QStringLiteral("损耗货品明细表");
    c.incompleteNotice = QStringLiteral("该损耗单数据不完整!");
    c.printSection = QStringLiteral("PrintSunHao");
    c.printTitle = QStringLiteral("货品损耗单");
    c.layoutCode1 = 120;
    c.layoutCode2 = 121;
    return c;
}

DocConfig requisitionConfig() {
    DocConfig c = issueBase();
    c.windowClass = QStringLiteral("fCHypql");
    c.caption = QStringLiteral("货品请领");
    c.title = QStringLiteral(" 货 品 请 领 单 ");
    c.right = QStringLiteral("请领单");
    c.headerTable = QStringLiteral("货品请领");
    c.lineTable = QStringLiteral("请领货品");
    c.prefix = QStringLiteral("QL");
    // As with the loss document, txtQingLingRen has to match the name used by fCHypql.
    c.header = issueHeader(QStringLiteral("请领库房"), QStringLiteral("txtQingLingRen"), QStringLiteral("请领人"),
                           QStringLiteral("请领人:"));
    c.gridTag = QStringLiteral("QingLing");
    c.formatString = QStringLiteral(
        "^|^   编码  |^     名   称       |^  规 格  |^ 单位 |^ 数量 |^  进价  |^  售价  |^ 进价合计 |^ 售价合计 |^ "
        "进销差价|^  货号  ;序号|1|2|3");
    c.columns = lineColumns(QStringLiteral("请领数量"), true);
    c.nameLookUpOnlyToCode = true;
    // Only the Find tooltip is replaced here; the All command keeps its default text.
    c.commands[size_t(DocCommand::Find)].tooltip = QStringLiteral("按一定的条件在所有请领单资料中查找合条件的记录");
    c.listTitle = QStringLiteral("货品请领");
    c.detailTitle = QStringLiteral("请领货品明细表");
    c.incompleteNotice = QStringLiteral("该请领单数据不完整!");
    c.printSection = QStringLiteral("PrintQingLing");
    c.printTitle = QStringLiteral("货品请领单");
    c.layoutCode1 = 110;
    c.layoutCode2 = 111;
    return c;
}

}  // namespace jxc
