/*
 * Gives a cursor over a table or query, working in one of two ways. With keysetSql_ set, rows_
 * holds rowids in cursor order and the values are fetched by rowid when a row is read; otherwise a
 * ResultReader runs the query and serves rows by position. A cursor from openTable puts off
 * reading its rowids, and seek can find a row before that, kept in seekRowid_ and detached_. The
 * position is pos_ together with bofFlag_, eofFlag_ and deletedCurrent_, which have to change
 * together. Edits gather in buffer_ between addNew() or edit() and update().
 */
#include "platform/Recordset.h"

#include "platform/Value.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace jxc {

namespace {

// Each row of a block takes one bound parameter in fetch(), so this must stay within the engine's
// limit on parameters.
constexpr int kFetchBlock = 200;

DbError noCurrent() { return DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。")); }

// "SELECT * FROM t [WHERE ...] [ORDER BY ...]": the table and the rest, or an empty table.
std::pair<QString, QString> singleTableSource(const QString& sql) {
    // Matches a plain SELECT * from one name only. "SELECT * FROM a, b", a JOIN or a bare LIMIT
    // does not match, and open() then uses a ResultReader.
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*SELECT\s+\*\s+FROM\s+("(?:[^"]|"")+"|\[[^\]]+\]|[^\s;,()"\[]+)\s*((?:WHERE|ORDER\s+BY)\b.*)?;?\s*$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return {};
    QString table = m.captured(1);
    // A doubled quote inside a quoted name stands for one quote: "a""b" becomes a"b. quoteId() is
    // applied again when SQL is built.
    if (table.startsWith('"')) table = table.mid(1, table.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    else if (table.startsWith('[')) table = table.mid(1, table.size() - 2);
    return {table, m.captured(2)};
}

}  // namespace

// Reads no rowids yet, so setIndex() and seek() can follow without the cost of walking the whole
// table.
std::unique_ptr<Recordset> Recordset::openTable(std::shared_ptr<Database> db, const QString& table) {
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->db_ = std::move(db);
    rs->type_ = Type::Table;
    rs->fields_ = rs->db_->fields(table);
    // Use the stored spelling of the name.
    rs->table_ = rs->db_->scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                                 {table}).toString();
    rs->sql_ = rs->table_;
    rs->keysetSql_ = QStringLiteral("SELECT rowid FROM %1").arg(Database::quoteId(rs->table_));
    // The keyset is read on the first move; until then the cursor stands on the first row.
    rs->bofFlag_ = rs->eofFlag_ = false;
    return rs;
}

std::unique_ptr<Recordset> Recordset::open(std::shared_ptr<Database> db, const QString& sql, Type type,
                                           const QVariantList& params) {
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->db_ = std::move(db);
    // A table cursor comes from openTable() alone. Asked for here, it becomes a dynaset, and
    // setIndex() and seek() refuse it with NotSeekable.
    rs->type_ = type == Type::Table ? Type::Dynaset : type;
    rs->sql_ = sql;
    rs->params_ = params;
    if (rs->type_ == Type::Dynaset) {
        const auto [table, rest] = singleTableSource(sql);
        // Only a source that is one known table gets a keyset. In the other cases keysetSql_ stays
        // empty, which is how load() and requery() tell the two ways apart.
        if (!table.isEmpty() && rs->db_->hasTable(table)) {
            rs->fields_ = rs->db_->fields(table);
            rs->table_ = table;
            rs->keysetSql_ = QStringLiteral("SELECT rowid FROM %1 %2").arg(Database::quoteId(table), rest);
        }
    }
    rs->requery();
    return rs;
}

Recordset::~Recordset() = default;

// With a reader this counts the rows read so far and can still grow. Call readToEnd() first where
// the last row matters.
int Recordset::knownRows() const { return reader_ ? reader_->rowsRead() : int(rows_.size()); }

bool Recordset::hasRow(int p) const {
    if (p < 0) return false;
    return reader_ ? reader_->row(p) != nullptr : p < int(rows_.size());
}

