// The sales window worked by the keyboard alone, as a cashier works it: every
// key goes to the widget that has the focus (modal windows are answered the
// same way from a timer), and after the keys the test looks at where the
// focus is, which cell is current and what the cells and the file hold.
#include "documents/sales/fCHSalePX.h"
#include "masterdata/fCHKc.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "tests/documents/SaleFixture.h"
#include "tests/support/Keys.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace jxc;
using namespace jxc::test;

namespace {

// Runs `step` on the modal window of type T once it is the active window
// with a focused control (the window manager's part in a real session).
template <typename T>
void whenActive(std::function<void(T&)> step) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, step, tries] {
        auto* m = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool ready = m && m->isActiveWindow() && focus() && focus()->window() == m;
        if (!ready && ++*tries < 150) return;
        timer->stop();
        timer->deleteLater();
        if (!m) return ADD_FAILURE() << "the modal window did not come up";
        step(*m);
    });
    timer->start(20);
}

// The batch chooser: the row of `batch` chosen with the arrow keys, Enter,
// the quantity typed, Enter.
void chooseBatchByKeys(const QString& batch, const QString& qty) {
    whenActive<fAddToGrdSel>([batch, qty](fAddToGrdSel& s) {
        for (int i = 0; i < s.Lvw->topLevelItemCount() && s.Lvw->currentItem()->text(5) != batch; ++i)
            press(Qt::Key_Down);
        ASSERT_EQ(s.Lvw->currentItem()->text(5), batch);
        press(Qt::Key_Return);
        EXPECT_EQ(focus(), s.txtKC);
        type(qty);
        press(Qt::Key_Return);
    });
}

// The sales pick dialog: a goods code, its unit confirmed, the batch chooser,
// the price confirmed, the line written; then Esc.
void pickByKeys(const QString& code, const QString& batch, const QString& qty, double price) {
    whenActive<fAddToGrdSale>([=](fAddToGrdSale& d) {
        EXPECT_EQ(focus(), d.txtEnter);
        type(code);
        press(Qt::Key_Return);  // the unit box
        chooseBatchByKeys(batch, qty);
        press(Qt::Key_Return);  // the chooser
        EXPECT_DOUBLE_EQ(Val(d.txtChuKuJia->text()), price);  // the batch's price under 实际售价
        EXPECT_EQ(focus(), d.txtChuKuJia);
        press(Qt::Key_Return);  // the line
        press(Qt::Key_Escape);
    });
}

}  // namespace

class SaleKeyboardTest : public SaleFixture {
protected:
    void SetUp() override {
        SaleFixture::SetUp();
        // A customer whose code can be typed into the customer box (digits only).
        insertRow("分销客户", {{"编号", "003"}, {"名称", "丙诊所"}, {"发生金额", 0}});
        g_rsKeHu = Recordset::openTable(g_db, "分销客户");
        g_rsKeHu->setIndex("名称");
    }
    void TearDown() override {
        fAddToGrdSale::unload();
        SaleFixture::TearDown();
    }

