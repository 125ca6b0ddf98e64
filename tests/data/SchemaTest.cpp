// The delivered data file and the rules its structure enforces: keys without
// letter case, text sizes, relations between goods, stock rows and documents,
// the standard-file check and the password hashes.
#include "data/Password.h"
#include "data/Schema.h"
#include "data/Secrets.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "tests/support/DbErrorOf.h"
#include "tests/support/Fixture.h"
#include "tests/support/TempDir.h"

#include <QDate>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace jxc;

using jxc::test::errorOf;

namespace {

// Pairs each column with one "?" mark, so the values passed to execute must match cols in number
// and order. For table T with columns a and b the result has the shape INSERT INTO T(a,b)
// VALUES(?,?), with the names quoted. Names cannot be bound like values, and one used here, Index,
// is an SQL keyword.
QString insertSql(const QString& table, const QStringList& cols) {
    QStringList quoted, marks;
    for (const QString& c : cols) {
        quoted << Database::quoteId(c);
        marks << "?";
    }
    // The three-argument arg fills the markers in one pass, so a "%2" inside a quoted name would
    // not be taken for a marker.
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(Database::quoteId(table), quoted.join(","), marks.join(","));
}

// Each test gets a new fixture object with its own folder and database copy, so rows added by one
// test are never seen by another. insert and exec turn a thrown database error into its number
// through errorOf, and the tests compare that number with 0 for success.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { db = test::openCopy(dir.path()); }
    int insert(const QString& table, const QStringList& cols, const QVariantList& values) {
        return errorOf([&] { db->execute(insertSql(table, cols), values); });
    }
    int exec(const QString& sql, const QVariantList& values = {}) {
        return errorOf([&] { db->execute(sql, values); });
    }
    // The name is built from the code, so different codes also get different names and do not run
    // into the unique key on names. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    void addGoods(const QString& code) { ASSERT_EQ(insert("货品名录", {"编号", "名称"}, {code, "品" + code}), 0); }
    // Recreates a table with the standard fields, minus `without` when given.
    void recreateWithout(const QString& table, const QString& without) {
        QStringList cols;
        for (const FieldSpec& f : findTable(table)->fields)
            if (f.name != without) cols << Database::quoteId(f.name);
        // The new table has bare column names without types, keys or relations, and the old rows
        // are gone. That is enough for a check of field names, but not for tests of the rules. An
        // empty `without` equals no field name, so the full set of fields comes back.
        db->execScript(QStringLiteral("DROP TABLE %1; CREATE TABLE %1(%2);").arg(Database::quoteId(table), cols.join(",")));
    }
    // Declared before db, so db is released first and the folder goes last.
    test::TempDir dir;
    std::shared_ptr<Database> db;
};

