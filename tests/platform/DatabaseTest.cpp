// The engine layer on a small encrypted file of its own: keys, error
// numbers, transactions and the recordset operations the windows use.
#include "platform/Recordset.h"
#include "tests/support/DbErrorOf.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace jxc;

using jxc::test::errorOf;

namespace {

const char* kSchema = R"(
CREATE TABLE goods (code TEXT NOT NULL COLLATE NOCASE CHECK(length(code) <= 8),
                    name TEXT COLLATE NOCASE CHECK(length(name) <= 255),
                    price DOUBLE, qty SMALLINT, stamp DATETEXT, free BOOLEAN NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX "goods.code" ON goods(code);
CREATE UNIQUE INDEX "goods.name" ON goods(name);
CREATE TABLE head (no TEXT NOT NULL COLLATE NOCASE);
CREATE UNIQUE INDEX "head.no" ON head(no);
CREATE TABLE line (no TEXT NOT NULL COLLATE NOCASE REFERENCES head(no) ON DELETE CASCADE,
                   code TEXT COLLATE NOCASE REFERENCES goods(code), n INTEGER);
)";

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("t.dat");
        db = Database::create(path, "key-one");
        db->execScript(kSchema);
        for (auto [code, name, price] : {std::tuple{"A1", "苹果", 2.5}, {"B2", "香蕉", 1.0}, {"C3", "樱桃", 9.75}})
            db->execute("INSERT INTO goods(code,name,price) VALUES(?,?,?)", {code, name, price});
    }
    test::TempDir dir;
    QString path;
    std::shared_ptr<Database> db;
};

TEST_F(DatabaseTest, FileIsEncryptedAndNeedsItsKey) {
    db->close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();
    EXPECT_EQ(errorOf([&] { Database::open(path, "wrong"); }), err::BadPassword);
    EXPECT_EQ(errorOf([&] { Database::open(dir.file("none.dat"), "key-one"); }), err::FileNotFound);
    auto again = Database::open(path, "key-one");
    EXPECT_EQ(again->scalar("SELECT count(*) FROM goods").toInt(), 3);
}

TEST_F(DatabaseTest, ConstraintFailuresCarryEngineNumbers) {
    db->execute("INSERT INTO head VALUES('RK1')");
    db->execute("INSERT INTO line VALUES('RK1','A1',1)");
    struct Case { const char* sql; int number; } cases[] = {
        {"INSERT INTO goods(code,name) VALUES('a1','x')", err::Duplicate},  // case differs only
        {"INSERT INTO goods(code,name) VALUES('Z9','苹果')", err::Duplicate},
        {"INSERT INTO goods(code,name) VALUES('123456789','y')", err::TooLong},
        {"DELETE FROM goods WHERE code='A1'", err::Related},
        {"INSERT INTO line VALUES('RK1','NOPE',2)", err::RelatedRequired},
        {"SELECT * FROM missing", err::NoTable},
        {"SELECT nofield FROM goods", err::NoField},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { db->execute(c.sql); }), c.number) << c.sql;
    EXPECT_EQ(db->execute("DELETE FROM goods WHERE code='B2'"), 1);
    db->execute("DELETE FROM head WHERE no='RK1'");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM line").toInt(), 0);
}

TEST_F(DatabaseTest, TransactionsNestAsSavepoints) {
    Workspace ws(db);
    ws.beginTrans();
    db->execute("INSERT INTO head VALUES('X1')");
    ws.beginTrans();
    db->execute("INSERT INTO head VALUES('X2')");
    ws.rollback();
    ws.commitTrans();
    EXPECT_EQ(db->scalar("SELECT group_concat(no) FROM head").toString(), "X1");
    ws.beginTrans();
    db->execute("INSERT INTO head VALUES('X3')");
    ws.rollback();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM head").toInt(), 1);
    EXPECT_FALSE(ws.inTransaction());

    // Savepoints, releases and commits are kept statements: run again they
    // still nest and commit, and a commit leaves no lock behind.
    for (const char* no : {"X4", "X5"}) {
        ws.beginTrans();
        ws.beginTrans();
        db->execute("INSERT INTO head VALUES(?)", {QString::fromLatin1(no)});
        ws.commitTrans();
        ws.commitTrans();
    }
    EXPECT_EQ(db->scalar("SELECT group_concat(no) FROM head").toString(), "X1,X4,X5");
    auto other = Database::open(path, "key-one");
    other->execScript("PRAGMA busy_timeout=0");
    EXPECT_NO_THROW(other->execScript("BEGIN EXCLUSIVE; COMMIT;"));
}

