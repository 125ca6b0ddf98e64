// Column widths at first sight: a grid's columns hold their captions and a
// shop's usual content, a list's columns its longest text within reason,
// spare width goes to 名称, and widths the operator saved still win.
#include "common/ColumnFit.h"
#include "common/GridSettings.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

int textWidth(const QWidget& w, const QString& text) { return QFontMetrics(w.font()).horizontalAdvance(text); }

TEST(ColumnFit, GridColumnsHoldCaptionsAndAShopsUsualContentAndNameTakesTheRest) {
    // Captions in row 0, as the document grids have them; one line in row 1.
    QTableWidget grid(2, 7);
    grid.horizontalHeader()->hide();
    grid.resize(1400, 300);
    const QStringList captions = {"序号", " 编码 ", "名  称", "规 格", "货号", "效期", "进价"};
    const QStringList line = {"1", "10010502", "阿莫西林胶囊", "0.25g*24粒", "B2402001", "2028-12-31", "1234.567"};
    for (int c = 0; c < 7; ++c) {
        grid.setItem(0, c, new QTableWidgetItem(captions[c]));
        grid.setItem(1, c, new QTableWidgetItem(line[c]));
    }
    grid.setColumnHidden(4, true);
    fitGridColumns(&grid);
    int sum = 0;
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(grid.isColumnHidden(c));
        EXPECT_GE(grid.columnWidth(c), textWidth(grid, captions[c]) + 6);
        EXPECT_GE(grid.columnWidth(c), textWidth(grid, line[c]) + 6);
        sum += grid.columnWidth(c);
    }
    // 名称 takes what the view has to spare: the columns fill it.
    const int room = grid.width() - 2 * grid.frameWidth();
    EXPECT_LE(sum, room);
    EXPECT_GE(sum, room - grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1);
    EXPECT_GT(grid.columnWidth(2), textWidth(grid, line[2]) + 100);

    // A format string's blanks widen their column.
    const QString wide = "^|^ 编码 |^                              名  称 |^ 规格 |^货号|^效期|^进价;序号";
    grid.resize(300, 300);
    fitGridColumns(&grid, wide);
    EXPECT_GE(grid.columnWidth(2), textWidth(grid, "                              名  称 ") + 6);
}

TEST(ColumnFit, ListColumnsFitTheirLongestTextWithinReason) {
    QTreeWidget list;
    list.resize(900, 300);
    list.setHeaderLabels({"编号", "名称", "登陆时间", "备注"});
    const QString longNote(200, QChar(0x5907));  // 备备备…: far beyond reason
    new QTreeWidgetItem(&list, {"10010502", "阿莫西林胶囊", "2026/12/17 15:26:50", "短"});
    new QTreeWidgetItem(&list, {"1", "棉签", "2026/1/5 8:00:00", longNote});
    QFont bold = list.font();
    bold.setBold(true);
    fitListColumns(&list, &bold);
    const QFontMetrics boldMetrics(bold);
    for (const auto& [column, text] : {std::pair{0, "10010502"}, {1, "阿莫西林胶囊"}, {2, "2026/12/17 15:26:50"}})
        EXPECT_GE(list.columnWidth(column), boldMetrics.horizontalAdvance(QString::fromUtf8(text)) + 6) << column;
    // The overlong note is cut at a reasonable width: no wider than half the list.
    EXPECT_LT(list.columnWidth(3), textWidth(list, longNote));
    EXPECT_LE(list.columnWidth(3), list.width() / 2);
    EXPECT_GE(list.columnWidth(3), textWidth(list, "备注") + 6);

    // Short texts: 名称 takes the rest of the list's width.
    delete list.takeTopLevelItem(1);
    fitListColumns(&list);
    int sum = 0;
    for (int c = 0; c < 4; ++c) sum += list.columnWidth(c);
    EXPECT_GE(sum, list.width() - 2 * list.frameWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1);
    EXPECT_GT(list.columnWidth(1), list.columnWidth(0));
}

TEST(ColumnFit, WidthsTheOperatorSavedWinOverTheFittedOnes) {
    test::TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    QTableWidget grid(2, 3);
    grid.horizontalHeader()->hide();
    setGridTag(&grid, QStringLiteral("RuKu"));
    for (int c = 0; c < 3; ++c) grid.setItem(0, c, new QTableWidgetItem(QStringList{"序号", "编码", "名称"}[c]));
    SaveSetting(kAppName, QStringLiteral("RuKu"), gridColumnKey(1), QStringLiteral("3000"));  // dragged to 200 px
    fitGridColumns(&grid);
    const int fittedName = grid.columnWidth(2);
    LoadColWidth(&grid);
    EXPECT_EQ(grid.columnWidth(1), 200);
    EXPECT_EQ(grid.columnWidth(2), fittedName);  // nothing stored: the fitted width stays
}

}  // namespace
}  // namespace jxc
