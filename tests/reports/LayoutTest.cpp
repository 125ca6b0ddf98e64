// Each query window as the operator sees it: shown offscreen, drawn to a
// picture (written to JXC_SHOT_DIR when set) and checked against its layout
// table: the named controls with their captions, inside the window.
#include "data/Globals.h"
#include "platform/Twips.h"
#include "reports/fHuiZong.h"
#include "reports/fJiLu.h"
#include "reports/fRptKuCun.h"
#include "reports/fSaleSetup.h"
#include "reports/fTongJi.h"
#include "reports/fView.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace jxc;

namespace {

// One row of a layout table. The name is the Qt object name, which findChild looks up at any
// depth, so a control inside a group box is found as well.
struct Control {
    const char* name;
    QString caption;  // button text or group title; "" for no caption check
};

// A window is given as a function that makes it, so it is built only when its turn comes and is
// gone before the next one. The caller owns the result. The file text labels failures and names
// the picture.
struct WindowCase {
    const char* file;
    std::function<QWidget*()> make;
    QString title;
    std::vector<Control> controls;
};

// The text keeps its mnemonic mark, so a table row must spell it out, as in "确定 &O". A widget of
// another class gives an empty string, so a caption expected of it fails the comparison.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

class ReportLayout : public ::testing::Test {
protected:
    // The database comes first because the warehouse recordset is opened on it; both are in place
    // before a window is built.
    void SetUp() override {
        g_db = test::reportDatabase();
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
    }
    void TearDown() override { releaseConnection(); }
    test::ScriptedPrompter p;
};

TEST_F(ReportLayout, WindowsAreDrawnAsTheirLayoutTables) {
    const WindowCase cases[] = {
        // The data view opens as a narrow strip; drawn here widened as a user does.
        {"fView",
         [] {
             // 9000 by 6000 twips is 600 by 400 pixels at 15 twips to the pixel, which gives the
             // picture and the list room beside the tree.
             auto* v = new fView;
             v->resize(twipsToPixels(9000), twipsToPixels(6000));
             return v;
         },
         "资料视图", {{"Img", ""}, {"Lvw", ""}}},
        {"fHuiZong", [] { return new fHuiZong(5); }, "库存调拨汇总",
         {{"cmdOk", "单据列表 &O"}, {"cmdTongJi", "分类统计 &T"}, {"cmdCanCel", "取消操作 &C"}, {"FraOptions", "目标库房"},
          {"cbo", ""}, {"dtpTimeStart", ""}, {"dtpEnd", ""}, {"cboOptions", ""}}},
        {"fCHKCJiLu", [] { return new fJiLu(reports::RecordKind::Receipts); }, "货品购进入库查询",
         {{"FraYP", "药品"}, {"FraTime", "入库时间"}, {"FraOrder", "排序按"}, {"cmdFind", "执行入库查询"}, {"cboYiaoPing", ""},
          {"cboGYS", ""}, {"cboCaiGou", ""}, {"cboKF", ""}, {"cboOrderBy", ""}}},
        {"fCHKCSaleJiLu", [] { return new fJiLu(reports::RecordKind::Sales); }, "货品销售查询",
         {{"FraYP", "货品"}, {"FraTime", "销售时间"}, {"cmdFind", "执行销售查询"}}},
        {"fRptKuCun", [] { return new fRptKuCun; }, "库存报表",
         {{"Frame1", "选项"}, {"Frame2", "进货时间"}, {"cek0", "库存报表中不显示库存数为0的货品"}, {"cmdKC", "库存明细 &O"},
          {"cmdRptKuCun", "库存报表 &R"}, {"cmdFenLei", "分类统计 &C"}}},
        {"fTongJiRuKu", [] { return new fTongJi(300); }, "入库统计单",
         {{"FraOptions", "条件选项"}, {"FraTime", "入库时间"}, {"cmdFind", "查询入库单"}, {"cmdPreview", "预览统计单"},
          {"cmdPrint", "打印统计单"}, {"cmdSaleSetup", "设置单据内容"}, {"lblResult", "查询结果："}}},
        {"fTongJiSale", [] { return new fTongJi(200); }, "销售统计单", {{"FraTime", "销售时间"}, {"cmdFind", "查询销售单"}}},
        {"fTongJiDiaoBo", [] { return new fTongJi(400); }, "调拔统计单", {{"FraTime", "调拔时间"}, {"cmdFind", "查询调拔单"}}},
        {"fSaleSetup", [] { return new fSaleSetup; }, "设置统计单内容",
         {{"Tab1", ""}, {"cboSaleGeShi", ""}, {"txtSaleTitle", ""}, {"txtSaleShuoMing3", ""}, {"cmdOk", "确定 &O"},
          {"cmdCancel", "取消 &C"}}},
    };
    // Unset, the variable reads as an empty string and no picture is written; the checks run
    // either way.
    const QString shots = qEnvironmentVariable("JXC_SHOT_DIR");
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<QWidget> w(c.make());
        // The unique_ptr deletes the window at the end of the pass. A window that also deleted
        // itself on closing would be freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Sizes and positions are read only once the window is really shown, when its layout has
        // been applied.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_EQ(w->windowTitle(), c.title);
        const QPixmap shot = w->grab();
        ASSERT_FALSE(shot.isNull());
        if (!shots.isEmpty()) shot.save(QDir(shots).filePath(QString::fromLatin1(c.file) + ".png"));
        for (const Control& ctl : c.controls) {
            auto* child = w->findChild<QWidget*>(QLatin1String(ctl.name));
            // A missing control ends the whole test here, since the lines below use the pointer.
            ASSERT_TRUE(child) << ctl.name;
            if (!ctl.caption.isEmpty()) EXPECT_EQ(captionOf(child), ctl.caption) << ctl.name;
            // A child's own position is relative to its parent, so it is mapped to the window
            // first: a control at (10, 20) in a group box at (100, 50) counts as (110, 70). The
            // full rectangle must fit, not just its corner.
            const QRect inWindow(child->mapTo(w.get(), QPoint(0, 0)), child->size());
            EXPECT_TRUE(w->rect().contains(inWindow)) << ctl.name;
        }
    }
}

}  // namespace
