// The data view: its tree, the rights check on every click, what each node
// lists, the category levels loaded on demand, and the splitter.
#include "common/ListRegistry.h"
#include "common/fmenu.h"
#include "data/Globals.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "reports/ReportWidgets.h"
#include "reports/fView.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

class DataView : public ::testing::Test {
protected:
    void SetUp() override {
        g_db = test::reportDatabase();
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        reports::reportHost().checkRight = [this](const QString& right) {
            EXPECT_EQ(right, "资料查看");
            return allowed;
        };
    }
    void TearDown() override {
        reports::reportHost() = {};
        clearListTargets();
        releaseConnection();
    }
    void click(fView& v, const QString& key) {
        QTreeWidgetItem* n = v.node(key);
        ASSERT_TRUE(n) << key.toStdString();
        v.NodeClick(n);
    }
    static QStringList headers(const fView& v) {
        QStringList h;
        for (int i = 0; i < v.Lvw->columnCount(); ++i) h << v.Lvw->headerItem()->text(i);
        return h;
    }
    static QStringList column(const fView& v, int col) {
        QStringList out;
        for (int i = 0; i < v.Lvw->topLevelItemCount(); ++i) out << v.Lvw->topLevelItem(i)->text(col);
        return out;
    }
    // Every node's icon and name lie inside the tree's pane.
    static void expectNamesWhole(fView& v) {
        QTreeWidget* t = v.tvTreeView;
        const int room = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            const QRect place = t->visualRect(t->indexFromItem(*it));
            if (place.isEmpty()) continue;
            EXPECT_LE(place.x() + 16 + QFontMetrics(t->font()).horizontalAdvance((*it)->text(0)) + 2 * room,
                      t->viewport()->width())
                << (*it)->text(0).toStdString();
        }
    }
    bool allowed = true;
    test::ScriptedPrompter p;
    ScopedTestClock clock{QDateTime(QDate(2024, 6, 1), QTime(10, 0))};
};

