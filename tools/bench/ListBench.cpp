#include "tools/bench/ListBench.h"

#include "common/fPView.h"
#include "data/Globals.h"
#include "platform/Recordset.h"

#include <QFile>
#include <memory>

namespace jxc::bench {

namespace {

constexpr int kPage = 100;

// The peak resident memory of the process since the last reset, in MB.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts the peak over at the memory in use now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// What the list window does with a table: opens it read-only, reads the
// rows of its first page with every cell's text, and stands on the first row
// of the next page. The list keeps the result.
int firstPage(const QString& sql, std::unique_ptr<Recordset>& kept) {
    kept = Recordset::open(g_db, sql, Recordset::Type::Snapshot);
    Recordset& rs = *kept;
    int n = 0;
    for (rs.moveFirst(); !rs.eof() && n < kPage; rs.moveNext(), ++n)
        for (int i = 0; i < rs.fieldCount(); ++i) listCellText(rs.value(i), rs.field(i));
    return n;
}

// The same page read by hand: the first 100 rows, every column as text.
int pageByHand(const QString& sql, int columns) {
    RawStatement st(g_db->handle(), sql);
    int n = 0;
    while (n < kPage && st.step()) {
        for (int i = 0; i < columns; ++i) st.columnText(i);
        ++n;
    }
    return n;
}

ResultRow listCase(const BenchPlan& plan, const QString& name, const QString& table) {
    const QString sql = QStringLiteral("SELECT * FROM ") + Database::quoteId(table);
    const int total = g_db->scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoteId(table)).toInt();
    std::unique_ptr<Recordset> kept;
    int listed = 0, byHand = 0;
    double peak = 0;
    const Side routine{[&] {
                           kept.reset();
                           resetPeak();
                       },
                       [&] { listed = firstPage(sql, kept); },
                       [&] {
                           peak = std::max(peak, peakMegabytes());
                           if (kept) kept->moveLast();  // the whole result is still there
                       }};
    const int columns = g_db->prepare(sql).columnCount();
    const Side baseline{nullptr, [&] { byHand = pageByHand(sql, columns); }};
    ResultRow row = measure(name, QStringLiteral("first page of %1 rows").arg(total), 1, plan.rounds, routine, baseline);
    const bool counted = kept && kept->recordCount() == total;
    row.check = (listed == kPage && byHand == kPage && counted ? QStringLiteral("ok") : QStringLiteral("rows differ"))
                + QStringLiteral(", peak %1 MB").arg(peak, 0, 'f', 0);
    kept.reset();
    return row;
}

}  // namespace

void appendListBenchmarks(const BenchPlan& plan, std::vector<ResultRow>& rows) {
    const auto wanted = [&](const char* name) {
        return plan.only.isEmpty() || plan.only.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    if (wanted("ListReceiptLines")) rows.push_back(listCase(plan, QStringLiteral("ListReceiptLines"), QStringLiteral("入库货品")));
    if (wanted("ListStockRows")) rows.push_back(listCase(plan, QStringLiteral("ListStockRows"), QStringLiteral("FCKC")));
}

}  // namespace jxc::bench
