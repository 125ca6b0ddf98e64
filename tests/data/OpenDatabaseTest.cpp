// Opening the data file: the clock check against the last start, the two
// database passwords, the ten standing recordsets, the System stamp, the day
// check of the counters and the failures reported on the way.
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/OpenDatabase.h"
#include "data/SettingKeys.h"
#include "data/Secrets.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

const QString kDateWarning = "系统日期设置有误。如果引起单号重复！请确认日期是否正确！";
const QString kNotStandard = "此数据库不是本系统标准数据库，请升级为最新的数据库。如有问题，请与技术支持商联系！";

class OpenDataBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        hookEndProgramNow = [this] { ++ended; };
        dNumDate = QDate(2024, 4, 15);
    }
    void TearDown() override {
        releaseConnection();
        hookEndProgramNow = nullptr;
        dNumDate = QDate();
        sDataPath.clear();
    }
    // A copy of the standard file as sDataPath, changed first by `prepare`.
    void useCopy(const std::function<void(Database&)>& prepare = {}) {
        auto db = test::openCopy(dir.path());
        if (prepare) prepare(*db);
        db->close();
        sDataPath = db->path();
    }
    QStringList errorReports() const {
        QStringList out;
        for (const QString& m : prompts.messages())
            if (m.startsWith("错误号：")) out << m;
        return out;
    }
    RecordsetPtr* standing(int i) {
        RecordsetPtr* all[] = {&g_rsPrintSetup, &g_rsUser, &g_rsCZY, &g_rsAutoNum, &g_rsYP,
                               &g_rsKF,         &g_rsKC,   &g_rsGHS, &g_rsKeHu,    &g_rsSystem};
        return all[i];
    }
    void expectAllTenOpen() {
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(*standing(i));
            EXPECT_TRUE((*standing(i))->isOpen());
            EXPECT_EQ((*standing(i))->database(), g_db);
        }
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    ScopedTestClock clock{QDateTime(QDate(2024, 4, 15), QTime(10, 0))};
    ScriptedPrompter prompts;
    int ended = 0;
};

TEST_F(OpenDataBaseTest, ChecksTheClockAgainstTheLastStart) {
    struct Case {
        const char* name;
        QString stored;  // null: no setting
        int answer;      // to "退出吗？"; 0: no warning expected
        QString storedAfter;
    };
    const Case cases[] = {
        {"no setting", QString(), 0, "240415"},
        {"same day", "240415", 0, "240415"},
        {"an earlier day", "240301", 0, "240415"},
        {"a day ahead, go on", "240416", Answer::No, "240416"},
        {"a day ahead, quit", "240416", Answer::Yes, "240416"},
    };
    useCopy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseConnection();
        ended = 0;
        DeleteSetting(kAppName, "System", "Date");
        if (!c.stored.isNull()) SaveSetting(kAppName, "System", "Date", c.stored);
        ScriptedPrompter p;
        if (c.answer) p.answer(Answer::OK).answer(c.answer);

        const bool opened = OpenDataBase();

        EXPECT_EQ(GetSetting(kAppName, "System", "Date"), c.storedAfter);
        if (!c.answer) {
            EXPECT_TRUE(opened);
            EXPECT_EQ(p.beeps(), 0);
            EXPECT_FALSE(p.messages().contains(kDateWarning));
            continue;
        }
        EXPECT_EQ(p.beeps(), 1);
        ASSERT_GE(p.count(), 2);
        EXPECT_EQ(p.calls()[0].text, kDateWarning);
        EXPECT_EQ(p.calls()[0].icon, Icon::Exclamation);
        EXPECT_EQ(p.calls()[0].buttons, Buttons::OK);
        EXPECT_EQ(p.calls()[1].text, "退出吗？");
        EXPECT_EQ(p.calls()[1].icon, Icon::Question);
        EXPECT_EQ(p.calls()[1].buttons, Buttons::YesNo);
        EXPECT_EQ(p.calls()[1].defaultButton, 1);
        const bool quit = c.answer == Answer::Yes;
        EXPECT_EQ(ended, quit ? 1 : 0);
        EXPECT_EQ(opened, !quit);
        EXPECT_EQ(g_db != nullptr, !quit);
    }
}

