// Every window inside the main window opens maximised and keeps a restored
// size of its own: 还原 (Alt+- then R, or the restore button at the right of
// the menu bar) and 窗口 → 重叠 give the window its designed size scaled by the
// screen against 800 × 600, a window larger than the main window's area fitted
// into it, with its grid, list and buttons inside. A window opened while
// another is maximised has its size too. The sales window (a window of its
// own) restores inside the screen; the master-data windows, windows of their
// own, open at their size. Sizes are the designed twips (15 a pixel), not the
// code's tables. Run on the screens of tests/app/screens.
#include "app/Wiring.h"
#include "common/fPView.h"
#include "data/Globals.h"
#include "documents/sales/fCHSalePX.h"
#include "masterdata/MasterForm.h"
#include "masterdata/MasterWindows.h"
#include "shell/fMain.h"
#include "tests/app/NewUserStart.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComplex>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// A designed size in twips, in pixels of this screen (scaled against 800 × 600).
QSize designed(int widthTwips, int heightTwips, bool scaled) {
    const double fx = scaled ? screenSize().width() / 800.0 : 1, fy = scaled ? screenSize().height() / 600.0 : 1;
    return {int(std::lround(widthTwips / 15.0 * fx)), int(std::lround(heightTwips / 15.0 * fy))};
}

struct Kind {
    const char* name;
    const char* command;  // the menu item that opens it
    int width, height;    // twips
    bool scaled;          // scaled by the screen
    bool leastWidth = false;  // the width is the least: wider where its contents ask for it
};

// The windows inside the main window.
const Kind kChildren[] = {
    {"purchase plan", "mnuCHjiHua", 8858, 5888, true},
    {"receipt", "mnuCHruKu", 12000, 7860, true},
    {"requisition", "mnuCHqingLing", 12000, 9000, true},
    {"loss", "mnuCHsunHao", 12000, 9000, true},
    {"transfer", "mnuCH", 12000, 9000, true},
    {"stock return", "mnuCHTZ", 12000, 9000, true},
    {"stock-take", "mnuKcpd", 12000, 9000, true},
    // A strip at least 2000 twips wide (as wide as its tree's names) and as
    // high as its picture.
    {"data view", "mnuZLView", 2000, 8235, false, true},
    // Opened by 列表 of the warehouses window; its own form size.
    {"list window", "", 9700, 6400, true},
};

// The master-data windows (their own windows, owned by the main window).
const Kind kMasterForms[] = {
    {"staff", "mnuZLRenShu", 8790, 6105, true},
    {"warehouses", "mnuZLcangKu", 7410, 5685, true},
    {"units", "mnuZLjiliangdanwei", 7890, 6120, true},
    {"customers", "mnuKeHu", 8520, 5895, true},
    {"suppliers", "mnuZLdanwei", 8625, 6195, true},
    {"categories", "mnuZLfenLei", 9855, 6315, false},  // not scaled
    {"goods catalogue", "mnuZLyaoPing", 9330, 6585, true},
    {"stock rows", "mnuCHkc", 8280, 5640, true},
};

// The grids, lists and buttons of a window lie inside what it shows.
void expectControlsInside(QWidget* w) {
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || c->isWindow() || c->width() == 0) continue;
        if (!qobject_cast<QPushButton*>(c) && !(qobject_cast<QAbstractItemView*>(c) && c->parentWidget() == w))
            continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w->rect().contains(r)) << c->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                           << r.width() << "x" << r.height() << " outside " << w->width() << "x"
                                           << w->height();
    }
}