TEST_F(DatabaseTest, TableCursorSeeksOnNamedIndex) {
    auto rs = Recordset::openTable(db, "goods");
    rs->setIndex("name");
    EXPECT_TRUE(rs->seek("=", {"香蕉"}));
    EXPECT_EQ(rs->text("code"), "B2");
    EXPECT_FALSE(rs->seek("=", {"梨"}));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_TRUE(rs->eof());
    rs->setIndex("code");
    EXPECT_TRUE(rs->seek("=", {"c3"}));  // keys compare without regard to case
    EXPECT_DOUBLE_EQ(rs->number("price"), 9.75);
    EXPECT_TRUE(rs->seek(">=", {"B"}));
    EXPECT_EQ(rs->text("code"), "B2");
    rs->moveNext();  // moves on in index order after a seek
    EXPECT_EQ(rs->text("code"), "C3");
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->value("code"); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->setIndex("nosuch"); }), err::NoIndex);
}

TEST_F(DatabaseTest, DynasetFindBookmarkAndEdit) {
    auto rs = Recordset::open(db, "SELECT * FROM goods ORDER BY price");
    ASSERT_TRUE(rs->updatable());
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->text("code"), "B2");
    EXPECT_TRUE(rs->findFirst([](const Recordset& r) { return r.text("name").contains("樱"); }));
    const auto mark = rs->bookmark();
    EXPECT_FALSE(rs->findNext([](const Recordset& r) { return r.text("name").contains("樱"); }));
    EXPECT_EQ(rs->bookmark(), mark);  // no match keeps the record
    rs->moveFirst();
    rs->setBookmark(mark);
    rs->edit();
    rs->setValue("price", 10);
    rs->setValue("stamp", QDate(2024, 3, 5));
    rs->setValue("free", true);
    rs->update();
    EXPECT_EQ(db->scalar("SELECT stamp FROM goods WHERE code='C3'").toString(), "2024-03-05 00:00:00");
    EXPECT_EQ(db->scalar("SELECT free FROM goods WHERE code='C3'").toInt(), 1);
    EXPECT_DOUBLE_EQ(rs->number("price"), 10);
    EXPECT_EQ(errorOf([&] { rs->edit(); rs->setValue("qty", "abc"); }), err::Conversion);
    rs->cancelUpdate();
}

