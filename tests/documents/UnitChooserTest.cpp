// The unit chooser of the document grids as a clerk reaches it by keys.
// Goods 1101 comes in 盒 of 24 粒 at 0.5 / 0.8 per 粒 (12 / 19.2 per 盒):
// choosing the other unit converts the line's prices, the amounts and totals
// follow, and the stored line, header, stock row and supplier amount carry
// the converted prices. The stock-take's edit shows the book stock its save
// reads and stores what the window showed at 确定, also after another copy
// booked on the batch between 修改 and 确定.
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHcgjh.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "tests/documents/AllDocsFixture.h"
#include "tests/documents/DocWindowArea.h"
#include "tests/documents/GridKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QtTest/QTest>

using namespace jxc;
using namespace jxc::test;

namespace {

const QVariantMap kStockPrices = {{"名称", "阿莫西林"}, {"单位", "粒"}, {"进价", 0.5}, {"售价", 0.7}, {"零售价", 0.8}};

class UnitChooserTest : public test::AllDocsFixture {
protected:
    void SetUp() override {
        AllDocsFixture::SetUp();
        area.resize(1024, 768);
        area.show();
    }
    void TearDown() override {
        test::closeDocWindows(area);
        AllDocsFixture::TearDown();
    }

    static std::string text(const QVariant& v) { return v.toString().toStdString(); }
    // 确定 (of 新增 or 修改) pressed until the document is stored; no message.
    void confirm(DocWindow& w, DocCommand c) {
        const int before = prompts.count();
        for (int i = 0; i < 5 && w.model().mode() != DocMode::Browse; ++i) w.cmd[size_t(c)]->click();
        ASSERT_EQ(w.model().mode(), DocMode::Browse) << prompts.messages().join('\n').toStdString();
        EXPECT_EQ(prompts.count(), before) << prompts.messages().join('\n').toStdString();
    }
    // Another copy of the program saves a loss of qty 粒 of batch A in 01.
    static void otherCopyLoses(const QString& qty) {
        QProcess p;
        p.start(QStringLiteral(JXC_DOC_WRITER), {g_db->path(), "loss", "01", "1101", "A", qty});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // A new stock-take in the window whose line 1 names batch `batch` of
    // qty 粒, typed by keys (code, then the 货号 cell).
    fCHkcpd* newCountOf(const QString& batch, double qty) {
        test::addStock("01", "1101", batch, qty, kStockPrices);
        fCHkcpd* w = fCHkcpd::open(&area);
        w->activateWindow();
        w->cmdNew_Click();
        lookUpCode(*w, "1101");
        walkTo(*w, pdcol::Batch);
        typeInCell(*w, batch);
        return w;
    }
    // Stock-take PD… of batch A (163 粒): counted 160 (−3) and saved; then
    // 144 粒 of it are sold, which leaves A at 16.
    fCHkcpd* storedCountOf160() {
        fCHkcpd* w = newCountOf("A", 163);
        walkTo(*w, pdcol::After);  // leaving the batch cell reads its book stock
        typeInCell(*w, "160");
        EXPECT_EQ(rowCells(*w, {pdcol::Unit, pdcol::Before, pdcol::After, pdcol::Diff, pdcol::InPrice, pdcol::Amount}),
                  "粒/163/160/-3/0.500/-1.50");
        confirm(*w, DocCommand::New);
        EXPECT_EQ(stock("01", "1101", "A"), 160);
        otherCopyLoses("144");
        EXPECT_EQ(stock("01", "1101", "A"), 16);
        return w;
    }
    std::string storedStockTake() {
        return text(scalar("SELECT l.盘点前库存数||'/'||l.盘点后库存数||'/'||l.盘点库存损益||'/'||l.盘点损益金额||' '||"
                      "h.盘点前货值||'/'||h.盘点后货值||'/'||h.损益合计 FROM 盘点明细 l JOIN 库存盘点 h ON h.单号 = l.单号"));
    }

    QMdiArea area;
};

}  // namespace

// Every grid with a unit chooser but the stock-take's, each line ending at
// 24.00 / 38.40 / 14.40: 2 盒 at 12 / 19.2 or 48 粒 at 0.5 / 0.8.
TEST_F(UnitChooserTest, PricesFollowTheChosenUnitIntoTheStoredDocument) {
    struct Case {
        const char* name;
        std::function<DocWindow*()> open;
        QVariantMap boxes;
        QString party;
        Qt::Key unitKey;        // Up: the whole unit 盒, Down: the loose unit 粒
        QString lookedUp;       // the unit and prices the look-up writes
        QString chosen;         // the same after the unit chooser
        QString qty;
        std::vector<std::pair<int, QString>> more;  // further cells typed after the quantity
        QString amounts;        // the line's amount cells
        QString storedLine;     // 单位/数量/进价/售价/进价合计/售价合计/进销差价
        QString stockRow;       // warehouse, batch: 数量/进价/售价 of the stock row ("" none)
        QString stockValues;
    } cases[] = {
        {"loss", [this] { return fCHypsh::open(&area); }, {}, {}, Qt::Key_Up, "粒/0.500/0.800", "盒/12.000/19.200",
         "2", {{11, "B1"}}, "24.00/38.40/14.40", "盒/2.0/12.0/19.2/24.0/38.4/14.4", "01 B1", "952.0/0.5/0.7"},
        // Each of the next two takes another 48 粒 of B1.
        {"requisition", [this] { return fCHypql::open(&area); }, {}, {}, Qt::Key_Up, "粒/0.500/0.800",
         "盒/12.000/19.200", "2", {{11, "B1"}}, "24.00/38.40/14.40", "盒/2.0/12.0/19.2/24.0/38.4/14.4", "01 B1",
         "904.0/0.5/0.7"},
        {"return", [this] { return fCHkctz::open(&area); }, {{"cboLeiXing", kReturnToSupplier}}, "供应商甲",
         Qt::Key_Up, "粒/0.500/0.800", "盒/12.000/19.200", "2", {{11, "B1"}}, "24.00/38.40/14.40",
         "盒/2.0/12.0/19.2/24.0/38.4/14.4", "01 B1", "856.0/0.5/0.7"},
        {"plan", [this] { return fCHcgjh::open(&area); }, {}, {}, Qt::Key_Down, "盒/12.000/19.200", "粒/0.500/0.800",
         "48", {}, "24.00/38.40/14.40", "粒/48.0/0.5/0.8/24.0/38.4/14.4", "", ""},
        // The target warehouse has no batch B2: its new row takes the source
        // batch's prices per 粒 (0.5 / 0.7), not the line's.
        {"transfer", [this] { return fCHkctb::open(&area); }, {{"cboMuBiao", "02"}}, {}, Qt::Key_Down,
         "盒/12.000/19.200", "粒/0.500/0.800", "48", {{11, "B2"}}, "24.00/38.40/14.40",
         "粒/48.0/0.5/0.8/24.0/38.4/14.4", "02 B2", "48.0/0.5/0.7"},
        // A new batch R1: its row per 粒, no price question, the supplier owes 24.
        {"receipt", [this] { return fCHyprk::open(&area); }, {}, "供应商甲", Qt::Key_Down, "盒/12.000/19.200",
         "粒/0.500/0.800", "48", {{rk::Batch, "R1"}, {rk::Expiry, "2027-12"}}, "24.00",
         "粒/48.0/0.5/0.8/24.0/38.4/14.4", "01 R1", "48.0/0.5/0.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = c.open();
        ASSERT_TRUE(w);
        w->activateWindow();
        w->cmdNew_Click();
        for (auto it = c.boxes.begin(); it != c.boxes.end(); ++it) w->model().setText(it.key(), it.value().toString());
        if (!c.party.isEmpty()) w->partyBox->setEditText(c.party);
        const DocConfig& cfg = w->config();
        const bool receipt = cfg.colUnit == rk::Unit;

        lookUpCode(*w, "1101");
        EXPECT_EQ(rowCells(*w, {cfg.colUnit, cfg.colInPrice, cfg.colOutPrice}), c.lookedUp.toStdString());
        walkTo(*w, cfg.colUnit);
        ASSERT_TRUE(w->cboDanWei->isVisible());
        QTest::keyClick(w->cboDanWei, c.unitKey);
        EXPECT_EQ(rowCells(*w, {cfg.colUnit, cfg.colInPrice, cfg.colOutPrice}), c.chosen.toStdString());
        if (receipt) {
            EXPECT_EQ(rowCells(*w, {rk::OutPrice2, rk::Retail}), "0.800/0.800");  // 19.2 per 盒 before
        }
        walkTo(*w, cfg.colQty);
        typeInCell(*w, c.qty);
        for (const auto& [col, text] : c.more) {
            walkTo(*w, col);
            typeInCell(*w, text);
        }
        EXPECT_EQ(receipt ? rowCells(*w, {rk::Amount}) : rowCells(*w, {8, 9, 10}), c.amounts.toStdString());
        EXPECT_EQ(totalLabels(*w), "24.00/38.40/14.40");

        confirm(*w, DocCommand::New);
        const QString qtyField = cfg.columns[cfg.colQty].field;
        EXPECT_EQ(text(scalar(QString("SELECT 单位||'/'||%1||'/'||进价||'/'||售价||'/'||进价合计||'/'||售价合计||'/'||"
                                      "进销差价 FROM %2")
                                  .arg(qtyField, cfg.lineTable))),
                  c.storedLine.toStdString());
        EXPECT_EQ(text(scalar(QString("SELECT %1||'/'||%2||'/'||%3 FROM %4")
                                  .arg(cfg.totalFields[0], cfg.totalFields[1], cfg.totalFields[2], cfg.headerTable))),
                  "24.0/38.4/14.4");
        if (!c.stockRow.isEmpty()) {
            const QStringList at = c.stockRow.split(' ');
            EXPECT_EQ(text(scalar("SELECT 数量||'/'||进价||'/'||售价 FROM FCKC WHERE 库房=? AND 编号='1101' AND 货号=?",
                                  {at[0], at[1]})),
                      c.stockValues.toStdString());
        }
        if (receipt) {
            EXPECT_EQ(text(scalar("SELECT 售价2||'/'||零售价 FROM FCKC WHERE 货号='R1'")), "0.8/0.8");
            EXPECT_EQ(payable("供应商甲"), 24);
            EXPECT_EQ(text(scalar("SELECT 进价||'/'||售价 FROM 货品名录 WHERE 编号='1101'")), "0.5/0.8");
        }
    }
    EXPECT_EQ(stock("01", "1101", "B2"), 952) << "the transfer's 48 粒 left the source";
}

// Batch P of 48 粒 counted in 盒: choosing 盒 gives 2 盒 at 12.000 (a count
// not typed yet follows); a count of 1 盒 loses 12.00, and the batch keeps 24 粒.
TEST_F(UnitChooserTest, StockTakeLineCountedInTheWholeUnit) {
    fCHkcpd* w = newCountOf("P", 48);
    QTest::keyClick(w->txtGuiGe, Qt::Key_Return);  // leaving the batch cell reads its book stock
    EXPECT_EQ(rowCells(*w, {pdcol::Unit, pdcol::Before, pdcol::After, pdcol::InPrice}), "粒/48/48/0.500");
    EXPECT_EQ(totalLabels(*w), "24.00/24.00/0.00") << "the totals follow the book stock read";
    w->grid()->setCol(pdcol::Unit);  // a click on the unit
    QTest::keyClick(w->cboDanWei, Qt::Key_Up);
    EXPECT_EQ(rowCells(*w, {pdcol::Unit, pdcol::Before, pdcol::After, pdcol::Diff, pdcol::InPrice, pdcol::Amount}),
              "盒/2/2/0/12.000/0.00");
    EXPECT_EQ(totalLabels(*w), "24.00/24.00/0.00");
    walkTo(*w, pdcol::After);
    typeInCell(*w, "1");
    EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::Amount}), "2/1/-1/-12.00");
    EXPECT_EQ(totalLabels(*w), "24.00/12.00/-12.00");

    confirm(*w, DocCommand::New);
    EXPECT_EQ(text(scalar("SELECT 单位||'/'||进价 FROM 盘点明细")), "盒/12.0");
    EXPECT_EQ(storedStockTake(), "2.0/1.0/-1.0/-12.0 24.0/12.0/-12.0");
    EXPECT_EQ(stock("01", "1101", "P"), 24);
}