void Recordset::checkOpen() const {
    if (!open_ || !db_ || !db_->isOpen()) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
}

void Recordset::load(const QString& sql, const QVariantList& params) {
    rows_.clear();
    posByRowid_.clear();
    if (keysetSql_.isEmpty()) {
        // Lets go of the old result first; the assignment alone would keep it alive until the new
        // reader had been built.
        reader_.reset();
        reader_ = std::make_unique<ResultReader>(db_, sql, params);
        fields_ = reader_->fields();
    } else {
        // Stores rowids without values; current() has them fetched when a row is first read.
        Statement st = db_->prepare(sql);
        st.bindAll(params);
        while (st.next()) rows_.push_back(Row{st.value(0).toLongLong(), std::nullopt});
    }
    keysetLoaded_ = true;
}

// Const getters call this too, hence the const_cast. After the first read it returns at once,
// until setIndex() or requery() clears keysetLoaded_.
void Recordset::ensureKeyset() const {
    if (keysetLoaded_) return;
    auto* self = const_cast<Recordset*>(this);
    QString sql = keysetSql_;
    if (!indexFields_.isEmpty()) {
        QStringList order;
        for (const auto& f : indexFields_) order << Database::quoteId(f);
        // rowid as the last key gives rows with equal index values a fixed order, the same one
        // seek() uses.
        sql += QStringLiteral(" ORDER BY ") + order.join(',') + QStringLiteral(", rowid");
    }
    self->load(sql, params_);
    // Resolve the position the cursor held before the keyset was read.
    if (seekRowid_ > 0) self->pos_ = positionOf(seekRowid_);
    else if (seekRowid_ < 0) self->pos_ = int(rows_.size());
    else if (!bofFlag_ && !eofFlag_) self->pos_ = 0;
    if (self->pos_ < 0 || self->pos_ >= int(rows_.size())) {
        self->bofFlag_ = self->pos_ < 0 || rows_.empty();
        self->eofFlag_ = self->pos_ >= int(rows_.size()) || rows_.empty();
    } else {
        self->bofFlag_ = self->eofFlag_ = false;
    }
    self->seekRowid_ = 0;
}

void Recordset::requery() {
    checkOpen();
    editMode_ = EditMode::None;
    deletedCurrent_ = false;
    seekRowid_ = 0;
    // Without this, ensureKeyset() would return at once and keep the old rows. A pending edit has
    // been dropped above without an error.
    keysetLoaded_ = false;
    if (keysetSql_.isEmpty()) load(sql_, params_);
    else ensureKeyset();
    // An empty result stands at BOF and EOF at once; any other starts on row 0.
    const bool none = noRows();
    pos_ = none ? -1 : 0;
    bofFlag_ = eofFlag_ = none;
}

// The map is built on the first call after rows_ has changed. An empty map means "not built", so
// code that adds, removes or reorders rows must clear it. Returns -1 for a rowid the cursor does
// not hold.
int Recordset::positionOf(qint64 rowid) const {
    if (posByRowid_.isEmpty() && !rows_.empty())
        for (int i = 0; i < int(rows_.size()); ++i) posByRowid_.insert(rows_[i].rowid, i);
    return posByRowid_.value(rowid, -1);
}

bool Recordset::eof() const {
    checkOpen();
    if (!keysetLoaded_) {
        // The seek already gives the answer, so the keyset need not be read: a found row is not
        // EOF, a failed seek is.
        if (seekRowid_ != 0) return seekRowid_ < 0;
        ensureKeyset();
    }
    return eofFlag_;
}

bool Recordset::bof() const {
    checkOpen();
    if (!keysetLoaded_) {
        // While the keyset is unread a failed seek reports BOF as well as EOF, matching the flags
        // seek() sets.
        if (seekRowid_ != 0) return seekRowid_ < 0;
        ensureKeyset();
    }
    return bofFlag_;
}

