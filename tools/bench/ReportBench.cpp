/*
 * Times the query windows' routines against the same SQL stepped through directly on the engine,
 * and checks that both saw the same data. Each case builds its query once, hands a routine side
 * and a baseline side to measure(), and then fills in the row counts and the verdict, which are
 * known only after the runs. Results are kept in variables outside the lambdas, so that freeing
 * them falls into the next round's setup and not into the timed step.
 */
#include "tools/bench/ReportBench.h"

#include "data/Globals.h"
#include "platform/Recordset.h"
#include "platform/Value.h"
#include "printing/pages/StatSheets.h"
#include "reports/ReportQueries.h"
#include "reports/StockReport.h"

#include <QHash>
#include <cmath>
#include <memory>

namespace jxc::bench {

namespace {

using namespace reports;

// The text must have exactly this form, as in "2022-12-31 23:59"; anything else gives an invalid
// QDateTime.
QDateTime at(const char* text) { return QDateTime::fromString(QLatin1String(text), "yyyy-MM-dd hh:mm"); }

// The bare query straight on the engine: its rows stepped through (up to
// `limit`), every one of its `columns` read as the snapshot reads them.
int bareRows(const SqlQuery& q, int columns, int limit = -1) {
    // Preparing and binding happen in here, so they count towards the baseline's time.
    RawStatement st(g_db->handle(), q.sql);
    for (const QVariant& v : q.params) st.text(v.toString());
    int n = 0;
    // A negative limit means no limit. The limit is tested before the step, so with 100 the engine
    // is not asked for row 101.
    while ((limit < 0 || n < limit) && st.step()) {
        for (int i = 0; i < columns; ++i) st.columnText(i);
        ++n;
    }
    return n;
}

// What the list window does with a result: opens it read-only and reads the
// rows of its first page (100), every column. The list keeps the result.
int firstPage(const SqlQuery& q, int& total, std::unique_ptr<Recordset>& kept) {
    // The caller owns the result and decides when it is freed; assigning here also drops a result
    // that was still held.
    kept = Recordset::open(g_db, q.sql, Recordset::Type::Snapshot, q.params);
    Recordset* rs = kept.get();
    total = rs->recordCount();
    int n = 0;
    for (rs->moveFirst(); !rs->eof() && n < 100; rs->moveNext(), ++n)
        for (int i = 0; i < rs->fieldCount(); ++i) rs->value(i);
    return n;
}

// The tolerance grows with the amounts: around 1,000,000 a difference of up to about 2 passes,
// while near zero the limit is 0.000001. Sums added up in a different order would rarely be
// exactly equal.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

// Answers false to whatever exception it is given, so a benchmark never waits for a person's
// decision.
const AskContinue kStop = [](const std::exception&) { return false; };

// The stock table's cells made the long way, each value read into a QVariant
// and printed as the report component prints a value: what the table held
// before it formatted its cells as it read them.
ReportCells stockCellsByValue(const StockConditions& c) {
    // Runs the query again and builds 12 cells a row in the order of the printed table, since the
    // result is compared cell by cell with the routine's.
    const SqlQuery q = stockTableQuery(c);
    Statement st = g_db->prepare(q.sql);
    st.bindAll(q.params);
    ReportCells cells;
    while (st.next()) {
        QVariantList row;
        // Column 0 is read along with the others but gets no cell.
        for (int col = 0; col <= 10; ++col) row << st.value(col);
        // Column 6 is missing from this list because it is printed between single quotes right
        // after column 5.
        for (int col : {1, 2, 3, 4, 5, 7, 8}) {
            cells.push_back(reportCell(stockCell(row[col], 0)));
            if (col == 5) cells.push_back(reportCell(QLatin1Char('\'') + row[6].toString() + QLatin1Char('\'')));
        }
        for (int col : {9, 10}) cells.push_back(reportCell(stockCell(row[col], 4)));
        // The two value cells are quantity times price: 3 at 1.5 gives 4.500. If either is null
        // the cell stays empty instead of showing 0.000.
        for (int col : {9, 10})
            cells.push_back(row[4].isNull() || row[col].isNull()
                                ? ReportCell{}
                                : reportCell(Format(row[4].toDouble() * row[col].toDouble(), QStringLiteral("0.000"))));
    }
    return cells;
}

ResultRow recordQueryCase(const BenchPlan& plan) {
    // A whole year of receipt lines whose goods name holds a fragment.
    const SqlQuery q = recordQuery({RecordKind::Receipts, QStringLiteral("胶囊"), QString(), QString(), QString(),
                                    at("2022-01-01 00:00"), at("2022-12-31 23:59"), QString()});
    int total = 0, bare = 0;
    std::unique_ptr<Recordset> kept;  // let go before the clock starts
    // The window shows its first page; the whole count is read after the clock stops, to
    // check that the result holds every line the bare query reads.
    Side routine{[&] { kept.reset(); }, [&] { firstPage(q, total, kept); },
                 [&] {
                     // Going to the last row makes the result read to its end, so the count taken
                     // next covers the whole query.
                     kept->moveLast();
                     total = kept->recordCount();
                 }};
    Side baseline{nullptr, [&] { bare = bareRows(q, 21); }};
    ResultRow row = measure("记录查询(入库,一年,名称含)", QStringLiteral("1 query"), 1, plan.rounds, routine, baseline);
    row.iterations = QStringLiteral("1 query, %1 lines").arg(total);
    // The test for more than zero keeps a data file without matching lines from passing as ok.
    row.check = total == bare && total > 0 ? QStringLiteral("ok") : QStringLiteral("rows differ");
    return row;
}

ResultRow stockTableCase(const BenchPlan& plan) {
    const StockConditions c{QStringLiteral("所有库房"), at("2000-01-01 00:00"), at("2030-01-01 00:00"), false};
    // Empty until the first round has run, which is why the check below tests t before it looks
    // inside.
    std::optional<PrintedTable> t;
    double in = 0, out = 0;
    int rows = 0;
    bool same = false;
    // The table of the previous round is let go before the clock starts.
    Side routine{[&] { t.reset(); }, [&] { t = stockTable(*g_db, c, kStop); }};
    Side baseline{nullptr, [&] {
                      const SqlQuery q = stockTableQuery(c);
                      RawStatement st(g_db->handle(), q.sql);
                      for (const QVariant& v : q.params) st.text(v.toString());
                      in = out = 0;
                      // The lambda runs once a round and these variables outlive it; without the
                      // reset the sums would grow with the number of rounds.
                      rows = 0;
                      while (st.step()) {
                          for (int i = 0; i < 12; ++i) st.columnText(i);
                          in += st.columnNumber(4) * st.columnNumber(9);
                          out += st.columnNumber(4) * st.columnNumber(10);
                          ++rows;
                      }
                  }};
    ResultRow row = measure("库存报表(全部库存行)", QString(), 1, plan.rounds, routine, baseline);
    row.iterations = QStringLiteral("1 table, %1 rows").arg(rows);
    // Footer totals are compared as text with three decimals, the form in which the table holds
    // them.
    same = t && t->cells.size() == size_t(rows) * 12
                      && t->footerValues.value("库值(进)").toString() == Format(in, QStringLiteral("0.000"))
                      && t->footerValues.value("库值(售)").toString() == Format(out, QStringLiteral("0.000"));
    // The cells are rebuilt only when the totals agree, and outside the clock, as that is a second
    // full run of the query.
    row.check = !same                         ? QStringLiteral("totals differ")
                : t->cells != stockCellsByValue(c) ? QStringLiteral("cells differ")
                                                   : QStringLiteral("ok");
    return row;
}

ResultRow categoryCase(const BenchPlan& plan) {
    const StockConditions c{QString(), at("2000-01-01 00:00"), at("2030-01-01 00:00"), false};
    CategoryRun run;
    double t1 = 0, t2 = 0;
    // The inner callback answers false for whatever text it is handed, so this run too needs
    // nobody to answer.
    Side routine{nullptr, [&] { run = stockByCategory(*g_db, c, [](const QString&) { return false; }, kStop); }};
    Side baseline{nullptr, [&] {
                      QHash<QString, double> in, out;
                      const SqlQuery q = stockCategoryQuery(c);
                      RawStatement st(g_db->handle(), q.sql);
                      for (const QVariant& v : q.params) st.text(v.toString());
                      while (st.step()) {
                          // Groups by the first character in upper case: "ab12" and "A7" both
                          // count under "A", and an empty text forms a group of its own.
                          const QString k = st.columnText(0).left(1).toUpper();
                          in[k] += st.columnNumber(1) * st.columnNumber(2);
                          out[k] += st.columnNumber(1) * st.columnNumber(3);
                      }
                      // The group sums are added up after the loop, since the check compares grand
                      // totals and not single groups.
                      t1 = t2 = 0;
                      for (double v : in) t1 += v;
                      for (double v : out) t2 += v;
                  }};
    ResultRow row = measure("库存货值分类统计", QStringLiteral("1 run"), 1, plan.rounds, routine, baseline);
    // A run that ended in some other way than Printed fails the check whatever its totals are.
    const bool same = run.end == CategoryRun::End::Printed
                      && near(run.table.footerValues.value("进价合计").toDouble(), t1)
                      && near(run.table.footerValues.value("售价合计").toDouble(), t2);
    row.check = same ? QStringLiteral("ok") : QStringLiteral("totals differ");
    return row;
}

ResultRow sheetCase(const BenchPlan& plan) {
    const SqlQuery q = sheetQuery({300, QString(), QString(), QString(), at("2022-03-01 00:00"), at("2022-05-31 23:59"),
                                   QStringLiteral("日期")});
    SheetRows rows;
    int bare = 0;
    // Emptying the rows in the setup keeps their release out of the timed read.
    Side routine{[&] { rows = SheetRows{}; }, [&] {
                     Statement st = g_db->prepare(q.sql);
                     st.bindAll(q.params);
                     rows = SheetRows::read(st);
                 }};
    Side baseline{nullptr, [&] { bare = bareRows(q, 7); }};
    ResultRow row = measure("入库统计单(三个月)", QString(), 1, plan.rounds, routine, baseline);
    row.iterations = QStringLiteral("1 query, %1 docs").arg(rows.count());
    // Compares the number of rows and not their contents; an empty period counts as a failure.
    row.check = rows.count() == bare && bare > 0 ? QStringLiteral("ok") : QStringLiteral("rows differ");
    return row;
}

ResultRow listFirstPageCase(const BenchPlan& plan) {
    const SqlQuery q = wholeTableQuery(QStringLiteral("入库货品"));
    int total = 0, shown = 0, bare = 0;
    std::unique_ptr<Recordset> kept;  // let go before the clock starts
    Side routine{[&] { kept.reset(); }, [&] { shown = firstPage(q, total, kept); }};
    // Stops after 100 rows as firstPage() does. In a table of 40 rows both sides stop at 40 and
    // still agree.
    Side baseline{nullptr, [&] { bare = bareRows(q, 21, 100); }};
    ResultRow row = measure("列表首页(入库货品全表)", QString(), 1, plan.rounds, routine, baseline);
    row.iterations = QStringLiteral("100 of %1 rows").arg(total);
    row.check = shown == bare ? QStringLiteral("ok") : QStringLiteral("rows differ");
    return row;
}

}  // namespace

void appendReportBenchmarks(const BenchPlan& plan, std::vector<ResultRow>& rows) {
    // An empty plan.only selects all cases; otherwise the name must be listed, in upper or lower
    // case.
    const auto wanted = [&](const char* name) {
        return plan.only.isEmpty() || plan.only.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    // Results are appended in this fixed order, whatever the order of the names in plan.only.
    if (wanted("RecordQuery")) rows.push_back(recordQueryCase(plan));
    if (wanted("StockTable")) rows.push_back(stockTableCase(plan));
    if (wanted("StockByCategory")) rows.push_back(categoryCase(plan));
    if (wanted("TongJiSheet")) rows.push_back(sheetCase(plan));
    if (wanted("ListFirstPage")) rows.push_back(listFirstPageCase(plan));
}

}  // namespace jxc::bench
