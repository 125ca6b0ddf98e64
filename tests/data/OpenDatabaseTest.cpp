// Opening the data file: the clock check against the last start, the two
// database passwords, the ten standing recordsets, the System stamp, the day
// check of the counters and the failures reported on the way.
#include "data/ErrorReporter.h"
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

#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

// Shown when the stored day of the last start lies after today.
const QString kDateWarning = "系统日期设置有误。如果引起单号重复！请确认日期是否正确！";
// Follows the error number when a table or a field is absent from the file.
const QString kNotStandard = "此数据库不是本系统标准数据库，请升级为最新的数据库。如有问题，请与技术支持商联系！";

// Runs OpenDataBase on a private copy of the standard file with the clock at 2024-04-15. The
// program's end is replaced by a counter, so a test can follow the quit path and go on to look at
// the state left behind.
class OpenDataBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds `this`, so TearDown has to clear the hook before the fixture is
        // destroyed.
        hookEndProgramNow = [this] { ++ended; };
        // Equal to the clock's day; the test that wants a day change sets it back to the 14th
        // itself.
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
        // The copy is changed through its own connection and then closed, so that OpenDataBase
        // meets a file nobody holds and must open it by itself. An empty `prepare` leaves the copy
        // as it is.
        auto db = test::openCopy(dir.path());
        if (prepare) prepare(*db);
        db->close();
        sDataPath = db->path();
    }
    // Picks the error reports out of all messages by their opening words; notices such as the day
    // change are left out.
    QStringList errorReports() const {
        QStringList out;
        for (const QString& m : prompts.messages())
            if (m.startsWith("错误号：")) out << m;
        return out;
    }
    // Returns the address of the global pointer, so callers see what it holds now, also after a
    // second opening. Valid for 0 to 9. The order counts: System stands last, and the failed stamp
    // test checks the nine before it.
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
            // Catches a recordset still tied to the connection of an earlier opening.
            EXPECT_EQ((*standing(i))->database(), g_db);
        }
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    ScopedTestClock clock{QDateTime(QDate(2024, 4, 15), QTime(10, 0))};
    ScriptedPrompter prompts;
    int ended = 0;
};

// The setting holds the day of the last start as yyMMdd. If it is absent, today or earlier, it
// becomes 240415 without a warning. If it is later, such as 240416, the user is warned and asked
// whether to quit, and the setting keeps the later day whichever answer is given.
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
        // Drops the connection of the case before, so that g_db at the end tells what this call
        // did.
        releaseConnection();
        ended = 0;
        DeleteSetting(kAppName, "System", "Date");
        if (!c.stored.isNull()) SaveSetting(kAppName, "System", "Date", c.stored);
        ScriptedPrompter p;
        // Answers are used in the order of the messages: OK for the warning, then Yes or No to the
        // question.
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
        // At least two, because an opening that goes on may show further messages; the two checked
        // below must exist before they are indexed.
        ASSERT_GE(p.count(), 2);
        EXPECT_EQ(p.calls()[0].text, kDateWarning);
        EXPECT_EQ(p.calls()[0].icon, Icon::Exclamation);
        EXPECT_EQ(p.calls()[0].buttons, Buttons::OK);
        EXPECT_EQ(p.calls()[1].text, "退出吗？");
        EXPECT_EQ(p.calls()[1].icon, Icon::Question);
        EXPECT_EQ(p.calls()[1].buttons, Buttons::YesNo);
        EXPECT_EQ(p.calls()[1].defaultButton, 1);
        // The test's hook returns, unlike a real end of the program, so OpenDataBase has to stop
        // by itself after calling it: it answers false and leaves g_db empty.
        const bool quit = c.answer == Answer::Yes;
        EXPECT_EQ(ended, quit ? 1 : 0);
        EXPECT_EQ(opened, !quit);
        EXPECT_EQ(g_db != nullptr, !quit);
    }
}

