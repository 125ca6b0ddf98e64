// The receipt window over its model: the walk of the editors' arrow keys,
// the buttons through a whole new-save-edit-reverse round, the editors
// writing into the grid, the close guard, and a picture of a 20-line receipt.
#include "tests/documents/DocFixture.h"
#include "tests/support/DocLocate.h"
#include "tests/support/FilterDialog.h"

#include "common/ListRegistry.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/template/DocWalk.h"
#include "masterdata/DataNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace jxc;
using jxc::test::DocFixture;
using jxc::test::expectDocLocates;
using jxc::test::filterContains;

TEST(DocWalk, ReceiptArrowKeys) {
    const DocConfig& cfg = receiptConfig();
    struct Case {
        int row, col;
        WalkKey key;
        bool moves;
        int toRow, toCol;
        bool append;
    } cases[] = {
        {1, 1, WalkKey::Left, false, 0, 0, false},   // code, row 1: dropped
        {3, 1, WalkKey::Left, true, 2, 17, false},   // code: last column of the row above
        {2, 1, WalkKey::Right, true, 2, 3, false},   // code: to 规格, the name skipped
        {2, 2, WalkKey::Left, true, 2, 1, false},    // name → code
        {2, 2, WalkKey::Right, true, 2, 3, false},   // name → 规格
        {2, 3, WalkKey::Right, true, 2, 5, false},   // 规格 → 单位, 产地 skipped
        {2, 3, WalkKey::Left, true, 2, 2, false},    // 规格 → name
        {2, 5, WalkKey::Left, true, 2, 3, false},    // unit → 规格
        {2, 5, WalkKey::Right, true, 2, 6, false},   // unit → 数量
        {2, 6, WalkKey::Left, true, 2, 5, false},    // 数量 → unit
        {2, 7, WalkKey::Right, true, 2, 9, false},   // 进价 → 售价, 金额 skipped
        {2, 9, WalkKey::Left, true, 2, 7, false},
        {2, 11, WalkKey::Right, true, 2, 12, false},  // 零售价 → 货号
        {2, 12, WalkKey::Left, true, 2, 11, false},
        {2, 15, WalkKey::Right, true, 2, 17, false},  // 分类 skipped
        {2, 17, WalkKey::Left, true, 2, 15, false},
        {2, 17, WalkKey::Right, true, 3, 1, false},   // next line
        {11, 17, WalkKey::Right, true, 12, 1, true},  // past the last row: appended
        {1, 6, WalkKey::Up, false, 0, 0, false},
        {11, 6, WalkKey::Down, true, 12, 6, true},
        {4, 6, WalkKey::Up, true, 3, 6, false},
    };
    for (const Case& c : cases) {
        const WalkTarget t = walk(cfg, 12, c.row, c.col, c.key);
        SCOPED_TRACE(QString("%1,%2 key %3").arg(c.row).arg(c.col).arg(int(c.key)).toStdString());
        EXPECT_EQ(t.moves, c.moves);
        if (!c.moves) continue;
        EXPECT_EQ(t.row, c.toRow);
        EXPECT_EQ(t.col, c.toCol);
        EXPECT_EQ(t.appendRow, c.append);
    }
    EXPECT_TRUE(walk(cfg, 12, 2, 1, WalkKey::Down).lookUp);
}

class ReceiptWindowTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
    }
    static QPushButton* button(fCHyprk& w, DocCommand c) { return w.cmd[size_t(c)]; }
    static QStringList enabled(fCHyprk& w) {
        QStringList on;
        for (QPushButton* b : w.cmd)
            if (b->isEnabled()) on << b->objectName();
        return on;
    }
    // Types a line through the model's grid (what the editors write).
    static void typeLine(fCHyprk& w, int r, const QString& code, const QString& qty, const QString& batch) {
        DocGrid& g = *w.grid();
        g.setRow(r);
        ASSERT_TRUE(w.FindYaoPingZiLiao("编号", code));
        g.setTextMatrix(r, rk::Qty, qty);
        g.setTextMatrix(r, rk::Batch, batch);
        g.setTextMatrix(r, rk::Expiry, "2027-06");
    }
};