TEST_F(DatabaseTest, FindFirstTextTakesTheFirstHeldRowInTheCursorsOrder) {
    for (auto [code, name, price] : {std::tuple{"D4", "Green APPLE 50%", 3.0}, {"E5", "apple_pie", 4.0},
                                     {"F6", "ＡＰＰＬＥ汁", 5.0}, {"G7", "Xapple", 0.5}})
        db->execute("INSERT INTO goods(code,name,price) VALUES(?,?,?)", {code, name, price});
    // A filter in force (B2 and G7 are left out), ordered C3 F6 E5 D4 A1.
    auto rs = Recordset::open(db, "SELECT * FROM goods WHERE price > 1 ORDER BY price DESC");
    using M = Recordset::TextMatch;
    struct Case {
        const char* field;
        QString text;
        M how;
        bool found;
        const char* codeAfter;  // not found: the row stays
    } cases[] = {
        {"code", "e5", M::Equal, true, "E5"},
        {"code", "c3", M::Exact, false, "E5"},
        {"name", "APPLE", M::Contains, true, "E5"},  // E5 before D4; F6's letters are full-width
        {"name", "%", M::Contains, true, "D4"},      // LIKE's wildcards are taken literally
        {"name", "_", M::Contains, true, "E5"},
        {"name", "ｐｐｌ", M::Contains, true, "F6"},  // full-width letters, letter case aside
        {"code", "b2", M::Equal, false, "F6"},      // outside the filter
        {"name", "xapple", M::Equal, false, "F6"},
        {"name", "樱", M::Contains, true, "C3"},
        {"name", "apple_pie", M::Exact, true, "E5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(rs->findFirstText(c.field, c.text, c.how), c.found);
        EXPECT_EQ(rs->text("code"), c.codeAfter);
    }
    EXPECT_EQ(errorOf([&] { rs->findFirstText("nosuch", "x", M::Equal); }), err::NoField);

    // A read-only result is searched row by row, in its own order.
    auto snap = Recordset::open(db, "SELECT code, name FROM goods ORDER BY code DESC", Recordset::Type::Snapshot);
    EXPECT_TRUE(snap->findFirstText("name", "APPLE", M::Contains));
    EXPECT_EQ(snap->text("code"), "G7");
}

// An empty text is in every row's field and equals a Null one, as the walk
// over the rows sees them: the search takes the cursor's first row, whose
// field is Null, on a table cursor as on a read-only result.
TEST_F(DatabaseTest, FindFirstTextOfAnEmptyTextTakesTheFirstRowNullOrNot) {
    db->execute("INSERT INTO goods(code,name,price) VALUES('N0',NULL,20)");
    db->execute("INSERT INTO goods(code,name,price) VALUES('E0','',15)");
    const QString order = "SELECT * FROM goods ORDER BY price DESC";  // N0 E0 C3 A1 B2
    using M = Recordset::TextMatch;
    for (auto type : {Recordset::Type::Dynaset, Recordset::Type::Snapshot})
        for (M how : {M::Contains, M::Equal, M::Exact}) {
            SCOPED_TRACE(int(how));
            auto rs = Recordset::open(db, order, type);
            rs->moveLast();
            EXPECT_TRUE(rs->findFirstText("name", "", how));
            EXPECT_EQ(rs->text("code"), "N0");
        }
}

TEST_F(DatabaseTest, AddNewUpdateAndDelete) {
    auto rs = Recordset::open(db, "SELECT * FROM goods WHERE price > ?", Recordset::Type::Dynaset, {0});
    rs->addNew();
    rs->setValue("code", "D4");
    rs->setValue("name", "葡萄");
    rs->update();
    EXPECT_EQ(rs->recordCount(), 4);
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->text("name"), "葡萄");
    EXPECT_FALSE(rs->flag("free"));  // column default applies
    rs->addNew();
    rs->setValue("code", "d4");
    EXPECT_EQ(errorOf([&] { rs->update(); }), err::Duplicate);
    rs->cancelUpdate();
    rs->moveFirst();
    rs->deleteCurrent();
    EXPECT_EQ(errorOf([&] { rs->value("code"); }), err::RecordDeleted);
    rs->moveNext();
    EXPECT_EQ(rs->text("code"), "B2");
    EXPECT_EQ(rs->recordCount(), 3);
    auto snap = Recordset::open(db, "SELECT code, count(*) AS n FROM goods GROUP BY code", Recordset::Type::Snapshot);
    EXPECT_FALSE(snap->updatable());
    EXPECT_EQ(errorOf([&] { snap->edit(); }), err::ReadOnly);
    auto empty = Recordset::open(db, "SELECT * FROM goods WHERE code='none'");
    EXPECT_TRUE(empty->eof() && empty->bof());
    EXPECT_EQ(errorOf([&] { empty->edit(); }), err::NoCurrentRecord);
    db->close();
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), err::InvalidObject);
}

}  // namespace

#include "platform/DataControl.h"

namespace {

TEST_F(DatabaseTest, DataControlNavigatesAndSignals) {
    DataControl dc;
    int moves = 0;
    QObject::connect(&dc, &DataControl::reposition, [&] { ++moves; });
    dc.open(db, "SELECT * FROM goods ORDER BY code");
    EXPECT_EQ(dc.recordset()->text("code"), "A1");
    dc.movePrevious();  // stays on the first record
    EXPECT_EQ(dc.recordset()->text("code"), "A1");
    dc.moveLast();
    dc.moveNext();  // stays on the last record
    EXPECT_EQ(dc.recordset()->text("code"), "C3");
    Recordset* rs = dc.recordset();
    rs->addNew();
    rs->setValue("code", "AA");
    rs->update();
    dc.gotoLastModified();  // the new row is appended, not sorted in
    EXPECT_EQ(dc.recordset()->text("code"), "AA");
    dc.requery();
    EXPECT_EQ(dc.recordset()->recordCount(), 4);
    EXPECT_EQ(dc.recordset()->text("code"), "A1");
    EXPECT_EQ(moves, 6);
}

}  // namespace

