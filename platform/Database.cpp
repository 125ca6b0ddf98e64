/*
 * Wraps SQLite connections, statements and nested transactions, and turns engine failures into
 * DbError with the numbers the windows act on. A Database comes from open or create by way of
 * connect, which sets the key, installs the busy handler and enters the connection in a
 * process-wide list that releaseAllReaders and heldLocks walk. A Statement shares ownership of its
 * Database, looks in its cache before preparing and is kept there on destruction unless it may
 * change the schema; schema changes empty the cache. Transactions are counted in depth_: the
 * outermost is a real one, inner ones are savepoints.
 */
#include "platform/Database.h"

#include "platform/Value.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <sqlite3.h>


namespace jxc {

namespace {

// Each connection copies this value when it is made, so a new default does not reach connections
// already open.
std::atomic<int> g_defaultBusyWaitMs{30000};

// Every open connection of the process, for the lock guard of the prompter.
std::mutex g_connectionsMutex;
// The callers hold g_connectionsMutex for as long as they use the returned reference.
std::vector<Database*>& connections() {
    static std::vector<Database*> all;
    return all;
}

// Milliseconds since the first call; only differences between two readings mean anything.
qint64 clockMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// A short random pause between two tries for a lock: waiters that sleep long
// (the engine's own wait grows to 100 ms) lose the lock again and again to
// those that happen to try at the right moment.
void pauseBeforeRetry(int count) {
    // The first 20 tries pause between 0.25 and 2.25 ms, later ones between 0.25 and 8.25 ms.
    const int most = count < 20 ? 2 : 8;
    QThread::usleep(250 + QRandomGenerator::global()->bounded(most * 1000));
}

// Without a connection the text comes from the code alone: sqlite3_open_v2 can fail without
// leaving a handle to ask.
QString engineMessage(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
}

// Binds a text as UTF-8. Short texts are converted on the stack (a save
// binds thousands of cell texts); a text with a surrogate or a long one takes
// Qt's conversion, so the bytes bound are always those of toUtf8().
int bindUtf8(sqlite3_stmt* stmt, int pos, const QString& text) {
    constexpr qsizetype kShort = 96;
    if (text.size() <= kShort) {
        // A UTF-16 unit that is no surrogate takes at most three bytes in UTF-8, so 96 units fit
        // in 288 bytes whatever they are.
        char buf[kShort * 3];
        char* out = buf;
        bool plain = true;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            // One, two or three bytes by range: U+00E9 becomes C3 A9, and U+4E2D becomes E4 B8 AD.
            if (c < 0x80) {
                *out++ = char(c);
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                // A surrogate is half of a four-byte character, or stray; the bytes written so far
                // are dropped and toUtf8() converts the whole text.
                plain = false;
                break;
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        // SQLITE_TRANSIENT makes the engine copy the bytes, which it must, as buf ends with this
        // call. An empty text still passes a non-null pointer and so is bound as empty text, not
        // as NULL.
        if (plain) return sqlite3_bind_text(stmt, pos, buf, int(out - buf), SQLITE_TRANSIENT);
    }
    const QByteArray t = text.toUtf8();
    return sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

bool startsWithWord(const QString& sql, const char* word) {
    return sql.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Maps an SQLite failure onto the engine numbers the windows act on.
int numberFor(int rc, const QString& message, const QString& sql) {
    // The whole extended code is looked at first, because the constraint kinds share one primary
    // code and differ only in the upper bits.
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return err::Duplicate;
    case SQLITE_CONSTRAINT_CHECK: return err::TooLong;
    case SQLITE_CONSTRAINT_NOTNULL: return err::NullKey;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // The same engine code covers both sides of a relation, so the statement decides: a
        // refused DELETE is reported as Related, anything else as RelatedRequired.
        return startsWithWord(sql, "DELETE") ? err::Related : err::RelatedRequired;
    default: break;
    }
    // A page the engine cannot read or decrypt, a schema it cannot parse: the
    // file is damaged, whatever the engine's words (its schema message names a
    // table that is missing or a syntax error in the stored schema). The
    // codec reports a page that fails its check as a bare SQL error. A key
    // that does not open the file at all is told apart when it is opened.
    const bool bareError = (rc & 0xff) == SQLITE_ERROR && message == QString::fromUtf8(sqlite3_errstr(SQLITE_ERROR));
    if (message.contains(QLatin1String("malformed")) || bareError) return err::NotDatabase;
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10,
    // SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return err::NotDatabase;
    case SQLITE_CANTOPEN: return err::FileNotFound;
    case SQLITE_FULL: return err::DiskFull;
    case SQLITE_IOERR: return err::DiskError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return err::Locked;
    case SQLITE_READONLY: return err::ReadOnly;
    case SQLITE_CORRUPT: return err::NotDatabase;
    case SQLITE_MISMATCH: return err::Conversion;
    default: break;
    }
    // A missing table, a missing column and a syntax error all arrive as SQLITE_ERROR, so only the
    // message tells them apart.
    if (message.startsWith(QLatin1String("no such table"))) return err::NoTable;
    if (message.startsWith(QLatin1String("no such column"))) return err::NoField;
    if (message.contains(QLatin1String("unrecognized token")) || message.contains(QLatin1String("syntax error")))
        return err::BadName;
    return err::Generic;
}

}  // namespace

// Compares in upper case without outer blanks. Text types match by prefix, so VARCHAR(20) is Text;
// SMALLINT becomes the 16-bit Integer and INTEGER becomes Long. An empty or unlisted declaration
// gives Other, which passes values through unchanged.
FieldType fieldTypeFromDecl(const QString& declType) {
    const QString t = declType.trimmed().toUpper();
    if (t == "TEXT" || t.startsWith("VARCHAR") || t.startsWith("CHAR")) return FieldType::Text;
    if (t == "DOUBLE" || t == "REAL" || t == "FLOAT") return FieldType::Double;
    if (t == "SMALLINT") return FieldType::Integer;
    if (t == "INTEGER" || t == "INT" || t == "BIGINT") return FieldType::Long;
    if (t == "DATETEXT" || t == "DATE" || t == "DATETIME") return FieldType::Date;
    if (t == "BOOLEAN" || t == "BOOL") return FieldType::Boolean;
    return FieldType::Other;
}

// Null stays null for every type. A blank string becomes null for numbers and dates, 0 for a
// Boolean, and stays as it is for Text. What cannot be converted throws err::Conversion instead of
// being stored in another shape.
QVariant toStored(const QVariant& v, FieldType type) {
    if (!v.isValid() || v.isNull()) return QVariant();
    const auto conversionError = [&] {
        return DbError(err::Conversion, QStringLiteral("cannot convert '%1' for this field").arg(v.toString()));
    };
    switch (type) {
    case FieldType::Text: return v.toString();
    case FieldType::Double: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) throw conversionError();
        return d;
    }
    case FieldType::Integer:
    case FieldType::Long: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        bool ok = false;
        // Read as a double so that text with decimals is accepted and rounded: "12.6" is stored as
        // 13.
        const double d = v.toDouble(&ok);
        if (!ok) throw conversionError();
        const qint64 n = qRound64(d);
        // Only the 16-bit type has its range checked here: 40000 is refused for Integer and
        // accepted for Long.
        if (type == FieldType::Integer && (n < -32768 || n > 32767))
            throw DbError(err::Conversion, QStringLiteral("value %1 out of range for a 16-bit field").arg(n));
        return n;
    }
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.compare("True", Qt::CaseInsensitive) == 0) return 1;
            if (s.compare("False", Qt::CaseInsensitive) == 0 || s.isEmpty()) return 0;
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (!ok) throw conversionError();
            // Numeric text counts as true for anything but zero, so "-1" is stored as 1.
            return d != 0 ? 1 : 0;
        }
        return v.toBool() ? 1 : 0;
    case FieldType::Date: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.typeId() == QMetaType::QDateTime) dt = v.toDateTime();
        else {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            // The first format that fits the whole text wins: "2024/3/5" fails the first three,
            // fits yyyy/M/d and is stored as "2024-03-05 00:00:00".
            for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy/M/d H:m:s", "yyyy/M/d", "yyyy-M-d H:m:s",
                                  "yyyy-M-d", "yyyyMMdd"}) {
                dt = QDateTime::fromString(s, QLatin1String(f));
                if (dt.isValid()) break;
            }
        }
        if (!dt.isValid()) throw conversionError();
        // With this fixed width, comparing or sorting the stored texts also orders them by time.
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case FieldType::Other: return v;
    }
    return v;
}

