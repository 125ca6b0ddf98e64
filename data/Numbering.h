#pragma once
// Document numbers and the day counters of the one-row table AutoNum.
//
// A new document's number is its type's prefix, today as "yyyyMMdd" and the
// type's day counter ("RK202404153"); a number found taken when the document
// is saved becomes today as "yyMMdd" followed by a counter value, without the
// prefix ("2404153"). Each counter is named after its document type's header
// table (docKinds() in data/Schema.h); no other name is accepted. Counters
// start at 0 each day and a saved new document adds 1 inside its save
// transaction, so the number carries the value before the increment.
//
// Counters are always read afresh from the file, never from a cursor, since
// other computers sharing the file move them on.
#include "platform/Database.h"
#include "platform/DbError.h"

#include <QString>

namespace jxc {

class Recordset;

// Day check of the counters, on g_db. Called by OpenDataBase and by every
// document window's 新增 when today differs from dNumDate.
// - dNumDate later than today: critical message "系统日期被修改!可能引起单号
//   重复！", False, nothing changes.
// - AutoNum without a row: the row is added with today's date, counters 0.
// - The row's day differs from today: information message, all nine counters
//   := 0 and Date := today (only if no other computer has reset the row in the
//   meantime), setting System/Date := today "yyMMdd", dNumDate := today.
// A database failure is reported through ShowErr and gives False.
bool CheckAutoNum();

// What 新增 of every document window runs first: CheckAutoNum when today
// differs from dNumDate (its result does not stop the new document).
void CheckAutoNumOnNew();

// The current value of the counter of a header table, read afresh. Throws
// DbError 3265 for a name that is not a document header table and 3021 when
// AutoNum has no row.
int autoNumCounter(Database& db, const QString& headerTable);
int autoNumCounter(const QString& headerTable);  // on g_db

// The number 新增 proposes: prefix + today "yyyyMMdd" + counter, without
// leading zeros. Throws DbError as autoNumCounter does.
QString NewDanHao(Database& db, const QString& headerTable);
QString NewDanHao(const QString& headerTable);  // on g_db

// Adds 1 to the counter of a header table. Called by a save of a new document
// inside its transaction (undone by its rollback). Throws DbError (3265 for a
// refused name, 3021 when AutoNum has no row, the engine's error otherwise)
// and shows nothing: the save must roll back and report the failure.
void AddAutoNum(Database& db, const QString& headerTable);
void AddAutoNum(const QString& headerTable);  // on g_db

// The failed steps of one save. Every save makes its own, so each save starts
// counting afresh; at its fifth failure the save gives up.
struct RetryState {
    static constexpr int kMaxFailures = 5;
    int failures = 0;
    bool exhausted() const { return failures >= kMaxFailures; }
};

// How many renumbered candidates are tried before a save gives up.
inline constexpr int kMaxRenumberTries = 100;

// Error step of a new document's save, called inside the save's transaction
// right after storing the pending header row under `number` failed with
// `error`. Counts the failure in `state`. When the error is a duplicate key
// (3022) and `number` is indeed taken in the header table, returns the first
// free number of the form today "yyMMdd" + counter, trying the counter's
// current value and then the values after it (at most kMaxRenumberTries);
// the counter itself is not changed. Returns "" when the save must give up
// instead (another error, a duplicate on another key, the state exhausted, no
// free number): the caller then rolls back and reports `error`. Shows
// nothing; a failure of its own reads is thrown.
QString RetryDanHao(Database& db, const QString& headerTable, const QString& number, const DbError& error,
                    RetryState& state);
QString RetryDanHao(const QString& headerTable, const QString& number, const DbError& error,
                    RetryState& state);  // on g_db

// The same on the header cursor whose pending new row (AddNew) failed to be
// stored: the table and the number are the cursor's; a new number is also
// written into the pending row's 单号, ready for update() to run again.
QString RetryDanHao(Recordset& header, const DbError& error, RetryState& state);

}  // namespace jxc