namespace {

TEST_F(DatabaseTest, SeekAndBookmarkReadTheRowAfresh) {
    auto rs = Recordset::openTable(db, "goods");
    rs->setIndex("code");
    ASSERT_TRUE(rs->seek("=", {"A1"}));
    EXPECT_DOUBLE_EQ(rs->number("price"), 2.5);
    db->execute("UPDATE goods SET price = 3 WHERE code = 'A1'");
    ASSERT_TRUE(rs->seek("=", {"A1"}));
    EXPECT_DOUBLE_EQ(rs->number("price"), 3);
    const auto mark = rs->bookmark();
    rs->moveFirst();
    db->execute("UPDATE goods SET price = 4 WHERE code = 'A1'");
    rs->setBookmark(mark);
    EXPECT_DOUBLE_EQ(rs->number("price"), 4);
}

}  // namespace

namespace {

// Statements are kept for reuse: a kept one must neither describe columns a
// schema change removed nor hold a lock that keeps other connections out.
TEST_F(DatabaseTest, KeptStatementsFollowSchemaChangesAndHoldNoLock) {
    const QString sql = "SELECT * FROM head";
    EXPECT_EQ(db->prepare(sql).columnCount(), 1);
    db->execute("ALTER TABLE head ADD COLUMN note TEXT");
    EXPECT_EQ(db->prepare(sql).columnCount(), 2);

    {
        Statement read = db->prepare("SELECT code FROM goods");
        ASSERT_TRUE(read.next());  // stopped in the middle of its rows, then kept
    }
    auto other = Database::open(path, "key-one");
    other->execScript("PRAGMA busy_timeout=0");
    EXPECT_NO_THROW(other->execScript("BEGIN EXCLUSIVE; COMMIT;"));
}

TEST_F(DatabaseTest, HeldStatementRunsForEachRowAndAcrossASchemaChange) {
    Statement add = db->prepare("UPDATE goods SET price = price + ?1 WHERE code = ?2");
    EXPECT_EQ(add.bindDouble(1, 1.5).bindText(2, "A1").run(), 1);
    EXPECT_EQ(add.bindDouble(1, 1.5).bindText(2, "ZZ").run(), 0);
    db->execute("ALTER TABLE goods ADD COLUMN note TEXT");
    EXPECT_EQ(add.bindDouble(1, 1.0).bindText(2, "A1").run(), 1);
    EXPECT_EQ(db->scalar("SELECT price FROM goods WHERE code = 'A1'").toDouble(), 5.0);

    // The typed binds store what bind() stores: a null text as an empty one.
    Statement ins = db->prepare("INSERT INTO goods(code, name, qty, stamp) VALUES(?, ?, ?, ?)");
    ins.bindText(1, "D4").bindText(2, QString()).bindInt(3, 7).bind(4, QDate(2027, 5, 1)).run();
    EXPECT_EQ(db->scalar("SELECT typeof(name) || '|' || qty || '|' || stamp FROM goods WHERE code = 'D4'").toString(),
              "text|7|2027-05-01 00:00:00");
}

// Texts are bound as their UTF-8 bytes, short or long, in any script, with
// characters beyond the basic plane, through bind() and bindText() alike.
TEST_F(DatabaseTest, TextsAreStoredAsTyped) {
    const QString texts[] = {QString(), "plain", "货品名称·规格", "é", QString(120, QChar(0x8D27)),
                             QString::fromUtf8("\xF0\x9F\x98\x80 x"), QString(1, QChar(0xD800))};
    Statement ins = db->prepare("INSERT INTO head VALUES(?)");
    Statement read = db->prepare("SELECT no FROM head WHERE rowid = last_insert_rowid()");
    for (const QString& t : texts) {
        for (int typed = 0; typed < 2; ++typed) {
            db->execute("DELETE FROM head");
            if (typed) ins.bindText(1, t).run();
            else ins.bind(1, QVariant(t)).run();
            ASSERT_TRUE(read.next());
            EXPECT_EQ(read.value(0).toString(), QString::fromUtf8(t.toUtf8())) << typed;
            EXPECT_EQ(read.value(0).typeId(), QMetaType::QString);
            read.reset();
        }
    }
}

}  // namespace

