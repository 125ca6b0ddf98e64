/*
 * Checks the commands that change the colours, font and view of the tree list that the global
 * lvwActive points at. The fixture sets that pointer and installs choosers in place of the colour
 * and font dialogs. They record the value they were started with and return the prepared answer,
 * where nullopt means Cancel.
 */
#include "common/ListAppearance.h"

#include "data/Globals.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

struct ActiveList : ::testing::Test {
    QTreeWidget list;
    std::optional<QColor> colorAnswer;
    std::optional<QFont> fontAnswer;
    QColor colorAsked;
    QFont fontAsked;
    void SetUp() override {
        list.setColumnCount(3);
        lvwActive = &list;
        setAppearanceChoosers(
            [this](const QColor& c) {
                colorAsked = c;
                return colorAnswer;
            },
            [this](const QFont& f) {
                fontAsked = f;
                return fontAnswer;
            });
    }
    // The choosers capture this and lvwActive points at a member, so both are cleared before the
    // fixture is destroyed.
    void TearDown() override {
        lvwActive = nullptr;
        setAppearanceChoosers({}, {});
    }
};

TEST_F(ActiveList, ColoursStartFromTheListAndCancelChangesNothing) {
    // Two distinct colours show that the background command starts from Base and the foreground
    // command from Text.
    QPalette pal = list.palette();
    pal.setColor(QPalette::Base, Qt::yellow);
    pal.setColor(QPalette::Text, Qt::darkBlue);
    list.setPalette(pal);

    colorAnswer = QColor(Qt::red);
    SetLvwBackColor();
    EXPECT_EQ(colorAsked, QColor(Qt::yellow));
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(Qt::red));

    colorAnswer = std::nullopt;
    SetLvwForeColor();
    EXPECT_EQ(colorAsked, QColor(Qt::darkBlue));
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(Qt::darkBlue));

    colorAnswer = QColor(Qt::green);
    SetLvwForeColor();
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(Qt::green));
    // Changing the text colour must keep the background set earlier.
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(ActiveList, FontTakesNameBoldSizeItalicUnderline) {
    const QFont before = list.font();
    fontAnswer = std::nullopt;
    SetLvwFont();
    // The chooser starts from the list's present font.
    EXPECT_EQ(fontAsked, before);
    EXPECT_EQ(list.font(), before);

    QFont chosen(QStringLiteral("黑体"));
    chosen.setPointSizeF(14);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    fontAnswer = chosen;
    SetLvwFont();
    EXPECT_EQ(list.font().family(), QStringLiteral("黑体"));
    EXPECT_DOUBLE_EQ(list.font().pointSizeF(), 14);
    EXPECT_TRUE(list.font().bold());
    EXPECT_TRUE(list.font().italic());
    EXPECT_TRUE(list.font().underline());
}

TEST_F(ActiveList, ViewsShowTheReportOrTheFirstColumn) {
    SetLvwView(LvwView::List);
    EXPECT_TRUE(list.isHeaderHidden());
    // The list view keeps column 0 and hides the others; going back to Report must show them
    // again.
    EXPECT_TRUE(list.isColumnHidden(2));
    EXPECT_FALSE(list.isColumnHidden(0));
    SetLvwView(LvwView::LargeIcons);
    EXPECT_EQ(list.iconSize(), QSize(32, 32));
    SetLvwView(7);  // not a view: nothing changes
    EXPECT_EQ(lvwView(&list), LvwView::LargeIcons);
    SetLvwView(LvwView::Report);
    EXPECT_FALSE(list.isHeaderHidden());
    EXPECT_FALSE(list.isColumnHidden(1));
    EXPECT_FALSE(list.isColumnHidden(2));

    // Without an active list nothing happens.
    lvwActive = nullptr;
    colorAnswer = QColor(Qt::red);
    SetLvwBackColor();
    SetLvwView(LvwView::List);
    // The List view would have hidden the header, so a visible header shows that the call did
    // nothing.
    EXPECT_FALSE(list.isHeaderHidden());
}

}  // namespace
}  // namespace jxc
