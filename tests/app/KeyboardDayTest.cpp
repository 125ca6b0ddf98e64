// A clerk's day by keyboard alone, in the real main window: the receipt,
// loss and stock-take windows opened by their menu keys, every document
// typed from 新增 to 确定 with Enter, digits and the pick dialogs' keys, the
// batch chooser answered by keys. Each key goes to the widget that has the
// focus (a modal dialog's focus widget while one is up), and after the keys
// the test checks where the focus is and what the cells hold. The saved
// figures are worked out by hand.
#include "app/Wiring.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdpd.h"
#include "picking/fAddToGrdrk.h"
#include "shell/ShellHooks.h"
#include "shell/fMain.h"
#include "tests/documents/DocFixture.h"
#include "tests/support/StockRows.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace jxc;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QTest::qWait(5);
}

QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// One key to the widget with the focus.
void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "no focus for key " << k;
    QTest::keyClick(w, Qt::Key(k), mods);
    settle();
}

// Characters typed one by one, each to the widget that has the focus then.
void type(const QString& text) {
    for (QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, c.toLatin1());
        settle();
    }
}

// Runs `drive` on the next modal dialog as soon as it is up and active (polled).
void whenModal(std::function<void(QWidget*)> drive, int tries = 100) {
    QTimer::singleShot(20, [drive, tries] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && QApplication::activeWindow() == m) {  // up and active
            drive(m);
            return;
        }
        if (tries > 0) whenModal(drive, tries - 1);
    });
}

class KeyboardDayTest : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();  // goods 1101 阿莫西林 盒 of 24 粒, 1102 维生素C 瓶 of 100 片, 1201 棉签 (no category)
        installProgramHooks();
        hookShowLogin = [](fMain& main) {  // the login, as its hooks leave the program
            installMainWindowHooks(main);
            g_rsUser = Recordset::open(g_db, "SELECT * FROM Users", Recordset::Type::Dynaset);
            g_rsUser->findFirst([](const Recordset& r) { return r.text("姓名") == "admin"; });
            main.bEnter = true;
        };
        main = new fMain;
        main->resize(1280, 800);
        main->load();
        ASSERT_TRUE(main->bEnter);
        sCzyName = "admin";
        openStanding();  // the login's standing recordsets
        dNumDate = QDate(2024, 4, 5);
        QApplication::setActiveWindow(main);
        settle();
    }
    void TearDown() override {
        setPrompter(&prompts);
        delete fAddToGrdrk::instance();
        delete fAddToGrd::instance();
        delete fAddToGrdpd::instance();
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) delete s;
        delete main;
        hookShowLogin = nullptr;
        DocFixture::TearDown();
    }

    // The document window the menu key opened, active in the MDI area.
    template <class W>
    W* openByKey(int fkey) {
        key(fkey);
        auto* sub = main->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    // A new receipt by keys (新增, warehouse 01, supplier 1), its pick dialog
    // left with Esc: the code editor of row 1 has the focus.
    fCHyprk* newReceiptAtGrid() {
        auto* w = openByKey<fCHyprk>(Qt::Key_F3);
        if (!w) return nullptr;
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        type("01");
        key(Qt::Key_Return);
        type("1");
        key(Qt::Key_Return);
        key(Qt::Key_Escape);
        return w;
    }
    static QString cell(DocWindow* w, int r, int c) { return w->grid()->textMatrix(r, c); }
    static QString activeName() {
        QWidget* a = QApplication::activeWindow();
        return a ? a->objectName() : QString();
    }

    fMain* main = nullptr;
};

// ---- The receipt -----------------------------------------------------------------

