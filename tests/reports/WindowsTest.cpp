// The query windows driven as a user drives them: boxes filled and chosen,
// buttons pressed, what reaches the list window, the report table and the
// statistics sheet print.
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "reports/ReportWidgets.h"
#include "reports/fHuiZong.h"
#include "reports/fJiLu.h"
#include "reports/fRptKuCun.h"
#include "reports/fSaleSetup.h"
#include "reports/fTongJi.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::at;

namespace {

struct Listed {
    QString title;
    QStringList numbers;  // 单号 of each row (or the first column)
    int columns = 0;
};

class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override {
        g_db = test::reportDatabase();
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        g_rsGHS = Recordset::open(g_db, "SELECT * FROM 供货单位", Recordset::Type::Snapshot);
        g_rsKeHu = Recordset::open(g_db, "SELECT * FROM 分销客户", Recordset::Type::Snapshot);
        g_rsCZY = Recordset::open(g_db, "SELECT * FROM Users WHERE 是操作员 <> 0", Recordset::Type::Snapshot);
        hookShowQuery = [this](std::unique_ptr<Recordset> rs, const QString& title) {
            Listed l{title, {}, rs->fieldCount()};
            const int col = std::max(0, rs->fieldIndex("单号"));
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) l.numbers << rs->value(col).toString();
            listed.push_back(l);
        };
        hookPrintTable = [this](bool preview, const QStringList& captions, ReportCells cells,
                                const QString& title, int layout) {
            printedTitles << title;
            printedCells = cells;
            EXPECT_TRUE(preview);
            EXPECT_EQ(layout, 4);
            EXPECT_EQ(cells.size() % size_t(captions.size()), 0u);
        };
    }
    void TearDown() override {
        hookShowQuery = nullptr;
        hookPrintTable = nullptr;
        reports::reportHost() = {};
        releaseConnection();
        sDefaultKF.clear();
    }
    static void choose(QComboBox* box, const QString& item) {
        box->setCurrentIndex(box->findText(item));
        CboSplitOnLeave(box);
    }
    static void CboSplitOnLeave(QComboBox* box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter p;
    std::vector<Listed> listed;
    QStringList printedTitles;
    ReportCells printedCells;
};

TEST_F(ReportWindows, SummaryDialogListsByKindWarehouseAndPartner) {
    fHuiZong d(2);
    d.show();
    // No default warehouse: Enter keeps the dialog open with the focus there.
    d.cmdOk->click();
    EXPECT_TRUE(listed.empty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "入库资料汇总");
    EXPECT_EQ(d.FraOptions->title(), "供应商");
    EXPECT_EQ(d.height(), twipsToPixels(3840));  // the second box shows
    // The supplier box must not be empty for goods-in.
    choose(d.cbo, "01—总库");
    EXPECT_EQ(d.cbo->currentText(), "01");
    d.cmdOk->click();
    EXPECT_TRUE(listed.empty());
    choose(d.cboOptions, "G1—O'Brien%药业");
    EXPECT_EQ(d.cboOptions->currentText(), "O'Brien%药业");
    d.cbo->setEditText("所有库房");
    d.dtpTimeStart->setDateTime(at("2024-03-05 08:00"));
    d.dtpEnd->setDateTime(at("2024-03-06 17:30"));
    d.cmdOk->click();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].title, "入库资料汇总表");
    EXPECT_EQ(listed[0].numbers, QStringList{"RK2"});
    EXPECT_FALSE(d.isVisible());  // hidden, still loaded

    // Typing completes from the list; the stock report's box takes no typed characters.
    d.show();
    d.cbo->setEditText(QString());
    d.cbo->setFocus();
    QTest::keyClicks(d.cbo, "0");
    EXPECT_EQ(d.cbo->currentText(), "01—总库");
    EXPECT_EQ(d.cbo->lineEdit()->selectedText(), "1—总库");
    fRptKuCun stock;
    QTest::keyClicks(stock.cbo, "x");
    EXPECT_EQ(stock.cbo->currentText(), "");

    fHuiZong plan(1);
    plan.show();
    EXPECT_EQ(plan.height(), twipsToPixels(2650));  // the second box out of view
    EXPECT_FALSE(plan.cmdTongJi->isEnabled());
}

