// A batch number is text in every document: "AB-12" typed key by key into
// the 货号 cell of the return, loss, requisition, transfer and stock-take
// windows stands in the cell as typed and in the stored line.
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "tests/documents/BatchDocFixture.h"
#include "tests/documents/DocWindowArea.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QtTest/QTest>
#include <functional>

using namespace jxc;

namespace {

class BatchCellTest : public test::BatchDocFixture {
protected:
    // The base fixture leaves g_rsAutoNum unopened, so it is opened here for the saves. Batch
    // AB-12 of the first goods gets 30 loose units in warehouse 01, so the line of 2 typed below
    // is covered by stock of that very batch.
    void SetUp() override {
        BatchDocFixture::SetUp();
        g_rsAutoNum = Recordset::openTable(g_db, "AutoNum");
        exec("INSERT INTO 分销客户 (编号, 名称) VALUES ('7', '某药店')");
        addStock("01", "A1000001", "AB-12", 30);
        area.resize(1024, 768);
        area.show();
    }
    // The windows go first, while g_db is still there for them; the base then releases the
    // connection.
    void TearDown() override {
        test::closeDocWindows(area);
        BatchDocFixture::TearDown();
    }

    QMdiArea area;
};

}  // namespace

TEST_F(BatchCellTest, AB12TypedIntoTheBatchCellOfEveryDocumentWindowIsStoredAsTyped) {
    struct Case {
        const char* name;
        std::function<DocWindow*()> open;
        QVariantMap boxes;
        std::function<void(DocModel&)> more;  // what the line needs beyond code, unit and quantity
    } cases[] = {
        {"return", [this] { return fCHkctz::open(&area); },
         {{"cboKF", "01"}, {"cboLeiXing", kReturnFromCustomer}}, {}},
        {"loss", [this] { return fCHypsh::open(&area); }, {{"cboKF", "01"}}, {}},
        {"requisition", [this] { return fCHypql::open(&area); }, {{"cboKF", "01"}}, {}},
        {"transfer", [this] { return fCHkctb::open(&area); }, {{"cboKF", "01"}, {"cboMuBiao", "02"}}, {}},
        {"stock-take", [this] { return fCHkcpd::open(&area); }, {{"cboKF", "01"}},
         [](DocModel& m) { m.grid().setTextMatrix(1, pdcol::After, "28"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = c.open();
        ASSERT_TRUE(w);
        w->activateWindow();
        w->cmdNew_Click();
        for (auto it = c.boxes.begin(); it != c.boxes.end(); ++it) w->model().setText(it.key(), it.value().toString());
        if (w->partyBox) w->partyBox->setEditText("某药店");  // after the return's type, which empties it
        // No batch is passed, so typeLine leaves that cell empty and AB-12 can only come from the
        // keys below.
        typeLine(w->model(), 1, "A1000001", "支", "2");
        if (c.more) c.more(w->model());
        const int col = w->config().colBatch;
        DocGrid& g = *w->grid();
        // Row and column together choose the cell that the window lays an editor over.
        g.setRow(1);
        g.setCol(col);
        // Which of the four boxes serves the batch cell is left to the window, so the test takes
        // the visible one.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : {w->txtGuiGe, w->txtMoney, w->txtBianMa, w->txtMingCheng})
            if (e->isVisible()) editor = e;
        ASSERT_TRUE(editor) << "the 货号 cell has an editor";
        // The keys arrive one at a time, so an editor that refused letters or the hyphen would
        // leave a shorter text here.
        QTest::keyClicks(editor, "AB-12");
        EXPECT_EQ(editor->text(), "AB-12");
        EXPECT_EQ(g.textMatrix(1, col), "AB-12");
        // The same button opened the document and now stores it. A press may only confirm a
        // signature box, hence up to five; the mode test stops the loop after the save, before a
        // press could begin another document.
        for (int press = 0; press < 5 && w->model().mode() == DocMode::Adding; ++press) w->cmdNew_Click();
        ASSERT_EQ(w->model().mode(), DocMode::Browse) << p.messages().join('\n').toStdString();
        // The query names no document, so it relies on the line table holding no other batch.
        EXPECT_EQ(g_db->scalar(QString("SELECT 货号 FROM %1").arg(w->config().lineTable)).toString(), "AB-12");
        EXPECT_EQ(g.textMatrix(1, col), "AB-12");
    }
}
