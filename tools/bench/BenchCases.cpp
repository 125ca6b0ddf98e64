/*
 * Runs the benchmark cases on one data file and collects a result row from each. A case here pairs
 * a routine of the program with a hand-written baseline for the same work, and passes both to
 * measure as Side objects made of an optional preparation, the work itself and, for stock posting,
 * a closing step. The bodies leave their results in captured variables, and where both sides yield
 * figures or texts these are compared after measure returns. runBenchmarks must open the database
 * first, because the cases reach it through g_db, and it hands one seeded random generator to the
 * cases that draw their input.
 */
#include "tools/bench/BenchCases.h"
#include "tools/bench/BackupBench.h"
#include "tools/bench/ListBench.h"
#include "tools/bench/ReportBench.h"
#include "tools/bench/PickBench.h"
#include "tools/bench/ReceiptBench.h"

#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/MoneyStats.h"
#include "data/OpenDatabase.h"
#include "data/PinYin.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "data/StockLedger.h"
#include "platform/Clock.h"
#include "tools/bench/SaleBench.h"

#include <sqlite3.h>

#include <QHash>
#include <QStringEncoder>
#include <cmath>
#include <random>
#include <stdexcept>

namespace jxc::bench {

namespace {

// Sums added up in another order differ in their last digits, so == would fail. The margin grows
// with the values but not below one millionth: 0 and 0.0000005 are near, and two values of about
// 1,000,000 may differ by about 2.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

// Asked for at each use, so that no raw pointer is kept across a call of OpenDataBase.
sqlite3* handle() { return g_db->handle(); }

// ---- OpenDataBase ----

// Opening by hand: the same file, key and checks of the key, the reads the
// standing cursors make at once (the small tables whole, the first row of
// the others), the stamp of the System row, the counters' day and the date
// setting.
void openByHand(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK)
        throw std::runtime_error("open failed");
    const QByteArray key = dbPassword1().toUtf8();
    // Must come before the first read. A wrong key doesn't show here but at the SELECT below,
    // which is the first to need the file's content.
    sqlite3_key(db, key.constData(), int(key.size()));
    // Waits up to five seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    // foreign_keys and the journal mode are set again on each opening; SQLite keeps the first for
    // the connection only, not in the file.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master; PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw std::runtime_error("the key does not open the file");
    }
    for (const char* sql :
         {"SELECT * FROM \"PrintSetup\"", "SELECT * FROM \"Users\"", "SELECT * FROM \"Users\" WHERE \"是操作员\" <> 0",
          "SELECT * FROM \"AutoNum\" LIMIT 1", "SELECT * FROM \"货品名录\" LIMIT 1", "SELECT * FROM \"库房资料\"",
          "SELECT * FROM \"FCKC\" LIMIT 1", "SELECT * FROM \"供货单位\" LIMIT 1", "SELECT * FROM \"分销客户\" LIMIT 1",
          "SELECT * FROM \"System\" LIMIT 1"}) {
        RawStatement st(db, QString::fromUtf8(sql));
        while (st.step()) {
        }
    }
    // Taken once, so the System row and the setting get the same day even when midnight passes
    // between them.
    const QDate day = today();
    {
        // The inner block ends the statement before the connection is closed; sqlite3_close_v2
        // puts off the real closing while a statement is alive. The subquery limits the change to
        // the first row, whatever the number of rows.
        RawStatement stamp(db, QStringLiteral("UPDATE \"System\" SET \"Month\" = ?, \"Date\" = ? "
                                              "WHERE rowid = (SELECT min(rowid) FROM \"System\")"));
        stamp.text(day.toString(QStringLiteral("yyMM"))).text(day.toString(QStringLiteral("yyyy-MM-dd")) + " 00:00:00").run();
    }
    saveSettingText(QStringLiteral("System"), QStringLiteral("Date"), day.toString(QStringLiteral("yyMMdd")));
    sqlite3_close_v2(db);
}