TEST_F(DataView, TreeOfFixedNodesWarehousesTablesAndQueries) {
    g_db->execScript("CREATE VIEW 常用查询 AS SELECT 编号, 名称 FROM 货品名录");
    fView v;
    g_db->execScript("DROP VIEW 常用查询");
    struct Node {
        QString parent, key, text;
        int icon;
        QVariant tag;
    } nodes[] = {
        {"", "澄岭通用进销存系统", "货品管理系统", 1, "devadezu"},
        {"澄岭通用进销存系统", "基本资料", "基本资料", 2, {}},
        {"基本资料", "SR", "人事资料", 5, {}},
        {"基本资料", "ML", "分类货品名录", 5, {}},
        {"澄岭通用进销存系统", "YF", "FCKC", 3, {}},
        {"YF", "总库", "01", 5, "KC"},
        {"YF", "分库", "02", 5, "KC"},
        {"药库报表", "JQ", "紧缺货品", 5, {}},
        {"澄岭通用进销存系统", "所有表", "基本数据", 6, {}},
        {"所有表", "入库资料", "入库资料", 5, "T"},
        {"查询报表", "常用查询", "常用查询", 5, "Q"},
        {"查询报表", "过期货品", "过期货品", 5, "Q"},
    };
    for (const Node& n : nodes) {
        QTreeWidgetItem* item = v.node(n.key);
        ASSERT_TRUE(item) << n.key.toStdString();
        EXPECT_EQ(item->text(0), n.text);
        EXPECT_EQ(fView::iconOf(item), n.icon) << n.key.toStdString();
        EXPECT_EQ(fView::tagOf(item), n.tag) << n.key.toStdString();
        EXPECT_EQ(fView::keyOf(item->parent()), n.parent);
    }
    // Tables named with a Latin letter are left out.
    for (const char* t : {"FCKC", "Users", "AutoNum", "Prod_Dept"}) EXPECT_FALSE(v.node(t)) << t;
    EXPECT_EQ(v.tvTreeView->currentItem(), v.node("澄岭通用进销存系统"));
    EXPECT_TRUE(v.Img->isVisibleTo(&v));
    // It opens as a strip that shows every name whole, the splitter's
    // 150-twip grip beside the tree and inside the window.
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    expectNamesWhole(v);
    EXPECT_GE(v.width(), 133);  // never narrower than 2000 twips: 2000 / 15 = 133.3
    EXPECT_EQ(v.imgSplitter->x(), v.tvTreeView->width());
    EXPECT_EQ(v.width(), v.imgSplitter->x() + 10);

    // No warehouse: the root alone, not selected.
    g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料 WHERE 0", Recordset::Type::Snapshot);
    fView empty;
    EXPECT_EQ(empty.tvTreeView->topLevelItemCount(), 1);
    EXPECT_EQ(empty.tvTreeView->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(empty.tvTreeView->currentItem(), nullptr);
}

TEST_F(DataView, NodesListTheirRowsAfterTheRightsCheck) {
    fView v;
    click(v, "SR");
    EXPECT_TRUE(v.Lvw->isVisibleTo(&v));
    EXPECT_FALSE(headers(v).contains("PWD", Qt::CaseInsensitive));  // Users without its passwords
    EXPECT_TRUE(headers(v).contains("姓名"));
    EXPECT_EQ(v.Lvw->property("Tag").toString(), "人事资料");

    click(v, "分库");  // the stock of warehouse 02
    EXPECT_EQ(headers(v).size(), 18);
    EXPECT_EQ(headers(v)[13], "进价合计");
    EXPECT_EQ(column(v, 7), (QStringList{" ", "C"}));
    EXPECT_EQ(column(v, 8), (QStringList{"3.00", "4.00"}));   // 进价, declared
    EXPECT_EQ(column(v, 13), (QStringList{"0.00", "40.00"}));  // 进价 × 数量, computed
    EXPECT_EQ(column(v, 14), (QStringList{"0.00", "30.00"}));

    click(v, "过期货品");  // expiry before today, not on today
    EXPECT_EQ(column(v, 10), QStringList{"B"});
    click(v, "JQ");
    EXPECT_EQ(v.Lvw->topLevelItemCount(), 3);

    // A group node: the picture, the title of the node; the rows stay.
    click(v, "药库报表");
    EXPECT_TRUE(v.Img->isVisibleTo(&v));
    EXPECT_FALSE(v.Lvw->isVisibleTo(&v));
    EXPECT_EQ(v.Lvw->property("Tag").toString(), "货品报表");

    // The right revoked: nothing changes.
    allowed = false;
    click(v, "SR");
    EXPECT_FALSE(v.Lvw->isVisibleTo(&v));
    EXPECT_EQ(v.Lvw->property("Tag").toString(), "货品报表");
    allowed = true;

    // A table without rows: the tip.
    click(v, "损耗货品");
    if (QTreeWidgetItem* n = v.node("SH")) v.NodeClick(n);
    EXPECT_TRUE(v.lblTip->isVisibleTo(&v));
}

TEST_F(DataView, CategoryLevelsLoadOnceAndListTheirGoods) {
    g_db->beginTrans();  // the fixture file is shared: given back below
    g_db->execScript(R"(
        INSERT INTO Prod_Type(Dept_No, 编号, 名称) VALUES('1', '1', '抗生素');
        INSERT INTO Prod_Type(Dept_No, 编号, 名称) VALUES('1', '2', '输液');
        INSERT INTO Prod_Type(Dept_No, 编号, 名称) VALUES('1', '', '其他');
        INSERT INTO Prod_Seek(Dept_No, Prod_Type, 编号, 名称) VALUES('1', '1', '01', '青霉素类');
        INSERT INTO Prod_Seek(Dept_No, Prod_Type, 编号, 名称) VALUES('1', '1', '5', '头孢类');
        INSERT INTO 货品名录(编号, 名称) VALUES('1200001', '生理盐水');
    )");
    fView v;
    click(v, "ML");
    ASSERT_TRUE(v.node("K1"));
    EXPECT_TRUE(fView::isLoaded(v.node("ML")));
    EXPECT_EQ(v.node("ML")->childCount(), 3);
    click(v, "ML");
    EXPECT_EQ(v.node("ML")->childCount(), 3);  // no duplicates
    EXPECT_EQ(v.Lvw->topLevelItemCount(), 3);

    click(v, "K1");
    EXPECT_TRUE(v.node("K11") && v.node("K12") && v.node("K10"));
    EXPECT_EQ(fView::tagOf(v.node("K12")).toString(), "货品小类");
    click(v, "K11");
    EXPECT_TRUE(v.node("K1101"));
    EXPECT_TRUE(v.node("K1150"));
    EXPECT_EQ(v.Lvw->topLevelItemCount(), 2);
    click(v, "K1101");
    EXPECT_EQ(column(v, 0), QStringList{"1101001"});
    EXPECT_EQ(v.treeTag, "货品资料");
    // A 中类 without 小类: its goods coded 大类 & 中类 & "00".
    click(v, "K12");
    EXPECT_EQ(column(v, 0), QStringList{"1200001"});
    EXPECT_EQ(v.Lvw->toolTip(), "双击货品,在货品名录窗口中显示货品详细资料！");

    // The double-click opens the goods item; on other lists it does nothing.
    QStringList opened;
    registerListTarget(kGoodsTable, [&](const QString& key) { opened << key; return true; });
    v.Lvw->setCurrentItem(v.Lvw->topLevelItem(0));
    v.Lvw_DblClick();
    click(v, "YK");
    v.Lvw->setCurrentItem(v.Lvw->topLevelItem(0));
    v.Lvw_DblClick();
    EXPECT_EQ(opened, QStringList{"1200001"});
    g_db->rollback();
}

TEST_F(DataView, SavedQueriesAndTheListMenus) {
    g_db->beginTrans();  // the fixture file is shared: given back below
    g_db->execScript("CREATE VIEW 货号货品数量大于上限货品 AS SELECT 编号 FROM 货品名录");
    fView v;
    g_db->rollback();
    // A saved query of this name lists the above-limit goods, not its own rows.
    click(v, "货号货品数量大于上限货品");
    EXPECT_EQ(headers(v), (QStringList{"编号", "名称", "规格", "数量", "上限"}));
    EXPECT_EQ(column(v, 3), QStringList{"200.00"});

    // The list's menus act on this list; its refresh item is off here.
    click(v, "YK");
    QTest::mouseClick(v.Lvw->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(lvwActive, v.Lvw);
    EXPECT_FALSE(fmenu::instance().mnuRrush->isEnabled());
    fmenu::instance().MnuPopMenu->hide();
    QTest::mousePress(v.Lvw->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    fmenu::instance().MnuPopMenu->hide();
    Q_EMIT v.Lvw->header()->sectionClicked(1);
    EXPECT_EQ(hdrActive, 1);
    fmenu::instance().mnuColValue->hide();
}

TEST_F(DataView, SplitterStopsAtItsBoundsAndLaysOut) {
    fView v;
    v.resize(twipsToPixels(6000), twipsToPixels(5000));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    const auto drag = [&](int mouseTwips) {
        QTest::mousePress(v.imgSplitter, Qt::LeftButton, {}, QPoint(1, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(twipsToPixels(mouseTwips) - v.imgSplitter->x(), 5),
                         v.imgSplitter->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(v.imgSplitter, &move);
        return v.picSplitter->x();
    };
    EXPECT_EQ(drag(100), 33);  // stops at 500 twips: 500 / 15 = 33.3
    EXPECT_TRUE(v.bMoving);
    QTest::mouseRelease(v.imgSplitter, Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_FALSE(v.bMoving);
    EXPECT_EQ(v.tvTreeView->width(), 33);  // 500 twips
    EXPECT_EQ(v.Lvw->x(), 36);             // 540 / 15
    // 500 twips short of the 6000-twip width: 5500 / 15 = 366.7.
    EXPECT_EQ(drag(5800), 367);
    QTest::mouseRelease(v.imgSplitter, Qt::LeftButton, {}, QPoint(1, 5));
    v.resize(twipsToPixels(1500), v.height());
    EXPECT_EQ(v.width(), 133);  // never narrower than 2000 twips: 2000 / 15 = 133.3
}

// Opened while the other windows of the MDI area are maximised, the view is
// maximised like them and fills the area; alone it opens as the strip.
TEST_F(DataView, OpensMaximisedAmongMaximisedWindows) {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->showMaximized();
    reports::reportHost().showChild = [&area](QWidget* w) {
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->show();
        area.setActiveSubWindow(sub);
    };
    toggleDataView(true);
    fView* view = dataView();
    ASSERT_NE(view, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->size(), area.viewport()->size());
    toggleDataView(false);
    QApplication::processEvents();
    delete other;

    toggleDataView(true);
    view = dataView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(qobject_cast<QMdiSubWindow*>(view->parentWidget())->isMaximized());
    EXPECT_EQ(view->width(), view->imgSplitter->x() + 10);  // the strip of the tree and the grip
    toggleDataView(false);
    QApplication::processEvents();
}

}  // namespace