class RestoredSize : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(screenSize(), QSize(800, 600)) << "run on a screen other than the design screen";
        installProgramHooks();
        main = new fMain;
        ASSERT_TRUE(test::loadAndLogIn(*main));
        ASSERT_TRUE(main->bEnter);
        test::insertRow("库房资料", {{"编号", "01"}, {"名称", "主库"}});
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override {
        main->mdiArea()->closeAllSubWindows();
        prompts.answer(Answer::Yes);  // 退出系统吗
        main->close();
        delete main;
        releaseConnection();
    }

    QMdiArea* area() const { return main->mdiArea(); }
    QSize areaSize() const { return area()->viewport()->size(); }

    // Opens the window of a kind; its frame.
    QMdiSubWindow* open(const Kind& kind) {
        if (*kind.command) {
            main->run(QString::fromLatin1(kind.command));
        } else {
            main->run(QStringLiteral("mnuZLcangKu"));
            MasterForm* stores = masterWindow(QStringLiteral("fZLcangKu"));
            if (!stores) return nullptr;
            stores->cmdList->click();
            stores->close();
            QApplication::processEvents();
            return fPView::existing() ? qobject_cast<QMdiSubWindow*>(fPView::existing()->parentWidget()) : nullptr;
        }
        QApplication::processEvents();
        return area()->activeSubWindow();
    }

    // The frame is a normal window inside the area, its contents the kind's
    // size (no more than the area leaves from where the frame stands), its
    // grid and buttons inside.
    void expectRestored(QMdiSubWindow* frame, const Kind& kind, const char* how) {
        SCOPED_TRACE(how);
        QApplication::processEvents();
        ASSERT_FALSE(frame->isMaximized());
        ASSERT_FALSE(frame->isMinimized());
        const QRect g = frame->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), areaSize()).contains(g))
            << "frame " << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " outside the area "
            << areaSize().width() << "x" << areaSize().height();
        QWidget* w = frame->widget();
        const QSize border = frame->size() - w->size();
        const QSize room = areaSize() - border - QSize(g.x(), g.y());
        const QSize want = designed(kind.width, kind.height, kind.scaled).boundedTo(room);
        if (kind.leastWidth) EXPECT_GE(w->width(), want.width()) << "width";
        else EXPECT_NEAR(w->width(), want.width(), 3) << "width";
        EXPECT_NEAR(w->height(), want.height(), 3) << "height";
        expectControlsInside(w);
    }

    // Alt+- opens the active window's system menu; R chooses 还原.
    void restoreBySystemMenu() {
        if (QApplication::activeWindow() != main) QApplication::setActiveWindow(main);
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : main;
        QTest::keyClick(at, Qt::Key_Minus, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "Alt+- opened no system menu";
        QTest::keyClick(menu, Qt::Key_R);
    }

    // A click on the restore button among the buttons the maximised window
    // puts at the right of the menu bar (minimise, restore, close as its
    // frame offers them).
    static void clickRestoreButton(QMdiSubWindow* frame) {
        QWidget* buttons = frame->maximizedButtonsWidget();
        ASSERT_NE(buttons, nullptr) << "no buttons in the menu bar";
        ASSERT_TRUE(buttons->isVisible());
        QStyleOptionComplex opt;
        opt.initFrom(buttons);
        opt.subControls = QStyle::SC_MdiNormalButton;
        if (frame->windowFlags() & Qt::WindowMinimizeButtonHint) opt.subControls |= QStyle::SC_MdiMinButton;
        if (frame->windowFlags() & Qt::WindowSystemMenuHint) opt.subControls |= QStyle::SC_MdiCloseButton;
        const QRect button =
            buttons->style()->subControlRect(QStyle::CC_MdiControls, &opt, QStyle::SC_MdiNormalButton, buttons);
        QTest::mouseClick(buttons, Qt::LeftButton, {}, button.center());
    }

    test::NewUserFiles files;
    test::ScriptedPrompter prompts;
    fMain* main = nullptr;
};