void Recordset::setAbsolutePosition(int pos) {
    checkOpen();
    ensureKeyset();
    // Moving drops a pending edit without saving it.
    if (editMode_ != EditMode::None) cancelUpdate();
    deletedCurrent_ = false;
    if (noRows()) {
        pos_ = -1;
        bofFlag_ = eofFlag_ = true;
        return;
    }
    bofFlag_ = pos < 0;
    eofFlag_ = !bofFlag_ && !hasRow(pos);
    // Positions outside the rows are brought to the edge: with 3 rows, -5 gives pos_ -1 and BOF,
    // and 7 gives pos_ 3 and EOF. The relative moves count from these values.
    pos_ = bofFlag_ ? -1 : eofFlag_ ? knownRows() : pos;
}

// Reads the current row again from the table and returns false when there is none or it has been
// deleted. A reader's rows and a row being edited are left as they are.
bool Recordset::refreshCurrent() {
    checkOpen();
    ensureKeyset();
    if (bofFlag_ || eofFlag_ || deletedCurrent_) return false;
    if (reader_ || editMode_ != EditMode::None) return true;
    const Row& row = rows_[size_t(pos_)];
    // Cleared before the read: if the row has gone, fetch() throws, and a later current() must not
    // give the old values.
    row.values.reset();
    try {
        fetch(row);
    } catch (const DbError& e) {
        if (e.number() != err::RecordDeleted) throw;
        return false;
    }
    return true;
}

bool Recordset::exists(Bookmark b) const {
    checkOpen();
    // Reader bookmarks are positions plus one; the INT_MAX test comes first so that the cast
    // cannot change the number.
    if (reader_) return b > 0 && b <= INT_MAX && hasRow(int(b - 1));
    // Asks the table and not the keyset, so a row outside this cursor's filter also exists.
    return db_->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(Database::quoteId(table_)), {b}).isValid();
}

void Recordset::moveFirst() {
    checkOpen();
    ensureKeyset();
    setAbsolutePosition(0);
}

void Recordset::moveLast() {
    checkOpen();
    ensureKeyset();
    // Until the reader has reached its end, knownRows() - 1 is merely the last row read so far.
    if (reader_) reader_->readToEnd();
    setAbsolutePosition(knownRows() - 1);
}

void Recordset::moveNext() {
    checkOpen();
    ensureKeyset();
    if (eofFlag_) throw noCurrent();
    // After a delete the following row has already moved into pos_. With rows A, B, C and B
    // deleted at position 1, C now stands at 1, and adding one would skip it.
    const int next = deletedCurrent_ ? pos_ : pos_ + 1;
    setAbsolutePosition(next);
    if (eofFlag_) bofFlag_ = noRows();
}

void Recordset::movePrevious() {
    checkOpen();
    ensureKeyset();
    if (bofFlag_) throw noCurrent();
    // At EOF pos_ equals the row count, so this lands on the last row. After a delete the row
    // before still stands at pos_ - 1.
    setAbsolutePosition(pos_ - 1);
    if (bofFlag_) eofFlag_ = noRows();
}

void Recordset::move(int n) {
    checkOpen();
    ensureKeyset();
    // Moving further out from an edge is an error, but moving back in is allowed: BOF is position
    // -1, so move(1) from there gives row 0.
    if ((n > 0 && eofFlag_) || (n < 0 && bofFlag_)) throw noCurrent();
    setAbsolutePosition(pos_ + n);
}

int Recordset::recordCount() const {
    checkOpen();
    ensureKeyset();
    return knownRows();
}

int Recordset::absolutePosition() const {
    checkOpen();
    ensureKeyset();
    return (bofFlag_ || eofFlag_) ? -1 : pos_;
}

