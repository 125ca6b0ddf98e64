#pragma once
// Recordsets over the database: table-type cursors with Seek on a named
// index, updatable dynasets over one table, and read-only snapshots.
// Table cursors and dynasets hold a keyset of row ids and read values when
// needed. A read-only result (a snapshot, or a statement that is no single
// table) is read as it is used (platform/ResultReader.h): opening it reads
// one block of rows, moving on reads further; RecordCount is the number of
// rows read so far, the full count after MoveLast.
#include "platform/Database.h"
#include "platform/ResultReader.h"

#include <QHash>
#include <functional>
#include <optional>

namespace jxc {

class Recordset {
public:
    enum class Type { Table, Dynaset, Snapshot };
    enum class EditMode { None, Edit, AddNew };
    using Bookmark = qint64;

    // Table-type cursor on a whole table, in row-id order until an index is set.
    static std::unique_ptr<Recordset> openTable(std::shared_ptr<Database> db, const QString& table);
    // Dynaset or snapshot on a statement. A dynaset on "SELECT * FROM t [WHERE ...] [ORDER BY ...]"
    // is updatable; any other statement gives a read-only result.
    static std::unique_ptr<Recordset> open(std::shared_ptr<Database> db, const QString& sql,
                                           Type type = Type::Dynaset, const QVariantList& params = {});

    Type type() const { return type_; }
    bool updatable() const { return !table_.isEmpty() && type_ != Type::Snapshot; }
    const QString& tableName() const { return table_; }
    const QString& source() const { return sql_; }
    std::shared_ptr<Database> database() const { return db_; }

    // Navigation
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);
    int recordCount() const;
    int absolutePosition() const;  // 0-based, -1 at BOF/EOF
    void setAbsolutePosition(int pos);
    // Reads the current row of a table cursor or dynaset again from the file;
    // false when another connection has deleted it (or there is no current
    // row). A read-only result, or a row being edited, is taken as it is.
    bool refreshCurrent();
    // Whether the row of a bookmark is still in the file (a read-only
    // result: whether it holds the row).
    bool exists(Bookmark b) const;

    // Fields
    int fieldCount() const { return int(fields_.size()); }
    const FieldInfo& field(int i) const;
    const std::vector<FieldInfo>& fieldList() const { return fields_; }
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when missing
    QVariant value(int i) const;
    // The current row's values as the data file holds them (a date as its
    // text), for code that shows every field of many rows and converts only
    // what it needs. Valid until the cursor moves.
    const QVariantList& storedValues() const;
    QVariant value(const QString& name) const;  // throws 3265 for an unknown field
    QString text(const QString& name) const;    // the value as text, "" for null
    double number(const QString& name) const;   // the value as a number, 0 for null
    bool flag(const QString& name) const;       // non-zero is true
    void setValue(const QString& name, const QVariant& v);
    void setValue(int i, const QVariant& v);

    // Table-type: choose the index (a name of the data model) and seek on it.
    void setIndex(const QString& indexName);
    const QString& index() const { return indexName_; }
    // comparison: "=", ">=", ">", "<=", "<". Returns true when found.
    bool seek(const QString& comparison, const QVariantList& keys);
    bool noMatch() const { return noMatch_; }

    // FindFirst/Next/Last/Previous with a predicate on the current row.
    using Predicate = std::function<bool(const Recordset&)>;
    bool findFirst(const Predicate& p);
    bool findNext(const Predicate& p);
    bool findLast(const Predicate& p);
    bool findPrevious(const Predicate& p);
    // FindFirst on one field's text: equal to `text` (Exact: letter case
    // too; Equal: letter case aside) or containing it (letter case aside).
    // A cursor on a table asks the engine which of the table's rows match
    // (an index serves an equality on an indexed field) and moves to the
    // first of those it holds, in its own order: a filter in force is kept
    // and no row is read. A read-only result, a field that is not text, or a
    // text with letters the engine cannot compare without case (it folds
    // ASCII only) is searched row by row, and so is an empty text: a Null
    // field reads as empty, so every row contains it. Not found: the
    // current row stays.
    enum class TextMatch { Exact, Equal, Contains };
    bool findFirstText(const QString& field, const QString& text, TextMatch how);

    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    Bookmark lastModified() const;

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    EditMode editMode() const { return editMode_; }

    void requery();
    void close();
    bool isOpen() const { return open_; }

    ~Recordset();

private:
    Recordset() = default;
    struct Row {
        qint64 rowid = 0;
        mutable std::optional<QVariantList> values;
    };
    void checkOpen() const;
    void ensureKeyset() const;
    void load(const QString& sql, const QVariantList& params);
    const QVariantList& current() const;
    void fetch(const Row& row) const;
    void seekCurrent(qint64 rowid);
    int positionOf(qint64 rowid) const;
    bool findFrom(int start, int step, const Predicate& p);
    bool findFirstWhere(const QString& condition, const QVariantList& params);
    // Rows of either kind: known so far, whether row p exists (a read-only
    // result reads on to it), none at all.
    int knownRows() const;
    bool hasRow(int p) const;
    bool noRows() const { return !hasRow(0); }

    std::shared_ptr<Database> db_;
    Type type_ = Type::Dynaset;
    QString table_;
    QString sql_;
    QVariantList params_;
    QString keysetSql_;  // statement giving the row ids in order (table/updatable dynaset)
    std::vector<FieldInfo> fields_;
    mutable std::vector<Row> rows_;
    mutable bool keysetLoaded_ = false;
    mutable QHash<qint64, int> posByRowid_;
    int pos_ = -1;                  // current position; -1 BOF, rows_.size() EOF
    bool bofFlag_ = true, eofFlag_ = true;
    bool deletedCurrent_ = false;
    qint64 seekRowid_ = 0;          // a row found by Seek before the keyset is loaded
    QString indexName_;
    QStringList indexFields_;
    bool noMatch_ = false;
    EditMode editMode_ = EditMode::None;
    QVariantList buffer_;
    std::vector<bool> dirty_;
    qint64 lastModified_ = 0;
    bool open_ = true;
    mutable Row detached_;
    std::unique_ptr<ResultReader> reader_;  // a read-only result
};

}  // namespace jxc
