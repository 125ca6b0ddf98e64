#pragma once
// The database engine layer: one encrypted SQLite file opened with a key.
// Values typed by users reach SQL only as bound parameters. Failures are
// thrown as DbError with the engine numbers of DbError.h.
#include "platform/DbError.h"
#include "platform/StatementCache.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jxc {

// Declared column types of the schema and how values are stored for them.
enum class FieldType { Text, Double, Integer, Long, Date, Boolean, Other };
FieldType fieldTypeFromDecl(const QString& declType);

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Other;
};

class Database;

// A prepared statement; parameters are bound by position (1-based) or in order.
class Statement {
public:
    Statement(std::shared_ptr<Database> db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    Statement& bind(int pos, const QVariant& value);
    Statement& bindAll(const QVariantList& values);
    // Binds without a QVariant on the way, for statements run for many rows.
    Statement& bindText(int pos, const QString& value);
    Statement& bindDouble(int pos, double value);
    Statement& bindInt(int pos, qint64 value);
    Statement& bindNull(int pos);
    // Steps once; true while a row is available.
    bool next();
    // Runs to completion; returns the number of rows changed.
    int exec();
    // Runs to completion and resets, ready to be bound and run again (a
    // statement held for the rows of one save); returns the rows changed.
    int run();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;
    QVariant value(int i) const;  // raw stored value (text, integer, real, null)
    // One column read without a QVariant on the way, for results read row by
    // row in bulk: how it is stored, and its value as such.
    enum class Stored { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };
    Stored stored(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    QString text(int i) const;
    // The UTF-8 bytes of a text, valid until the statement steps on.
    QByteArrayView utf8(int i) const;

private:
    [[noreturn]] void fail(int rc) const;
    std::shared_ptr<Database> db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    bool keep_ = true;  // handed back to the cache when done (it cannot change the schema)
};

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();

    // Opens an existing file with the key (empty key: a plain file).
    // Throws 3024 when the file is missing, 3031 when the key does not open it.
    static std::shared_ptr<Database> open(const QString& path, const QString& key, bool readOnly = false);
    // Creates a new encrypted file (fails when it exists, unless `intoEmptyFile`
    // and the file is empty: a file the caller made and holds for it).
    static std::shared_ptr<Database> create(const QString& path, const QString& key, bool intoEmptyFile = false);

    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }
    sqlite3* handle() const;  // throws 3420 when closed

    // Runs statements without parameters (schema, pragmas).
    void execScript(const QString& sql);
    // Runs one statement with bound values; returns the rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    Statement prepare(const QString& sql);
    qint64 lastInsertRowId() const;

    // Transactions: the outermost begins IMMEDIATE, inner ones are savepoints.
    // BEGIN IMMEDIATE that meets another copy's lock is tried again until the
    // busy wait runs out (nothing is written before it succeeds); then 3260.
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const { return depth_; }
    // Rolls back a transaction begun by hand (execScript "BEGIN ..."), if
    // the connection still has one open, and ignores any failure: the way
    // out of a failed snapshot, lock or export.
    void rollbackOpenTransaction() noexcept;

    // Schema facts.
    QStringList tableNames() const;  // user tables, not sqlite_*
    bool hasTable(const QString& table) const;
    std::vector<FieldInfo> fields(const QString& table) const;  // throws 3078 when missing
    // Fields of a named index of a table (the index names of the data model);
    // empty when the index does not exist.
    QStringList indexFields(const QString& table, const QString& indexName) const;

    // How long a statement waits for a lock another connection holds before it
    // fails with 3260. New connections take the default (30 s unless set;
    // the program sets it from its settings at start-up).
    void setBusyWait(int ms);
    int busyWait() const { return busyWaitMs_; }
    static void setDefaultBusyWait(int ms);
    static int defaultBusyWait();

    // Readers that keep a statement open between calls (read-only results
    // read as they are used) register how to let it go; releaseReaders()
    // resets them all, so that the connection holds no read lock. Their next
    // read opens the statement again where they stood.
    int addReader(std::function<void()> release);
    void removeReader(int id);
    void releaseReaders();
    // Lets the readers go once the program is back in its event loop (a
    // list shown and waiting for the operator holds no lock); within one
    // routine they read on without opening their statements again.
    void releaseReadersSoon();
    // Every open connection of the process lets its readers go.
    static void releaseAllReaders();
    // What the open connections of the process still hold: an unfinished
    // transaction or a statement that is stepping. Empty when none; a message
    // box must never wait for the operator while anything is held, or every
    // other copy's writes wait on it.
    static QString heldLocks();
    // A connection that stands for another copy of the program on another
    // computer (tests and the benchmark open such connections in one
    // process): its locks are that copy's business, not this program's, and
    // heldLocks() leaves it out.
    void standForAnotherCopy() { anotherCopy_ = true; }

    // Maps an SQLite result code and message onto a DbError.
    [[noreturn]] void raise(int rc, const QString& sql = {}) const;

    static QString quoteId(const QString& name);  // "name" with doubled quotes

private:
    friend class Statement;
    Database() = default;
    static std::shared_ptr<Database> connect(const QString& path, const QString& key, int flags);
    static int onBusy(void* self, int count);
    void registerConnection();
    void unregisterConnection();

    sqlite3* db_ = nullptr;
    StatementCache cache_;
    QString path_;
    int depth_ = 0;
    int busyWaitMs_ = 30000;
    bool anotherCopy_ = false;
    qint64 busySince_ = 0;  // ms clock of the first wait for the current lock
    int nextReaderId_ = 1;
    bool releasePosted_ = false;
    std::vector<std::pair<int, std::function<void()>>> readers_;
};

// The workspace: the object all transactions of the program run on.
class Workspace {
public:
    explicit Workspace(std::shared_ptr<Database> db = {}) : db_(std::move(db)) {}
    void setDatabase(std::shared_ptr<Database> db) { db_ = std::move(db); }
    const std::shared_ptr<Database>& database() const { return db_; }
    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const { return db_ && db_->transactionDepth() > 0; }
    void close();

private:
    std::shared_ptr<Database> db_;
};

// Converts between stored forms and values: dates as 'YYYY-MM-DD HH:MM:SS',
// Booleans 0/1, numbers as numbers.
QVariant toStored(const QVariant& v, FieldType type);    // throws 3421 when it does not convert
QVariant fromStored(const QVariant& v, FieldType type);  // Boolean -> bool, Date -> QDateTime

// A read transaction: everything read while it lives comes from one state of
// the file, since no other copy can write while its read lock is held. The
// lock is taken at once and let go when it ends, also on the way out of a
// failure. On a connection already inside a transaction it only makes sure
// that one holds the lock, and leaves it open.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
    bool own_ = false;
};

// The text of a LIKE pattern that matches `text` literally (ESCAPE '\').
QString likeLiteral(const QString& text);

}  // namespace jxc