TEST_F(ReceiptWindowTest, NewSaveEditAndReverseThroughTheButtons) {
    auto* w = new fCHyprk;
    w->Form_Load();
    EXPECT_EQ(w->windowTitle(), "货品入库");
    EXPECT_EQ(enabled(*w), QStringList({"cmdNew", "cmdAll"}));
    EXPECT_EQ(w->grid()->rows(), 11);
    EXPECT_EQ(w->cboGHS->count(), 2);
    EXPECT_EQ(w->cboKF->itemText(0), "01—主库");

    button(*w, DocCommand::New)->click();
    EXPECT_EQ(button(*w, DocCommand::New)->text(), "确定 &O");
    EXPECT_EQ(w->txtDanHao->text(), "RK202404050");
    EXPECT_TRUE(w->txtDanHao->isEnabled());
    EXPECT_FALSE(w->Dta->isEnabled());
    w->cboGHS->setEditText("供应商甲");
    typeLine(*w, 1, "1101", "2", "B1");
    typeLine(*w, 2, "1102", "1", "B2");
    w->CeckMoney();
    EXPECT_EQ(w->lblRuKuSum->text(), "29.00");  // 2 × 12 + 1 × 5
    for (int press = 0; press < 3; ++press) button(*w, DocCommand::New)->click();
    EXPECT_EQ(w->model().mode(), DocMode::Adding);
    EXPECT_EQ(w->txtYaoPingKaiJi->text(), "admin");
    button(*w, DocCommand::New)->click();
    EXPECT_EQ(w->model().mode(), DocMode::Browse);
    EXPECT_EQ(count("入库资料"), 1);
    EXPECT_EQ(w->Dta->caption(), "1/1");
    EXPECT_EQ(enabled(*w).size(), 10);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 48);

    // Editing: change a quantity in the grid, confirm.
    button(*w, DocCommand::Edit)->click();
    EXPECT_EQ(enabled(*w), QStringList({"cmdEdit"}));
    EXPECT_EQ(w->Dta->caption(), "正在修改记录...");
    w->grid()->setTextMatrix(1, rk::Qty, "1");
    button(*w, DocCommand::Edit)->click();
    EXPECT_EQ(w->model().mode(), DocMode::Browse);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 24);

    // Closing while adding is refused with the warning.
    button(*w, DocCommand::New)->click();
    prompts.clear();
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompts.lastText(), DocWindow::kLeaveWarning);
    button(*w, DocCommand::Cancel)->click();
    EXPECT_EQ(w->txtDanHao->text(), "RK202404050");  // the stored document shown again

    // 冲销: No keeps it, Yes reverses it and leaves the blank form.
    prompts.answer(Answer::No);
    button(*w, DocCommand::ChongXiao)->click();
    EXPECT_EQ(prompts.last().text, "冲销该单将使该单产生数据无效,是否冲销该单?RK202404050'");
    EXPECT_EQ(count("入库资料"), 1);
    prompts.answer(Answer::Yes);
    button(*w, DocCommand::ChongXiao)->click();
    EXPECT_EQ(count("入库资料"), 0);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 0);
    EXPECT_EQ(enabled(*w), QStringList({"cmdNew", "cmdAll"}));
    EXPECT_EQ(w->txtDanHao->text(), "");
    EXPECT_TRUE(w->close());
}

// A number the list names but the window does not find: the list window's
// warning alone, not the locate button's as well.
TEST_F(ReceiptWindowTest, AMissingListedNumberIsToldOnce) {
    installReceiptWindow([] { return nullptr; });
    EXPECT_TRUE(openListTarget("入库资料", kDocumentListHint, "RK999"));
    EXPECT_EQ(prompts.messages(), QStringList{"没有找到单号'RK999'"});
    clearListTargets();
    delete fCHyprk::instance();
}

// A document being typed stays: locating from the list is refused.
TEST_F(ReceiptWindowTest, LocatingFromTheListWhileAddingIsRefused) {
    installReceiptWindow([] { return nullptr; });
    fCHyprk* w = fCHyprk::open(nullptr);
    ASSERT_TRUE(w);
    button(*w, DocCommand::New)->click();
    const QString typing = w->txtDanHao->text();
    typeLine(*w, 1, "1101", "2", "B1");
    prompts.clear();
    EXPECT_TRUE(openListTarget("入库资料", kDocumentListHint, "RK999"));
    EXPECT_EQ(prompts.messages(), QStringList{DocWindow::kLocateRefused});
    EXPECT_EQ(w->model().mode(), DocMode::Adding);
    EXPECT_TRUE(w->model().bEdit);
    EXPECT_EQ(w->txtDanHao->text(), typing);
    EXPECT_EQ(w->grid()->textMatrix(1, rk::Code), "1101");
    button(*w, DocCommand::Cancel)->click();
    clearListTargets();
    delete w;
}

