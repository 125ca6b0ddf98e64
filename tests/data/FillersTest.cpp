// The list and combo-box fillers, the code-name box behaviour, the cursor
// caption, the query list and locating a document by its number.
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

QStringList headers(const QTreeWidget& lvw) {
    QStringList out;
    for (int c = 0; c < lvw.columnCount(); ++c) out << lvw.headerItem()->text(c);
    return out;
}

// The row has to exist, as topLevelItem returns null past the end.
QStringList rowTexts(const QTreeWidget& lvw, int row) {
    QStringList out;
    for (int c = 0; c < lvw.columnCount(); ++c) out << lvw.topLevelItem(row)->text(c);
    return out;
}

QStringList items(const QComboBox& cbo) {
    QStringList out;
    for (int i = 0; i < cbo.count(); ++i) out << cbo.itemText(i);
    return out;
}

// One data file for the suite; each test adds only rows the others ignore.
class FillersTest : public ::testing::Test {
protected:
    // Builds the data the tests share. 人员 has a full row, a row without a password and a row of
    // mostly Null values; 序列 holds 1 to 40000 for the row limits of LvwFill. Rows inserted into
    // other tables by one test stay for the next.
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        g_db = test::openCopy(dir->path());
        g_db->execScript(R"(
            CREATE TABLE 人员(编号 TEXT, 性别 BOOLEAN, PWD TEXT, 在职 BOOLEAN, 金额 DOUBLE, 件数 INTEGER, 日期 DATETEXT);
            INSERT INTO 人员 VALUES('01', 1, 'secret', 1, 2, 2, '2024-03-05 00:00:00');
            INSERT INTO 人员 VALUES('02', 0, NULL, 0, 3.14159, NULL, '2024-03-05 14:30:00');
            INSERT INTO 人员 VALUES(NULL, NULL, 'x', NULL, 0.5, -7, NULL);
            CREATE TABLE 序列(x INTEGER);
            WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 40000)
                INSERT INTO 序列 SELECT x FROM c;
        )");
    }
    static void TearDownTestSuite() {
        // The connection is released before the folder holding its data file is deleted.
        releaseConnection();
        delete dir;
        dir = nullptr;
    }
    // LvwFill reads this global by column position, and tests here change it. Sixteen entries
    // cover the widest result used, which has seven columns.
    void SetUp() override { bHideCol.assign(16, false); }

    static std::unique_ptr<Recordset> snapshot(const QString& sql, const QVariantList& params = {}) {
        return Recordset::open(g_db, sql, Recordset::Type::Snapshot, params);
    }

    static test::TempDir* dir;
};
test::TempDir* FillersTest::dir = nullptr;

TEST_F(FillersTest, LvwFillAppliesTheDisplayRules) {
    QTreeWidget lvw;
    auto rs = snapshot("SELECT * FROM 人员 ORDER BY rowid");
    ASSERT_TRUE(LvwFill(*rs, &lvw));
    EXPECT_EQ(headers(lvw), QStringList({"编号", "性别", "PWD", "在职", "金额", "件数", "日期"}));
    ASSERT_EQ(lvw.topLevelItemCount(), 3);
    // A 1 reads 女 under 性别 but 是 in the other Boolean column. The DOUBLE 2 gets two decimals while
    // the INTEGER 2 stays plain, and a date at midnight loses its time.
    EXPECT_EQ(rowTexts(lvw, 0), QStringList({"01", "女", "隐藏", "是", "2.00", "2", "2024/3/5"}));
    // Numbers show two to four decimals, so 3.14159 is rounded to 3.1416. A Null password stays
    // empty instead of being masked, and a time other than midnight is shown.
    EXPECT_EQ(rowTexts(lvw, 1), QStringList({"02", "男", "", "否", "3.1416", "", "2024/3/5 14:30:00"}));
    EXPECT_EQ(rowTexts(lvw, 2), QStringList({"", "", "隐藏", "", "0.50", "-7", ""}));
    EXPECT_TRUE(rs->eof());
}

