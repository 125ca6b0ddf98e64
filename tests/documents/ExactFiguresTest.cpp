// Figures that add up: a quantity the stock could not keep as typed (more
// than six decimals once in the loose unit) is refused by the line check of
// every kind, so that after any mix of documents each stock row equals its
// documents converted by 整散比; the header's difference is the shown out
// total minus the shown in total, in the window, the stored header and the
// printed page.
#include "documents/issue/IssueWindows.h"
#include "printing/PainterSurface.h"
#include "tests/documents/AllDocsFixture.h"
#include "tests/support/PdfText.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>

using namespace jxc;
using namespace jxc::test;

namespace {

class ExactFiguresTest : public AllDocsFixture {
protected:
    // The unit and quantity columns of a kind's grid.
    static std::pair<int, int> unitAndQty(const QString& kind) {
        if (kind == "receipt") return {rk::Unit, rk::Qty};
        if (kind == "sale") return {salecol::Unit, salecol::Qty};
        if (kind == "stocktake") return {pdcol::Unit, pdcol::After};
        return {4, 5};
    }
    // A new document of the kind with one line of goods 1101 (盒 of 24 粒),
    // batch B1, in the unit and quantity given.
    std::unique_ptr<DocModel> oneLine(const QString& kind, const QString& unit, const QString& qty) {
        const DocKind k = AllDocsFixture::kind(kind);
        auto m = k.make();
        typeLine(*m, 1, k.goodLine);
        const auto [unitCol, qtyCol] = unitAndQty(kind);
        m->grid().setTextMatrix(1, unitCol, unit);
        m->grid().setTextMatrix(1, qtyCol, qty);
        return m;
    }
    // 确定 as the window runs it: the checks, then the save.
    bool confirm(DocModel& m, const QString& kind, bool replace = false) {
        return check(m, AllDocsFixture::kind(kind)) && m.SaveDoc(replace);
    }
};

}  // namespace

TEST_F(ExactFiguresTest, AQuantityTheStockCannotKeepIsRefusedByEveryLineCheck) {
    const QString quantity = "第 1 行的数量小数位数过多（折成散量单位后最多六位小数）!";
    struct Case {
        const char* kind;
        QString unit, qty, message;
    } cases[] = {
        {"receipt", "粒", "0.0000004", quantity},  // each of three such receipts left the stock as it was
        {"receipt", "盒", "0.0000001", quantity},  // 0.0000024 粒
        {"sale", "粒", "1.0000005", quantity},
        {"sale", "盒", "0.0416666", quantity},     // 0.9999984 粒
        {"plan", "粒", "0.0000004", quantity},
        {"return", "粒", "0.0000004", quantity},
        {"loss", "粒", "0.0000004", quantity},
        {"requisition", "盒", "0.0000001", quantity},
        {"transfer", "粒", "0.0000004", quantity},
        {"stocktake", "粒", "99999.9999999", "第 1 行的盘点后数量小数位数过多（折成散量单位后最多六位小数）!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString(c.kind) + " " + c.qty + c.unit).toStdString());
        auto m = oneLine(c.kind, c.unit, c.qty);
        const QByteArray before = fileBytes();
        prompts.clear();
        EXPECT_FALSE(confirm(*m, c.kind));
        ASSERT_FALSE(prompts.messages().isEmpty());
        EXPECT_EQ(prompts.messages().first(), c.message);
        EXPECT_EQ(m->grid().col(), unitAndQty(c.kind).second) << "the quantity cell is current";
        EXPECT_EQ(m->cell(1, unitAndQty(c.kind).second), c.qty) << "what was typed stays";
        EXPECT_EQ(fileBytes(), before);
    }
    // Six decimals in the loose unit pass, whatever the unit typed.
    for (const char* kind : {"receipt", "sale", "loss", "stocktake"})
        for (const auto& [unit, qty] : {std::pair{"粒", "0.000001"}, std::pair{"盒", "0.041667"}}) {
            SCOPED_TRACE((QString(kind) + " " + qty + unit).toStdString());
            auto m = oneLine(kind, unit, qty);
            EXPECT_TRUE(confirm(*m, kind)) << prompts.messages().join('\n').toStdString();
        }
}

// The six-decimal rule at every size the stock holds: three receipts of
// 10000000.0000004 粒 once moved the batch by exactly 10000000 each. A
// seventh decimal is refused in every kind, six are saved, and the batch then
// equals its documents to the last decimal.
TEST_F(ExactFiguresTest, ASeventhDecimalIsRefusedAtEverySize) {
    for (const DocKind& k : kinds())
        for (const char* qty : {"10000000.0000004", "4500000.0000004", "5000000.0000004", "0.0000004"}) {
            SCOPED_TRACE(std::string(k.name) + " " + qty);
            auto m = oneLine(k.name, "粒", qty);
            const QByteArray before = fileBytes();
            prompts.clear();
            EXPECT_FALSE(confirm(*m, k.name));
            ASSERT_FALSE(prompts.messages().isEmpty());
            EXPECT_EQ(prompts.messages().first(), QString(k.name) == "stocktake"
                                                      ? "第 1 行的盘点后数量小数位数过多（折成散量单位后最多六位小数）!"
                                                      : "第 1 行的数量小数位数过多（折成散量单位后最多六位小数）!");
            EXPECT_EQ(fileBytes(), before);
        }
    for (int i = 0; i < 3; ++i) {
        auto m = oneLine("receipt", "粒", "10000000.000001");
        EXPECT_TRUE(confirm(*m, "receipt")) << prompts.messages().join('\n').toStdString();
    }
    auto m = oneLine("loss", "粒", "0.000001");
    EXPECT_TRUE(confirm(*m, "loss")) << prompts.messages().join('\n').toStdString();
    // 1000 + 3 × 10000000.000001 − 0.000001, figured by hand.
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 30001000.000002);
    EXPECT_EQ(Format(stock("01", "1101", "B1"), QString()), "30001000.000002");
    const double documents = 1000 + scalar("SELECT sum(数量) FROM 入库货品 WHERE 货号 = 'B1'").toDouble() -
                             scalar("SELECT sum(损耗数量) FROM 损耗货品 WHERE 货号 = 'B1'").toDouble();
    EXPECT_DOUBLE_EQ(documents, 30001000.000002);
}