TEST_F(OpenDataBaseTest, OpensTheStandingRecordsetsStampsSystemAndChecksTheDay) {
    useCopy([](Database& db) {
        // A user who is not an operator, next to the file's admin: g_rsUser must count 2 and
        // g_rsCZY 1.
        db.execute(R"(INSERT INTO "Users"("编号", "姓名", "是操作员") VALUES('s1', '张三', 0))");
        db.execute(R"(UPDATE "AutoNum" SET "Date" = '2024-04-14 00:00:00', "入库资料" = 7)");
        db.execute(R"(UPDATE "System" SET "Month" = '2403', "Date" = '2024-03-31 00:00:00')");
    });
    // Together with the AutoNum date of the 14th this makes the opening find a new day, so the 7
    // set above must become 0.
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
    // These recordsets must come back with an index already chosen, since the name of the current
    // index is read straight after the opening.
    EXPECT_EQ(g_rsYP->index(), "编号");
    EXPECT_EQ(g_rsKC->index(), "库房编号货号");
    EXPECT_EQ(g_rsGHS->index(), "名称");
    EXPECT_EQ(g_rsKeHu->index(), "名称");

    // "Month" is stamped as yyMM, so 2403 becomes 2404, while "Date" takes the full day.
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
// opened, and one whose index an earlier version made on fewer fields gets it
// whole; the rows stay as they were.
TEST_F(OpenDataBaseTest, AnOlderFileGetsTheIndexesItLacks) {
    // The order is part of the expectation, as the order of its fields decides what an index can
    // sort and find.
    const QStringList whole{"进货日期", "数量", "名称", "编号", "进价", "售价"};
    // Two older states: no index at all, and one of the same name on three fields. The second
    // shows that looking for the name is not enough; the fields have to be compared.
    for (const char* before : {"", R"(CREATE INDEX "FCKC.进货日期" ON "FCKC"("进货日期", "数量", "名称"))"}) {
        useCopy([&](Database& db) {
            db.execute(R"(DROP INDEX "FCKC.进货日期")");
            if (*before) db.execute(QString::fromUtf8(before));
            db.execute(R"(INSERT INTO "货品名录"("编号", "名称") VALUES('G1', '甲'))");
            // "Index" joins store, goods code and batch: 1 + G1 + A. The row shows that building
            // the index leaves the stock untouched.
            db.execute(R"(INSERT INTO "FCKC"("Index", "库房", "编号", "货号", "数量") VALUES('1G1A', '1', 'G1', 'A', 2))");
        });
        ASSERT_TRUE(OpenDataBase());
        EXPECT_EQ(g_db->indexFields("FCKC", "进货日期"), whole) << before;
        EXPECT_EQ(g_db->scalar(R"(SELECT "数量" FROM "FCKC" WHERE "Index" = '1G1A')").toDouble(), 2.0);
        EXPECT_TRUE(errorReports().isEmpty());
        releaseConnection();
    }
}

// Another copy holds a write transaction. The opening waits once, for its
// stamp, and no longer than one busy wait in all, whether or not the file
// still lacks the two newer indexes; a file that lacks them gets them at the
// next opening once it is free.
TEST_F(OpenDataBaseTest, ALockedFileWaitsOneBusyWaitAndGetsItsIndexesLater) {
    // The opening takes the BusyWait setting over as the default for connections, which outlives
    // this test, so the old value is put back at the end.
    const int keptDefault = Database::defaultBusyWait();
    saveSettingText("Options", "BusyWait", "1.5");
    // An empty field list means the index does not exist.
    const auto hasNewerIndexes = [](Database& db) {
        return !db.indexFields("FCKC", "进货日期").isEmpty() && !db.indexFields("货品名录", "产地").isEmpty();
    };
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older file" : "current file");
        releaseConnection();
        useCopy([&](Database& db) {
            if (older) db.execScript(R"(DROP INDEX "FCKC.进货日期"; DROP INDEX "货品名录.产地")");
        });
        auto other = Database::open(sDataPath, dbPassword1());
        other->standForAnotherCopy();
        other->beginTrans();
        // The update makes the open transaction hold the write lock, which lasts until the
        // rollback below.
        other->execute(R"(UPDATE "AutoNum" SET "入库资料" = 3)");

        ScriptedPrompter p;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(OpenDataBase());
        const qint64 waited = timer.elapsed();
        // One wait is 1.5 seconds, checked with 100 ms to spare below. Two waits would take 3
        // seconds, far beyond the upper bound of 1.9.
        EXPECT_GE(waited, 1400);
        EXPECT_LT(waited, 1900) << "two waits: the index step's and the stamp's";
        EXPECT_EQ(p.messages(), QStringList{"错误号：3260\n数据文件正被其他电脑使用，请稍后再试。"});
        // Asked through the connection that holds the lock, because the failed opening leaves no
        // other to ask.
        EXPECT_EQ(hasNewerIndexes(*other), !older) << "nothing is built while the file is held";

        other->rollback();
        other->close();
        // With the lock gone, the same call builds the indexes and writes the stamp that failed
        // before.
        ASSERT_TRUE(OpenDataBase());
        EXPECT_TRUE(hasNewerIndexes(*g_db));
        EXPECT_EQ(g_db->scalar(R"(SELECT "Date" FROM "System")").toString(), "2024-04-15 00:00:00");
    }
    Database::setDefaultBusyWait(keptDefault);
}

