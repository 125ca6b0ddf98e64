// Several copies of the program saving documents on one data file at once,
// and a copy killed (SIGKILL) in the middle of its saves: the file stays
// whole, numbers unique, every document complete and every batch equal to
// what the stored documents give (receipts add, losses take, each stored
// stock-take adds its count minus the book stock it stored). The writers are
// the small helper doc_writer, saving receipts only or receipts mixed with
// stock-takes (new, edited, reversed) and losses.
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
        const char* docs[][3] = {{"入库资料", "入库货品", "行数"}, {"库存盘点", "盘点明细", "盘点行数"},
                                 {"库存损耗", "损耗货品", "行数"}};
        for (const auto& d : docs) {
            if (scalar(QString("SELECT count(*) FROM %1 h WHERE %3 <> (SELECT count(*) FROM %2 l WHERE l.单号 = h.单号)")
                           .arg(d[0], d[1], d[2]))
                    .toInt() != 0)
                return QString("a header of %1 without all its lines").arg(d[0]);
            if (scalar(QString("SELECT count(*) FROM %2 l WHERE NOT EXISTS (SELECT 1 FROM %1 h WHERE h.单号 = l.单号)")
                           .arg(d[0], d[1]))
                    .toInt() != 0)
                return QString("lines of %1 without a header").arg(d[0]);
        }
        // A stock-take's values are those of its stored lines, each total as its
        // label shows it: rounded to the cent on its own, so the gain or loss
        // may differ from after − before by that cent.
        if (scalar("SELECT count(*) FROM 库存盘点 h WHERE abs(盘点前货值 - (SELECT sum(盘点前库存数 * 进价) FROM 盘点明细 l "
                   "WHERE l.单号 = h.单号)) > 0.005 * 盘点行数 OR abs(损益合计 - (盘点后货值 - 盘点前货值)) > 0.0100001")
                .toInt() != 0)
            return "a stock-take's values differ from its lines";
        // Each document's quantity in loose units, on the batch it names.
        const QString loose = "%1 * (SELECT CASE WHEN l.单位 = g.整量单位 THEN g.整散比 ELSE 1 END "
                              "FROM 货品名录 g WHERE g.编号 = l.编号)";
        const QString onBatch = " WHERE h.%1 = k.库房 AND l.编号 = k.编号 AND l.货号 = k.货号";
        const QString given =
            QString("(SELECT IFNULL(sum(%1), 0) FROM 入库货品 l JOIN 入库资料 h ON h.单号 = l.单号%2)")
                .arg(loose.arg("l.数量"), onBatch.arg("库房")) +
            QString(" + (SELECT IFNULL(sum(%1), 0) FROM 盘点明细 l JOIN 库存盘点 h ON h.单号 = l.单号%2)")
                .arg(loose.arg("(l.盘点后库存数 - l.盘点前库存数)"), onBatch.arg("盘点库房")) +
            QString(" - (SELECT IFNULL(sum(%1), 0) FROM 损耗货品 l JOIN 库存损耗 h ON h.单号 = l.单号%2)")
                .arg(loose.arg("l.损耗数量"), onBatch.arg("库房"));
        if (scalar(QString("SELECT count(*) FROM FCKC k WHERE abs(数量 - (%1)) > 1e-6").arg(given)).toInt() != 0)
            return "stock differs from the stored documents";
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

TEST_F(MultiWriterTest, FourWritersMixingStockTakesKeepEveryBatchEqualToItsDocuments) {
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int seed = 1; seed <= 4; ++seed) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(kWriter, {g_db->path(), "150", QString::number(seed), "mixed"});
    }
    // (A number freed by a reversal may be taken again by a save that
    // proposed it before, so the printed numbers need not be unique here.)
    for (auto& w : writers) {
        ASSERT_TRUE(w->waitForFinished(120000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    EXPECT_GT(count("库存盘点"), 0);
    EXPECT_GT(scalar("SELECT count(*) FROM 盘点明细 WHERE 盘点后库存数 <> 盘点前库存数").toInt(), 0);
    EXPECT_EQ(inconsistency(), "");
}

TEST_F(MultiWriterTest, WriterKilledAtRandomMomentsLeavesNoPartialDocument) {
    std::mt19937 rng(20240405);
    for (int kill = 0; kill < 20; ++kill) {
        QProcess w;
        QStringList args = {g_db->path(), "100000", QString::number(100 + kill)};
        if (kill % 2) args << "mixed";  // stock-takes saved, edited and reversed too
        w.start(kWriter, args);
        ASSERT_TRUE(w.waitForStarted());
        // A busy machine can take longer than the whole window to load the
        // writer and open the file: the random moment counts from the writer's
        // first saved document, so every kill falls among its saves.
        ASSERT_TRUE(w.waitForReadyRead(30000)) << w.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 350));
        w.kill();  // SIGKILL
        ASSERT_TRUE(w.waitForFinished());
        SCOPED_TRACE(kill);
        ASSERT_EQ(inconsistency(), "");
    }
    EXPECT_GT(count("入库资料"), 0);
    EXPECT_GT(count("库存盘点"), 0);
}