ResultRow benchOpen(const BenchPlan& plan) {
    // Each call works on the program's global connection, while the baseline opens and closes one
    // of its own. The later cases therefore still find g_db open.
    Side routine{nullptr, [&] {
                     for (int i = 0; i < plan.openCalls; ++i)
                         if (!OpenDataBase()) throw std::runtime_error("OpenDataBase failed");
                 }};
    Side baseline{nullptr, [&] {
                      for (int i = 0; i < plan.openCalls; ++i) openByHand(plan.dataFile);
                  }};
    ResultRow row = measure("OpenDataBase", QStringLiteral("%1 opens").arg(plan.openCalls), plan.openCalls,
                            plan.rounds, routine, baseline);
    // The baseline leaves nothing to compare with, so this only looks whether the connection and
    // two of the standing cursors are there.
    row.check = g_db && g_rsKC && g_rsSystem ? "ok" : "not open";
    return row;
}

// ---- Stock: UpdateKc, GetKcShu ----

struct StockKey {
    // The three texts together name one row of FCKC; the baseline of benchUpdateKc throws when
    // they don't match exactly one.
    QString warehouse, goods, batch;
};

// Drawn before the measurement, so both sides do the same work in the same order and drawing isn't
// timed. key is an index into the list from readStockKeys.
struct StockOp {
    int key;
    int mode;  // kcmode::Add or kcmode::Subtract
    QString unit;
    double quantity;
};

std::vector<StockKey> readStockKeys() {
    std::vector<StockKey> keys;
    // The fixed order matters: operations hold positions in this list, so the same file and seed
    // must lead to the same rows.
    RawStatement st(handle(), QStringLiteral("SELECT \"库房\", \"编号\", \"货号\" FROM \"FCKC\" ORDER BY rowid"));
    while (st.step()) keys.push_back({st.columnText(0), st.columnText(1), st.columnText(2)});
    return keys;
}

// A weighted sum of every stock quantity: equal after equal changes.
double stockChecksum() {
    // The weights run from 1 to 7, so stock posted to the wrong row can show. Moving 5 from rowid
    // 1 (weight 2) to rowid 2 (weight 3) changes the sum by 5, where a plain total would stay the
    // same. total() gives 0 and not NULL for an empty table.
    RawStatement st(handle(), QStringLiteral("SELECT total(\"数量\" * (rowid % 7 + 1)) FROM \"FCKC\""));
    st.step();
    return st.columnNumber(0);
}

ResultRow benchUpdateKc(const BenchPlan& plan, const std::vector<StockKey>& keys, std::mt19937& rng) {
    std::vector<StockOp> ops;
    // Needs at least one stock row, since a range from 0 to -1 is not valid. The values in braces
    // below are drawn from left to right, as the language demands, so a seed gives the same
    // operations each time.
    std::uniform_int_distribution<int> anyKey(0, int(keys.size()) - 1), coin(0, 1), qty(1, 12);
    for (int i = 0; i < plan.stockCalls; ++i)
        ops.push_back({anyKey(rng), coin(rng) ? kcmode::Add : kcmode::Subtract,
                       coin(rng) ? QStringLiteral("箱") : QStringLiteral("瓶"), double(qty(rng))});

    double routineSum = 0, baselineSum = 0;
    // Makes the closing step of a side. The checksum must be read before the rollback, while the
    // changes are still there; the rollback then gives the next run the same stock to start from.
    // The inner function refers to the caller's variable, so it stays valid after this one has
    // returned.
    const auto rollback = [](double& sum) {
        return [&sum] {
            sum = stockChecksum();
            g_ws.rollback();
        };
    };
    // As a document save does: convert the line's quantity, then post it.
    Side routine{[] { g_ws.beginTrans(); },
                 [&] {
                     for (const StockOp& op : ops) {
                         const StockKey& k = keys[size_t(op.key)];
                         QString loose;
                         const double q = ToSanLiangOrThrow(k.goods, op.unit, op.quantity, loose);
                         UpdateKcOrThrow(op.mode, k.warehouse, k.goods, k.batch, q);
                     }
                 },
                 rollback(routineSum)};
    Side baseline{[] { g_ws.beginTrans(); },
                  [&] {
                      RawStatement unit(handle(), QStringLiteral("SELECT \"整量单位\", \"散量单位\", \"整散比\" "
                                                                 "FROM \"货品名录\" WHERE \"编号\" = ?"));
                      RawStatement post(handle(), QStringLiteral("UPDATE \"FCKC\" SET \"数量\" = ifnull(\"数量\", 0) + ? "
                                                                 "WHERE \"库房\" = ? AND \"编号\" = ? AND \"货号\" = ?"));
                      for (const StockOp& op : ops) {
                          const StockKey& k = keys[size_t(op.key)];
                          unit.text(k.goods);
                          if (!unit.step()) throw std::runtime_error("goods missing");
                          // Only a quantity in the unit of the first column is multiplied. With a
                          // ratio of 12, 3 of that unit post as 36, and 3 of the other unit post
                          // as 3.
                          const double q = unit.columnText(0) == op.unit ? op.quantity * unit.columnNumber(2) : op.quantity;
                          const QString loose = unit.columnText(1);
                          // Reset after the texts and the ratio have been read, since it ends the
                          // current row; the next operation can then bind its own goods.
                          unit.reset();
                          post.number(op.mode == kcmode::Add ? q : -q).text(k.warehouse).text(k.goods).text(k.batch);
                          post.run();
                          // An UPDATE that matches no row is no error in SQLite. Without this test
                          // a missed key would pass as a fast call.
                          if (sqlite3_changes(handle()) != 1) throw std::runtime_error("stock row missing");
                      }
                  },
                  rollback(baselineSum)};
    ResultRow row = measure("UpdateKc", QStringLiteral("%1 calls in 1 txn").arg(plan.stockCalls), plan.stockCalls,
                            plan.rounds, routine, baseline);
    row.check = near(routineSum, baselineSum) ? QStringLiteral("ok") : QStringLiteral("stock differs");
    return row;
}