    void open(fCHSalePX& w, bool retail) {
        w.setRetail(retail);  // as the menu item sets the mode before showing the window
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_EQ(focus(), w.cmdNew);
    }
    // The current cell, the editor over it with the focus, the editor's
    // place over that cell in the view and its text.
    void expectAt(fCHSalePX& w, int row, int col, QLineEdit* editor) {
        SaleLines& l = w.model.lines;
        EXPECT_EQ(l.row(), row);
        EXPECT_EQ(l.col(), col);
        EXPECT_EQ(focus(), editor) << (focus() ? focus()->objectName().toStdString() : "none");
        const QRect cell = w.mfG->visualRect(w.mfG->model()->index(row - 1, col));
        EXPECT_EQ(editor->x(), cell.x());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), l.cell(row, col));
    }
    // 新增, then Enter: the empty line starts the checks, which stop in the
    // customer box; the customer's code typed and Enter: no line yet, so the
    // pick dialog comes up.
    // The first 确定 by Enter, Space (on the focused button) or its access key
    // Alt+O (which clicks a moment later).
    void startSale(fCHSalePX& w, int key = Qt::Key_Return, Qt::KeyboardModifiers mods = {}) {
        EXPECT_EQ(w.model.mode(), DocMode::Adding);
        EXPECT_EQ(w.cmdNew->text(), "确定 &O");
        EXPECT_EQ(focus(), w.cmdNew);
        EXPECT_EQ(w.dtpDate->date(), QDate(2000, 1, 1));
        EXPECT_EQ(w.dtpDate->text(), "") << "the empty-date marker shows as an empty box";
        press(key, mods);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.dtpDate->date() == QDate(2026, 12, 17); }, 1000))
            << "today's date, set by the first 确定";
        EXPECT_EQ(w.dtpDate->text(), "2026-12-17");
        EXPECT_EQ(focus(), w.cboKeHu);
        type("003");
        EXPECT_EQ(w.cboKeHu->currentText(), "003—丙诊所");
    }
    // A wholesale sale started by Enter on 新增 up to the customer; the pick
    // dialog that the next Enter brings up left by Esc: the focus is back on
    // the grid's current cell, not in the customer box.
    void startWholesaleAndLeaveThePickDialog(fCHSalePX& w, int confirmKey) {
        open(w, false);
        press(Qt::Key_Return);  // 新增
        startSale(w, confirmKey);
        whenActive<fAddToGrdSale>([](fAddToGrdSale&) { press(Qt::Key_Escape); });
        press(Qt::Key_Return);
        expectAt(w, 1, salecol::Code, w.txtBianMa);
    }
    // 确定 on an empty line, once for each signature box (and 交来 in retail
    // mode): each stops in the next box.
    void confirmSignatures(fCHSalePX& w) {
        press(Qt::Key_Return);
        EXPECT_EQ(focus(), w.txtYaoPingKaiJi);
        EXPECT_EQ(w.txtYaoPingKaiJi->text(), "张三");
        press(Qt::Key_Return);
        EXPECT_EQ(focus(), w.txtCangGuanYuan);
        press(Qt::Key_Return);
        EXPECT_EQ(focus(), w.txtQingLingRen);
    }
    static QVariant header(const QString& field) {
        return g_db->scalar("SELECT \"" + field + "\" FROM 货品销售 WHERE 单号 = 'XS202612170'");
    }
};

// The arrow keys in the three editors, key after key from the code cell of
// line 1: each lands on the cell and editor of the walk (数量 is column 6).
TEST_F(SaleKeyboardTest, TheArrowWalkLandsOnTheRightCells) {
    fCHSalePX w;
    startWholesaleAndLeaveThePickDialog(w, Qt::Key_Space);

    struct Step {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        int row, col;
        QLineEdit* fCHSalePX::*editor;
    };
    const Step walk[] = {
        {"Shift+Right in 编码", Qt::Key_Right, Qt::ShiftModifier, 1, salecol::Qty, &fCHSalePX::txtMoney},
        {"Shift+Right in 数量", Qt::Key_Right, Qt::ShiftModifier, 1, salecol::Price, &fCHSalePX::txtMoney},
        {"Shift+Right in 单价", Qt::Key_Right, Qt::ShiftModifier, 1, salecol::Batch, &fCHSalePX::txtMoney},
        {"Shift+Left in 货号", Qt::Key_Left, Qt::ShiftModifier, 1, salecol::Price, &fCHSalePX::txtMoney},
        {"Shift+Left in 单价", Qt::Key_Left, Qt::ShiftModifier, 1, salecol::Qty, &fCHSalePX::txtMoney},
        {"Shift+Left in 数量", Qt::Key_Left, Qt::ShiftModifier, 1, salecol::Code, &fCHSalePX::txtBianMa},
        {"Down", Qt::Key_Down, {}, 2, salecol::Code, &fCHSalePX::txtBianMa},
        {"Left at the start of 编码", Qt::Key_Left, {}, 1, salecol::Batch, &fCHSalePX::txtMoney},
        {"Right at the end of 货号", Qt::Key_Right, {}, 2, salecol::Code, &fCHSalePX::txtBianMa},
        {"Up", Qt::Key_Up, {}, 1, salecol::Code, &fCHSalePX::txtBianMa},
        {"Left in 编码 of line 1", Qt::Key_Left, {}, 1, salecol::Code, &fCHSalePX::txtBianMa},
        {"Esc in 编码", Qt::Key_Escape, {}, 1, salecol::Code, &fCHSalePX::txtBianMa},
    };
    for (const Step& s : walk) {
        SCOPED_TRACE(s.what);
        press(s.key, s.mods);
        expectAt(w, s.row, s.col, w.*s.editor);
    }

    // A line typed by code, quantity and batch (板蓝根 has the batch " "):
    // the look-up fills it as soon as the batch is typed.
    SaleLines& l = w.model.lines;
    type("2A000001");
    press(Qt::Key_Right);  // at the end: 数量
    expectAt(w, 1, salecol::Qty, w.txtMoney);
    type("1");
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    expectAt(w, 1, salecol::Batch, w.txtMoney);
    type(" ");
    EXPECT_EQ(l.cell(1, salecol::Name), "板蓝根");
    EXPECT_EQ(l.cell(1, salecol::Price), "3");
    EXPECT_EQ(l.cell(1, salecol::Amount), "3");  // 1 × 3

    // Enter on a line with a quantity: the name editor of the next line.
    press(Qt::Key_Return);
    expectAt(w, 2, salecol::Name, w.txtMingCheng);
    press(Qt::Key_Right);  // an empty name: the caret is at its end
    expectAt(w, 2, salecol::Qty, w.txtMoney);
    press(Qt::Key_Left, Qt::ShiftModifier);
    expectAt(w, 2, salecol::Code, w.txtBianMa);
    press(Qt::Key_Up);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Return);
    expectAt(w, 2, salecol::Name, w.txtMingCheng);
    press(Qt::Key_Left);  // at the start of the name
    expectAt(w, 2, salecol::Code, w.txtBianMa);
    press(Qt::Key_Up);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Return);
    expectAt(w, 2, salecol::Name, w.txtMingCheng);

    // Esc in the name editor hides it; the grid keeps the focus and the
    // current cell, and Enter there still runs 确定 (the signatures next).
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.txtMingCheng->isVisible());
    EXPECT_EQ(focus(), w.mfG);
    EXPECT_EQ(l.row(), 2);
    EXPECT_EQ(l.col(), salecol::Name);
    press(Qt::Key_Return);
    EXPECT_EQ(focus(), w.txtYaoPingKaiJi);
    EXPECT_EQ(l.cell(1, salecol::Qty), "1");
    for (int c = salecol::Code; c < salecol::Count; ++c) EXPECT_EQ(l.cell(2, c), "") << c;
}

