// The four configurations on the stock-document template, side by side:
// what each window is made of differs only in these values.
#include "documents/issue/IssueConfigs.h"
#include "documents/purchasing/fCHcgjhModel.h"
#include "documents/purchasing/fCHkctzModel.h"

#include <gtest/gtest.h>

using namespace jxc;

TEST(DocumentConfigs, EachWindowDiffersOnlyInItsOwnValues) {
    struct Row {
        DocConfig cfg;
        const char *cls, *caption, *title, *header, *lines, *prefix, *tag, *qty, *section, *printTitle;
        int width, height, kind, columns, code1, code2;
        bool reversal;
        const char *warehouse, *third;
    } rows[] = {
        {planConfig(), "fCHcgjh", "采购计划", " 采 购 计 划 单 ", "采购计划", "采购货品", "JH", "JiaHua", "采购数量",
         "PrintCaiGou", "采购计划单", 8858, 5888, 10, 11, 100, 101, false, "", "txtCaiGouYuan"},
        {returnConfig(), "fCHkctz", "库存退货", " 库 存 退 货 单 ", "库存退货", "退货货品", "TH", "TiaoZheng",
         "退货数量", "PrintTuiHuo", "库存退货单", 12000, 9000, 0, 12, 140, 0, true, "库房", "txtQingLingRen"},
        {lossConfig(), "fCHypsh", "货品损耗", " 货 品 报 损 单 ", "库存损耗", "损耗货品", "SH", "SunHao", "损耗数量",
         "PrintSunHao", "货品损耗单", 12000, 9000, 0, 12, 120, 121, true, "损耗库房", "txtShenhe"},
        {requisitionConfig(), "fCHypql", "货品请领", " 货 品 请 领 单 ", "货品请领", "请领货品", "QL", "QingLing",
         "请领数量", "PrintQingLing", "货品请领单", 12000, 9000, 0, 12, 110, 111, true, "请领库房", "txtQingLingRen"},
    };
    for (const Row& r : rows) {
        const DocConfig& c = r.cfg;
        SCOPED_TRACE(r.cls);
        EXPECT_EQ(c.windowClass, r.cls);
        EXPECT_EQ(c.caption, r.caption);
        EXPECT_EQ(c.title, r.title);
        EXPECT_EQ(c.headerTable, r.header);
        EXPECT_EQ(c.counterField(), r.header);
        EXPECT_EQ(c.lineTable, r.lines);
        EXPECT_EQ(c.prefix, r.prefix);
        EXPECT_EQ(c.gridTag, r.tag);
        EXPECT_EQ(c.sizeTwips, QSize(r.width, r.height));
        EXPECT_EQ(c.gridKind, r.kind);
        EXPECT_EQ(c.columns.size(), r.columns);
        EXPECT_EQ(c.columns[c.colQty].field, r.qty);
        EXPECT_EQ(c.colBatch, r.columns == 12 ? 11 : -1);
        EXPECT_EQ(c.printSection, r.section);
        EXPECT_EQ(c.printTitle, r.printTitle);
        EXPECT_EQ(c.layoutCode1, r.code1);
        EXPECT_EQ(c.layoutCode2, r.code2);
        EXPECT_EQ(c.reversal, r.reversal);
        const HeaderBox* kf = c.box(HeaderRole::Warehouse);
        EXPECT_EQ(kf ? kf->label : QString(), r.warehouse);
        EXPECT_TRUE(c.boxByControl(r.third));
    }
    // Only the return has a type and a party, and keeps the party through ClearForm.
    const DocConfig ret = returnConfig();
    EXPECT_TRUE(ret.boxByControl("cboLeiXing")->lockedInEdit);
    EXPECT_FALSE(ret.box(HeaderRole::Party)->clearedByClearForm);
    for (const DocConfig& c : {planConfig(), lossConfig(), requisitionConfig()}) EXPECT_FALSE(c.box(HeaderRole::Party));
}
