// Read-only results read as they are used: one block when opened, further
// blocks as the cursor moves, the navigation the windows rely on across
// blocks, and no lock held once the program waits for the operator.
#include "platform/Recordset.h"
#include "tests/support/DbErrorOf.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::errorOf;

namespace {

constexpr int kBlock = ResultReader::kBlockRows;
constexpr int kRows = ResultReader::kKeptBlocks * kBlock + 250;  // more than the blocks kept

class ReadOnlyResult : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        path = dir->file("r.dat");
        auto db = Database::create(path, "k");
        db->execScript(QStringLiteral("CREATE TABLE t(n INTEGER, name TEXT, price DOUBLE);"
                                      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                      "INSERT INTO t SELECT x, 'r' || x, x / 4.0 FROM c;")
                           .arg(kRows));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { db = Database::open(path, "k"); }
    std::unique_ptr<Recordset> result(const QString& sql = "SELECT n, name, price FROM t ORDER BY n DESC") {
        return Recordset::open(db, sql, Recordset::Type::Snapshot);
    }
    static int n(const Recordset& rs) { return rs.value(0).toInt(); }

    static test::TempDir* dir;
    static QString path;
    std::shared_ptr<Database> db;
};
test::TempDir* ReadOnlyResult::dir = nullptr;
QString ReadOnlyResult::path;

TEST_F(ReadOnlyResult, OpensWithOneBlockAndCountsWhatWasRead) {
    auto rs = result();
    EXPECT_EQ(rs->recordCount(), kBlock);
    EXPECT_EQ(rs->fieldList()[1].name, "name");
    EXPECT_EQ(rs->fieldList()[2].type, FieldType::Double);
    EXPECT_EQ(n(*rs), kRows);
    rs->setAbsolutePosition(kBlock);  // whether a row follows the first page costs one row
    EXPECT_EQ(rs->recordCount(), kBlock + 1);
    rs->move(20);  // into the second block, as far as asked
    EXPECT_EQ(n(*rs), kRows - kBlock - 20);
    EXPECT_EQ(rs->recordCount(), kBlock + 21);
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), kRows);
    EXPECT_EQ(rs->absolutePosition(), kRows - 1);
    EXPECT_EQ(n(*rs), 1);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), err::NoCurrentRecord);
    rs->requery();
    EXPECT_EQ(rs->recordCount(), kBlock);
    EXPECT_EQ(n(*rs), kRows);
}

TEST_F(ReadOnlyResult, MovesBackBookmarksPositionsAndFindsAcrossBlocks) {
    auto rs = result();
    rs->setAbsolutePosition(150);
    const auto mark = rs->bookmark();
    EXPECT_EQ(n(*rs), kRows - 150);
    for (int i = 0; i < 30; ++i) rs->movePrevious();
    EXPECT_EQ(n(*rs), kRows - 120);
    // Far ahead and back again: blocks that were let go are read anew.
    rs->setAbsolutePosition(kRows - 5);
    EXPECT_EQ(n(*rs), 5);
    rs->setAbsolutePosition(3);
    EXPECT_EQ(n(*rs), kRows - 3);
    rs->setBookmark(mark);
    EXPECT_EQ(rs->absolutePosition(), 150);
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("r%1").arg(kRows - 150));

    auto found = result();
    EXPECT_TRUE(found->findFirst([](const Recordset& r) { return r.value(0).toInt() % 1000 == 0; }));
    const int first = (kRows / 1000) * 1000;
    EXPECT_EQ(n(*found), first);
    EXPECT_EQ(found->absolutePosition(), kRows - first);
    EXPECT_LT(found->recordCount(), kRows);  // read only as far as it had to
    EXPECT_TRUE(found->findNext([](const Recordset& r) { return r.value(0).toInt() % 1000 == 0; }));
    EXPECT_EQ(n(*found), first - 1000);
    EXPECT_FALSE(found->findFirst([](const Recordset& r) { return r.value(0).toInt() == 0; }));
    EXPECT_EQ(n(*found), first - 1000);  // no match: the record stays
    EXPECT_EQ(found->recordCount(), kRows);
    found->setAbsolutePosition(3);  // a block let go while the whole result was searched
    EXPECT_EQ(n(*found), kRows - 3);
    EXPECT_TRUE(found->findLast([](const Recordset& r) { return r.value(0).toInt() < 3; }));
    EXPECT_EQ(n(*found), 1);
    EXPECT_EQ(errorOf([&] { found->edit(); }), err::ReadOnly);
}

TEST_F(ReadOnlyResult, AnEmptyResult) {
    auto rs = result("SELECT n, name FROM t WHERE n < 0");
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(rs->fieldCount(), 2);
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), err::NoCurrentRecord);
    EXPECT_FALSE(rs->findFirst([](const Recordset&) { return true; }));
}

TEST_F(ReadOnlyResult, AStatementThatFailsPartWayIsReportedOnce) {
    // Row 151 and on fail with an integer overflow.
    auto rs = result("SELECT n, CASE WHEN n > 150 THEN abs(-9223372036854775807 - 1) ELSE n END FROM t");
    int failures = 0;
    while (!rs->eof()) {
        try {
            rs->moveNext();
        } catch (const DbError& e) {
            ++failures;
            EXPECT_EQ(e.number(), err::Generic);
        }
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rs->recordCount(), 150);  // the result ends before the row that failed
}

TEST_F(ReadOnlyResult, HoldsNoLockOnceTheProgramWaitsForTheOperator) {
    auto other = Database::open(path, "k");
    other->standForAnotherCopy();
    other->setBusyWait(0);
    const auto otherWrites = [&] {
        return errorOf([&] {
            other->beginTrans();
            other->execute("UPDATE t SET name = name WHERE n = 1");
            other->commitTrans();
        });
    };
    auto rs = result();
    rs->move(2 * kBlock + 5);  // the statement stands open in the middle of the result
    EXPECT_EQ(otherWrites(), err::Locked);
    other->rollback();
    QCoreApplication::sendPostedEvents();  // back in the event loop: let go
    EXPECT_EQ(otherWrites(), 0);
    rs->move(kBlock);  // reads on from where it stood
    EXPECT_EQ(n(*rs), kRows - 3 * kBlock - 5);
    test::ScriptedPrompter p;
    p.msgBox("继续吗？", Buttons::YesNo, Icon::Question);  // a box lets go as well (else the test fails)
    EXPECT_EQ(otherWrites(), 0);
}

}  // namespace