TEST_F(ReportWindows, RecordQueryListsLinesUnderItsTitle) {
    fJiLu w(reports::RecordKind::Sales);
    EXPECT_EQ(w.windowTitle(), "货品销售查询");
    EXPECT_EQ(w.cboGYS->itemText(0), "所有客户");
    EXPECT_EQ(w.cboCaiGou->itemText(0), "所有操作员");
    EXPECT_EQ(w.dtpTimeStart->dateTime(), at("2002-08-19 08:03"));
    w.dtpEnd->setDateTime(at("2024-03-06 17:30"));
    choose(w.cboKF, "01—总库");
    w.cboCaiGou->setEditText("王五");
    w.cboOrderBy->setCurrentText("金额");
    w.show();
    w.cboCaiGou->setFocus();
    QTest::keyClick(w.cboCaiGou, Qt::Key_Return);  // Enter anywhere runs the query
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].title, "货品销售记录");
    EXPECT_EQ(listed[0].numbers, (QStringList{"XS3", "XS1"}));
    EXPECT_EQ(listed[0].columns, 18);

    // Leaving the goods box with "指定货品" warns and keeps the focus there.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cboYiaoPing->setCurrentIndex(1);
    w.cboYiaoPing->setFocus();
    w.cboKF->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(p.messages(), QStringList{"请输入指定货品的编号或名称！"});
}

TEST_F(ReportWindows, StockReportPrintsTableAndCategories) {
    fRptKuCun w;
    EXPECT_TRUE(w.cmdRptKuCun->isDefault());
    w.dtpTimeStart->setDateTime(at("2024-03-05 08:00"));
    w.dtpEnd->setDateTime(at("2024-03-06 17:30"));
    choose(w.cbo, "01—总库");
    w.cek0->setChecked(true);
    w.cmdKC->click();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].title, "库存货品");
    w.cmdRptKuCun->click();
    ASSERT_EQ(printedTitles, QStringList{"货品库存表"});
    EXPECT_EQ(printedCells.size(), 3u * 12);
    EXPECT_EQ(colPrintValues.value("库房").toString(), "01");
    EXPECT_EQ(colPrintValues.value("库值(进)").toString(), "411.000");

    // Esc runs the category statistics; No to the missing category leaves it out.
    p.answer(Answer::No);
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_EQ(printedTitles.size(), 2);
    EXPECT_EQ(printedTitles[1], "库存货值分类统计");
    EXPECT_EQ(p.count(), 1);
    EXPECT_EQ(colPrintNames, (QStringList{"进价合计", "售价合计", "差价合计"}));
    EXPECT_EQ(colPrintValues.value("进价合计").toDouble(), 410.0);

    // No category at all: the message, no print.
    // The fixture file is shared: given back below (no transaction may stay
    // open while a box is up).
    g_db->execScript("CREATE TEMP TABLE keptDept AS SELECT * FROM Prod_Dept; DELETE FROM Prod_Dept;");
    w.cmdFenLei->click();
    g_db->execScript("INSERT INTO Prod_Dept SELECT * FROM temp.keptDept; DROP TABLE temp.keptDept;");
    EXPECT_EQ(p.lastText(), "没有货品名录资料！");
    EXPECT_EQ(printedTitles.size(), 2);
}

