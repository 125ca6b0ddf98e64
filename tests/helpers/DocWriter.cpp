// Saves goods receipts on a data file, for the tests of several writers on
// one file and of a writer killed in the middle of its saves:
//
//   doc_writer <data file> <receipts> <seed>
//
// Each receipt has five lines of goods from the catalogue in their loose
// unit at the catalogue's prices, into warehouse "01" from "供应商甲". The
// number of every saved receipt is written to standard output; a failed save
// ends the program with exit code 2 and its messages on standard error.
#include "data/Globals.h"
#include "data/Secrets.h"
#include "documents/purchasing/fCHyprkModel.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: doc_writer <data file> <receipts> <seed>\n");
        return 1;
    }
    QuietPrompter prompts;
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
        iGridRows = 11;
        dNumDate = today();

        std::vector<Goods> goods;
        {
            Statement st = g_db->prepare("SELECT 编号, 散量单位, 进价, 售价 FROM 货品名录 ORDER BY 编号");
            while (st.next())
                goods.push_back({st.value(0).toString(), st.value(1).toString(),
                                 Format(st.value(2).toDouble(), "0.000"), Format(st.value(3).toDouble(), "0.000")});
        }
        const int count = args[2].toInt();
        const int seed = args[3].toInt();
        std::mt19937 rng{static_cast<unsigned>(seed)};
        for (int i = 0; i < count; ++i) {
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
            if (!m.SaveDoc(false)) {
                std::fprintf(stderr, "save %d failed: %s\n", i, qPrintable(prompts.messages.join(" | ")));
                return 2;
            }
            std::printf("%s\n", qPrintable(m.danHao()));
            std::fflush(stdout);
        }
        releaseConnection();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "doc_writer: %s\n", e.what());
        return 3;
    }
    return 0;
}
