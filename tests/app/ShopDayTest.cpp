// A shop's day over a goods kept in 盒 of 24 粒 and a goods whose two units
// are one: a receipt in 盒, a wholesale sale in 盒, a retail sale in 粒, a
// transfer, a loss, a requisition, a return and a stock-take, each entered
// through its window and pick dialog as the operator does (offscreen); then
// two edits and two reversals. After every step the books are read as the
// shop reads them: the stock rows and their prices, the prices each dialog
// proposes, the document totals, the partners' 发生金额, the stock report's
// 库值, the data view's stock values, the stock value by category and the
// 销售表's cost and margin. Every figure is worked out by hand below; each
// line amount is a whole number of cents, so no rounding rule decides any.
#include "data/Globals.h"
#include "data/Hooks.h"
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/purchasing/fCHyprkModel.h"
#include "documents/sales/SaleLines.h"
#include "documents/sales/fCHSalePX.h"
#include "documents/warehouse/WarehouseStock.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "masterdata/DataNavigator.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdpd.h"
#include "picking/fAddToGrdrk.h"
#include "platform/Value.h"
#include "reports/ReportQueries.h"
#include "reports/StockReport.h"
#include "tests/documents/DocFixture.h"
#include "tests/support/BatchChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <map>

using namespace jxc;

