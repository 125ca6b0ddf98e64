// The list window: paging, 全部 and 行数, the display rules, the column
// chooser, the password column and the double-click into registered windows.
#include "common/ListRegistry.h"
#include "common/fPView.h"
#include "common/fToList.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/DataControl.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

// Reads the captions from left to right as the window shows them, so hidden fields are absent from
// the result.
QStringList headers(const QTreeWidget* lvw) {
    QStringList out;
    for (int c = 0; c < lvw->columnCount(); ++c)
        out << lvw->headerItem()->text(c);
    return out;
}

// The row must exist: topLevelItem gives null for an index out of range, and the result is used
// unchecked.
QStringList rowTexts(const QTreeWidget* lvw, int row) {
    QStringList out;
    for (int c = 0; c < lvw->columnCount(); ++c)
        out << lvw->topLevelItem(row)->text(c);
    return out;
}

// One data file for the suite, with numbered tables of 100 … 5001 rows.
class ListWindow : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one database and see each other's changes.
    // A test that creates a table needs a name no other test uses.
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        g_db = test::openCopy(dir->path());
        // The sizes sit on the edges of paging: 100 fills one page exactly, 101 spills one row
        // onto a second, 5000 is the most that 全部 lists and 5001 is one too many. 250 gives a full
        // middle page and a half-filled last one. arg() replaces each %1 in the script with the
        // same number.
        for (int n : {100, 101, 250, 5000, 5001})
            g_db->execScript(QStringLiteral(R"(
                CREATE TABLE 序列%1(编号 TEXT, 名称 TEXT, 数量 DOUBLE);
                WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1)
                    INSERT INTO 序列%1 SELECT x, '货品' || x, x * 1.5 FROM c;)")
                                 .arg(n));
        // The first row of 规则 gives each display rule a value to work on, the second is all NULL.
        // 空表 stays without rows, and the 库房资料 row is what the double-click tests open.
        g_db->execScript(R"(
            CREATE TABLE 规则(编号 TEXT, 性别 BOOLEAN, 在职 BOOLEAN, PWD TEXT, 损耗数量 DOUBLE, 单价 DOUBLE,
                              金额 DOUBLE, 件数 INTEGER, 行数 INTEGER);
            INSERT INTO 规则 VALUES('01', 1, 0, 'geheim', 2.5, 3.5, 12, 7, 3);
            INSERT INTO 规则 VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
            CREATE TABLE 空表(编号 TEXT);
            INSERT INTO 库房资料(编号, 名称) VALUES('K01', '主库');
        )");
    }
    static void TearDownTestSuite() {
        // The connection goes first, so that the data file is no longer in use when its folder is
        // deleted.
        releaseConnection();
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        view = &fPView::instance();
        view->resize(800, 500);
    }
    // Both windows are single instances that would carry their state into the next test. Either
    // may be absent, and deleting a null pointer does nothing. The list targets must go as well,
    // because those registered by the tests hold references to local variables of a test that has
    // ended.
    void TearDown() override {
        delete fToList::existing();
        delete fPView::existing();
        clearListTargets();
    }

    // Lists a table as a document window's 列表 button does.
    void listTable(const QString& table, const QString& hint = {}) {
        // The title, table name and hint must be set before doFill, which builds the list from
        // them. With false the window opens the table itself; with true it lists the cursor passed
        // as the second argument. The hint in the tool tip also decides which field a double-click
        // uses as its key.
        view->setStitle(table);
        view->rName = table;
        view->Lvw->setToolTip(hint);
        view->doFill(false);
    }
    QTreeWidget* lvw() const { return view->Lvw; }
    // "first-last" of the numbers in the first column, "" for no rows.
    QString shown() const {
        // Shows the page as a range: rows 101 to 200 of a numbered table give "101-200", and a
        // single row gives "101-101".
        const int n = lvw()->topLevelItemCount();
        if (n == 0)
            return {};
        return lvw()->topLevelItem(0)->text(0) + "-" + lvw()->topLevelItem(n - 1)->text(0);
    }

    static test::TempDir* dir;
    fPView* view = nullptr;
    test::ScriptedPrompter prompter;
};
test::TempDir* ListWindow::dir = nullptr;

