// Document numbers and the day counters: the day check and its reset, the
// numbers new documents get, the counter step of a save, and the renumbering
// of a document whose number another computer took first.
#include "data/Globals.h"
#include "data/Numbering.h"
#include "data/Schema.h"
#include "data/SettingKeys.h"
#include "data/Secrets.h"
#include "platform/Clock.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "tests/support/DbErrorOf.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

using jxc::test::errorOf;

namespace {

// One name serves twice: the table that holds the receipts and the "AutoNum" column that counts
// them, so addReceipt and counter() use the same word for different things.
const QString kReceipt = "入库资料";

// Gives each test its own copy of the data file in a temporary folder, with settings kept there
// too and the clock fixed. `dir` is declared first because `settings` and the copy need its path;
// it is also destroyed last, after TearDown has let go of the connection.
class NumberingTest : public ::testing::Test {
protected:
    void SetUp() override { g_db = test::openCopy(dir.path()); }
    // g_db and dNumDate are globals that outlive the fixture, so a date left here would decide the
    // day check of the next test.
    void TearDown() override {
        releaseConnection();
        dNumDate = QDate();
    }
    // The AutoNum row: its date and the same value in every counter.
    void setCounters(const QString& date, int value) {
        // The date is bound as a parameter, but the column names have to be quoted into the text,
        // since SQL can't bind an identifier. There is no WHERE: the statement relies on the
        // table's single row, and changes nothing when the table is empty.
        QString sets = R"("Date" = ?)";
        for (const DocKind& k : docKinds()) sets += ", " + Database::quoteId(k.header) + " = " + QString::number(value);
        // Added by hand because this column counts no document kind: the name is refused by
        // autoNumCounter and NewDanHao.
        sets += R"(, "库存变动" = )" + QString::number(value);
        g_db->execute(R"(UPDATE "AutoNum" SET )" + sets, {date});
    }
    int counter(const QString& name = kReceipt) {
        return g_db->scalar(QStringLiteral(R"(SELECT %1 FROM "AutoNum")").arg(Database::quoteId(name))).toInt();
    }
    QString autoNumDate() { return g_db->scalar(R"(SELECT "Date" FROM "AutoNum")").toString(); }
    // Stores a document without stepping its counter; a test that wants a whole save calls
    // AddAutoNum as well.
    static void addReceipt(Database& db, const QString& number) {
        db.execute(R"(INSERT INTO "入库资料"("单号", "日期") VALUES(?, '2024-04-15 00:00:00'))", {number});
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    // Fixes every expected number: 20240415 in the prefixed form, 240415 in the renumbered form
    // and in the "Date" setting.
    ScopedTestClock clock{QDateTime(QDate(2024, 4, 15), QTime(10, 0))};
    ScriptedPrompter prompts;
};

// Two dates decide the outcome: the one in AutoNum and this computer's dNumDate. With today the
// 15th, 14 and 14 reset the counters from 5 to 0; 15 and 14 mean the reset is already done, so 5
// stays; a dNumDate of 16 lies ahead of today and fails the check.
TEST_F(NumberingTest, DayCheckResetsTheCountersOnANewDayOnly) {
    struct Case {
        const char* name;
        QString counterDate;  // null: AutoNum without a row
        QDate numDate;
        bool result;
        QString message;  // "" none
        int icon;
        int counterAfter;
        QDate numDateAfter;
        QString settingAfter;  // "" not written
    };
    const QString newDay = "系统日期已改变！今天日期是'2024年04月15日',如果不是请调整日期后按下确定！";
    const Case cases[] = {
        {"new day", "2024-04-14 00:00:00", QDate(2024, 4, 14), true, newDay, Icon::Information, 0,
         QDate(2024, 4, 15), "240415"},
        {"reset already today", "2024-04-15 00:00:00", QDate(2024, 4, 14), true, "", 0, 5, QDate(2024, 4, 14), ""},
        {"clock set back", "2024-04-14 00:00:00", QDate(2024, 4, 16), false, "系统日期被修改!可能引起单号重复！",
         Icon::Critical, 5, QDate(2024, 4, 16), ""},
        {"empty table", QString(), QDate(), true, "", 0, 0, QDate(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "new day" case writes 240415; without this the later cases, which expect no setting,
        // would read that value.
        DeleteSetting(kAppName, "System", "Date");
        if (c.counterDate.isNull()) g_db->execute(R"(DELETE FROM "AutoNum")");
        else setCounters(c.counterDate, 5);
        dNumDate = c.numDate;
        ScriptedPrompter p;

        EXPECT_EQ(CheckAutoNum(), c.result);

        if (c.message.isEmpty()) {
            EXPECT_EQ(p.count(), 0);
        } else {
            // Fatal on purpose, as last() below needs a recorded message.
            ASSERT_EQ(p.count(), 1);
            EXPECT_EQ(p.last().text, c.message);
            EXPECT_EQ(p.last().icon, c.icon);
            EXPECT_EQ(p.last().buttons, Buttons::OK);
        }
        // The check puts a row into an empty table, and must not add a second one where a row
        // exists.
        EXPECT_EQ(g_db->scalar(R"(SELECT count(*) FROM "AutoNum")").toInt(), 1);
        for (const DocKind& k : docKinds()) {
            EXPECT_EQ(counter(k.header), c.counterAfter) << k.header.toStdString();
        }
        EXPECT_EQ(counter("库存变动"), c.counterAfter);
        if (c.result) {
            EXPECT_EQ(autoNumDate(), "2024-04-15 00:00:00");
        }
        EXPECT_EQ(dNumDate, c.numDateAfter);
        EXPECT_EQ(GetSetting(kAppName, "System", "Date"), c.settingAfter);
    }
}

// The reset has to look at AutoNum again after the notice is closed. Resetting blindly would turn
// the other computer's 1 back into 0, and the number of its first receipt would be proposed a
// second time.
TEST_F(NumberingTest, DayCheckLeavesAResetByAnotherComputerAlone) {
    setCounters("2024-04-14 00:00:00", 5);
    // While this computer's notice is open, another one resets the counters
    // and saves the day's first receipt.
    auto other = Database::open(g_db->path(), dbPassword1());
    // Runs `whileShown` before handing the message to the base class, so the other computer acts
    // while CheckAutoNum still waits for the answer. The function must be set before the check:
    // calling an empty std::function throws.
    struct OtherComputer : ScriptedPrompter {
        std::function<void()> whileShown;
        int showMessage(const QString& t, int b, int i, const QString& c, int d) override {
            whileShown();
            return ScriptedPrompter::showMessage(t, b, i, c, d);
        }
    } p;
    p.whileShown = [&] {
        other->execute(R"(UPDATE "AutoNum" SET "入库资料" = 0, "Date" = '2024-04-15 00:00:00')");
        AddAutoNum(*other, kReceipt);
    };
    dNumDate = QDate(2024, 4, 14);
    EXPECT_TRUE(CheckAutoNum());
    EXPECT_EQ(counter(), 1);
    // Stays on the 14th because this computer did not do the reset, as in the "reset already
    // today" case above.
    EXPECT_EQ(dNumDate, QDate(2024, 4, 14));
}

TEST_F(NumberingTest, NewDocumentsCountFromZeroEachDay) {
    setCounters("2024-04-14 00:00:00", 12);
    dNumDate = QDate(2024, 4, 14);
    CheckAutoNumOnNew();  // the first 新增 of the day resets
    // A number is prefix, yyyyMMdd and the counter as it stands: RK + 20240415 + 0. Proposing one
    // does not step the counter; AddAutoNum does that.
    for (const DocKind& k : docKinds()) EXPECT_EQ(NewDanHao(k.header), k.prefix + "202404150");
    AddAutoNum(kReceipt);
    EXPECT_EQ(NewDanHao(kReceipt), "RK202404151");
    EXPECT_EQ(NewDanHao("库存盘点"), "PD202404150");

    // The counter is not padded: 9 gives RK202404159, and the step to 10 makes the number one
    // digit longer.
    g_db->execute(R"(UPDATE "AutoNum" SET "入库资料" = 9)");
    EXPECT_EQ(NewDanHao(kReceipt), "RK202404159");
    AddAutoNum(kReceipt);
    EXPECT_EQ(NewDanHao(kReceipt), "RK2024041510");

    // On the same day 新增 runs no check, whatever AutoNum holds.
    g_db->execute(R"(UPDATE "AutoNum" SET "Date" = '2024-04-01 00:00:00')");
    CheckAutoNumOnNew();
    EXPECT_EQ(counter(), 10);
}

TEST_F(NumberingTest, OnlyHeaderTablesNameACounter) {
    // Duplicate is the error RetryDanHao would renumber for, so the NoField it raises here comes
    // from the name alone.
    DbError duplicate(err::Duplicate, "UNIQUE constraint failed");
    // The name becomes a column name in SQL, so it is checked against the document kinds first.
    // Even a real AutoNum column outside them is refused, as is a name with a quote that would end
    // the identifier early.
    for (const QString name : {"库存变动", "Users", "入库货品", "入库资料\" = 0; --", ""}) {
        SCOPED_TRACE(name.toStdString());
        RetryState state;
        EXPECT_EQ(errorOf([&] { autoNumCounter(name); }), err::NoField);
        EXPECT_EQ(errorOf([&] { NewDanHao(name); }), err::NoField);
        EXPECT_EQ(errorOf([&] { AddAutoNum(name); }), err::NoField);
        EXPECT_EQ(errorOf([&] { RetryDanHao(name, "x", duplicate, state); }), err::NoField);
    }
    EXPECT_EQ(counter("库存变动"), 0);
}

TEST_F(NumberingTest, AFailingCounterStepFailsTheSave) {
    // The increment belongs to the save's transaction.
    g_db->beginTrans();
    AddAutoNum(kReceipt);
    g_db->rollback();
    EXPECT_EQ(counter(), 0);

    // With no row there is nothing to step. That must raise an error rather than pass as an update
    // of zero rows, or the receipt would be stored uncounted.
    g_db->execute(R"(DELETE FROM "AutoNum")");
    g_db->beginTrans();
    addReceipt(*g_db, "RK202404150");
    EXPECT_EQ(errorOf([] { AddAutoNum(kReceipt); }), err::NoCurrentRecord);
    g_db->rollback();
    EXPECT_TRUE(g_db->scalar(R"(SELECT count(*) FROM "入库资料")").toInt() == 0);
    EXPECT_EQ(prompts.count(), 0);  // the save reports, after its rollback
}

// Two computers propose the same number; the second save meets the first's
// document and stores its own under the renumbered form, as a window's save
// does with its pending header row.
TEST_F(NumberingTest, TheSecondOfTwoComputersIsRenumbered) {
    auto first = g_db;
    auto second = Database::open(g_db->path(), dbPassword1());
    const QString proposed = NewDanHao(*first, kReceipt);
    // Both read the counter at 0 and so propose RK202404150.
    ASSERT_EQ(NewDanHao(*second, kReceipt), proposed);

    first->beginTrans();
    addReceipt(*first, proposed);
    AddAutoNum(*first, kReceipt);
    first->commitTrans();

    auto header = Recordset::open(second, R"(SELECT * FROM "入库资料" ORDER BY "日期")");
    RetryState retry;
    second->beginTrans();
    header->addNew();
    header->setValue("单号", proposed);
    header->setValue("日期", QDate(2024, 4, 15));
    try {
        header->update();
        FAIL() << "the taken number was stored";
    } catch (const DbError& e) {
        // The renumbered form is yyMMdd plus a running number from 1, without prefix: 240415 + 1.
        // RetryDanHao also puts it into the pending row, which is why update() can simply be
        // repeated in the same open transaction.
        EXPECT_EQ(RetryDanHao(*header, e, retry), "2404151");
        header->update();
    }
    AddAutoNum(*second, kReceipt);
    second->commitTrans();

    EXPECT_EQ(retry.failures, 1);
    EXPECT_EQ(first->scalar(R"(SELECT group_concat("单号", ' ') FROM (SELECT "单号" FROM "入库资料" ORDER BY rowid))")
                  .toString(),
              "RK202404150 2404151");
    // The second save steps the counter too, from 1 to 2, although its number was not made from
    // it.
    EXPECT_EQ(autoNumCounter(*first, kReceipt), 2);
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(NumberingTest, RenumbersToTheFirstFreeNumberWithinBounds) {
    struct Case {
        const char* name;
        QStringList taken;
        QString failed;
        int error;
        // Failures already counted for this save. With 3 the call is the fourth and still finds a
        // number; with 4 it is the fifth and gives up with "".
        int failuresBefore;
        QString result;
    };
    QStringList hundred;
    // Takes every candidate the search may try, so it must end with "" instead of running on.
    for (int i = 1; i <= kMaxRenumberTries; ++i) hundred << "240415" + QString::number(i);
    // Renumbering needs a Duplicate error and a failed number that is really in the table. If the
    // number is absent, another key caused the duplicate and a new number would not help.
    // Otherwise the first free candidate wins: with 2404151 and 2404152 taken, 2404153.
    const Case cases[] = {
        {"prefixed number taken", {"RK202404150"}, "RK202404150", err::Duplicate, 0, "2404151"},
        {"renumbered forms taken too", {"RK202404150", "2404151", "2404152"}, "RK202404150", err::Duplicate, 0,
         "2404153"},
        {"the renumbered number itself taken", {"2404151"}, "2404151", err::Duplicate, 0, "2404152"},
        {"letter case does not make it free", {"rk202404150"}, "RK202404150", err::Duplicate, 0, "2404151"},
        {"duplicate on another key", {}, "RK202404150", err::Duplicate, 0, ""},
        {"another error", {"RK202404150"}, "RK202404150", err::TooLong, 0, ""},
        {"fifth failure of the save", {"RK202404150"}, "RK202404150", err::Duplicate, 4, ""},
        {"fourth failure of the save", {"RK202404150"}, "RK202404150", err::Duplicate, 3, "2404151"},
        {"no free number within bounds", QStringList{"RK202404150"} + hundred, "RK202404150", err::Duplicate, 0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_db->execute(R"(DELETE FROM "入库资料")");
        g_db->execute(R"(UPDATE "AutoNum" SET "入库资料" = 1)");
        g_db->beginTrans();
        for (const QString& n : c.taken) addReceipt(*g_db, n);
        g_db->commitTrans();
        RetryState state;
        state.failures = c.failuresBefore;
        EXPECT_EQ(RetryDanHao(kReceipt, c.failed, DbError(c.error, "failed"), state), c.result);
        // The failure is counted even when no number comes back.
        EXPECT_EQ(state.failures, c.failuresBefore + 1);
        EXPECT_EQ(counter(), 1);
    }
    EXPECT_EQ(prompts.count(), 0);
}

}  // namespace