TEST_F(ReceiptWindowTest, EditorsWriteTheirCells) {
    fCHyprk w;
    w.Form_Load();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cmd[0]->click();
    DocGrid& g = *w.grid();
    g.setRow(1);
    g.setCol(1);
    ASSERT_TRUE(w.txtBianMa->isVisible());
    // The row marker hides the row number under it: the row looks the same numbered or not.
    ASSERT_TRUE(w.Img->isVisible());
    const QImage numbered = w.grab(w.Img->geometry()).toImage();
    g.setTextMatrix(1, 0, QString());
    EXPECT_EQ(w.grab(w.Img->geometry()).toImage(), numbered);
    g.setTextMatrix(1, 0, QStringLiteral("1"));
    QTest::keyClicks(w.txtBianMa, "1101");  // a complete code fills its line on release
    EXPECT_EQ(g.textMatrix(1, rk::Name), "阿莫西林");
    QTest::keyClick(w.txtBianMa, Qt::Key_Right);
    EXPECT_EQ(g.col(), rk::Spec);
    EXPECT_TRUE(w.txtGuiGe->isVisible());
    g.setCol(rk::Qty);
    ASSERT_TRUE(w.txtMoney->isVisible());
    QTest::keyClicks(w.txtMoney, "3x");  // letters are filtered
    EXPECT_EQ(g.textMatrix(1, rk::Qty), "3");
    EXPECT_EQ(g.textMatrix(1, rk::Amount), "36.00");
    EXPECT_EQ(w.lblRuKuSum->text(), "36.00");
    g.setCol(rk::Unit);
    ASSERT_TRUE(w.cboDanWei->isVisible());
    EXPECT_EQ(w.cboDanWei->count(), 2);
    g.setCol(rk::Expiry);
    QTest::keyClicks(w.txtGuiGe, "abc");
    QTest::keyClick(w.txtGuiGe, Qt::Key_Right);  // no date: the key does not move
    EXPECT_EQ(g.col(), rk::Expiry);
    g.setCol(rk::Category);  // no editor
    EXPECT_FALSE(w.txtGuiGe->isVisible());
    EXPECT_TRUE(w.Img->isVisible());
    w.cmd[1]->click();
    EXPECT_FALSE(w.Img->isVisible());
}

TEST_F(ReceiptWindowTest, PictureOfATwentyLineReceipt) {
    fCHyprkModel saver;
    newReceipt(saver);
    saver.grid().setRows(21);
    for (int r = 1; r <= 20; ++r) {
        const bool odd = r % 2;
        line(saver, r, odd ? "1101" : "1102", odd ? "盒" : "瓶", QString::number(r), odd ? "12" : "5", odd ? "19.2" : "8",
             QString("P%1").arg(r));
    }
    ASSERT_TRUE(saver.SaveDoc(false));

    fCHyprk w;
    w.Form_Load();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.grid()->rows(), 21);
    EXPECT_EQ(w.grid()->textMatrix(20, rk::Batch), "P20");
    // Every control inside the window, none overlapping the grid or the buttons.
    const QRect grid = w.mfG->geometry();
    for (QPushButton* b : w.cmd) {
        EXPECT_TRUE(w.rect().contains(b->geometry())) << b->objectName().toStdString() << " "
                                                       << b->geometry().x() << "," << b->geometry().y() << " in "
                                                       << w.width() << "x" << w.height();
        EXPECT_FALSE(b->geometry().intersects(grid));
    }
    for (QWidget* box : w.boxes) EXPECT_FALSE(box->geometry().intersects(grid)) << box->objectName().toStdString();
    EXPECT_FALSE(w.lblRuKuSum->geometry().intersects(grid));
    const QString out = qEnvironmentVariable("JXC_PNG_DIR");
    if (!out.isEmpty()) w.grab().save(QDir(out).filePath("fCHyprk-20.png"));
}

