// A stored document is read whole: its header and lines come from one state
// of the file, so a show meets the document complete or finds it gone, even
// while another copy of the program voids it.
#include "data/Secrets.h"
#include "documents/purchasing/fCHyprkModel.h"
#include "tests/documents/DocFixture.h"

#include <QProcess>
#include <cstdio>

using namespace jxc;
using jxc::test::DocFixture;

namespace {

const QString kWriter = QStringLiteral(JXC_DOC_WRITER);

class WholeReadTest : public DocFixture {
protected:
    // A receipt of three lines, saved through the model; its number.
    QString saveReceipt() {
        fCHyprkModel m;
        m.StartNew();
        m.setRoleText(HeaderRole::Party, "供应商甲");
        for (int r = 1; r <= 3; ++r) {
            DocGrid& g = m.grid();
            g.setTextMatrix(r, rk::Code, "1101");
            g.setTextMatrix(r, rk::Name, "阿莫西林");
            g.setTextMatrix(r, rk::Unit, "粒");
            g.setTextMatrix(r, rk::Qty, QString::number(r));
            g.setTextMatrix(r, rk::InPrice, "0.5");
            g.setTextMatrix(r, rk::OutPrice, "0.8");
            g.setTextMatrix(r, rk::Batch, QString("B%1").arg(r));
            g.setTextMatrix(r, rk::Expiry, "2027-12");
        }
        EXPECT_TRUE(m.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
        return m.danHao();
    }
    // The lines the model shows: the goods codes of the filled rows.
    static int shownLines(const DocModel& m) {
        int n = 0;
        for (int r = 1; r < m.grid().rows(); ++r) n += !m.grid().textMatrix(r, rk::Code).isEmpty();
        return n;
    }
};

}  // namespace

// Another copy voids the document between the read of its header and the
// read of its lines: it has to wait for the show, which shows all of it.
TEST_F(WholeReadTest, AVoidWaitsForTheShowThatHasReadTheHeader) {
    const QString number = saveReceipt();
    auto other = Database::open(g_db->path(), dbPassword1());
    other->standForAnotherCopy();
    other->setBusyWait(200);
    auto voidIt = [&] {
        try {
            other->beginTrans();
            other->execute("DELETE FROM 入库货品 WHERE 单号 = ?", {number});
            other->execute("DELETE FROM 入库资料 WHERE 单号 = ?", {number});
            other->commitTrans();
            return true;
        } catch (const DbError&) {
            other->rollback();
            return false;
        }
    };
    int tries = 0;
    bool voidedMidway = true;
    DocModel::faultHook() = [&](const char* step) {
        if (QString(step) == "read" && tries++ == 0) voidedMidway = voidIt();
    };
    fCHyprkModel m;
    prompts.clear();
    EXPECT_TRUE(m.ShowStored(number));
    DocModel::faultHook() = nullptr;
    EXPECT_EQ(tries, 1);
    EXPECT_FALSE(voidedMidway);
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(shownLines(m), 3);
    EXPECT_EQ(m.danHao(), number);

    // Once the show is over the void goes through; the next show finds the
    // document gone and says so.
    ASSERT_TRUE(voidIt());
    EXPECT_FALSE(m.ShowStored(number));
    EXPECT_EQ(prompts.messages(), QStringList({"没有找到单据 '" + number + "' ！"}));
    EXPECT_EQ(Database::heldLocks(), "");
}

// Many rounds of another copy saving receipts and voiding each at once, while
// this copy shows the newest again and again: every show is the whole
// document or the missing-document warning, never a document without lines.
TEST_F(WholeReadTest, ShowsWhileAnotherCopyVoidsAreWholeOrGone) {
    g_db->execute("UPDATE AutoNum SET Date = ?", {QDate::currentDate()});  // the writer runs on the real clock
    QProcess writer;
    writer.start(kWriter, {g_db->path(), "150", "7", "voids"});
    ASSERT_TRUE(writer.waitForStarted());
    int whole = 0, gone = 0;
    while (writer.state() != QProcess::NotRunning) {
        writer.waitForFinished(1);
        const QString number = g_db->scalar("SELECT 单号 FROM 入库资料 ORDER BY rowid DESC LIMIT 1").toString();
        if (number.isEmpty()) continue;
        fCHyprkModel m;
        prompts.clear();
        if (m.ShowStored(number)) {
            ++whole;
            ASSERT_EQ(prompts.messages().join('|').toStdString(), "") << number.toStdString();
            ASSERT_EQ(shownLines(m), 5) << number.toStdString();
        } else {
            ++gone;
            ASSERT_EQ(prompts.messages().join('|'), "没有找到单据 '" + number + "' ！");
        }
    }
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(count("入库资料"), 0);  // every receipt voided
    EXPECT_GT(whole, 0);
    std::printf("shows: %d whole, %d gone\n", whole, gone);
}
