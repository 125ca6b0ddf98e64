/*
 * Builds the data file for the window timings by saving documents through the document models on
 * top of the base data. generateUiBenchData opens the new file; a Filler then reads the stocked
 * batches and two party names once, writes the sales, and follows with six other kinds of document
 * described by a table of grid columns. Lines take batches in turn from the document's warehouse,
 * through a cursor that both passes share. The saves sit in one transaction, and an error while
 * filling closes and removes the file.
 */
#include "tools/bench/ui/UiData.h"

#include "data/Globals.h"
#include "data/OpenDatabase.h"
#include "documents/issue/BatchDocModel.h"
#include "documents/issue/IssueConfigs.h"
#include "documents/purchasing/fCHcgjhModel.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "documents/sales/SaleModel.h"
#include "documents/warehouse/WarehouseStock.h"
#include "documents/warehouse/fCHkcpdModel.h"
#include "documents/warehouse/fCHkctbModel.h"
#include "platform/Value.h"
#include "tools/bench/BenchSupport.h"

#include <QFile>
#include <QHash>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace jxc::bench {

namespace {

// A snapshot of one FCKC row, taken before the first document is saved and not read again
// afterwards.
struct Batch {
    QString kf, code, name, unit, batch;
    double in = 0, out = 0;
    QString expiry;  // yyyy-MM-dd, as a sale line shows it
};

// Batches with stock, grouped by warehouse, in the file's order.
QHash<QString, std::vector<Batch>> stockedBatches() {
    QHash<QString, std::vector<Batch>> byKf;
    // The columns are read by position, so the select list, the initialiser below and Batch's
    // members must keep the same order. ifnull turns a missing price into 0, substr cuts
    // 2024-05-01 00:00:00 to 2024-05-01, and the rowid order hands out batches in the same
    // sequence for the same data.
    RawStatement st(g_db->handle(), QStringLiteral("SELECT \"库房\", \"编号\", \"名称\", \"单位\", \"货号\", "
                                                   "ifnull(\"进价\", 0), ifnull(\"售价\", 0), substr(\"效期\", 1, 10) "
                                                   "FROM \"FCKC\" WHERE \"数量\" > 0 ORDER BY rowid"));
    while (st.step())
        byKf[st.columnText(0)].push_back({st.columnText(0), st.columnText(1), st.columnText(2), st.columnText(3),
                                          st.columnText(4), st.columnNumber(5), st.columnNumber(6),
                                          st.columnText(7)});
    return byKf;
}

QString partyName(const QString& table, const QString& code, const QString& name) {
    // An existing party is preferred; the INSERT runs when there is none. A table name cannot be a
    // bound parameter, so it is quoted into the text, while code and name are bound.
    const QString first = firstPartyName(g_db->handle(), table);
    if (!first.isEmpty()) return first;
    g_db->execute(QStringLiteral("INSERT INTO %1 (\"编号\", \"名称\", \"发生金额\") VALUES (?, ?, 0)")
                      .arg(Database::quoteId(table)),
                  {code, name});
    return name;
}

// One kind of document: how a new one is made and which grid columns take
// the line's code, name, unit, quantity, prices and batch (0: none).
struct Kind {
    // Starts the document number, picks out the transfer in others(), and labels progress and
    // failures.
    const char* prefix;
    std::function<std::unique_ptr<DocModel>()> make;
    // code, name, unit, qty and in are written without a check for 0, unlike out, batch and after,
    // so a new kind must give real columns for them.
    int code, name, unit, qty, in, out, batch;
    int after = 0;  // the stock-take's counted quantity
};

class Filler {
public:
    // Needs the database open and the outer transaction begun, since it already reads stock and
    // may insert parties.
    explicit Filler(const UiDataSizes& s) : sizes_(s), batches_(stockedBatches()) {
        // Keeps the warehouses with at least as many batches as a document has lines, so next()
        // gives one document no batch twice: with 3 lines, a warehouse with 2 batches is left out.
        for (auto it = batches_.cbegin(); it != batches_.cend(); ++it)
            if (it.value().size() >= size_t(s.linesPerDocument)) kfs_ << it.key();
        // QHash iterates in no fixed order; sorting gives document i the same warehouse on each
        // run.
        kfs_.sort();
        if (kfs_.size() < 2) throw std::runtime_error("the data file needs two warehouses with stock");
        customer_ = partyName(QStringLiteral("分销客户"), QStringLiteral("UI1"), QStringLiteral("零售客户"));
        supplier_ = partyName(QStringLiteral("供货单位"), QStringLiteral("UI1"), QStringLiteral("供应商"));
    }