// A wholesale sale: the pick dialog from the walk (Esc leaves it, "+" brings
// it back), the batch chooser, a quantity corrected in place, the
// signatures, the save.
TEST_F(SaleKeyboardTest, AWholesaleSaleByTheKeys) {
    fCHSalePX w;
    startWholesaleAndLeaveThePickDialog(w, Qt::Key_Return);

    // "+" in the code cell: 2 盒 of batch A1 at its 售价 2.25 per 片, 22.500 per 盒.
    pickByKeys("2K010007", "A1", "2", 22.5);
    type("+");
    expectAt(w, 1, salecol::Code, w.txtBianMa);
    SaleLines& l = w.model.lines;
    EXPECT_EQ(l.cell(1, salecol::Code), "2K010007");
    EXPECT_EQ(l.cell(1, salecol::Unit), "盒");
    EXPECT_EQ(l.cell(1, salecol::Qty), "2");
    EXPECT_EQ(l.cell(1, salecol::Price), "22.500");
    EXPECT_EQ(l.cell(1, salecol::Amount), "45");  // 2 × 22.5
    EXPECT_EQ(l.cell(1, salecol::Batch), "A1");

    // The quantity: its text selected on entry, so "3" replaces the 2; Ctrl+A
    // selects it again after the caret moved, and "2" replaces the 3.
    press(Qt::Key_Right, Qt::ShiftModifier);
    expectAt(w, 1, salecol::Qty, w.txtMoney);
    EXPECT_EQ(w.txtMoney->selectedText(), "2");
    type("3");
    EXPECT_EQ(l.cell(1, salecol::Qty), "3");
    EXPECT_EQ(l.cell(1, salecol::Amount), "67.5");  // 3 × 22.5
    press(Qt::Key_End);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.txtMoney->selectedText(), "3");
    type("2");
    EXPECT_EQ(l.cell(1, salecol::Qty), "2");
    EXPECT_EQ(l.cell(1, salecol::Amount), "45");
    EXPECT_EQ(w.lblRMB->text(), "￥：45.00");

    press(Qt::Key_Return);
    expectAt(w, 2, salecol::Name, w.txtMingCheng);
    confirmSignatures(w);
    prompts.answer(Answer::No);  // 打印销售单吗？
    press(Qt::Key_Return);
    EXPECT_EQ(prompts.lastText(), "成功保存单据，打印销售单吗？");
    EXPECT_EQ(w.model.mode(), DocMode::Browse);
    EXPECT_EQ(focus(), w.cmdNew);

    EXPECT_EQ(header("客户").toString(), "丙诊所");
    EXPECT_EQ(header("日期").toString(), "2026-12-17 00:00:00");
    EXPECT_DOUBLE_EQ(header("售价合计").toDouble(), 45.0);
    EXPECT_DOUBLE_EQ(header("进价合计").toDouble(), 36.0);  // 2 盒 × 10 片 × 1.8
    EXPECT_DOUBLE_EQ(header("差价合计").toDouble(), 9.0);   // 45 − 36
    EXPECT_EQ(header("行数").toInt(), 1);
    EXPECT_EQ(stock("01", "2K010007", "A1"), 15);  // 35 − 20 片
    EXPECT_EQ(owed("丙诊所"), 45);
}

