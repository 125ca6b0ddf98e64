// Month-end close, the two clearings and the master-data import: each is all
// or nothing, reports a refused step instead of success, and leaves the
// standing recordsets showing the data as stored.
#include "data/Globals.h"
#include "data/Schema.h"
#include "data/Secrets.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "shell/DataImport.h"
#include "shell/MonthEnd.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace jxc {
namespace {

using test::ScriptedPrompter;
using Content = QMap<QString, QStringList>;

// The tests compare these texts in full with what the prompter recorded, so a change of wording or
// punctuation in a message box has to be made here as well.
const QString kMonthEndAsk1 = QStringLiteral("月结数据前请备份数据。是否真的月结本月数据？");
const QString kMonthEndAsk2 =
    QStringLiteral("月结数据后所有的单据将清除,供应商及客户的发生金额亦会被初始化为零,请按下 '是'或 '或' 确定或取消月结");
const QString kMonthEndDone = QStringLiteral("已完成本次月结!");
const QString kImportAsk1 =
    QStringLiteral("此操作将导入原备份数据中的基本资料，现用数据(基本资料及单据数据和库存资料)将丢掉，请确认是否继续。");
const QString kImportAsk2 = QStringLiteral("已输入要导入的数据，确定吗？注：确认后此操作将不可撤消！");
const QString kNoRight = QStringLiteral("对不起，您无此权限!");

// Reads one table as text, one string per row with the cells joined by '|'. The main. prefix keeps
// a temporary or attached table of the same name out of the result, and the rowid order makes two
// readings comparable. Two tables holding the same rows in a different physical order therefore
// count as different.
QStringList rowsOf(Database& db, const QString& table) {
    QStringList rows;
    Statement st = db.prepare(QStringLiteral("SELECT * FROM main.%1 ORDER BY rowid").arg(Database::quoteId(table)));
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i) cells << st.value(i).toString();
        rows << cells.join('|');
    }
    return rows;
}

// Takes a picture of the whole database, keyed by table name, so that one comparison of two
// pictures shows whether an operation touched anything. It reads through the given connection and
// would also see its uncommitted changes, which is why the tests check transactionDepth()
// separately.
Content contentOf(Database& db) {
    Content all;
    for (const QString& t : db.tableNames()) all.insert(t, rowsOf(db, t));
    return all;
}

int count(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoteId(table)).toInt();
}

// Keeps the first column of each result row, in the order the query yields them; a query whose
// order matters needs its own ORDER BY.
QStringList column(Database& db, const QString& sql) {
    QStringList out;
    Statement st = db.prepare(sql);
    while (st.next()) out << st.value(0).toString();
    return out;
}

