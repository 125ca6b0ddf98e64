#pragma once
// The database engine layer: one encrypted SQLite file opened with a key.
// Values typed by users reach SQL only as bound parameters. Failures are
// thrown as DbError with the engine numbers of DbError.h.
#include "platform/DbError.h"
#include "platform/StatementCache.h"

#include <QString>
#include <QStringList>
#include <QVariant>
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
    // Steps once; true while a row is available.
    bool next();
    // Runs to completion; returns the number of rows changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;
    QVariant value(int i) const;  // raw stored value (text, integer, real, null)

private:
    [[noreturn]] void fail(int rc) const;
    std::shared_ptr<Database> db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();

    // Opens an existing file with the key (empty key: a plain file).
    // Throws 3024 when the file is missing, 3031 when the key does not open it.
    static std::shared_ptr<Database> open(const QString& path, const QString& key, bool readOnly = false);
    // Creates a new encrypted file (fails when it exists).
    static std::shared_ptr<Database> create(const QString& path, const QString& key);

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
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const { return depth_; }

    // Schema facts.
    QStringList tableNames() const;  // user tables, not sqlite_*
    bool hasTable(const QString& table) const;
    std::vector<FieldInfo> fields(const QString& table) const;  // throws 3078 when missing
    // Fields of a named index of a table (the index names of the data model);
    // empty when the index does not exist.
    QStringList indexFields(const QString& table, const QString& indexName) const;

    // Maps an SQLite result code and message onto a DbError.
    [[noreturn]] void raise(int rc, const QString& sql = {}) const;

    static QString quoteId(const QString& name);  // "name" with doubled quotes

private:
    friend class Statement;
    Database() = default;
    static std::shared_ptr<Database> connect(const QString& path, const QString& key, int flags);
    sqlite3* db_ = nullptr;
    StatementCache cache_;
    QString path_;
    int depth_ = 0;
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

}  // namespace jxc
