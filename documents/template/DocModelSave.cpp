// The save of a document: its header and line rows, the stock and partner
// steps of the document kind, all in one transaction; the reversal and the
// deletion of a stored document.
#include "documents/template/DocModel.h"

#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Numbering.h"
#include "data/RunningAmount.h"
#include "data/StockLedger.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Prompter.h"

#include <algorithm>

namespace jxc {

// ---- Save --------------------------------------------------------------------

QVariantMap DocModel::headerRow(const SaveContext& ctx) const {
    // Boxes without a field are skipped. The number is taken from ctx.danHao and not from its box,
    // since insertHeader() may have renumbered the document after the box was filled. An empty
    // date is stored as today's without changing the box.
    QVariantMap row;
    for (const HeaderBox& b : cfg_.header) {
        if (b.field.isEmpty()) continue;
        if (b.role == HeaderRole::Number) row.insert(b.field, ctx.danHao);
        else if (b.role == HeaderRole::Date) row.insert(b.field, date() == emptyDate() ? todayDate() : date());
        else row.insert(b.field, text(b.control));
    }
    // The line count and the three totals go in after the boxes, so for a field named twice in the
    // config the computed value replaces the typed one.
    row.insert(cfg_.rowCountField, filledLines());
    for (int i = 0; i < 3; ++i) row.insert(cfg_.totalFields[size_t(i)], shownTotal(i));
    return row;
}

namespace {

// The INSERT of a table's fields (names from the config and the schema,
// quoted). The text of the last field list of each table is kept, since a
// save writes many rows with the same fields.
const QString& insertSql(const QString& table, const QStringList& fields) {
    // last[table] makes an empty entry on first use, and its empty sql forces the build. The
    // returned reference points into the hash, so use it before the next call of insertSql().
    struct Last {
        QStringList fields;
        QString sql;
    };
    static QHash<QString, Last> last;
    Last& l = last[table];
    if (fields != l.fields || l.sql.isEmpty()) {
        QStringList names, marks;
        for (const QString& f : fields) {
            names << Database::quoteId(f);
            marks << QStringLiteral("?");
        }
        l.fields = fields;
        // Two fields a and b of a table t give INSERT INTO t (a,b) VALUES (?,?), with the names
        // quoted. The three texts go in with one arg() call, so a % inside a name is not taken for
        // a placeholder.
        l.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Database::quoteId(table), names.join(','), marks.join(','));
    }
    return l.sql;
}

// keys() and values() of a QVariantMap both run in ascending key order, so each value meets the
// mark of its own field.
void insertRow(Database& db, const QString& table, const QVariantMap& row) {
    db.execute(insertSql(table, row.keys()), row.values());
}

}  // namespace

// Repeats the insert until it succeeds or RetryDanHao() answers with an empty number; then the
// database error goes on to the caller and the transaction is rolled back. headerRow() is built
// again in each round, which is how a new number gets into the row.
void DocModel::insertHeader(SaveContext& ctx) {
    RetryState retry;  // afresh for every save
    for (;;) {
        try {
            fault("header");
            insertRow(ctx.db, cfg_.headerTable, headerRow(ctx));
            return;
        } catch (const DbError& e) {
            const QString renumbered = RetryDanHao(ctx.db, cfg_.headerTable, ctx.danHao, e, retry);
            if (renumbered.isEmpty()) throw;
            // The new number is put into ctx and not into the box: the lines written next must
            // carry the number the header got, and SaveDoc() shows it only after the commit.
            ctx.danHao = renumbered;
        }
    }
}

// Keeps the field names and values of the previous row and only marks them unset, so a row with
// the same fields builds no new lists. An old value does not count until set() marks its slot
// again.
void LineRow::start() {
    std::fill(set_.begin(), set_.end(), false);
    next_ = 0;
}

// Tries the slot after the last one set before it searches. Rows that set their fields in the same
// order hit that guess each time; an unknown field gives -1.
qsizetype LineRow::find(const QString& field) const {
    if (next_ < fields_.size() && fields_[next_] == field) return next_;
    return fields_.indexOf(field);
}

// fields_, values_ and set_ run in parallel and must grow together. A field set twice in a row
// keeps its place and takes the later value.
void LineRow::set(const QString& field, const QVariant& value) {
    qsizetype i = find(field);
    if (i < 0) {
        i = fields_.size();
        fields_ << field;
        values_ << value;
        set_.push_back(true);
    } else {
        values_[i] = value;
        set_[size_t(i)] = true;
    }
    next_ = i + 1;
}

// A slot left over from an earlier row reads as a null value, just like a field that was never
// there.
QVariant LineRow::value(const QString& field) const {
    const qsizetype i = fields_.indexOf(field);
    return i >= 0 && set_[size_t(i)] ? values_[i] : QVariant();
}