// Goods G1 has a stock row, G2 a receipt line, G3 a sales line, G4 and G5
// nothing; partners with running amounts; one document of four kinds; the
// day counters moved on.
void seed(Database& db) {
    // The stock key 'K1G1 ' is the warehouse K1, the goods number G1 and the one-space 货号 joined
    // together, so the trailing space belongs to it. S2 starts with a NULL amount to show that a
    // reset also reaches rows without a number. TH1 is a document without lines, and the day
    // counters get values of their own so that a reset of AutoNum would be noticed.
    db.execScript(QStringLiteral(R"(
        INSERT INTO 货品名录(编号, 名称, 整散比) VALUES ('G1', '甲', 1), ('G2', '乙', 1), ('G3', '丙', 1),
                                                       ('G4', '丁', 1), ('G5', '戊', 1);
        INSERT INTO 库房资料(编号, 名称) VALUES ('K1', '一号库');
        INSERT INTO FCKC("Index", 库房, 编号, 货号, 数量, 进价) VALUES ('K1G1 ', 'K1', 'G1', ' ', 12, 3.5);
        INSERT INTO 供货单位(编号, 名称, 发生金额) VALUES ('S1', '供一', 120.5), ('S2', '供二', NULL);
        INSERT INTO 分销客户(编号, 名称, 发生金额) VALUES ('C1', '客一', 80);
        INSERT INTO 采购计划(单号, 行数) VALUES ('JH1', 1);
        INSERT INTO 采购货品(单号, 编号, Dindex) VALUES ('JH1', 'G1', 1);
        INSERT INTO 入库资料(单号, 行数) VALUES ('RK1', 1);
        INSERT INTO 入库货品(单号, 编号, 货号, Dindex) VALUES ('RK1', 'G2', ' ', 1);
        INSERT INTO 货品销售(单号, 行数) VALUES ('XS1', 1);
        INSERT INTO 销售货品(单号, 编号, 货号, Dindex) VALUES ('XS1', 'G3', ' ', 1);
        INSERT INTO 库存退货(单号, 行数) VALUES ('TH1', 0);
        UPDATE AutoNum SET 入库资料 = 3, 货品销售 = 2;
    )"));
}

// Notes whether a transaction was open while a message box was shown.
class WatchingPrompter : public ScriptedPrompter {
public:
    // Grows over the whole test, and TearDown expects it to be zero.
    int shownInTransaction = 0;

protected:
    // Looks at the transaction depth before handing the call on, so the scripted answers work as
    // in the base class. The checks on g_db come first because a box may be shown while no
    // database is open.
    int showMessage(const QString& text, int buttons, int icon, const QString& caption, int defaultButton) override {
        if (g_db && g_db->isOpen() && g_db->transactionDepth() > 0) ++shownInTransaction;
        return ScriptedPrompter::showMessage(text, buttons, icon, caption, defaultButton);
    }
};

// Each test works on its own copy of the fixture database in a temporary folder, reached through
// the same process-wide globals the operations use. SetUp fills these globals and TearDown has to
// empty them, or one test would leak into the next.
class MonthEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<ScopedSettingsFolder>(dir.path());
        prompts = std::make_unique<WatchingPrompter>();
        QDir().mkpath(dir.file("data"));
        sDataPath = test::copyFixture(dir.file("data"));
        g_db = Database::open(sDataPath, dbPassword1());
        g_ws.setDatabase(g_db);
        // Seeding comes before the recordsets are opened, so that they start out showing these
        // rows.
        seed(*g_db);
        // The clearings and the import accept this operator name; a test of the refusal replaces
        // it after SetUp.
        sCzyName = QStringLiteral("admin");
        g_rsUser = Recordset::open(g_db, QStringLiteral("SELECT * FROM Users"));
        // Besides checking that the row exists, this leaves g_rsUser standing on the operator's
        // row, which the import test expects to find current again afterwards. If it fails, the
        // test body is skipped but TearDown still runs, so prompts has to be created before this
        // point.
        ASSERT_TRUE(g_rsUser->findFirst([](const Recordset& r) { return r.text("姓名") == "admin"; }));
        g_rsCZY = Recordset::open(g_db, QStringLiteral("SELECT * FROM Users WHERE 是操作员 <> 0"), Recordset::Type::Snapshot);
        g_rsKF = Recordset::open(g_db, QStringLiteral("SELECT * FROM 库房资料"), Recordset::Type::Snapshot);
        g_rsYP = Recordset::openTable(g_db, QStringLiteral("货品名录"));
        g_rsKC = Recordset::openTable(g_db, QStringLiteral("FCKC"));
        g_rsGHS = Recordset::openTable(g_db, QStringLiteral("供货单位"));
        g_rsKeHu = Recordset::openTable(g_db, QStringLiteral("分销客户"));
    }
    void TearDown() override {
        // Applies the rule to every test of the fixture: a question waiting for the user must not
        // hold a transaction open. It has to run before prompts is reset.
        EXPECT_EQ(prompts->shownInTransaction, 0) << "a message box was shown inside a transaction";
        // Lets go of the database while its folder still exists; dir is destroyed only after
        // TearDown.
        releaseConnection();
        sCzyName.clear();
        sDataPath.clear();
        // The open-window case leaves this at 1, which would make a month-end close in a later
        // test refuse.
        iOpenForms = 0;
        prompts.reset();
        settings.reset();
    }

    // A backup of the same structure: another copy of the fixture with its
    // own master data (the administrator no longer the first user, in any
    // order), a
    // document and an online user that must not come over.
    QString makeBackup() {
        // The backup gets a folder of its own, away from the open data file. QFile::rename does
        // not overwrite an existing file, so this helper can be called once per test.
        QDir().mkpath(dir.file("backup"));
        const QString path = QDir(dir.file("backup")).filePath("qtxBackUp.dat");
        QFile::rename(test::copyFixture(dir.file("backup")), path);
        auto db = Database::open(path, dbPassword1());
        // Deleting the administrator and inserting the row again puts it behind Abel in rowid
        // order. The goods numbers follow the groups inserted before them: 12030001 begins with
        // department 1, type 2 and group 03. The temporary table disappears with this connection
        // and does not become part of the backup.
        db->execScript(QStringLiteral(R"(
            INSERT INTO Users(编号, 姓名, 是操作员, PWD, 入库单) VALUES ('A0', 'Abel', 1, 'x', 1);
            CREATE TEMP TABLE moved AS SELECT * FROM Users WHERE 编号 = 'admin';
            DELETE FROM Users WHERE 编号 = 'admin';
            INSERT INTO Users SELECT * FROM moved;
            INSERT INTO 库房资料(编号, 名称) VALUES ('K9', '九号库');
            INSERT INTO 计量单位(名称) VALUES ('箱');
            INSERT INTO 分销客户(编号, 名称, 发生金额) VALUES ('BC1', '备客', 7);
            INSERT INTO 供货单位(编号, 名称, 发生金额) VALUES ('BS1', '备供', 9), ('BS2', '备供二', 0);
            INSERT INTO Prod_Dept(编号, 名称) VALUES ('1', '药品');
            INSERT INTO Prod_Type(编号, Dept_No, 名称) VALUES ('2', '1', '西药');
            INSERT INTO Prod_Seek(编号, Dept_No, Prod_Type, 名称) VALUES ('03', '1', '2', '片剂');
            INSERT INTO 货品名录(编号, 名称, 进价) VALUES ('12030001', '备货一', 1.5), ('12030002', '备货二', 2);
            INSERT INTO 入库资料(单号) VALUES ('RK9');
            INSERT INTO NetUser(UserName, Computer) VALUES ('Abel', 'pc9');
        )"));
        return path;
    }

    // Declared first and so destroyed last: the folder outlives the members that may still refer
    // to it.
    test::TempDir dir;
    std::unique_ptr<ScopedSettingsFolder> settings;
    std::unique_ptr<WatchingPrompter> prompts;
};