// 新增, the header by Enter, the pick dialog opened by the empty grid's
// check, Esc back to the grid, "+" and three lines typed in the dialog,
// Esc, and 确定 by Enter through the signature boxes.
TEST_F(KeyboardDayTest, ReceiptOfThreeLinesByKeys) {
    auto* w = openByKey<fCHyprk>(Qt::Key_F3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(focusName(), "cmdNew");

    key(Qt::Key_Return);  // 新增
    EXPECT_EQ(w->cmd[0]->text(), "确定 &O");
    EXPECT_EQ(focusName(), "txtDanHao");
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "dtpDate");
    key(Qt::Key_Tab);  // one Tab leaves the date
    EXPECT_EQ(focusName(), "cboKF");

    key(Qt::Key_Return);  // 确定: the date becomes today, the warehouse is missing
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 4, 5));
    EXPECT_EQ(focusName(), "cboKF");
    type("01");
    key(Qt::Key_Return);  // the supplier is missing
    EXPECT_EQ(w->cboKF->currentText(), "01");
    EXPECT_EQ(focusName(), "cboGHS");
    type("1");
    key(Qt::Key_Return);  // no line: the pick dialog comes up
    EXPECT_EQ(w->cboGHS->currentText(), "供应商甲");
    EXPECT_EQ(activeName(), "fAddToGrdrk");
    EXPECT_EQ(focusName(), "txtEnter");

    key(Qt::Key_Escape);  // back to the grid's cell, not to another control
    EXPECT_EQ(focusName(), "txtBianMa");
    EXPECT_EQ(w->grid()->row(), 1);
    EXPECT_EQ(w->grid()->col(), 1);

    key(Qt::Key_Plus);
    EXPECT_EQ(activeName(), "fAddToGrdrk");
    EXPECT_EQ(focusName(), "txtEnter");

    // Per line: the search text, the quantity and the batch. The walk: the
    // first Enter passes the unit step and runs the search (the list shows
    // the goods), then 进价, 售价, 售价2, 零售价, 数量, 货号, 效期, the line.
    struct Line {
        const char* code;
        const char* qty;
        const char* batch;
    };
    const Line lines[] = {{"1101", "2", "B1"}, {"1102", "3", "B1"}, {"1101", "1", "B2"}};
    for (const Line& l : lines) {
        type(l.code);  // over the selected text of the input box
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "lstBeiXuan") << l.code;
        for (const char* box : {"txtRuKuJia", "txtChuKuJia", "txtChuKuJia2", "txtLingShu", "txtNum"}) {
            key(Qt::Key_Return);
            EXPECT_EQ(focusName(), box) << l.code;
        }
        type(l.qty);
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "txtPiHao");
        type(l.batch);
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "dtpXiaoQi");
        key(Qt::Key_Return);  // the line is written
        EXPECT_EQ(focusName(), "txtEnter") << l.code;
    }
    // The lines as written (prices per 盒: 0.5 / 0.8 per 粒 × 24; per 瓶: 0.05 / 0.08 per 片 × 100).
    const QStringList want[] = {{"1101", "阿莫西林", "盒", "2", "12.000", "24", "19.200", "B1"},
                                {"1102", "维生素C", "瓶", "3", "5.000", "15", "8.000", "B1"},
                                {"1101", "阿莫西林", "盒", "1", "12.000", "12", "19.200", "B2"}};
    for (int r = 1; r <= 3; ++r) {
        const QStringList got = {cell(w, r, 1), cell(w, r, 2), cell(w, r, 5), cell(w, r, 6),
                                 cell(w, r, 7), cell(w, r, 8), cell(w, r, 9), cell(w, r, 12)};
        EXPECT_EQ(got, want[r - 1]) << "row " << r;
    }
    EXPECT_TRUE(cell(w, 4, 1).isEmpty());

    key(Qt::Key_Escape);
    EXPECT_EQ(activeName(), "fMain");
    EXPECT_TRUE(w->txtBianMa->isVisible());
    EXPECT_EQ(focusName(), "txtBianMa");
    key(Qt::Key_Return);  // the editor hides
    EXPECT_EQ(focusName(), "mfG");
    EXPECT_EQ(cell(w, w->grid()->row(), 1), "1101");
    for (const char* box : {"txtYaoPingKaiJi", "txtCangGuanYuan", "txtCaiGouYuan"}) {
        key(Qt::Key_Return);  // 确定: each signature once
        EXPECT_EQ(focusName(), box);
    }
    key(Qt::Key_Return);  // saved
    EXPECT_EQ(w->cmd[0]->text(), "新增 &N");
    EXPECT_EQ(focusName(), "cmdNew");

    // 24.00 + 15.00 + 12.00 = 51.00 in; 38.40 + 24.00 + 19.20 = 81.60 out.
    EXPECT_DOUBLE_EQ(scalar("SELECT 进价合计 FROM 入库资料").toDouble(), 51.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT 售价合计 FROM 入库资料").toDouble(), 81.6);
    EXPECT_NEAR(scalar("SELECT 差价合计 FROM 入库资料").toDouble(), 30.6, 1e-9);
    EXPECT_EQ(scalar("SELECT 行数 FROM 入库资料").toInt(), 3);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 48.0);   // 2 × 24 粒
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 24.0);
    EXPECT_DOUBLE_EQ(stock("01", "1102", "B1"), 300.0);  // 3 × 100 片
    EXPECT_DOUBLE_EQ(payable("供应商甲"), 51.0);
}

