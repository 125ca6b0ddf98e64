// The four configurations on the stock-document template, side by side:
// what each window is made of differs only in these values.
#include "documents/issue/IssueConfigs.h"
#include "documents/purchasing/fCHcgjhModel.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "documents/template/DocWalk.h"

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
        // The return and the requisition look a typed name up only on the way to the code column.
        EXPECT_EQ(c.nameLookUpOnlyToCode, c.prefix == "TH" || c.prefix == "QL");
    }
    // Only the return has a type and a party, and keeps the party through ClearForm.
    const DocConfig ret = returnConfig();
    EXPECT_TRUE(ret.boxByControl("cboLeiXing")->lockedInEdit);
    EXPECT_FALSE(ret.box(HeaderRole::Party)->clearedByClearForm);
    for (const DocConfig& c : {planConfig(), lossConfig(), requisitionConfig()}) EXPECT_FALSE(c.box(HeaderRole::Party));
}

// Where the arrow keys of the floating editors go in the plan's and the
// issue-type grids (the return, loss and requisition share their columns).
TEST(DocumentConfigs, ArrowKeysWalkTheEditableColumns) {
    struct Case {
        bool plan;
        int row, col;
        WalkKey key;
        bool moves;
        int toRow, toCol;
        bool append;
    } cases[] = {
        {true, 2, 1, WalkKey::Right, true, 2, 4, false},    // code → unit
        {true, 2, 2, WalkKey::Right, true, 2, 5, false},    // name → quantity
        {true, 2, 4, WalkKey::Left, true, 2, 2, false},     // unit → name
        {true, 2, 4, WalkKey::Right, true, 2, 5, false},    // unit → quantity
        {true, 2, 5, WalkKey::Left, true, 2, 4, false},     // quantity → unit
        {true, 2, 7, WalkKey::Right, true, 3, 1, false},    // 售价 → next line
        {true, 11, 7, WalkKey::Right, true, 12, 1, true},   // ... appended on the last row
        {true, 3, 1, WalkKey::Left, true, 2, 7, false},     // code → the line above's 售价
        {true, 1, 1, WalkKey::Left, false, 0, 0, false},    // nothing on row 1
        {false, 2, 1, WalkKey::Right, true, 2, 4, false},
        {false, 2, 2, WalkKey::Right, true, 2, 5, false},
        {false, 2, 7, WalkKey::Right, true, 2, 11, false},  // 售价 → 货号
        {false, 2, 11, WalkKey::Left, true, 2, 7, false},
        {false, 11, 11, WalkKey::Right, true, 12, 1, true}, // 货号 → next line, appended
        {false, 3, 1, WalkKey::Left, true, 2, 11, false},
    };
    const DocConfig plan = planConfig(), issue = lossConfig();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.plan ? "plan " : "issue ") << c.row << "," << c.col);
        const WalkTarget t = walk(c.plan ? plan : issue, 12, c.row, c.col, c.key);
        EXPECT_EQ(t.moves, c.moves);
        if (!c.moves) continue;
        EXPECT_EQ(t.row, c.toRow);
        EXPECT_EQ(t.col, c.toCol);
        EXPECT_EQ(t.appendRow, c.append);
    }
}
