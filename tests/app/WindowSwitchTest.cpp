// Several windows open in the main window, switched and closed the ways an
// operator does it: the active document (on which the pick dialogs and the
// grid popup menu act) is always the window switched to, by Ctrl+Tab, by a
// click or by the 窗口 menu, and the sales window while it is up; a closed
// window is never it. A document window is closed by keys alone through its
// system menu (Alt+-, C), its closing guard still refusing while editing.
// The master-data windows, the data view and the list window inside the main
// window follow the same switches.
#include "app/Wiring.h"
#include "common/ChildActivation.h"
#include "common/PrintAdapters.h"
#include "common/fPView.h"
#include "common/fToList.h"
#include "data/Globals.h"
#include "documents/sales/SaleWindows.h"
#include "documents/sales/fCHSalePX.h"
#include "documents/template/DocWindow.h"
#include "masterdata/MasterWindows.h"
#include "masterdata/fZLMingLu.h"
#include "picking/fAddToGrdrk.h"
#include "reports/fView.h"
#include "shell/fDaohang.h"
#include "shell/fMain.h"
#include "tests/app/NewUserStart.h"
#include "tests/support/RealBoxes.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/PrintTrace.h"
#include "tests/support/StockRows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

const QString kReceiptGoods = QStringLiteral("10010502");

class WindowSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        installProgramHooks();
        main = new fMain;
        ASSERT_TRUE(test::loadAndLogIn(*main));
        ASSERT_TRUE(main->bEnter);
        test::insertRow("库房资料", {{"编号", "01"}, {"名称", "主库"}});
        test::insertRow("供货单位", {{"编号", "1"}, {"名称", "供应商甲"}, {"发生金额", 0.0}});
        test::insertRow("货品名录", {{"编号", kReceiptGoods}, {"名称", "阿莫西林胶囊"}, {"整量单位", "盒"},
                                     {"散量单位", "粒"}, {"整散比", 24.0}, {"进价", 12.0}, {"售价", 15.0}});
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        receipt = open(QStringLiteral("mnuCHruKu"));  // F3
        loss = open(QStringLiteral("mnuCHsunHao"));   // F5
        ASSERT_TRUE(receipt && loss);
    }
    void TearDown() override {
        fAddToGrdrk::unloadInstance();
        for (DocWindow* w : {receipt.data(), loss.data()})
            if (w && w->model().mode() != DocMode::Browse) w->cmdCancel_Click();
        prompts.answer(Answer::Yes);  // 退出系统吗
        main->close();
        delete main;
        releaseConnection();
    }

    template <class Window = DocWindow>
    Window* open(const QString& command) {
        main->run(command);
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<Window*>(sub->widget()) : nullptr;
    }
    static QMdiSubWindow* frame(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    QWidget* operatorsWindow() const {
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // The three ways to another window inside the main window.
    enum class Way { CtrlTab, Click, WindowMenu };
    void switchTo(QWidget* to, Way way, bool stays = true) {
        switch (way) {
        case Way::CtrlTab:
            // With two windows open, Ctrl+Tab goes to the other one.
            QTest::keyPress(operatorsWindow(), Qt::Key_Control);
            QTest::keyClick(operatorsWindow(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(operatorsWindow(), Qt::Key_Control);
            break;
        case Way::Click: {
            QMdiSubWindow* sub = frame(to);
            QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, to->y() / 2));  // its title bar
            break;
        }
        case Way::WindowMenu: {
            QMenu* menu = main->menu(QStringLiteral("mnuWindow"));
            Q_EMIT menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                if (a->text().endsWith(frame(to)->windowTitle()) && a->isCheckable()) a->trigger();
            }
            Q_EMIT menu->aboutToHide();
            break;
        }
        }
        QApplication::processEvents();
        if (stays) ASSERT_EQ(operatorsWindow(), to);
    }

    // 新增, warehouse, supplier and Enter on the empty receipt: its pick
    // dialog opens; a goods, quantity 2 and batch TB2402 are written.
    void pickIntoTheReceipt() {
        receipt->cmd[0]->click();
        receipt->cboKF->setCurrentText(QStringLiteral("01"));
        receipt->partyBox->setCurrentText(QStringLiteral("供应商甲"));
        receipt->txtBeiZhu->setFocus();
        QTest::keyClick(receipt->txtBeiZhu, Qt::Key_Return);  // 确定
        fAddToGrdrk* d = fAddToGrdrk::instance();
        ASSERT_TRUE(d && d->isVisible()) << "确定 on an empty receipt opens no pick dialog; "
                                         << prompts.messages().join('|').toStdString();
        d->activated();
        d->setInput(kReceiptGoods);
        d->txtNum->setText(QStringLiteral("2"));
        d->txtPiHao->setText(QStringLiteral("TB2402"));
        d->focusOn(d->lstBeiXuan, false);
        for (int i = 0; i < 12 && receipt->grid()->textMatrix(1, 1).isEmpty(); ++i) d->keyEnter();
        d->keyEscape();
        EXPECT_EQ(receipt->grid()->textMatrix(1, 1), kReceiptGoods);
        for (int r = 1; loss && r < loss->grid()->rows(); ++r) EXPECT_EQ(loss->grid()->textMatrix(r, 1), QString()) << r;
        fAddToGrdrk::unloadInstance();
        receipt->cmdCancel_Click();
    }

    test::NewUserFiles files;
    test::ScriptedPrompter prompts;
    fMain* main = nullptr;
    QPointer<DocWindow> receipt, loss;
};

