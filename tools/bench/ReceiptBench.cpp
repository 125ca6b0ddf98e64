/*
 * Times saving, editing and reversing goods receipts through the document model against
 * hand-written SQL that posts the same lines. One Receipt picked from the data file feeds both
 * sides: typed() enters it into models, ByHand binds it to prepared statements. A round opens a
 * transaction, sets up what its step needs, runs the timed step, takes the stock sum and rolls
 * back, in that order. The sides share a round counter, which keeps their document numbers apart,
 * and leave their stock sums in two variables that are compared after measure().
 */
#include "tools/bench/ReceiptBench.h"

#include "data/Globals.h"
#include "documents/purchasing/fCHyprkModel.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace jxc::bench {

namespace {

// typed() and post() index the receipt's lines from 0 to kLines - 1, so pickReceipt() has to
// deliver this many batches.
constexpr int kLines = 50;
constexpr int kPerRound = 10;

// The receipt's lines: goods in their loose unit at their catalogue prices,
// into an existing batch (40 lines) or a new one (10 lines).
using Line = StockBatch;

struct Receipt {
    QString kf, supplier;
    std::vector<Line> lines;
};

Receipt pickReceipt() {
    Receipt r;
    r.lines = busiestWarehouseBatches(g_db->handle(), kLines, PricesOf::Catalogue);
    r.kf = r.lines[0].kf;
    int i = 0;
    for (Line& l : r.lines) {
        // Prices as the grid holds them (three decimals), so that no price question is asked.
        l.in = Val(Format(l.in, "0.000"));
        // A price of 12.34567 becomes 12.346 here, and both sides read the rounded value, so their
        // amounts start from the same figures.
        l.out = Val(Format(l.out, "0.000"));
        if (i++ >= 40) l.batch = QStringLiteral("BENCH%1").arg(i);
    }
    r.supplier = firstPartyName(g_db->handle(), QStringLiteral("供货单位"));
    // The hand side's update of the supplier's amount does not test whether a row was hit, so a
    // name that is not in the table passes there.
    if (r.supplier.isEmpty()) r.supplier = QStringLiteral("供应商");
    return r;
}

// Builds a model in adding mode, filled but not saved; the caller owns it and decides whether
// saving belongs to the setup or to the timed step.
std::unique_ptr<fCHyprkModel> typed(const Receipt& rc, const QString& number) {
    auto m = std::make_unique<fCHyprkModel>();
    m->setMode(DocMode::Adding);
    m->setRoleText(HeaderRole::Number, number);
    m->setRoleText(HeaderRole::Warehouse, rc.kf);
    m->setRoleText(HeaderRole::Party, rc.supplier);
    m->setDate(today());
    DocGrid& g = m->grid();
    // The lines go into rows 1 to 50; rows 0 and 51 stay untouched.
    g.setRows(kLines + 2);
    for (int i = 0; i < kLines; ++i) {
        const Line& l = rc.lines[size_t(i)];
        const int r = i + 1;
        g.setTextMatrix(r, rk::Code, l.code);
        g.setTextMatrix(r, rk::Name, l.name);
        g.setTextMatrix(r, rk::Unit, l.unit);
        // Quantities run 1, 2, 3, 4, 5, 1 and so on, 150 in total. post() uses the same formula,
        // and the two must change together or the stock sums differ.
        g.setTextMatrix(r, rk::Qty, QString::number(1 + i % 5));
        g.setTextMatrix(r, rk::InPrice, Format(l.in, "0.000"));
        g.setTextMatrix(r, rk::OutPrice, Format(l.out, "0.000"));
        g.setTextMatrix(r, rk::Batch, l.batch);
        g.setTextMatrix(r, rk::Expiry, QStringLiteral("2027-05-01"));
    }
    return m;
}

// The same writes by hand, statements prepared once.
class ByHand {
public:
    // Keeps a reference to the receipt, which must outlive this object. The statements are bound
    // to the handle g_db has at this moment and are used again in each round.
    explicit ByHand(const Receipt& rc)
        : rc_(rc),
          // Every header box the document model writes (the empty
          // signatures and remark as empty texts), its line count and totals.
          head_(h(), "INSERT INTO \"入库资料\" (\"单号\", \"日期\", \"库房\", \"供货商\", \"货品会计\", "
                     "\"仓管员\", \"采购员\", \"备注\", \"行数\", \"进价合计\", \"售价合计\", \"差价合计\") "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          line_(h(), "INSERT INTO \"入库货品\" (\"单号\", \"编号\", \"名称\", \"规格\", \"产地\", \"单位\", \"数量\", "
                     "\"进价\", \"售价\", \"售价2\", \"零售价\", \"进价合计\", \"售价合计\", \"进销差价\", \"货号\", "
                     "\"效期\", \"批文\", \"生产企业\", \"分类\", \"包装规格\", \"Dindex\") "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          unit_(h(), "SELECT \"整量单位\", \"整散比\" FROM \"货品名录\" WHERE \"编号\" = ?"),
          stock_(h(), "UPDATE \"FCKC\" SET \"数量\" = ifnull(\"数量\", 0) + ? "
                      "WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?"),
          newStock_(h(), "INSERT INTO \"FCKC\" (\"Index\", \"库房\", \"编号\", \"货号\", \"条码\", \"名称\", \"规格\", "
                         "\"产地\", \"单位\", \"数量\", \"进价\", \"售价\", \"售价2\", \"零售价\", \"效期\", \"批文\", "
                         "\"生产企业\", \"分类\", \"包装规格\", \"进货日期\") "
                         "VALUES (?, ?, ?, ?, 'Null', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          party_(h(), "UPDATE \"供货单位\" SET \"发生金额\" = ifnull(\"发生金额\", 0) + ? WHERE \"名称\" = ?"),
          counter_(h(), "UPDATE \"AutoNum\" SET \"入库资料\" = \"入库资料\" + 1"),
          stored_(h(), "SELECT \"编号\", \"单位\", \"数量\", \"货号\" FROM \"入库货品\" WHERE \"单号\" = ? ORDER BY \"Dindex\""),
          storedHead_(h(), "SELECT \"库房\", \"供货商\", \"进价合计\" FROM \"入库资料\" WHERE \"单号\" = ?"),
          delete_(h(), "DELETE FROM \"入库资料\" WHERE \"单号\" = ?"),
          begin_(h(), "SAVEPOINT byhand"),
          release_(h(), "RELEASE byhand") {}

    // The savepoint nests in the round's outer transaction, so its release makes nothing permanent
    // and the rollback at the end of the round still undoes it.
    void save(const QString& number, bool counter = true) {
        begin_.run();
        post(number);
        if (counter) counter_.run();
        release_.run();
    }
    // The old receipt has to come off first: takeOff() finds header and lines by number, and after
    // post() it would meet the new ones as well. The counter stays as it is, because the number is
    // used again.
    void edit(const QString& number) {
        begin_.run();
        takeOff(number);
        post(number);
        release_.run();
    }
    void reverse(const QString& number) {
        begin_.run();
        takeOff(number);
        release_.run();
    }

private:
    static sqlite3* h() { return g_db->handle(); }
    // Converts a quantity to the unit the stock is kept in. If the unit equals the catalogue's
    // larger unit and the ratio is 10, then 3 becomes 30; with another unit, or goods not in the
    // catalogue, 3 stays 3.
    double loose(const QString& code, const QString& unit, double q) {
        unit_.text(code);
        if (unit_.step() && unit_.columnText(0) == unit) q *= unit_.columnNumber(1);
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next call depends on this.
        unit_.reset();
        return q;
    }
    // Writes the header, the lines with their stock, and the supplier's amount. It opens no
    // savepoint of its own; save() and edit() put one around it.
    void post(const QString& number) {
        // The header row is written first and carries the totals, hence a pass over the lines
        // before the one that writes them.
        double in = 0, out = 0;
        for (int i = 0; i < kLines; ++i) {
            const double q = 1 + i % 5;
            in += q * rc_.lines[size_t(i)].in;
            out += q * rc_.lines[size_t(i)].out;
        }
        const QString day = toDbDate(today());
        const QString none;
        // Values go to the placeholders from left to right, so the order of this chain must match
        // the column list in the constructor.
        head_.text(number).text(day).text(rc_.kf).text(rc_.supplier).text(none).text(none).text(none).text(none)
            .integer(kLines).number(in).number(out).number(out - in).run();
        for (int i = 0; i < kLines; ++i) {
            const Line& l = rc_.lines[size_t(i)];
            const double q = 1 + i % 5;
            line_.text(number).text(l.code).text(l.name).text(QString()).text(QString()).text(l.unit).number(q)
                .number(l.in).number(l.out).number(0).number(0).number(q * l.in).number(q * l.out)
                .number(q * (l.out - l.in)).text(l.batch).text(QStringLiteral("2027-05-01 00:00:00")).text(QString())
                .text(QString()).text(QString()).text(QString()).integer(i + 1).run();
            // The line row keeps the quantity as typed, while the stock row gets the converted
            // one.
            const double qq = loose(l.code, l.unit, q);
            stock_.number(qq).text(rc_.kf).text(l.code).text(l.batch).run();
            // Zero changed rows means that this warehouse has no such batch yet. In a round the
            // first receipt inserts the BENCH batches and the nine after it add to them; the
            // rollback removes them again. The count belongs to the latest write, so no other
            // statement may come between.
            if (sqlite3_changes(h()) == 0)
                newStock_.text(rc_.kf + l.code + l.batch).text(rc_.kf).text(l.code).text(l.batch).text(l.name)
                    .text(QString()).text(QString()).text(l.unit).number(qq).number(l.in).number(l.out).number(0)
                    .number(0).text(QStringLiteral("2027-05-01 00:00:00")).text(QString()).text(QString())
                    .text(QString()).text(QString()).text(day).run();
        }
        party_.number(in).text(rc_.supplier).run();
    }
    // Undoes a stored receipt from what the tables hold, not from rc_: warehouse, supplier, total
    // and lines are read back by number. An unknown number throws.
    void takeOff(const QString& number) {
        storedHead_.text(number);
        if (!storedHead_.step()) throw std::runtime_error("stored receipt missing");
        const QString kf = storedHead_.columnText(0), supplier = storedHead_.columnText(1);
        const double total = storedHead_.columnNumber(2);
        storedHead_.reset();
        stored_.text(number);
        struct S {
            QString code, unit, batch;
            double q;
        };
        std::vector<S> lines;
        // The lines are collected and the cursor is reset before the first stock update, so no
        // read is open while the rows change.
        while (stored_.step())
            lines.push_back({stored_.columnText(0), stored_.columnText(1), stored_.columnText(3), stored_.columnNumber(2)});
        stored_.reset();
        for (const S& s : lines) {
            // Adds the negative quantity through the same statement post() uses. A batch that
            // drops to zero keeps its row, which adds nothing to stockSum().
            stock_.number(-loose(s.code, s.unit, s.q)).text(kf).text(s.code).text(s.batch).run();
            if (sqlite3_changes(h()) == 0) throw std::runtime_error("stock row missing");
        }
        party_.number(-total).text(supplier).run();
        delete_.text(number).run();
    }

    const Receipt& rc_;
    RawStatement head_, line_, unit_, stock_, newStock_, party_, counter_, stored_, storedHead_, delete_, begin_,
        release_;
};

// Stock of the receipt's batches, to compare the two sides' results.
double stockSum(const Receipt& rc) {
    // total() gives 0.0 where sum() would give NULL for no rows. The new batches and up to 60 rows
    // of the warehouse go into one figure.
    RawStatement st(g_db->handle(), QStringLiteral("SELECT total(\"数量\") FROM \"FCKC\" WHERE \"库房\" = ? AND "
                                                   "(\"货号\" LIKE 'BENCH%' OR rowid IN (SELECT rowid FROM \"FCKC\" WHERE \"库房\" = ? LIMIT 60))"));
    st.text(rc.kf).text(rc.kf);
    return st.step() ? st.columnNumber(0) : 0;
}

// Side R, round 3 gives BRR3-0 to BRR3-9. Equal arguments give equal lists, which is how the timed
// step finds the receipts its setup stored.
QStringList numbers(const char* side, int round) {
    QStringList n;
    for (int i = 0; i < kPerRound; ++i) n << QStringLiteral("BR%1%2-%3").arg(side).arg(round).arg(i);
    return n;
}

}  // namespace

void appendReceiptBenchmarks(const BenchPlan& plan, std::vector<ResultRow>& rows) {
    const auto wanted = [&](const char* name) {
        return plan.only.isEmpty() || plan.only.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    // Leaves before any batch is picked or statement prepared when none of the three cases is
    // asked for.
    if (!wanted("ReceiptSave") && !wanted("ReceiptEdit") && !wanted("ReceiptReverse")) return;
    dNumDate = today();
    const Receipt rc = pickReceipt();
    ByHand hand(rc);
    int round = 0;
    std::vector<std::unique_ptr<fCHyprkModel>> docs;
    double routineStock = 0, handStock = 0;

    // Each side runs inside an outer transaction that is rolled back, so the
    // file stays as it was; the saves' own transactions nest in it.
    enum class Kind { Save, Edit, Reverse };
    // The lambdas run after this call has returned, so they copy kind, a parameter that is gone by
    // then. What they take by reference lives in the enclosing function until measure() is done.
    auto sides = [&](Kind kind) {
        Side routine{[&, kind] {
                         ++round;
                         // Frees the models of the round before outside the timed step.
                         docs.clear();
                         g_db->beginTrans();
                         for (const QString& n : numbers("R", round)) {
                             docs.push_back(typed(rc, n));
                             // A save is timed from the unsaved model. For an edit or a reversal
                             // the receipt is stored, shown again and put into editing mode here,
                             // so that the clock sees the second step alone.
                             if (kind == Kind::Save) continue;
                             if (!docs.back()->SaveDoc(false)) throw std::runtime_error("receipt not saved");
                             docs.back()->ShowStored(n);
                             docs.back()->setMode(DocMode::Editing);
                         }
                     },
                     [&, kind] {
                         for (auto& m : docs) {
                             const bool ok = kind == Kind::Save   ? m->SaveDoc(false)
                                             : kind == Kind::Edit ? m->SaveDoc(true)
                                                                  : m->Reverse();
                             if (!ok) throw std::runtime_error("the receipt step failed");
                         }
                     },
                     [&] {
                         // The sum must be read before the rollback, which takes the round's stock
                         // changes away.
                         routineStock = stockSum(rc);
                         g_db->rollback();
                     }};
        Side baseline{[&, kind] {
                          ++round;
                          g_db->beginTrans();
                          // Stores the receipts that the timed edit or reversal will look up by
                          // number.
                          if (kind != Kind::Save)
                              for (const QString& n : numbers("H", round)) hand.save(n);
                      },
                      [&, kind] {
                          for (const QString& n : numbers("H", round)) {
                              if (kind == Kind::Save) hand.save(n);
                              else if (kind == Kind::Edit) hand.edit(n);
                              else hand.reverse(n);
                          }
                      },
                      [&] {
                          handStock = stockSum(rc);
                          g_db->rollback();
                      }};
        return std::make_pair(routine, baseline);
    };
    struct Case {
        const char* name;
        const char* title;
        Kind kind;
    } cases[] = {{"ReceiptSave", "ReceiptSave (50 lines)", Kind::Save},
                 {"ReceiptEdit", "ReceiptEdit (50 lines)", Kind::Edit},
                 {"ReceiptReverse", "ReceiptReverse (50 lines)", Kind::Reverse}};
    for (const Case& c : cases) {
        if (!wanted(c.name)) continue;
        auto [routine, baseline] = sides(c.kind);
        ResultRow row = measure(QString::fromUtf8(c.title), QStringLiteral("%1 receipts").arg(kPerRound), kPerRound,
                                plan.rounds, routine, baseline);
        // Both variables hold the figure of their side's last round. The tolerance absorbs
        // rounding from adding the same quantities in a different order.
        row.check = std::abs(routineStock - handStock) < 1e-6 ? QStringLiteral("ok")
                                                              : QStringLiteral("stock differs: %1 / %2")
                                                                    .arg(routineStock)
                                                                    .arg(handStock);
        rows.push_back(row);
    }
}

}  // namespace jxc::bench
