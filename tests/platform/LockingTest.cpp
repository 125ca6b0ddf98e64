// Sharing one data file: no box waits for the operator while this program
// holds a lock, writers wait for each other's locks (and try BEGIN again),
// and a save that still meets a lock asks to try again without losing work.
#include "platform/Database.h"
#include "platform/WriteTransaction.h"
#include "tests/support/DbErrorOf.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <thread>

using namespace jxc;
using jxc::test::errorOf;
using jxc::test::ScriptedPrompter;

namespace {

const char* kKey = "lock-key";

class LockingTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("shared.dat");
        db = Database::create(path, kKey);
        db->execScript("CREATE TABLE counter (n INTEGER); INSERT INTO counter VALUES (0);"
                       "CREATE TABLE saved (who INTEGER, n INTEGER);");
    }
    // A connection standing for a copy of the program on another computer.
    std::shared_ptr<Database> otherCopy(int waitMs) {
        auto other = Database::open(path, kKey);
        other->standForAnotherCopy();
        other->setBusyWait(waitMs);
        return other;
    }
    test::TempDir dir;
    QString path;
    std::shared_ptr<Database> db;
};

TEST_F(LockingTest, ABoxShownWhileTheFileIsHeldFailsTheTest) {
    ScriptedPrompter p;
    db->beginTrans();
    EXPECT_NONFATAL_FAILURE(p.msgBox("保存吗？", Buttons::YesNo, Icon::Question), "事务未结束");
    db->rollback();
    {
        Statement reading = db->prepare("SELECT n FROM counter");
        ASSERT_TRUE(reading.next());
        EXPECT_NONFATAL_FAILURE(p.inputBox("数量"), "SELECT n FROM counter");
        reading.reset();
        p.inputBox("数量");  // finished: nothing held
    }
    // Another copy's transaction is that copy's business.
    auto other = otherCopy(0);
    other->beginTrans();
    p.msgBox("继续吗？", Buttons::YesNo, Icon::Question);
    other->rollback();
    EXPECT_EQ(p.count(), 4);
}

TEST_F(LockingTest, WritersWaitForAnotherCopysLockUpToTheBusyWait) {
    EXPECT_EQ(db->busyWait(), Database::defaultBusyWait());
    EXPECT_EQ(Database::defaultBusyWait(), 30000);
    auto other = otherCopy(0);
    other->beginTrans();
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->commitTrans();
    });
    db->setBusyWait(5000);
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(db->beginTrans());  // waits for the other commit
    EXPECT_GE(t.elapsed(), 250);
    db->rollback();
    release.join();

    other->beginTrans();
    db->setBusyWait(200);
    t.restart();
    EXPECT_EQ(errorOf([&] { db->beginTrans(); }), err::Locked);
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(db->transactionDepth(), 0);
    other->rollback();
}

// The operator answers the locked-file question; the copy that held the file
// finishes while the box is up.
struct LockedFilePrompter : ScriptedPrompter {
    std::shared_ptr<Database> holder;
    bool finishes = true;
    int showMessage(const QString& text, int buttons, int icon, const QString& caption, int def) override {
        if (finishes) holder->rollback();
        return ScriptedPrompter::showMessage(text, buttons, icon, caption, def);
    }
};

TEST_F(LockingTest, ASaveThatMeetsALockAsksToTryAgainAndKeepsTheWork) {
    Workspace ws(db);
    db->setBusyWait(50);
    int runs = 0, undone = 0;
    const auto save = [&] {
        ++runs;
        db->execute("INSERT INTO saved VALUES (1, 7)");
        db->execute("UPDATE counter SET n = n + 1");
    };
    struct Case {
        int answer;
        bool saved;
    } cases[] = {{Answer::Retry, true}, {Answer::Cancel, false}};
    for (const Case& c : cases) {
        runs = undone = 0;
        db->execute("DELETE FROM saved");
        LockedFilePrompter p;
        p.holder = otherCopy(0);
        p.holder->beginTrans();
        p.finishes = c.saved;  // else still held: the operator gives up
        p.answer(c.answer);
        EXPECT_EQ(runWriteTransaction(ws, save, [&] { ++undone; }), c.saved);
        ASSERT_EQ(p.count(), 1);
        EXPECT_EQ(p.lastText(), kLockedRetryText);
        EXPECT_EQ(p.last().buttons, Buttons::RetryCancel);
        p.holder->rollback();
        EXPECT_EQ(db->scalar("SELECT count(*) FROM saved").toInt(), c.saved ? 1 : 0);
        EXPECT_EQ(runs, c.saved ? 1 : 0);  // BEGIN itself met the lock: the body never ran half-way
        EXPECT_EQ(undone, 1);
        EXPECT_FALSE(ws.inTransaction());
    }
    // Any other failure is rolled back and thrown on for the caller's report.
    ScriptedPrompter p;
    EXPECT_EQ(errorOf([&] {
                  runWriteTransaction(ws, [&] {
                      save();
                      db->execute("INSERT INTO nowhere VALUES (1)");
                  });
              }),
              err::NoTable);
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM saved").toInt(), 0);
}