ResultRow benchGetKcShu(const BenchPlan& plan, const std::vector<StockKey>& keys, std::mt19937& rng) {
    std::vector<StockOp> ops;  // key gives the goods; the warehouse is drawn on its own
    // Goods and warehouse are drawn apart, so a pair may have no stock row at all; both sides must
    // cope with that.
    std::uniform_int_distribution<int> anyKey(0, int(keys.size()) - 1), coin(0, 1), anyWarehouse(1, 5);
    std::vector<QString> warehouses;
    for (int i = 0; i < plan.stockCalls; ++i) {
        ops.push_back({anyKey(rng), 0, coin(rng) ? QStringLiteral("箱") : QStringLiteral("瓶"), 0});
        // Padded to two digits: 3 becomes "03".
        warehouses.push_back(QStringLiteral("%1").arg(anyWarehouse(rng), 2, 10, QLatin1Char('0')));
    }
    double routineSum = 0, baselineSum = 0;
    // The body adds to the sum, so it starts from zero before each run; otherwise the result would
    // grow with the number of rounds.
    Side routine{[&] { routineSum = 0; },
                 [&] {
                     for (size_t i = 0; i < ops.size(); ++i)
                         routineSum += GetKcShu(warehouses[i], keys[size_t(ops[i].key)].goods, ops[i].unit);
                 }};
    Side baseline{[&] { baselineSum = 0; },
                  [&] {
                      // The LEFT JOIN keeps the goods when the warehouse has none of them, and
                      // total() then gives 0. A stock of 30 with a ratio of 12 gives 2.5 when the
                      // asked unit is the one in the first comparison, otherwise 30.
                      RawStatement sum(handle(), QStringLiteral(
                          "SELECT CASE WHEN g.\"整量单位\" = ?3 THEN total(k.\"数量\") / g.\"整散比\" ELSE total(k.\"数量\") END "
                          "FROM \"货品名录\" AS g LEFT JOIN \"FCKC\" AS k ON k.\"库房\" = ?1 AND k.\"编号\" = g.\"编号\" "
                          "WHERE g.\"编号\" = ?2"));
                      for (size_t i = 0; i < ops.size(); ++i) {
                          sum.text(warehouses[i]).text(keys[size_t(ops[i].key)].goods).text(ops[i].unit);
                          if (!sum.step()) throw std::runtime_error("goods missing");
                          baselineSum += sum.columnNumber(0);
                          sum.reset();
                      }
                  }};
    ResultRow row = measure("GetKcShu", QStringLiteral("%1 calls").arg(plan.stockCalls), plan.stockCalls, plan.rounds,
                            routine, baseline);
    row.check = near(routineSum, baselineSum) ? QStringLiteral("ok") : QStringLiteral("sums differ");
    return row;
}

// ---- FenLeiTongJi ----