TEST_F(WindowSwitchTest, ThePickDialogWritesIntoTheWindowSwitchedTo) {
    EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(loss.data()));
    for (Way way : {Way::CtrlTab, Way::Click, Way::WindowMenu}) {
        SCOPED_TRACE(int(way));
        switchTo(receipt, way);
        EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(receipt.data()));
        pickIntoTheReceipt();
        switchTo(loss, way);
        EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(loss.data()));
    }

    // The sales window while it is up, the window under it once it has
    // closed. The offscreen platform gives the modal window no activation of
    // its own: the test hands it over as a window manager would.
    bool salesWasActive = false;
    QTimer::singleShot(0, [&] {
        fCHSalePX* sales = fCHSalePX::instance();
        ASSERT_NE(sales, nullptr);
        QApplication::setActiveWindow(sales);
        salesWasActive = activeDocument() == static_cast<ActiveDocument*>(sales);
        sales->close();
    });
    openSalesWindow(main, false);
    EXPECT_TRUE(salesWasActive);
    QApplication::setActiveWindow(main);
    EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(loss.data()));

    // The loss window closed: the receipt under it is the active document,
    // and Enter on an empty new receipt opens its pick dialog at once.
    frame(loss)->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return loss.isNull(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeDocument() == static_cast<ActiveDocument*>(receipt.data()); }));
    pickIntoTheReceipt();
}

TEST_F(WindowSwitchTest, LeavingAWindowBeingEditedWarnsAndYesGoesBack) {
    switchTo(receipt, Way::CtrlTab);
    receipt->cmd[0]->click();  // 新增
    ASSERT_TRUE(receipt->isEditing());
    prompts.answer(Answer::Yes);
    switchTo(loss, Way::Click, false);
    QApplication::processEvents();
    EXPECT_EQ(prompts.messages().count(DocWindow::kLeaveWarning), 1);
    EXPECT_EQ(operatorsWindow(), receipt.data());  // Yes: back to the receipt
    EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(receipt.data()));
    EXPECT_FALSE(receipt->isEditing());  // the warning comes once per add
    switchTo(loss, Way::WindowMenu);
    QApplication::processEvents();
    EXPECT_EQ(prompts.messages().count(DocWindow::kLeaveWarning), 1);
    EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(loss.data()));
}