// ---- Month-end close

TEST_F(MonthEndTest, MonthEndDeletesDocumentsAndZeroesRunningAmountsOnly) {
    Database& db = *g_db;
    g_rsGHS->moveFirst();
    ASSERT_DOUBLE_EQ(g_rsGHS->number("发生金额"), 120.5);  // the standing cursor has read the row
    const Content before = contentOf(db);
    int backupsOffered = 0;
    // Two answers for two questions; the closing message needs none.
    prompts->answer(Answer::Yes).answer(Answer::Yes);

    // The callback is the offer to make a backup. It runs between the two questions: a No to the
    // first leaves the count at 0, a No to the second leaves it at 1.
    EXPECT_EQ(monthEndClose([&] { ++backupsOffered; }), BulkOutcome::Done);

    EXPECT_EQ(prompts->messages(), QStringList({kMonthEndAsk1, kMonthEndAsk2, kMonthEndDone}));
    EXPECT_EQ(prompts->calls()[0].icon, Icon::Exclamation);
    EXPECT_EQ(prompts->calls()[0].defaultButton, 2);
    EXPECT_EQ(prompts->calls()[1].defaultButton, 2);
    EXPECT_EQ(backupsOffered, 1);
    // Going through docKinds() instead of a fixed list means that a kind added there is checked
    // here too.
    for (const DocKind& k : docKinds()) {
        EXPECT_EQ(count(db, k.header), 0) << k.header.toStdString();
        EXPECT_EQ(count(db, k.lineTable), 0) << k.lineTable.toStdString();
    }
    // The three values belong to S1, S2 and C1, which began as 120.5, NULL and 80. The NULL has to
    // become a real 0 as well.
    EXPECT_EQ(column(db, "SELECT 发生金额 FROM 供货单位 UNION ALL SELECT 发生金额 FROM 分销客户"),
              QStringList({"0", "0", "0"}));
    const Content after = contentOf(db);
    // Stock and day counters survive the close, so numbering carries on from the seeded values.
    // The names must match the tables exactly: QMap::value returns an empty list for an unknown
    // name, and two empty lists compare equal.
    for (const char* kept : {"FCKC", "AutoNum", "货品名录", "Users", "System", "NetUser", "PrintSetup"})
        EXPECT_EQ(after.value(kept), before.value(kept)) << kept;
    g_rsGHS->moveFirst();
    EXPECT_DOUBLE_EQ(g_rsGHS->number("发生金额"), 0);  // read afresh
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(MonthEndTest, MonthEndStopsOnNoOrAnOpenWindowAndChangesNothing) {
    struct Case {
        const char* name;
        QList<int> answers;
        int openForms;
        BulkOutcome outcome;
        QString lastMessage;
        int backupsOffered;
    };
    // The last case answers Yes twice and is still refused, with the backup already offered: open
    // windows are checked after the second question, not before the first.
    const Case cases[] = {
        {"first No", {Answer::No}, 0, BulkOutcome::Declined, kMonthEndAsk1, 0},
        {"second No", {Answer::Yes, Answer::No}, 0, BulkOutcome::Declined, kMonthEndAsk2, 1},
        {"window open", {Answer::Yes, Answer::Yes}, 1, BulkOutcome::Refused, QStringLiteral("请关闭打开的窗口!"), 1},
    };
    // The cases share one database, which works because each of them must leave it unchanged. The
    // picture is still taken anew for each case, so a failure is reported under the case that
    // caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Content before = contentOf(*g_db);
        prompts->clear();
        for (int a : c.answers) prompts->answer(a);
        iOpenForms = c.openForms;
        int offered = 0;
        EXPECT_EQ(monthEndClose([&] { ++offered; }), c.outcome);
        EXPECT_EQ(prompts->lastText(), c.lastMessage);
        EXPECT_EQ(offered, c.backupsOffered);
        EXPECT_EQ(contentOf(*g_db), before);
    }
}

