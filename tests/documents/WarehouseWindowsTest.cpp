// The transfer and stock-take windows as the operator sees them: opened in an
// MDI area, rendered to PNG and compared with their layout tables, driven
// through their buttons for a whole new-save-reverse round, the stock-take's
// batch book stock through its editors, a list double-click locating a
// document, and stock-takes saved, edited and reversed while another copy of
// the program (doc_writer) books on the same batch.
#include "tests/documents/DocFixture.h"
#include "tests/support/StockRows.h"

#include "common/ListRegistry.h"
#include "documents/issue/BatchDocModel.h"
#include "documents/issue/IssueConfigs.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "masterdata/DataNavigator.h"
#include "picking/fAddToGrdpd.h"
#include "platform/Twips.h"
#include "printing/PainterSurface.h"
#include "printing/TblPrint.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace jxc;
using jxc::test::DocFixture;

namespace {

class WarehouseWindowsTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        test::addStock("01", "1101", "B1", 100);
        test::addStock("01", "1101", "B2", 4);
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        area.resize(1024, 768);
        area.show();
    }
    void TearDown() override {
        clearListTargets();
        area.closeAllSubWindows();
        if (fAddToGrdpd::instance()) delete fAddToGrdpd::instance();
        DocFixture::TearDown();
    }
    static QStringList enabled(DocWindow& w) {
        QStringList on;
        for (QPushButton* b : w.cmd)
            if (b->isEnabled()) on << b->objectName();
        return on;
    }
    static void press(DocWindow& w, DocCommand c) { w.cmd[size_t(c)]->click(); }

    // Renders the window (PNG into JXC_PNG_DIR when set, else the test folder)
    // and checks every control of its layout table against its place.
    void compare(DocWindow& w, const std::vector<DocLayoutItem>& table) {
        QApplication::processEvents();
        const QImage shot = w.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QString out = qEnvironmentVariable("JXC_PNG_DIR", dir.path());
        EXPECT_TRUE(shot.save(QDir(out).filePath(w.config().windowClass + ".png")));
        // The form scaling of the shared helpers: the MDI area the window is
        // maximised in against 800 × 600.
        const QSize shown = area.viewport()->size();
        const double fx = shown.width() / 800.0, fy = shown.height() / 600.0;
        for (const DocLayoutItem& p : table) {
            const QString name = QString::fromLatin1(p.name);
            SCOPED_TRACE(name.toStdString());
            QWidget* c = w.findChild<QWidget*>(name);
            ASSERT_NE(c, nullptr);
            const QRect want = rectFromTwips(p.left, p.top, p.width, p.height);
            const QRect got = c->geometry();
            EXPECT_NEAR(got.x(), want.x() * fx, 2);
            EXPECT_NEAR(got.y(), want.y() * fy, 2);
            EXPECT_NEAR(got.width(), want.width() * fx, 2);
            EXPECT_NEAR(got.height(), want.height() * fy, 2);
            EXPECT_TRUE(c->isVisible());
            if (p.labelWidth > 0) {
                const QLabel* l = w.labels.value(name);
                ASSERT_NE(l, nullptr);
                EXPECT_LT(l->geometry().right(), got.left());  // the label stands before its box
                EXPECT_EQ(l->text(), w.config().boxByControl(name)->label);
            }
            EXPECT_FALSE(c != w.mfG && c->geometry().intersects(w.mfG->geometry()));
        }
        for (QPushButton* b : w.cmd) EXPECT_FALSE(b->geometry().intersects(w.mfG->geometry()));
    }

    // The other computer: doc_writer saving one document on the file (its
    // number returned).
    QString otherComputer(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(JXC_DOC_WRITER), QStringList{g_db->path()} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Line r of the stock-take window through its editors: code, batch (Right
    // leaves the cell, which looks up the book stock), count.
    static void countLine(fCHkcpd& w, int r, const QString& batch, const QString& count) {
        DocGrid& g = *w.grid();
        g.setRow(r);
        g.setCol(pdcol::Code);
        QTest::keyClicks(w.txtBianMa, "1101");
        g.setCol(pdcol::Batch);
        QTest::keyClicks(w.txtGuiGe, batch);
        QTest::keyClick(w.txtGuiGe, Qt::Key_Right);
        g.setRow(r);
        g.setCol(pdcol::After);
        w.txtMoney->selectAll();
        QTest::keyClicks(w.txtMoney, count);
    }
    // A new transfer's target 02 and its line 1: 1101 looked up (盒, 12.000 /
    // 19.200 per box), 2 盒 of B1.
    static void fillTransferToB1(fCHkctb& w) {
        w.cboMuBiao->setEditText("02");
        DocGrid& g = *w.grid();
        g.setRow(1);
        ASSERT_TRUE(w.FindYaoPingZiLiao("编号", "1101"));
        g.setTextMatrix(1, tbcol::Qty, "2");
        g.setTextMatrix(1, tbcol::Batch, "B1");
    }
    // 确定 (新增 or 修改) pressed until the document is saved.
    static void confirm(DocWindow& w, DocCommand c) {
        for (int i = 0; i < 4 && w.model().mode() != DocMode::Browse; ++i) press(w, c);
        EXPECT_EQ(w.model().mode(), DocMode::Browse);
    }
    void reverse(DocWindow& w) {
        prompts.answer(Answer::Yes);
        press(w, DocCommand::ChongXiao);
    }
    // "盘点前/盘点后" of the stored line of B1 and the header's three values.
    QString storedCount(const QString& number) {
        return scalar("SELECT l.盘点前库存数||'/'||l.盘点后库存数||' '||h.盘点前货值||'/'||h.盘点后货值||'/'||h.损益合计 "
                      "FROM 盘点明细 l JOIN 库存盘点 h ON h.单号 = l.单号 WHERE l.单号 = ? AND l.货号 = 'B1'",
                      {number})
            .toString();
    }
    // Enters row r's batch cell and leaves it unchanged (End, Right).
    static void passThroughBatchCell(fCHkcpd& w, int r) {
        w.grid()->setRow(r);
        w.grid()->setCol(pdcol::Batch);
        ASSERT_TRUE(w.txtGuiGe->isVisible());
        QTest::keyClick(w.txtGuiGe, Qt::Key_End);
        QTest::keyClick(w.txtGuiGe, Qt::Key_Right);
    }
    fCHkcpd* countB1(const QString& count) {
        fCHkcpd* w = fCHkcpd::open(&area);
        w->activateWindow();
        press(*w, DocCommand::New);
        countLine(*w, 1, "B1", count);
        return w;
    }

    QMdiArea area;
};

}  // namespace