TEST_F(OpenDataBaseTest, OpensAFileUnderTheSecondPassword) {
    useCopy([](Database& db) {
        const QByteArray key = dbPassword2().toUtf8();
        // Encrypts the copy anew under the second password. The length is that of the UTF-8 bytes,
        // not of the characters.
        ASSERT_EQ(sqlite3_rekey(db.handle(), key.constData(), int(key.size())), SQLITE_OK);
    });
    // Proves that the first password no longer fits, so the success below must come from the
    // second.
    EXPECT_THROW(Database::open(sDataPath, dbPassword1()), DbError);
    ASSERT_TRUE(OpenDataBase());
    EXPECT_TRUE(errorReports().isEmpty());
    expectAllTenOpen();
}

// A wrong password leaves OpenDataBase as an exception and without a message, unlike the failures
// in the next test, which are reported there and answered with false.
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
        // The start of the expected text; for the absent file just the number is compared, as more
        // text follows it.
        QString report;
    };
    // Each case breaks a later step: no file, no table, a NetUser table lacking a field, and a
    // System table with no row to stamp. The last one must stay last, because the checks after the
    // loop read the state it leaves.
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
        // One failure gives one message, even if several steps of the opening could have reported
        // it.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].startsWith(c.report)) << reports[0].toStdString();
    }
    // The stamp failed after the first nine recordsets were open.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(*standing(i)) << i;
    // A failed stamp does not undo the opening: the connection stays in place although the answer
    // was false.
    EXPECT_TRUE(g_db);
}

