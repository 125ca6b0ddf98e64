#include "common/GridSettings.h"

#include "common/FormScale.h"

#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

#include <QTableWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

// A five-column grid tagged RuKu, columns 60, 70, 80, 90, 100 pixels wide,
// every cell right aligned.
std::unique_ptr<QTableWidget> makeGrid() {
    auto grid = std::make_unique<QTableWidget>(3, 5);
    setGridTag(grid.get(), QStringLiteral("RuKu"));
    for (int c = 0; c < 5; ++c) {
        grid->setColumnWidth(c, 60 + 10 * c);
        for (int r = 0; r < 3; ++r) {
            auto* item = new QTableWidgetItem(QString::number(r * c));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignBottom);
            grid->setItem(r, c, item);
        }
    }
    return grid;
}

QString stored(int column) { return GetSetting(kAppName, QStringLiteral("RuKu"), gridColumnKey(column), "missing"); }

TEST(GridSettings, WidthsSurviveARestartAndNarrowColumnsStayHidden) {
    test::TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    auto grid = makeGrid();
    SaveColWidth(grid.get());
    EXPECT_EQ(stored(0), "900");  // 60 px = 900 twips
    EXPECT_EQ(stored(4), "1500");

    SaveSetting(kAppName, QStringLiteral("RuKu"), QStringLiteral("Col3"), QStringLiteral("30"));
    SaveSetting(kAppName, QStringLiteral("RuKu"), QStringLiteral("Col2"), QStringLiteral("1800"));
    auto restarted = makeGrid();
    for (int c = 0; c < 5; ++c)
        restarted->setColumnWidth(c, 40);
    LoadColWidth(restarted.get());
    EXPECT_EQ(restarted->columnWidth(0), 60);
    EXPECT_EQ(restarted->columnWidth(2), 120);
    EXPECT_TRUE(restarted->isColumnHidden(3));
    EXPECT_FALSE(restarted->isColumnHidden(4));
    EXPECT_EQ(restarted->columnWidth(4), 100);

    // Saving and loading again keeps the widths and the hidden column.
    SaveColWidth(restarted.get());
    EXPECT_EQ(stored(3), "0");
    auto again = makeGrid();
    LoadColWidth(again.get());
    EXPECT_TRUE(again->isColumnHidden(3));
    EXPECT_EQ(again->columnWidth(2), 120);

    // Columns after the first are aligned left and centred; the first keeps its alignment.
    EXPECT_EQ(again->item(1, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignBottom));
    EXPECT_EQ(again->item(1, 4)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST(GridSettings, StoredTextsReadAsWholeTwips) {
    test::TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    const struct {
        const char* text;
        bool hidden;
        int pixels;
    } cases[] = {
        {"30", true, 0},      {"abc", true, 0},   {"", true, 0},        {"49.4", true, 0},
        {"49.6", false, 3},  {"750", false, 50}, {"750twips", false, 50}, {"-900", true, 0},
        // Widths no screen shows read as the whole 800-pixel design screen.
        {"99999999", false, 800}, {"1e308", false, 800}, {"2147483647", false, 800}, {"-1e308", true, 0},
    };
    for (const auto& c : cases) {
        SaveSetting(kAppName, QStringLiteral("RuKu"), QStringLiteral("Col1"), QString::fromUtf8(c.text));
        auto grid = makeGrid();
        LoadColWidth(grid.get());
        EXPECT_EQ(grid->isColumnHidden(1), c.hidden) << c.text;
        if (!c.hidden) {
            EXPECT_EQ(grid->columnWidth(1), c.pixels) << c.text;
        }
    }
}

TEST(GridSettings, GridWithoutStoredWidthsKeepsItsWidths) {
    test::TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    auto grid = makeGrid();
    LoadColWidth(grid.get());
    for (int c = 0; c < 5; ++c) {
        EXPECT_FALSE(grid->isColumnHidden(c));
        EXPECT_EQ(grid->columnWidth(c), 60 + 10 * c);
    }
    // A grid without a Tag neither reads nor writes anything.
    setGridTag(grid.get(), QString());
    SaveColWidth(grid.get());
    EXPECT_FALSE(HasSetting(kAppName, QString(), QStringLiteral("Col0")));
}

// A width means the same at every screen size: the screen scaling of the
// window is taken out when saving and put back when loading.
TEST(GridSettings, WidthsAreKeptInTheWindowsDesignTwips) {
    test::TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    QWidget wide;  // on a 1600 × 1200 screen: twice the design size
    auto grid = makeGrid();
    grid->setParent(&wide);
    ResizeForm(&wide, QSize(1600, 1200));
    grid->setColumnWidth(1, 120);  // dragged by the operator
    grid->setColumnHidden(3, true);
    SaveColWidth(grid.get());
    EXPECT_EQ(stored(1), "900");  // 60 design pixels
    EXPECT_EQ(stored(3), "0");

    QWidget smaller;  // on 1200 × 900: one and a half times
    auto again = makeGrid();
    again->setParent(&smaller);
    ResizeForm(&smaller, QSize(1200, 900));
    LoadColWidth(again.get());
    EXPECT_EQ(again->columnWidth(1), 90);
    EXPECT_TRUE(again->isColumnHidden(3));

    // A width stored from the design screen: 1605 twips are 107 pixels there, 214 at twice.
    SaveSetting(kAppName, QStringLiteral("RuKu"), QStringLiteral("Col2"), QStringLiteral("1605"));
    LoadColWidth(grid.get());
    EXPECT_EQ(grid->columnWidth(2), 214);
    // A window that is not scaled takes the twips at 15 a pixel.
    auto plain = makeGrid();
    LoadColWidth(plain.get());
    EXPECT_EQ(plain->columnWidth(2), 107);
    EXPECT_EQ(plain->columnWidth(1), 60);
}

}  // namespace
}  // namespace jxc
