// The unit chooser converts a line's exact prices, not their "0.000" texts,
// in every document grid that has one, typed by keys into the windows.
// Catalogue prices are per loose unit and do not fit three decimals:
//   1103 瓶 of 100 片 at 0.0123 / 0.0199: 片 0.012 / 0.020, 瓶 1.230 / 1.990
//   1104 盒 of 24 粒 at 0.001 / 0.0015:   粒 0.001 / 0.002, 盒 0.024 / 0.036
//   1105 盒 of 24 粒 at 0.0004 / 0.0004:  粒 0.000 / 0.000, 盒 0.010 / 0.010
// A unit shows what a look-up in it shows, after any number of changes; the
// line is saved as 2 whole units at the whole unit's shown prices.
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHcgjh.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "tests/documents/AllDocsFixture.h"
#include "tests/documents/DocWindowArea.h"
#include "tests/documents/GridKeys.h"

#include <QMdiArea>
#include <QPushButton>

using namespace jxc;
using namespace jxc::test;

namespace {

struct Goods {
    const char* code;
    const char* whole;       // unit/进价/售价 a look-up in the whole unit shows
    const char* loose;       // the same in the loose unit
    const char* amounts;     // 2 whole units: 进价合计/售价合计/进销差价 shown, and the three totals
    const char* storedLine;  // 单位/数量/进价/售价/进价合计/售价合计/进销差价 stored
    const char* receiptSums; // the receipt's stored amounts (the exact products)
    double stockIn, stockOut;  // a stock row a receipt line makes: prices per loose unit
    double looseQty;           // 2 whole units in loose units
};

const Goods kGoods[] = {
    {"1103", "瓶/1.230/1.990", "片/0.012/0.020", "2.46/3.98/1.52", "瓶/2.0/1.23/1.99/2.46/3.98/1.52", "2.46/3.98/1.52",
     0.0123, 0.0199, 200},
    // 2 × 0.024 = 0.048 and 2 × 0.036 = 0.072 show 0.05 and 0.07.
    {"1104", "盒/0.024/0.036", "粒/0.001/0.002", "0.05/0.07/0.02", "盒/2.0/0.024/0.036/0.05/0.07/0.02",
     "0.048/0.072/0.024", 0.001, 0.0015, 48},
    {"1105", "盒/0.010/0.010", "粒/0.000/0.000", "0.02/0.02/0.00", "盒/2.0/0.01/0.01/0.02/0.02/0.0", "0.02/0.02/0.0",
     0.01 / 24, 0.01 / 24, 48},
};

const Goods& goodsOf(const QString& code) {
    for (const Goods& g : kGoods)
        if (code == g.code) return g;
    return kGoods[0];
}

class ExactUnitPriceTest : public AllDocsFixture {
protected:
    void SetUp() override {
        AllDocsFixture::SetUp();
        goods("1103", "维生素B", "瓶", "片", 100, 0.0123, 0.0199);
        goods("1104", "甲硝唑", "盒", "粒", 24, 0.001, 0.0015);
        goods("1105", "叶酸", "盒", "粒", 24, 0.0004, 0.0004);
        for (const Goods& g : kGoods) {
            const QVariantMap row = {{"名称", "品"}, {"单位", "粒"}, {"进价", 0.5}, {"售价", 0.7}};
            addStock("01", g.code, "B1", 10000, row);
            addStock("01", g.code, "P", g.looseQty * 5, row);  // 10 whole units
        }
        area.resize(1024, 768);
        area.show();
    }
    void TearDown() override {
        closeDocWindows(area);
        AllDocsFixture::TearDown();
    }