// Throws for an index out of range; value() and setValue() call it just for that check.
const FieldInfo& Recordset::field(int i) const {
    if (i < 0 || i >= int(fields_.size())) throw DbError(err::NoField, QStringLiteral("在此集合中找不到项目。"));
    return fields_[size_t(i)];
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < int(fields_.size()); ++i)
        if (fields_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Fills row.values and, for a row in the keyset, those of up to 199 unread rows after it, so that
// a walk forward runs about one statement per 200 rows. Throws RecordDeleted when the wanted row
// is gone.
void Recordset::fetch(const Row& row) const {
    // Read a block of rows around the wanted one in one statement.
    QList<qint64> ids;
    int start = keysetLoaded_ ? positionOf(row.rowid) : -1;
    if (start >= 0) {
        for (int i = start; i < int(rows_.size()) && ids.size() < kFetchBlock; ++i)
            if (!rows_[size_t(i)].values) ids << rows_[size_t(i)].rowid;
    }
    // A row without a keyset position, such as detached_ before the keyset is read, has no block
    // and is asked for alone.
    if (ids.isEmpty() || ids.first() != row.rowid) ids.prepend(row.rowid);
    QStringList marks;
    QVariantList params;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    Statement st = db_->prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid IN (%2)")
                                    .arg(Database::quoteId(table_), marks.join(',')));
    st.bindAll(params);
    // The IN list does not set the order of the result, and deleted rows are absent from it, so
    // values are matched by rowid.
    QHash<qint64, QVariantList> got;
    while (st.next()) {
        QVariantList values;
        // Column 0 is the added rowid; the table's own fields begin at 1.
        for (int i = 1; i < st.columnCount(); ++i) values << st.value(i);
        got.insert(st.value(0).toLongLong(), values);
    }
    // Only the wanted row has to be there. Others that are missing stay unread, and the error
    // comes when the cursor reaches them.
    if (!got.contains(row.rowid)) throw DbError(err::RecordDeleted, QStringLiteral("记录已被删除。"));
    row.values = got.value(row.rowid);
    if (start >= 0)
        for (int i = start; i < int(rows_.size()); ++i) {
            const Row& r = rows_[size_t(i)];
            if (!r.values && got.contains(r.rowid)) r.values = got.value(r.rowid);
        }
}

// The reference points into the cursor's cache, which seek(), refreshCurrent(), update() and
// requery() can clear. Copy the list to keep it longer, as edit() does.
const QVariantList& Recordset::current() const {
    checkOpen();
    if (!keysetLoaded_ && seekRowid_ > 0) {
        // A row found by Seek before the keyset was read.
        if (detached_.rowid != seekRowid_ || !detached_.values) {
            detached_.rowid = seekRowid_;
            detached_.values.reset();
            fetch(detached_);
        }
        return *detached_.values;
    }
    ensureKeyset();
    // deleteCurrent() leaves pos_ where the following row now stands; without this test that row's
    // values would be returned.
    if (deletedCurrent_) throw DbError(err::RecordDeleted, QStringLiteral("记录已被删除。"));
    if (bofFlag_ || eofFlag_) throw noCurrent();
    if (reader_) {
        const QVariantList* values = reader_->row(pos_);
        if (!values) throw DbError(err::RecordDeleted, QStringLiteral("记录已被删除。"));
        return *values;
    }
    const Row& row = rows_[size_t(pos_)];
    if (!row.values) fetch(row);
    return *row.values;
}

QVariant Recordset::value(int i) const {
    field(i);
    return fromStored(storedValues().value(i), fields_[size_t(i)].type);
}

// During an edit, reads come from the buffer, so callers see their own unsaved changes. After
// addNew(), a field not yet set reads as Null.
const QVariantList& Recordset::storedValues() const {
    return editMode_ != EditMode::None ? buffer_ : current();
}

QVariant Recordset::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(err::NoField, QStringLiteral("在此集合中找不到项目 '%1'。").arg(name));
    return value(i);
}

QString Recordset::text(const QString& name) const {
    const int i = fieldIndex(name);
    // value() throws for an unknown name, so i is a valid index from here on.
    const QVariant v = value(name);
    if (v.isNull()) return QString();
    switch (fields_[size_t(i)].type) {
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return v.toString();
        // A time of exactly midnight is taken as a date alone, and the clock part is left out.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case FieldType::Double: return Format(v.toDouble(), QString());
    default: return v.toString();
    }
}