namespace {

// "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd" as a local date and time, when it is
// a valid one the local clock shows.
std::optional<QDateTime> storedDateTime(const QString& s) {
    const auto parts = storedDateParts(s);
    if (!parts) return std::nullopt;
    QDateTime dt(parts->first, parts->second);
    // A time in the hour skipped when summer time begins does not come back with the same parts,
    // so it is left to the general way in fromStored.
    if (!dt.isValid() || dt.date() != parts->first || dt.time() != parts->second) return std::nullopt;
    return dt;
}

}  // namespace

// The way back from toStored, but without refusing anything: a value that does not fit its type is
// still returned in some form, so one odd cell does not stop a list from being read.
QVariant fromStored(const QVariant& v, FieldType type) {
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (type) {
    case FieldType::Boolean: return v.toDouble() != 0 || v.toString().compare("True", Qt::CaseInsensitive) == 0;
    case FieldType::Date: {
        const QString s = v.toString();
        // The stored shapes read by hand first (a list page reads thousands);
        // anything else, or a time the local clock skips, the general way.
        if (const std::optional<QDateTime> quick = storedDateTime(s)) return *quick;
        QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        // Text that is no date is handed back as it stands, so callers may get a string from a
        // Date field.
        return dt.isValid() ? QVariant(dt) : v;
    }
    case FieldType::Double: return v.toDouble();
    case FieldType::Integer:
    case FieldType::Long: return v.toLongLong();
    case FieldType::Text: return v.toString();
    case FieldType::Other: return v;
    }
    return v;
}

