// Column widths at first sight: a grid's columns hold their captions and a
// shop's usual content, a list's columns its longest text within reason,
// spare width goes to 名称, and widths the operator saved still win.
#include "common/ColumnFit.h"
#include "common/GridSettings.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableWidget>
#include <QToolTip>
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

TEST(ColumnFit, SharedWidthsHoldEveryContentFirstAndCutTheWidestToOneWidth) {
    // least, content: 编码 100, 名称 150, 规格 300, 生产企业 200 wide.
    const auto columns = [](bool hideSpec) {
        return std::vector<ColumnNeed>{{"编码", 50, 100}, {"名称", 60, 150}, {"规格", 50, 300, hideSpec}, {"生产企业", 50, 200}};
    };
    const struct {
        const char* what;
        bool hideSpec;
        int available, most;
        std::vector<int> widths;
    } cases[] = {
        {"room for all: 名称 takes the rest", false, 1000, 0, {100, 400, 300, 200}},
        {"150 px short: 规格 and 生产企业 cut to 175", false, 600, 0, {100, 150, 175, 175}},
        {"350 px short: every column cut to 100", false, 400, 0, {100, 100, 100, 100}},
        {"too narrow for the least widths: the least", false, 150, 0, {50, 60, 50, 50}},
        {"a hidden column takes nothing", true, 1000, 0, {100, 700, 0, 200}},
        {"capped at 120 and left wider than the room", false, 300, 120, {100, 120, 120, 120}},
    };
    for (const auto& c : cases) EXPECT_EQ(fitWidths(columns(c.hideSpec), c.available, c.most), c.widths) << c.what;
}

TEST(ColumnFit, ASharedListShowsACutTextWholeInItsTooltip) {
    QTreeWidget list;
    list.resize(420, 200);
    list.setToolTip(QStringLiteral("选中项目双击列表显示该货品名录！"));
    list.setHeaderLabels({"编号", "名称", "规格"});
    const QString spec = QStringLiteral("50mg*6片*2板/盒(铝塑泡罩)儿童专用型附赠小量杯包装");
    new QTreeWidgetItem(&list, {"10010502", "阿莫西林胶囊", spec});
    list.show();
    fitListColumns(&list, nullptr, LongTexts::Shared);
    ASSERT_LT(list.columnWidth(2), textWidth(list, spec)) << "the 规格 is cut";
    EXPECT_GE(list.columnWidth(1), textWidth(list, "阿莫西林胶囊") + 6);
    const auto tipAt = [&list](int column) {
        QToolTip::hideText();
        const QPoint at(list.header()->sectionViewportPosition(column) + 5, list.visualItemRect(list.topLevelItem(0)).center().y());
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(2), spec);
    EXPECT_EQ(tipAt(1), list.toolTip());  // shown whole: the list's own hint
    // Widened by hand, the whole text needs no tooltip of its own.
    list.setColumnWidth(2, textWidth(list, spec) + 10);
    EXPECT_EQ(tipAt(2), list.toolTip());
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