// Each step names the rows and the state of both buttons after it. Going back to the first page
// leaves 上一页 enabled; it takes one more click there, which moves nothing, to disable it.
TEST_F(ListWindow, PagesOfAHundredRows) {
    enum Step { Start, Next, Pre };
    struct Expect {
        Step step;
        const char* rows;
        bool next, pre;
    };
    const struct {
        int table;
        std::vector<Expect> steps;
    } cases[] = {
        {100, {{Start, "1-100", false, false}}},
        {101, {{Start, "1-100", true, false}, {Next, "101-101", false, true}, {Pre, "1-100", true, true}}},
        {250,
         {{Start, "1-100", true, false},
          {Next, "101-200", true, true},
          {Next, "201-250", false, true},
          {Pre, "101-200", true, true},
          {Pre, "1-100", true, true},
          {Pre, "1-100", true, false}}},  // on the first page 上一页 only disables itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        int i = 0;
        for (const Expect& e : c.steps) {
            // The trace lasts for one pass of the loop, so a failure names both the table and the
            // step number.
            SCOPED_TRACE(i++);
            if (e.step == Start) {  // a fresh window: the paging states carry over between listings
                // Deleting the window leaves the fixture's view pointer dangling, so it is set
                // again at once.
                delete fPView::existing();
                view = &fPView::instance();
                listTable(QStringLiteral("序列%1").arg(c.table));
            }
            else if (e.step == Next)
                view->cmdNext->click();
            else
                view->cmdPre->click();
            EXPECT_EQ(shown(), e.rows);
            EXPECT_EQ(view->cmdNext->isEnabled(), e.next);
            EXPECT_EQ(view->cmdPre->isEnabled(), e.pre);
        }
    }
    EXPECT_EQ(prompter.count(), 0);
}

// 全部 works by raising the page size to 5000, which is why a table listed afterwards starts with
// 5000 rows as well.
TEST_F(ListWindow, AllRowsUpToFiveThousand) {
    listTable("序列5000");
    view->cmdAll->click();
    EXPECT_EQ(shown(), "1-5000");
    EXPECT_FALSE(view->cmdNext->isEnabled());
    EXPECT_EQ(view->pager().pageSize(), 5000);
    EXPECT_EQ(prompter.count(), 0);

    listTable("序列5001");  // the page size of 全部 stays in force while the window is loaded
    EXPECT_EQ(shown(), "1-5000");
    // With 5001 rows the request is refused with a warning, and both the rows on show and the page
    // size stay as they were.
    view->cmdAll->click();
    EXPECT_EQ(prompter.lastText(), "列表内容太多");
    EXPECT_EQ(prompter.last().icon, Icon::Exclamation);
    EXPECT_EQ(shown(), "1-5000");
    EXPECT_EQ(view->pager().pageSize(), 5000);
}

TEST_F(ListWindow, AResultThatFailsPartWayShowsWhatItReadAndIsReportedOnce) {
    // The smallest 64-bit integer has no positive counterpart, so abs() of it raises an error in
    // SQLite. CASE evaluates it just for the rows past 150, which lets the query start normally
    // and fail while rows are being read.
    installListWindowHooks(nullptr);
    // Rows after the 150th fail with an integer overflow.
    ShowQuery("SELECT 编号, CASE WHEN CAST(编号 AS INTEGER) > 150 THEN abs(-9223372036854775807 - 1) ELSE 1 END AS n "
              "FROM 序列250",
              "查询");
    // The first page stops short of the failing row, so nothing is reported yet and 下一页 is
    // offered.
    EXPECT_EQ(shown(), "1-100");
    EXPECT_TRUE(view->cmdNext->isEnabled());
    EXPECT_EQ(prompter.count(), 0);
    view->cmdNext->click();
    // The second page keeps the 50 rows read before the error, and the error is reported at this
    // point.
    EXPECT_EQ(shown(), "101-150");
    EXPECT_FALSE(view->cmdNext->isEnabled());
    EXPECT_EQ(prompter.count(), 1);
    view->cmdPre->click();
    EXPECT_EQ(shown(), "1-100");
    view->cmdAll->click();  // the result now ends where it failed
    EXPECT_EQ(shown(), "1-150");
    // The count is still 1: going back and listing everything does not report the same error
    // again.
    EXPECT_EQ(prompter.count(), 1);
    // The hook is a global and outlives the window, so it is cleared for the tests that follow.
    hookShowQuery = nullptr;
}