    // 确定 (of 新增) pressed until the document is stored; no message.
    void confirm(DocWindow& w) {
        const int before = prompts.count();
        for (int i = 0; i < 5 && w.model().mode() != DocMode::Browse; ++i) w.cmd[size_t(DocCommand::New)]->click();
        ASSERT_EQ(w.model().mode(), DocMode::Browse) << prompts.messages().join('\n').toStdString();
        EXPECT_EQ(prompts.count(), before) << prompts.messages().join('\n').toStdString();
    }
    static std::string text(const QVariant& v) { return v.toString().toStdString(); }
    // From the code cell to the unit chooser; the other unit and back twice,
    // each showing what a look-up in it shows; then the whole unit.
    static void roundTrips(DocWindow& w, bool wholeLookUp, const Goods& g) {
        const DocConfig& cfg = w.config();
        const bool oneprice = cfg.colInPrice == cfg.colOutPrice;  // the stock-take's
        const auto shown = [&] {
            return oneprice ? rowCells(w, {cfg.colUnit, cfg.colInPrice})
                            : rowCells(w, {cfg.colUnit, cfg.colInPrice, cfg.colOutPrice});
        };
        const auto figures = [&](const char* f) {
            const QString t = QString::fromUtf8(f);
            return (oneprice ? t.section('/', 0, 1) : t).toStdString();
        };
        const char* first = wholeLookUp ? g.whole : g.loose;
        const char* other = wholeLookUp ? g.loose : g.whole;
        EXPECT_EQ(shown(), figures(first)) << "looked up";
        walkTo(w, cfg.colUnit);
        ASSERT_TRUE(w.cboDanWei->isVisible());
        const Qt::Key toOther = wholeLookUp ? Qt::Key_Down : Qt::Key_Up;
        const Qt::Key back = wholeLookUp ? Qt::Key_Up : Qt::Key_Down;
        for (int round = 1; round <= 2; ++round) {
            QTest::keyClick(w.cboDanWei, toOther);
            EXPECT_EQ(shown(), figures(other)) << "round " << round;
            QTest::keyClick(w.cboDanWei, back);
            EXPECT_EQ(shown(), figures(first)) << "round " << round << ", back";
        }
        QTest::keyClick(w.cboDanWei, Qt::Key_Up);
        EXPECT_EQ(shown(), figures(g.whole));
    }

    QMdiArea area;
};

// The seven windows with a unit chooser: how each is opened and filled.
struct Window {
    const char* name;
    std::function<DocWindow*(QMdiArea*)> open;
    QVariantMap boxes;
    QString party;
    bool wholeLookUp;                            // the look-up writes the whole unit
    std::vector<std::pair<int, QString>> more;  // cells typed after the quantity
};

std::vector<Window> windows() {
    return {
        {"loss", [](QMdiArea* a) { return fCHypsh::open(a); }, {}, {}, false, {{11, "B1"}}},
        {"requisition", [](QMdiArea* a) { return fCHypql::open(a); }, {}, {}, false, {{11, "B1"}}},
        {"return", [](QMdiArea* a) { return fCHkctz::open(a); }, {{"cboLeiXing", kReturnToSupplier}}, "供应商甲", false,
         {{11, "B1"}}},
        {"stocktake", [](QMdiArea* a) { return fCHkcpd::open(a); }, {}, {}, false, {}},
        {"plan", [](QMdiArea* a) { return fCHcgjh::open(a); }, {}, {}, true, {}},
        {"transfer", [](QMdiArea* a) { return fCHkctb::open(a); }, {{"cboMuBiao", "02"}}, {}, true, {{11, "B1"}}},
        {"receipt", [](QMdiArea* a) { return fCHyprk::open(a); }, {}, "供应商甲", true,
         {{rk::Batch, "R1"}, {rk::Expiry, "2027-12"}}},
    };
}

}  // namespace

