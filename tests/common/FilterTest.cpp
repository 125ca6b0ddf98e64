/*
 * Checks that chosen fields, operators and typed values become a SELECT with bound parameters,
 * that it returns the right rows, and that the query dialog passes the result on. The fixture
 * gives a test its own data file with a four-row staff table, already opened in a FilterBuilder. A
 * condition takes two steps, selecting the field and then adding operator and value; build() turns
 * the list into SQL plus parameters, and run() executes them. Message boxes go to a
 * ScriptedPrompter, so answers are queued before an action and texts read after it. The dialog
 * test takes the same path through the fFind widgets and the global g_db.
 */
#include "common/FilterBuilder.h"
#include "common/fFind.h"
#include "data/Globals.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;
using Op = FilterBuilder::Op;
using Order = FilterBuilder::Order;

namespace {

const QString kStaff = QStringLiteral("测试人员");

// A copy of the data file with a small staff table holding every field type,
// a 性别 column and texts with quotes, '%' and '_'.
std::shared_ptr<Database> openWithStaff(const QString& dir) {
    auto db = test::openCopy(dir);
    db->execScript(QStringLiteral(
        R"(CREATE TABLE "测试人员" ("编号" TEXT, "姓名" TEXT, "性别" BOOLEAN NOT NULL DEFAULT 0,
           "在职" BOOLEAN NOT NULL DEFAULT 0, "年龄" SMALLINT, "工资" DOUBLE, "入职日期" DATETEXT, "备注" TEXT);)"));
    const QVariantList rows[] = {
        {"A01", "O'Brien", 0, 1, 30, 5000.5, "2024-01-05 00:00:00", "50%_off"},
        {"A02", "张三", 1, 0, 25, 3000.0, "2024-02-10 00:00:00", "500 off"},
        {"A03", "李四", 1, 1, 41, 8000.0, "2023-12-31 10:00:00", "a_b"},
        {"A04", "王五", 0, 1, 19, 2000.0, "2024-03-01 00:00:00", "abc"},
    };
    for (const QVariantList& r : rows)
        db->execute(QStringLiteral("INSERT INTO \"测试人员\" VALUES (?,?,?,?,?,?,?,?)"), r);
    return db;
}

// FAIL() returns from this helper only. After an unknown name add() still goes on, with whatever
// field was selected before.
void selectField(FilterBuilder& b, const QString& name) {
    for (int i = 0; i < int(b.fields().size()); ++i)
        if (b.fields()[i].name == name) return b.selectField(i);
    FAIL() << "no field " << name.toStdString();
}

struct Cond {
    QString field;
    Op op;
    QString value;
    // Joins this condition to the one added after it: true gives AND, false gives OR.
    bool andNext = true;
};

bool add(FilterBuilder& b, const Cond& c) {
    selectField(b, c.field);
    return b.addCondition(c.op, c.value, c.andNext);
}

// The codes of the rows the built statement selects, in result order.
QStringList codes(const std::shared_ptr<Database>& db, const FilterResult& r) {
    QStringList out;
    auto rs = FilterBuilder::run(db, r);
    for (; !rs->eof(); rs->moveNext()) out << rs->text("编号");
    return out;
}

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = openWithStaff(dir.path());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on an
        // open table.
        ASSERT_TRUE(b.open(db, kStaff));
    }
    // Declared first so that it is destroyed last: the builder and the database pointer go before
    // the directory holding the file.
    test::TempDir dir;
    std::shared_ptr<Database> db;
    FilterBuilder b;
    ScriptedPrompter p;
};

}  // namespace

