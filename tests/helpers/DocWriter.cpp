// Saves documents on a data file, for the tests of several writers on one
// file, of a writer killed in the middle of its saves and of a document saved
// by another copy of the program between two steps of a test:
//
//   doc_writer <data file> <documents> <seed> [mixed|voids]
//   doc_writer <data file> loss|stocktake <warehouse> <code> <batch> <loose quantity>
//
// The first form saves goods receipts: five lines of goods from the catalogue
// in their loose unit at the catalogue's prices, into warehouse "01" from
// "供应商甲". With "mixed" it also counts batches of "01" (stock-takes of one
// to three lines, some in the whole unit), edits and reverses stored
// stock-takes and books losses, at random. With "voids" it reverses
// (冲销) each receipt right after saving it. The second form saves one loss of
// the batch, or one stock-take counting it at the quantity. The number of every new document is written to standard output;
// a failed save ends the program with exit code 2 and its messages on
// standard error. An edit or a reversal of a stock-take that another writer
// reversed first is skipped.
#include "data/Globals.h"
#include "data/Secrets.h"
#include "data/StockLedger.h"
#include "documents/issue/BatchDocModel.h"
#include "documents/issue/IssueConfigs.h"
#include "documents/purchasing/fCHyprkModel.h"
#include "documents/warehouse/fCHkcpdModel.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

using namespace jxc;

namespace {

// Records every message and answers with the default button.
class QuietPrompter : public Prompter {
public:
    QStringList messages;

protected:
    int showMessage(const QString& text, int buttons, int, const QString&, int defaultButton) override {
        messages << text;
        return defaultAnswer(buttons, defaultButton);
    }
    QString askText(const QString&, const QString&, const QString& def, bool) override { return def; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    void doBeep() override {}
};

struct Goods {
    QString code, unit, in, out;
};

QuietPrompter* g_prompts = nullptr;

[[noreturn]] void failed(const QString& what) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(what), qPrintable(g_prompts->messages.join(" | ")));
    std::exit(2);
}

void printNumber(const QString& number) {
    std::printf("%s\n", qPrintable(number));
    std::fflush(stdout);
}

void signAll(DocModel& m) {
    for (const HeaderBox& b : m.config().header)
        if (b.role == HeaderRole::Signature) m.setText(b.control, sCzyName);
}

QString saveReceipt(const std::vector<Goods>& goods, int seed, std::mt19937& rng) {
    fCHyprkModel m;
    m.StartNew();
    m.setRoleText(HeaderRole::Party, QStringLiteral("供应商甲"));
    m.grid().setRows(8);
    for (int r = 1; r <= 5; ++r) {
        const Goods& g = goods[rng() % goods.size()];
        DocGrid& grid = m.grid();
        grid.setTextMatrix(r, rk::Code, g.code);
        grid.setTextMatrix(r, rk::Name, g.code);
        grid.setTextMatrix(r, rk::Unit, g.unit);
        grid.setTextMatrix(r, rk::Qty, QString::number(1 + rng() % 9));
        grid.setTextMatrix(r, rk::InPrice, g.in);
        grid.setTextMatrix(r, rk::OutPrice, g.out);
        grid.setTextMatrix(r, rk::Batch, QStringLiteral("W%1-%2").arg(seed).arg(rng() % 4));
        grid.setTextMatrix(r, rk::Expiry, QStringLiteral("2027-01"));
    }
    if (!m.SaveDoc(false)) failed(QStringLiteral("receipt"));
    printNumber(m.danHao());
    return m.danHao();
}

void reverseReceipt(const QString& number) {
    fCHyprkModel m;
    if (!m.ShowStored(number) || !m.Reverse()) failed(QStringLiteral("receipt reversal"));
}

