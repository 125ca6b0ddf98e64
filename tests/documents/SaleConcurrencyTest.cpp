// Several copies of the program on one data file: two processes receiving
// and two selling the same batch at once. Each save is one transaction; a
// number taken by another copy is renumbered. Afterwards the stock is the
// receipts minus the sales and no number was used twice.
#include "data/Secrets.h"
#include "documents/purchasing/fCHyprkModel.h"
#include "tests/documents/SaleFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>

using namespace jxc;
using namespace jxc::test;

namespace {

// The two sellers make 16 sales in all. The fixture's opening stock of 100 covers them even if
// both finish before the first receipt, so the order in which the processes run cannot cause a
// shortage.
constexpr int kSavesPerProcess = 8;
const char* const kRoleVar = "JXC_SALE_WORKER";
const char* const kFileVar = "JXC_SALE_FILE";

// Sets the globals much as SaleFixture::SetUp does, but on an existing file: nothing is copied or
// seeded here. The supplier table is opened too, because receiveOne names a supplier.
void openAsProgram(const QString& path) {
    g_db = Database::open(path, dbPassword1());
    g_ws.setDatabase(g_db);
    g_rsYP = Recordset::openTable(g_db, "货品名录");
    g_rsYP->setIndex("编号");
    g_rsKC = Recordset::openTable(g_db, "FCKC");
    g_rsKeHu = Recordset::openTable(g_db, "分销客户");
    g_rsKeHu->setIndex("名称");
    g_rsGHS = Recordset::openTable(g_db, "供货单位");
    g_rsGHS->setIndex("名称");
    g_rsAutoNum = Recordset::openTable(g_db, "AutoNum");
    sCzyName = "张三";
    sDefaultKF = "01";
    iGridRows = 11;
    dNumDate = QDate(2026, 12, 17);
}

bool receiveOne() {
    fCHyprkModel m;
    m.StartNew();
    m.setRoleText(HeaderRole::Party, "供应商甲");
    DocGrid& g = m.grid();
    // The batch is one blank, not an empty text, as in the fixture's stock row for these goods.
    // Receipts and sales have to meet in that row for the final stock figure to hold.
    const std::pair<int, const char*> cells[] = {{rk::Code, "2A000001"}, {rk::Name, "板蓝根"}, {rk::Unit, "袋"},
                                                 {rk::Qty, "1"},          {rk::InPrice, "2.000"}, {rk::OutPrice, "3.000"},
                                                 {rk::Batch, " "},        {rk::Expiry, "2050-01-01"}};
    for (const auto& [c, t] : cells) g.setTextMatrix(1, c, QString::fromUtf8(t));
    return m.SaveDoc(false);
}

}  // namespace

// A helper process of the test below; skipped when run on its own.
TEST(SaleConcurrency, Worker) {
    const QByteArray role = qgetenv(kRoleVar);
    if (role.isEmpty()) GTEST_SKIP() << "a helper process of SaleConcurrency.TwoReceiversAndTwoSellersOnOneBatch";
    // A settings folder of its own per worker, so the processes share the data file but not their
    // settings.
    TempDir settings;
    setSettingsFolder(settings.path());
    ScriptedPrompter prompts;
    ScopedTestClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0))};
    openAsProgram(QString::fromLocal8Bit(qgetenv(kFileVar)));
    // A failed save ends the loop and gives the process a nonzero exit code, which the parent
    // checks.
    for (int i = 0; i < kSavesPerProcess; ++i)
        ASSERT_TRUE(role == "sell" ? sellOneBag() : receiveOne()) << prompts.messages().join('\n').toStdString();
    releaseConnection();
}

class SaleConcurrencyTest : public SaleFixture {};

TEST_F(SaleConcurrencyTest, TwoReceiversAndTwoSellersOnOneBatch) {
    insertRow("供货单位", {{"编号", "G1"}, {"名称", "供应商甲"}, {"发生金额", 0}});
    const QString path = g_db->path();
    // The path is read first, while g_db is still open. The parent then gives up its connection
    // and leaves the file to the workers.
    releaseConnection();

    std::vector<std::unique_ptr<QProcess>> workers;
    for (const char* role : {"receive", "sell", "receive", "sell"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kRoleVar, role);
        env.insert(kFileVar, path);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // The child is this same executable. Without the filter it would also run this test and
        // start four more processes of its own.
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SaleConcurrency.Worker"});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        // The workers already run side by side; they are just waited for in turn, up to 50 seconds
        // each.
        ASSERT_TRUE(p->waitForFinished(50000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }

    g_db = Database::open(path, dbPassword1());
    const int n = 2 * kSavesPerProcess;
    // n is 2 × 8 = 16, so the stock must be back at 100. One lost update in either direction would
    // show here.
    EXPECT_EQ(stock("01", "2A000001", " "), 100 + n - n);
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 货品销售").toInt(), n);
    EXPECT_EQ(g_db->scalar("SELECT count(DISTINCT 单号) FROM 货品销售").toInt(), n);
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 入库资料").toInt(), n);
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 销售货品").toInt(), n);
    EXPECT_DOUBLE_EQ(owed("甲商店"), 3.0 * n);
    // The counter must equal the 16 stored sales, so renumbering after a clash may not leave it
    // ahead or behind.
    EXPECT_EQ(g_db->scalar("SELECT 货品销售 FROM AutoNum").toInt(), n);
}