// One child process of the test below: `saves` saves, each reading the
// shared counter and writing it back one higher. Exits 3 on any 3260.
TEST(LockingChild, SavesOnTheSharedFile) {
    const QString file = qEnvironmentVariable("JXC_LOCK_CHILD_FILE");
    if (file.isEmpty()) GTEST_SKIP() << "run by SeveralProcessesSaveWithoutLosingAnything";
    const int who = qEnvironmentVariableIntValue("JXC_LOCK_CHILD_ID");
    const int saves = qEnvironmentVariableIntValue("JXC_LOCK_CHILD_SAVES");
    auto db = Database::open(file, kKey);
    db->execScript("PRAGMA synchronous=OFF");  // the locks are under test, not the disk
    for (int i = 0; i < saves; ++i) {
        try {
            db->beginTrans();
            const int n = db->scalar("SELECT n FROM counter").toInt();
            db->execute("UPDATE counter SET n = ?", {n + 1});
            db->execute("INSERT INTO saved VALUES (?, ?)", {who, n + 1});
            db->commitTrans();
        } catch (const DbError& e) {
            std::fprintf(stderr, "save %d: %d %s\n", i, e.number(), e.what());
            std::exit(e.number() == err::Locked ? 3 : 4);
        }
    }
}

TEST_F(LockingTest, SeveralProcessesSaveWithoutLosingAnything) {
    constexpr int kProcesses = 4, kSaves = 2500;
    db->close();
    std::vector<std::unique_ptr<QProcess>> children;
    for (int who = 1; who <= kProcesses; ++who) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JXC_LOCK_CHILD_FILE", path);
        env.insert("JXC_LOCK_CHILD_ID", QString::number(who));
        env.insert("JXC_LOCK_CHILD_SAVES", QString::number(kSaves));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LockingChild.SavesOnTheSharedFile"});
        children.push_back(std::move(child));
    }
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(50000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0) << "3: a save failed with 3260";
    }
    auto check = Database::open(path, kKey);
    EXPECT_EQ(check->scalar("SELECT n FROM counter").toInt(), kProcesses * kSaves);
    EXPECT_EQ(check->scalar("SELECT count(DISTINCT n) FROM saved").toInt(), kProcesses * kSaves);
}

}  // namespace

// A read transaction keeps other copies' writes out while it lives, ends
// with its scope (also when its lock could not be had), and inside a write
// transaction leaves that one to its owner.
TEST_F(LockingTest, AReadTransactionHoldsWritersOffUntilItEnds) {
    auto other = otherCopy(100);
    {
        const ReadTransaction reading(*db);
        other->beginTrans();
        other->execute("UPDATE counter SET n = 1");
        EXPECT_EQ(errorOf([&] { other->commitTrans(); }), 3260);
        other->rollback();
        EXPECT_EQ(db->scalar("SELECT n FROM counter").toInt(), 0);
    }
    EXPECT_EQ(Database::heldLocks(), "");
    other->beginTrans();
    other->execute("UPDATE counter SET n = 2");
    other->commitTrans();

    // Another copy about to commit: the lock is not had; nothing stays open.
    other->execScript("BEGIN EXCLUSIVE");
    db->setBusyWait(100);
    EXPECT_EQ(errorOf([&] { const ReadTransaction reading(*db); }), 3260);
    EXPECT_EQ(Database::heldLocks(), "");
    other->rollbackOpenTransaction();

    db->beginTrans();
    db->execute("UPDATE counter SET n = 3");
    { const ReadTransaction reading(*db); }
    EXPECT_EQ(db->transactionDepth(), 1);
    db->commitTrans();
    EXPECT_EQ(db->scalar("SELECT n FROM counter").toInt(), 3);
}