TEST_F(WarehouseWindowsTest, TransferWindowThroughItsButtons) {
    fCHkctb* w = fCHkctb::open(&area);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(fCHkctb::open(&area), w);  // one window
    EXPECT_EQ(w->windowTitle(), "库存调拨");
    EXPECT_EQ(w->lblTitle[2]->text(), " 库 存 调 拨 单 ");
    EXPECT_EQ(enabled(*w), QStringList({"cmdNew", "cmdAll"}));
    EXPECT_EQ(w->cmd[size_t(DocCommand::Find)]->toolTip(), "按一定的条件在所有调拔单资料中查找合条件的记录");
    EXPECT_EQ(w->cboMuBiao->count(), 2);
    EXPECT_EQ(w->cboMuBiao->itemText(1), "02—分库");
    EXPECT_EQ(w->mfG->item(0, 11)->text(), "货号");
    EXPECT_EQ(w->lblHint->text(), kWarehouseHint);
    compare(*w, fCHkctb::layoutTable());

    press(*w, DocCommand::New);
    EXPECT_EQ(w->txtDanHao->text(), "DB202404050");
    EXPECT_EQ(w->cboKF->currentText(), "01");
    EXPECT_TRUE(w->cboMuBiao->isEnabled());
    fillTransferToB1(*w);
    w->CeckMoney();
    EXPECT_EQ(w->lblMoney->text(), "14.40");
    for (int i = 0; i < 4; ++i) press(*w, DocCommand::New);  // three signatures, then the save
    EXPECT_EQ(w->model().mode(), DocMode::Browse);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 52);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B1"), 48);
    EXPECT_EQ(scalar("SELECT 接收人 FROM 库存调拨").toString(), "");
    EXPECT_FALSE(w->cmd[size_t(DocCommand::Delete)]->isEnabled());

    // 打印 in the standard layout (GeShi unset: layout 30) into a PDF file.
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file("transfer.pdf"));
        setCurrentPrinterSource([&pdf] { return &pdf; });
        press(*w, DocCommand::Print);
        finishPrinterOutput();
        setCurrentPrinterSource({});
        const QString text = test::pdfText(pdf.outputFileName());
        for (const char* t : {"调拔单号：", "DB202404050", "拔入库房：", "阿莫西林", "14.40"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    }

    prompts.answer(Answer::Yes);
    press(*w, DocCommand::ChongXiao);
    EXPECT_EQ(prompts.last().text, "冲销该单将使该单产生数据无效,是否冲销该单?DB202404050'");
    EXPECT_EQ(count("库存调拨"), 0);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 100);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B1"), 0);
}