// ---- Statement ----

Statement::Statement(std::shared_ptr<Database> db, const QString& sql) : db_(std::move(db)), sql_(sql) {
    db_->handle();  // a closed database fails here with 3420
    stmt_ = db_->cache_.take(sql);
    if (stmt_) return;  // only statements that cannot change the schema are kept
    keep_ = !StatementCache::mayChangeSchema(sql, false);
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_->handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    // A constructor that throws runs no destructor, but sqlite3_prepare_v2 leaves stmt_ null on an
    // error, so nothing is left to finalize.
    if (rc != SQLITE_OK) fail(rc);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::move(other.db_)), stmt_(other.stmt_), sql_(std::move(other.sql_)), keep_(other.keep_) {
    // With a null stmt_ the destructor of the moved-from object returns at once, so the engine
    // statement is kept or finalized only once.
    other.stmt_ = nullptr;
}

Statement::~Statement() {
    if (!stmt_) return;
    // The cache belongs to the open connection; once that is closed, a statement can only be
    // finalized.
    if (db_ && db_->isOpen() && keep_) {
        db_->cache_.keep(sql_, stmt_);
        return;
    }
    // This also works after Database::close(), because sqlite3_close_v2 keeps the engine's
    // connection alive until its last statement is finalized.
    sqlite3_finalize(stmt_);
    // A statement that may have changed the schema leaves the cached ones prepared against the old
    // one, so they are dropped.
    if (db_) db_->cache_.clear();
}