// A real message box of the window's own while a receipt is being added
// (a document asked for from a list is refused while one is typed) takes the
// activation from the main window: that is no leaving. The operator answers
// it and goes on in the receipt, without the leave warning.
TEST_F(WindowSwitchTest, TheWindowsOwnMessageBoxIsNoLeaving) {
    switchTo(receipt, Way::CtrlTab);
    receipt->cmd[0]->click();  // 新增
    ASSERT_TRUE(receipt->isEditing());
    test::RecordingPrompter boxes;
    test::PrompterGuard real(boxes);
    // Every box that comes up is answered by Enter, so that a leave warning
    // over the box would be met too (and the box under it afterwards).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (QApplication::activeWindow() != box) box->activateWindow();
        else QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    closer.start(20);
    receipt->locateFromList(QStringLiteral("RK001"));
    QTest::qWait(100);
    closer.stop();
    EXPECT_EQ(boxes.texts, QStringList{DocWindow::kLocateRefused});
    EXPECT_TRUE(receipt->isEditing());
}

// The main window active again (after another program, a dialog) makes only
// its active child the operator's window, whichever it is.
TEST_F(WindowSwitchTest, TheMainWindowActiveAgainActivatesOnlyItsActiveChild) {
    for (DocWindow* w : {receipt.data(), loss.data()}) {
        switchTo(w, Way::Click);
        QApplication::setActiveWindow(nullptr);
        setActiveDocument(nullptr);
        QApplication::setActiveWindow(main);
        EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(w)) << w->windowTitle().toStdString();
        for (DocWindow* child : {receipt.data(), loss.data()}) EXPECT_EQ(isOperatorsWindow(child), child == w);
    }
}

// A refused close leaves the operator in the window with the guard's warning
// alone: no leave warning follows it.
TEST_F(WindowSwitchTest, ARefusedCloseStaysInTheWindowWithOneWarning) {
    loss->cmd[0]->click();  // 新增
    prompts.clear();
    frame(loss)->close();
    QTest::qWait(50);  // what follows a close has run
    EXPECT_EQ(prompts.messages(), QStringList{DocWindow::kLeaveWarning});
    ASSERT_TRUE(loss);
    EXPECT_EQ(operatorsWindow(), loss.data());
    EXPECT_TRUE(loss->isEditing());
    loss->cmdCancel_Click();
}

// Ctrl+Tab goes to the window used last, and closing a window goes back to
// the window used before it, not to the one opened next to it.
TEST_F(WindowSwitchTest, CtrlTabAndClosingGoBackToTheWindowUsedBefore) {
    QPointer<DocWindow> transfer = open(QStringLiteral("mnuCH"));  // F6: opened last
    ASSERT_TRUE(transfer);
    switchTo(receipt, Way::Click);
    switchTo(loss, Way::Click);
    // Used: transfer, receipt, loss.
    switchTo(receipt, Way::CtrlTab);
    switchTo(loss, Way::CtrlTab);
    loss->txtBeiZhu->setFocus();  // closed while the operator types in it
    frame(loss)->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return loss.isNull(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return operatorsWindow() == receipt.data(); }, 1000))
        << (operatorsWindow() ? operatorsWindow()->windowTitle().toStdString() : "none");
    EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(receipt.data()));
}

// The master-data windows are windows of their own over the main window: a
// click on a document window activates the main window and the document
// window in it.
TEST_F(WindowSwitchTest, MasterDataWindowsWarnOnLeavingAndShowTheirRecordOnReturn) {
    main->run(QStringLiteral("mnuZLcangKu"));  // 库房资料
    MasterForm* store = masterWindow(QStringLiteral("fZLcangKu"));
    ASSERT_TRUE(store && QTest::qWaitForWindowActive(store));
    for (Way way : {Way::Click, Way::WindowMenu}) {
        SCOPED_TRACE(int(way));
        const int warned = prompts.messages().count(MasterForm::kLeaveWarning);
        store->cmdNew->click();
        ASSERT_TRUE(store->bEdit);
        prompts.answer(Answer::Yes);
        QApplication::setActiveWindow(main);
        switchTo(receipt, way);
        QApplication::processEvents();
        EXPECT_EQ(prompts.messages().count(MasterForm::kLeaveWarning), warned + 1);
        EXPECT_EQ(QApplication::activeWindow(), store);  // Yes: back to the store window
        EXPECT_EQ(store->mode(), MasterForm::Adding);
        QApplication::setActiveWindow(main);  // the warning comes once per add
        switchTo(loss, way);
        QApplication::processEvents();
        EXPECT_EQ(prompts.messages().count(MasterForm::kLeaveWarning), warned + 1);
        QApplication::setActiveWindow(store);
        store->cmdCancel_Click();
        ASSERT_EQ(store->mode(), MasterForm::Browse);
    }

    // Back in the goods window, its record is shown anew: caption and prices.
    main->run(QStringLiteral("mnuZLyaoPing"));
    auto* goods = qobject_cast<fZLMingLu*>(masterWindow(QStringLiteral("fZLMingLu")));
    ASSERT_TRUE(goods && QTest::qWaitForWindowActive(goods));
    QApplication::setActiveWindow(main);
    switchTo(receipt, Way::Click);
    goods->txtRuKuJia->clear();
    goods->dta->setCaption(QString());
    QApplication::setActiveWindow(goods);
    EXPECT_EQ(goods->txtRuKuJia->text(), QStringLiteral("12.000"));
    EXPECT_EQ(goods->dta->caption(), QStringLiteral("共有:1 条记录; 第 1 条"));
}