TEST_F(FillersTest, LvwFillFormatsComputedNumbersAsDeclaredOnes) {
    // A computed column has no declared type: a floating value still takes
    // the number form, a whole-number expression stays plain.
    QTreeWidget lvw;
    auto rs = snapshot("SELECT 编号, 金额 * 864 AS 进价合计, 金额 * 1.2 AS 售价合计, 件数 * 3 AS 三倍 FROM 人员 "
                       "ORDER BY rowid");
    ASSERT_TRUE(LvwFill(*rs, &lvw));
    EXPECT_EQ(rowTexts(lvw, 0), QStringList({"01", "1728.00", "2.40", "6"}));
    // 3.14159 * 864 = 2714.33376 is rounded to four decimals, 2714.3338. The last column is
    // computed from a Null and stays empty.
    EXPECT_EQ(rowTexts(lvw, 1), QStringList({"02", "2714.3338", "3.7699", ""}));
    EXPECT_EQ(rowTexts(lvw, 2), QStringList({"", "432.00", "0.60", "-21"}));
}

TEST(ShortDateText, TheLocalesShortDate) {
    const QString fmt = QLocale(QLocale::Chinese, QLocale::China).dateFormat(QLocale::ShortFormat);
    // Includes both ends of the four-digit years and, beyond them, a three-digit and a negative
    // year, where a format put together by hand could differ from Qt's.
    for (const QDate d : {QDate(2024, 3, 5), QDate(2024, 12, 31), QDate(1999, 10, 1), QDate(1000, 1, 1),
                          QDate(9999, 12, 31), QDate(999, 5, 5), QDate(-44, 3, 15)})
        EXPECT_EQ(shortDateText(d), d.toString(fmt)) << d.toString(Qt::ISODate).toStdString();
    // Fixes the text itself, so a change in Qt's locale data would be noticed here.
    EXPECT_EQ(shortDateText(QDate(2024, 3, 5)), "2024/3/5");
}

TEST_F(FillersTest, LvwFillMasksPasswordsInAnyCaseAndColumn) {
    QTreeWidget lvw;
    // The first shown column gets no display rule, but a password never shows.
    auto rs = snapshot(R"(SELECT PWD AS pwd, 性别, 在职, PWD AS "Pwd" FROM 人员 ORDER BY rowid)");
    ASSERT_TRUE(LvwFill(*rs, &lvw));
    EXPECT_EQ(rowTexts(lvw, 0), QStringList({"隐藏", "女", "是", "隐藏"}));
    EXPECT_EQ(rowTexts(lvw, 1), QStringList({"", "男", "否", ""}));

    // 性别 or a Boolean in the first shown column: the plain value.
    bHideCol[0] = true;
    rs = snapshot("SELECT PWD, 性别, 在职 FROM 人员 ORDER BY rowid");
    ASSERT_TRUE(LvwFill(*rs, &lvw));
    EXPECT_EQ(headers(lvw), QStringList({"性别", "在职"}));
    EXPECT_EQ(rowTexts(lvw, 0), QStringList({"True", "是"}));
}

TEST_F(FillersTest, LvwFillHiddenColumnsAndEmptyResults) {
    QTreeWidget lvw;
    // Flags go by the position in the query: only positions 0 and 3 are shown, and they close up
    // in the list.
    bHideCol = {false, true, true, false, true, true, true};
    auto rs = snapshot("SELECT * FROM 人员 ORDER BY rowid");
    ASSERT_TRUE(LvwFill(*rs, &lvw));
    EXPECT_EQ(headers(lvw), QStringList({"编号", "在职"}));
    EXPECT_EQ(rowTexts(lvw, 0), QStringList({"01", "是"}));

    bHideCol.assign(7, true);  // all hidden: no columns, no items, but the result had rows
    rs = snapshot("SELECT * FROM 人员");
    EXPECT_TRUE(LvwFill(*rs, &lvw));
    EXPECT_EQ(lvw.columnCount(), 0);
    EXPECT_EQ(lvw.topLevelItemCount(), 0);

    bHideCol.assign(7, false);
    rs = snapshot("SELECT * FROM 人员 WHERE 0");
    // False means the query gave no rows. The fully hidden result above also leaves an empty list
    // but returns true, so callers can tell the two apart.
    EXPECT_FALSE(LvwFill(*rs, &lvw));
    EXPECT_EQ(lvw.columnCount(), 0);
    EXPECT_EQ(lvw.topLevelItemCount(), 0);
}