struct CategoryTotals {
    // The list and the three vectors run in parallel: position k is the same category in all of
    // them. The three totals are held apart, because they may include lines that belong to no
    // listed category.
    QStringList names;
    std::vector<double> purchase, sale, margin;
    double total1 = 0, total2 = 0, total3 = 0;
};

const QString kReceiptHeaders =
    QStringLiteral("SELECT * FROM \"入库资料\" WHERE \"日期\" >= ? AND \"日期\" < ? ORDER BY \"日期\"");

// The same totals in one grouped query over the headers, their lines and the catalogue.
CategoryTotals categoryTotalsByHand(const QString& from, const QString& to) {
    // The result keeps the order of Prod_Dept, and a category without receipts stays in it with
    // zeros. sameTotals compares the names position by position, so this order counts.
    CategoryTotals t;
    QHash<QString, int> byCode;
    RawStatement dept(handle(), QStringLiteral("SELECT \"编号\", \"名称\" FROM \"Prod_Dept\" ORDER BY rowid"));
    while (dept.step()) {
        // The size before the name is added is the position the name will get. Codes are stored in
        // upper case because the query below groups by upper-case letters.
        byCode.insert(dept.columnText(0).toUpper(), int(t.names.size()));
        t.names << dept.columnText(1);
    }
    t.purchase.assign(size_t(t.names.size()), 0);
    t.sale = t.margin = t.purchase;
    // One group for each first character of the goods code, so a12 and A07 fall together under A.
    // The join with the catalogue drops lines whose goods are not in it. The end date is excluded,
    // so adjoining periods don't count a receipt twice.
    RawStatement sums(handle(), QStringLiteral(
        "SELECT upper(substr(l.\"编号\", 1, 1)), total(l.\"进价合计\"), total(l.\"售价合计\"), total(l.\"进销差价\") "
        "FROM \"入库资料\" AS h JOIN \"入库货品\" AS l ON l.\"单号\" = h.\"单号\" "
        "JOIN \"货品名录\" AS g ON g.\"编号\" = l.\"编号\" "
        "WHERE h.\"日期\" >= ? AND h.\"日期\" < ? GROUP BY 1"));
    sums.text(from).text(to);
    while (sums.step()) {
        // Added before the category is looked up, so a group with an unknown letter still counts
        // in the totals, though in no category.
        t.total1 += sums.columnNumber(1);
        t.total2 += sums.columnNumber(2);
        t.total3 += sums.columnNumber(3);
        const int k = byCode.value(sums.columnText(0), -1);
        if (k < 0) continue;
        t.purchase[size_t(k)] += sums.columnNumber(1);
        t.sale[size_t(k)] += sums.columnNumber(2);
        t.margin[size_t(k)] += sums.columnNumber(3);
    }
    return t;
}

// What the routine handed to the table printer (figures printed with two
// decimals), read back into totals.
CategoryTotals totalsFromPrinted(const ReportCells& cells) {
    CategoryTotals t;
    // Six cells make a row, of which the second to the fifth are read. An incomplete row at the
    // end is skipped: 13 cells give two rows. Adding 5 to i instead of taking it from the size
    // avoids wrapping below zero when there are few cells.
    for (size_t i = 0; i + 5 < cells.size(); i += 6) {
        t.names << cells[i + 1].text;
        t.purchase.push_back(cells[i + 2].text.toDouble());
        t.sale.push_back(cells[i + 3].text.toDouble());
        t.margin.push_back(cells[i + 4].text.toDouble());
    }
    // The grand totals come from a global table and not from the cells, so they must be read
    // before the next call of the routine.
    t.total1 = colPrintValues.value(QStringLiteral("进价合计")).toDouble();
    t.total2 = colPrintValues.value(QStringLiteral("售价合计")).toDouble();
    t.total3 = colPrintValues.value(QStringLiteral("差价合计")).toDouble();
    return t;
}