// 修改 of the count of 160 after the batch fell to 16: the window shows the
// book stock the save reads, 16 + 3 = 19 (the sales are no loss), keeps it
// through 盒 and back to 粒, and 确定 stores exactly what it showed.
TEST_F(UnitChooserTest, StockTakeEditStoresWhatTheWindowShowed) {
    fCHkcpd* w = storedCountOf160();
    w->cmd[size_t(DocCommand::Edit)]->click();
    ASSERT_EQ(w->model().mode(), DocMode::Editing);
    EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::Amount}), "19/160/141/70.50");
    EXPECT_EQ(totalLabels(*w), "9.50/80.00/70.50");

    w->grid()->setRow(1);
    w->grid()->setCol(pdcol::Code);  // a click on the code, then Right
    walkTo(*w, pdcol::Unit);
    QTest::keyClick(w->cboDanWei, Qt::Key_Up);
    EXPECT_EQ(rowCells(*w, {pdcol::Unit, pdcol::After, pdcol::InPrice}), "盒/160/12.000");
    EXPECT_NEAR(Val(w->grid()->textMatrix(1, pdcol::Before)), 19.0 / 24, 1e-12);
    QTest::keyClick(w->cboDanWei, Qt::Key_Down);
    EXPECT_EQ(rowCells(*w, {pdcol::Unit, pdcol::Before, pdcol::After, pdcol::Diff, pdcol::InPrice, pdcol::Amount}),
              "粒/19/160/141/0.500/70.50");

    walkTo(*w, pdcol::After);
    typeInCell(*w, "20");
    EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::Amount}), "19/20/1/0.50");
    EXPECT_EQ(totalLabels(*w), "9.50/10.00/0.50");
    confirm(*w, DocCommand::Edit);
    EXPECT_EQ(storedStockTake(), "19.0/20.0/1.0/0.5 9.5/10.0/0.5");
    EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::Amount}), "19/20/1/0.50");
    EXPECT_EQ(stock("01", "1101", "A"), 20);
}