// A stored date reads as the local date and time its text names, in either
// shape the program stores; any other text, and a day or time that does not
// exist, stays as it is stored.
TEST(StoredDates, ReadAsTheLocalDateAndTimeTheyName) {
    struct Case {
        const char* text;
        QDateTime expected;  // invalid: the text stays as it is
    };
    const Case cases[] = {
        {"2024-03-05 14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {"2024-03-05 00:00:00", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"1999-12-31 23:59:59", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2024-02-30 00:00:00", {}}, {"2023-02-29", {}}, {"2024-03-05 24:00:00", {}}, {"2024-13-01", {}},
        {"0000-01-01", {}},          {"2024-3-5", {}},   {"2024-03-05T14:07:09", {}}, {"2024/03/05", {}},
        {"abc", {}},
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.text);
        const QVariant read = fromStored(s, FieldType::Date);
        EXPECT_EQ(read, c.expected.isValid() ? QVariant(c.expected) : QVariant(s)) << c.text;
    }
}

namespace {

// Another connection deletes the row the cursor reached (or whose bookmark it
// holds) before it is read: the cursor goes on the way it last moved to the
// nearest row that exists (the other way when that way has none left), reads
// the rows again, and only gotoBookmark signals the move.
TEST_F(DatabaseTest, DataControlLeavesRowsDeletedElsewhere) {
    for (const char* code : {"D4", "E5"}) db->execute("INSERT INTO goods(code) VALUES(?)", {QString(code)});
    struct Case {
        const char* moves;    // first, next, previous, last from the first row
        const char* action;   // "keep": keepOnExistingRow; "bookmark": back from the first row to the row reached
        const char* deleted;  // by the other connection, after the moves
        const char* landsOn;
        int count;
        bool moved;
    } cases[] = {
        {"next next", "keep", "C3", "D4", 4, true},
        {"last", "keep", "E5", "D4", 4, true},
        {"last previous previous", "keep", "C3", "B2", 4, true},
        {"next", "keep", "A1", "B2", 5, false},  // only a row the cursor stands on is its business
        {"next previous", "keep", "A1", "B2", 4, true},  // nothing before it: the first that exists
        {"last", "keep", "", "E5", 5, false},
        {"next next", "bookmark", "C3", "D4", 4, true},
        {"last", "bookmark", "E5", "D4", 4, true},  // nothing after it: the last that exists
    };
    auto other = Database::open(path, "key-one");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + " / " + c.action + " / " + c.deleted);
        DataControl dc;
        dc.open(db, "SELECT * FROM goods ORDER BY code");
        for (const QString& m : QString(c.moves).split(' ')) {
            if (m == "first") dc.moveFirst();
            else if (m == "next") dc.moveNext();
            else if (m == "previous") dc.movePrevious();
            else if (m == "last") dc.moveLast();
        }
        const Recordset::Bookmark reached = dc.recordset()->bookmark();
        int repositions = 0;
        QObject::connect(&dc, &DataControl::reposition, [&] { ++repositions; });
        if (QString(c.action) == "bookmark") dc.moveFirst();
        other->execute("DELETE FROM goods WHERE code = ?", {QString(c.deleted)});
        repositions = 0;
        const bool moved = QString(c.action) == "bookmark" ? dc.gotoBookmark(reached) : dc.keepOnExistingRow();
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(dc.recordset()->text("code"), c.landsOn);
        EXPECT_EQ(dc.recordset()->recordCount(), c.count);
        EXPECT_EQ(repositions, QString(c.action) == "bookmark" ? 1 : 0);
        if (*c.deleted) other->execute("INSERT INTO goods(code) VALUES(?)", {QString(c.deleted)});
    }
}

}  // namespace