// Receipts, sales, a loss, a requisition, a return, a transfer and a
// stock-take in both units, then an edit and a void: after each the batch
// holds exactly what its documents say, figured by hand in 粒 (盒 = 24 粒).
TEST_F(ExactFiguresTest, EveryStockRowEqualsItsDocuments) {
    double main = 1000, branch = 0;  // batch B1 in 01 and in 02
    auto expectStock = [&](const char* after) {
        EXPECT_NEAR(stock("01", "1101", "B1"), main, 1e-9) << after;
        EXPECT_NEAR(stock("02", "1101", "B1"), branch, 1e-9) << after;
    };
    auto save = [&](const char* kind, const QString& unit, const QString& qty) {
        auto m = oneLine(kind, unit, qty);
        EXPECT_TRUE(confirm(*m, kind)) << kind << ": " << prompts.messages().join('\n').toStdString();
        return m;
    };
    save("receipt", "盒", "0.041667");
    main += 1.000008;
    expectStock("receipt in 盒");
    save("receipt", "粒", "3.000001");
    main += 3.000001;
    expectStock("receipt in 粒");
    auto sale = save("sale", "盒", "0.5");
    main -= 12;
    expectStock("sale");
    auto loss = save("loss", "盒", "0.125");
    main -= 3;
    expectStock("loss");
    save("requisition", "粒", "0.000001");
    main -= 0.000001;
    expectStock("requisition");
    save("return", "粒", "2.333333");
    main -= 2.333333;
    expectStock("return");
    save("transfer", "盒", "0.041667");
    main -= 1.000008, branch += 1.000008;
    expectStock("transfer");
    save("stocktake", "粒", "980.123456");
    main = 980.123456;
    expectStock("stock-take");

    // The sale edited to 0.25 盒: 12 粒 given back, 6 taken.
    ASSERT_TRUE(sale->ShowStored(sale->danHao()));
    sale->setMode(DocMode::Editing);
    sale->grid().setTextMatrix(1, salecol::Qty, "0.25");
    EXPECT_TRUE(confirm(*sale, "sale", true)) << prompts.messages().join('\n').toStdString();
    main += 6;
    expectStock("sale edited");
    ASSERT_TRUE(loss->ShowStored(loss->danHao()));
    ASSERT_TRUE(loss->Reverse());
    main += 3;
    expectStock("loss voided");
}