// The round trips of the stock-take's grid are in the next test.
TEST_F(ExactUnitPriceTest, UnitChangesComeBackToTheLookedUpPricesAndSaveTheShownOnes) {
    for (const Window& win : windows()) {
        const std::string name = win.name;
        if (name == "stocktake") continue;
        const bool receipt = name == "receipt";
        for (const Goods& g : kGoods) {
            SCOPED_TRACE(name + " " + g.code);
            DocWindow* w = win.open(&area);
            ASSERT_TRUE(w);
            w->activateWindow();
            w->cmdNew_Click();
            for (auto it = win.boxes.begin(); it != win.boxes.end(); ++it)
                w->model().setText(it.key(), it.value().toString());
            if (!win.party.isEmpty()) w->partyBox->setEditText(win.party);
            const DocConfig& cfg = w->config();
            const auto shown = [&] { return rowCells(*w, {cfg.colUnit, cfg.colInPrice, cfg.colOutPrice}); };

            lookUpCode(*w, g.code);
            roundTrips(*w, win.wholeLookUp, g);
            if (receipt) {
                const QString out = QString::fromUtf8(g.whole).section('/', 2, 2);
                EXPECT_EQ(rowCells(*w, {rk::OutPrice2, rk::Retail}), (out + "/" + out).toStdString());
            }
            walkTo(*w, cfg.colQty);
            typeInCell(*w, "2");
            for (const auto& [col, t] : win.more) {
                walkTo(*w, col);
                typeInCell(*w, t);
            }
            EXPECT_EQ(shown(), g.whole);
            const QString sums = QString::fromUtf8(g.amounts);
            EXPECT_EQ(receipt ? rowCells(*w, {rk::Amount}) : rowCells(*w, {8, 9, 10}),
                      (receipt ? sums.section('/', 0, 0) : sums).toStdString());
            EXPECT_EQ(totalLabels(*w), g.amounts);

            confirm(*w);
            const QString qtyField = cfg.columns[cfg.colQty].field;
            QString line = QString::fromUtf8(g.storedLine);
            if (receipt) line = line.section('/', 0, 3) + "/" + g.receiptSums;
            EXPECT_EQ(text(scalar(QString("SELECT 单位||'/'||%1||'/'||进价||'/'||售价||'/'||进价合计||'/'||售价合计||'/'||"
                                          "进销差价 FROM %2 WHERE 编号=?")
                                      .arg(qtyField, cfg.lineTable),
                                  {g.code})),
                      line.toStdString());
            // The header stores the totals shown (a difference of 0 is stored 0.0).
            const QString header = sums.section('/', 0, 1) + "/" + QString::fromUtf8(g.storedLine).section('/', 6, 6);
            EXPECT_EQ(text(scalar(QString("SELECT %1||'/'||%2||'/'||%3 FROM %4 WHERE 单号=?")
                                      .arg(cfg.totalFields[0], cfg.totalFields[1], cfg.totalFields[2], cfg.headerTable),
                                  {w->model().danHao()})),
                      header.toStdString());
            // A stock row the receipt's line makes keeps the line's prices per
            // loose unit; one the transfer makes keeps the moved batch's own.
            const QStringList made = receipt              ? QStringList{"01", "R1"}
                                     : name == "transfer" ? QStringList{"02", "B1"}
                                                          : QStringList{};
            if (!made.isEmpty()) {
                EXPECT_EQ(stockField(made[0], g.code, made[1]).toDouble(), g.looseQty);
                EXPECT_NEAR(stockField(made[0], g.code, made[1], "进价").toDouble(), receipt ? g.stockIn : 0.5, 1e-15);
                EXPECT_NEAR(stockField(made[0], g.code, made[1], "售价").toDouble(), receipt ? g.stockOut : 0.7, 1e-15);
            }
        }
    }
    // Loss, requisition, return and transfer each took 2 whole units of B1.
    for (const Goods& g : kGoods) EXPECT_EQ(stock("01", g.code, "B1"), 10000 - 4 * g.looseQty) << g.code;
}