TEST_F(OpenDataBaseTest, OpensTheStandingRecordsetsStampsSystemAndChecksTheDay) {
    useCopy([](Database& db) {
        db.execute(R"(INSERT INTO "Users"("编号", "姓名", "是操作员") VALUES('s1', '张三', 0))");
        db.execute(R"(UPDATE "AutoNum" SET "Date" = '2024-04-14 00:00:00', "入库资料" = 7)");
        db.execute(R"(UPDATE "System" SET "Month" = '2403', "Date" = '2024-03-31 00:00:00')");
    });
    dNumDate = QDate(2024, 4, 14);
    ASSERT_TRUE(OpenDataBase());
    EXPECT_TRUE(errorReports().isEmpty());
    expectAllTenOpen();
    EXPECT_EQ(g_ws.database(), g_db);
    EXPECT_EQ(g_rsPrintSetup->type(), Recordset::Type::Dynaset);
    EXPECT_EQ(g_rsUser->type(), Recordset::Type::Dynaset);
    EXPECT_EQ(g_rsUser->recordCount(), 2);
    EXPECT_EQ(g_rsCZY->type(), Recordset::Type::Snapshot);
    ASSERT_EQ(g_rsCZY->recordCount(), 1);  // operators only
    EXPECT_EQ(g_rsCZY->text("姓名"), "admin");
    EXPECT_EQ(g_rsKF->type(), Recordset::Type::Snapshot);
    EXPECT_EQ(g_rsYP->index(), "编号");
    EXPECT_EQ(g_rsKC->index(), "库房编号货号");
    EXPECT_EQ(g_rsGHS->index(), "名称");
    EXPECT_EQ(g_rsKeHu->index(), "名称");

    EXPECT_EQ(g_db->scalar(R"(SELECT "Month" FROM "System")").toString(), "2404");
    EXPECT_EQ(g_db->scalar(R"(SELECT "Date" FROM "System")").toString(), "2024-04-15 00:00:00");
    // The day check ran: the counters of the 14th were reset for the 15th.
    EXPECT_EQ(g_db->scalar(R"(SELECT "入库资料" FROM "AutoNum")").toInt(), 0);
    EXPECT_EQ(dNumDate, QDate(2024, 4, 15));
    EXPECT_TRUE(prompts.lastText().startsWith("系统日期已改变！"));

    // A second call replaces every object of the first.
    const auto firstDb = g_db;
    const Recordset* firstYP = g_rsYP.get();
    ASSERT_TRUE(OpenDataBase());
    EXPECT_NE(g_db, firstDb);
    EXPECT_NE(g_rsYP.get(), firstYP);
    expectAllTenOpen();
}

// A file made before the stock rows' order index existed gets it when it is
// opened; its rows stay as they were.
TEST_F(OpenDataBaseTest, AnOlderFileGetsTheIndexesItLacks) {
    useCopy([](Database& db) {
        db.execute(R"(DROP INDEX "FCKC.进货日期")");
        db.execute(R"(INSERT INTO "货品名录"("编号", "名称") VALUES('G1', '甲'))");
        db.execute(R"(INSERT INTO "FCKC"("Index", "库房", "编号", "货号", "数量") VALUES('1G1A', '1', 'G1', 'A', 2))");
    });
    ASSERT_TRUE(OpenDataBase());
    EXPECT_EQ(g_db->indexFields("FCKC", "进货日期"), (QStringList{"进货日期", "数量", "名称"}));
    EXPECT_EQ(g_db->scalar(R"(SELECT "数量" FROM "FCKC" WHERE "Index" = '1G1A')").toDouble(), 2.0);
    EXPECT_TRUE(errorReports().isEmpty());
}

TEST_F(OpenDataBaseTest, OpensAFileUnderTheSecondPassword) {
    useCopy([](Database& db) {
        const QByteArray key = dbPassword2().toUtf8();
        ASSERT_EQ(sqlite3_rekey(db.handle(), key.constData(), int(key.size())), SQLITE_OK);
    });
    EXPECT_THROW(Database::open(sDataPath, dbPassword1()), DbError);
    ASSERT_TRUE(OpenDataBase());
    EXPECT_TRUE(errorReports().isEmpty());
    expectAllTenOpen();
}

TEST_F(OpenDataBaseTest, AFileNeitherPasswordOpensIsLeftToTheCaller) {
    sDataPath = dir.file("other.dat");
    Database::create(sDataPath, "另一个密码")->execScript("CREATE TABLE t(x)");
    try {
        OpenDataBase();
        FAIL() << "OpenDataBase returned";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::BadPassword);
    }
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(OpenDataBaseTest, ReportsAFailureOnceAndAnswersFalse) {
    struct Case {
        const char* name;
        std::function<void(Database&)> prepare;  // null: no file at all
        QString report;
    };
    const Case cases[] = {
        {"missing file", nullptr, "错误号：3024\n"},
        {"missing table", [](Database& db) { db.execScript(R"(DROP TABLE "PrintSetup")"); },
         "错误号：3078\n" + kNotStandard},
        {"missing field",
         [](Database& db) { db.execScript(R"(DROP TABLE "NetUser"; CREATE TABLE "NetUser"("UserName", "Time"))"); },
         "错误号：3265\n" + kNotStandard},
        {"System without a row", [](Database& db) { db.execScript(R"(DELETE FROM "System")"); },
         "错误号：3021\n没有当前记录!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseConnection();
        if (c.prepare) useCopy(c.prepare);
        else sDataPath = dir.file("没有这个文件.dat");
        ScriptedPrompter p;
        EXPECT_FALSE(OpenDataBase());
        QStringList reports;
        for (const auto& call : p.calls()) {
            EXPECT_EQ(call.icon, Icon::Exclamation);
            reports << call.text;
        }
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].startsWith(c.report)) << reports[0].toStdString();
    }
    // The stamp failed after the first nine recordsets were open.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(*standing(i)) << i;
    EXPECT_TRUE(g_db);
}

}  // namespace