// Drops the fields this row did not set: with A, B and C known and B unset, A and C remain in all
// three lists. It runs from the end so that a removal does not shift the slots still to be
// checked. Call it before reading values(), or the values of an earlier row would still be among
// them.
const QStringList& LineRow::fields() {
    for (qsizetype i = fields_.size(); i-- > 0;) {
        if (set_[size_t(i)]) continue;
        fields_.removeAt(i);
        values_.removeAt(i);
        set_.erase(set_.begin() + i);
    }
    return fields_;
}

SaveContext::SaveContext(Database& d, DocModel& m) : db(d), model(m) {}
SaveContext::~SaveContext() = default;

// Made on first use and then shared by all stock steps of the same save; a document that never
// asks for it creates none.
KcPoster& SaveContext::stock() {
    if (!stock_) stock_ = std::make_unique<KcPoster>();
    return *stock_;
}

namespace {

// The refusal of a save or reversal that would carry a partner's running
// amount past its bound, in the words of the totals' own message.
DocStepError runningAmountOverflow(const QString& table, const QString& name, double runningAmount, bool reversing) {
    // The message calls this table by the shorter word; other tables appear under their own name.
    const QString partner = table == QStringLiteral("分销客户") ? QStringLiteral("客户") : table;
    const QString text = QStringLiteral("%1'%2'的发生金额 %3 计入本单后超出范围（金额的绝对值必须小于 %4），%5")
                             .arg(partner, name, Format(runningAmount, QStringLiteral("0.00")),
                                  QString::fromUtf8(kRunningAmountBoundText),
                                  reversing ? QStringLiteral("单据不能作废!") : QStringLiteral("单据不能保存!"));
    return DocStepError({{text, Icon::Exclamation}});
}

}  // namespace

// Adds amount, which may be negative, to every row of the table with this name and returns how
// many there were, so 0 tells the caller that the name was not found.
int SaveContext::addToRunningAmount(const QString& table, const QString& name, double amount) {
    // Read and written inside the save's write transaction.
    Statement st = db.prepare(QStringLiteral("SELECT rowid, ifnull(\"发生金额\", 0) FROM %1 WHERE \"名称\" = ?")
                                  .arg(Database::quoteId(table)));
    st.bindText(1, name);
    // All matches are read before the first UPDATE, so the query is not stepped through a table
    // that is changing under it.
    QList<std::pair<qint64, double>> rows;
    while (st.next()) rows.append({st.value(0).toLongLong(), st.value(1).toDouble()});
    const QString update =
        QStringLiteral("UPDATE %1 SET \"发生金额\" = ? WHERE rowid = ?").arg(Database::quoteId(table));
    for (const auto& [rowid, old] : rows) {
        // try_emplace keeps the first amount seen for a row during this save. If a row at 100.00
        // is first lowered to 70.00 and a second posting then goes past the bound, the refusal
        // names 100.00, the amount the operator can find in the file.
        const double stored = storedAmounts_.try_emplace({table, rowid}, old).first->second;
        // The sum is made in Currency and not in double, so repeated postings do not gather binary
        // rounding errors.
        Currency sum;
        try {
            sum = Currency::fromDoubleEven(old).plusChecked(Currency::fromDoubleEven(amount));
        } catch (const MoneyOverflow&) {
            throw runningAmountOverflow(table, name, stored, reversing);
        }
        // Beyond the bound the stored amount would no longer come back to the cent.
        if (!runningAmountFits(sum)) throw runningAmountOverflow(table, name, stored, reversing);
        db.execute(update, {sum.toDouble(), rowid});
    }
    return int(rows.size());
}

// Fills line from one grid row. Column 0 holds the row number and is not stored. completeLine()
// runs last, so it can add fields or replace those set here.
void DocModel::lineRow(int row, const QString& sDanHao, LineRow& line) const {
    line.start();
    line.set(QStringLiteral("单号"), sDanHao);
    for (int c = 1; c < cfg_.columns.size(); ++c) {
        const DocColumn& col = cfg_.columns[c];
        if (col.field.isEmpty()) continue;
        if (col.form == CellForm::Text) {
            line.set(col.field, grid_->textMatrix(row, c));
        } else if (col.form == CellForm::Expiry) {
            // Expiry text that stands for no date is stored as null; only a real date is converted
            // for the database.
            const QVariant d = storedValue(col.form, grid_->textMatrix(row, c));
            line.set(col.field, d.isNull() ? d : QVariant(toDbDate(d.toDate())));
        } else {
            line.set(col.field, cellNumber(row, c));
        }
    }
    // The grid row itself is stored, so gaps remain: filled rows 1, 2 and 4 get 1, 2 and 4.
    line.set(QStringLiteral("Dindex"), row);
    completeLine(row, line);
}