// A code that names no goods, left with Enter, blanks its row and empties
// the code; the pick dialog then writes its line into that row.
TEST_F(KeyboardDayTest, ReceiptCodeThatFindsNothingIsEmptiedByEnter) {
    fCHyprk* w = newReceiptAtGrid();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(focusName(), "txtBianMa");
    type("amx");
    EXPECT_EQ(cell(w, 1, 1), "amx");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "mfG");
    EXPECT_EQ(cell(w, 1, 1), "");
    EXPECT_EQ(w->txtBianMa->text(), "");

    key(Qt::Key_Down);  // the editor of the row below, then back up
    key(Qt::Key_Up);
    EXPECT_EQ(focusName(), "txtBianMa");
    key(Qt::Key_Plus);
    type("1102");
    for (int i = 0; i < 6; ++i) key(Qt::Key_Return);  // unit, four prices, quantity
    type("1");
    key(Qt::Key_Return);
    type("C7");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(w, 1, 1), "1102");
    EXPECT_EQ(cell(w, 1, 12), "C7");
    EXPECT_TRUE(cell(w, 2, 1).isEmpty());
}

// A goods whose category is missing (棉签, 1201): its line is filled with an
// empty 分类 and no box comes up, neither at the look-up as it is typed nor
// when Enter leaves the editor and looks it up once more.
TEST_F(KeyboardDayTest, MissingCategoryFillsTheLineWithoutABox) {
    fCHyprk* w = newReceiptAtGrid();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(focusName(), "txtBianMa");

    prompts.clear();
    type("1201");  // the look-up at the fourth character finds 棉签
    QTest::qWait(300);
    EXPECT_EQ(focusName(), "txtBianMa");
    EXPECT_EQ(cell(w, 1, 1), "1201");
    EXPECT_EQ(cell(w, 1, 2), "棉签");
    EXPECT_EQ(cell(w, 1, 5), "包");
    EXPECT_EQ(cell(w, 1, 16), "");  // 分类

    key(Qt::Key_Return);  // leaving the editor looks the code up once more
    QTest::qWait(300);
    EXPECT_EQ(focusName(), "mfG");
    EXPECT_EQ(cell(w, 1, 2), "棉签");
    EXPECT_EQ(prompts.messages(), QStringList{});
}

// ---- Loss and stock-take through their pick dialogs and the batch chooser ----

// The chooser as the clerk answers it: Enter on the first batch, the
// quantity typed, Enter. `seen` records the focus at each stage.
void answerChooser(const QString& qty, QStringList& seen) {
    whenModal([qty, &seen](QWidget* chooser) {
        seen << chooser->objectName() + ":" + focusName();
        key(Qt::Key_Return);
        seen << focusName();
        type(qty);
        key(Qt::Key_Return);
    });
}