// Answers that come to less than 2 leave the page size at 100. Fractions round to the nearest
// whole number, with halves going to the even one: 1.5 and 2.5 both give 2, while 3.5 gives 4.
// Text after a leading number is ignored, so 40行 gives 40.
TEST_F(ListWindow, RowsPerPageFromTheInputBox) {
    const struct {
        const char* answer;
        int pageSize;
    } cases[] = {{"", 100}, {"0", 100}, {"1", 100}, {"-5", 100}, {"abc", 100},
                 {"1.5", 2}, {"2", 2},   {"2.5", 2}, {"3.5", 4},  {"40行", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        delete fPView::existing();
        view = &fPView::instance();
        listTable("序列250");
        // Moves to the second page and hides the first column, so that a later return to row 1
        // with every column shown can be told from a list that was left alone.
        view->cmdNext->click();
        bHideCol[0] = true;
        view->doListFill();
        prompter.answerText(c.answer);
        view->cmdListCount->click();
        EXPECT_EQ(prompter.last().text, "请输入列表数目:");
        // The box is prefilled with the current page size.
        EXPECT_EQ(prompter.last().input, "100");
        EXPECT_EQ(view->pager().pageSize(), c.pageSize);
        if (c.pageSize != 100) {  // listed again from the first row, every column shown
            EXPECT_EQ(headers(lvw()), QStringList({"编号", "名称", "数量"}));
            EXPECT_EQ(shown(), QStringLiteral("1-%1").arg(c.pageSize));
        }
    }
}

// The rule depends on the field's name as well as its type: 单价 shows three decimals, 金额 two, and
// 损耗数量 just the digits it needs. A NULL shows as an empty cell under each rule, even in the PWD
// column, where a value would read 隐藏.
TEST_F(ListWindow, CellsFollowTheDisplayRules) {
    listTable("规则");
    EXPECT_EQ(headers(lvw()), QStringList({"编号", "性别", "在职", "PWD", "损耗数量", "单价", "金额", "件数", "行数"}));
    ASSERT_EQ(lvw()->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(lvw(), 0), QStringList({"01", "女", "否", "隐藏", "2.5", "3.500", "12.00", "7", "3"}));
    EXPECT_EQ(rowTexts(lvw(), 1), QStringList({"", "", "", "", "", "", "", "", ""}));

    // The first shown column is plain, whatever its name; 性别 first shows its value.
    bHideCol = {true, false, true, true, true, true, true, true, true, true};
    view->doListFill();
    EXPECT_EQ(rowTexts(lvw(), 0), QStringList({"True"}));

    listTable("空表");  // no rows: no columns either
    EXPECT_EQ(lvw()->columnCount(), 0);
    EXPECT_EQ(lvw()->topLevelItemCount(), 0);
    EXPECT_FALSE(view->cmdNext->isEnabled());
}

TEST_F(ListWindow, DatesShowAsTheirRuleShowsThem) {
    // Dates are shown straight from their stored text; what is shown must be
    // what the display rules give for the date read from it, odd texts included.
    const char* const stored[] = {"2024-03-05 00:00:00", "2024-03-05 14:07:09", "2024-03-05", "2024-02-30 00:00:00",
                                  "2024/3/5",            "2024-03-05 24:00:00", "",           "12.5"};
    // All four fields are dates by type, but their names call for different rules, and the first
    // column has a rule of its own.
    g_db->execScript("CREATE TABLE 日期表(日期 DATE, 效期 DATE, 进货单价 DATE, 性别 DATE);");
    for (const char* text : stored)
        g_db->execute("INSERT INTO 日期表 VALUES(?, ?, ?, ?)", {text, text, text, text});
    listTable("日期表");
    ASSERT_EQ(lvw()->topLevelItemCount(), int(std::size(stored)));
    const std::vector<FieldInfo> fields = g_db->fields("日期表");
    for (int r = 0; r < int(std::size(stored)); ++r) {
        SCOPED_TRACE(stored[r]);
        const QVariant date = fromStored(QString::fromUtf8(stored[r]), FieldType::Date);
        // The first column is built with listItemText and the others with listCellText, matching
        // the two rules the list applies.
        QStringList expected{listItemText(date, fields[0])};
        for (int c = 1; c < 4; ++c)
            expected << listCellText(date, fields[size_t(c)]);
        EXPECT_EQ(rowTexts(lvw(), r), expected);
    }
    // A time of midnight is left off, while 14:07:09 in the next row is shown.
    EXPECT_EQ(rowTexts(lvw(), 0).mid(0, 3), QStringList({"2024/3/5", "2024/3/5", "2024/3/5"}));
    EXPECT_EQ(rowTexts(lvw(), 1)[1], "2024/3/5 14:07:09");
    // February has no 30th, so the text is not a date and appears as stored.
    EXPECT_EQ(rowTexts(lvw(), 3)[1], "2024-02-30 00:00:00");
    // 进货单价 takes the price rule, so the text 12.5 gets three decimals even in a date field.
    EXPECT_EQ(rowTexts(lvw(), 7)[2], "12.500");
}

// The first shown column is normally plain, so hiding the fields before the password moves it into
// the place where its value would appear unmasked. In 口令, hiding one field is enough. Both hints
// are tried because the goods hint keys a row by its second field, which in 口令 is pwd itself.
TEST_F(ListWindow, ThePasswordIsNeverShownWhateverIsHidden) {
    g_db->execute("UPDATE Users SET PWD = 'klartext'");
    g_db->execScript("CREATE TABLE 口令(编号 TEXT, pwd TEXT); INSERT INTO 口令 VALUES('A', 'klartext');");
    for (const QString& table : {QStringLiteral("Users"), QStringLiteral("口令")}) {
        for (const QString& hint : {kMasterListHint, kGoodsListHint}) {
            listTable(table, hint);
            const int fields = view->rFill()->fieldCount();
            // Hide the fields before the password one by one, through the chooser.
            for (int hide = 0; hide <= fields; ++hide) {
                SCOPED_TRACE((table + " " + QString::number(hide)).toStdString());
                sListFrom = "fPView";
                fToList* chooser = fToList::showChooser(view);
                ASSERT_EQ(chooser->Lst->count(), fields);
                // Checks every field first, so the round starts from a full selection whatever the
                // previous one hid.
                chooser->DoSel(true);
                for (int i = 0; i < hide && i < fields; ++i)
                    chooser->Lst->item(i)->setCheckState(Qt::Unchecked);
                chooser->CmdList->click();
                EXPECT_EQ(lvw()->columnCount(), std::max(0, fields - hide));
                for (int r = 0; r < lvw()->topLevelItemCount(); ++r) {
                    const QTreeWidgetItem* item = lvw()->topLevelItem(r);
                    for (int c = 0; c < lvw()->columnCount(); ++c)
                        EXPECT_NE(item->text(c), "klartext");
                    // Data stored under the user role is not visible in the list but stays with
                    // the row, so it must not hold the password either.
                    EXPECT_NE(item->data(0, Qt::UserRole).toString(), "klartext");
                }
                delete chooser;
            }
        }
    }
    // Every column hidden: no columns, no rows.
    EXPECT_EQ(lvw()->columnCount(), 0);
    EXPECT_EQ(lvw()->topLevelItemCount(), 0);
}

TEST_F(ListWindow, DoubleClickOpensTheRegisteredWindow) {
    QStringList opened;
    // The name and result are captured by value because these parameters are gone when the target
    // is called. The list of opened keys is captured by reference, so it must outlive the
    // registration. The result tells the window whether the key was found.
    const auto target = [&](const QString& name, bool result) {
        registerListTarget(name, [&opened, name, result](const QString& key) {
            opened << name + ":" + key;
            return result;
        });
    };
    target("库房资料", true);
    target(kGoodsTable, false);
    target("入库资料", false);

    // Calls the handler directly on the current row, without mouse events.
    const auto doubleClick = [&](int row) {
        lvw()->setCurrentItem(lvw()->topLevelItem(row));
        view->Lvw_DblClick();
    };

    listTable("库房资料", kMasterListHint);  // master data: keyed by the first field
    doubleClick(0);
    // takeFirst also empties the list, so the later isEmpty checks see just what was opened since.
    EXPECT_EQ(opened.takeFirst(), "库房资料:K01");

    listTable("序列100", kGoodsListHint);  // goods hint: the second field, whatever the table
    // Row 4 is the fifth row, whose second field is 货品5. The goods window is opened although the
    // listed table is 序列100.
    doubleClick(4);
    EXPECT_EQ(opened.takeFirst(), "货品名录:货品5");
    EXPECT_EQ(prompter.count(), 0);  // the goods window shows itself, found or not

    listTable("序列101", kMasterListHint);  // no window for this table: nothing
    doubleClick(0);
    EXPECT_TRUE(opened.isEmpty());
    lvw()->clearSelection();
    lvw()->setCurrentItem(nullptr);
    view->Lvw_DblClick();
    EXPECT_TRUE(opened.isEmpty());

    // A document header list that the caller fills from its own cursor.
    DataControl dta;
    // The number x is appended to the text, so the second row has the key RK202401012.
    dta.setRecordset(Recordset::open(g_db, "SELECT 'RK20240101' || x AS 单号, x FROM (SELECT 1 AS x UNION SELECT 2)",
                                     Recordset::Type::Snapshot));
    view->setStitle("入库资料");
    view->rName = "入库资料";
    view->Lvw->setToolTip(kDocumentListHint);
    view->doFill(true, &dta);
    doubleClick(1);
    EXPECT_EQ(opened.takeFirst(), "入库资料:RK202401012");
    // This target returns false, and for a document the list window then warns with the key.
    EXPECT_EQ(prompter.lastText(), "没有找到单号'RK202401012'");

    // Query results have no table of their own: nothing opens.
    hookShowQuery = nullptr;
    installListWindowHooks(nullptr);
    // The query reads from 库房资料, which has a registered target, yet the double-click must not
    // reach it.
    hookShowQuery(Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot), "查询");
    EXPECT_EQ(view->sListTitle, "查询");
    doubleClick(0);
    EXPECT_TRUE(opened.isEmpty());
    hookShowQuery = nullptr;
}