// The prepared INSERT stays in ctx from row to row and is prepared again only when the list of
// fields differs from the previous row's.
void DocModel::writeLineRow(SaveContext& ctx, int row) {
    fault("line");
    lineRow(row, ctx.danHao, ctx.line);
    const QStringList& fields = ctx.line.fields();
    if (!ctx.lineInsert || ctx.lineFields != fields) {
        ctx.lineInsert.reset();
        ctx.lineInsert = std::make_unique<Statement>(ctx.db.prepare(insertSql(cfg_.lineTable, fields)));
        // Set after the prepare: if that throws, lineInsert is still empty and the next call
        // prepares again.
        ctx.lineFields = fields;
    }
    const QVariantList& values = ctx.line.values();
    // Parameters count from 1, the list from 0. Each position is bound for each row, so nothing of
    // the previous row remains.
    for (int i = 0; i < values.size(); ++i) ctx.lineInsert->bind(i + 1, values[i]);
    ctx.lineInsert->run();
}

// Row 0 holds the captions; rows that are not filled are passed over.
void DocModel::writeLineRows(SaveContext& ctx) {
    for (int r = 1; r < grid_->rows(); ++r)
        if (isFilled(r)) writeLineRow(ctx, r);
}

// Call it only from inside a catch block, since the bare throw needs a current exception. In a
// reversal the StockError goes on unchanged to the handler in Reverse(), which adds its own text;
// in a save it becomes two messages for reportFailure().
void rethrowTakeOff(const StockError& e, const SaveContext& ctx, const QString& failText) {
    if (ctx.reversing) throw;
    throw DocStepError({{e.description(), Icon::Exclamation}, {failText, Icon::Exclamation}});
}

// Works from the stored header and lines and not from the grid, which may have been edited since.
// The first line that fails ends the loop, and the rollback undoes the lines before it.
void DocModel::giveBackLines(SaveContext& ctx, const StoredDoc& stored, int mode, const LooseQuantity& toLoose) {
    const QString kf = stored.header.value(QStringLiteral("库房")).toString();
    for (const QVariantMap& line : stored.lines) {
        const QString code = line.value(QStringLiteral("编号")).toString();
        try {
            // The conversion stands inside the try so that a StockError from it is reported with
            // the goods' name too.
            const double q = toLoose(code, line.value(QStringLiteral("单位")).toString(),
                                     line.value(QStringLiteral("数量")).toDouble());
            fault("stock");
            ctx.stock().update(mode, kf, code, line.value(QStringLiteral("货号")).toString(), q);
        } catch (const StockError& e) {
            rethrowTakeOff(e, ctx, stockFailText(kf, line.value(QStringLiteral("名称")).toString()));
        }
    }
}

void DocModel::reportFailure(const std::exception& e) const {
    if (auto* step = dynamic_cast<const DocStepError*>(&e)) {
        for (const DocStepError::Message& m : step->messages()) prompter().msgBox(m.text, Buttons::OK, m.icon);
        return;
    }
    ReportStockError(e);
}

void DocModel::showNotices(const QStringList& notices) const {
    for (const QString& n : notices) prompter().msgBox(n, Buttons::OK, Icon::None);
}

namespace {

// How long a save waits for other copies of the program that hold the file:
// each attempt already waits the connection's busy time.
constexpr int kLockAttempts = 12;

// Runs step again while the file is locked by another copy (error 3260).
template <typename Step>
void whileLocked(Step&& step) {
    // A lock error on attempts 1 to 11 leads to another try; on attempt 12 it is thrown, as is any
    // other error at once. The step must be one that can be repeated.
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const DbError& e) {
            if (e.number() != err::Locked || attempt >= kLockAttempts) throw;
        }
    }
}

// One transaction on db: body, then commit; any failure rolls back and is
// rethrown. A lock met at BEGIN (nothing written yet) or at COMMIT (readers
// of other copies still finishing) is waited out.
template <typename Body>
void inTransaction(Database& db, const DocModel& model, Body&& body) {
    // Outside the try, because a failed BEGIN leaves no transaction to roll back.
    whileLocked([&] { db.beginTrans(); });
    try {
        body();
        model.fault("commit");
        // Only the commit is repeated, never the body, which would write its rows a second time.
        whileLocked([&] { db.commitTrans(); });
    } catch (...) {
        try {
            if (db.transactionDepth() > 0) db.rollback();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
}

// An edit or a reversal of a document another copy voided or deleted
// meanwhile: the missing-document warning, nothing written.
void requireStored(const StoredDoc& stored, const QString& danHao) {
    // Thrown inside the transaction, so the caller's transaction is rolled back before the message
    // appears.
    if (!stored.exists()) throw DocStepError({{missingDocText(danHao), Icon::Exclamation}});
}

}  // namespace

// A document without a stored number is never gone. Otherwise a SELECT that finds no row gives an
// invalid value, and that means gone.
bool DocModel::storedGone() const {
    if (storedDanHao_.isEmpty()) return false;
    return !g_db
                ->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE \"单号\" = ?").arg(Database::quoteId(cfg_.headerTable)),
                         {storedDanHao_})
                .isValid();
}

