// A line written by a pick dialog keeps the figures behind its rounded
// prices, so that the grid's unit chooser converts those and comes back to
// the prices it started from, in every window with a unit chooser. Keys go
// to the dialogs, the batch chooser and the grid as an operator types them.
//
// Goods 1106, 瓶 of 100 片; catalogue 进价 0.012 per 片 (0.012 / 1.200);
// batch B1 in warehouse 01 holds 进价 0.012346 and 售价 0.0199 per 片.
// The line is picked in 片 at the batch's 进价 (or 0.012346 typed where no
// batch is chosen) and at a typed 售价 of 0.0217:
//   片: 0.012 / 0.022      瓶: 1.235 / 2.170   (1.2346 and 2.17)
// not 1.200 / 2.200 from the rounded 片 figures, nor the catalogue's 1.200.
// The 0.012 shown for the batch's 进价 is also what the catalogue rounds to:
// the look-up on the way through the code cell keeps the batch's figure.
// Saved as 2 瓶: 2.47 / 4.34 / 1.87; a receipt's new stock row keeps
// 0.01235 / 0.0217 per 片, the transfer's the moved batch's 0.012346 / 0.0199.
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHcgjh.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdpd.h"
#include "picking/fAddToGrdrk.h"
#include "tests/documents/AllDocsFixture.h"
#include "tests/documents/DocWindowArea.h"
#include "tests/documents/GridKeys.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTreeWidget>
#include <map>
#include <set>

using namespace jxc;
using namespace jxc::test;

namespace {

// A window, how it is opened and filled, and what its pick dialog is asked.
struct Window {
    const char* name;
    std::function<DocWindow*(QMdiArea*)> open;
    QVariantMap boxes;
    QString party;
    QString chooserQty;  // typed in the batch chooser ("" no chooser)
    // The dialog's boxes (by objectName) typed into when the Enter sequence stops there.
    std::map<QString, QString> typed;
};

std::vector<Window> windows() {
    const std::map<QString, QString> salePrice = {{"txtChuKuJia", "0.0217"}};
    const std::map<QString, QString> bothPrices = {{"txtRuKuJia", "0.012346"}, {"txtChuKuJia", "0.0217"}};
    auto plan = bothPrices;
    plan["txtValue"] = "2";
    auto receipt = bothPrices;
    receipt.insert({{"txtNum", "2"}, {"txtPiHao", "R1"}});
    return {
        {"loss", [](QMdiArea* a) { return fCHypsh::open(a); }, {}, {}, "2", salePrice},
        {"requisition", [](QMdiArea* a) { return fCHypql::open(a); }, {}, {}, "2", salePrice},
        {"return", [](QMdiArea* a) { return fCHkctz::open(a); }, {{"cboLeiXing", kReturnToSupplier}}, "供应商甲", "2",
         salePrice},
        {"transfer", [](QMdiArea* a) { return fCHkctb::open(a); }, {{"cboMuBiao", "02"}}, {}, "2", salePrice},
        {"plan", [](QMdiArea* a) { return fCHcgjh::open(a); }, {}, {}, {}, plan},
        {"receipt", [](QMdiArea* a) { return fCHyprk::open(a); }, {}, "供应商甲", {}, receipt},
        // Counted last: 5 片 of B1 counted.
        {"stocktake", [](QMdiArea* a) { return fCHkcpd::open(a); }, {}, {}, "5", {}},
    };
}

class PickedUnitPriceTest : public AllDocsFixture {
protected:
    void SetUp() override {
        AllDocsFixture::SetUp();
        installPickDialogs([this] { return &mainWindow; });
        goods("1106", "维生素E", "瓶", "片", 100, 0.012, 0.08);
        addStock("01", "1106", "B1", 10000, {{"名称", "维生素E"}, {"单位", "片"}, {"进价", 0.012346}, {"售价", 0.0199}});
        // The batch chooser by keys: Enter on the batch, the quantity, Enter.
        fAddToGrdSel::testDriver = [this](fAddToGrdSel& s) {
            ++chooserRuns;
            QTest::keyClick(s.Lvw, Qt::Key_Return);
            QTest::keyClicks(s.txtKC, chooserQty);
            QTest::keyClick(s.txtKC, Qt::Key_Return);
        };
        area.resize(1024, 768);
        area.show();
    }
    void TearDown() override {
        fAddToGrdSel::testDriver = nullptr;
        closeDocWindows(area);
        delete fAddToGrd::instance();
        delete fAddToGrdrk::instance();
        hookShowPickDialog = nullptr;
        AllDocsFixture::TearDown();
    }

