/*
 * Lets the timed cases run SQL directly on SQLite, count the statements that ran, time a piece of
 * work and print the outcome. measureEach is the centre: it warms up the sides, rotates them
 * through the rounds and reduces their times to medians, while runSide clears the shared
 * g_counters, times one body and copies the counts out. A trace callback fills those counters, and
 * a connection receives it when it opens, so installSqlCounters must come before the connections
 * that are to be counted. Failed prepares and steps are thrown as DbError.
 */
#include "tools/bench/BenchSupport.h"

#include "platform/DbError.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace jxc::bench {

int SilentPrompter::showMessage(const QString& text, int buttons, int, const QString&, int defaultButton) {
    messages << text;
    return defaultAnswer(buttons, defaultButton);
}

QString SilentPrompter::askText(const QString& prompt, const QString&, const QString& def, bool) {
    messages << prompt;
    return input.isEmpty() ? def : input;
}

// ---- Raw statements ----

namespace {

[[noreturn]] void failed(sqlite3* db, const QString& sql) {
    throw DbError(err::Generic, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" — ") + sql);
}

}  // namespace

RawStatement::RawStatement(sqlite3* db, const QString& sql) : db_(db) {
    const QByteArray u = sql.toUtf8();
    // On failure SQLite leaves stmt_ null, and the destructor does not run for a constructor that
    // throws, so nothing is left to finalize.
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &stmt_, nullptr) != SQLITE_OK) failed(db, sql);
}

RawStatement::~RawStatement() { sqlite3_finalize(stmt_); }

std::vector<StockBatch> busiestWarehouseBatches(sqlite3* db, int count, PricesOf prices) {
    RawStatement kf(db, QStringLiteral("SELECT \"库房\" FROM \"FCKC\" GROUP BY \"库房\" "
                                       "HAVING count(*) >= ? ORDER BY count(*) DESC LIMIT 1"));
    kf.integer(count);
    if (!kf.step()) throw std::runtime_error(QStringLiteral("no warehouse with %1 batches").arg(count).toStdString());
    const QString store = kf.columnText(0);
    // Both price columns take the same alias: g reads the catalogue's prices, k the batch's own.
    const QString from = prices == PricesOf::Catalogue ? QStringLiteral("g") : QStringLiteral("k");
    RawStatement st(db, QStringLiteral("SELECT k.\"编号\", g.\"名称\", g.\"散量单位\", k.\"货号\", "
                                       "ifnull(%1.\"进价\", 0), ifnull(%1.\"售价\", 0) FROM \"FCKC\" AS k "
                                       "JOIN \"货品名录\" AS g ON g.\"编号\" = k.\"编号\" "
                                       "WHERE k.\"库房\" = ? LIMIT ?")
                            .arg(from));
    st.text(store).integer(count);
    std::vector<StockBatch> out;
    while (st.step())
        out.push_back({store, st.columnText(0), st.columnText(1), st.columnText(2), st.columnText(3),
                       st.columnNumber(4), st.columnNumber(5)});
    // The first query counts rows of FCKC alone, and the join then drops those without a goods
    // item. With count 10, a warehouse of 10 rows, one of them unmatched, passes the first test
    // but yields 9 here.
    if (int(out.size()) < count)
        throw std::runtime_error(QStringLiteral("fewer than %1 batches").arg(count).toStdString());
    return out;
}

QString firstPartyName(sqlite3* db, const QString& table) {
    // A table name cannot be a bound value, so it is put into the text; without ORDER BY the row
    // is whichever the engine reaches first.
    RawStatement st(db, QStringLiteral("SELECT \"名称\" FROM \"%1\" LIMIT 1").arg(table));
    return st.step() ? st.columnText(0) : QString();
}

RawStatement& RawStatement::text(const QString& v) { return text(v.toUtf8()); }

RawStatement& RawStatement::text(const QByteArray& utf8) {
    // Parameters count from 1, hence the increment before use. SQLITE_TRANSIENT makes SQLite copy
    // the bytes, which text(QString) needs because its UTF-8 buffer is gone after the call.
    sqlite3_bind_text(stmt_, ++col_, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

RawStatement& RawStatement::number(double v) {
    sqlite3_bind_double(stmt_, ++col_, v);
    return *this;
}

RawStatement& RawStatement::integer(qint64 v) {
    sqlite3_bind_int64(stmt_, ++col_, v);
    return *this;
}

bool RawStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString sql = QString::fromUtf8(sqlite3_sql(stmt_));
    // The reset keeps the failed step's error on the connection, so failed can still report it.
    sqlite3_reset(stmt_);
    failed(db_, sql);
}

void RawStatement::run() {
    while (step()) {
    }
    reset();
}

void RawStatement::reset() {
    // Bound values survive sqlite3_reset; only col_ goes back, so the next run must bind every
    // parameter again or it reuses the old value.
    sqlite3_reset(stmt_);
    col_ = 0;
}

QString RawStatement::columnText(int i) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)), sqlite3_column_bytes(stmt_, i));
}

double RawStatement::columnNumber(int i) const { return sqlite3_column_double(stmt_, i); }

bool RawStatement::columnIsNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

// ---- SQL statement counters ----

