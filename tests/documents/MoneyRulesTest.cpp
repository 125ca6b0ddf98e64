// Money and quantities a shop can trust: each line's product is rounded half
// to even to four decimals and summed exactly; the header and the partner's
// running amount take the total as the label shows it, and an edit or a
// reversal takes off exactly what was added. An amount beyond the money range
// fails the save naming the line and leaves the file as it was. A kept stored
// value follows its line; stock moves by the value the line stores, and the
// ledger refuses a change that is not a finite number.
#include "data/StockLedger.h"
#include "tests/documents/AllDocsFixture.h"

using namespace jxc;
using namespace jxc::test;

namespace {

struct Line {
    QString qty, price;
};

class MoneyRulesTest : public AllDocsFixture {
protected:
    // A receipt, sale or plan of the lines (the price is the one its partner
    // total is made of: the receipt's and the plan's 进价, the sale's 单价).
    std::unique_ptr<DocModel> document(const QString& kind, const std::vector<Line>& lines) {
        const DocKind k = AllDocsFixture::kind(kind);
        auto m = k.make();
        const int priceCol = kind == "sale" ? int(salecol::Price) : kind == "receipt" ? int(rk::InPrice) : 6;
        const int qtyCol = kind == "sale" ? int(salecol::Qty) : kind == "receipt" ? int(rk::Qty) : 5;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int r = int(i) + 1;
            typeLine(*m, r, k.goodLine);
            m->grid().setTextMatrix(r, qtyCol, lines[i].qty);
            m->grid().setTextMatrix(r, priceCol, lines[i].price);
            if (kind == "sale") static_cast<SaleModel&>(*m).lines.setCost(r, costcol::InPrice, "0.5");
        }
        return m;
    }
    static double supplier() { return payable("供应商甲"); }
    static double customer() { return scalar("SELECT 发生金额 FROM 分销客户 WHERE 名称='客户甲'").toDouble(); }
};

}  // namespace

TEST_F(MoneyRulesTest, HeadersAndPartnersTakeTheTotalAsShown) {
    struct Case {
        const char* kind;
        std::vector<Line> lines;
        QString shown;   // the partner's total label
        double amount;   // stored in the header and added to the partner
    } cases[] = {
        // 0.00245 → 0.0024 twice (half to even) = 0.0048 → 0.00
        {"receipt", {{"1", "0.00245"}, {"1", "0.00245"}}, "0.00", 0},
        {"sale", {{"1", "0.00245"}, {"1", "0.00245"}}, "0.00", 0},
        // 2.5 × 1.2345 = 3.08625 → 3.0862 → 3.09
        {"receipt", {{"2.5", "1.2345"}}, "3.09", 3.09},
        {"sale", {{"2.5", "1.2345"}}, "3.09", 3.09},
        // 3 × 0.125 = 0.375 → 0.38, received and sold alike
        {"receipt", {{"3", "0.125"}}, "0.38", 0.38},
        {"sale", {{"3", "0.125"}}, "0.38", 0.38},
        // three lines of 0.333: 0.999 shown 1.00
        {"plan", {{"1", "0.333"}, {"1", "0.333"}, {"1", "0.333"}}, "1.00", 1},
    };
    for (const Case& c : cases) {
        const QString kind = c.kind;
        SCOPED_TRACE((kind + " " + c.shown).toStdString());
        auto m = document(kind, c.lines);
        ASSERT_TRUE(m->SaveDoc(false)) << prompts.messages().join('\n').toStdString();
        const bool sale = kind == "sale";
        EXPECT_EQ(m->totalText(sale ? 1 : 0), c.shown);
        const QString field = sale ? "售价合计" : "进价合计";
        EXPECT_DOUBLE_EQ(scalar(QString("SELECT %1 FROM %2 WHERE 单号=?").arg(field, m->config().headerTable),
                                {m->danHao()})
                             .toDouble(),
                         c.amount);
        if (kind == "plan") continue;
        EXPECT_DOUBLE_EQ(sale ? customer() : supplier(), c.amount);
        ASSERT_TRUE(m->Reverse());
        EXPECT_EQ(sale ? customer() : supplier(), 0.0) << "a reversal takes off exactly what was added";
    }
}