// A price typed into the grid's number editor is the new target batch's
// price; the one left as looked up is the source batch's exact figure.
TEST_F(WarehouseWindowsTest, APriceTypedIntoTheTransferGridReachesTheNewTargetBatch) {
    g_db->execute("UPDATE FCKC SET 进价 = 0.4567, 售价 = 0.7321 WHERE 库房 = '01' AND 货号 = 'B1'");
    fCHkctb* w = fCHkctb::open(&area);
    w->activateWindow();
    press(*w, DocCommand::New);
    fillTransferToB1(*w);
    DocGrid& g = *w->grid();
    g.setCol(tbcol::OutPrice);
    ASSERT_TRUE(w->txtMoney->isVisible());
    w->txtMoney->selectAll();
    QTest::keyClicks(w->txtMoney, "18");
    EXPECT_EQ(g.textMatrix(1, tbcol::OutPrice), "18");
    confirm(*w, DocCommand::New);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B1"), 48);
    EXPECT_EQ(test::stockField("02", "1101", "B1", "进价").toDouble(), 0.4567);
    EXPECT_EQ(test::stockField("02", "1101", "B1", "售价").toDouble(), 18.0 / 24);
}

TEST_F(WarehouseWindowsTest, StockTakeWindowCountsABatchThroughItsEditors) {
    fCHkcpd* w = fCHkcpd::open(&area);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "库存盘点");
    EXPECT_EQ(w->labels.value("lblRuKuSum")->text(), "盘点前货值:");
    EXPECT_EQ(w->labels.value("lblMoney")->text(), "损益合计:");
    EXPECT_EQ(w->mfG->item(0, 5)->text(), "盘点前库存");
    compare(*w, fCHkcpd::layoutTable());

    w->activateWindow();
    press(*w, DocCommand::New);
    EXPECT_EQ(w->txtDanHao->text(), "PD202404050");
    DocGrid& g = *w->grid();
    g.setRow(1);
    g.setCol(pdcol::Code);
    ASSERT_TRUE(w->txtBianMa->isVisible());
    QTest::keyClicks(w->txtBianMa, "1101");
    EXPECT_EQ(g.textMatrix(1, pdcol::Unit), "粒");
    g.setCol(pdcol::Batch);  // the batch number: its own book stock
    ASSERT_TRUE(w->txtGuiGe->isVisible());
    QTest::keyClicks(w->txtGuiGe, "B2");
    QTest::keyClick(w->txtGuiGe, Qt::Key_Right);  // on to the next line
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), pdcol::Code);
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "4");
    EXPECT_EQ(g.textMatrix(1, pdcol::After), "4");
    g.setRow(1);
    g.setCol(pdcol::After);
    ASSERT_TRUE(w->txtMoney->isVisible());
    w->txtMoney->selectAll();
    QTest::keyClicks(w->txtMoney, "6");
    EXPECT_EQ(g.textMatrix(1, pdcol::Diff), "2");
    EXPECT_EQ(g.textMatrix(1, pdcol::Amount), "1.00");
    EXPECT_EQ(w->lblMoney->text(), "1.00");
    for (int i = 0; i < 4; ++i) press(*w, DocCommand::New);
    EXPECT_EQ(w->model().mode(), DocMode::Browse);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 6);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 100);
    EXPECT_EQ(scalar("SELECT 盘点行数||'/'||损益合计 FROM 库存盘点").toString(), "1/1.0");
}