double Recordset::number(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Recordset::flag(const QString& name) const {
    const QVariant v = value(name);
    return !v.isNull() && v.toBool();
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(err::NoField, QStringLiteral("在此集合中找不到项目 '%1'。").arg(name));
    setValue(i, v);
}

void Recordset::setValue(int i, const QVariant& v) {
    checkOpen();
    field(i);
    if (editMode_ == EditMode::None)
        throw DbError(err::NotInEdit, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    // The buffer holds the stored form, as current() does, and dirty_ marks the field for
    // update(). A field set to the value it already had counts as changed too.
    buffer_[i] = toStored(v, fields_[size_t(i)].type);
    dirty_[size_t(i)] = true;
}

void Recordset::setIndex(const QString& indexName) {
    checkOpen();
    if (type_ != Type::Table) throw DbError(err::NotSeekable, QStringLiteral("此类型的对象不支持该操作。"));
    const QStringList f = db_->indexFields(table_, indexName);
    if (f.isEmpty()) throw DbError(err::NoIndex, QStringLiteral("'%1' 不是该表中的索引。").arg(indexName));
    // Keep the current row while the order changes.
    qint64 keep = 0;
    // Remembers the rowid, because the position means nothing in the new order. If the keyset is
    // still unread, the result of an earlier seek is carried over instead.
    if (keysetLoaded_ && !bofFlag_ && !eofFlag_ && !deletedCurrent_) keep = rows_[size_t(pos_)].rowid;
    else if (!keysetLoaded_) keep = seekRowid_;
    indexName_ = indexName;
    indexFields_ = f;
    // The rowids are not read here: the next call that needs them gets them in the new order, and
    // seek() can work without them.
    keysetLoaded_ = false;
    rows_.clear();
    posByRowid_.clear();
    seekRowid_ = keep;
}

bool Recordset::seek(const QString& comparison, const QVariantList& keys) {
    checkOpen();
    if (type_ != Type::Table || indexFields_.isEmpty())
        throw DbError(err::NotSeekable, QStringLiteral("此类型的对象不支持该操作。"));
    if (editMode_ != EditMode::None) cancelUpdate();
    // With fewer keys than index fields only the leading fields are compared; surplus keys are
    // ignored.
    const int n = std::min<int>(int(keys.size()), int(indexFields_.size()));
    QStringList lhs, rhs, order;
    for (int i = 0; i < n; ++i) {
        lhs << Database::quoteId(indexFields_[i]);
        rhs << QStringLiteral("?");
    }
    for (const auto& f : indexFields_) order << Database::quoteId(f);
    // "<" and "<=" want the nearest row below, so the order is turned round. With keys 10, 20, 30,
    // "<" 25 finds 20 from the top, and ">=" 15 finds 20 from the bottom.
    const bool descending = comparison.startsWith('<');
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    QString orderBy;
    for (const auto& o : order) orderBy += (orderBy.isEmpty() ? QString() : QStringLiteral(", ")) + o + dir;
    // Several fields compare as one row value, the first difference deciding: for (a,b) >= (1,5),
    // the rows (1,7) and (2,0) match and (1,4) does not.
    const QString cond = n == 1 ? lhs[0] + ' ' + comparison + " ?"
                                : '(' + lhs.join(',') + ") " + comparison + " (" + rhs.join(',') + ')';
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3, rowid%4 LIMIT 1")
                            .arg(Database::quoteId(table_), cond, orderBy, dir);
    const QVariant found = db_->scalar(sql, keys.mid(0, n));
    deletedCurrent_ = false;
    noMatch_ = found.isNull();
    const qint64 rowid = noMatch_ ? -1 : found.toLongLong();
    if (keysetLoaded_) {
        if (noMatch_) {
            // A failed seek leaves the cursor at EOF, unlike the find methods, which keep the
            // current record.
            pos_ = int(rows_.size());
            eofFlag_ = true;
            bofFlag_ = rows_.empty();
        } else {
            seekCurrent(rowid);
        }
    } else {
        seekRowid_ = rowid;
        detached_.values.reset();  // read the row afresh: another cursor may have changed it
        bofFlag_ = eofFlag_ = noMatch_;
    }
    return !noMatch_;
}

void Recordset::seekCurrent(qint64 rowid) {
    int p = positionOf(rowid);
    if (p < 0) {
        // A row added by another cursor since the keyset was read.
        rows_.push_back(Row{rowid, std::nullopt});
        // The map lacks the new row, so it has to be built again. The row stays at the end,
        // whatever its key, until the keyset is next read.
        posByRowid_.clear();
        p = int(rows_.size()) - 1;
    }
    pos_ = p;
    rows_[size_t(p)].values.reset();  // read the row afresh: another cursor may have changed it
    bofFlag_ = eofFlag_ = false;
}

// Puts the cursor on each candidate in turn, so the predicate reads it through the ordinary
// getters. hasRow() ends the walk in both directions, being false below 0 and past the last row.
bool Recordset::findFrom(int start, int step, const Predicate& p) {
    checkOpen();
    ensureKeyset();
    if (editMode_ != EditMode::None) cancelUpdate();
    const int keepPos = pos_;
    const bool keepBof = bofFlag_, keepEof = eofFlag_, keepDeleted = deletedCurrent_;
    // Left set, this would make current() throw for every candidate.
    deletedCurrent_ = false;
    for (int i = start; hasRow(i); i += step) {
        pos_ = i;
        bofFlag_ = eofFlag_ = false;
        if (p(*this)) {
            noMatch_ = false;
            return true;
        }
    }
    // No match: the current record stays where it was.
    pos_ = keepPos;
    bofFlag_ = keepBof;
    eofFlag_ = keepEof;
    deletedCurrent_ = keepDeleted;
    noMatch_ = true;
    return false;
}

bool Recordset::findFirst(const Predicate& p) { return findFrom(0, 1, p); }

// Needs a keyset cursor, since it searches table_ and looks rowids up in rows_. The condition goes
// into the SQL as it stands; values belong in params.
bool Recordset::findFirstWhere(const QString& condition, const QVariantList& params) {
    checkOpen();
    ensureKeyset();
    if (editMode_ != EditMode::None) cancelUpdate();
    // The matching rows come in the table's order; the first in the cursor's
    // order is the one with the lowest position. Rows the cursor does not
    // hold (outside a filter, added elsewhere) have none.
    Statement st = db_->prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(Database::quoteId(table_), condition));
    st.bindAll(params);
    int first = -1;
    // Position 0 cannot be bettered, so the search stops there. Otherwise all matches are looked
    // at: positions 7, -1, 3 give 3.
    while (first != 0 && st.next()) {
        const int p = positionOf(st.value(0).toLongLong());
        if (p >= 0 && (first < 0 || p < first)) first = p;
    }
    noMatch_ = first < 0;
    if (noMatch_) return false;
    pos_ = first;
    rows_[size_t(first)].values.reset();  // read it afresh, as the engine just saw it
    bofFlag_ = eofFlag_ = deletedCurrent_ = false;
    return true;
}

bool Recordset::findFirstText(const QString& field, const QString& text, TextMatch how) {
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(err::NoField, QStringLiteral("在此集合中找不到项目 '%1'。").arg(field));
    // The engine compares without case the ASCII letters only: a text with
    // other letters that have a case is compared here. So is an empty text,
    // which every row contains (and a Null field equals), where the engine's
    // test would pass over the rows whose field is Null.
    const bool engineCompares =
        !keysetSql_.isEmpty() && !text.isEmpty() && fields_[size_t(i)].type == FieldType::Text &&
        (how == TextMatch::Exact || std::all_of(text.begin(), text.end(), [](QChar c) {
             // A character outside ASCII passes only if it has no case, as Chinese ones do. A
             // single "é" sends the whole search to the row-by-row comparison.
             return c.unicode() < 0x80 || (c.toLower() == c && c.toUpper() == c && c.toCaseFolded() == c);
         }));
    if (!engineCompares) {
        // Compares what text() returns, so fields of other types match by their displayed form, a
        // Boolean as "True" or "False".
        return findFirst([&](const Recordset& r) {
            const QString v = r.text(field);
            if (how == TextMatch::Exact) return v == text;
            if (how == TextMatch::Equal) return v.compare(text, Qt::CaseInsensitive) == 0;
            return v.contains(text, Qt::CaseInsensitive);
        });
    }
    const QString f = Database::quoteId(fields_[size_t(i)].name);
    switch (how) {
    case TextMatch::Exact:  // the first test is the column's own, which its index serves
        // The second test keeps the match exact when the column's own collation ignores case. ?1
        // is used twice so that one bound value serves both.
        return findFirstWhere(f + QStringLiteral(" = ?1 AND ") + f + QStringLiteral(" = ?1 COLLATE BINARY"), {text});
    case TextMatch::Equal:
        return findFirstWhere(f + QStringLiteral(" = ? COLLATE NOCASE"), {text});
    case TextMatch::Contains:
        // The outer % signs let the text stand anywhere in the field. ESCAPE names the backslash,
        // so a % or _ marked with it in the pattern matches itself.
        return findFirstWhere(f + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                              {QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%')});
    }
    return false;
}
bool Recordset::findLast(const Predicate& p) {
    ensureKeyset();
    // The search starts from the last row, which is known only once the reader has reached its
    // end.
    if (reader_) reader_->readToEnd();
    return findFrom(knownRows() - 1, -1, p);
}
bool Recordset::findNext(const Predicate& p) {
    ensureKeyset();
    // After a delete the search starts at pos_ itself, where the following row now stands. From
    // EOF it finds nothing and the cursor stays there.
    return findFrom(bofFlag_ ? 0 : (deletedCurrent_ ? pos_ : pos_ + 1), 1, p);
}
bool Recordset::findPrevious(const Predicate& p) {
    ensureKeyset();
    return findFrom(eofFlag_ ? knownRows() - 1 : pos_ - 1, -1, p);
}

Recordset::Bookmark Recordset::bookmark() const {
    checkOpen();
    if (!keysetLoaded_ && seekRowid_ > 0) return seekRowid_;
    ensureKeyset();
    if (bofFlag_ || eofFlag_ || deletedCurrent_) throw noCurrent();
    // A keyset bookmark is the rowid and stays good when the order changes. A reader bookmark is
    // the position plus one, so row 0 gives 1, and it holds only for this result.
    return reader_ ? Bookmark(pos_) + 1 : rows_[size_t(pos_)].rowid;
}

void Recordset::setBookmark(Bookmark b) {
    checkOpen();
    ensureKeyset();
    if (editMode_ != EditMode::None) cancelUpdate();
    // Turns bookmark() round. An unknown bookmark throws before the position changes, though a
    // pending edit has been dropped by then.
    const int p = reader_ ? (b > 0 && b <= INT_MAX && hasRow(int(b - 1)) ? int(b - 1) : -1) : positionOf(b);
    if (p < 0) throw DbError(err::RecordDeleted, QStringLiteral("书签无效。"));
    deletedCurrent_ = false;
    pos_ = p;
    if (!reader_) rows_[size_t(p)].values.reset();
    bofFlag_ = eofFlag_ = false;
}

// The rowid last written by update(), usable with setBookmark(). Adding a row does not make it
// current, so this is the way to reach it. 0 means nothing has been written yet.
Recordset::Bookmark Recordset::lastModified() const {
    if (lastModified_ == 0) throw noCurrent();
    return lastModified_;
}

void Recordset::addNew() {
    checkOpen();
    if (!updatable()) throw DbError(err::ReadOnly, QStringLiteral("不能更新。数据库或对象为只读。"));
    if (editMode_ != EditMode::None) cancelUpdate();
    buffer_ = QVariantList();
    // Unset fields stay out of the INSERT because they are not dirty, so the table's own defaults
    // apply to them.
    for (size_t i = 0; i < fields_.size(); ++i) buffer_ << QVariant();
    dirty_.assign(fields_.size(), false);
    editMode_ = EditMode::AddNew;
}

void Recordset::edit() {
    checkOpen();
    if (!updatable()) throw DbError(err::ReadOnly, QStringLiteral("不能更新。数据库或对象为只读。"));
    if (editMode_ != EditMode::None) cancelUpdate();
    // Throws at BOF, at EOF or on a deleted row before editMode_ is set, so a failed edit() leaves
    // no edit open.
    buffer_ = current();
    dirty_.assign(fields_.size(), false);
    editMode_ = EditMode::Edit;
}

void Recordset::update() {
    checkOpen();
    if (editMode_ == EditMode::None)
        throw DbError(err::NotInEdit, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    QStringList names;
    QVariantList values;
    // Only fields that were set are written, so another cursor's changes to the rest of the row
    // survive.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (dirty_[i]) {
            names << Database::quoteId(fields_[i].name);
            values << buffer_[int(i)];
        }
    const QString table = Database::quoteId(table_);
    if (editMode_ == EditMode::AddNew) {
        QString sql;
        // An INSERT with an empty column list is not valid SQL, so a new row with nothing set
        // takes this form.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','));
        }
        db_->execute(sql, values);
        lastModified_ = db_->lastInsertRowId();
        // An unread keyset needs no change, as it will include the new row when it is read.
        if (keysetLoaded_) {
            rows_.push_back(Row{lastModified_, std::nullopt});
            posByRowid_.clear();
            // The cursor was empty and stood at BOF and EOF; it now stands on its only row.
            if (rows_.size() == 1) {
                pos_ = 0;
                bofFlag_ = eofFlag_ = false;
            } else if (eofFlag_) {
                pos_ = int(rows_.size()) - 1;  // EOF stays after the new last row
                ++pos_;
            }
        }
    } else {
        const qint64 rowid = bookmark();
        // With nothing set no statement runs, but the edit still ends and the row still becomes
        // lastModified().
        if (!names.isEmpty()) {
            QStringList sets;
            for (const auto& n : names) sets << n + QStringLiteral("=?");
            // Bound last, because its mark comes after those of the SET list.
            values << rowid;
            db_->execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(',')), values);
        }
        lastModified_ = rowid;
        // The next read fetches the row again and shows what the table really stored.
        if (keysetLoaded_) rows_[size_t(pos_)].values.reset();
        else detached_.values.reset();
    }
    // Reached only when the statement succeeded. If execute() throws, the edit stays open with its
    // buffer, and the caller can correct it and try again or cancel.
    editMode_ = EditMode::None;
    buffer_.clear();
}