namespace {

SqlCounters g_counters;

// Called when a statement finishes, is reset or is finalized: its counters
// since the last read are added and cleared, so a statement that is reused
// is counted once per run.
int onTrace(unsigned type, void*, void* p, void*) {
    if (type != SQLITE_TRACE_PROFILE) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    ++g_counters.statements;
    g_counters.fullScanSteps += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    g_counters.vmSteps += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
}

// SQLite calls this for each connection being opened; a result other than SQLITE_OK would make the
// open fail.
int onNewConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, onTrace, nullptr);
    return SQLITE_OK;
}

}  // namespace

// The cast only fits SQLite's declared parameter type; SQLite calls the function with its real
// three arguments. Registering it twice has no further effect.
void installSqlCounters() {
    // Every connection opened from now on counts its statements.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onNewConnection));
}

void resetSqlCounters() { g_counters = {}; }
SqlCounters sqlCounters() { return g_counters; }

// ---- Timing and the table ----

namespace {

// Work handed to other threads is not in this figure; it shows only in the wall time.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace

Elapsed timeIt(const std::function<void()>& f) {
    const double cpu0 = threadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    f();
    Elapsed e;
    e.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    e.cpu = threadCpuSeconds() - cpu0;
    return e;
}

// Takes a copy because sorting reorders it. {4, 1, 3, 2} averages the middle 2 and 3 to 2.5; {3,
// 1, 2} gives 2.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

QString perCall(long long total, int calls) {
    // Without calls the plain total stands in for the average. 50000 statements in 20000 calls
    // show as 2.5, while values of 100 and up lose the decimal.
    const double v = calls > 0 ? double(total) / calls : double(total);
    return v >= 100 ? QString::number(v, 'f', 0) : QString::number(v, 'f', 1);
}

QString millis(double seconds) { return QString::number(seconds * 1000.0, 'f', 1); }

}  // namespace

void printTable(const std::vector<ResultRow>& rows) {
    const auto ratio = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    const char* fmt = "%-13s %-31s %10s %10s %6s %10s %10s %6s %7s %7s %9s %9s  %s\n";
    std::printf(fmt, "routine", "iterations", "R cpu ms", "B cpu ms", "ratio", "R wall ms", "B wall ms", "ratio",
                "stmt R", "stmt B", "scanrow R", "scanrow B", "check");
    for (const ResultRow& r : rows)
        std::printf(fmt, qPrintable(r.name), qPrintable(r.iterations), qPrintable(millis(r.routine_.cpu)),
                    qPrintable(millis(r.baseline_.cpu)), qPrintable(ratio(r.routine_.cpu, r.baseline_.cpu)),
                    qPrintable(millis(r.routine_.wall)), qPrintable(millis(r.baseline_.wall)),
                    qPrintable(ratio(r.routine_.wall, r.baseline_.wall)),
                    qPrintable(perCall(r.routineSql.statements, r.perRound)),
                    qPrintable(perCall(r.baselineSql.statements, r.perRound)),
                    qPrintable(perCall(r.routineSql.fullScanSteps, r.perRound)),
                    qPrintable(perCall(r.baselineSql.fullScanSteps, r.perRound)), qPrintable(r.check));
    std::printf("\nR = the routine, B = the hand-written baseline; ratio = R / B. stmt and scanrow: SQL statements\n"
                "run and rows stepped through by full table scans, per iteration.\n");
    std::fflush(stdout);
}

namespace {

struct Measured {
    Elapsed time;
    SqlCounters sql;
};

Measured runSide(const Side& side) {
    if (side.before) side.before();
    // Cleared once before has run and read ahead of after, so SQL in the preparation or the checks
    // stays out of the counts.
    resetSqlCounters();
    Measured m;
    m.time = timeIt(side.body);
    m.sql = sqlCounters();
    if (side.after) side.after();
    return m;
}

}  // namespace

ResultRow measure(const QString& name, const QString& iterations, int perRound, int rounds, const Side& routine,
                  const Side& baseline) {
    return measureEach(name, iterations, perRound, rounds, routine, {baseline}).front();
}

std::vector<ResultRow> measureEach(const QString& name, const QString& iterations, int perRound, int rounds,
                                   const Side& routine, const std::vector<Side>& baselines) {
    std::vector<const Side*> sides{&routine};
    for (const Side& b : baselines) sides.push_back(&b);
    // These results are dropped, but before and after run here as well.
    for (const Side* side : sides) runSide(*side);
    const size_t n = sides.size();
    std::vector<std::vector<double>> wall(n), cpu(n);
    std::vector<SqlCounters> sql(n);
    for (int i = 0; i < rounds; ++i)
        for (size_t k = 0; k < n; ++k) {
            // Shifts the starting side by one each round: with three sides, round 1 runs 1, 2, 0.
            const size_t s = (size_t(i) + k) % n;
            const Measured m = runSide(*sides[s]);
            wall[s].push_back(m.time.wall);
            cpu[s].push_back(m.time.cpu);
            // Overwritten each round, so the counts are those of the last round, not a sum.
            sql[s] = m.sql;
        }
    std::vector<ResultRow> rows;
    for (size_t s = 1; s < n; ++s) {
        ResultRow row;
        row.name = name;
        row.iterations = iterations;
        row.perRound = perRound;
        row.routine_ = {median(wall[0]), median(cpu[0])};
        row.baseline_ = {median(wall[s]), median(cpu[s])};
        row.routineSql = sql[0];
        row.baselineSql = sql[s];
        rows.push_back(row);
    }
    return rows;
}

}  // namespace jxc::bench