TEST_F(WarehouseWindowsTest, ListDoubleClickLocatesTheDocument) {
    installWarehouseWindows([this] { return &area; });
    fCHkcpdModel m;
    m.StartNew();
    DocGrid& g = m.grid();
    g.setTextMatrix(1, pdcol::Code, "1101");
    g.setTextMatrix(1, pdcol::Name, "阿莫西林");
    g.setTextMatrix(1, pdcol::Unit, "粒");
    g.setTextMatrix(1, pdcol::Before, "100");
    g.setTextMatrix(1, pdcol::After, "90");
    g.setTextMatrix(1, pdcol::Batch, "B1");
    ASSERT_TRUE(m.SaveDoc(false));

    EXPECT_TRUE(openListTarget("库存盘点", kDocumentListHint, "PD202404050"));
    fCHkcpd* w = fCHkcpd::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtDanHao->text(), "PD202404050");
    EXPECT_EQ(w->grid()->textMatrix(1, pdcol::After), "90");
    prompts.clear();
    EXPECT_TRUE(openListTarget("库存盘点", kDocumentListHint, "PD999"));
    EXPECT_EQ(prompts.messages(), QStringList{"没有找到单号'PD999'"});
    EXPECT_TRUE(openListTarget("库存调拨", kDocumentListHint, "DB1"));
    EXPECT_NE(fCHkctb::instance(), nullptr);
}

// A stored line's 货号 cell entered and left while editing keeps its book
// stock: the edit stores 100 again and the reversal gives the −10 back.
TEST_F(WarehouseWindowsTest, EditingAStoredStockTakeThroughItsBatchCellKeepsItsBookStock) {
    fCHkcpd* w = countB1("90");
    confirm(*w, DocCommand::New);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 90);

    press(*w, DocCommand::Edit);
    DocGrid& g = *w->grid();
    passThroughBatchCell(*w, 1);
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "100");
    EXPECT_EQ(g.textMatrix(1, pdcol::Diff), "-10");
    confirm(*w, DocCommand::Edit);
    EXPECT_EQ(storedCount(w->txtDanHao->text()), "100.0/90.0 50.0/45.0/-5.0");
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 90);

    reverse(*w);
    EXPECT_EQ(count("库存盘点"), 0);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 100);
}

// The stored book stock goes with its line when a row above it is removed:
// entering the moved line's batch cell takes no new book stock (which would
// already hold this document's own count).
TEST_F(WarehouseWindowsTest, AStockTakeLineMovedUpKeepsItsStoredBookStock) {
    fCHkcpd* w = countB1("90");
    countLine(*w, 2, "B2", "3");
    confirm(*w, DocCommand::New);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 3);

    press(*w, DocCommand::Edit);
    DocGrid& g = *w->grid();
    g.removeItem(1);  // 移除行 of the B1 line, as the grid menu does it
    w->model().SetFistColNum();
    ASSERT_EQ(g.textMatrix(1, pdcol::Batch), "B2");
    passThroughBatchCell(*w, 1);
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "4");
    EXPECT_EQ(g.textMatrix(1, pdcol::Diff), "-1");
}

// A receipt of 24 after the count: an edit without change keeps the count
// (B1 = 90) and stores the book stock of that moment (124), which the window
// then shows; the reversal leaves what the receipt gives, 124.
TEST_F(WarehouseWindowsTest, StockTakeEditedAfterAReceiptStoresTheBookStockOfItsSave) {
    fCHkcpd* w = countB1("90");
    confirm(*w, DocCommand::New);
    fCHyprkModel rk;
    newReceipt(rk);
    line(rk, 1, "1101", "盒", "1", "12", "19.2", "B1");
    ASSERT_TRUE(rk.SaveDoc(false));
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 114);

    press(*w, DocCommand::Edit);
    confirm(*w, DocCommand::Edit);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 90);
    EXPECT_EQ(storedCount(w->txtDanHao->text()), "124.0/90.0 62.0/45.0/-17.0");
    EXPECT_EQ(w->grid()->textMatrix(1, pdcol::Before), "124");
    EXPECT_EQ(w->lblMoney->text(), "-17.00");

    reverse(*w);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 124);
}

// Another computer books a loss of 30 between the look-up (100) and the save
// (count 98): the stored book stock is 70, as the window shows after the
// save; an edit to 95 stores 70 again; the reversal leaves 70.
TEST_F(WarehouseWindowsTest, StockTakeSavedAfterAnotherComputersLossStoresTheStockAtItsSave) {
    fCHkcpd* w = countB1("98");
    EXPECT_EQ(w->grid()->textMatrix(1, pdcol::Before), "100");  // the preview
    otherComputer({"loss", "01", "1101", "B1", "30"});
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 70);
    confirm(*w, DocCommand::New);
    const QString number = w->txtDanHao->text();
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 98);
    EXPECT_EQ(storedCount(number), "70.0/98.0 35.0/49.0/14.0");
    EXPECT_EQ(w->grid()->textMatrix(1, pdcol::Before), "70");
    EXPECT_EQ(w->grid()->textMatrix(1, pdcol::Diff), "28");
    EXPECT_EQ(w->lblRuKuSum->text(), "35.00");
    EXPECT_EQ(w->lblMoney->text(), "14.00");

    press(*w, DocCommand::Edit);
    DocGrid& g = *w->grid();
    g.setRow(1);
    g.setCol(pdcol::After);
    w->txtMoney->selectAll();
    QTest::keyClicks(w->txtMoney, "95");
    confirm(*w, DocCommand::Edit);
    EXPECT_EQ(storedCount(number), "70.0/95.0 35.0/47.5/12.5");
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 95);

    reverse(*w);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 70);
}