TEST_F(ReportWindows, SheetWindowQueriesAndResets) {
    fTongJi ruKu(300), sale(200);
    EXPECT_EQ(ruKu.windowTitle(), "入库统计单");
    EXPECT_FALSE(ruKu.cmdPrint->isEnabled());
    for (fTongJi* w : {&ruKu, &sale}) {
        w->dtpTimeStart->setDateTime(at("2024-03-05 08:00"));
        w->dtpEnd->setDateTime(at("2024-03-06 17:30"));
    }
    sale.cboZhiDan->setEditText("李四");
    ruKu.cmdFind->click();
    sale.cmdFind->click();
    EXPECT_EQ(ruKu.lblResult->text(), "查询结果共：3 张单据！");
    EXPECT_EQ(sale.lblResult->text(), "查询结果共：2 张单据！");
    EXPECT_TRUE(ruKu.cmdPrint->isEnabled());
    EXPECT_FALSE(ruKu.cmdFind->isEnabled());
    EXPECT_EQ(ruKu.result().count(), 3);  // each window keeps its own result
    EXPECT_EQ(sale.result().count(), 2);

    // A change of person or of the end resets the buttons.
    ruKu.cboZhiDan->setEditText("张三");
    EXPECT_TRUE(ruKu.cmdFind->isEnabled());
    EXPECT_FALSE(ruKu.cmdPrint->isEnabled());
    sale.dtpEnd->setDateTime(at("2024-03-06 17:31"));
    EXPECT_FALSE(sale.cmdPreview->isEnabled());
    // No rows: the count is 0 and print stays off.
    ruKu.cboOptions->setEditText("无此供货商");
    ruKu.cmdFind->click();
    EXPECT_EQ(ruKu.lblResult->text(), "查询结果共：0 张单据！");
    EXPECT_FALSE(ruKu.cmdPrint->isEnabled());
    // A failing query: the message, and never the old rows.
    ruKu.cboOptions->setEditText("");
    ruKu.cmdFind->click();
    ASSERT_EQ(ruKu.result().count(), 2);  // 张三's
    g_db->execScript("ALTER TABLE 入库资料 RENAME TO 入库资料旧");
    ruKu.cboOrderBy->setCurrentIndex(0);
    ruKu.cmdFind->click();
    g_db->execScript("ALTER TABLE 入库资料旧 RENAME TO 入库资料");
    EXPECT_EQ(ruKu.result().count(), 0);
    EXPECT_TRUE(p.lastText().startsWith("错误号："));
    EXPECT_FALSE(ruKu.cmdPrint->isEnabled());
}

TEST_F(ReportWindows, SheetSettingsDialogSavesPerTab) {
    {
        fSaleSetup d;
        d.cmdOk->click();  // the five defaults stored at once
    }
    EXPECT_EQ(GetSetting(kAppName, "PrintSaleTongJi", "Title"), "XX贸易有限公司统计单(此标题可设置)");
    EXPECT_EQ(GetSetting(kAppName, "PrintSaleTongJi", "GeShi"), "10");
    {
        fSaleSetup d;
        d.selectTab(1);
        d.txtSaleTitle->setPlainText("入库单抬头");
        d.cboSaleGeShi->setEditText("abc");
        d.selectTab(2);
        d.txtSaleTitle->setPlainText("调拔单抬头");
        d.cmdCancel->click();
    }
    EXPECT_EQ(GetSetting(kAppName, "PrintRuKuTongJi", "Title"), "入库单抬头");
    EXPECT_EQ(GetSetting(kAppName, "PrintRuKuTongJi", "GeShi"), "abc");
    EXPECT_FALSE(HasSetting(kAppName, "PrintDiaoBoTongJi", "Title"));
    fSaleSetup d;
    EXPECT_EQ(d.Tab1->count(), 6);
    EXPECT_EQ(d.Tab1->tabText(5), "退货统计单");
    d.selectTab(1);
    EXPECT_EQ(d.txtSaleTitle->toPlainText(), "入库单抬头");
}

}  // namespace

// A frame of a window deleted while its condition box holds the focus (as a
// dialog's frames go when the dialog is deleted): the box loses the focus
// while it is being destroyed, when it is no longer a combo box, and the
// leave-splitting must leave it alone (the sanitizer build reports the call
// on the half-destroyed box otherwise).
TEST(ConditionBox, AFrameDeletedWhileItsBoxHasTheFocusLeavesTheDyingBoxAlone) {
    QWidget window;
    auto* frame = new QGroupBox(&window);
    QComboBox* box = reports::conditionBox(frame, "cbo", false, reports::Split::Name, nullptr);
    box->addItems({"01—总库", "02—分库"});
    box->setCurrentIndex(1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    // Leaving the box while it lives still splits it.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(box->currentText(), "分库");
    delete frame;
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}
