/*
 * Describes the purchase plan to the document template: its tables, header boxes, grid, texts and
 * print codes. It reuses the issue documents' column list without the batch, and switches off the
 * warehouse and reversal settings to match.
 */
#include "documents/purchasing/fCHcgjhModel.h"

#include "data/GridCheck.h"
#include "documents/issue/IssueConfigs.h"

namespace jxc {

DocConfig planConfig() {
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    DocConfig c;
    c.windowClass = s(u"fCHcgjh");
    c.caption = s(u"采购计划");
    c.title = s(u" 采 购 计 划 单 ");
    // Must agree with the width and height that fCHcgjh::layout passes to appendBody.
    c.sizeTwips = QSize(8858, 5888);
    c.right = s(u"计划单");
    c.headerTable = s(u"采购计划");
    c.lineTable = s(u"采购货品");
    c.prefix = s(u"JH");
    // No box has the Warehouse role, which goes with gridWarehouse being false below.
    c.header = {
        {s(u"txtDanHao"), s(u"单号"), s(u"采购单号:"), HeaderRole::Number, true},
        {s(u"dtpDate"), s(u"日期"), s(u"计划日期:"), HeaderRole::Date},
        {s(u"txtYaoPingKaiJi"), s(u"货品会计"), s(u"货品会计:"), HeaderRole::Signature, false, true},
        {s(u"txtCangGuanYuan"), s(u"仓管员"), s(u"仓管员:"), HeaderRole::Signature, false, true},
        {s(u"txtCaiGouYuan"), s(u"采购员"), s(u"采购员:"), HeaderRole::Signature},
        {s(u"txtBeiZhu"), s(u"备注"), s(u"备 注:"), HeaderRole::Remark},
    };
    c.gridTag = s(u"JiaHua");
    c.gridKind = GridKind::Plan;
    c.gridWarehouse = false;
    // Eleven headings before the semicolon, one for each column of lineColumns without the batch.
    c.formatString = s(u"^|^  编码  |^       名     称       |^  规 格  |^ 单位 |^ 数 量 |^   进价 |^   售价 |^ 进价合计 |^ "
                       u"售价合计 |^ 进销差价 ;序号|1|2|3");
    c.columns = lineColumns(s(u"采购数量"), false);
    // -1 stands for no batch column, since the list ends at index 10.
    c.colBatch = -1;
    // Comes before the tooltips below, which replace single entries of these defaults.
    c.commands = defaultCommandTexts();
    c.commands[size_t(DocCommand::All)].tooltip = s(u"加载所有计划单全部单据，点‘状态’按扭可以逐条记录浏览");
    c.commands[size_t(DocCommand::Find)].tooltip = s(u"按一定的条件在所有计划单资料中查找合条件的记录");
    c.commands[size_t(DocCommand::PrintSet)].tooltip = s(u"所有计划单据的明细药品记录");
    c.reversal = false;
    c.freeRowBelowLines = false;
    c.listTitle = s(u"采购计划");
    c.detailTitle = s(u"采购货品明细表");
    c.listLoaded = true;
    c.printSection = s(u"PrintCaiGou");
    c.printTitle = s(u"采购计划单");
    c.layoutCode1 = 100;
    c.layoutCode2 = 101;
    return c;
}

}  // namespace jxc