void saveLoss(const QString& kf, const QString& code, const QString& batch, double qty) {
    BatchDocModel m(lossConfig());
    m.StartNew();
    m.setRoleText(HeaderRole::Warehouse, kf);
    signAll(m);
    DocGrid& g = m.grid();
    g.setTextMatrix(1, 1, code);
    g.setTextMatrix(1, 2, code);
    g.setTextMatrix(1, 4, g_db->scalar("SELECT 散量单位 FROM 货品名录 WHERE 编号 = ?", {code}).toString());
    g.setTextMatrix(1, 5, Format(qty, QString()));
    g.setTextMatrix(1, 11, batch);
    if (!m.SaveDoc(false)) failed(QStringLiteral("loss"));
    printNumber(m.danHao());
}

struct StockBatch {
    QString code, batch;
};

std::vector<StockBatch> batchesOf(const QString& kf) {
    std::vector<StockBatch> out;
    Statement st = g_db->prepare("SELECT 编号, 货号 FROM FCKC WHERE 库房 = ? ORDER BY 编号, 货号");
    st.bind(1, kf);
    while (st.next()) out.push_back({st.value(0).toString(), st.value(1).toString()});
    return out;
}

// Line r of a stock-take: the batch's book stock looked up now (a preview)
// and the count.
void countLine(fCHkcpdModel& m, int r, const QString& kf, const StockBatch& b, const QString& unit,
               const std::function<double(double book)>& count) {
    DocGrid& g = m.grid();
    const double book = GetBatchKcShu(kf, b.code, b.batch, unit).value_or(0);
    g.setTextMatrix(r, pdcol::Code, b.code);
    g.setTextMatrix(r, pdcol::Name, b.code);
    g.setTextMatrix(r, pdcol::Unit, unit);
    g.setTextMatrix(r, pdcol::Before, Format(book, QString()));
    g.setTextMatrix(r, pdcol::After, Format(count(book), QString()));
    g.setTextMatrix(r, pdcol::InPrice, QStringLiteral("1.5"));
    g.setTextMatrix(r, pdcol::Batch, b.batch);
    m.CalcRow(r);
}

QString unitOf(const QString& code, bool whole) {
    return g_db->scalar(QStringLiteral("SELECT %1 FROM 货品名录 WHERE 编号 = ?")
                            .arg(whole ? QStringLiteral("整量单位") : QStringLiteral("散量单位")),
                        {code})
        .toString();
}

void saveStockTake(const QString& kf, const std::vector<StockBatch>& batches,
                   const std::function<void(fCHkcpdModel&, int r, const StockBatch&)>& line) {
    fCHkcpdModel m;
    m.StartNew();
    m.setRoleText(HeaderRole::Warehouse, kf);
    signAll(m);
    for (size_t i = 0; i < batches.size(); ++i) line(m, int(i) + 1, batches[i]);
    if (!m.SaveDoc(false)) failed(QStringLiteral("stock-take"));
    printNumber(m.danHao());
}

// A stock-take of up to three batches of "01", each counted a few units off
// its book stock.
void saveRandomStockTake(std::mt19937& rng) {
    std::vector<StockBatch> batches = batchesOf(QStringLiteral("01"));
    if (batches.empty()) return;
    std::shuffle(batches.begin(), batches.end(), rng);
    batches.resize(std::min<size_t>(3, batches.size()));
    saveStockTake(QStringLiteral("01"), batches, [&](fCHkcpdModel& m, int r, const StockBatch& b) {
        const int off = int(rng() % 7) - 3;
        countLine(m, r, QStringLiteral("01"), b, unitOf(b.code, rng() % 3 == 0),
                  [off](double book) { return std::max(0, int(book) + off); });
    });
}