// A line added in 修改 (batch Q, 48 粒 at 0.5): its book stock joins the
// totals as soon as its batch is read, and 确定 stores the totals shown.
TEST_F(UnitChooserTest, StockTakeEditWithAnAddedLineTotalsItsBookStock) {
    fCHkcpd* w = storedCountOf160();
    test::addStock("01", "1101", "Q", 48, kStockPrices);
    w->cmd[size_t(DocCommand::Edit)]->click();
    EXPECT_EQ(totalLabels(*w), "9.50/80.00/70.50");
    lookUpCode(*w, "1101", 2);
    walkTo(*w, pdcol::Batch);
    typeInCell(*w, "Q");
    QTest::keyClick(w->txtGuiGe, Qt::Key_Return);  // leaving the batch cell reads its book stock
    EXPECT_EQ(w->grid()->textMatrix(2, pdcol::Before) + "/" + w->grid()->textMatrix(2, pdcol::After), "48/48");
    EXPECT_EQ(totalLabels(*w), "33.50/104.00/70.50");  // 9.50 + 24, 80 + 24
    confirm(*w, DocCommand::Edit);
    EXPECT_EQ(text(scalar("SELECT 盘点前货值||'/'||盘点后货值||'/'||损益合计 FROM 库存盘点")), "33.5/104.0/70.5");
    EXPECT_EQ(totalLabels(*w), "33.50/104.00/70.50");
}

