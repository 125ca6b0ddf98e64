#include "tools/bench/SaleBench.h"

#include "data/Globals.h"
#include "documents/sales/SaleModel.h"
#include "platform/Database.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace jxc::bench {

namespace {

constexpr int kLines = 10;
constexpr int kSalesPerRound = 20;

using Batch = StockBatch;

// Ten batches of one warehouse at their own prices, and a customer.
std::vector<Batch> pickBatches(QString& customer) {
    customer = firstPartyName(g_db->handle(), QStringLiteral("分销客户"));
    return busiestWarehouseBatches(g_db->handle(), kLines, PricesOf::Batch);
}

// A data file without customers gets one inside each side's outer
// transaction, so that both sides post to a customer row (a missing customer
// adds a notice to the routine's side: no common case to time).
void addCustomer(const QString& customer) {
    g_db->execute(QStringLiteral("INSERT OR IGNORE INTO \"分销客户\" (\"编号\", \"名称\", \"发生金额\") VALUES ('BENCH', ?, 0)"),
                  {customer});
}

// A retail sale typed into a model, ready for 确定.
std::unique_ptr<SaleModel> typedSale(const std::vector<Batch>& batches, const QString& customer, const QString& number) {
    auto m = std::make_unique<SaleModel>();
    m->retail = true;
    m->setMode(DocMode::Adding);
    m->setRoleText(HeaderRole::Number, number);
    m->setRoleText(HeaderRole::Warehouse, batches[0].kf);
    m->setRoleText(HeaderRole::Party, customer);
    m->setDate(QDate(2026, 12, 17));
    SaleLines& l = m->lines;
    l.setRows(kLines + 2);
    for (int i = 0; i < kLines; ++i) {
        const Batch& b = batches[size_t(i)];
        const int r = i + 1;
        l.setCell(r, salecol::Code, b.code);
        l.setCell(r, salecol::Name, QStringLiteral("货品%1").arg(r));
        l.setCell(r, salecol::Unit, b.unit);
        l.setCell(r, salecol::Qty, QStringLiteral("2"));
        l.setCell(r, salecol::Price, Format(b.out, QStringLiteral("0.000")));
        l.setCell(r, salecol::Batch, b.batch);
        l.setCell(r, salecol::Expiry, QStringLiteral("2027-05-01"));
        l.setCost(r, costcol::InPrice, plainNumber(b.in));
    }
    m->iRows = kLines;
    return m;
}

// The same writes by hand, statements prepared once: the header, each line
// row, the line's unit conversion read and its stock update, the customer's
// amount and the counter, in one savepoint.
class SaleByHand {
public:
    SaleByHand()
        // The same fields the document model writes: every header box and
        // every line column (empty ones as empty texts).
        : head_(h(), QStringLiteral("INSERT INTO \"货品销售\" (\"单号\", \"日期\", \"库房\", \"客户\", \"制单人\", "
                                    "\"发货人\", \"签收人\", \"备注\", \"行数\", \"进价合计\", \"售价合计\", "
                                    "\"差价合计\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          line_(h(), QStringLiteral("INSERT INTO \"销售货品\" (\"单号\", \"编号\", \"名称\", \"规格\", \"产地\", "
                                    "\"单位\", \"数量\", \"单价\", \"金额\", \"货号\", \"效期\", \"批文\", \"零售价\", "
                                    "\"生产企业\", \"分类\", \"包装规格\", \"进价\", \"进价合计\", \"进销差价\", "
                                    "\"售价合计\", \"Dindex\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?)")),
          unit_(h(), QStringLiteral("SELECT \"整量单位\", \"整散比\" FROM \"货品名录\" WHERE \"编号\" = ?")),
          stock_(h(), QStringLiteral("UPDATE \"FCKC\" SET \"数量\" = ifnull(\"数量\", 0) - ? "
                                     "WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?")),
          party_(h(), QStringLiteral("UPDATE \"分销客户\" SET \"发生金额\" = ifnull(\"发生金额\", 0) + ? WHERE \"名称\" = ?")),
          counter_(h(), QStringLiteral("UPDATE \"AutoNum\" SET \"货品销售\" = \"货品销售\" + 1")),
          begin_(h(), QStringLiteral("SAVEPOINT byhand")),
          release_(h(), QStringLiteral("RELEASE byhand")) {}