// Two stock-takes of B1, the other computer's saved between this one's
// look-up and its save: each stores the stock it found, and reversing both,
// in either order, gives back exactly what each changed.
TEST_F(WarehouseWindowsTest, TwoStockTakesOfOneBatchFromTwoProcesses) {
    fCHkcpd* w = countB1("95");
    const QString other = otherComputer({"stocktake", "01", "1101", "B1", "80"});
    ASSERT_FALSE(other.isEmpty());
    EXPECT_EQ(storedCount(other), "100.0/80.0 150.0/120.0/-30.0");  // priced 1.5 by the writer
    confirm(*w, DocCommand::New);
    EXPECT_EQ(storedCount(w->txtDanHao->text()), "80.0/95.0 40.0/47.5/7.5");
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 95);

    reverse(*w);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 80);  // the other count stands
    fCHkcpdModel m;
    ASSERT_TRUE(m.ShowStored(other));
    ASSERT_TRUE(m.Reverse());
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 100);
}

// 0.1 粒 and 0.2 粒 received into batch R and 0.3 粒 lost leave R at exactly
// 0 (in doubles 5.55e-17): the stock-take's look-up writes "0" into 盘点前,
// its own check takes it, the save stores 0 and an unchanged edit saves
// again. A row an older version left at 5.55e-17 counts as 0 as well.
TEST_F(WarehouseWindowsTest, StockTakeOfABatchLeftAtZeroByDecimalsPassesItsOwnCheck) {
    for (const char* qty : {"0.1", "0.2"}) {
        fCHyprkModel rk;
        newReceipt(rk);
        line(rk, 1, "1101", "粒", qty, "0.5", "0.8", "R");
        ASSERT_TRUE(rk.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
    }
    EXPECT_EQ(stock("01", "1101", "R"), 0.3);
    BatchDocModel loss(lossConfig());
    loss.StartNew();
    for (const auto& [c, t] : std::vector<std::pair<int, QString>>{
             {1, "1101"}, {2, "阿莫西林"}, {4, "粒"}, {5, "0.3"}, {6, "0.5"}, {7, "0.8"}, {11, "R"}})
        loss.grid().setTextMatrix(1, c, t);
    ASSERT_TRUE(loss.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
    EXPECT_EQ(stock("01", "1101", "R"), 0.0);
    test::addStock("01", "1101", "O", 0.1 + 0.2 - 0.3);

    fCHkcpd* w = fCHkcpd::open(&area);
    w->activateWindow();
    press(*w, DocCommand::New);
    countLine(*w, 1, "R", "0");
    countLine(*w, 2, "O", "0");
    DocGrid& g = *w->grid();
    for (int r : {1, 2}) {
        EXPECT_EQ(g.textMatrix(r, pdcol::Before), "0");
        EXPECT_EQ(g.textMatrix(r, pdcol::Diff), "0");
        EXPECT_EQ(g.textMatrix(r, pdcol::Amount), "0.00");
    }
    prompts.clear();
    confirm(*w, DocCommand::New);
    EXPECT_EQ(prompts.messages(), QStringList()) << "no refusal of its own figures";
    EXPECT_EQ(stock("01", "1101", "R"), 0.0);
    EXPECT_EQ(stock("01", "1101", "O"), 0.0);
    EXPECT_EQ(scalar("SELECT group_concat(盘点前库存数, '/') FROM 盘点明细").toString(), "0.0/0.0");

    press(*w, DocCommand::Edit);
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "0");
    confirm(*w, DocCommand::Edit);
    EXPECT_EQ(prompts.messages(), QStringList());
    reverse(*w);
    EXPECT_EQ(count("库存盘点"), 0);
    EXPECT_EQ(stock("01", "1101", "R"), 0.0);
}
