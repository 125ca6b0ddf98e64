// A column border dragged with the mouse in each of the eight document
// grids, as the menus open them: the column takes the width the mouse shows,
// down to a few pixels, and one dragged below 50 twips of the 800 × 600
// design screen is hidden and stored hidden. Absurd stored widths open as
// columns no wider than the screen. CTest runs this on the default screen
// and on 1280 × 800 and 1920 × 1080.
#include "app/Wiring.h"
#include "common/GridSettings.h"
#include "data/SettingKeys.h"
#include "documents/sales/fCHSalePX.h"
#include "documents/template/DocWindow.h"
#include "platform/Settings.h"
#include "platform/Value.h"
#include "shell/fMain.h"
#include "tests/app/NewUserStart.h"
#include "tests/support/DragBorder.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The menu items of the eight document windows; the last is the sales window.
const char* const kMenus[] = {"mnuCHruKu", "mnuCHjiHua", "mnuCHTZ", "mnuCHqingLing",
                              "mnuCHsunHao", "mnuCH",     "mnuKcpd", "mnuSale1"};
// Stored widths no screen can show, in twips.
const char* const kAbsurd[] = {"99999999", "1e308", "2147483647"};

double storedTwips(const QTableView* grid, int column) {
    const QString key = gridColumnKey(column);
    return HasSetting(kAppName, gridTag(grid), key) ? Val(GetSetting(kAppName, gridTag(grid), key)) : -1;
}

// Opens the window of `menu` and hands its grid to `use` with the factor
// its window was scaled by (its area's width against the 800 design pixels);
// the window is closed afterwards, which stores its widths.
void withGrid(fMain& main, const char* menu, const std::function<void(QTableView*, double)>& use) {
    const QString command = QString::fromLatin1(menu);
    if (command == "mnuSale1") {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<fCHSalePX*>(QApplication::activeModalWidget());
            if (!w) return;
            seen = true;
            use(w->mfG, w->screen()->geometry().width() / 800.0);
            w->close();
        });
        main.run(command);
        EXPECT_TRUE(seen) << "the sales window did not come up";
        return;
    }
    main.run(command);
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    auto* w = sub ? qobject_cast<DocWindow*>(sub->widget()) : nullptr;
    ASSERT_NE(w, nullptr) << menu;
    use(w->mfG, main.mdiArea()->viewport()->width() / 800.0);
    sub->close();
    QApplication::processEvents();
}

TEST(GridDrag, AColumnTakesTheDraggedWidthAndANarrowOneIsHidden) {
    test::NewUserFiles files;
    test::ScriptedPrompter prompts;
    installProgramHooks();
    auto* main = new fMain;
    ASSERT_TRUE(test::loadAndLogIn(*main));
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();

    for (const char* menu : kMenus) {
        SCOPED_TRACE(menu);
        withGrid(*main, menu, [](QTableView* grid, double factor) {
            const int spec = test::columnUnder(grid, "规格"), unit = test::columnUnder(grid, "单位");
            // 20 px is 300 design twips shrunk by the window's factor: shown.
            test::dragBorder(grid, spec, 20);
            EXPECT_FALSE(grid->isColumnHidden(spec));
            EXPECT_EQ(grid->columnWidth(spec), 20) << "规格 dragged to 20 px";
            EXPECT_NEAR(storedTwips(grid, spec), 20 * 15 / factor, 1.0);
            // 2 px is below 50 twips at every factor of 1 and more: hidden.
            test::dragBorder(grid, unit, 2);
            EXPECT_TRUE(grid->isColumnHidden(unit)) << "单位 dragged to 2 px";
            const double unitTwips = storedTwips(grid, unit);
            EXPECT_GE(unitTwips, 0) << "单位 not stored";
            EXPECT_LT(unitTwips, kHiddenColumnTwips) << "单位 not stored hidden";
        });
        // Opened again: 单位 still hidden. Absurd widths stored for 编码, 名称
        // and 规格 once it closed show no wider than the screen at the next opening.
        QString tag;
        std::vector<int> columns;
        withGrid(*main, menu, [&](QTableView* grid, double) {
            EXPECT_TRUE(grid->isColumnHidden(test::columnUnder(grid, "单位"))) << "单位 shown again";
            tag = gridTag(grid);
            for (const char* caption : {"编码", "名称", "规格"}) columns.push_back(test::columnUnder(grid, caption));
        });
        ASSERT_EQ(columns.size(), 3u);
        for (size_t i = 0; i < 3; ++i) SaveSetting(kAppName, tag, gridColumnKey(columns[i]), kAbsurd[i]);
        withGrid(*main, menu, [&](QTableView* grid, double) {
            for (size_t i = 0; i < 3; ++i) {
                SCOPED_TRACE(kAbsurd[i]);
                EXPECT_FALSE(grid->isColumnHidden(columns[i]));
                EXPECT_GT(grid->columnWidth(columns[i]), 0);
                EXPECT_LE(grid->columnWidth(columns[i]), screenWidth);
            }
        });
    }

    prompts.answer(Answer::Yes);  // 退出系统吗
    main->close();
    delete main;
    releaseConnection();
}

}  // namespace