void Statement::fail(int rc) const {
    db_->raise(rc, sql_);
}

// Positions count from 1, as in the engine. Invalid and null values are bound as NULL, whole
// numbers as 64 bits, and dates as the text that toStored writes, so that a parameter compares
// equal to a stored date.
Statement& Statement::bind(int pos, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, pos);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt_, pos, value.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Long: rc = sqlite3_bind_int64(stmt_, pos, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt_, pos, value.toDouble()); break;
        case QMetaType::QDate:
            if (value.toDate().isValid()) {
                // A date is stored at midnight; no QDateTime (and no time zone) on the way.
                const QByteArray t = toDbDate(value.toDate()).toUtf8();
                rc = sqlite3_bind_text(stmt_, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            // An invalid date goes on to toStored, which throws a conversion error.
            [[fallthrough]];
        case QMetaType::QDateTime: {
            const QByteArray t = toStored(value, FieldType::Date).toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        // The string is read in place inside the variant; the type was just checked, so the cast
        // holds and no copy is made.
        case QMetaType::QString: rc = bindUtf8(stmt_, pos, *static_cast<const QString*>(value.constData())); break;
        default: rc = bindUtf8(stmt_, pos, value.toString());
        }
    }
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    // The list counts from 0 and the engine's parameters from 1.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
    return *this;
}

Statement& Statement::bindText(int pos, const QString& value) {
    // A null QString is bound as an empty text, as bind() does.
    const int rc = bindUtf8(stmt_, pos, value);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

Statement& Statement::bindDouble(int pos, double value) {
    const int rc = sqlite3_bind_double(stmt_, pos, value);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

Statement& Statement::bindInt(int pos, qint64 value) {
    const int rc = sqlite3_bind_int64(stmt_, pos, value);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

Statement& Statement::bindNull(int pos) {
    const int rc = sqlite3_bind_null(stmt_, pos);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

// True while a row is ready to read, false at the end; any other outcome throws, a lock wait that
// ran out included.
bool Statement::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The code is read before the reset, and the reset ends the failed statement so that it holds
    // no lock while the error travels up.
    const int ext = sqlite3_extended_errcode(db_->handle());
    sqlite3_reset(stmt_);
    fail(ext ? ext : rc);
}

// Steps to the end and drops any rows. The result is the engine's count for the latest INSERT,
// UPDATE or DELETE on the connection, so after another kind of statement it says nothing about
// that statement.
int Statement::exec() {
    while (next()) {
    }
    return sqlite3_changes(db_->handle());
}

int Statement::run() {
    while (next()) {
    }
    const int changed = sqlite3_changes(db_->handle());
    // The reset makes the statement ready to run again and keeps its bindings, so a loop need only
    // bind the values that change.
    sqlite3_reset(stmt_);
    return changed;
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Unlike the reset in run(), this also sets every parameter back to NULL, so no value of an
    // earlier round is carried over.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

QString Statement::columnDeclType(int i) const {
    // An expression such as count(*) has no declared type; the empty string returned for it maps
    // to FieldType::Other.
    const char* d = sqlite3_column_decltype(stmt_, i);
    return d ? QString::fromUtf8(d) : QString();
}

// The cast needs the values of Stored to equal the engine's type codes. Ask before text() or
// utf8(): once the engine has converted a column, the type it reports is undefined.
Statement::Stored Statement::stored(int i) const { return Stored(sqlite3_column_type(stmt_, i)); }

qint64 Statement::integer(int i) const { return sqlite3_column_int64(stmt_, i); }

double Statement::real(int i) const { return sqlite3_column_double(stmt_, i); }

QString Statement::text(int i) const {
    const QByteArrayView bytes = utf8(i);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

// The view points into the engine's own memory and lasts only until the statement is stepped,
// reset or finalized. A NULL column gives an empty view.
QByteArrayView Statement::utf8(int i) const {
    // The text is fetched before its length, since this call may convert the value and the byte
    // count must be that of the UTF-8 form.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return QByteArrayView(bytes, sqlite3_column_bytes(stmt_, i));
}

// Goes by how the cell is stored, not by the declared type: a date arrives as text and a Boolean
// as a number until fromStored converts them.
QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT: return QVariant(text(i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i)));
    default: return QVariant();
    }
}

// ---- Database ----

Database::~Database() { close(); }

std::shared_ptr<Database> Database::connect(const QString& path, const QString& key, int flags) {
    std::shared_ptr<Database> db(new Database);
    db->path_ = path;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db->db_, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and has to be
        // closed; the message is therefore read first, and db_ is cleared so that the destructor
        // does not close it again.
        const QString msg = engineMessage(db->db_, rc);
        sqlite3_close(db->db_);
        db->db_ = nullptr;
        throw DbError(numberFor(rc, msg, {}), msg, true);
    }
    // Without extended codes numberFor could not tell a duplicate key from a null or a broken
    // relation.
    sqlite3_extended_result_codes(db->db_, 1);
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        // The key must be set before anything reads the file. A wrong one is not noticed here but
        // at the first read, which open does itself.
        sqlite3_key(db->db_, k.constData(), int(k.size()));
    }
    db->busyWaitMs_ = g_defaultBusyWaitMs.load();
    sqlite3_busy_handler(db->db_, &Database::onBusy, db.get());
    db->registerConnection();
    return db;
}