// A retail sale: line 1 through the pick dialog at the batch's 零售价, line 2
// through a name keyword, Enter, the stock window as batch picker (Esc
// takes the shown batch) and the quantity; 交来 and 找赎; then F4.
TEST_F(SaleKeyboardTest, ARetailSaleWithChangeByTheKeys) {
    fCHSalePX w;
    open(w, true);
    press(Qt::Key_N, Qt::AltModifier);  // 新增 by its access key
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.model.mode() == DocMode::Adding; }, 1000));
    startSale(w, Qt::Key_O, Qt::AltModifier);
    // 4 片 of A1 at its 零售价 2.75.
    pickByKeys("2K010007", "A1", "4", 2.75);
    press(Qt::Key_Return);
    SaleLines& l = w.model.lines;
    expectAt(w, 1, salecol::Code, w.txtBianMa);
    EXPECT_EQ(l.cell(1, salecol::Unit), "片");
    EXPECT_EQ(l.cell(1, salecol::Amount), "11");  // 4 × 2.75

    press(Qt::Key_Return);
    expectAt(w, 2, salecol::Name, w.txtMingCheng);
    type("板蓝");
    EXPECT_EQ(l.cell(2, salecol::Name), "板蓝");
    bool listed = false;
    whenActive<fCHKc>([&](fCHKc& picker) {
        listed = picker.txtMingCheng->text() == "板蓝根";
        press(Qt::Key_Escape);
    });
    press(Qt::Key_Return);
    EXPECT_TRUE(listed);
    EXPECT_EQ(l.cell(2, salecol::Code), "2A000001");
    EXPECT_EQ(l.cell(2, salecol::Name), "板蓝根");
    EXPECT_EQ(l.cell(2, salecol::Unit), "袋");
    EXPECT_EQ(l.cell(2, salecol::Price), "3");
    EXPECT_EQ(l.cell(2, salecol::Category), "颗粒剂");
    expectAt(w, 2, salecol::Name, w.txtMingCheng);

    press(Qt::Key_Return);  // no quantity yet: the number editor on 数量
    expectAt(w, 2, salecol::Qty, w.txtMoney);
    type("8");
    EXPECT_EQ(l.cell(2, salecol::Qty), "8");
    EXPECT_EQ(l.cell(2, salecol::Price), "3");
    EXPECT_EQ(l.cell(2, salecol::Amount), "24");  // 8 × 3
    EXPECT_EQ(w.lblChuKuSum->text(), "35.00");    // 11 + 24
    press(Qt::Key_Return);
    expectAt(w, 3, salecol::Name, w.txtMingCheng);

    confirmSignatures(w);
    press(Qt::Key_Return);  // 交来: the total offered, selected
    EXPECT_EQ(focus(), w.txtJiaoLai);
    EXPECT_EQ(w.txtJiaoLai->selectedText(), "35.00");
    type("50");
    EXPECT_EQ(w.txtZhaoShu->text(), "15");  // 50 − 35
    prompts.answer(Answer::No);
    press(Qt::Key_Return);
    EXPECT_EQ(prompts.lastText(), "成功保存单据，打印销售单吗？");
    EXPECT_EQ(w.model.mode(), DocMode::Browse);

    EXPECT_DOUBLE_EQ(header("售价合计").toDouble(), 35.0);
    EXPECT_DOUBLE_EQ(header("进价合计").toDouble(), 23.2);  // 4 × 1.8 + 8 × 2
    EXPECT_DOUBLE_EQ(header("差价合计").toDouble(), 11.8);  // 35 − 23.2
    EXPECT_EQ(header("行数").toInt(), 2);
    EXPECT_EQ(stock("01", "2K010007", "A1"), 31);   // 35 − 4 片
    EXPECT_EQ(stock("01", "2A000001", " "), 92);    // 100 − 8 袋
    EXPECT_EQ(owed("丙诊所"), 35);

    // F4, the cash drawer: no receipt printer here, so its message.
    press(Qt::Key_F4);
    EXPECT_TRUE(prompts.lastText().endsWith(",打开端口出错。")) << prompts.lastText().toStdString();
}