TEST_F(FilterTest, ConditionsSelectTheRightRows) {
    struct Case {
        const char* what;
        std::vector<Cond> conds;
        QStringList expected;
    };
    // The texts are chosen so that an unescaped wildcard would bring in a wrong row: "50%_off"
    // would also match "500 off", "0%" would match any text with a 0, and "a_" would match "abc".
    // In the last case A03 meets both yes/no conditions and A04 comes in by its age of 19;
    // grouping the OR first would lose A04, whose 性别 is 0.
    const Case cases[] = {
        {"text with an apostrophe", {{"姓名", Op::Equal, "O'Brien"}}, {"A01"}},
        {"text compared without letter case", {{"姓名", Op::Equal, "o'brien"}}, {"A01"}},
        {"integer equal", {{"年龄", Op::Equal, "25"}}, {"A02"}},
        {"double equal", {{"工资", Op::Equal, "5000.5"}}, {"A01"}},
        {"double greater", {{"工资", Op::Greater, " 4000 "}}, {"A01", "A03"}},
        {"between two numbers", {{"年龄", Op::Greater, "20"}, {"年龄", Op::Less, "35"}}, {"A01", "A02"}},
        {"date range", {{"入职日期", Op::Greater, "2024-01-01"}, {"入职日期", Op::Less, "2024/2/28"}}, {"A01", "A02"}},
        {"date equal", {{"入职日期", Op::Equal, "2024-01-05"}}, {"A01"}},
        {"earlier dates, time kept", {{"入职日期", Op::Less, "2024-01-01"}}, {"A03"}},
        {"boolean true", {{"在职", Op::Equal, "1"}}, {"A01", "A03", "A04"}},
        {"boolean false", {{"在职", Op::Equal, "0"}}, {"A02"}},
        {"性别 1 = 女", {{"性别", Op::Equal, "1"}}, {"A02", "A03"}},
        {"包含 matches % and _ literally", {{"备注", Op::Center, "50%_off"}}, {"A01"}},
        {"包含 matches % literally", {{"备注", Op::Center, "0%"}}, {"A01"}},
        {"左含 matches _ literally", {{"备注", Op::Left, "a_"}}, {"A03"}},
        {"右含", {{"备注", Op::Right, "off"}}, {"A01", "A02"}},
        {"AND binds before OR",
         {{"性别", Op::Equal, "1"}, {"在职", Op::Equal, "1", false}, {"年龄", Op::Equal, "19"}},
         {"A03", "A04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.reset();
        for (const Cond& cond : c.conds) ASSERT_TRUE(add(b, cond));
        // These statements have no ORDER BY, so the codes are sorted before the comparison and the
        // expected lists are written in ascending order.
        QStringList got = codes(db, b.build());
        got.sort();
        EXPECT_EQ(got, c.expected);
    }
    // Valid values, even with spaces around them as in " 4000 ", must not raise a message.
    EXPECT_EQ(p.count(), 0);
}

TEST_F(FilterTest, StatementCarriesPlaceholdersAndBoundValues) {
    ASSERT_TRUE(add(b, {"姓名", Op::Equal, "O'Brien"}));
    ASSERT_TRUE(add(b, {"备注", Op::Center, "50%_off"}));
    // Changes the connector already stored with the 备注 condition from AND to OR, so it has to
    // follow that add and precede the next one.
    b.setLastConnector(false);  // the connector after the last condition joins nothing
    ASSERT_TRUE(add(b, {"性别", Op::Equal, "1"}));
    // The fragment is display text with the apostrophe doubled; the bound value below keeps the
    // single one.
    EXPECT_EQ(b.conditions()[0].fragment, " = 'O''Brien'");
    // The list shows "*" as the wildcard and the typed text as it is; the
    // escapes and the "%" belong to the bound value only.
    EXPECT_EQ(b.conditions()[1].fragment, " LIKE '*50%_off*'");
    // The list shows yes as -1 while the bound value is 1. The statement compares ("性别" <> 0),
    // which gives 1 or 0, so any stored non-zero number counts as yes.
    EXPECT_EQ(b.conditions()[2].fragment, " = -1");

    const FilterResult r = b.build();
    EXPECT_EQ(r.strSql, " WHERE (\"姓名\" = ? COLLATE NOCASE) AND (\"备注\" LIKE ? ESCAPE '\\') OR "
                        "((\"性别\" <> 0) = ?)");
    EXPECT_EQ(r.sSQl, "SELECT * FROM \"测试人员\"" + r.strSql);
    // Parameters follow the order of the placeholders. In the second one the outer "%" are the
    // wildcards of 包含, and the typed "%" and "_" carry the backslash named by ESCAPE.
    EXPECT_EQ(r.params, (QVariantList{"O'Brien", "%50\\%\\_off%", 1}));

    // The stock-row window places the statement in brackets after FROM.
    const auto outer = Recordset::open(db, "SELECT 编号, 工资 * 2 AS 双倍 FROM (" + r.sSQl + ")",
                                       Recordset::Type::Snapshot, r.params);
    // A01 meets both text conditions, and A02 and A03 come in through 性别 = 1. The parameters still
    // fit because the outer statement adds no placeholder of its own.
    EXPECT_EQ(outer->recordCount(), 3);

    // The other fragments: 左含/右含, dates between "# " and " #", a yes/no 0.
    const Cond shown[] = {{"备注", Op::Left, "O'a"}, {"备注", Op::Right, "off"},
                          {"入职日期", Op::Less, "2024/2/28"}, {"在职", Op::Equal, "0"}};
    // Pairs with shown by index. The date keeps the spelling that was typed, slashes and missing
    // zero included.
    const QString fragments[] = {" LIKE 'O''a*'", " LIKE '*off'", " < # 2024/2/28 #", " = 0"};
    for (int i = 0; i < 4; ++i) {
        b.reset();
        ASSERT_TRUE(add(b, shown[i]));
        EXPECT_EQ(b.conditions()[0].fragment, fragments[i]);
    }

    // A result that matches nothing still has its statement.
    b.reset();
    ASSERT_TRUE(add(b, {"姓名", Op::Equal, "nobody"}));
    EXPECT_FALSE(b.build().isEmpty());
    EXPECT_TRUE(FilterBuilder::run(db, b.build())->eof());
}

TEST_F(FilterTest, SortKeysMakeTheOrderClause) {
    ASSERT_TRUE(add(b, {"工资", Op::Greater, "0"}));
    ASSERT_TRUE(b.addSortKey());  // the selected field 工资 becomes key 1
    EXPECT_EQ(b.sortKey(0), "工资");
    // The field is already key 1, so a second add is refused with a message.
    EXPECT_FALSE(b.addSortKey());
    EXPECT_EQ(p.lastText(), "已经选择了以 '工资' 排序!");
    EXPECT_EQ(p.last().caption, "错误");
    selectField(b, "年龄");
    ASSERT_TRUE(b.addSortKey());
    EXPECT_FALSE(b.sortEnabled());
    selectField(b, "入职日期");
    ASSERT_TRUE(b.addSortKey());  // a third key replaces key 2
    EXPECT_EQ(b.sortKey(1), "入职日期");
    selectField(b, "姓名");
    EXPECT_FALSE(b.sortEnabled());

    const QString base = "SELECT * FROM \"测试人员\" WHERE (\"工资\" > ?)";
    struct Case {
        Order one, two;
        QString orderBy;
        QStringList rows;
    };
    // Keys are 工资 and 入职日期. NotChosen for both leaves out the whole clause, and None drops just
    // its own key. In this data the dates fall as the wages rise, so the second and third cases
    // list the same rows and only the statement text tells them apart.
    const Case cases[] = {
        {Order::NotChosen, Order::NotChosen, "", {}},
        {Order::None, Order::Desc, " ORDER BY \"入职日期\" DESC", {"A04", "A02", "A01", "A03"}},
        {Order::Asc, Order::Desc, " ORDER BY \"工资\",\"入职日期\" DESC", {"A04", "A02", "A01", "A03"}},
        {Order::Desc, Order::None, " ORDER BY \"工资\" DESC", {"A03", "A01", "A02", "A04"}},
    };
    for (const Case& c : cases) {
        // Conditions and sort keys stay from case to case; only the two directions are set anew.
        b.setOrder(0, c.one);
        b.setOrder(1, c.two);
        const FilterResult r = b.build();
        EXPECT_EQ(r.sSQl, base + c.orderBy);
        // An empty list means there is no defined order to check.
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(codes(db, r), c.rows);
        }
    }

    // Resetting drops the sort keys along with the conditions.
    b.reset();
    EXPECT_TRUE(b.sortKey(0).isEmpty() && b.sortKey(1).isEmpty() && !b.pending());
}

TEST_F(FilterTest, RefusesValuesThatDoNotParse) {
    struct Case {
        QString field, value, message;
    };
    // The values are near misses: "12abc" begins with digits, 2.5 is a number but not a whole one,
    // and February 2024 ends on the 29th.
    const Case cases[] = {
        {"工资", "12abc", "工资只能是数字！请重新输入条件值!"},
        {"年龄", "2.5", "年龄只能是整数!请重新输入条件值!"},
        {"入职日期", "2024-02-30", "入职日期只能是日期!请重新输入条件值!"},
        {"性别", "2", "性别只能是“0”（男)或“1”（女）。请重新输入条件值!"},
        {"在职", "true", "在职只能是“0”（否)或“1”（是）。请重新输入条件值!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        p.clear();
        selectField(b, c.field);
        // Leaving the box: OK keeps the focus there, Cancel empties it.
        p.answer(Answer::OK).answer(Answer::Cancel);
        // The same value is left twice, so the two queued answers are used in turn.
        EXPECT_EQ(b.leaveValue(c.value), FilterBuilder::Leave::KeepFocus);
        EXPECT_EQ(b.leaveValue(c.value), FilterBuilder::Leave::ClearAndGo);
        EXPECT_EQ(p.last().text, c.message);
        EXPECT_EQ(p.last().caption, "错误");
        EXPECT_EQ(p.last().icon, Icon::Exclamation);
        EXPECT_EQ(p.last().buttons, Buttons::OKCancel);
        // Adding it anyway (the accelerator does not leave the box) is refused too.
        EXPECT_FALSE(b.addCondition(Op::Equal, c.value, true));
        EXPECT_EQ(p.lastText(), c.message);
        // One beep for each refusal, two on leaving and one on adding; p.clear() starts the count
        // again for each field.
        EXPECT_EQ(p.beeps(), 3);
    }
    // The refused adds must leave no trace in the builder.
    EXPECT_TRUE(b.conditions().empty());
    EXPECT_TRUE(b.build().isEmpty());
    EXPECT_FALSE(b.pending());

    // A whole number beyond the 16-bit field: the overflow is told, the value may stay.
    p.clear();
    selectField(b, "年龄");
    // 40000 is above 32767, the largest 16-bit value, yet this message does not hold the focus.
    EXPECT_EQ(b.leaveValue("40000"), FilterBuilder::Leave::Go);
    EXPECT_EQ(p.last().text, "溢出");
    EXPECT_EQ(p.last().icon, Icon::Critical);
    EXPECT_TRUE(b.addCondition(Op::Less, "40000", true));
    // All four ages, 19 to 41, are below 40000. A value wrapped to 16 bits would be 40000 - 65536
    // = -25536 and match no row.
    EXPECT_EQ(codes(db, b.build()).size(), 4);
}

TEST_F(FilterTest, OperatorsFollowTheFieldType) {
    selectField(b, "年龄");
    EXPECT_TRUE(b.operatorEnabled(Op::Less));
    EXPECT_FALSE(b.operatorEnabled(Op::Center));
    EXPECT_TRUE(b.sortEnabled());
    selectField(b, "姓名");  // "<" stays chosen in the window but is no longer enabled
    EXPECT_FALSE(b.addCondition(Op::Less, "x", true));
    EXPECT_EQ(p.lastText(), "必须指定比较符。");
    EXPECT_EQ(p.last().caption, "错误");
    selectField(b, "在职");
    EXPECT_EQ(FilterBuilder::operatorsFor(FieldType::Boolean), QList<Op>{Op::Equal});
    EXPECT_FALSE(b.sortEnabled());

    // Index -1 clears the selection, after which neither a condition nor a sort key can be added.
    b.selectField(-1);
    EXPECT_FALSE(b.canAdd("1"));
    EXPECT_FALSE(b.addSortKey());
    EXPECT_EQ(p.lastText(), "请选择排序项目!");
}

TEST_F(FilterTest, TablesComeFromTheSchema) {
    const QStringList offered = FilterBuilder::offeredTables(*db);
    EXPECT_TRUE(offered.contains("货品名录"));
    EXPECT_TRUE(offered.contains(kStaff));
    // Tables whose names start with a Latin letter are held back from the list, in either letter
    // case.
    for (const QString& t : offered) EXPECT_FALSE(t.at(0).toUpper() >= 'A' && t.at(0).toUpper() <= 'Z') << t.toStdString();

    // FCKC is not offered but a caller may still name it, in any letter case.
    ASSERT_TRUE(b.open(db, "fckc"));
    // The builder reports the name as the schema spells it, not as the caller typed it.
    EXPECT_EQ(b.table(), "FCKC");
    EXPECT_FALSE(b.fields().empty());

    // The password column is never offered as a condition.
    ASSERT_TRUE(b.open(db, "Users"));
    for (const FieldInfo& f : b.fields()) EXPECT_NE(f.name.toUpper(), "PWD");

    // The name closes the quote and carries a second statement. Opening must fail, clear the
    // fields left from Users and leave that table in place.
    EXPECT_FALSE(b.open(db, "不存在的表\"; DROP TABLE Users; --"));
    EXPECT_TRUE(b.fields().empty());
    EXPECT_TRUE(db->hasTable("Users"));
}

TEST_F(FilterTest, DialogHandsBackResultsAndUnloads) {
    g_db = db;
    // The open-form count is global, so the checks are relative to its value at the start.
    const int openBefore = iOpenForms;
    fFind& f = fFind::instance();
    EXPECT_EQ(f.windowTitle(), "查询设计器");
    EXPECT_FALSE(f.CboView->isEnabled());

    // Loads the dialog and adds one condition in the order the widgets need: table, field,
    // operator, value, and then the add button is enabled. It expects the dialog to be unloaded on
    // entry.
    const auto addAgeAbove = [&](const QString& value) {
        f.CboView->setEditText(kStaff);  // the caller's touch loads the dialog
        EXPECT_EQ(iOpenForms, openBefore + 1);
        ASSERT_EQ(f.ListFindItem->count(), 8);
        f.ListFindItem->setCurrentRow(4);  // 年龄
        EXPECT_FALSE(f.OptLeft->isEnabled());
        f.OptDaYu->setChecked(true);
        f.TxtTiaoJianZhi->setText(value);
        ASSERT_TRUE(f.CmdFindAdd->isEnabled());
        f.CmdFindAdd->click();
    };

    // Closing by the frame with a condition pending asks; No runs the query.
    addAgeAbove("20");
    EXPECT_TRUE(f.CboView->findText(kStaff) >= 0);
    EXPECT_EQ(f.CboView->findText("FCKC"), -1);
    // One condition takes two lines, the condition itself and its connector.
    ASSERT_EQ(f.LvwFind->topLevelItemCount(), 2);
    EXPECT_EQ(f.LvwFind->topLevelItem(0)->text(1), " > 20");
    EXPECT_EQ(f.LvwFind->topLevelItem(1)->text(0), "与");
    EXPECT_TRUE(f.CmdFind->isEnabled());
    f.show();
    if (!qEnvironmentVariableIsEmpty("JXC_GRAB_DIR"))
        f.grab().save(QDir(qEnvironmentVariable("JXC_GRAB_DIR")).filePath("fFind.png"));
    // Queued before close(), which asks its question while closing.
    p.answer(Answer::No);
    f.close();
    EXPECT_EQ(p.lastText(), "放弃条件查询吗?");
    EXPECT_EQ(p.last().caption, "询问");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(iOpenForms, openBefore);
    // The results stay readable through the one instance.
    EXPECT_EQ(fFind::instance().strSql, " WHERE (\"年龄\" > ?)");
    EXPECT_EQ(f.sSQl, "SELECT * FROM \"测试人员\" WHERE (\"年龄\" > ?)");
    EXPECT_EQ(f.params, QVariantList{20});
    ASSERT_TRUE(f.rLocal);
    // Ages 30, 25 and 41 are above 20; 19 is not.
    EXPECT_EQ(f.rLocal->recordCount(), 3);
    EXPECT_TRUE(f.rLocal->updatable());

    // Opened again and closed at once: no result, nothing asked.
    p.clear();
    // Naming the table loads the dialog again and clears the results of the previous use.
    f.CboView->setEditText(kStaff);
    EXPECT_TRUE(f.strSql.isEmpty() && f.sSQl.isEmpty() && !f.rLocal);
    f.show();
    f.close();
    EXPECT_TRUE(f.strSql.isEmpty());
    EXPECT_EQ(p.count(), 0);

    // After 重置 the frame closes without asking; 取消 gives no result.
    addAgeAbove("20");
    f.CmdChongZhi->click();
    EXPECT_EQ(f.LvwFind->topLevelItemCount(), 0);
    EXPECT_FALSE(f.CmdFind->isEnabled());
    f.show();
    f.close();
    EXPECT_EQ(p.count(), 0);
    addAgeAbove("20");
    f.show();
    f.CmdCanCel->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.strSql.isEmpty());

    // A value refused when the focus leaves the box; OK puts the focus back.
    f.CboView->setEditText(kStaff);
    f.ListFindItem->setCurrentRow(4);
    f.show();
    f.activateWindow();
    // Qt delivers keyboard focus only in an active window, and the check under test runs when the
    // box loses focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.TxtTiaoJianZhi->setFocus();
    f.TxtTiaoJianZhi->setText("abc");
    f.ListFindItem->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(p.lastText(), "年龄只能是整数!请重新输入条件值!");
    // The focus may come back only after further events are processed, so this polls.
    QTRY_VERIFY(f.TxtTiaoJianZhi->hasFocus());
    EXPECT_EQ(f.TxtTiaoJianZhi->selectedText(), "abc");

    // A query the engine refuses is reported; the dialog stays with its conditions.
    f.TxtTiaoJianZhi->setText("20");
    f.CmdFindAdd->click();
    // Dropped after the condition was accepted, so the failure comes from running the query and
    // not from checking the input.
    db->execute("DROP TABLE \"测试人员\"");
    f.CmdFind->click();
    EXPECT_TRUE(p.lastText().startsWith("错误号："));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.strSql.isEmpty());
    EXPECT_EQ(f.LvwFind->topLevelItemCount(), 2);
    // The one instance outlives this test, so it is unloaded here to bring the form count back.
    f.CmdCanCel->click();
    EXPECT_EQ(iOpenForms, openBefore);
    // The global would otherwise keep the database referenced after the fixture and its directory
    // are gone.
    g_db.reset();
}