    // "+" in the code cell, the goods typed into the dialog, 片 chosen, then
    // Enter until the line is written, typing the window's figures where the
    // sequence stops; Esc closes the dialog.
    void pick(DocWindow& w, const Window& win) {
        w.grid()->setRow(1);
        w.grid()->setCol(1);
        ASSERT_TRUE(w.txtBianMa->isVisible());
        if (QString(win.name) == "plan") prompts.answerText("01");
        QTest::keyClick(w.txtBianMa, Qt::Key_Plus);
        PickCore* d = QString(win.name) == "receipt"     ? static_cast<PickCore*>(fAddToGrdrk::instance())
                      : QString(win.name) == "stocktake" ? static_cast<PickCore*>(fAddToGrdpd::instance())
                                                         : static_cast<PickCore*>(fAddToGrd::instance());
        ASSERT_TRUE(d && d->isVisible());
        d->activated();
        QTest::keyClicks(d->txtEnter, "1106");
        QTest::keyClick(d->txtEnter, Qt::Key_Return);  // the unit step; the search lists the goods
        if (d->cboDanWei->currentText() == "瓶") QTest::keyClick(d->cboDanWei, Qt::Key_Down);  // the stock-take's is 片
        ASSERT_EQ(d->cboDanWei->currentText(), "片");
        chooserQty = win.chooserQty;
        chooserRuns = 0;
        std::set<QString> done;
        for (int i = 0; i < 12 && w.grid()->textMatrix(1, 1).isEmpty(); ++i) {
            QWidget* at = d->focusBox();
            ASSERT_TRUE(at);
            const auto t = win.typed.find(at->objectName());
            if (t != win.typed.end() && done.insert(t->first).second) {
                static_cast<QLineEdit*>(at)->selectAll();
                QTest::keyClicks(at, t->second);
            }
            QTest::keyClick(at, Qt::Key_Return);
        }
        EXPECT_EQ(chooserRuns, win.chooserQty.isEmpty() ? 0 : 1);
        EXPECT_EQ(done.size(), win.typed.size());
        QTest::keyClick(d->focusBox(), Qt::Key_Escape);
        ASSERT_EQ(w.grid()->textMatrix(1, 1), "1106") << prompts.messages().join('\n').toStdString();
    }