// The question comes when there is a row after the 5001st: 5001 rows load without it, and with
// 5002 a No leaves 5001. After a Yes, loading ends at 10001 rows; the second message appears only
// if rows remain, so 10001 rows bring the question alone.
TEST_F(FillersTest, LvwFillAsksAfterRow5001AndStopsAfterRow10001) {
    const QString ask = "记录太多，继续加载吗？";
    const QString stop = "记录太多，剩余记录没有加载！";
    const struct {
        int rows;
        int answer;  // to the question, when asked
        int items;
        QStringList messages;
    } cases[] = {
        {5001, 0, 5001, {}},
        {5002, Answer::No, 5001, {ask}},
        {5002, Answer::Yes, 5002, {ask}},
        {10001, Answer::Yes, 10001, {ask}},
        {20000, Answer::Yes, 10001, {ask, stop}},
        {40000, Answer::Yes, 10001, {ask, stop}},
    };
    QProgressBar bar;
    bar.setRange(0, 100);
    // Refers to a local of this test, so it is taken back at the end.
    hookMainProgressBar = [&bar] { return &bar; };
    for (const auto& c : cases) {
        ScriptedPrompter p;
        if (c.answer) p.answer(c.answer);
        QTreeWidget lvw;
        auto rs = snapshot("SELECT x FROM 序列 WHERE x <= ? ORDER BY x", {c.rows});
        // A list cut short by an answer or by the limit still counts as filled.
        EXPECT_TRUE(LvwFill(*rs, &lvw));
        EXPECT_EQ(lvw.topLevelItemCount(), c.items) << c.rows;
        // x counts up from 1, so the last text equals the number of items when the first rows were
        // loaded in order and none was skipped.
        EXPECT_EQ(lvw.topLevelItem(lvw.topLevelItemCount() - 1)->text(0), QString::number(c.items));
        EXPECT_EQ(p.messages(), c.messages) << c.rows;
        if (!p.calls().empty()) {
            EXPECT_EQ(p.calls()[0].icon, Icon::Question);
            EXPECT_EQ(p.calls()[0].buttons, Buttons::YesNo);
            EXPECT_EQ(p.calls()[0].defaultButton, 1);
        }
        if (p.calls().size() > 1) {
            EXPECT_EQ(p.calls()[1].icon, Icon::Information);
        }
        EXPECT_FALSE(bar.isVisible());
        // A load that stopped early need not bring the bar to 100, but the bar is hidden in either
        // case.
        if (c.items == c.rows) {
            EXPECT_EQ(bar.value(), 100) << c.rows;
        }
    }
    hookMainProgressBar = nullptr;
}