TEST_F(KeyboardDayTest, LossAndStockTakeThroughTheBatchChooser) {
    test::addStock("01", "1101", "B1", 240, {{"名称", "阿莫西林"}, {"单位", "粒"}, {"进价", 0.5}, {"售价", 0.8},
                                             {"售价2", 0.8}, {"零售价", 0.8}, {"效期", "2027-12-31 00:00:00"}});

    // The loss: 10 粒 of batch B1.
    auto* loss = openByKey<fCHypsh>(Qt::Key_F5);
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(focusName(), "cmdNew");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "cboKF");
    type("01");
    key(Qt::Key_Return);  // no line: the shared pick dialog
    ASSERT_EQ(activeName(), "fAddToGrd");
    EXPECT_EQ(focusName(), "txtEnter");
    type("1101");
    key(Qt::Key_Return);  // the unit step (盒), then the search
    EXPECT_EQ(focusName(), "lstBeiXuan");
    QStringList seen;
    answerChooser("1", seen);
    key(Qt::Key_Return);  // the chooser: batch, quantity; back in the dialog at the purchase price
    EXPECT_EQ(seen, (QStringList{"fAddToGrdSel:Lvw", "txtKC"}));
    EXPECT_EQ(activeName(), "fAddToGrd");
    EXPECT_EQ(focusName(), "txtRuKuJia");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtChuKuJia");
    key(Qt::Key_Return);  // the line
    EXPECT_EQ(focusName(), "txtEnter");
    // The batch's 进价 0.5 per 粒 is 12.000 per 盒 of 24.
    EXPECT_EQ((QStringList{cell(loss, 1, 1), cell(loss, 1, 4), cell(loss, 1, 5), cell(loss, 1, 6), cell(loss, 1, 11)}),
              (QStringList{"1101", "盒", "1", "12.000", "B1"}));
    key(Qt::Key_Escape);
    EXPECT_EQ(focusName(), "txtBianMa");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "mfG");
    int stops = 0;
    while (loss->cmd[0]->text() == "确定 &O" && stops++ < 5) key(Qt::Key_Return);
    EXPECT_EQ(loss->cmd[0]->text(), "新增 &N");
    EXPECT_EQ(stops, 4);  // the three signature boxes, then the save
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 216.0);  // 240 − 24 粒

    // The batch chooser cancelled with Esc: back in the dialog's input box.
    // The stock-take in 粒: counted 214 against the book's 216.
    auto* take = openByKey<fCHkcpd>(Qt::Key_F8);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(focusName(), "cmdNew");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    type("01");
    key(Qt::Key_Return);
    ASSERT_EQ(activeName(), "fAddToGrdpd");
    type("1101");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "lstBeiXuan");
    whenModal([](QWidget*) { key(Qt::Key_Escape); });
    key(Qt::Key_Return);  // the chooser, left with Esc
    EXPECT_EQ(activeName(), "fAddToGrdpd");
    EXPECT_EQ(focusName(), "txtEnter");
    seen.clear();
    answerChooser("214", seen);
    key(Qt::Key_Return);
    EXPECT_EQ(seen, (QStringList{"fAddToGrdSel:Lvw", "txtKC"}));
    EXPECT_EQ(activeName(), "fAddToGrdpd");
    EXPECT_EQ(focusName(), "txtNum1");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtValue");
    key(Qt::Key_Return);  // the line: 216 before, 214 after, −2 at 0.5
    EXPECT_EQ((QStringList{cell(take, 1, 1), cell(take, 1, 4), cell(take, 1, 5), cell(take, 1, 6), cell(take, 1, 7),
                           cell(take, 1, 9), cell(take, 1, 10)}),
              (QStringList{"1101", "粒", "216", "214", "-2.00", "-1.00", "B1"}));
    key(Qt::Key_Escape);
    EXPECT_EQ(focusName(), "txtBianMa");
    key(Qt::Key_Return);
    stops = 0;
    while (take->cmd[0]->text() == "确定 &O" && stops++ < 5) key(Qt::Key_Return);
    EXPECT_EQ(take->cmd[0]->text(), "新增 &N");
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 214.0);
}

// ---- Access keys -------------------------------------------------------------------

// In a document window its own Alt+letters press its buttons, not the main
// window's menus (【系统 &S】, 【销售 &P】); 列表 and 预览 share V and take
// the focus in turn; a letter the window lacks still opens its menu.
TEST_F(KeyboardDayTest, DocumentWindowAccessKeysComeBeforeTheMenus) {
    put("入库资料", {{"单号", "RK202404010"}, {"日期", "2024-04-01 00:00:00"}, {"行数", 1}, {"库房", "01"},
                     {"供货商", "供应商甲"}, {"进价合计", 12.0}, {"售价合计", 19.2}, {"差价合计", 7.2}});
    put("入库货品", {{"单号", "RK202404010"}, {"编号", "1101"}, {"名称", "阿莫西林"}, {"单位", "盒"}, {"数量", 1},
                     {"进价", 12.0}, {"售价", 19.2}, {"货号", "B0"}, {"Dindex", 1}});
    auto* w = openByKey<fCHyprk>(Qt::Key_F3);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtDanHao->text(), "RK202404010");
    auto noMenu = [] { return QApplication::activePopupWidget() == nullptr; };

    prompts.clear();
    prompts.answerText("");  // 定位's number box, cancelled
    key(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.last().kind, test::ScriptedPrompter::Kind::Input);
    EXPECT_TRUE(noMenu());
    key(Qt::Key_V, Qt::AltModifier);  // 列表 and 预览 share V: the focus goes to each in turn
    EXPECT_EQ(focusName(), "cmdList");
    key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(focusName(), "cmdPreview");
    key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(focusName(), "cmdList");
    EXPECT_TRUE(noMenu());

    key(Qt::Key_N, Qt::AltModifier);  // 新增
    EXPECT_EQ(w->cmd[0]->text(), "确定 &O");
    key(Qt::Key_P, Qt::AltModifier);  // 打印 is disabled while adding: the key stays with the window
    EXPECT_TRUE(noMenu());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    key(Qt::Key_C, Qt::AltModifier);  // 取消
    EXPECT_EQ(w->cmd[0]->text(), "新增 &N");
    EXPECT_EQ(w->txtDanHao->text(), "RK202404010");

    // A letter no button carries: the menu it names opens (【资料 &Z】).
    key(Qt::Key_Z, Qt::AltModifier);
    EXPECT_FALSE(noMenu());
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

}  // namespace