// Throws when no edit is open, which is why the other methods test editMode_ before calling it.
void Recordset::cancelUpdate() {
    if (editMode_ == EditMode::None)
        throw DbError(err::NotInEdit, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    editMode_ = EditMode::None;
    buffer_.clear();
}

void Recordset::deleteCurrent() {
    checkOpen();
    if (!updatable()) throw DbError(err::ReadOnly, QStringLiteral("不能更新。数据库或对象为只读。"));
    if (editMode_ != EditMode::None) cancelUpdate();
    // Throws when there is no current record, before anything is deleted.
    const qint64 rowid = bookmark();
    db_->execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(Database::quoteId(table_)), {rowid});
    ensureKeyset();
    const int p = positionOf(rowid);
    if (p >= 0) {
        rows_.erase(rows_.begin() + p);
        // Every row after p has moved up by one, so the positions in the map no longer hold.
        posByRowid_.clear();
        pos_ = p;
    }
    // Until the cursor moves, reading gives RecordDeleted; moveNext() and findNext() also use this
    // flag to avoid skipping a row.
    deletedCurrent_ = true;
}

// Frees the reader and the rows. Later calls fail in checkOpen(), but fields_ is kept, so field()
// and fieldIndex() still answer.
void Recordset::close() {
    open_ = false;
    reader_.reset();
    rows_.clear();
    posByRowid_.clear();
}

}  // namespace jxc