// Enter on a row, Return or the keypad's Enter, opens what a real
// double-click opens, once, with the same warning for a document that is not
// found; with no row chosen nothing opens.
TEST_F(ListWindow, EnterOnARowDoesWhatADoubleClickDoes) {
    QStringList opened;
    registerListTarget("库房资料", [&opened](const QString& key) {
        opened << "库房资料:" + key;
        return true;
    });
    registerListTarget("入库资料", [&opened](const QString& key) {
        opened << "入库资料:" + key;
        return false;  // not found
    });
    g_db->execute("INSERT INTO 入库资料(单号) VALUES('RK404')");
    // Key presses go to the focused widget, so the window has to be visible and active before the
    // keys are sent.
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));

    // Builds a function that selects a row and presses the key on it. The key and modifiers are
    // copied, as the returned function outlives this call. A null item means that no row is
    // current.
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers mods) {
        return [this, k, mods](QTreeWidgetItem* item) {
            lvw()->setCurrentItem(item);
            lvw()->setFocus();
            QTest::keyClick(lvw(), k, mods);
        };
    };
    const std::pair<const char*, std::function<void(QTreeWidgetItem*)>> ways[] = {
        {"double-click",
         [this](QTreeWidgetItem* item) {
             // On the row, or below the last row when there is none.
             const QRect below(0, lvw()->viewport()->height() - 4, lvw()->viewport()->width(), 4);
             const QPoint at = item ? lvw()->visualItemRect(item).center() : below.center();
             // A single click comes before the double-click, as with a real mouse, so the row is
             // already chosen when the double-click arrives.
             QTest::mouseClick(lvw()->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(lvw()->viewport(), Qt::LeftButton, {}, at);
         }},
        {"Return", key(Qt::Key_Return, Qt::NoModifier)},
        {"keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier)},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        listTable("库房资料", kMasterListHint);
        prompter.clear();
        open(lvw()->topLevelItem(0));
        // Comparing with a list of one entry also proves that the target ran once and not twice.
        EXPECT_EQ(opened, QStringList{"库房资料:K01"});
        EXPECT_EQ(prompter.count(), 0);

        listTable("入库资料", kDocumentListHint);
        opened.clear();
        open(lvw()->topLevelItem(0));
        EXPECT_EQ(opened, QStringList{"入库资料:RK404"});
        EXPECT_EQ(prompter.messages(), QStringList{"没有找到单号'RK404'"});

        opened.clear();
        lvw()->clearSelection();
        // The keys are pressed with no current row, and the mouse clicks in the empty strip below
        // the last row.
        open(nullptr);
        EXPECT_TRUE(opened.isEmpty());
        opened.clear();
    }
}

TEST_F(ListWindow, PagingTheCallersCursorLeavesItsRecordAlone) {
    DataControl dta;
    dta.open(g_db, "序列250");
    // Puts the caller's cursor on a known record, so that any movement by the list window would
    // show.
    dta.recordset()->setAbsolutePosition(4);
    view->setStitle("序列");
    view->rName = "序列250";
    view->doFill(true, &dta);
    view->cmdNext->click();
    EXPECT_EQ(shown(), "101-200");
    // Filling two pages reads 200 rows, but the caller's position is still 4: the window keeps its
    // own place in the result.
    EXPECT_EQ(dta.recordset()->absolutePosition(), 4);
    view->cmdPre->click();
    EXPECT_EQ(shown(), "1-100");

    // Replacing the recordset takes away the one that was listed. rFill() then gives null, and the
    // paging button leaves the old rows on show.
    dta.setRecordset(Recordset::open(g_db, "SELECT * FROM 序列100", Recordset::Type::Snapshot));
    view->cmdNext->click();  // the listed recordset is gone: nothing happens
    EXPECT_EQ(shown(), "1-100");
    EXPECT_EQ(view->rFill(), nullptr);
}

}  // namespace
}  // namespace jxc