namespace {

const QString kAmox = "1101";  // 阿莫西林胶囊: 盒 of 24 粒, catalogue 0.50 / 0.70 / 0.80 per 粒
const QString kSwab = "2101";  // 医用棉签: 包 and 包, 2.00 / 3.00 / 3.50
const QString kSupplier = "供应商甲", kShop = "甲商店", kWalkIn = "零售客户";

// What the shop's books show after a step.
struct Books {
    std::map<QString, double> stock;  // "库房/编号/货号" → 数量 in loose units
    double valueIn = 0, valueOut = 0;          // 库值(进), 库值(售) over all warehouses
    double drugsIn = 0, drugsOut = 0;          // stock value of category 1 药品
    double suppliesIn = 0, suppliesOut = 0;    // and of category 2 卫材
    double supplier = 0, shop = 0, walkIn = 0; // the partners' 发生金额
    QStringList sales;                         // 销售表: "单号 进价合计 售价合计 差价合计"
};

// The prices a dialog shows: the two boxes, or the receipt dialog's four.
using Prices = QStringList;

class ShopDayTest : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();  // warehouses 01 and 02, 供应商甲, category 1 药品, goods 1101 in 盒 of 24 粒
        g_db->execute("UPDATE 货品名录 SET 名称 = '阿莫西林胶囊', 售价 = 0.7, 售价2 = 0.7 WHERE 编号 = ?", {kAmox});
        DocFixture::goods(kSwab, "医用棉签", "包", "包", 1, 2.0, 3.0);
        g_db->execute("UPDATE 货品名录 SET 零售价 = 3.5 WHERE 编号 = ?", {kSwab});
        put("Prod_Dept", {{"编号", "2"}, {"名称", "卫材"}});
        put("Prod_Type", {{"Dept_No", "2"}, {"编号", "1"}, {"名称", "敷料"}});
        put("分销客户", {{"编号", "K01"}, {"名称", kShop}, {"发生金额", 0.0}});
        put("分销客户", {{"编号", "K02"}, {"名称", kWalkIn}, {"发生金额", 0.0}});
        g_rsKeHu = Recordset::openTable(g_db, "分销客户");
        g_rsKeHu->setIndex("名称");
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        installPickDialogs([this] { return &mainWindow; });
        area.resize(1024, 768);
        area.show();
    }
    void TearDown() override {
        fAddToGrdSel::testDriver = nullptr;
        unloadPickDialogs();
        area.closeAllSubWindows();
        hookShowPickDialog = nullptr;
        DocFixture::TearDown();
    }
    static void unloadPickDialogs() {
        delete fAddToGrdrk::instance();
        delete fAddToGrd::instance();
        delete fAddToGrdpd::instance();
    }

    // ---- Entering documents as the operator does

    static void press(DocWindow& w, DocCommand c) { w.cmd[size_t(c)]->click(); }

    // "+" typed in the code cell of the first empty line opens the window's pick dialog.
    static void plusInCodeCell(DocWindow& w) {
        DocGrid& g = *w.grid();
        int r = 1;
        while (r < g.rows() && !g.textMatrix(r, 1).isEmpty()) ++r;
        g.setRow(r);
        g.setCol(1);
        QTest::keyClick(w.txtBianMa, Qt::Key_Plus);
    }

    // The batch chooser takes `batch` with the quantity typed.
    void chooseBatch(const QString& batch, const QString& qty) {
        chooserRan = false;
        test::chooseBatch(batch, qty, [this](fAddToGrdSel&) { chooserRan = true; });
    }

    // Enter in the dialog until the line stands in the grid; returns the
    // purchase and sale price boxes as they were right after the batch choice.
    Prices enterUntilWritten(PickCore& d, DocGrid& g, int row) {
        Prices chosen;
        for (int i = 0; i < 8 && g.textMatrix(row, 1).isEmpty(); ++i) {
            d.keyEnter();
            if (chooserRan && chosen.isEmpty()) chosen = {d.txtRuKuJia->text(), d.txtChuKuJia->text()};
        }
        EXPECT_FALSE(g.textMatrix(row, 1).isEmpty()) << "no line written";
        return chosen;
    }

    // One line through a shared or stock-take pick dialog: goods, unit, batch
    // and quantity. Returns the reference prices shown for the goods, then the
    // prices the batch choice put in their place.
    Prices pickLine(DocWindow& w, PickCore& d, const QString& code, const QString& unit, const QString& batch,
                    const QString& qty) {
        d.activated();
        d.setInput(code);
        d.chooseUnit(d.cboDanWei->findText(unit));
        const Prices reference = {d.txtRuKuJia->text(), d.txtChuKuJia->text()};
        d.focusOn(d.cboDanWei, false);
        chooseBatch(batch, qty);
        DocGrid& g = *w.grid();
        return reference + enterUntilWritten(d, g, g.row());
    }

    // A line of the sales window through its pick dialog; prices as pickLine's.
    Prices pickSale(fCHSalePX& w, const QString& code, const QString& batch, const QString& qty) {
        fAddToGrdSale d(&w);
        setActiveDocument(&w);
        d.activated();
        d.setInput(code);
        const Prices reference = {d.txtRuKuJia->text(), d.txtChuKuJia->text()};
        d.focusOn(d.cboDanWei, false);
        chooseBatch(batch, qty);
        int r = 1;
        while (r < w.model.lines.rows() && w.model.lines.isFilled(r)) ++r;
        const Prices chosen = enterUntilWritten(d, w.model.lines.mfG(), r);
        d.keyEscape();
        return reference + chosen;
    }

    // 确定 until the document is stored (each press confirms one signature).
    static void saveNew(DocWindow& w) {
        for (int i = 0; i < 5 && w.model().mode() == DocMode::Adding; ++i) press(w, DocCommand::New);
        ASSERT_EQ(w.model().mode(), DocMode::Browse);
    }
    // The sale: 制单人, 发货人, 签收人 (and 交来 in retail mode) confirmed, then the save; no print.
    void saveSale(fCHSalePX& w, int confirmations) {
        w.model.lines.setRow(w.model.lines.rows() - 1);  // an empty line: 确定 goes to the checks
        for (int i = 0; i < confirmations; ++i) w.cmdNew->click();
        ASSERT_TRUE(w.model.bEdit);
        prompts.answer(Answer::No);  // 成功保存单据，打印销售单吗？
        w.cmdNew->click();
        ASSERT_FALSE(w.model.bEdit) << prompts.messages().join('\n').toStdString();
        EXPECT_EQ(prompts.lastText(), "成功保存单据，打印销售单吗？");
    }

    static QStringList totals(const QLabel* in, const QLabel* out, const QLabel* diff) {
        return {in->text(), out->text(), diff->text()};
    }
    static QStringList totals(const DocWindow& w) { return totals(w.lblRuKuSum, w.lblChuKuSum, w.lblMoney); }
    // The stored header's three totals, as the summaries list them.
    static QStringList storedTotals(const QString& table, const QString& number,
                                    const QStringList& fields = {"进价合计", "售价合计", "差价合计"}) {
        QStringList out;
        for (const QString& f : fields)
            out << Format(g_db->scalar(QString("SELECT %1 FROM %2 WHERE 单号 = ?")
                                           .arg(Database::quoteId(f), Database::quoteId(table)),
                                       {number})
                              .toDouble(),
                          "0.00");
        return out;
    }

    // ---- Reading the books

    static double owed(const QString& table, const QString& name) {
        return scalar(QString("SELECT 发生金额 FROM %1 WHERE 名称 = ?").arg(Database::quoteId(table)), {name}).toDouble();
    }

    void checkBooks(const Books& b) {
        // Stock rows: quantities, and prices per 单位 (the loose unit) whatever unit the lines were in.
        std::map<QString, double> stock;
        Statement st = g_db->prepare("SELECT 库房, 编号, 货号, 数量, 单位, 进价, 售价, 售价2, 零售价 FROM FCKC");
        while (st.next()) {
            const QString code = st.value(1).toString();
            const QString key = QStringList{st.value(0).toString(), code, st.value(2).toString()}.join('/');
            stock[key] = st.value(3).toDouble();
            SCOPED_TRACE(key.toStdString());
            const bool amox = code == kAmox;
            EXPECT_EQ(st.value(4).toString(), amox ? "粒" : "包");
            const double want[4] = {amox ? 0.5 : 2.0, amox ? 0.7 : 3.0, amox ? 0.7 : 3.0, amox ? 0.8 : 3.5};
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(st.value(5 + i).toDouble(), want[i], 1e-12) << i;
        }
        st.reset();
        EXPECT_EQ(stock, b.stock);

        const reports::StockConditions all{"所有库房", QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                                           QDateTime(QDate(2024, 12, 31), QTime(23, 59)), false};
        const auto fail = [](const std::exception& e) {
            ADD_FAILURE() << e.what();
            return false;
        };
        const auto table = reports::stockTable(*g_db, all, fail);
        ASSERT_TRUE(table.has_value());
        // Shown to three places; the hand figures are whole cents, so no rounding decides.
        EXPECT_EQ(table->footerValues.value("库值(进)").toString(), QString::number(b.valueIn, 'f', 3));
        EXPECT_EQ(table->footerValues.value("库值(售)").toString(), QString::number(b.valueOut, 'f', 3));

        const auto byCategory = reports::stockByCategory(*g_db, all, [](const QString&) { return true; }, fail);
        // The category figures print to the cent.
        const ReportCells& cells = byCategory.table.cells;
        const auto cents = [](double v) { return QString::number(v, 'f', 2); };
        ASSERT_EQ(cells.size(), 12u);  // two categories of six cells
        EXPECT_EQ(cells[1].text, "药品");
        EXPECT_EQ(cells[2].text, cents(b.drugsIn));
        EXPECT_EQ(cells[3].text, cents(b.drugsOut));
        EXPECT_EQ(cells[4].text, cents(b.drugsOut - b.drugsIn));
        EXPECT_EQ(cells[7].text, "卫材");
        EXPECT_EQ(cells[8].text, cents(b.suppliesIn));
        EXPECT_EQ(cells[9].text, cents(b.suppliesOut));
        EXPECT_NEAR(byCategory.table.footerValues.value("进价合计").toDouble(), b.valueIn, 1e-9);
        EXPECT_NEAR(byCategory.table.footerValues.value("售价合计").toDouble(), b.valueOut, 1e-9);

        // The data view's stock of each warehouse, with its 进价合计 and 售价合计 per row.
        double viewIn = 0, viewOut = 0;
        for (const QString kf : {"01", "02"}) {
            const reports::SqlQuery v = reports::warehouseStockQuery(kf);
            Statement sums = g_db->prepare("SELECT total(进价合计), total(售价合计) FROM (" + v.sql + ")");
            sums.bindAll(v.params);
            ASSERT_TRUE(sums.next());
            viewIn += sums.value(0).toDouble();
            viewOut += sums.value(1).toDouble();
        }
        EXPECT_NEAR(viewIn, b.valueIn, 1e-9);
        EXPECT_NEAR(viewOut, b.valueOut, 1e-9);

        EXPECT_NEAR(owed("供货单位", kSupplier), b.supplier, 1e-9);
        EXPECT_NEAR(owed("分销客户", kShop), b.shop, 1e-9);
        EXPECT_NEAR(owed("分销客户", kWalkIn), b.walkIn, 1e-9);

        // 销售表: the sales summary over every warehouse, as the summary dialog lists it.
        const auto q = reports::summaryQuery({7, "所有库房", {}, QDateTime(QDate(2024, 4, 5), QTime(0, 0)),
                                              QDateTime(QDate(2024, 4, 5), QTime(23, 59))});
        ASSERT_TRUE(q.has_value());
        Statement s = g_db->prepare("SELECT 单号, 进价合计, 售价合计, 差价合计 FROM (" + q->sql + ") ORDER BY 单号");
        s.bindAll(q->params);
        QStringList sales;
        while (s.next())
            sales << QStringList{s.value(0).toString(), Format(s.value(1).toDouble(), "0.00"),
                                 Format(s.value(2).toDouble(), "0.00"), Format(s.value(3).toDouble(), "0.00")}
                         .join(' ');
        s.reset();
        EXPECT_EQ(sales, b.sales);
    }

    QWidget mainWindow;
    QMdiArea area;
    bool chooserRan = false;
};