TEST_F(FillersTest, CodeNameFillers) {
    g_db->execScript(R"(
        INSERT INTO 库房资料(编号, 名称) VALUES('02', '分库');
        INSERT INTO 库房资料(编号, 名称) VALUES('01', '总库');
        INSERT INTO 库房资料(编号, 名称) VALUES('03', NULL);
        INSERT INTO 供货单位(编号, 名称) VALUES('G2', '甲药业');
        INSERT INTO 供货单位(编号, 名称) VALUES('G1', '乙药业');
    )");
    // KFCboFill takes its rows from this global cursor. The rows were inserted out of order, so
    // the sequence in the box comes from the query.
    g_rsKF = snapshot("SELECT 编号, 名称 FROM 库房资料 ORDER BY 编号");
    QComboBox cbo;
    cbo.addItem("已有");
    KFCboFill(&cbo);  // appends; a Null name leaves the item ending in the dash
    EXPECT_EQ(items(cbo), QStringList({"已有", "01—总库", "02—分库", "03—"}));
    EXPECT_TRUE(g_rsKF->eof());

    // A table cursor in the order of the index set on it.
    auto ghs = Recordset::openTable(g_db, "供货单位");
    // G2 was inserted first; G1 heads the box because of the index.
    ghs->setIndex("编号");
    QComboBox partners;
    BanHaoCboFill(&partners, *ghs);
    EXPECT_EQ(items(partners), QStringList({"G1—乙药业", "G2—甲药业"}));
    // The global cursor must not outlive the suite's connection.
    g_rsKF.reset();
}

TEST_F(FillersTest, CboFillFromTableQueryOrRecordset) {
    g_db->execScript(R"(
        INSERT INTO 计量单位(名称) VALUES('盒');
        INSERT INTO 计量单位(名称) VALUES('瓶');
        INSERT INTO Users(编号, 姓名, 是操作员) VALUES('u1', '张三', 1);
        INSERT INTO Users(编号, 姓名, 是操作员) VALUES('u2', '李四', 0);
    )");
    QComboBox units;
    // The source may be a bare table name, with the field to show given last.
    CboFill(&units, "计量单位", nullptr, "名称");
    EXPECT_EQ(items(units), QStringList({"盒", "瓶"}));

    QComboBox ops;
    // Here the source is a query with a bound value, and without a field name the box gets the
    // query's one column.
    CboFill(&ops, "SELECT 姓名 FROM Users WHERE 是操作员 = ? AND 编号 <> 'admin' ORDER BY 编号", nullptr, "", {1});
    EXPECT_EQ(items(ops), QStringList({"张三"}));

    // An empty source uses the given recordset; Null values are skipped.
    auto rs = snapshot("SELECT PWD FROM 人员 ORDER BY rowid");
    QComboBox given;
    CboFill(&given, "", rs.get(), "PWD");
    // Three rows give two items, as the Null password is skipped. KFCboFill, by contrast, keeps a
    // row whose name is Null.
    EXPECT_EQ(items(given), QStringList({"secret", "x"}));
    EXPECT_TRUE(rs->eof());

    ScriptedPrompter p;
    QComboBox bad;
    // The failing query is reported in a message box and does not throw; the box just stays empty.
    CboFill(&bad, "SELECT 名称 FROM 没有的表", nullptr, "名称");
    EXPECT_EQ(bad.count(), 0);
    ASSERT_EQ(p.count(), 1);
    EXPECT_TRUE(p.lastText().startsWith("错误号：")) << p.lastText().toStdString();
}

TEST(CodeNameBoxTest, CboSplitKeepsCodeOrName) {
    const struct {
        int index;          // item chosen, -1 none
        const char* typed;  // text typed or set afterwards, nullptr none
        bool bName;
        QString text;
    } cases[] = {
        {0, nullptr, false, "01"},
        {0, nullptr, true, "总库"},
        {1, nullptr, false, "01-2"},        // a hyphen is not the dash
        {2, nullptr, false, "X"},           // the code ends at the first dash
        {2, nullptr, true, "乙—丙"},
        {3, nullptr, false, "无名"},        // no dash: the whole item
        {3, nullptr, true, "无名"},         // no name: unchanged
        {4, nullptr, true, "04—"},          // empty name: unchanged
        {-1, "手输", false, "手输"},        // nothing selected: the typed text stays
        {-1, "手输", true, "手输"},
        {0, "02", false, "02"},             // a text set or typed after the choice selects no item
        {0, "", false, ""},                 // a choice cleared with Backspace stays cleared
        {0, "供货商乙", true, "供货商乙"},
    };
    for (const auto& c : cases) {
        QComboBox cbo;
        cbo.setEditable(true);
        cbo.addItems({"01—总库", "01-2", "X—乙—丙", "无名", "04—"});
        cbo.setCurrentIndex(c.index);
        // In Qt this changes the text but leaves the current index where it was. CboSplit must
        // therefore go by the text as well: item 0 with 02 typed stays 02 and does not become 01.
        if (c.typed) cbo.setEditText(QString::fromUtf8(c.typed));
        CboSplit(&cbo, c.bName);
        EXPECT_EQ(cbo.currentText(), c.text) << c.index << c.bName;
    }
}

