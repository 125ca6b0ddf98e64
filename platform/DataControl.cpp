/*
 * Moves a cursor over a recordset and emits reposition once the cursor has settled. The four moves
 * note the row they leave, move, and let settleAfterMove pass over deleted rows and read the
 * recordset again when the row reached or the row left is gone. lastWay_ keeps the direction, so
 * that a later keepOnExistingRow walks on the same way.
 */
#include "platform/DataControl.h"

namespace jxc {

void DataControl::open(std::shared_ptr<Database> db, const QString& recordSource, const QVariantList& params) {
    lastWay_ = Toward::Later;
    db_ = std::move(db);
    source_ = recordSource;
    params_ = params;
    // A source without a space is quoted as a table name and params are not bound; one with a
    // space, such as SELECT * FROM t, runs as a statement.
    const bool isTable = !recordSource.contains(QLatin1Char(' '));
    rs_ = isTable ? Recordset::open(db_, QStringLiteral("SELECT * FROM %1").arg(Database::quoteId(recordSource)))
                  : Recordset::open(db_, recordSource, Recordset::Type::Dynaset, params);
    emitReposition();
}

void DataControl::setRecordset(std::unique_ptr<Recordset> rs) {
    lastWay_ = Toward::Later;
    rs_ = std::move(rs);
    if (rs_) {
        db_ = rs_->database();
        source_ = rs_->source();
    }
    emitReposition();
}

bool DataControl::isEmpty() const { return !rs_ || rs_->recordCount() == 0; }

bool DataControl::skipGoneRows(Toward way) {
    // Off either end there is no row to check, and a row that can still be refreshed needs no
    // skipping.
    if (!rs_ || rs_->eof() || rs_->bof() || rs_->refreshCurrent()) return false;
    // Walk on over the rows other copies deleted, then read the rows that
    // exist now (new ones too) and stand on the row found.
    std::optional<Recordset::Bookmark> found;
    for (;;) {
        if (way == Toward::Later) rs_->moveNext();
        else rs_->movePrevious();
        if (rs_->eof() || rs_->bof()) break;
        if (rs_->refreshCurrent()) {
            found = rs_->bookmark();
            break;
        }
    }
    rs_->requery();
    if (rs_->recordCount() == 0) return true;
    // The bookmark found before the requery may be gone by now; then, as when the walk found
    // nothing, the cursor takes the last row for Later and the first for Earlier.
    if (found && standOn(*found)) return true;
    if (way == Toward::Later) rs_->moveLast();
    else rs_->moveFirst();
    return true;
}

bool DataControl::standOn(Recordset::Bookmark b) {
    try {
        rs_->setBookmark(b);
        return rs_->refreshCurrent();
    } catch (const DbError&) {
        return false;  // deleted again meanwhile
    }
}

std::optional<Recordset::Bookmark> DataControl::currentRow() const {
    if (!rs_ || rs_->eof() || rs_->bof()) return std::nullopt;
    try {
        return rs_->bookmark();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

void DataControl::settleAfterMove(std::optional<Recordset::Bookmark> left, Toward way) {
    lastWay_ = way;
    if (skipGoneRows(way)) return;
    // The row left is gone too: the rows are read again, so that the count
    // and the position are those of the rows that exist.
    const std::optional<Recordset::Bookmark> here = currentRow();
    // The requery is spared unless the cursor really changed rows and the row left no longer
    // exists.
    if (!left || !here || *left == *here || rs_->exists(*left)) return;
    rs_->requery();
    if (!standOn(*here) && rs_->recordCount() > 0) rs_->moveFirst();
}

bool DataControl::keepOnExistingRow() { return skipGoneRows(lastWay_); }

void DataControl::moveFirst() {
    if (!rs_) return;
    const auto left = currentRow();
    rs_->moveFirst();
    settleAfterMove(left, Toward::Later);
    emitReposition();
}

void DataControl::movePrevious() {
    if (!rs_ || rs_->recordCount() == 0) return;
    const auto left = currentRow();
    if (!rs_->bof()) rs_->movePrevious();
    // Stepping back from the first row reaches BOF, and moveFirst brings the cursor back; moveNext
    // does the same at EOF with moveLast.
    if (rs_->bof()) rs_->moveFirst();
    settleAfterMove(left, Toward::Earlier);
    emitReposition();
}

void DataControl::moveNext() {
    if (!rs_ || rs_->recordCount() == 0) return;
    const auto left = currentRow();
    if (!rs_->eof()) rs_->moveNext();
    if (rs_->eof()) rs_->moveLast();
    settleAfterMove(left, Toward::Later);
    emitReposition();
}

void DataControl::moveLast() {
    if (!rs_) return;
    const auto left = currentRow();
    rs_->moveLast();
    settleAfterMove(left, Toward::Earlier);
    emitReposition();
}

bool DataControl::gotoBookmark(Recordset::Bookmark b) {
    if (!rs_) return false;
    // A jump has no direction of its own, so a missing row is left towards the later ones.
    lastWay_ = Toward::Later;
    rs_->setBookmark(b);
    const bool moved = skipGoneRows(Toward::Later);
    emitReposition();
    return moved;
}

void DataControl::gotoLastModified() {
    if (!rs_) return;
    lastWay_ = Toward::Later;
    rs_->setBookmark(rs_->lastModified());
    emitReposition();
}

void DataControl::requery() {
    if (!rs_) return;
    lastWay_ = Toward::Later;
    rs_->requery();
    emitReposition();
}

void DataControl::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    Q_EMIT captionChanged(c);
}

}  // namespace jxc