// The data view and the list window are windows inside the main window.
TEST_F(WindowSwitchTest, TheListCommandsActOnTheListOfTheWindowSwitchedTo) {
    main->run(QStringLiteral("mnuZLcangKu"));
    MasterForm* store = masterWindow(QStringLiteral("fZLcangKu"));
    ASSERT_NE(store, nullptr);
    store->cmdList->click();  // the list window
    fPView& list = fPView::instance();
    ASSERT_TRUE(list.isVisible());
    QApplication::setActiveWindow(main);
    fView* view = open<fView>(QStringLiteral("mnuZLView"));  // the data view
    ASSERT_NE(view, nullptr);
    for (Way way : {Way::Click, Way::WindowMenu}) {
        SCOPED_TRACE(int(way));
        switchTo(&list, way);
        EXPECT_EQ(lvwActive.data(), list.Lvw);
        switchTo(view, way);
        EXPECT_EQ(lvwActive.data(), view->Lvw);
        switchTo(&list, way);
        // The main window active again (after a dialog, another program):
        // still the list of the window the operator works in.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(main);
        EXPECT_EQ(lvwActive.data(), list.Lvw);
    }
}

// While the list window is the operator's window its own Alt keys act in it,
// not the menu titles with the same letters: Alt+P prints the list (not
// 销售(P)), Alt+S previews the chosen rows (not 系统(S)), Alt+V previews the
// list and Alt+L opens the column chooser (not 连锁(L)). A letter none of its
// buttons carries, Alt+K, still opens the 库存 menu.
TEST_F(WindowSwitchTest, TheListWindowsOwnAltKeysActInIt) {
    auto trace = std::make_shared<test::PrintTrace>();
    setReportComponentFactory([trace] { return std::make_unique<test::TraceComponent>(trace); });
    main->run(QStringLiteral("mnuZLcangKu"));
    MasterForm* store = masterWindow(QStringLiteral("fZLcangKu"));
    ASSERT_NE(store, nullptr);
    store->cmdList->click();  // the warehouses in the list window
    fPView* list = fPView::existing();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(operatorsWindow(), list);
    const struct {
        Qt::Key key;
        QStringList calls;  // of the report component, titles left out
        QString menu;       // the menu that opened
    } cases[] = {
        {Qt::Key_P, {"list", "print", "out"}, ""},
        {Qt::Key_S, {"preview"}, ""},
        {Qt::Key_V, {"list", "preview"}, ""},
        {Qt::Key_K, {}, "【库存 &K】"},
        {Qt::Key_L, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // The offscreen platform gives the focus back to no one after a menu
        // closes; a window manager gives it back to the list.
        if (QApplication::activeWindow() != main) QApplication::setActiveWindow(main);
        if (!list->isAncestorOf(QApplication::focusWidget())) list->Lvw->setFocus();
        trace->calls.clear();
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        QString menu;
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu = popup->title();
            popup->close();
        }
        EXPECT_EQ(menu, c.menu);
        trace->calls.removeIf([](const QString& call) { return call.startsWith("title "); });
        EXPECT_EQ(trace->calls, c.calls);
    }
    ASSERT_NE(fToList::existing(), nullptr);
    EXPECT_TRUE(fToList::existing()->isVisible());
    setReportComponentFactory({});
}