// Called by the engine when a lock is taken; 1 means try again, 0 means give up with SQLITE_BUSY.
// A count of 0 marks a new wait and starts its clock. With a wait of 30000 ms a try after 29999 ms
// goes on and one after 30000 ms ends; with a wait of 0 the first call gives up.
int Database::onBusy(void* p, int count) {
    auto* self = static_cast<Database*>(p);
    const qint64 now = clockMs();
    if (count == 0) self->busySince_ = now;
    if (now - self->busySince_ >= self->busyWaitMs_) return 0;
    pauseBeforeRetry(count);
    return 1;
}

void Database::setBusyWait(int ms) { busyWaitMs_ = std::max(0, ms); }
void Database::setDefaultBusyWait(int ms) { g_defaultBusyWaitMs = std::max(0, ms); }
int Database::defaultBusyWait() { return g_defaultBusyWaitMs.load(); }

void Database::registerConnection() {
    std::lock_guard<std::mutex> lock(g_connectionsMutex);
    connections().push_back(this);
}

void Database::unregisterConnection() {
    std::lock_guard<std::mutex> lock(g_connectionsMutex);
    auto& all = connections();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

int Database::addReader(std::function<void()> release) {
    // Numbers only count up, so an old id does not hit a reader added later.
    const int id = nextReaderId_++;
    readers_.emplace_back(id, std::move(release));
    return id;
}

void Database::removeReader(int id) {
    readers_.erase(std::remove_if(readers_.begin(), readers_.end(), [id](const auto& r) { return r.first == id; }),
                   readers_.end());
}

void Database::releaseReaders() {
    const auto readers = readers_;  // a release may remove its reader
    for (const auto& r : readers) r.second();
}

// Runs releaseReaders from the event loop, after the current call has returned. Repeated requests
// fold into one through releasePosted_, and the weak pointer lets the Database go before the call
// arrives. Off the application's thread, or without an application, nothing is posted.
void Database::releaseReadersSoon() {
    QCoreApplication* app = QCoreApplication::instance();
    if (releasePosted_ || !app || QThread::currentThread() != app->thread()) return;
    releasePosted_ = true;
    QMetaObject::invokeMethod(
        app,
        [weak = weak_from_this()] {
            if (auto db = weak.lock()) {
                db->releasePosted_ = false;
                db->releaseReaders();
            }
        },
        Qt::QueuedConnection);
}

void Database::releaseAllReaders() {
    std::vector<Database*> all;
    {
        std::lock_guard<std::mutex> lock(g_connectionsMutex);
        // Copied so that the mutex is free while the readers are released: a release that opens or
        // closes a connection locks it again, and std::mutex is not recursive.
        all = connections();
    }
    for (Database* db : all) db->releaseReaders();
}

// Gives one line for each open transaction and each unfinished statement, or an empty string when
// nothing is held. Connections marked anotherCopy_ are left out.
QString Database::heldLocks() {
    std::lock_guard<std::mutex> lock(g_connectionsMutex);
    QStringList held;
    for (Database* db : connections()) {
        if (!db->db_ || db->anotherCopy_) continue;
        // Autocommit is off exactly while a transaction is open, however it was begun. Below, a
        // busy statement is one that was stepped but neither finished nor reset, and so can still
        // hold its read lock.
        if (!sqlite3_get_autocommit(db->db_))
            held << QStringLiteral("事务未结束（%1）").arg(db->path_);
        for (sqlite3_stmt* st = sqlite3_next_stmt(db->db_, nullptr); st; st = sqlite3_next_stmt(db->db_, st))
            if (sqlite3_stmt_busy(st))
                held << QStringLiteral("语句未结束（%1）：%2").arg(db->path_, QString::fromUtf8(sqlite3_sql(st)));
    }
    return held.join(QLatin1Char('\n'));
}

std::shared_ptr<Database> Database::open(const QString& path, const QString& key, bool readOnly) {
    // Tested before isFile, which is false for a folder too and would report it as a missing file.
    if (QFileInfo(path).isDir())
        throw DbError(err::NotAFile, QStringLiteral("'%1' 是文件夹，不是文件。").arg(path));
    if (!QFileInfo(path).isFile())
        throw DbError(err::FileNotFound, QStringLiteral("找不到文件 '%1'。").arg(path));
    // The engine would take an empty file for a new, empty database.
    if (QFileInfo(path).size() == 0)
        throw DbError(err::EmptyFile, QStringLiteral("文件 '%1' 是空文件。").arg(path));
    auto db = connect(path, key, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    // Reading the schema is the first use of the key: a wrong key fails here.
    const int check = sqlite3_exec(db->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        const QString msg = engineMessage(db->db_, check);
        // SQLITE_NOTADB is the engine's answer when the deciphered header makes no sense, so a
        // file that is no database at all is reported as a wrong password as well.
        const bool badKey = (check & 0xff) == SQLITE_NOTADB;
        db->close();
        if (badKey) throw DbError(err::BadPassword, QStringLiteral("不是有效的密码。"));
        throw DbError(numberFor(check, msg, {}), msg, true);
    }
    // Pages are kept deciphered up to 64 MB (the engine keeps 2 MB by
    // default): a report or list read again does not decipher the stock
    // rows again, and a long result is sorted in memory.
    db->execScript(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536;"));
    // Changing the journal mode may have to write to the file, so a read-only connection leaves it
    // as it is.
    if (!readOnly) db->execScript(QStringLiteral("PRAGMA journal_mode=DELETE;"));
    return db;
}

std::shared_ptr<Database> Database::create(const QString& path, const QString& key, bool intoEmptyFile) {
    const QFileInfo info(path);
    // An existing file is refused, so nothing is overwritten; the one exception, when the caller
    // allows it, is an ordinary file of zero bytes.
    if (info.exists() && !(intoEmptyFile && info.isFile() && info.size() == 0))
        throw DbError(err::Generic, QStringLiteral("文件 '%1' 已经存在。").arg(path));
    auto db = connect(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // foreign_keys belongs to the connection, not to the file, which is why open sets it again
    // each time.
    db->execScript(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE;"));
    return db;
}

// May be called again without harm. Readers are released while the connection still works, then it
// leaves the process-wide list, and the cached statements go before the connection itself. A
// Statement still alive does not block the close.
void Database::close() {
    if (db_) {
        releaseReaders();
        unregisterConnection();
        cache_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    depth_ = 0;
}

sqlite3* Database::handle() const {
    if (!db_) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    return db_;
}

// Throws in every case. The message is read first, because the next engine call would replace it;
// sql serves to tell a DELETE from other statements.
void Database::raise(int rc, const QString& sql) const {
    const QString msg = engineMessage(db_, rc);
    throw DbError(numberFor(rc, msg, sql), msg, true);
}

void Database::execScript(const QString& sql) {
    // A schema change would find the tables of an open read locked.
    if (StatementCache::mayChangeSchema(sql, true)) releaseReaders();
    char* errmsg = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &errmsg);
    // Cleared even when the script failed, since statements ahead of the failing one may already
    // have changed the schema.
    if (StatementCache::mayChangeSchema(sql, true)) cache_.clear();
    if (errmsg) sqlite3_free(errmsg);
    if (rc != SQLITE_OK) raise(sqlite3_extended_errcode(db_), sql);
}

int Database::execute(const QString& sql, const QVariantList& params) {
    // shared_from_this needs a Database owned by a shared_ptr, which connect sees to; the
    // Statement then keeps it alive.
    Statement st(shared_from_this(), sql);
    st.bindAll(params);
    return st.exec();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Statement st(shared_from_this(), sql);
    st.bindAll(params);
    // No row and a NULL in the first column both come back as an invalid variant.
    return st.next() ? st.value(0) : QVariant();
}

Statement Database::prepare(const QString& sql) { return Statement(shared_from_this(), sql); }

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle()); }

// The outermost level takes the write lock at once, so a conflict with another writer shows here
// and not halfway through a save. Further levels become savepoints named after the depth: the
// second call creates sp1, the third sp2.
void Database::beginTrans() {
    if (depth_ == 0) {
        // The engine gives up on BEGIN IMMEDIATE without waiting in some
        // states of the other copies' locks; nothing is written yet, so it is
        // simply tried again until the busy wait runs out.
        const qint64 start = clockMs();
        for (int tries = 0;; ++tries) {
            const int rc = sqlite3_exec(handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) break;
            const int ext = sqlite3_extended_errcode(db_);
            const int primary = ext & 0xff;
            // Errors other than a lock are raised at once. The time is measured over all tries
            // together, and with a busy wait of 0 there is just one.
            if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || clockMs() - start >= busyWaitMs_)
                raise(ext, QStringLiteral("BEGIN IMMEDIATE"));
            pauseBeforeRetry(tries);
        }
    } else {
        // Savepoints, releases and commits run as kept statements (no schema
        // change), so a save does not parse them anew each time.
        execute(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    }
    // Counted only after the engine agreed, so a failed begin leaves the depth as it was.
    ++depth_;
}

void Database::commitTrans() {
    if (depth_ == 0) throw DbError(err::Generic, QStringLiteral("没有事务可以提交。"));
    if (depth_ == 1) {
        execute(QStringLiteral("COMMIT"));
    } else {
        // The savepoint bears the depth from before it was opened: at depth 3 it is sp2. Its
        // changes pass to the level around it and become lasting only with the outer COMMIT.
        execute(QStringLiteral("RELEASE sp%1").arg(depth_ - 1));
    }
    // Lowered last, so that after a failed commit the level is still open and can be rolled back.
    --depth_;
}

void Database::rollback() {
    if (depth_ == 0) return;
    // Lowered first, which gives the name of the savepoint and keeps the count going down even
    // when the engine reports an error.
    --depth_;
    if (depth_ == 0) {
        // Some failures, a full disk among them, make the engine roll back by itself; a further
        // ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(handle())) execScript(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so it has to be released
        // as well.
        execScript(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(depth_));
    }
}

// For cleaning up in destructors and error paths: the engine's result is ignored, and depth_ is
// not touched, since ReadTransaction begins its transaction without counting it.
void Database::rollbackOpenTransaction() noexcept {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Holds one state of the data for several reads. Inside a transaction already open it joins that
// one and leaves its end to whoever began it. The read of sqlite_master takes the lock now and not
// at the caller's first query.
ReadTransaction::ReadTransaction(Database& db) : db_(db) {
    own_ = sqlite3_get_autocommit(db_.handle()) != 0;
    try {
        // A deferred transaction takes its read lock with its first read.
        db_.execScript(QStringLiteral("%1SELECT count(*) FROM sqlite_master;").arg(own_ ? "BEGIN; " : ""));
    } catch (...) {
        // BEGIN may have worked although the read failed, and the destructor does not run for a
        // constructor that throws.
        if (own_) db_.rollbackOpenTransaction();
        throw;
    }
}

ReadTransaction::~ReadTransaction() {
    // Ending by rollback suits a transaction meant for reading; anything written in it would be
    // undone.
    if (own_) db_.rollbackOpenTransaction();
}

QStringList Database::tableNames() const {
    QStringList names;
    // The underscore is escaped because LIKE takes a bare one for any character; only names that
    // really begin with sqlite_ are left out.
    Statement st(std::const_pointer_cast<Database>(shared_from_this()),
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (st.next()) names << st.value(0).toString();
    return names;
}

// Views count here too, unlike in tableNames, and case is ignored.
bool Database::hasTable(const QString& table) const {
    Statement st(std::const_pointer_cast<Database>(shared_from_this()),
                 QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"));
    st.bind(1, table);
    return st.next();
}

std::vector<FieldInfo> Database::fields(const QString& table) const {
    std::vector<FieldInfo> out;
    Statement st(std::const_pointer_cast<Database>(shared_from_this()),
                 QStringLiteral("PRAGMA table_info(%1)").arg(quoteId(table)));
    while (st.next()) out.push_back({st.value(1).toString(), fieldTypeFromDecl(st.value(2).toString())});
    if (out.empty()) throw DbError(err::NoTable, QStringLiteral("找不到输入表或查询 '%1'。").arg(table));
    return out;
}

// Indexes are looked up as table.index, so index PK of table Orders is "Orders.PK". The columns
// come in index order; an unknown index gives an empty list, not an error.
QStringList Database::indexFields(const QString& table, const QString& indexName) const {
    QStringList out;
    const QString sqlName = table + QLatin1Char('.') + indexName;
    auto self = std::const_pointer_cast<Database>(shared_from_this());
    Statement exists(self, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name=? COLLATE NOCASE"));
    exists.bind(1, sqlName);
    if (!exists.next()) return out;
    Statement st(self, QStringLiteral("PRAGMA index_info(%1)").arg(quoteId(exists.value(0).toString())));
    while (st.next()) out << st.value(2).toString();
    return out;
}

// Quotes inside the name are doubled, so a"b becomes "a""b" and stays a single identifier.
QString Database::quoteId(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// ---- Workspace ----

void Workspace::beginTrans() {
    if (!db_) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    db_->beginTrans();
}

void Workspace::commitTrans() {
    if (!db_) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    db_->commitTrans();
}

void Workspace::rollback() {
    // Unlike beginTrans and commitTrans, does nothing when there is no open database, so error
    // paths can call it freely.
    if (db_ && db_->isOpen()) db_->rollback();
}

void Workspace::close() {
    // Every open level is undone first, since a Statement elsewhere may keep the Database alive
    // after db_ lets go of it.
    if (db_ && db_->isOpen()) {
        while (db_->transactionDepth() > 0) db_->rollback();
    }
    db_.reset();
}

QString likeLiteral(const QString& text) {
    QString s = text;
    // The backslash goes first; later it would double the ones added for % and _. The text 5%_a
    // becomes 5\%\_a, which matches literally only in a LIKE with ESCAPE '\'.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('%'), QLatin1String("\\%"));
    s.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return s;
}

}  // namespace jxc