// The stock-take's grid: batch P (10 whole units) through the same unit
// changes, then counted as 2 at the whole unit's shown 进价: 盘点前货值 =
// 10 × 进价, 盘点后货值 = 2 × 进价.
TEST_F(ExactUnitPriceTest, StockTakeRoundTripsAndCountsAtTheShownPrice) {
    struct Case {
        const char* code;
        const char* figures;  // 盘点前/盘点后/损益/进价/损益金额 shown
        const char* totals;
        const char* stored;   // line: 单位/盘点前/盘点后/进价/损益金额, header: the three totals
    } cases[] = {
        {"1103", "10/2/-8/1.230/-9.84", "12.30/2.46/-9.84", "瓶/10.0/2.0/1.23/-9.84 12.3/2.46/-9.84"},
        // 8 × 0.024 = 0.192; 2 × 0.024 = 0.048 shows 0.05.
        {"1104", "10/2/-8/0.024/-0.19", "0.24/0.05/-0.19", "盒/10.0/2.0/0.024/-0.19 0.24/0.05/-0.19"},
        {"1105", "10/2/-8/0.010/-0.08", "0.10/0.02/-0.08", "盒/10.0/2.0/0.01/-0.08 0.1/0.02/-0.08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fCHkcpd* w = fCHkcpd::open(&area);
        w->activateWindow();
        w->cmdNew_Click();
        lookUpCode(*w, c.code);
        walkTo(*w, pdcol::Batch);
        typeInCell(*w, "P");
        roundTrips(*w, false, goodsOf(c.code));
        EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After}), "10/10") << "the count not typed yet follows";
        walkTo(*w, pdcol::After);
        typeInCell(*w, "2");
        EXPECT_EQ(rowCells(*w, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::InPrice, pdcol::Amount}), c.figures);
        EXPECT_EQ(totalLabels(*w), c.totals);
        confirm(*w);
        EXPECT_EQ(text(scalar("SELECT l.单位||'/'||l.盘点前库存数||'/'||l.盘点后库存数||'/'||l.进价||'/'||l.盘点损益金额||' '||"
                              "h.盘点前货值||'/'||h.盘点后货值||'/'||h.损益合计 FROM 盘点明细 l JOIN 库存盘点 h ON h.单号 = l.单号 "
                              "WHERE l.编号=?",
                              {c.code})),
                  c.stored);
        EXPECT_EQ(stock("01", c.code, "P"), c.code == std::string("1103") ? 200 : 48);
    }
}

// A price the operator types is the line's exact figure: 10 per 盒 shows
// 0.417 per 粒 and 10.000 per 盒 again, in every grid.
TEST_F(ExactUnitPriceTest, ATypedPriceComesBackThroughTheOtherUnit) {
    for (const Window& win : windows()) {
        SCOPED_TRACE(win.name);
        DocWindow* w = win.open(&area);
        ASSERT_TRUE(w);
        w->activateWindow();
        w->cmdNew_Click();
        const DocConfig& cfg = w->config();
        lookUpCode(*w, "1101");
        walkTo(*w, cfg.colUnit);
        QTest::keyClick(w->cboDanWei, Qt::Key_Up);  // 盒
        walkTo(*w, cfg.colInPrice);
        typeInCell(*w, "10");
        walkTo(*w, cfg.colUnit);
        QTest::keyClick(w->cboDanWei, Qt::Key_Down);
        EXPECT_EQ(rowCells(*w, {cfg.colUnit, cfg.colInPrice}), "粒/0.417");
        QTest::keyClick(w->cboDanWei, Qt::Key_Up);
        EXPECT_EQ(rowCells(*w, {cfg.colUnit, cfg.colInPrice}), "盒/10.000");
        w->model().setMode(DocMode::Browse);
    }
}

// A pick dialog writes a line's prices rounded, then looks the code up: a
// price still showing the catalogue's figure in the line's unit converts
// from the catalogue's exact figure; one the operator changed in the dialog
// converts from what it shows.
TEST_F(ExactUnitPriceTest, APickedLineConvertsFromTheCataloguePriceItShows) {
    BatchDocModel m(lossConfig());
    m.StartNew();
    DocGrid& g = m.grid();
    g.setRow(1);
    g.setTextMatrix(1, 4, "片");
    g.setTextMatrix(1, 6, "0.012");  // 0.0123 as the dialog shows it
    g.setTextMatrix(1, 7, "0.015");  // the operator's figure in the dialog
    ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "1103"));
    m.chooseUnit(1, "瓶");
    EXPECT_EQ(g.textMatrix(1, 6) + "/" + g.textMatrix(1, 7), "1.230/1.500");
    m.chooseUnit(1, "片");
    EXPECT_EQ(g.textMatrix(1, 6) + "/" + g.textMatrix(1, 7), "0.012/0.015");

    // A row inserted above (the row menu) takes the line's exact figures along.
    g.addItem(QString(), 1);
    m.SetFistColNum();
    m.chooseUnit(2, "瓶");
    EXPECT_EQ(g.textMatrix(2, 6) + "/" + g.textMatrix(2, 7), "1.230/1.500");
}
