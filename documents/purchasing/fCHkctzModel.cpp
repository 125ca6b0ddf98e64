/*
 * Describes the stock return to the document template and adds its one rule of its own, the sign
 * of the stock movement. returnConfig supplies tables, header boxes, grid columns and texts, both
 * to the model's constructor and to the window's open call, while saveDirection reads the type
 * from the header values.
 */
#include "documents/purchasing/fCHkctzModel.h"

#include "data/GridCheck.h"
#include "documents/issue/IssueConfigs.h"
#include "platform/Prompter.h"

namespace jxc {

DocConfig returnConfig() {
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    DocConfig c;
    c.windowClass = s(u"fCHkctz");
    c.caption = s(u"库存退货");
    c.title = s(u" 库 存 退 货 单 ");
    c.sizeTwips = QSize(12000, 9000);
    c.right = s(u"入库单");
    c.headerTable = s(u"库存退货");
    c.lineTable = s(u"退货货品");
    c.prefix = s(u"TH");
    // type and party are built apart from the list below because each needs one more member set
    // than the short initialisers give.
    HeaderBox type{s(u"cboLeiXing"), s(u"单据类型"), s(u"类型"), HeaderRole::Extra, true};
    type.lockedInEdit = true;
    HeaderBox party{s(u"cboGYS"), s(u"退货单位"), s(u"客户"), HeaderRole::Party, true};
    party.clearedByClearForm = false;
    c.header = {
        {s(u"txtDanHao"), s(u"单号"), s(u"单号"), HeaderRole::Number, true},
        {s(u"dtpDate"), s(u"日期"), s(u"日期"), HeaderRole::Date},
        {s(u"cboKF"), s(u"库房"), s(u"库房"), HeaderRole::Warehouse, true},
        type,
        party,
        {s(u"txtYaoPingKaiJi"), s(u"货品会计"), s(u"货品会计:"), HeaderRole::Signature, false, true},
        {s(u"txtCangGuanYuan"), s(u"仓管员"), s(u"仓管员:"), HeaderRole::Signature, false, true},
        {s(u"txtQingLingRen"), s(u"监督人"), s(u"监督(退货):"), HeaderRole::Signature},
        {s(u"txtBeiZhu"), s(u"备注"), s(u"备 注:"), HeaderRole::Remark},
    };
    c.gridTag = s(u"TiaoZheng");
    c.gridKind = GridKind::Issue;
    c.gridWarehouse = true;
    c.formatString = s(u"^|^ 编码   |^      名   称      |^  规 格  |^ 单位 |^ 数量 |^  进价  |^  售价  |^ 进价合计|^ "
                       u"售价合计|^ 进销差价|^  货号  ;序号|1|2|3");
    c.columns = lineColumns(s(u"退货数量"), true);
    // Counted from 0 with the row-number column first, 货号 is title 11 of formatString. A column
    // put in before it moves this number too.
    c.colBatch = 11;
    c.nameLookUpOnlyToCode = true;
    c.commands = defaultCommandTexts();
    c.commands[size_t(DocCommand::Find)].tooltip = s(u"按一定的条件在所有调整单资料中查找合条件的记录");
    c.reversal = true;
    c.reversalFailText = s(u"由于货号货品的库存数据已删除，此单不能作废！不能返回退货前状态!");
    c.reversalFailIcon = Icon::Critical;
    c.listTitle = s(u"库存退货");
    c.detailTitle = s(u"退货货品明细表");
    c.incompleteNotice = s(u"该退货单数据不完整!");
    c.printSection = s(u"PrintTuiHuo");
    c.printTitle = s(u"库存退货单");
    c.layoutCode1 = 140;
    c.layoutCode2 = 0;
    return c;
}

fCHkctzModel::fCHkctzModel() : BatchDocModel(returnConfig()) {}

// The header is keyed by table field, not by control name. The text must equal kReturnToSupplier
// exactly; a blank or missing type gives +1. A line of 5 thus counts as -5 under 入库退货 and as +5
// under 销售退货.
int fCHkctzModel::saveDirection(const QVariantMap& header) const {
    return header.value(QStringLiteral("单据类型")).toString() == kReturnToSupplier ? -1 : +1;
}

}  // namespace jxc