// Alt+- opens the active window's system menu; C chooses 关闭.
void closeByKeys(fMain* main) {
    // The offscreen platform gives the activation and the focus back to no
    // one after a menu closes; a window manager gives them to the main window.
    if (QApplication::activeWindow() != main) QApplication::setActiveWindow(main);
    if (!QApplication::focusWidget()) main->mdiArea()->activeSubWindow()->widget()->nextInFocusChain()->setFocus();
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, Qt::Key_Minus, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+- opened no system menu";
    EXPECT_EQ(menu, main->mdiArea()->activeSubWindow()->systemMenu());
    QStringList shown;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) {
            shown << a->text();
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
        }
    EXPECT_EQ(shown, QStringList({"还原(&R)", "移动(&M)", "大小(&S)", "最小化(&N)", "最大化(&X)", "关闭(&C)"}));
    QTest::keyClick(menu, Qt::Key_C);
    QApplication::processEvents();
}

TEST_F(WindowSwitchTest, AltMinusThenCClosesTheWindowThroughItsGuard) {
    // Adding: the guard refuses and the window stays.
    loss->cmd[0]->click();
    closeByKeys(main);
    EXPECT_EQ(prompts.lastText(), DocWindow::kLeaveWarning);
    ASSERT_FALSE(loss.isNull());
    EXPECT_TRUE(frame(loss)->isVisible());
    loss->cmdCancel_Click();

    closeByKeys(main);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loss.isNull(); }));
    ASSERT_EQ(operatorsWindow(), receipt.data());
    closeByKeys(main);
    EXPECT_TRUE(QTest::qWaitFor([&] { return receipt.isNull(); }));
    EXPECT_EQ(iOpenForms, 0);

    // 更换操作员 goes on: its dialog comes up instead of "必须关闭所有窗口!".
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            test::closeModal(modal);
        }
    });
    main->run(QStringLiteral("mnuChangCZY"));
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("必须关闭所有窗口!")));
}

// 退出系统 (Ctrl+E) answered 是 asks every window before any closes: a
// receipt being added refuses with its warning, and every window stays open,
// the navigation view too, with the program running on. With no window
// being typed in, 退出系统 closes them all and the program ends.
TEST_F(WindowSwitchTest, ExitClosesNoWindowWhileOneRefuses) {
    main->run(QStringLiteral("mnuZLcangKu"));  // 库房资料, a window of its own
    QPointer<MasterForm> store = masterWindow(QStringLiteral("fZLcangKu"));
    ASSERT_TRUE(store && QTest::qWaitForWindowActive(store));
    QApplication::setActiveWindow(main);
    switchTo(receipt, Way::CtrlTab);
    receipt->cmd[0]->click();  // 新增
    ASSERT_EQ(receipt->model().mode(), DocMode::Adding);
    QPointer<QWidget> navigation = main->navigationView();
    ASSERT_TRUE(navigation);
    const auto open = [&] {
        QStringList shown;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (sub->isVisible()) shown << sub->widget()->metaObject()->className();
        if (store && store->isVisible()) shown << store->metaObject()->className();
        return shown.join(' ').toStdString();
    };
    const std::string before = open();
    prompts.clear();
    prompts.answer(Answer::Yes);  // 退出系统吗
    QTest::keyClick(main, Qt::Key_E, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompts.messages(), (QStringList{"退出系统吗", DocWindow::kLeaveWarning}));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(open(), before);
    EXPECT_EQ(main->navigationView(), navigation.data());
    EXPECT_EQ(receipt->model().mode(), DocMode::Adding);
    EXPECT_TRUE(g_db && g_db->isOpen());

    receipt->cmdCancel_Click();
    prompts.clear();
    prompts.answer(Answer::Yes);
    QTest::keyClick(main, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(prompts.messages(), QStringList{"退出系统吗"});
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return receipt.isNull() && loss.isNull() && store.isNull() && navigation.isNull(); }));
}

}  // namespace