bool sameTotals(const CategoryTotals& a, const CategoryTotals& b) {
    // Equal names also mean equally long vectors, since both builders keep one figure of each kind
    // per name. The loop below relies on that.
    if (a.names != b.names || !near(a.total1, b.total1) || !near(a.total2, b.total2) || !near(a.total3, b.total3))
        return false;
    // A category's figures are printed to the cent.
    const auto printedNear = [](double printed, double exact) {
        // Half a cent for the rounding, and a little for binary fractions. An exact 12.344 printed
        // as 12.34 is off by 0.004 and passes; printed as 12.35 it is off by 0.006 and fails. The
        // printed side must therefore be the first argument of sameTotals.
        return std::fabs(printed - exact) <= 0.005 + 1e-9 * std::fabs(exact);
    };
    for (size_t k = 0; k < a.purchase.size(); ++k)
        if (!printedNear(a.purchase[k], b.purchase[k]) || !printedNear(a.sale[k], b.sale[k])
            || !printedNear(a.margin[k], b.margin[k]))
            return false;
    return true;
}

ResultRow benchFenLeiTongJi(const BenchPlan& plan) {
    // Three months of receipts, one call each.
    const std::vector<std::pair<QString, QString>> months = {{"2022-03-01", "2022-04-01"},
                                                             {"2022-04-01", "2022-05-01"},
                                                             {"2022-05-01", "2022-06-01"}};
    ReportCells printed;
    int printCalls = 0;
    // Takes the finished table in place of a printer. Only the cells of the latest call are kept;
    // the counter shows later that the hook was reached at all.
    hookPrintTable = [&](bool, const QStringList&, ReportCells cells, const QString&, int) {
        printed = std::move(cells);
        ++printCalls;
    };
    std::vector<CategoryTotals> byRoutine(months.size()), byHand(months.size());
    Side routine{nullptr, [&] {
                     for (size_t m = 0; m < months.size(); ++m) {
                         FenLeiTongJi(kReceiptHeaders, {months[m].first, months[m].second}, QStringLiteral("入库货品"),
                                      QStringLiteral("全部"), QStringLiteral("库房"), false,
                                      SummaryWindowRef{2, QStringLiteral("全部"), {}});
                         // Read back inside the loop, because the next month's call replaces the
                         // cells. Each round writes over the same places, so the last round is the
                         // one compared.
                         byRoutine[m] = totalsFromPrinted(printed);
                     }
                 }};
    Side baseline{nullptr, [&] {
                      for (size_t m = 0; m < months.size(); ++m)
                          byHand[m] = categoryTotalsByHand(months[m].first, months[m].second);
                  }};
    RawStatement count(handle(), QStringLiteral("SELECT count(*), sum(\"行数\") FROM \"入库资料\" "
                                                "WHERE \"日期\" >= ? AND \"日期\" < ?"));
    // The months adjoin, so the first start and the last end span all three.
    count.text(months.front().first).text(months.back().second);
    count.step();
    const QString what = QStringLiteral("%1 calls, %2 docs/%3 lines")
                             .arg(months.size())
                             .arg(qint64(count.columnNumber(0)))
                             .arg(qint64(count.columnNumber(1)));
    ResultRow row = measure("FenLeiTongJi", what, int(months.size()), plan.rounds, routine, baseline);
    // Without a single printed table there is nothing to compare, and the case must not pass.
    bool same = printCalls > 0;
    for (size_t m = 0; m < months.size(); ++m) same = same && sameTotals(byRoutine[m], byHand[m]);
    row.check = same ? QStringLiteral("ok") : QStringLiteral("totals differ");
    // The hook refers to local variables of this function, so it must not outlive them.
    hookPrintTable = nullptr;
    return row;
}

// ---- GetPyCode ----

// The initial of every character of the basic plane, made once: the
// straightforward table a hand-written version would keep.
class InitialTable {
public:
    // 0 stands for a character without an initial; initials() adds nothing for it.
    InitialTable() : initial_(0x10000, 0) {
        auto gbk = std::make_unique<QStringEncoder>("GBK");
        for (int u = 1; u < 0x10000; ++u) {
            // Half of a surrogate pair is no character and can't be encoded, so these places stay
            // 0.
            if (u >= 0xD800 && u < 0xE000) continue;
            const QChar c(static_cast<char16_t>(u));
            const QByteArray b = gbk->encode(QStringView(&c, 1));
            // Stays in force when the code page lacks the character, which then gets whatever
            // GetPinYin returns for a question mark.
            int code = '?';
            if (gbk->hasError()) {
                gbk = std::make_unique<QStringEncoder>("GBK");  // the error flag stays set otherwise
            } else if (b.size() == 1 || b.size() == 2) {
                const auto lead = static_cast<unsigned char>(b[0]);
                // A two-byte code becomes a negative number, as in a signed 16-bit value: bytes
                // 0xB0 0xA1 give 176 * 256 + 161 = 45217, less 65536 is -20319. A single byte
                // keeps its own value.
                code = b.size() == 1 ? lead : lead * 256 + static_cast<unsigned char>(b[1]) - 65536;
            }
            const QString syllable = GetPinYin(code);
            initial_[size_t(u)] = syllable.isEmpty() ? 0 : syllable.at(0).unicode();
        }
    }
    QString initials(const QString& text) const {
        QString out;
        out.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += QLatin1Char('?');  // outside the code page
                // The pair is one character for the reader, so it yields one question mark and its
                // second half is skipped.
                ++i;
            } else if (const char16_t v = initial_[c.unicode()]) {
                out += QChar(v);
            }
        }
        return out;
    }

