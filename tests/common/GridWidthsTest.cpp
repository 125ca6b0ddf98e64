// The operator's column widths of a grid whose captions are row 0: what a
// drag stores, what the widening for long texts may touch, and 显示所有列.
#include "common/ColumnFit.h"
#include "common/GridSettings.h"
#include "common/GridWidths.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "tests/support/DragBorder.h"
#include "tests/support/TempDir.h"

#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

// A grid tagged RuKu on the 800 × 600 design scale (1 px = 15 twips): 序号,
// 编码, 名称, 规格 in row 0 and a line of usual texts in row 1.
struct Grid {
    Grid() : settings(dir.path()), table(2, 4) {
        table.horizontalHeader()->hide();
        table.resize(420, 200);
        setGridTag(&table, QStringLiteral("RuKu"));
        const QStringList captions = {"序号", "编码", "名称", "规格"}, line = {"1", "10010502", "阿莫西林胶囊", "0.25g"};
        for (int c = 0; c < 4; ++c) {
            table.setItem(0, c, new QTableWidgetItem(captions[c]));
            table.setItem(1, c, new QTableWidgetItem(line[c]));
        }
        widths = new GridWidths(&table, {});
        widths->fit();
        widths->reload();
    }
    bool stored(int column) const { return HasSetting(kAppName, "RuKu", gridColumnKey(column)); }
    QString twips(int column) const { return GetSetting(kAppName, "RuKu", gridColumnKey(column)); }
    void typeLongTexts() {
        const QString long20 = QString(20, QChar(0x6C49));
        for (int c : {2, 3}) {
            table.item(1, c)->setText(long20);
            widenColumnForText(&table, c, long20);
        }
    }

    test::TempDir dir;
    ScopedSettingsFolder settings;
    QTableWidget table;
    GridWidths* widths;
};

TEST(GridWidths, OnlyWhatTheOperatorDraggedIsStoredAndTheWideningLeavesIt) {
    Grid g;
    const int fittedName = g.table.columnWidth(2);
    // A press and release on a border that moves nothing sets nothing.
    test::dragBorder(&g.table, 1, g.table.columnWidth(1));
    EXPECT_FALSE(g.stored(1));
    // 规格 dragged to 100 px: stored at once as 1500 twips.
    test::dragBorder(&g.table, 3, 100);
    EXPECT_EQ(g.table.columnWidth(3), 100);
    EXPECT_EQ(g.twips(3), "1500");
    // Long texts widen 名称, never the operator's 规格, and the widening is not stored.
    g.typeLongTexts();
    EXPECT_GT(g.table.columnWidth(2), fittedName);
    EXPECT_EQ(g.table.columnWidth(3), 100);
    g.widths->save();
    EXPECT_FALSE(g.stored(2));
    EXPECT_EQ(g.twips(3), "1500");
    // A width stored before (a restart) rules the same way.
    SaveSetting(kAppName, "RuKu", gridColumnKey(1), "1800");
    g.widths->reload();
    g.typeLongTexts();
    g.table.item(1, 1)->setText(QString(20, QChar(0x6C49)));
    widenColumnForText(&g.table, 1, g.table.item(1, 1)->text());
    EXPECT_EQ(g.table.columnWidth(1), 120);
}

// The caption row's drag is not bounded by the hidden header's own minimum
// section size (some 20 px for this font): a few pixels show as dragged,
// fewer than 50 twips hide the column.
TEST(GridWidths, ADragSetsTheWidthTheMouseShowsDownToTheHiddenRule) {
    Grid g;
    test::dragBorder(&g.table, 2, 4);  // 60 twips
    EXPECT_FALSE(g.table.isColumnHidden(2));
    EXPECT_EQ(g.table.columnWidth(2), 4);
    EXPECT_EQ(g.twips(2), "60");
    test::dragBorder(&g.table, 3, 3);  // 45 twips
    EXPECT_TRUE(g.table.isColumnHidden(3));
    EXPECT_EQ(g.twips(3), "0");
}

TEST(GridWidths, ShowAllShowsFittedColumnsAndKeepsADragMadeMeanwhile) {
    Grid g;
    const int fittedCode = g.table.columnWidth(1), fittedSpec = g.table.columnWidth(3);
    test::dragBorder(&g.table, 1, 0);  // 编码 dragged shut
    ASSERT_TRUE(g.table.isColumnHidden(1));
    EXPECT_EQ(g.twips(1), "0");
    g.widths->setShowAll(true);
    EXPECT_FALSE(g.table.isColumnHidden(1));
    EXPECT_EQ(g.table.columnWidth(1), fittedCode);
    // A drag while every column shows is the operator's: the grid cleared keeps it.
    test::dragBorder(&g.table, 3, fittedSpec + 30);
    g.widths->reload();
    EXPECT_EQ(g.table.columnWidth(3), fittedSpec + 30);
    g.widths->setShowAll(false);
    EXPECT_TRUE(g.table.isColumnHidden(1));
    EXPECT_EQ(g.table.columnWidth(3), fittedSpec + 30);
}

}  // namespace
}  // namespace jxc