    void sales() {
        for (int i = 0; i < sizes_.sales; ++i) {
            const QString kf = kfs_[i % kfs_.size()];
            auto m = std::make_unique<SaleModel>();
            m->retail = i % 2 == 0;
            m->setMode(DocMode::Adding);
            // Padded to seven digits: i = 0 gives UX0000001.
            m->setRoleText(HeaderRole::Number, QStringLiteral("UX%1").arg(i + 1, 7, 10, QLatin1Char('0')));
            m->setRoleText(HeaderRole::Warehouse, kf);
            m->setRoleText(HeaderRole::Party, customer_);
            m->setDate(day(i, sizes_.sales));
            SaleLines& l = m->lines;
            // With 3 lines the grid gets 5 rows: 1 to 3 are filled here, row 0 and the last are
            // not.
            l.setRows(sizes_.linesPerDocument + 2);
            for (int r = 1; r <= sizes_.linesPerDocument; ++r) {
                const Batch& b = next(kf);
                l.setCell(r, salecol::Code, b.code);
                l.setCell(r, salecol::Name, b.name);
                l.setCell(r, salecol::Unit, b.unit);
                l.setCell(r, salecol::Qty, QStringLiteral("1"));
                l.setCell(r, salecol::Price, Format(b.out, QStringLiteral("0.000")));
                l.setCell(r, salecol::Batch, b.batch);
                l.setCell(r, salecol::Expiry, b.expiry);  // as the batch look-up fills it
                l.setCost(r, costcol::InPrice, plainNumber(b.in));
            }
            m->iRows = sizes_.linesPerDocument;
            save(*m, "sale");
            progress("sales", i + 1, sizes_.sales);
        }
    }

    void others() {
        // Wraps a factory so that StartNew runs before the box texts are set. QVariantMap is
        // ordered by key, so cboGYS is set before cboLeiXing whatever order the table lists them
        // in.
        const auto withBoxes = [](std::function<std::unique_ptr<DocModel>()> make, QVariantMap boxes) {
            return [make, boxes] {
                auto m = make();
                m->StartNew();
                for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) m->setText(it.key(), it.value().toString());
                return m;
            };
        };
        const std::vector<Kind> kinds = {
            {"UP", withBoxes([] { return std::make_unique<DocModel>(planConfig()); }, {}), 1, 2, 4, 5, 6, 7, 0},
            {"UR", withBoxes([] { return std::make_unique<fCHkctzModel>(); },
                             {{"cboLeiXing", kReturnToSupplier}, {"cboGYS", supplier_}}),
             1, 2, 4, 5, 6, 7, 11},
            {"UL", withBoxes([] { return std::make_unique<BatchDocModel>(lossConfig()); }, {}), 1, 2, 4, 5, 6, 7, 11},
            {"UQ", withBoxes([] { return std::make_unique<BatchDocModel>(requisitionConfig()); }, {}), 1, 2, 4, 5, 6,
             7, 11},
            {"UT", withBoxes([] { return std::make_unique<fCHkctbModel>(); }, {}), tbcol::Code, tbcol::Name,
             tbcol::Unit, tbcol::Qty, tbcol::InPrice, tbcol::OutPrice, tbcol::Batch},
            {"UK", withBoxes([] { return std::make_unique<fCHkcpdModel>(); }, {}), pdcol::Code, pdcol::Name,
             pdcol::Unit, pdcol::Before, pdcol::InPrice, 0, pdcol::Batch, pdcol::After},
        };
        for (const Kind& k : kinds) {
            for (int i = 0; i < sizes_.otherDocuments; ++i) {
                const QString kf = kfs_[i % kfs_.size()];
                auto m = k.make();
                m->setRoleText(HeaderRole::Number, QStringLiteral("%1%2").arg(QLatin1String(k.prefix)).arg(i + 1, 6, 10, QLatin1Char('0')));
                m->setRoleText(HeaderRole::Warehouse, kf);
                // The next warehouse in the sorted list: with two, document 0 goes from the first
                // to the second and document 1 back. The constructor's minimum of two keeps source
                // and target apart.
                if (k.prefix == QLatin1String("UT")) m->setText(QStringLiteral("cboMuBiao"), kfs_[(i + 1) % kfs_.size()]);
                m->setDate(day(i, sizes_.otherDocuments));
                DocGrid& g = m->grid();
                g.setRows(sizes_.linesPerDocument + 2);
                for (int r = 1; r <= sizes_.linesPerDocument; ++r) {
                    const Batch& b = next(kf);
                    g.setTextMatrix(r, k.code, b.code);
                    g.setTextMatrix(r, k.name, b.name);
                    g.setTextMatrix(r, k.unit, b.unit);
                    g.setTextMatrix(r, k.qty, QStringLiteral("1"));
                    g.setTextMatrix(r, k.in, Format(b.in, QStringLiteral("0.000")));
                    if (k.out) g.setTextMatrix(r, k.out, Format(b.out, QStringLiteral("0.000")));
                    if (k.batch) g.setTextMatrix(r, k.batch, b.batch);
                    // The stock-take gets 1 both as Before, through qty, and as After, so its
                    // count shows no difference.
                    if (k.after) g.setTextMatrix(r, k.after, QStringLiteral("1"));
                }
                save(*m, k.prefix);
                progress(k.prefix, i + 1, sizes_.otherDocuments);
            }
        }
    }

private:
    // Spreads the documents evenly over 1095 days, in order: of 50000 sales, i = 25000 falls on
    // day 547 and i = 49999 on day 1094, which is 2023-12-31. qint64 keeps the product from
    // overflowing with large counts, and max avoids a division by zero.
    static QDate day(int i, int of) { return QDate(2021, 1, 1).addDays(qint64(i) * 1095 / std::max(1, of)); }