    void save(const std::vector<Batch>& batches, const QString& customer, const QString& number) {
        double in = 0, out = 0;
        for (const Batch& b : batches) in += 2 * b.in, out += 2 * std::round(b.out * 1000) / 1000;
        begin_.run();
        const QString none;
        head_.text(number).text(QStringLiteral("2026-12-17 00:00:00")).text(batches[0].kf).text(customer).text(none)
            .text(none).text(none).text(none).integer(kLines).number(in).number(out).number(out - in).run();
        for (int i = 0; i < kLines; ++i) {
            const Batch& b = batches[size_t(i)];
            const double price = std::round(b.out * 1000) / 1000;
            line_.text(number).text(b.code).text(QStringLiteral("货品%1").arg(i + 1)).text(none).text(none).text(b.unit)
                .number(2).number(price).number(2 * price).text(b.batch).text(QStringLiteral("2027-05-01 00:00:00"))
                .text(none).number(0).text(none).text(none).text(none).number(b.in).number(2 * b.in)
                .number(2 * price - 2 * b.in).number(2 * price).integer(i + 1).run();
            unit_.text(b.code);
            double q = 2;
            if (unit_.step() && unit_.columnText(0) == b.unit) q *= unit_.columnNumber(1);
            unit_.reset();
            stock_.number(q).text(b.kf).text(b.code).text(b.batch).run();
            // The routine fails a sale whose batch row is gone: the same check here.
            if (sqlite3_changes(h()) == 0) throw std::runtime_error("stock row missing");
        }
        party_.number(out).text(customer).run();
        counter_.run();
        release_.run();
    }

private:
    static sqlite3* h() { return g_db->handle(); }
    RawStatement head_, line_, unit_, stock_, party_, counter_, begin_, release_;
};

// What a side's round left: the stock of the batches sold and the customer's
// running amount, to compare the two sides' results.
double resultSum(const std::vector<Batch>& batches, const QString& customer) {
    RawStatement stock(g_db->handle(), QStringLiteral("SELECT ifnull(\"数量\", 0) FROM \"FCKC\" WHERE \"库房\" = ? "
                                                      "AND \"编号\" = ? AND \"货号\" = ?"));
    double sum = 0;
    for (const Batch& b : batches) {
        stock.text(b.kf).text(b.code).text(b.batch);
        if (stock.step()) sum += stock.columnNumber(0);
        stock.reset();
    }
    RawStatement party(g_db->handle(), QStringLiteral("SELECT ifnull(\"发生金额\", 0) FROM \"分销客户\" WHERE \"名称\" = ?"));
    party.text(customer);
    return sum + (party.step() ? party.columnNumber(0) : 0);
}

}  // namespace

ResultRow benchSaleSave(const BenchPlan& plan) {
    QString customer;
    const std::vector<Batch> batches = pickBatches(customer);
    const bool noCustomer = customer.isEmpty();
    if (noCustomer) customer = QStringLiteral("零售客户");
    int round = 0;
    double routineSum = 0, handSum = 0;
    std::vector<std::unique_ptr<SaleModel>> sales;
    auto numbers = [&](const char* side) {
        QStringList n;
        for (int i = 0; i < kSalesPerRound; ++i) n << QStringLiteral("B%1%2-%3").arg(side).arg(round).arg(i);
        return n;
    };
    // Each side runs inside an outer transaction that is rolled back, so the
    // file stays as it was; the saves' own transactions nest in it.
    Side routine{[&] {
                     ++round;
                     sales.clear();
                     for (const QString& n : numbers("R")) sales.push_back(typedSale(batches, customer, n));
                     g_db->beginTrans();
                     if (noCustomer) addCustomer(customer);
                 },
                 [&] {
                     for (auto& m : sales)
                         if (!m->SaveDoc(false)) throw std::runtime_error("the sale was not saved");
                 },
                 [&] {
                     routineSum = resultSum(batches, customer);
                     g_db->rollback();
                 }};
    SaleByHand hand;
    Side baseline{[&] {
                      ++round;
                      g_db->beginTrans();
                      if (noCustomer) addCustomer(customer);
                  },
                  [&] {
                      for (const QString& n : numbers("H")) hand.save(batches, customer, n);
                  },
                  [&] {
                      handSum = resultSum(batches, customer);
                      g_db->rollback();
                  }};
    ResultRow row = measure("SaleSave (retail, 10 lines)", QStringLiteral("%1 sales").arg(kSalesPerRound),
                            kSalesPerRound, plan.rounds, routine, baseline);
    row.check = std::abs(routineSum - handSum) < 1e-6
                    ? QStringLiteral("ok")
                    : QStringLiteral("stock and amount differ: %1 / %2").arg(routineSum).arg(handSum);
    return row;
}

}  // namespace jxc::bench