// Another copy sells 6 more between 修改 and 确定: the first 确定 stores
// nothing, shows the book stock now read, 10 + 3 = 13, says so once and puts
// the operator back at the line's count; the next 确定 stores it.
TEST_F(UnitChooserTest, StockTakeEditAfterAnotherCopyBookedShowsTheNewFiguresFirst) {
    fCHkcpd* w = storedCountOf160();
    w->cmd[size_t(DocCommand::Edit)]->click();
    w->grid()->setRow(1);
    w->grid()->setCol(pdcol::Code);
    walkTo(*w, pdcol::After);
    typeInCell(*w, "20");
    EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::Amount}), "19/20/1/0.50");
    otherCopyLoses("6");
    EXPECT_EQ(stock("01", "1101", "A"), 10);

    const int before = prompts.count();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    w->cmd[size_t(DocCommand::Edit)]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->cmd[size_t(DocCommand::Edit)]);
    w->cmd[size_t(DocCommand::Edit)]->click();
    EXPECT_EQ(w->model().mode(), DocMode::Editing);
    ASSERT_EQ(prompts.count(), before + 1);
    EXPECT_EQ(prompts.last().text, fCHkcpdModel::kBookStockMoved.arg("1"));
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
    EXPECT_EQ(prompts.last().buttons, Buttons::OK);
    EXPECT_TRUE(prompts.last().text.contains("第1行")) << prompts.last().text.toStdString();
    EXPECT_EQ(storedStockTake(), "163.0/160.0/-3.0/-1.5 81.5/80.0/-1.5") << "nothing stored";
    EXPECT_EQ(stock("01", "1101", "A"), 10);
    EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::Amount}), "13/20/7/3.50");
    EXPECT_EQ(totalLabels(*w), "6.50/10.00/3.50");
    EXPECT_EQ(w->grid()->row(), 1);
    EXPECT_EQ(w->grid()->col(), pdcol::After);
    EXPECT_TRUE(w->txtMoney->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->txtMoney) << "the focus is back at the line's count";

    confirm(*w, DocCommand::Edit);
    EXPECT_EQ(storedStockTake(), "13.0/20.0/7.0/3.5 6.5/10.0/3.5");
    EXPECT_EQ(stock("01", "1101", "A"), 20);
}