private:
    std::vector<char16_t> initial_;
};

ResultRow benchGetPyCode(const BenchPlan& plan) {
    QStringList names;
    RawStatement st(handle(), QStringLiteral("SELECT \"名称\" FROM \"货品名录\" ORDER BY rowid"));
    while (st.step()) names << st.columnText(0);
    // Comes before the table is built, since its constructor calls GetPinYin for each character.
    InitPinYin();
    double tableSeconds = 0;
    std::unique_ptr<InitialTable> table;
    // Built outside both sides, so its cost doesn't weigh on the baseline's rounds; it is reported
    // beside the check instead.
    tableSeconds = timeIt([&] { table = std::make_unique<InitialTable>(); }).wall;
    QStringList byRoutine, byHand;
    // Emptied before each run. Otherwise the names of all rounds would pile up in one list.
    Side routine{[&] { byRoutine.clear(); },
                 [&] {
                     for (const QString& n : names) byRoutine << GetPyCode(n);
                 }};
    Side baseline{[&] { byHand.clear(); },
                  [&] {
                      for (const QString& n : names) byHand << table->initials(n);
                  }};
    ResultRow row = measure("GetPyCode", QStringLiteral("%1 names").arg(names.size()), int(names.size()), plan.rounds,
                            routine, baseline);
    row.check = QStringLiteral("ok");
    // Stops at the first difference and shows that name with both results.
    for (int i = 0; i < names.size(); ++i)
        if (byRoutine.value(i) != byHand.value(i)) {
            row.check = QStringLiteral("initials differ: %1 -> %2 / %3").arg(names[i], byRoutine.value(i), byHand.value(i));
            break;
        }
    row.check += QStringLiteral(" (table built once in %1 ms)").arg(tableSeconds * 1000, 0, 'f', 1);
    return row;
}

}  // namespace

std::vector<ResultRow> runBenchmarks(const BenchPlan& plan) {
    // Set before the opening, because OpenDataBase takes no path of its own.
    sDataPath = plan.dataFile;
    if (!OpenDataBase()) throw std::runtime_error("OpenDataBase failed on the data file");
    const auto wanted = [&](const char* name) {
        return plan.only.isEmpty() || plan.only.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    // A fixed seed repeats the same input from run to run. The cases share the generator, so
    // leaving out UpdateKc also changes what GetKcShu draws.
    std::mt19937 rng(4242);
    std::vector<ResultRow> rows;
    if (wanted("OpenDataBase")) rows.push_back(benchOpen(plan));
    const std::vector<StockKey> keys = readStockKeys();
    if (wanted("UpdateKc")) rows.push_back(benchUpdateKc(plan, keys, rng));
    if (wanted("GetKcShu")) rows.push_back(benchGetKcShu(plan, keys, rng));
    if (wanted("FenLeiTongJi")) rows.push_back(benchFenLeiTongJi(plan));
    if (wanted("GetPyCode")) rows.push_back(benchGetPyCode(plan));
    appendReportBenchmarks(plan, rows);
    appendListBenchmarks(plan, rows);
    if (wanted("PickSearch")) rows.push_back(benchPickSearch(plan));
    appendReceiptBenchmarks(plan, rows);
    if (wanted("SaleSave")) rows.push_back(benchSaleSave(plan));
    // Tests plan.only itself, so it is called without wanted().
    appendBackupBenchmark(plan, rows);
    return rows;
}

}  // namespace jxc::bench
