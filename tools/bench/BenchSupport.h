#pragma once
// What the benchmark needs around the routines it times: a prompter that
// answers every question with its default without showing anything, a count
// of the SQL statements each timed run executes (and how many of their steps
// were full table scans), a stopwatch and the result table.
#include "platform/Prompter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jxc::bench {

// A statement prepared once and run many times straight on the engine's API,
// as hand-written code would: the baselines and the data generator use it.
class RawStatement {
public:
    RawStatement(sqlite3* db, const QString& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    RawStatement& text(const QString& v);
    RawStatement& text(const QByteArray& utf8);
    RawStatement& number(double v);
    RawStatement& integer(qint64 v);
    // Steps once; true while a row is available. Throws DbError on failure.
    bool step();
    // Runs to completion and resets for the next values.
    void run();
    void reset();  // also clears the position of the next bound value
    QString columnText(int i) const;
    double columnNumber(int i) const;
    bool columnIsNull(int i) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int col_ = 0;
};

// A batch of stock with its goods item's name and loose unit, and a pair
// of prices (in, out): the catalogue's or the batch's own.
struct StockBatch {
    QString kf, code, name, unit, batch;
    double in = 0, out = 0;
};
enum class PricesOf { Catalogue, Batch };
// `count` batches of the warehouse that has the most, goods in the catalogue
// only, for a case to type into a document. Throws when no warehouse has
// that many.
std::vector<StockBatch> busiestWarehouseBatches(sqlite3* db, int count, PricesOf prices);
// The 名称 of the first row of a party table (a fixed table name), or an
// empty text when it has none.
QString firstPartyName(sqlite3* db, const QString& table);

// Answers every message box with its default button and every input box with
// its default text (or `input` when set); file and folder choices are
// cancelled. Records the texts.
class SilentPrompter : public Prompter {
public:
    QStringList messages;
    QString input;

protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption, int defaultButton) override;
    QString askText(const QString& prompt, const QString& caption, const QString& def, bool password) override;
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    void doBeep() override {}
};

// Statement counters of every connection the process opens (installed on
// each new connection, so also on the ones a routine opens itself).
struct SqlCounters {
    long long statements = 0;     // statements that ran to completion or were reset
    long long fullScanSteps = 0;  // rows stepped through in full table scans
    long long vmSteps = 0;        // virtual machine steps, a measure of work done
};
void installSqlCounters();
void resetSqlCounters();
SqlCounters sqlCounters();

// Seconds one call of f took: wall clock, and the processor time of this
// thread (user and system), which a busy machine disturbs far less.
struct Elapsed {
    double wall = 0;
    double cpu = 0;
};
Elapsed timeIt(const std::function<void()>& f);
double median(std::vector<double> values);

// One line of the result table.
struct ResultRow {
    QString name;
    QString iterations;   // e.g. "20000 calls"
    Elapsed routine_, baseline_;          // medians of the rounds
    SqlCounters routineSql, baselineSql;  // per round
    int perRound = 1;                     // iterations in one round, for per-call figures
    QString check;                        // "ok" or what differed
};
void printTable(const std::vector<ResultRow>& rows);

// One side of a case: what is prepared before the clock starts, the timed
// work, and what is checked and undone after it stops.
struct Side {
    Side(std::function<void()> b, std::function<void()> w, std::function<void()> a = nullptr)
        : before(std::move(b)), body(std::move(w)), after(std::move(a)) {}
    std::function<void()> before;
    std::function<void()> body;
    std::function<void()> after;
};

// One untimed warm-up of each side, then `rounds` timed rounds, the two sides
// taking turns at going first.
ResultRow measure(const QString& name, const QString& iterations, int perRound, int rounds, const Side& routine,
                  const Side& baseline);
// As measure, with several baselines timed in the same rounds (the sides
// take turns at going first): one row per baseline, each beside the same
// routine figures.
std::vector<ResultRow> measureEach(const QString& name, const QString& iterations, int perRound, int rounds,
                                   const Side& routine, const std::vector<Side>& baselines);



}  // namespace jxc::bench