// A retail sale of 2.085 that cost 2.50: 售价合计 2.09, 进价合计 2.50, and
// 差价合计 2.09 − 2.50 = −0.41 (not −0.415 shown −0.42). Every kind alike;
// a line keeps its own amounts.
TEST_F(ExactFiguresTest, TheHeaderDifferenceIsTheShownTotalsDifference) {
    g_db->execute("UPDATE FCKC SET 数量 = 5 WHERE 库房 = '01' AND 货号 = 'B1'");
    for (const DocKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const QString kind = k.name;
        auto m = k.make();
        typeLine(*m, 1, k.goodLine);
        DocGrid& g = m->grid();
        if (kind == "receipt") {
            g.setTextMatrix(1, rk::Qty, "1");
            g.setTextMatrix(1, rk::InPrice, "2.5");
            g.setTextMatrix(1, rk::OutPrice, "2.085");
        } else if (kind == "sale") {
            auto& sale = static_cast<SaleModel&>(*m);
            g.setTextMatrix(1, salecol::Qty, "1");
            g.setTextMatrix(1, salecol::Price, "2.085");
            sale.lines.setCost(1, costcol::InPrice, "2.5");
        } else if (kind == "stocktake") {
            // book 5 粒 at 0.5 is 2.50; counted 4.17 粒 is 2.085
            g.setTextMatrix(1, pdcol::Before, "5");
            g.setTextMatrix(1, pdcol::After, "4.17");
            g.setTextMatrix(1, pdcol::InPrice, "0.5");
        } else {
            g.setTextMatrix(1, 5, "1");
            g.setTextMatrix(1, 6, "2.5");
            g.setTextMatrix(1, 7, "2.085");
        }
        ASSERT_TRUE(m->SaveDoc(false)) << prompts.messages().join('\n').toStdString();
        EXPECT_EQ(m->totalText(0), "2.50");
        EXPECT_EQ(m->totalText(1), "2.09");
        EXPECT_EQ(m->totalText(2), "-0.41");
        const auto& fields = m->config().totalFields;
        const QString sql = QString("SELECT %1, %2, %3 FROM %4 WHERE 单号 = ?")
                                .arg(Database::quoteId(fields[0]), Database::quoteId(fields[1]),
                                     Database::quoteId(fields[2]), Database::quoteId(m->config().headerTable));
        Statement st = g_db->prepare(sql);
        st.bind(1, m->danHao());
        ASSERT_TRUE(st.next());
        EXPECT_DOUBLE_EQ(st.value(0).toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(st.value(1).toDouble(), 2.09);
        EXPECT_DOUBLE_EQ(st.value(2).toDouble(), -0.41) << "the list shows the stored header";
        st.reset();
        if (kind == "receipt")
            EXPECT_DOUBLE_EQ(scalar("SELECT 进销差价 FROM 入库货品 WHERE 单号 = ?", {m->danHao()}).toDouble(), -0.415)
                << "the line keeps its own margin";
        // Shown again from the file, the header still adds up.
        ASSERT_TRUE(m->ShowStored(m->danHao()));
        if (kind != "transfer") EXPECT_EQ(m->totalText(2), "-0.41");
        g_db->execute("UPDATE FCKC SET 数量 = 5 WHERE 库房 = '01' AND 货号 = 'B1'");
    }
}

// The loss window shows and prints the difference its header stores.
TEST_F(ExactFiguresTest, TheLossWindowPrintsTheDifferenceItShows) {
    const DocKind k = kind("loss");
    auto saver = k.make();
    typeLine(*saver, 1, k.goodLine);
    saver->grid().setTextMatrix(1, 5, "1");
    saver->grid().setTextMatrix(1, 6, "2.5");
    saver->grid().setTextMatrix(1, 7, "2.085");
    ASSERT_TRUE(saver->SaveDoc(false)) << prompts.messages().join('\n').toStdString();
    prompts.clear();

    QPrinter pdf{QPrinter::HighResolution};
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.file("loss.pdf"));
    setCurrentPrinterSource([&pdf] { return &pdf; });
    {
        fCHypsh w;
        w.Form_Load();
        EXPECT_EQ(w.lblRuKuSum->text(), "2.50");
        EXPECT_EQ(w.lblChuKuSum->text(), "2.09");
        EXPECT_EQ(w.lblMoney->text(), "-0.41");
        w.cmd[size_t(DocCommand::Print)]->click();
        EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
    }
    setCurrentPrinterSource({});
    const QString text = test::pdfText(pdf.outputFileName());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    EXPECT_TRUE(text.contains("-0.41")) << text.toStdString();
    EXPECT_FALSE(text.contains("-0.42")) << text.toStdString();
}