// 定位: the number letter case aside, among the documents the window holds
// (a filter in force); a number it does not hold is told and nothing moves.
TEST_F(ReceiptWindowTest, LocateFindsTheNumberAmongTheHeldDocuments) {
    for (const auto& [no, day, kf] : {std::tuple{"RK1", "2024-03-01", "01"}, {"RK2'a", "2024-03-02", "02"},
                                      {"rk3", "2024-03-03", "01"}, {"RK4_", "2024-03-04", "02"}})
        put("入库资料", {{"单号", no}, {"日期", QString(day) + " 00:00:00"}, {"库房", kf}, {"供货商", "供应商甲"}});
    auto* w = new fCHyprk;
    w->Form_Load();
    expectDocLocates(prompts, button(*w, DocCommand::FindBanHao), w->Dta->data(), {
        {"rk2'A", "RK2'a", ""},
        {"RK3", "rk3", ""},
        {"RK_", "rk3", "没有找到单据 'RK_' ！"},  // no wildcards
        {"RK4_", "RK4_", ""},
        {"RK9", "RK4_", "没有找到单据 'RK9' ！"},
    });

    filterContains(QStringLiteral("库房"), QStringLiteral("02"));
    button(*w, DocCommand::Find)->click();
    ASSERT_EQ(w->Dta->data().recordset()->recordCount(), 2);
    expectDocLocates(prompts, button(*w, DocCommand::FindBanHao), w->Dta->data(), {
        {"rk1", "RK2'a", "没有找到单据 'rk1' ！"},  // outside the filter
        {"rk4_", "RK4_", ""},
    });
    delete w;
}

// A goods outside every category (1201: no middle category 2) typed key by
// key into the code cell: the line is filled with an empty 分类, leaving the
// cell looks it up again, and no message comes; the receipt is stored with
// the figures worked out by hand (3 包 of 10 支 at 0.2 / 0.3 a 支).
TEST_F(ReceiptWindowTest, AGoodsWithoutCategoryIsReceivedWithoutAMessage) {
    fCHyprk w;
    w.Form_Load();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    button(w, DocCommand::New)->click();
    w.cboGHS->setEditText("供应商甲");
    DocGrid& g = *w.grid();
    g.setRow(1);
    g.setTextMatrix(1, rk::Category, "片剂");  // left from a goods typed before
    g.setCol(rk::Code);
    prompts.clear();
    QTest::keyClicks(w.txtBianMa, "1201");
    QTest::keyClick(w.txtBianMa, Qt::Key_Right);  // leaving the cell looks the code up once more
    EXPECT_EQ(g.col(), rk::Spec);
    EXPECT_EQ(prompts.count(), 0) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(g.textMatrix(1, rk::Name), "棉签");
    EXPECT_EQ(g.textMatrix(1, rk::Unit), "包");
    EXPECT_EQ(g.textMatrix(1, rk::InPrice), "2.000");
    EXPECT_EQ(g.textMatrix(1, rk::OutPrice), "3.000");
    EXPECT_EQ(g.textMatrix(1, rk::Maker), "厂1201");
    EXPECT_EQ(g.textMatrix(1, rk::Category), "");
    g.setTextMatrix(1, rk::Qty, "3");
    g.setTextMatrix(1, rk::Batch, "M1");
    g.setTextMatrix(1, rk::Expiry, "2027-06");
    w.CeckMoney();
    EXPECT_EQ(w.lblRuKuSum->text(), "6.00");
    for (int press = 0; press < 4; ++press) button(w, DocCommand::New)->click();  // signatures, then the save
    EXPECT_EQ(w.model().mode(), DocMode::Browse);
    EXPECT_EQ(prompts.count(), 0) << prompts.messages().join(" | ").toStdString();

    EXPECT_DOUBLE_EQ(stock("01", "1201", "M1"), 30);  // 3 包 × 10 支
    EXPECT_DOUBLE_EQ(scalar("SELECT 进价合计 FROM 入库资料").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT 售价合计 FROM 入库资料").toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT 差价合计 FROM 入库资料").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(payable("供应商甲"), 6.0);
    EXPECT_EQ(scalar("SELECT coalesce(分类, '') || '|' || 数量 || '|' || 进价合计 FROM 入库货品 WHERE 编号 = '1201'")
                  .toString(),
              "|3.0|6.0");
    button(w, DocCommand::New)->click();
    button(w, DocCommand::Cancel)->click();
}