TEST_F(RestoredSize, EveryWindowInsideTheMainWindowRestoresAndCascadesToItsOwnSize) {
    for (const Kind& kind : kChildren) {
        SCOPED_TRACE(kind.name);
        QPointer<QMdiSubWindow> frame = open(kind);
        ASSERT_NE(frame, nullptr);
        if (!frame->isMaximized()) {
            // The data view opens at its own size when nothing is maximised.
            expectRestored(frame, kind, "opened");
            frame->showMaximized();
        }
        ASSERT_TRUE(frame->isMaximized());

        restoreBySystemMenu();
        expectRestored(frame, kind, "还原 by the system menu");

        frame->showMaximized();
        clickRestoreButton(frame);
        expectRestored(frame, kind, "the restore button");

        frame->showMaximized();
        main->run(QStringLiteral("mnuWindowCascade"));
        expectRestored(frame, kind, "重叠");

        area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Windows opened one after another open maximised; the ones behind the
// active one, and all of them after 重叠, have their own sizes.
TEST_F(RestoredSize, WindowsBehindAMaximisedOneAndCascadedOnesKeepTheirSizes) {
    QList<QPair<QPointer<QMdiSubWindow>, const Kind*>> opened;
    for (const Kind& kind : kChildren) {
        QMdiSubWindow* frame = open(kind);
        ASSERT_NE(frame, nullptr) << kind.name;
        EXPECT_TRUE(frame->isMaximized()) << kind.name;
        opened.append({frame, &kind});
    }
    for (const auto& [frame, kind] : opened) {
        SCOPED_TRACE(kind->name);
        ASSERT_FALSE(frame.isNull());
        if (frame != area()->activeSubWindow() && !frame->isMaximized()) expectRestored(frame, *kind, "behind");
    }
    main->run(QStringLiteral("mnuWindowCascade"));
    for (const auto& [frame, kind] : opened) {
        SCOPED_TRACE(kind->name);
        expectRestored(frame, *kind, "重叠 of all");
    }
}

// The sales window, a window of its own, opens maximised; restored it keeps
// its size within the screen's free area, frame and title included.
TEST_F(RestoredSize, TheSalesWindowRestoresInsideTheScreen) {
    bool seen = false;
    QTimer::singleShot(200, [&] {
        auto* sale = qobject_cast<fCHSalePX*>(QApplication::activeModalWidget());
        ASSERT_NE(sale, nullptr);
        seen = true;
        EXPECT_TRUE(sale->isMaximized());
        sale->showNormal();
        const QRect free = sale->screen()->availableGeometry();
        // The platform gives the restored size after the state change.
        (void)QTest::qWaitFor([&] { return free.contains(sale->frameGeometry()); }, 2000);
        EXPECT_FALSE(sale->isMaximized());
        const QRect outer = sale->frameGeometry();
        EXPECT_TRUE(free.contains(outer)) << "window " << outer.x() << "," << outer.y() << " " << outer.width()
                                          << "x" << outer.height();
        const QSize want = designed(12000, 9000, true).boundedTo(free.size() - (outer.size() - sale->size()));
        EXPECT_NEAR(sale->width(), want.width(), 3) << "width";
        EXPECT_NEAR(sale->height(), want.height(), 3) << "height";
        expectControlsInside(sale);
        test::closeModal(sale);
    });
    main->run(QStringLiteral("mnuSale1"));
    EXPECT_TRUE(seen);
}

TEST_F(RestoredSize, MasterDataWindowsOpenAtTheirSizeInsideTheScreen) {
    for (const Kind& kind : kMasterForms) {
        SCOPED_TRACE(kind.name);
        main->run(QString::fromLatin1(kind.command));
        (void)QTest::qWaitFor([] { return qobject_cast<MasterForm*>(QApplication::activeWindow()) != nullptr; });
        QWidget* w = QApplication::activeWindow();
        ASSERT_TRUE(qobject_cast<MasterForm*>(w));
        const QSize want = designed(kind.width, kind.height, kind.scaled);
        EXPECT_NEAR(w->width(), want.width(), 3) << "width";
        EXPECT_NEAR(w->height(), want.height(), 3) << "height";
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
        expectControlsInside(w);
        w->close();
        QApplication::processEvents();
    }
}

}  // namespace