TEST_F(ShopDayTest, EveryDocumentOfTheDayKeepsStockPricesPartnersAndReportsRight) {
    Books books;

    // ---- 1. Receipt RK202404050 into 01 from 供应商甲: 10 盒 of batch A1, 20 包 of batch S1.
    {
        SCOPED_TRACE("receipt");
        fCHyprk* w = fCHyprk::open(&area);
        ASSERT_NE(w, nullptr);
        press(*w, DocCommand::New);
        w->cboGHS->setEditText(kSupplier);
        struct Line {
            QString code, qty, batch;
            Prices proposed;  // 进价, 售价, 售价2, 零售价 in the goods' whole unit
        } lines[] = {
            {kAmox, "10", "A1", {"12.000", "16.800", "16.800", "19.200"}},  // 0.50, 0.70, 0.70, 0.80 × 24
            {kSwab, "20", "S1", {"2.000", "3.000", "3.000", "3.500"}},      // × 1
        };
        int r = 1;
        for (const Line& l : lines) {
            plusInCodeCell(*w);
            fAddToGrdrk* d = fAddToGrdrk::instance();
            ASSERT_NE(d, nullptr);
            d->activated();
            d->setInput(l.code);
            EXPECT_EQ(Prices({d->txtRuKuJia->text(), d->txtChuKuJia->text(), d->txtChuKuJia2->text(),
                              d->txtLingShu->text()}),
                      l.proposed);
            d->txtNum->setText(l.qty);
            d->txtPiHao->setText(l.batch);
            d->focusOn(d->lstBeiXuan, false);
            for (int i = 0; i < 8 && w->grid()->textMatrix(r, rk::Code).isEmpty(); ++i) d->keyEnter();
            ASSERT_EQ(w->grid()->textMatrix(r, rk::Code), l.code);
            ++r;
        }
        // 进价 10 × 12.00 + 20 × 2.00 = 160.00; 售价 10 × 16.80 + 20 × 3.00 = 228.00; 差价 68.00.
        EXPECT_EQ(totals(*w), QStringList({"160.00", "228.00", "68.00"}));
        saveNew(*w);
        EXPECT_TRUE(prompts.messages().filter("已改变").isEmpty()) << "the catalogue prices were taken unchanged";
        EXPECT_EQ(storedTotals("入库资料", "RK202404050"), QStringList({"160.00", "228.00", "68.00"}));
    }
    // 10 盒 = 240 粒 at 0.50 / 0.70 per 粒 (not 12.00 / 16.80), 20 包 at 2.00 / 3.00.
    books.stock = {{"01/1101/A1", 240}, {"01/2101/S1", 20}};
    books.drugsIn = 120, books.drugsOut = 168;        // 240 × 0.50, 240 × 0.70
    books.suppliesIn = 40, books.suppliesOut = 60;    // 20 × 2.00, 20 × 3.00
    books.valueIn = 160, books.valueOut = 228;
    books.supplier = 160;
    checkBooks(books);

    // ---- 2. Wholesale sale XS202404050 from 01 to 甲商店: 2 盒 of A1, 5 包 of S1.
    fCHSalePX sale;
    sale.show();
    {
        SCOPED_TRACE("wholesale sale");
        sale.cmdNew->click();
        EXPECT_EQ(sale.txtDanHao->text(), "XS202404050");
        sale.cboKeHu->setEditText(kShop);
        // In 盒: catalogue reference 12.000 / 16.800; the batch's 0.50 / 0.70 per 粒 × 24.
        EXPECT_EQ(pickSale(sale, kAmox, "A1", "2"), Prices({"12.000", "16.800", "12.00", "16.80"}));
        EXPECT_EQ(pickSale(sale, kSwab, "S1", "5"), Prices({"2.000", "3.000", "2.00", "3.00"}));
        const SaleLines& l = sale.model.lines;
        EXPECT_EQ(l.cell(1, salecol::Price), "16.800");
        EXPECT_EQ(l.cell(1, salecol::Retail), "19.2");  // 0.80 × 24, the 零售价 per 盒
        EXPECT_EQ(l.cost(1, costcol::InPrice), "12");
        saveSale(sale, 3);
        // 售价 2 × 16.80 + 5 × 3.00 = 48.60; cost 2 × 12.00 + 5 × 2.00 = 34.00; margin 14.60.
        EXPECT_EQ(storedTotals("货品销售", "XS202404050"), QStringList({"34.00", "48.60", "14.60"}));
    }
    books.stock = {{"01/1101/A1", 192}, {"01/2101/S1", 15}};  // 240 − 2 × 24, 20 − 5
    books.drugsIn = 96, books.drugsOut = 134.4;               // 192 × 0.50, 192 × 0.70
    books.suppliesIn = 30, books.suppliesOut = 45;            // 15 × 2.00, 15 × 3.00
    books.valueIn = 126, books.valueOut = 179.4;
    books.shop = 48.6;
    books.sales = {"XS202404050 34.00 48.60 14.60"};
    checkBooks(books);

    // ---- 3. Retail sale XS202404051 from 01 to 零售客户: 10 粒 of A1 at the 零售价.
    {
        SCOPED_TRACE("retail sale");
        sale.cek->setChecked(true);
        sale.cmdNew->click();
        sale.cboKeHu->setEditText(kWalkIn);
        // In 粒: reference 0.500 / 0.700; the batch's 零售价 0.80 per 粒 (not 19.20).
        EXPECT_EQ(pickSale(sale, kAmox, "A1", "10"), Prices({"0.500", "0.700", "0.50", "0.80"}));
        EXPECT_EQ(sale.model.lines.cost(1, costcol::InPrice), "0.5");
        saveSale(sale, 4);
        // 10 × 0.80 = 8.00; cost 10 × 0.50 = 5.00; margin 3.00 (not cost 120.00, margin −112.00).
        EXPECT_EQ(storedTotals("货品销售", "XS202404051"), QStringList({"5.00", "8.00", "3.00"}));
    }
    books.stock["01/1101/A1"] = 182;
    books.drugsIn = 91, books.drugsOut = 127.4;  // 182 × 0.50, 182 × 0.70
    books.valueIn = 121, books.valueOut = 172.4;
    books.walkIn = 8;
    books.sales << "XS202404051 5.00 8.00 3.00";
    checkBooks(books);

    // ---- 4. Transfer DB202404050 from 01 to 02: 1 盒 of A1; 02 gets the batch.
    {
        SCOPED_TRACE("transfer");
        fCHkctb* w = fCHkctb::open(&area);
        ASSERT_NE(w, nullptr);
        press(*w, DocCommand::New);
        w->cboMuBiao->setEditText("02");
        plusInCodeCell(*w);
        ASSERT_NE(fAddToGrd::instance(), nullptr);
        EXPECT_EQ(pickLine(*w, *fAddToGrd::instance(), kAmox, "盒", "A1", "1"),
                  Prices({"12.000", "16.800", "12.00", "16.80"}));
        EXPECT_EQ(totals(*w), QStringList({"12.00", "16.80", "4.80"}));
        saveNew(*w);
        EXPECT_EQ(storedTotals("库存调拨", "DB202404050"), QStringList({"12.00", "16.80", "4.80"}));
    }
    // 24 粒 move; the new row in 02 holds 12.00 / 16.80 ÷ 24 and 01's 售价2 and 零售价.
    books.stock = {{"01/1101/A1", 158}, {"01/2101/S1", 15}, {"02/1101/A1", 24}};
    checkBooks(books);  // the values only move between warehouses

    // ---- 5. Loss SH202404050 in 01: 2 粒 of A1.
    {
        SCOPED_TRACE("loss");
        fCHypsh* w = fCHypsh::open(&area);
        ASSERT_NE(w, nullptr);
        press(*w, DocCommand::New);
        plusInCodeCell(*w);
        EXPECT_EQ(pickLine(*w, *fAddToGrd::instance(), kAmox, "粒", "A1", "2"),
                  Prices({"0.500", "0.700", "0.50", "0.70"}));
        // 2 × 0.50 = 1.00, 2 × 0.70 = 1.40 (not 24.00).
        EXPECT_EQ(totals(*w), QStringList({"1.00", "1.40", "0.40"}));
        saveNew(*w);
        EXPECT_EQ(storedTotals("库存损耗", "SH202404050"), QStringList({"1.00", "1.40", "0.40"}));
    }
    books.stock["01/1101/A1"] = 156;
    books.drugsIn = 90, books.drugsOut = 126;  // (156 + 24) × 0.50, × 0.70
    books.valueIn = 120, books.valueOut = 171;
    checkBooks(books);

    // ---- 6. Requisition QL202404050 from 01: 1 盒 of A1 and 3 包 of S1.
    {
        SCOPED_TRACE("requisition");
        fCHypql* w = fCHypql::open(&area);
        ASSERT_NE(w, nullptr);
        press(*w, DocCommand::New);
        plusInCodeCell(*w);
        EXPECT_EQ(pickLine(*w, *fAddToGrd::instance(), kAmox, "盒", "A1", "1"),
                  Prices({"12.000", "16.800", "12.00", "16.80"}));
        plusInCodeCell(*w);
        EXPECT_EQ(pickLine(*w, *fAddToGrd::instance(), kSwab, "包", "S1", "3"),
                  Prices({"2.000", "3.000", "2.00", "3.00"}));
        // 12.00 + 3 × 2.00 = 18.00; 16.80 + 3 × 3.00 = 25.80.
        EXPECT_EQ(totals(*w), QStringList({"18.00", "25.80", "7.80"}));
        saveNew(*w);
    }
    books.stock["01/1101/A1"] = 132, books.stock["01/2101/S1"] = 12;
    books.drugsIn = 78, books.drugsOut = 109.2;      // (132 + 24) × 0.50, × 0.70
    books.suppliesIn = 24, books.suppliesOut = 36;   // 12 × 2.00, 12 × 3.00
    books.valueIn = 102, books.valueOut = 145.2;
    checkBooks(books);

    // ---- 7. Return TH202404050 from 01 to 供应商甲 (入库退货): 1 盒 of A1.
    {
        SCOPED_TRACE("return");
        fCHkctz* w = fCHkctz::open(&area);
        ASSERT_NE(w, nullptr);
        press(*w, DocCommand::New);
        w->cboLeiXing->setCurrentIndex(w->cboLeiXing->findText(kReturnToSupplier));
        w->cboGYS->setEditText(kSupplier);
        plusInCodeCell(*w);
        EXPECT_EQ(pickLine(*w, *fAddToGrd::instance(), kAmox, "盒", "A1", "1"),
                  Prices({"12.000", "16.800", "12.00", "16.80"}));
        EXPECT_EQ(totals(*w), QStringList({"12.00", "16.80", "4.80"}));
        saveNew(*w);
    }
    books.stock["01/1101/A1"] = 108;
    books.drugsIn = 66, books.drugsOut = 92.4;  // (108 + 24) × 0.50, × 0.70
    books.valueIn = 90, books.valueOut = 128.4;
    checkBooks(books);  // a return moves no 发生金额

    // ---- 8. Stock-take PD202404050 of 01: A1 counted 106 粒 against 108 in the books.
    {
        SCOPED_TRACE("stock-take");
        fCHkcpd* w = fCHkcpd::open(&area);
        ASSERT_NE(w, nullptr);
        press(*w, DocCommand::New);
        plusInCodeCell(*w);
        fAddToGrdpd* d = fAddToGrdpd::instance();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(pickLine(*w, *d, kAmox, "粒", "A1", "106"), Prices({"0.500", "0.700", "0.50", "0.70"}));
        EXPECT_EQ(w->grid()->textMatrix(1, pdcol::Before), "108");
        // Book 108 × 0.50 = 54.00, counted 106 × 0.50 = 53.00, shortfall −1.00 (not −25.00).
        EXPECT_EQ(w->grid()->textMatrix(1, pdcol::Amount), "-1.00");
        EXPECT_EQ(totals(*w), QStringList({"54.00", "53.00", "-1.00"}));
        saveNew(*w);
        EXPECT_EQ(storedTotals("库存盘点", "PD202404050", {"盘点前货值", "盘点后货值", "损益合计"}),
                  QStringList({"54.00", "53.00", "-1.00"}));
    }
    books.stock["01/1101/A1"] = 106;
    books.drugsIn = 65, books.drugsOut = 91;  // (106 + 24) × 0.50, × 0.70
    books.valueIn = 89, books.valueOut = 127;
    checkBooks(books);

    // ---- Edits and reversals.
    unloadPickDialogs();
    // The wholesale sale edited: 3 盒 of A1 in place of 2.
    {
        SCOPED_TRACE("wholesale sale edited");
        sale.cek->setChecked(false);
        sale.Dta->cmdFirst->click();
        ASSERT_EQ(sale.txtDanHao->text(), "XS202404050");
        sale.cmdEdit->click();
        sale.model.lines.setCell(1, salecol::Qty, "3");
        sale.model.lines.setRow(sale.model.lines.rows() - 1);
        sale.cmdEdit->click();
        ASSERT_FALSE(sale.model.bEdit);
        // 3 × 16.80 + 15.00 = 65.40; cost 3 × 12.00 + 10.00 = 46.00; margin 19.40.
        EXPECT_EQ(storedTotals("货品销售", "XS202404050"), QStringList({"46.00", "65.40", "19.40"}));
    }
    books.stock["01/1101/A1"] = 82;           // 106 + 48 − 72
    books.drugsIn = 53, books.drugsOut = 74.2; // (82 + 24) × 0.50, × 0.70
    books.valueIn = 77, books.valueOut = 110.2;
    books.shop = 65.4;                         // 48.60 taken off, 65.40 added
    books.sales[0] = "XS202404050 46.00 65.40 19.40";
    checkBooks(books);

    // The retail sale reversed.
    {
        SCOPED_TRACE("retail sale reversed");
        // The edit stored the wholesale sale again, after the retail one.
        sale.Dta->cmdFirst->click();
        ASSERT_EQ(sale.txtDanHao->text(), "XS202404051");
        prompts.answer(Answer::Yes);
        sale.cmdChongXiao->click();
    }
    books.stock["01/1101/A1"] = 92;            // 10 粒 back
    books.drugsIn = 58, books.drugsOut = 81.2; // (92 + 24) × 0.50, × 0.70
    books.valueIn = 82, books.valueOut = 117.2;
    books.walkIn = 0;
    books.sales = {"XS202404050 46.00 65.40 19.40"};
    checkBooks(books);

    // The requisition edited: 1 包 of S1 in place of 3.
    {
        SCOPED_TRACE("requisition edited");
        fCHypql* w = fCHypql::open(&area);
        press(*w, DocCommand::Edit);
        w->grid()->setTextMatrix(2, 5, "1");
        press(*w, DocCommand::Edit);
        ASSERT_EQ(w->model().mode(), DocMode::Browse);
        // 12.00 + 2.00 = 14.00; 16.80 + 3.00 = 19.80.
        EXPECT_EQ(storedTotals("货品请领", "QL202404050"), QStringList({"14.00", "19.80", "5.80"}));
    }
    books.stock["01/2101/S1"] = 14;                 // 12 + 3 − 1
    books.suppliesIn = 28, books.suppliesOut = 42;  // 14 × 2.00, 14 × 3.00
    books.valueIn = 86, books.valueOut = 123.2;
    checkBooks(books);

    // The loss reversed.
    {
        SCOPED_TRACE("loss reversed");
        fCHypsh* w = fCHypsh::open(&area);
        prompts.answer(Answer::Yes);
        press(*w, DocCommand::ChongXiao);
        EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 库存损耗").toInt(), 0);
    }
    books.stock["01/1101/A1"] = 94;          // 2 粒 back
    books.drugsIn = 59, books.drugsOut = 82.6; // (94 + 24) × 0.50, × 0.70
    books.valueIn = 87, books.valueOut = 124.6;
    checkBooks(books);
}

}  // namespace