// Edits (a new count on the first line) or reverses a stored stock-take.
void changeStockTake(bool reverse, std::mt19937& rng) {
    const QString number = g_db->scalar("SELECT 单号 FROM 库存盘点 ORDER BY random() LIMIT 1").toString();
    if (number.isEmpty()) return;
    fCHkcpdModel m;
    if (!m.ShowStored(number)) return;  // reversed by another writer meanwhile
    bool ok = false;
    if (reverse) {
        ok = m.Reverse();
    } else {
        m.setMode(DocMode::Editing);
        DocGrid& g = m.grid();
        g.setTextMatrix(1, pdcol::After, QString::number(std::max(0, int(Val(g.textMatrix(1, pdcol::After))) +
                                                                          int(rng() % 5) - 2)));
        m.CalcRow(1);
        // A batch another writer booked on since 修改 stops the save once with
        // its new figures on show; 确定 again stores them.
        for (int press = 0; press < 5 && !ok; ++press) ok = m.SaveDoc(true);
    }
    const bool gone = g_db->scalar("SELECT count(*) FROM 库存盘点 WHERE 单号 = ?", {number}).toInt() == 0;
    if (!ok && !gone) failed(reverse ? QStringLiteral("reversal") : QStringLiteral("stock-take edit"));
}

void saveMixed(const std::vector<Goods>& goods, int seed, std::mt19937& rng) {
    const unsigned kind = rng() % 10;
    if (kind < 4) {
        saveReceipt(goods, seed, rng);
    } else if (kind < 6) {
        saveRandomStockTake(rng);
    } else if (kind < 8) {
        changeStockTake(kind == 7, rng);
    } else {
        const std::vector<StockBatch> batches = batchesOf(QStringLiteral("01"));
        if (batches.empty()) return;
        const StockBatch& b = batches[rng() % batches.size()];
        saveLoss(QStringLiteral("01"), b.code, b.batch, 1 + rng() % 5);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool one = args.size() == 7 && (args[2] == QLatin1String("loss") || args[2] == QLatin1String("stocktake"));
    if (args.size() < 4 || (args.size() > 5 && !one)) {
        std::fprintf(stderr,
                     "usage: doc_writer <data file> <documents> <seed> [mixed|voids]\n"
                     "       doc_writer <data file> loss|stocktake <warehouse> <code> <batch> <loose quantity>\n");
        return 1;
    }
    QuietPrompter prompts;
    g_prompts = &prompts;
    setPrompter(&prompts);
    try {
        g_db = Database::open(args[1], dbPassword1());
        g_ws.setDatabase(g_db);
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsKC->setIndex("库房编号货号");
        g_rsGHS = Recordset::openTable(g_db, "供货单位");
        g_rsGHS->setIndex("名称");
        g_rsAutoNum = Recordset::openTable(g_db, "AutoNum");
        sCzyName = QStringLiteral("writer");
        sDefaultKF = QStringLiteral("01");  // the warehouse of new documents
        iGridRows = 11;
        dNumDate = today();

        if (one) {
            const double qty = args[6].toDouble();
            if (args[2] == QLatin1String("loss")) {
                saveLoss(args[3], args[4], args[5], qty);
            } else {
                saveStockTake(args[3], {{args[4], args[5]}}, [&](fCHkcpdModel& m, int r, const StockBatch& b) {
                    countLine(m, r, args[3], b, unitOf(b.code, false), [qty](double) { return qty; });
                });
            }
            releaseConnection();
            return 0;
        }
        std::vector<Goods> goods;
        {
            Statement st = g_db->prepare("SELECT 编号, 散量单位, 进价, 售价 FROM 货品名录 ORDER BY 编号");
            while (st.next())
                goods.push_back({st.value(0).toString(), st.value(1).toString(),
                                 Format(st.value(2).toDouble(), "0.000"), Format(st.value(3).toDouble(), "0.000")});
        }
        const int count = args[2].toInt();
        const int seed = args[3].toInt();
        const bool mixed = args.size() == 5 && args[4] == QLatin1String("mixed");
        const bool voids = args.size() == 5 && args[4] == QLatin1String("voids");
        std::mt19937 rng{static_cast<unsigned>(seed)};
        for (int i = 0; i < count; ++i) {
            if (mixed) saveMixed(goods, seed, rng);
            else if (voids) reverseReceipt(saveReceipt(goods, seed, rng));
            else saveReceipt(goods, seed, rng);
        }
        releaseConnection();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "doc_writer: %s\n", e.what());
        return 3;
    }
    return 0;
}