    // The warehouse's batches in turn, so that no batch runs out.
    const Batch& next(const QString& kf) {
        std::vector<Batch>& v = batches_[kf];
        int& at = cursor_[kf];
        // Steps before reading, and a new cursor starts at 0, so 3 batches come as 1, 2, 0. The
        // modulo needs a non-empty list, which holds for every name in kfs_.
        at = (at + 1) % int(v.size());
        return v[size_t(at)];
    }

    void save(DocModel& m, const char* what) {
        // The exception leaves through generateUiBenchData, so one failed save discards the file
        // instead of leaving a partly filled one for a later run to reuse.
        if (!m.SaveDoc(false)) throw std::runtime_error(std::string("a document was not saved: ") + what);
    }

    static void progress(const char* what, int done, int of) {
        if (done % 5000 == 0 || done == of) {
            std::printf("  %s: %d of %d\n", what, done, of);
            std::fflush(stdout);
        }
    }

    UiDataSizes sizes_;
    QHash<QString, std::vector<Batch>> batches_;
    // Index of the batch last handed out, per warehouse. It is not reset between sales() and
    // others(), so the second pass goes on where the first stopped.
    QHash<QString, int> cursor_;
    QStringList kfs_;
    QString customer_, supplier_;
};

}  // namespace

UiDataSizes smallUiDataSizes() {
    UiDataSizes s;
    // 50000 sales become 5000, and 2000 documents of each other kind become 200. linesPerDocument
    // is not touched, so a document keeps its 3 lines.
    s.base.goods /= 10;
    s.base.receipts /= 10;
    s.sales /= 10;
    s.otherDocuments /= 10;
    return s;
}

void generateUiBenchData(const QString& path, const UiDataSizes& sizes) {
    generateBenchData(path, sizes.base);
    try {
        sDataPath = path;
        if (!OpenDataBase()) throw std::runtime_error("OpenDataBase failed on the new data file");
        sCzyName = QStringLiteral("admin");
        // One outer transaction: each save's own nests in it as a savepoint.
        g_db->beginTrans();
        Filler f(sizes);
        f.sales();
        f.others();
        // With the default sizes, 50000 sales and 6 times 2000 other documents become permanent
        // here in one commit.
        g_db->commitTrans();
        releaseConnection();
    } catch (...) {
        // The connection goes first, because some platforms refuse to delete a file that is still
        // open.
        releaseConnection();
        QFile::remove(path);
        throw;
    }
}

}  // namespace jxc::bench
