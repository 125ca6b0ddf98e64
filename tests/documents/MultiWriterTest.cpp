// Several copies of the program saving receipts on one data file at once,
// and a copy killed (SIGKILL) in the middle of its saves: the file stays
// whole, numbers unique, every document complete and the stock equal to the
// sum of the saved lines. The writers are the small helper doc_writer.
#include "tests/documents/DocFixture.h"

#include <QProcess>
#include <random>
#include <thread>

using namespace jxc;
using jxc::test::DocFixture;

namespace {

const QString kWriter = QStringLiteral(JXC_DOC_WRITER);

}  // namespace

class MultiWriterTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        // The writers run on the real clock.
        g_db->execute("UPDATE AutoNum SET Date = ?", {QDate::currentDate()});
        for (int i = 0; i < 12; ++i)
            goods(QString("21%1").arg(i, 2, 10, QChar('0')), QString("货品%1").arg(i), "箱", "件", 12, 1.5 + i, 2.5 + i);
    }

    // What a finished or killed writer must leave behind; "" when all holds.
    static QString inconsistency() {
        if (scalar("PRAGMA integrity_check").toString() != "ok") return "integrity_check";
        if (scalar("SELECT count(*) FROM 入库资料 h WHERE 行数 <> "
                   "(SELECT count(*) FROM 入库货品 l WHERE l.单号 = h.单号)")
                .toInt() != 0)
            return "a header without all its lines";
        if (scalar("SELECT count(*) FROM 入库货品 l WHERE NOT EXISTS (SELECT 1 FROM 入库资料 h WHERE h.单号 = l.单号)")
                .toInt() != 0)
            return "lines without a header";
        if (scalar("SELECT count(*) FROM FCKC k WHERE abs(数量 - (SELECT IFNULL(sum(l.数量), 0) FROM 入库货品 l "
                   "JOIN 入库资料 h ON h.单号 = l.单号 WHERE h.库房 = k.库房 AND l.编号 = k.编号 AND l.货号 = k.货号)) > 1e-6")
                .toInt() != 0)
            return "stock differs from the saved lines";
        if (std::abs(payable("供应商甲") - scalar("SELECT IFNULL(sum(进价合计), 0) FROM 入库资料").toDouble()) > 1e-6)
            return "payable differs from the saved totals";
        return {};
    }
};

TEST_F(MultiWriterTest, FourWritersAtOnceSaveEveryReceiptWhole) {
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int seed = 1; seed <= 4; ++seed) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(kWriter, {g_db->path(), "250", QString::number(seed)});
    }
    QStringList numbers;
    for (auto& w : writers) {
        ASSERT_TRUE(w->waitForFinished(50000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
        numbers += QString::fromUtf8(w->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    EXPECT_EQ(numbers.size(), 1000);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 1000);
    EXPECT_EQ(count("入库资料"), 1000);
    EXPECT_EQ(count("入库货品"), 5000);
    EXPECT_EQ(inconsistency(), "");
}

TEST_F(MultiWriterTest, WriterKilledAtRandomMomentsLeavesNoPartialDocument) {
    std::mt19937 rng(20240405);
    for (int kill = 0; kill < 20; ++kill) {
        QProcess w;
        w.start(kWriter, {g_db->path(), "100000", QString::number(100 + kill)});
        ASSERT_TRUE(w.waitForStarted());
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + rng() % 350));
        w.kill();  // SIGKILL
        ASSERT_TRUE(w.waitForFinished());
        SCOPED_TRACE(kill);
        ASSERT_EQ(inconsistency(), "");
    }
    EXPECT_GT(count("入库资料"), 0);
}