TEST(CodeNameBoxTest, CboAutoFindCompletesTheTypedStart) {
    QComboBox cbo;
    cbo.setEditable(true);
    // Qt's own completer would also change the typed text and blur what CboAutoFind does.
    cbo.setCompleter(nullptr);
    cbo.addItems({"01—总库", "011—小库", "A1—甲库"});
    QLineEdit* edit = cbo.lineEdit();
    const auto type = [&](const QString& text) {
        // Comes first, because choosing no item also clears the edit text.
        cbo.setCurrentIndex(-1);
        edit->setText(text);
        edit->setCursorPosition(int(text.size()));
        CboAutoFind(&cbo);
    };

    type("0");  // the first item in list order wins
    EXPECT_EQ(cbo.currentIndex(), 0);
    EXPECT_EQ(edit->text(), "01—总库");
    // The typed part stays unselected and the completed rest is selected, so the next key typed
    // replaces the rest.
    EXPECT_EQ(edit->selectionStart(), 1);
    EXPECT_EQ(edit->selectedText(), "1—总库");

    type("a");  // letter case ignored
    EXPECT_EQ(cbo.currentIndex(), 2);
    EXPECT_EQ(edit->selectedText(), "1—甲库");

    type("9");  // no match: the typed text, no item, caret after it
    EXPECT_EQ(cbo.currentIndex(), -1);
    EXPECT_EQ(edit->text(), "9");
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(FillersTest, ShowDtaCaptionShowsPositionPrefixAndCount) {
    DataControl dta;
    dta.open(g_db, "SELECT x FROM 序列 WHERE x <= 12 ORDER BY x");
    dta.moveFirst();
    dta.moveNext();
    dta.moveNext();
    ShowDtaCaption(dta, "");
    // After moveFirst and two steps the cursor is on the third of twelve rows. The prefix goes
    // between the slash and the count, as the next caption shows.
    EXPECT_EQ(dta.caption(), "3/12");
    ShowDtaCaption(dta, "查询结果:");
    EXPECT_EQ(dta.caption(), "3/查询结果:12");

    dta.open(g_db, "SELECT x FROM 序列 WHERE x < 0");
    ShowDtaCaption(dta, "查询结果:");
    // Without rows there is neither position nor count, just the prefix.
    EXPECT_EQ(dta.caption(), "查询结果:");
}

TEST_F(FillersTest, ShowQueryHandsTheResultToTheListWindow) {
    std::unique_ptr<Recordset> listed;
    QString title;
    int calls = 0;
    hookShowQuery = [&](std::unique_ptr<Recordset> rs, const QString& t) {
        // The list window takes over the recordset, so it stays usable after ShowQuery has
        // returned.
        listed = std::move(rs);
        title = t;
        ++calls;
    };
    ShowQuery("SELECT 编号, PWD FROM 人员 WHERE 编号 = ?", "在线用户", {"02"});
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(title, "在线用户");
    EXPECT_EQ(listed->recordCount(), 1);
    // ShowQuery resets the hidden columns, so flags from an earlier list can't hide columns of
    // this one. Two columns give three entries, all false.
    EXPECT_EQ(bHideCol, std::vector<bool>(3, false));

    // A query without rows still reaches the list window.
    ShowQuery("SELECT 编号 FROM 人员 WHERE 0", "空");
    EXPECT_EQ(calls, 2);

    ScriptedPrompter p;
    ShowQuery("SELECT 编号 FROM 没有的表", "坏");
    // The failed query never reaches the list window; the operator gets error 3078 instead.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(p.count(), 1);
    EXPECT_TRUE(p.lastText().startsWith("错误号：3078\n"));
    hookShowQuery = nullptr;
}

class FindDanHaoTest : public FillersTest {
protected:
    static void SetUpTestSuite() {
        // This suite gets a data file of its own, to which the three documents are added. The
        // teardown is inherited.
        FillersTest::SetUpTestSuite();
        for (const char* n : {"RK202403051", "RK2024'O1", "RK202403053"})
            g_db->execute("INSERT INTO 入库资料(单号, 日期) VALUES(?, '2024-03-05 00:00:00')", {QString::fromUtf8(n)});
    }
    void SetUp() override {
        dta.open(g_db, "SELECT * FROM 入库资料 ORDER BY 单号");
        // Starts on the last document, RK202403053, which no test looks for, so a successful
        // search has to move the cursor.
        dta.moveLast();
    }
    bool find(const QString& number) {
        return FindDanHao({dta, bEdit, [this] {
                               ++splashes;
                               // Notes the editing flag at the moment of the callback, as its
                               // value afterwards would not show the order.
                               editingAtSplash = bEdit;
                           }},
                          number);
    }
    QString current() const { return dta.recordset()->text("单号"); }

    DataControl dta;
    bool bEdit = false;
    // Starts true, so a false value proves that the callback ran while editing was off.
    bool editingAtSplash = true;
    int splashes = 0;
};

TEST_F(FindDanHaoTest, FindsTheExactNumberEvenWithAQuote) {
    ScriptedPrompter p;
    // The quote belongs to the number and must neither end the search text early nor cause an
    // error.
    EXPECT_TRUE(find("RK2024'O1"));
    EXPECT_EQ(current(), "RK2024'O1");
    EXPECT_EQ(dta.caption(), "已找到'RK2024'O1'");
    EXPECT_EQ(splashes, 1);
    EXPECT_FALSE(editingAtSplash);
    EXPECT_FALSE(bEdit);
    EXPECT_EQ(p.count(), 0);
}

TEST_F(FindDanHaoTest, NotFoundKeepsTheDocumentShownBefore) {
    ScriptedPrompter p;
    const QString before = current();
    // This is the beginning of an existing number. Only a whole match counts, and the cursor has
    // to return to where it stood.
    EXPECT_FALSE(find("RK2024'"));
    EXPECT_EQ(current(), before);
    EXPECT_EQ(p.lastText(), "没有找到单据 'RK2024'' ！");
    EXPECT_EQ(p.last().icon, Icon::Exclamation);
    EXPECT_EQ(splashes, 1);
    EXPECT_FALSE(bEdit);
}

TEST_F(FindDanHaoTest, AnEmptyNumberIsAskedFor) {
    ScriptedPrompter p;
    p.answerText("");  // cancelled: nothing happens
    EXPECT_FALSE(find(""));
    EXPECT_EQ(p.last().kind, ScriptedPrompter::Kind::Input);
    EXPECT_EQ(p.lastText(), "输入要查找的单号:");
    // Cancelling ends the search before the callback, so the count stays at zero.
    EXPECT_EQ(splashes, 0);

    p.answerText("RK202403051");
    EXPECT_TRUE(find(""));
    EXPECT_EQ(current(), "RK202403051");
}

TEST_F(FindDanHaoTest, AnEmptyCursorReportsNoCurrentRecord) {
    ScriptedPrompter p;
    // The number exists in the table, but this cursor has no rows. That is reported as error 3021,
    // not as a document that was not found.
    dta.open(g_db, "SELECT * FROM 入库资料 WHERE 0");
    EXPECT_FALSE(find("RK202403051"));
    EXPECT_EQ(p.lastText(), "错误号：3021\n没有当前记录!");
    EXPECT_FALSE(bEdit);
}

}  // namespace
