#include "data/Numbering.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Schema.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

namespace jxc {

namespace {

const QString kAutoNum = QStringLiteral("AutoNum");
const QString kNumberField = QStringLiteral("单号");
// The counter that no document uses but that is reset with the others.
const QString kUnusedCounter = QStringLiteral("库存变动");
// The one row of AutoNum (the first, should a file hold more).
const QString kFirstRow = QStringLiteral("(SELECT min(rowid) FROM \"AutoNum\")");

Database& connection() {
    if (!g_db || !g_db->isOpen()) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    return *g_db;
}

const DocKind& docKind(const QString& headerTable) {
    if (const DocKind* k = docKindByHeader(headerTable)) return *k;
    throw DbError(err::NoField, QStringLiteral("在此集合中找不到项目 '%1'。").arg(headerTable));
}

QString storedDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

bool numberTaken(Database& db, const QString& headerTable, const QString& number) {
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                          .arg(Database::quoteId(headerTable), Database::quoteId(kNumberField)),
                      {number})
                .isNull();
}

// Resets the nine counters of the row, provided it still holds the date read
// before (another computer may have reset it meanwhile). True when it did.
bool resetCounters(Database& db, qint64 rowid, const QVariant& storedDate) {
    QStringList sets;
    for (const DocKind& k : docKinds()) sets << Database::quoteId(k.header) + QStringLiteral(" = 0");
    sets << Database::quoteId(kUnusedCounter) + QStringLiteral(" = 0");
    sets << QStringLiteral("\"Date\" = ?");
    return db.execute(QStringLiteral("UPDATE \"AutoNum\" SET %1 WHERE rowid = ? AND \"Date\" IS ?").arg(sets.join(", ")),
                      {storedDay(today()), rowid, storedDate}) > 0;
}

// Puts the standing cursor back on the row as it is now stored.
void refreshStandingCursor(Database& db) {
    if (g_rsAutoNum && g_rsAutoNum->isOpen() && g_rsAutoNum->database().get() == &db) g_rsAutoNum->requery();
}

bool checkAutoNum(Database& db) {
    const QDate day = today();
    if (dNumDate.isValid() && dNumDate > day) {
        prompter().msgBox(QStringLiteral("系统日期被修改!可能引起单号重复！"), Buttons::OK, Icon::Critical);
        return false;
    }
    // One statement, so two computers cannot both add the row.
    if (db.execute(QStringLiteral("INSERT INTO \"AutoNum\"(\"Date\") SELECT ? WHERE NOT EXISTS (SELECT 1 FROM \"AutoNum\")"),
                   {storedDay(day)}) > 0) {
        refreshStandingCursor(db);
        return true;
    }
    qint64 rowid = 0;
    QVariant storedDate;
    {
        // Finished before the notice below: a read left open would keep other
        // computers from writing while the notice waits for the operator.
        Statement row = db.prepare(QStringLiteral("SELECT rowid, \"Date\" FROM \"AutoNum\" WHERE rowid = ") + kFirstRow);
        if (!row.next()) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
        rowid = row.value(0).toLongLong();
        storedDate = row.value(1);
    }
    const QDateTime counterDay = fromStored(storedDate, FieldType::Date).toDateTime();
    if (counterDay.isValid() && counterDay.date() == day) return true;

    prompter().msgBox(QStringLiteral("系统日期已改变！今天日期是'") + day.toString(QStringLiteral("yyyy年MM月dd日"))
                          + QStringLiteral("',如果不是请调整日期后按下确定！"),
                      Buttons::OK, Icon::Information);
    if (!resetCounters(db, rowid, storedDate)) return true;  // reset by another computer meanwhile
    refreshStandingCursor(db);
    saveSettingText(QStringLiteral("System"), QStringLiteral("Date"), day.toString(QStringLiteral("yyMMdd")));
    dNumDate = day;
    return true;
}

}  // namespace

bool CheckAutoNum() {
    try {
        return checkAutoNum(connection());
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
}

void CheckAutoNumOnNew() {
    if (today() != dNumDate) CheckAutoNum();
}

int autoNumCounter(Database& db, const QString& headerTable) {
    const DocKind& kind = docKind(headerTable);
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM \"AutoNum\" WHERE rowid = %2")
                                  .arg(Database::quoteId(kind.header), kFirstRow));
    if (!st.next()) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
    return st.value(0).toInt();
}

int autoNumCounter(const QString& headerTable) { return autoNumCounter(connection(), headerTable); }

QString NewDanHao(Database& db, const QString& headerTable) {
    const DocKind& kind = docKind(headerTable);
    return kind.prefix + today().toString(QStringLiteral("yyyyMMdd")) + QString::number(autoNumCounter(db, headerTable));
}

QString NewDanHao(const QString& headerTable) { return NewDanHao(connection(), headerTable); }

void AddAutoNum(Database& db, const QString& headerTable) {
    const QString counter = Database::quoteId(docKind(headerTable).header);
    // Read and written in one statement inside the caller's transaction, so
    // the increment builds on what other computers have committed.
    const int changed = db.execute(
        QStringLiteral("UPDATE \"AutoNum\" SET %1 = %1 + 1 WHERE rowid = %2").arg(counter, kFirstRow));
    if (changed == 0) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
}

void AddAutoNum(const QString& headerTable) { AddAutoNum(connection(), headerTable); }

QString RetryDanHao(Database& db, const QString& headerTable, const QString& number, const DbError& error,
                    RetryState& state) {
    docKind(headerTable);
    ++state.failures;
    if (error.number() != err::Duplicate || state.exhausted()) return {};
    // A duplicate on another key of the save is no reason to renumber.
    if (!numberTaken(db, headerTable, number)) return {};
    const QString day = today().toString(QStringLiteral("yyMMdd"));
    const int counter = autoNumCounter(db, headerTable);
    for (int i = 0; i < kMaxRenumberTries; ++i) {
        const QString candidate = day + QString::number(qint64(counter) + i);
        if (candidate.compare(number, Qt::CaseInsensitive) != 0 && !numberTaken(db, headerTable, candidate))
            return candidate;
    }
    return {};
}

QString RetryDanHao(const QString& headerTable, const QString& number, const DbError& error, RetryState& state) {
    return RetryDanHao(connection(), headerTable, number, error, state);
}

QString RetryDanHao(Recordset& header, const DbError& error, RetryState& state) {
    const QString renumbered =
        RetryDanHao(*header.database(), header.tableName(), header.text(kNumberField), error, state);
    if (!renumbered.isEmpty()) header.setValue(kNumberField, renumbered);
    return renumbered;
}

}  // namespace jxc