// A goods outside every category (the goods window's first proposal on an
// empty file): typed into the code cell, its line is filled with an empty
// 分类 and no message, on the look-up, on leaving the cell and on the next
// keys; the sale is stored with the figures worked out by hand.
TEST_F(SaleKeyboardTest, AGoodsWithoutCategoryIsSoldWithoutAMessage) {
    insertRow("货品名录", {{"编号", "3Z000001"}, {"名称", "无类货品"}, {"整量单位", "个"}, {"散量单位", "个"}, {"整散比", 1}});
    insertRow("FCKC", {{"Index", "013Z000001 "}, {"库房", "01"}, {"编号", "3Z000001"}, {"货号", " "}, {"数量", 5},
                       {"名称", "无类货品"}, {"规格", ""}, {"单位", "个"}, {"进价", 1.2}, {"售价", 2.5}, {"零售价", 3},
                       {"效期", "2030-01-01 00:00:00"}});
    fCHSalePX w;
    startWholesaleAndLeaveThePickDialog(w, Qt::Key_Return);
    SaleLines& l = w.model.lines;
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier);
    expectAt(w, 1, salecol::Batch, w.txtMoney);
    type(" ");
    press(Qt::Key_Right);  // 编码 of line 2
    press(Qt::Key_Up);
    expectAt(w, 1, salecol::Code, w.txtBianMa);
    prompts.clear();
    type("3Z000001");  // the last key release finds the batch
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(focus(), &away);
    press(Qt::Key_End);
    EXPECT_EQ(prompts.count(), 0) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(l.cell(1, salecol::Name), "无类货品");
    EXPECT_EQ(l.cell(1, salecol::Unit), "个");
    EXPECT_DOUBLE_EQ(Val(l.cell(1, salecol::Price)), 2.5);
    EXPECT_DOUBLE_EQ(Val(l.cell(1, salecol::Retail)), 3.0);
    EXPECT_EQ(l.cell(1, salecol::Category), "");

    press(Qt::Key_Right, Qt::ShiftModifier);
    expectAt(w, 1, salecol::Qty, w.txtMoney);
    type("4");
    EXPECT_EQ(l.cell(1, salecol::Amount), "10");  // 4 × 2.5
    press(Qt::Key_Return);
    expectAt(w, 2, salecol::Name, w.txtMingCheng);
    confirmSignatures(w);
    prompts.answer(Answer::No);  // 打印销售单吗？
    press(Qt::Key_Return);
    EXPECT_EQ(prompts.messages(), QStringList({"成功保存单据，打印销售单吗？"}));
    EXPECT_EQ(w.model.mode(), DocMode::Browse);

    EXPECT_DOUBLE_EQ(header("售价合计").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(header("进价合计").toDouble(), 4.8);  // 4 × 1.2
    EXPECT_DOUBLE_EQ(header("差价合计").toDouble(), 5.2);  // 10 − 4.8
    EXPECT_EQ(stock("01", "3Z000001", " "), 1);            // 5 − 4
    EXPECT_EQ(owed("丙诊所"), 10);
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 销售货品 WHERE 编号 = '3Z000001' AND 数量 = 4 "
                           "AND coalesce(分类, '') = ''").toInt(), 1);
}

// The date box is left by one Tab, as in every document window (not year,
// month and day in turn).
TEST_F(SaleKeyboardTest, OneTabLeavesTheDate) {
    fCHSalePX w;
    open(w, false);
    press(Qt::Key_Return);  // 新增
    w.dtpDate->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focus(), w.dtpDate);
    press(Qt::Key_Tab);
    EXPECT_NE(focus(), w.dtpDate);
    EXPECT_FALSE(w.dtpDate->isAncestorOf(focus()));
}