    QWidget mainWindow;
    QMdiArea area;
    QString chooserQty;
    int chooserRuns = 0;
};

TEST_F(PickedUnitPriceTest, UnitChangesComeBackToThePickedPricesAndSaveTheShownOnes) {
    for (const Window& win : windows()) {
        const std::string name = win.name;
        SCOPED_TRACE(name);
        const bool receipt = name == "receipt", stocktake = name == "stocktake";
        DocWindow* w = win.open(&area);
        ASSERT_TRUE(w);
        w->activateWindow();
        w->cmdNew_Click();
        for (auto it = win.boxes.begin(); it != win.boxes.end(); ++it) w->model().setText(it.key(), it.value().toString());
        if (!win.party.isEmpty()) w->partyBox->setEditText(win.party);
        const DocConfig& cfg = w->config();
        pick(*w, win);
        if (HasFatalFailure()) return;

        // 进价 (and 售价; the receipt's 售价2 and 零售价 are the catalogue's 0.08).
        const auto prices = [&] {
            if (stocktake) return rowCells(*w, {cfg.colUnit, cfg.colInPrice});
            if (receipt) return rowCells(*w, {cfg.colUnit, cfg.colInPrice, cfg.colOutPrice, rk::OutPrice2, rk::Retail});
            return rowCells(*w, {cfg.colUnit, cfg.colInPrice, cfg.colOutPrice});
        };
        const auto figures = [&](const std::string& in, const std::string& out, const std::string& more) {
            return stocktake ? in : receipt ? in + "/" + out + "/" + more : in + "/" + out;
        };
        const std::string loose = figures("片/0.012", "0.022", "0.080/0.080");
        const std::string whole = figures("瓶/1.235", "2.170", "8.000/8.000");
        EXPECT_EQ(prices(), loose) << "picked";
        // From the code cell (its look-up runs again on the way) to the unit.
        EXPECT_TRUE(w->isEditing());
        w->grid()->setCol(2);
        w->grid()->setCol(1);
        ASSERT_TRUE(w->txtBianMa->isVisible());
        walkTo(*w, cfg.colUnit);
        ASSERT_TRUE(w->cboDanWei->isVisible());
        for (int round = 1; round <= 2; ++round) {
            QTest::keyClick(w->cboDanWei, Qt::Key_Up);
            EXPECT_EQ(prices(), whole) << "round " << round;
            QTest::keyClick(w->cboDanWei, Qt::Key_Down);
            EXPECT_EQ(prices(), loose) << "round " << round << ", back";
        }
        QTest::keyClick(w->cboDanWei, Qt::Key_Up);
        EXPECT_EQ(prices(), whole);

        // 确定 until stored; the receipt asks whether its prices become the catalogue's (否).
        if (receipt) prompts.answer(Answer::No).answer(Answer::No);
        const int before = prompts.count();
        for (int i = 0; i < 5 && w->model().mode() != DocMode::Browse; ++i) w->cmd[size_t(DocCommand::New)]->click();
        ASSERT_EQ(w->model().mode(), DocMode::Browse) << prompts.messages().join('\n').toStdString();
        EXPECT_EQ(prompts.count(), before + (receipt ? 2 : 0)) << prompts.messages().join('\n').toStdString();
        EXPECT_EQ(prompts.pending(), 0);
        const QString inField = cfg.columns[cfg.colInPrice].field;
        if (stocktake) {
            EXPECT_EQ(scalar("SELECT 单位||'/'||进价 FROM 盘点明细 WHERE 编号='1106'").toString(), "瓶/1.235");
            continue;
        }
        // 2 瓶 at 1.235 / 2.17: 2.47 / 4.34 / 1.87 shown; the receipt stores the exact products.
        EXPECT_EQ(totalLabels(*w), "2.47/4.34/1.87");
        const QString qtyField = cfg.columns[cfg.colQty].field;
        EXPECT_EQ(scalar(QString("SELECT 单位||'/'||%1||'/'||%2||'/'||售价 FROM %3 WHERE 编号='1106'")
                             .arg(qtyField, inField, cfg.lineTable))
                      .toString(),
                  "瓶/2.0/1.235/2.17");
        const QStringList made = receipt ? QStringList{"01", "R1"} : name == "transfer" ? QStringList{"02", "B1"} : QStringList{};
        if (!made.isEmpty()) {
            EXPECT_EQ(stockField(made[0], "1106", made[1]).toDouble(), 200);
            EXPECT_NEAR(stockField(made[0], "1106", made[1], "进价").toDouble(), receipt ? 0.01235 : 0.012346, 1e-15);
            EXPECT_NEAR(stockField(made[0], "1106", made[1], "售价").toDouble(), receipt ? 0.0217 : 0.0199, 1e-15);
        }
    }
    // Loss, requisition, return and transfer took 2 瓶 each; the count left 5 瓶.
    EXPECT_EQ(stock("01", "1106", "B1"), 500);
}

// A figure handed for a price that does not round to what the dialog wrote
// (a batch's 0.00045 per 片 is listed 0.0005 and written 0.001) is not kept:
// the unit chooser converts what the cell shows and comes back to it.
TEST_F(PickedUnitPriceTest, AFigureThatDoesNotRoundToTheCellIsNotKept) {
    BatchDocModel m(lossConfig());
    m.StartNew();
    DocGrid& g = m.grid();
    g.setRow(1);
    g.setTextMatrix(1, 4, "片");
    g.setTextMatrix(1, 6, "0.001");
    g.setTextMatrix(1, 7, "0.022");
    ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "1106"));
    m.keepExactPrice(1, 6, 0.00045);
    m.keepExactPrice(1, 7, 0.0217);
    for (int round = 1; round <= 2; ++round) {
        m.chooseUnit(1, "瓶");
        EXPECT_EQ(g.textMatrix(1, 6) + "/" + g.textMatrix(1, 7), "0.100/2.170") << round;
        m.chooseUnit(1, "片");
        EXPECT_EQ(g.textMatrix(1, 6) + "/" + g.textMatrix(1, 7), "0.001/0.022") << round;
    }
}

}  // namespace