TEST_F(MoneyRulesTest, AnEditTakesOffExactlyWhatWasAdded) {
    for (const char* kind : {"receipt", "sale"}) {
        SCOPED_TRACE(kind);
        auto m = document(kind, {{"3", "0.125"}});
        ASSERT_TRUE(m->SaveDoc(false));
        ASSERT_TRUE(m->ShowStored(m->danHao()));
        m->setMode(DocMode::Editing);
        m->grid().setTextMatrix(1, QString(kind) == "sale" ? int(salecol::Qty) : int(rk::Qty), "2.5");
        m->grid().setTextMatrix(1, QString(kind) == "sale" ? int(salecol::Price) : int(rk::InPrice), "1.2345");
        ASSERT_TRUE(m->SaveDoc(true));
        EXPECT_DOUBLE_EQ(QString(kind) == "sale" ? customer() : supplier(), 3.09);
        ASSERT_TRUE(m->Reverse());
        EXPECT_EQ(QString(kind) == "sale" ? customer() : supplier(), 0.0);
    }
}

TEST_F(MoneyRulesTest, AnAmountBeyondTheMoneyRangeFailsTheSaveAndLeavesTheFile) {
    const QString bound = "（金额的绝对值必须小于 922337203685477），单据不能保存!";
    struct Case {
        const char* kind;
        std::vector<Line> lines;
        QString message;
    } cases[] = {
        {"receipt", {{"100000000000", "100000"}}, "第 1 行的金额超出范围" + bound},
        {"sale", {{"100000000000", "100000"}}, "第 1 行的金额超出范围" + bound},
        // each line fits; their sum does not
        {"receipt", {{"99999999999", "5000"}, {"99999999999", "5000"}}, "合计金额超出范围" + bound},
        {"sale", {{"90000000000", "6000"}, {"90000000000", "6000"}}, "合计金额超出范围" + bound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto m = document(c.kind, c.lines);
        const QByteArray before = fileBytes();
        prompts.clear();
        EXPECT_FALSE(m->SaveDoc(false));
        EXPECT_EQ(prompts.messages(), QStringList(c.message));
        EXPECT_EQ(fileBytes(), before) << "the file is unchanged byte for byte";
        EXPECT_EQ(m->mode(), DocMode::Adding);
        EXPECT_EQ(m->cell(1, QString(c.kind) == "sale" ? int(salecol::Qty) : int(rk::Qty)), c.lines[0].qty);
    }
}

// A partner's running amount is stored as a double and read back through 15
// significant digits: below 10000000000000 every cent comes back. Documents
// and voids near that bound are counted to the cent, up to 9999999999999.99;
// one cent more is refused in Chinese, naming the partner and its running
// amount, and nothing is stored. So is a void past the negative bound, and
// every document on a running amount an older program stored beyond it.
TEST_F(MoneyRulesTest, APartnersRunningAmountIsCountedToTheCentUpToItsBound) {
    const QString bound = "计入本单后超出范围（金额的绝对值必须小于 10000000000000），";
    for (const char* kind : {"receipt", "sale"}) {
        SCOPED_TRACE(kind);
        const bool sale = QString(kind) == "sale";
        const QString partner = sale ? "客户'客户甲'" : "供货单位'供应商甲'";
        // As every window reads it back.
        auto running = [&] { return Format(sale ? customer() : supplier(), "0.00"); };
        auto setRunning = [&](double v) {
            g_db->execute(sale ? "UPDATE 分销客户 SET 发生金额 = ? WHERE 名称 = '客户甲'"
                               : "UPDATE 供货单位 SET 发生金额 = ? WHERE 名称 = '供应商甲'",
                          {v});
        };
        auto saved = [&](const QString& price) {
            auto m = document(kind, {{"1", price}});
            EXPECT_TRUE(m->SaveDoc(false)) << prompts.messages().join('\n').toStdString();
            return m;
        };
        setRunning(9999999999999.0);
        std::vector<std::unique_ptr<DocModel>> docs;
        for (const char* price : {"0.01", "0.07", "0.33", "0.29", "0.13"}) docs.push_back(saved(price));
        EXPECT_EQ(running(), "9999999999999.83");  // + 0.83
        for (int i : {1, 3}) {                      // 0.07 and 0.29 voided
            ASSERT_TRUE(docs[size_t(i)]->ShowStored(docs[size_t(i)]->danHao()));
            ASSERT_TRUE(docs[size_t(i)]->Reverse());
        }
        EXPECT_EQ(running(), "9999999999999.47");
        auto last = saved("0.52");
        EXPECT_EQ(running(), "9999999999999.99");  // the bound's last cent, counted exactly

        auto oneCentMore = document(kind, {{"1", "0.01"}});
        QByteArray before = fileBytes();
        prompts.clear();
        EXPECT_FALSE(oneCentMore->SaveDoc(false));
        EXPECT_EQ(prompts.lastText(), partner + "的发生金额 9999999999999.99 " + bound + "单据不能保存!");
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(oneCentMore->mode(), DocMode::Adding);

        // A void that takes 0.52 off a running amount of -9999999999999.48 (−10000000000000.00).
        setRunning(-9999999999999.48);
        ASSERT_TRUE(last->ShowStored(last->danHao()));
        before = fileBytes();
        prompts.clear();
        EXPECT_FALSE(last->Reverse());
        EXPECT_EQ(prompts.messages(), QStringList(partner + "的发生金额 -9999999999999.48 " + bound + "单据不能作废!"));
        EXPECT_EQ(fileBytes(), before);

        // Stored beyond the bound by an older program, where cents no longer
        // come back: even 1 × 0.01 is refused.
        setRunning(12300000000000.0);
        auto small = document(kind, {{"1", "0.01"}});
        prompts.clear();
        EXPECT_FALSE(small->SaveDoc(false));
        EXPECT_EQ(prompts.lastText(), partner + "的发生金额 12300000000000.00 " + bound + "单据不能保存!");
        setRunning(0);
        g_db->execute(QString("DELETE FROM %1").arg(Database::quoteId(last->config().headerTable)));
    }
}

// An edit past the bound is refused naming the running amount as stored, the
// figure the partner form shows, not what taking the old total off left.
TEST_F(MoneyRulesTest, AnEditPastTheBoundNamesTheStoredRunningAmount) {
    for (const char* kind : {"receipt", "sale"}) {
        SCOPED_TRACE(kind);
        const bool sale = QString(kind) == "sale";
        const QString partner = sale ? "客户'客户甲'" : "供货单位'供应商甲'";
        g_db->execute(sale ? "UPDATE 分销客户 SET 发生金额 = 9999999999999.47 WHERE 名称 = '客户甲'"
                           : "UPDATE 供货单位 SET 发生金额 = 9999999999999.47 WHERE 名称 = '供应商甲'");
        auto m = document(kind, {{"1", "0.33"}});
        ASSERT_TRUE(m->SaveDoc(false)) << prompts.messages().join('\n').toStdString();
        EXPECT_EQ(Format(sale ? customer() : supplier(), "0.00"), "9999999999999.80");
        // 9999999999999.80 − 0.33 + 0.53 = 10000000000000.00
        ASSERT_TRUE(m->ShowStored(m->danHao()));
        m->setMode(DocMode::Editing);
        m->grid().setTextMatrix(1, sale ? int(salecol::Price) : int(rk::InPrice), "0.53");
        const QByteArray before = fileBytes();
        prompts.clear();
        EXPECT_FALSE(m->SaveDoc(true));
        EXPECT_EQ(prompts.lastText(), partner + "的发生金额 9999999999999.80 "
                                          "计入本单后超出范围（金额的绝对值必须小于 10000000000000），单据不能保存!");
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(m->mode(), DocMode::Editing);
        g_db->execute(QString("DELETE FROM %1").arg(Database::quoteId(m->config().headerTable)));
        g_db->execute(sale ? "UPDATE 分销客户 SET 发生金额 = 0" : "UPDATE 供货单位 SET 发生金额 = 0");
    }
}

TEST_F(MoneyRulesTest, AKeptPriceFollowsItsLineWhenRowsMove) {
    // Two lines of one goods at 0.1231 and 0.1234, both shown 0.123.
    auto save = [&] {
        auto m = document("receipt", {{"1", "0.1231"}, {"1", "0.1234"}});
        m->grid().setTextMatrix(2, rk::Batch, "B2");
        EXPECT_TRUE(m->SaveDoc(false));
        EXPECT_TRUE(m->ShowStored(m->danHao()));
        EXPECT_EQ(m->cell(1, rk::InPrice), "0.123");
        EXPECT_EQ(m->cell(2, rk::InPrice), "0.123");
        m->setMode(DocMode::Editing);
        return m;
    };
    auto stored = [&](const QString& no) {
        QStringList out;
        Statement st = g_db->prepare("SELECT Dindex, 进价 FROM 入库货品 WHERE 单号=? ORDER BY Dindex");
        st.bind(1, no);
        while (st.next()) out << st.value(0).toString() + ":" + QString::number(st.value(1).toDouble());
        return out;
    };
    // 移除行 of the first line, as the grid menu does it.
    auto m = save();
    m->grid().removeItem(1);
    m->SetFistColNum();
    ASSERT_TRUE(m->SaveDoc(true));
    EXPECT_EQ(stored(m->danHao()), QStringList({"1:0.1234"}));
    // A row inserted before the first line.
    m = save();
    m->grid().addItem(QString(), 1);
    m->SetFistColNum();
    ASSERT_TRUE(m->SaveDoc(true));
    EXPECT_EQ(stored(m->danHao()), QStringList({"2:0.1231", "3:0.1234"}));
}

// A receipt line shown again keeps its stored price (12.3456 per 盒, shown
// 12.346); an edit that moves it to a new batch makes the batch from that
// price, per loose unit.
TEST_F(MoneyRulesTest, ABatchMadeByAnEditTakesThePriceTheLineKeeps) {
    auto m = document("receipt", {{"1", "12.3456"}});
    m->grid().setTextMatrix(1, rk::Unit, "盒");
    ASSERT_TRUE(m->SaveDoc(false));
    ASSERT_TRUE(m->ShowStored(m->danHao()));
    EXPECT_EQ(m->cell(1, rk::InPrice), "12.346");
    m->setMode(DocMode::Editing);
    m->grid().setTextMatrix(1, rk::Batch, "B9");
    ASSERT_TRUE(m->SaveDoc(true));
    EXPECT_NEAR(scalar("SELECT 进价 FROM FCKC WHERE 库房='01' AND 货号='B9'").toDouble() * 24, 12.3456, 1e-12);
}

TEST_F(MoneyRulesTest, StockMovesByTheQuantityTheShownLineStores) {
    // More digits than a cell shows (15): the line stores the full value, and
    // the stock moves by it, kept to six decimals at every change.
    const QString typed = "1.23456789012345678";
    auto editUnchanged = [&](DocModel& m) {
        ASSERT_TRUE(m.SaveDoc(false));
        ASSERT_TRUE(m.ShowStored(m.danHao()));
        m.setMode(DocMode::Editing);
        ASSERT_TRUE(m.SaveDoc(true));
    };
    struct Case {
        const char* kind;
        int qtyCol;
        double source, target;  // the stock afterwards: given back and taken again
    } cases[] = {{"transfer", tbcol::Qty, 998.765432, 1.234568},  // 1000 − q + q − q; 0 + q − q + q
                 {"stocktake", pdcol::After, 1.234568, 0}};       // the count set is the stored count
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const DocKind k = kind(c.kind);
        auto m = k.make();
        typeLine(*m, 1, k.goodLine);
        m->grid().setTextMatrix(1, c.qtyCol, typed);
        editUnchanged(*m);
        EXPECT_EQ(stock("01", "1101", "B1"), c.source);
        EXPECT_EQ(stock("02", "1101", "B1"), c.target);
        g_db->execute("UPDATE FCKC SET 数量 = CASE 库房 WHEN '01' THEN 1000 ELSE 0 END");
    }
}

TEST_F(MoneyRulesTest, TheLedgerRefusesAChangeThatIsNotFinite) {
    for (int mode : {kcmode::Add, kcmode::Subtract, kcmode::Set})
        for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
            try {
                UpdateKcOrThrow(mode, "01", "1101", "B1", bad);
                ADD_FAILURE() << "accepted " << bad;
            } catch (const StockError& e) {
                EXPECT_EQ(e.kind(), StockError::Kind::NotFinite);
            }
        }
    EXPECT_EQ(stock("01", "1101", "B1"), 1000);
}