// True means the operator has already been told, so callers stop without a message of their own.
bool DocModel::warnIfStoredGone() const {
    if (!storedGone()) return false;
    prompter().msgBox(missingDocText(storedDanHao_), Buttons::OK, Icon::Exclamation);
    return true;
}

// Stores the document as new, or in place of the stored one when bReplace is set. The model's own
// state changes only after the commit, so a failed save leaves the typed document as it was. The
// messages for a failure inside have been shown when it returns false.
bool DocModel::SaveDoc(bool bReplace) {
    if (bReplace && storedDanHao_.isEmpty()) return false;
    try {
        // The sums can fail, for instance by overflow, and are worked out before the transaction
        // so that nothing has to be undone.
        showSums(lineSums(true));
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }
    if (!beforeTransaction(bReplace)) return false;
    SaveContext ctx{*g_db, *this};
    ctx.adding = !bReplace;
    ctx.danHao = danHao();
    try {
        inTransaction(ctx.db, *this, [&] {
            if (bReplace) {
                // Read inside the transaction, so what is taken off is what the file holds now and
                // not what the window showed. The stored number is used, as the number box may
                // have been changed. The old header goes before the new one is inserted, which
                // lets the same number be used again.
                const StoredDoc stored = readStored(ctx.db, storedDanHao_, cfg_.takeOffLineFields);
                requireStored(stored, storedDanHao_);
                fault("takeoff");
                takeOffStored(ctx, stored);
                ctx.db.execute(QStringLiteral("DELETE FROM %1 WHERE \"单号\" = ?").arg(Database::quoteId(cfg_.headerTable)),
                               {storedDanHao_});
            }
            insertHeader(ctx);
            postLines(ctx);
            // The counter moves only for a new document and in the same transaction, so a failed
            // save does not advance it.
            if (!bReplace) {
                fault("counter");
                AddAutoNum(ctx.db, cfg_.counterField());
            }
        });
    } catch (const std::exception& e) {
        reportFailure(e);
        afterFailure();
        return false;
    }
    // The number may differ from the typed one after a retry in insertHeader().
    setRoleText(HeaderRole::Number, ctx.danHao);
    storedDanHao_ = ctx.danHao;
    iRows = filledLines();
    afterCommit();
    // Shown after the commit, so that an open message box does not hold the write transaction.
    for (const DocStepError::Message& m : ctx.warnings) prompter().msgBox(m.text, Buttons::OK, m.icon);
    showNotices(ctx.notices);
    return true;
}

// Undoes the effects of the stored document and deletes its header in one transaction. It uses
// only the stored number, not what stands in the boxes.
bool DocModel::Reverse() {
    if (storedDanHao_.isEmpty()) return false;
    SaveContext ctx{*g_db, *this};
    ctx.reversing = true;
    ctx.danHao = storedDanHao_;
    try {
        inTransaction(ctx.db, *this, [&] {
            const StoredDoc stored = readStored(ctx.db, storedDanHao_, cfg_.takeOffLineFields);
            requireStored(stored, storedDanHao_);
            takeOffStored(ctx, stored);
            ctx.db.execute(QStringLiteral("DELETE FROM %1 WHERE \"单号\" = ?").arg(Database::quoteId(cfg_.headerTable)),
                           {storedDanHao_});
        });
    } catch (const StockError& e) {
        // A stock failure arrives here unwrapped because ctx.reversing is set, and the text of the
        // document kind follows it. Other failures take the common path below.
        ReportStockError(e);
        if (!cfg_.reversalFailText.isEmpty()) prompter().msgBox(cfg_.reversalFailText, Buttons::OK, cfg_.reversalFailIcon);
        return false;
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }
    storedDanHao_.clear();
    for (const DocStepError::Message& m : ctx.warnings) prompter().msgBox(m.text, Buttons::OK, m.icon);
    showNotices(ctx.notices);
    return true;
}

// Unlike Reverse(), this calls no takeOffStored(): the document goes, while stock and running
// amounts stay as they are.
bool DocModel::DeleteStored() {
    if (storedDanHao_.isEmpty()) return false;
    try {
        inTransaction(*g_db, *this, [&] {
            g_db->execute(QStringLiteral("DELETE FROM %1 WHERE \"单号\" = ?").arg(Database::quoteId(cfg_.headerTable)),
                          {storedDanHao_});
        });
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
    storedDanHao_.clear();
    return true;
}

}  // namespace jxc