TEST(DeliveredFile, IsEncryptedStandardAndHoldsTheStartRows) {
    test::TempDir dir;
    const QString path = dir.file("clQtx.dat");
    {
        // The test clock lives only inside this block. The month and dates of the start rows are
        // taken while the file is created, which makes the values compared below predictable.
        ScopedTestClock clock(QDateTime(QDate(2006, 4, 15), QTime(9, 30)));
        createDeliveredFile(path);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The length 16 is given because the literal ends in a zero byte that belongs to the SQLite
    // header. Without it the array would stop at 15 bytes and differ from any 16 bytes read, so
    // even a plain database would pass.
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
    f.close();
    EXPECT_EQ(errorOf([&] { Database::open(path, dbPassword1() + "x"); }), err::BadPassword);

    auto db = Database::open(path, dbPassword1());
    EXPECT_NO_THROW(checkStandardFile(*db));

    EXPECT_EQ(db->scalar("SELECT count(*) FROM System").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT Month FROM System").toString(), "0604");
    EXPECT_EQ(db->scalar("SELECT Date FROM System").toString(), "2006-04-15 00:00:00");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM AutoNum").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT Date FROM AutoNum").toString(), "2006-04-15 00:00:00");
    EXPECT_EQ(db->scalar("SELECT 采购计划 + 库存变动 + 入库资料 + 货品请领 + 库存调拨 + 库存损耗 + 货品销售 + 库存盘点 + 库存退货 "
                         "FROM AutoNum").toInt(), 0);

    EXPECT_EQ(db->scalar("SELECT count(*) FROM Users").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT 姓名 FROM Users WHERE 编号 = 'admin'").toString(), "admin");
    EXPECT_EQ(db->scalar("SELECT 是操作员 FROM Users").toInt(), 1);
    // No WHERE is needed here: the count above has shown that the admin row is the only one.
    for (const QString& r : operatorRights())
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM Users").arg(Database::quoteId(r))).toInt(), 1) << r.toStdString();
    const QString pwd = db->scalar("SELECT PWD FROM Users").toString();
    EXPECT_TRUE(isPasswordHash(pwd));
    EXPECT_TRUE(verifyPassword(adminInitialPassword(), pwd));

    // Model index names reach the SQLite indexes; first fields are where lists expect them.
    EXPECT_EQ(db->indexFields("货品名录", "名称"), QStringList{"名称"});
    // The order of the fields is compared too, so an index over the same three fields in another
    // order fails.
    EXPECT_EQ(db->indexFields("FCKC", "库房编号货号"), (QStringList{"库房", "编号", "货号"}));
    EXPECT_EQ(db->indexFields("Users", "姓名"), QStringList{"姓名"});
    EXPECT_EQ(db->fields("货品名录")[1].name, "名称");
    for (const DocKind& k : docKinds()) {
        EXPECT_EQ(db->fields(k.header)[0].name, "单号") << k.header.toStdString();
        EXPECT_EQ(db->fields(k.lineTable)[1].name, "编号") << k.lineTable.toStdString();
        EXPECT_EQ(db->indexFields(k.header, "单号"), QStringList{"单号"});
    }
}

TEST(DeliveredFile, IsNeverMadeOverAnExistingFile) {
    test::TempDir dir;
    const QString path = dir.file("clQtx.dat");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    // Closing writes out the buffered text, so the file really has content when the creation is
    // tried.
    f.close();
    EXPECT_ANY_THROW(createDeliveredFile(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
}

TEST_F(SchemaTest, DuplicateKeysAndNamesAreRefusedWithoutRegardToCase) {
    struct Case {
        QString table;
        QStringList cols;
        QVariantList first, second;
    };
    // The cases share one database, so a first row must not clash with rows of earlier cases.
    // Within a case the two rows agree in just one key: A0010001 and a0010001 have different
    // names, so the code is refused, while B0010001 and B0010002 differ as codes, so the name is.
    const std::vector<Case> cases = {
        {"货品名录", {"编号", "名称"}, {"A0010001", "阿莫西林"}, {"a0010001", "阿莫西林胶囊"}},
        {"货品名录", {"编号", "名称"}, {"B0010001", "Vitamin C"}, {"B0010002", "VITAMIN c"}},
        {"库房资料", {"编号", "名称"}, {"k1", "一号库"}, {"K1", "二号库"}},
        {"供货单位", {"编号", "名称"}, {"01", "abc药业"}, {"02", "ABC药业"}},
        {"分销客户", {"编号", "名称"}, {"c1", "客户甲"}, {"C1", "客户乙"}},
        {"Users", {"编号", "姓名"}, {"u1", "zhang"}, {"u2", "ZHANG"}},
        {"计量单位", {"名称"}, {"box"}, {"BOX"}},
        {"计量单位", {"名称"}, {"盒"}, {"盒"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + c.second.first().toString().toStdString());
        EXPECT_EQ(insert(c.table, c.cols, c.first), 0);
        EXPECT_EQ(insert(c.table, c.cols, c.second), err::Duplicate);
    }
}

TEST_F(SchemaTest, OverlongTextIsRefused) {
    struct Case {
        QString table;
        QStringList cols;
        QVariantList values;
        int expected;
    };
    // The limit counts characters, not bytes. This character takes three bytes in UTF-8, so the
    // accepted text of 255 characters is 765 bytes long; one more character is refused.
    const QString limit(255, QChar(0x5E93)), over(256, QChar(0x5E93));
    const std::vector<Case> cases = {
        {"库房资料", {"编号", "名称"}, {"1", limit}, 0},
        {"库房资料", {"编号", "名称"}, {"2", over}, err::TooLong},
        {"货品名录", {"编号", "规格"}, {"X1", over}, err::TooLong},
        {"Prod_Dept", {"编号"}, {"A"}, 0},
        {"Prod_Dept", {"编号"}, {"AB"}, err::TooLong},
        {"Prod_Seek", {"编号", "Dept_No", "Prod_Type"}, {"01", "A", "B"}, 0},
        {"Prod_Seek", {"编号", "Dept_No", "Prod_Type"}, {"012", "A", "B"}, err::TooLong},
        {"NetUser", {"UserName", "Computer"}, {"admin", over}, err::TooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insert(c.table, c.cols, c.values), c.expected) << c.table.toStdString() << " " << c.cols.last().toStdString();
    // The size rule must hold for changes as well as for new rows: the stored month has four
    // characters, this one five.
    EXPECT_EQ(exec("UPDATE System SET Month = '06041'"), err::TooLong);
}

TEST_F(SchemaTest, UsedGoodsCannotBeDeleted) {
    for (const char* code : {"G1", "G2", "G3"}) addGoods(code);
    // The quantity is 0, yet the row blocks the deletion of G1 below: the existence of a stock row
    // counts, not what is in stock.
    ASSERT_EQ(insert("FCKC", {"Index", "库房", "编号", "货号", "数量"}, {"1G1 ", "1", "G1", " ", 0.0}), 0);
    ASSERT_EQ(insert("入库资料", {"单号", "日期"}, {"RK200601011", "2006-01-01 00:00:00"}), 0);
    ASSERT_EQ(insert("入库货品", {"单号", "编号", "Dindex"}, {"RK200601011", "G2", 1}), 0);

    EXPECT_EQ(exec("DELETE FROM 货品名录 WHERE 编号 = 'G1'"), err::Related);
    EXPECT_EQ(exec("DELETE FROM 货品名录 WHERE 编号 = 'G2'"), err::Related);
    EXPECT_EQ(exec("DELETE FROM 货品名录 WHERE 编号 = 'G3'"), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM 货品名录").toInt(), 2);
}

TEST_F(SchemaTest, LinesNeedAKnownGoodsItemAndTheirHeader) {
    addGoods("G2");
    // G2 exists already, so the missing header is the only relation that can fail. Once the header
    // is in, the unknown goods code is tested alone in the same way.
    ASSERT_EQ(insert("销售货品", {"单号", "编号"}, {"XS1", "G2"}), err::RelatedRequired);  // no header yet
    ASSERT_EQ(insert("货品销售", {"单号"}, {"XS1"}), 0);
    EXPECT_EQ(insert("销售货品", {"单号", "编号"}, {"XS1", "NOPE"}), err::RelatedRequired);
    EXPECT_EQ(insert("FCKC", {"Index", "库房", "编号", "货号"}, {"1NOPE ", "1", "NOPE", " "}), err::RelatedRequired);
    EXPECT_EQ(insert("销售货品", {"单号", "编号"}, {"xs1", "g2"}), 0);  // codes compare without case
    EXPECT_EQ(db->scalar("SELECT count(*) FROM 销售货品").toInt(), 1);
}

TEST_F(SchemaTest, DeletingAHeaderDeletesItsLinesInEveryDocumentType) {
    addGoods("G1");
    for (const DocKind& k : docKinds()) {
        SCOPED_TRACE(k.header.toStdString());
        const QString no = k.prefix + "200601011";
        ASSERT_EQ(insert(k.header, {"单号"}, {no}), 0);
        ASSERT_EQ(insert(k.header, {"单号"}, {k.prefix + "200601012"}), 0);
        // Rows 1 and 3 leave a gap in the numbering. The deletion has to follow the document
        // number alone, and the line of the second document must survive it.
        for (int row : {1, 3}) ASSERT_EQ(insert(k.lineTable, {"单号", "编号", "Dindex"}, {no, "G1", row}), 0);
        ASSERT_EQ(insert(k.lineTable, {"单号", "编号", "Dindex"}, {k.prefix + "200601012", "G1", 1}), 0);

        EXPECT_EQ(exec(QStringLiteral("DELETE FROM %1 WHERE 单号 = ?").arg(Database::quoteId(k.header)), {no}), 0);
        const QString count = QStringLiteral("SELECT count(*) FROM %1 WHERE 单号 = ?").arg(Database::quoteId(k.lineTable));
        EXPECT_EQ(db->scalar(count, {no}).toInt(), 0);
        EXPECT_EQ(db->scalar(count, {k.prefix + "200601012"}).toInt(), 1);
    }
}

TEST_F(SchemaTest, StockRowsAreKeyedByWarehouseGoodsAndBatch) {
    for (const char* code : {"12A", "2A"}) addGoods(code);
    const QStringList cols = {"Index", "库房", "编号", "货号"};
    // "1"+"12A"+"" and "11"+"2A"+"" join to the same text; both rows are legitimate.
    EXPECT_EQ(insert("FCKC", cols, {"112A", "1", "12A", ""}), 0);
    EXPECT_EQ(insert("FCKC", cols, {"112A", "11", "2A", ""}), 0);
    EXPECT_EQ(insert("FCKC", cols, {"112AB1", "1", "12A", "B1"}), 0);
    // Only the letter case of goods code and batch differs from the row before, so this is the
    // same key again.
    EXPECT_EQ(insert("FCKC", cols, {"112Ab1", "1", "12a", "b1"}), err::Duplicate);
}

TEST_F(SchemaTest, NewRowsGetFalseFlagsAndZeroCounters) {
    ASSERT_EQ(insert("Users", {"编号", "姓名"}, {"s1", "李四"}), 0);
    EXPECT_EQ(db->scalar("SELECT 是操作员 FROM Users WHERE 编号 = 's1'").toInt(), 0);
    for (const QString& r : operatorRights())
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM Users WHERE 编号 = 's1'").arg(Database::quoteId(r))).toInt(), 0);
    // The delivered file already has a counter row. It is removed so that the queries without
    // WHERE read the new row, whose counters come from the column defaults.
    ASSERT_EQ(exec("DELETE FROM AutoNum"), 0);
    ASSERT_EQ(insert("AutoNum", {"Date"}, {"2006-04-01 00:00:00"}), 0);
    EXPECT_EQ(db->scalar("SELECT 入库资料 FROM AutoNum").toInt(), 0);
    // The type is asked for because a NULL would also turn into 0 through toInt.
    EXPECT_EQ(db->scalar("SELECT typeof(库存退货) FROM AutoNum").toString(), "integer");
}

TEST_F(SchemaTest, StandardFileCheckNamesWhatIsMissing) {
    EXPECT_NO_THROW(checkStandardFile(*db));

    recreateWithout("Users", "打印操作");  // a missing right counts as granted
    EXPECT_NO_THROW(checkStandardFile(*db));

    recreateWithout("Users", "PWD");
    // The error text is examined as well as the number, hence try and catch instead of errorOf.
    // ADD_FAILURE is reached only when the check throws nothing.
    try {
        checkStandardFile(*db);
        ADD_FAILURE() << "a Users table without PWD passed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::NoField);
        EXPECT_TRUE(e.description().contains("PWD"));
    }

    // Users must be complete again first, otherwise the missing PWD field could be reported
    // instead of the missing table.
    recreateWithout("Users", QString());
    db->execScript("DROP TABLE NetUser");
    try {
        checkStandardFile(*db);
        ADD_FAILURE() << "a file without NetUser passed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::NoTable);
        EXPECT_TRUE(e.description().contains("NetUser"));
    }
}

TEST(Secrets, SettingsReplaceTheBuildDefaults) {
    test::TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    const QString app = "澄岭通用进销存系统";
    // Read before anything is saved in the temporary settings folder, so this is the build default
    // that the last check compares with.
    const QString builtIn = dbPassword1();
    ASSERT_FALSE(builtIn.isEmpty());
    EXPECT_NE(dbPassword2(), builtIn);

    SaveSetting(app, "Secrets", "DbPassword1", "另一个密钥");
    SaveSetting(app, "Secrets", "AdminPassword", "init");
    EXPECT_EQ(dbPassword1(), "另一个密钥");
    EXPECT_EQ(adminInitialPassword(), "init");
    const QString path = dir.file("clQtx.dat");
    createDeliveredFile(path);
    // Opening with the replaced password shows that the creation used the setting too, and the
    // hash in the admin row shows the same for the initial password.
    EXPECT_TRUE(verifyPassword("init", Database::open(path, "另一个密钥")->scalar("SELECT PWD FROM Users").toString()));

    SaveSetting(app, "Secrets", "DbPassword1", "");  // an empty key would leave the file unprotected
    EXPECT_EQ(dbPassword1(), builtIn);
}

TEST(Password, HashesAreSaltedAndVerified) {
    const QString h1 = hashPassword("Secret1"), h2 = hashPassword("Secret1");
    EXPECT_NE(h1, h2);
    EXPECT_TRUE(h1.startsWith("pbkdf2$"));
    EXPECT_FALSE(h1.contains("Secret1"));

    struct Case {
        QString typed, stored;
        bool matches, plain;
    };
    // The last row has the hash prefix but nothing after its final separators, so it is treated as
    // plain text, which "x" does not equal.
    const std::vector<Case> cases = {
        {"Secret1", h1, true, false},
        {"secret1", h1, false, false},
        {"", h1, false, false},
        {"abc", "abc", true, true},    // a plain value from an older file
        {"ABC", "abc", false, true},   // exact text, letter case counts
        {"ab", "abc", false, true},
        {"", "", true, true},          // an operator with an empty password
        {"", QString(), false, false}, // a missing password never matches
        {"x", "pbkdf2$1$$", false, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the comparison below.
        bool wasPlain = !c.plain;
        EXPECT_EQ(verifyPassword(c.typed, c.stored, &wasPlain), c.matches) << c.typed.toStdString() << " / " << c.stored.toStdString();
        EXPECT_EQ(wasPlain, c.plain) << c.stored.toStdString();
    }
}

}  // namespace