// Real damage: one page at a time of a data file with goods and stock is
// overwritten, the schema's pages included. Opening the file and working on
// it (reading every table, looking goods up, saving goods and stock) reports
// every failure with the damaged-file text; a damaged first page, which no
// password opens, is left to the caller as a key that does not open it.
TEST_F(OpenDataBaseTest, EveryDamagedPageIsReportedAsADamagedFile) {
    const QString damaged = "错误号：3343\n数据文件已损坏，请退出所有连接本系统数据库的软件，在登录窗口中选择修复数据库！";
    int pageSize = 0;
    QStringList tables;
    useCopy([&](Database& db) {
        pageSize = db.scalar("PRAGMA page_size").toInt();
        Statement st = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (st.next()) tables << st.value(0).toString();
        db.beginTrans();
        // Enough rows to spread goods and stock over many pages. For i = 77 the code is G0077 and
        // the stock key 01G0077B1, which is looked up below.
        for (int i = 0; i < 150; ++i) {
            const QString code = QString("G%1").arg(i, 4, 10, QChar('0'));
            db.execute(R"(INSERT INTO "货品名录"("编号", "名称", "规格") VALUES(?, ?, '10片'))", {code, "复方甘草片" + code});
            db.execute(R"(INSERT INTO "FCKC"("库房", "编号", "货号", "数量", "名称", "Index") VALUES('01', ?, 'B1', 5, ?, ?))",
                       {code, "复方甘草片" + code, "01" + code + "B1"});
        }
        db.commitTrans();
    });
    QFile file(sDataPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The intact bytes, read after the connection was closed; every round starts from them.
    const QByteArray good = file.readAll();
    file.close();
    ASSERT_GT(pageSize, 0);
    const int pages = int(good.size() / pageSize);
    ASSERT_GT(pages, 100);

    // Does what a window does with a failed step: roll back, then report. Without the rollback, a
    // save that failed halfway would leave its transaction open for the steps after it.
    const auto reported = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            if (g_db) g_db->rollbackOpenTransaction();
            ShowErr(e, false);
        }
    };
    int seen = 0, schemaPages = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // Closes the file before it is overwritten, so no connection keeps old pages in its cache.
        releaseConnection();
        QByteArray bytes = good;
        // Flips bits in 16 bytes in the middle of the page; XOR with a non-zero value is sure to
        // change each byte. With pages of 4096 bytes, page 2 would be hit from offset 6144 on.
        for (int i = 0; i < 16; ++i) bytes[qsizetype(page - 1) * pageSize + pageSize / 2 + i] ^= char(0x5a);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ScriptedPrompter p;
        bool opened = false;
        try {
            opened = OpenDataBase();
        } catch (const DbError& e) {
            // No page but the first may end in an exception; damage anywhere else has to be
            // reported by OpenDataBase itself or show up in the work below.
            EXPECT_EQ(page, 1) << e.description().toStdString();
            EXPECT_EQ(e.number(), err::BadPassword);
            ++seen;
            continue;
        }
        if (opened) {
            for (const QString& t : tables)
                reported([&] { g_db->prepare("SELECT * FROM " + Database::quoteId(t)).exec(); });
            // A lookup by key reads pages of an index, which the full reads above need not touch.
            reported([] { g_db->execute(R"(SELECT * FROM "货品名录" WHERE "编号" = 'G0120')"); });
            reported([] { g_db->execute(R"(SELECT * FROM "FCKC" WHERE "Index" = '01G0077B1')"); });
            // Writes to both tables: one new goods row, and the stock from G0050 to G0149, 100
            // rows. If a statement throws, the commit is skipped and `reported` rolls back.
            reported([] {
                g_db->beginTrans();
                g_db->execute(R"(INSERT INTO "货品名录"("编号", "名称") VALUES('N1', '新货品'))");
                g_db->execute(R"(UPDATE "FCKC" SET "数量" = "数量" + 1 WHERE "编号" >= 'G0050')");
                g_db->commitTrans();
            });
        }
        const QStringList reports = p.messages();
        for (const QString& m : reports) EXPECT_EQ(m, damaged);
        // The opening reads the schema, so a page that makes it fail is counted as a schema page.
        if (!opened) ++schemaPages;
        // What the work did not reach, the check of every page finds.
        bool found = !reports.isEmpty();
        // Some damaged pages are not reached by any step. The integrity check answers a single
        // "ok" for an intact file, so any other first row counts as found.
        if (!found && g_db) {
            Statement st = g_db->prepare("PRAGMA integrity_check");
            found = st.next() && st.value(0).toString() != "ok";
        }
        EXPECT_TRUE(found) << "the damage went unnoticed";
        seen += found ? 1 : 0;
    }
    // Every page is counted once: the first in the catch, the others through a report or the
    // integrity check.
    EXPECT_EQ(seen, pages);
    EXPECT_GT(schemaPages, 1) << "the damaged schema pages fail the opening";
}

}  // namespace