// A step the database refuses (a trigger stands in for a locked or guarded
// row) rolls every earlier step back and is reported, never as success.
TEST_F(MonthEndTest, RefusedStepRollsTheWholeOperationBack) {
    // questions is the number of Yes answers needed to get past the confirmations to the database
    // work; success is the message that must not appear.
    struct Case {
        const char* name;
        const char* trigger;
        int questions;
        std::function<BulkOutcome()> run;
        QString success;
    };
    // These triggers fire per affected row, so each needs a row to act on: C1 for the reset, the
    // stock row of G1 for the clearing, and G4 or G5 for the catalogue, where the goods still in
    // use are not deleted at all.
    const Case cases[] = {
        {"month-end, last reset refused", "BEFORE UPDATE ON 分销客户", 2, [] { return monthEndClose(); },
         kMonthEndDone},
        {"clearing, stock refused", "BEFORE DELETE ON FCKC", 1, [] { return clearStockDocuments(); },
         QStringLiteral("成功清除库存信息及各种库存单据!")},
        {"catalogue, a free row refused", "BEFORE DELETE ON 货品名录", 1, [] { return clearGoodsCatalogue(); },
         QStringLiteral("成功清除货品名录!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RAISE(ABORT) undoes only the statement that hit the trigger and leaves the transaction
        // open. Restoring the earlier steps is therefore up to the operation under test, not to
        // SQLite.
        g_db->execScript(QStringLiteral("CREATE TRIGGER guard %1 BEGIN SELECT RAISE(ABORT, 'guarded'); END")
                             .arg(QString::fromUtf8(c.trigger)));
        const Content before = contentOf(*g_db);
        prompts->clear();
        for (int i = 0; i < c.questions; ++i) prompts->answer(Answer::Yes);

        EXPECT_EQ(c.run(), BulkOutcome::Failed);

        EXPECT_FALSE(prompts->messages().contains(c.success));
        // Only the prefix is compared, as the rest of the text depends on the error.
        EXPECT_TRUE(prompts->lastText().startsWith(QStringLiteral("错误号："))) << prompts->lastText().toStdString();
        EXPECT_EQ(contentOf(*g_db), before);
        EXPECT_EQ(g_db->transactionDepth(), 0);
        // The next case creates a trigger of the same name, which would fail if this one were
        // still there.
        g_db->execScript(QStringLiteral("DROP TRIGGER guard"));
    }
}

// ---- Clearings

TEST_F(MonthEndTest, ClearingStockDocumentsEmptiesDocumentsAndStockAndKeepsTheRest) {
    Database& db = *g_db;
    const Content before = contentOf(db);
    prompts->answer(Answer::Yes);

    EXPECT_EQ(clearStockDocuments(), BulkOutcome::Done);

    EXPECT_EQ(prompts->calls()[0].defaultButton, 2);  // destroys data: No is the default
    EXPECT_EQ(prompts->lastText(), QStringLiteral("成功清除库存信息及各种库存单据!"));
    for (const DocKind& k : docKinds()) EXPECT_EQ(count(db, k.header) + count(db, k.lineTable), 0);
    EXPECT_EQ(count(db, "FCKC"), 0);
    // The standing recordset was opened while the stock row existed, so it has to be brought up to
    // date by the clearing itself.
    EXPECT_EQ(g_rsKC->recordCount(), 0);
    const Content after = contentOf(db);
    // Here the partners keep their amounts of 120.5 and 80 while the stock goes, the reverse of
    // the month-end close.
    for (const char* kept : {"供货单位", "分销客户", "货品名录", "AutoNum"})
        EXPECT_EQ(after.value(kept), before.value(kept)) << kept;
}

TEST_F(MonthEndTest, ClearingTheCatalogueKeepsGoodsThatAreStillUsed) {
    const Content before = contentOf(*g_db);
    prompts->answer(Answer::Yes);

    EXPECT_EQ(clearGoodsCatalogue(), BulkOutcome::Done);

    EXPECT_EQ(prompts->lastText(), QStringLiteral("成功清除货品名录!"));
    // Five goods were seeded. G1 is held by its stock row, G2 by the receipt line and G3 by the
    // sales line, so G4 and G5 go and three remain.
    EXPECT_EQ(column(*g_db, "SELECT 编号 FROM 货品名录 ORDER BY 编号"), QStringList({"G1", "G2", "G3"}));
    EXPECT_EQ(g_rsYP->recordCount(), 3);
    // The catalogue is taken out of both pictures, so the comparison covers all the other tables
    // at once.
    Content after = contentOf(*g_db);
    after.remove("货品名录");
    Content rest = before;
    rest.remove("货品名录");
    EXPECT_EQ(after, rest);
}

TEST_F(MonthEndTest, OnlyTheAdministratorImportsOrClears) {
    const QString backup = makeBackup();
    // This user is marked as an operator, which shows that the operator flag alone does not give
    // the right.
    g_db->execute("INSERT INTO Users(编号, 姓名, 是操作员) VALUES ('Z1', '张三', 1)");
    // Only the name changes; g_rsUser still stands on the administrator's row, and the operations
    // must refuse all the same.
    sCzyName = QStringLiteral("张三");
    const Content before = contentOf(*g_db);
    // The import appears twice because importMasterData can be called directly with a path and has
    // to check the right itself, without relying on the menu entry.
    const std::pair<const char*, std::function<BulkOutcome()>> operations[] = {
        {"clear stock", [] { return clearStockDocuments(); }},
        {"clear catalogue", [] { return clearGoodsCatalogue(); }},
        {"import menu", [] { return importFromBackup(); }},
        {"import file", [&] { return importMasterData(backup); }},
    };
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        prompts->clear();
        EXPECT_EQ(run(), BulkOutcome::Refused);
        // A single message means the right is checked before any confirmation is asked.
        EXPECT_EQ(prompts->count(), 1);
        EXPECT_EQ(prompts->lastText(), kNoRight);
        EXPECT_EQ(contentOf(*g_db), before);
    }
}

// ---- Import

TEST_F(MonthEndTest, ImportReplacesMasterDataAndDropsDocumentsAndStock) {
    Database& db = *g_db;
    const QString backup = makeBackup();
    const Content before = contentOf(db);
    // The answers follow the order of the dialogs: the file choice first, then the two
    // confirmations.
    prompts->answerPath(backup).answer(Answer::Yes).answer(Answer::Yes);

    EXPECT_EQ(importFromBackup(), BulkOutcome::Done);

    EXPECT_EQ(prompts->calls()[0].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_TRUE(prompts->calls()[0].filter.contains("qtxBackUp.dat"));
    EXPECT_EQ(prompts->messages(),
              QStringList({kImportAsk1, kImportAsk2, QStringLiteral("成功导入数据，请退出系统重新登陆！")}));
    auto source = Database::open(backup, dbPassword1(), true);
    // The rows are compared in rowid order, so the import has to keep the order of the backup too,
    // including the administrator placed behind Abel.
    for (const QString& t : importedTables()) EXPECT_EQ(rowsOf(db, t), rowsOf(*source, t)) << t.toStdString();
    for (const DocKind& k : docKinds()) EXPECT_EQ(count(db, k.header) + count(db, k.lineTable), 0);
    EXPECT_EQ(count(db, "FCKC"), 0);
    const Content after = contentOf(db);
    // NetUser stays as it was although the backup holds a row for Abel, and the counters stay
    // although the documents are gone.
    for (const char* kept : {"NetUser", "AutoNum", "System", "PrintSetup"})
        EXPECT_EQ(after.value(kept), before.value(kept)) << kept;
    // The standing recordsets show the imported rows; the operator's row is still the current one.
    EXPECT_EQ(g_rsYP->recordCount(), 2);
    EXPECT_EQ(g_rsKF->recordCount(), 1);
    // The administrator is not the first user in the backup, so reopening the recordset is not
    // enough: the import has to look up the operator's row again.
    EXPECT_EQ(g_rsUser->text("姓名"), "admin");
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_FALSE(column(db, "PRAGMA database_list").contains("jxc_backup", Qt::CaseInsensitive));
}

TEST_F(MonthEndTest, ImportAnsweredNoAtTheEndLeavesEveryTableAsItWas) {
    const QString backup = makeBackup();
    const Content before = contentOf(*g_db);
    prompts->answer(Answer::Yes).answer(Answer::No);

    // TearDown also demands that the second question is shown outside a transaction, so an answer
    // of No cannot count on an open one to undo the work.
    EXPECT_EQ(importMasterData(backup), BulkOutcome::Declined);

    EXPECT_EQ(prompts->messages(), QStringList({kImportAsk1, kImportAsk2}));
    EXPECT_EQ(contentOf(*g_db), before);
    EXPECT_EQ(g_db->transactionDepth(), 0);
    EXPECT_FALSE(column(*g_db, "PRAGMA database_list").contains("jxc_backup", Qt::CaseInsensitive));
}

TEST_F(MonthEndTest, ImportRefusesFilesThatAreNoUsableBackup) {
    // A file of the system's structure under another key.
    const QString foreign = dir.file("foreign.dat");
    {
        // The structure is the right one and only the key differs, so the refusal can come from
        // nothing but the key. The inner block closes the file before the import tries it.
        auto db = Database::create(foreign, QStringLiteral("another key"));
        createSchema(*db);
    }
    // A backup whose table has a field the open file lacks.
    const QString wider = makeBackup();
    // The handle is a temporary, so the backup is closed again at the end of this statement.
    Database::open(wider, dbPassword1())->execScript("ALTER TABLE 计量单位 ADD COLUMN 换算 TEXT");
    // Gives the open data file a second name in another place, which a plain comparison of path
    // texts would not recognise.
    QFile::link(sDataPath, dir.file("link.dat"));

    struct Case {
        const char* name;
        QString path;
        BulkOutcome outcome;
        QStringList messages;
    };
    const QString sameFile = QStringLiteral("不能从正在使用的数据文件导入基本资料，请选择备份数据文件！");
    // The open data file is turned down before any question, under each of its names. The file
    // with the foreign key is tried only after the first Yes and is refused without a further
    // message. The extra field is found before the second confirmation, which therefore never
    // appears.
    const Case cases[] = {
        {"no file chosen", QString(), BulkOutcome::Declined, {}},
        {"the open data file", sDataPath, BulkOutcome::Refused, {sameFile}},
        {"the open data file by another path", dir.file("data/../data/clQtx.dat"), BulkOutcome::Refused, {sameFile}},
        {"the open data file through a link", dir.file("link.dat"), BulkOutcome::Refused, {sameFile}},
        {"neither password opens it", foreign, BulkOutcome::Refused, {kImportAsk1}},
        {"a field the open file lacks", wider, BulkOutcome::Failed, {kImportAsk1, "错误号：3265"}},
    };
    const Content before = contentOf(*g_db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        // An answer is scripted only for the cases that reach the first question.
        if (c.messages.contains(kImportAsk1)) prompts->answer(Answer::Yes);
        EXPECT_EQ(importMasterData(c.path), c.outcome);
        QStringList shown = prompts->messages();
        // Cuts an error message down to its first line, which holds the number, so that the
        // description below it does not have to match.
        if (!shown.isEmpty() && shown.last().startsWith("错误号：")) shown.last() = shown.last().section('\n', 0, 0);
        EXPECT_EQ(shown, c.messages);
        // Even the failed import of the wider backup must leave no imported row behind, as the
        // cases share one picture taken before the loop.
        EXPECT_EQ(contentOf(*g_db), before);
        EXPECT_EQ(g_db->transactionDepth(), 0);
    }
}

}  // namespace
}  // namespace jxc
