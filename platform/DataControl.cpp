#include "platform/DataControl.h"

namespace jxc {

void DataControl::open(std::shared_ptr<Database> db, const QString& recordSource, const QVariantList& params) {
    db_ = std::move(db);
    source_ = recordSource;
    params_ = params;
    const bool isTable = !recordSource.contains(QLatin1Char(' '));
    rs_ = isTable ? Recordset::open(db_, QStringLiteral("SELECT * FROM %1").arg(Database::quoteId(recordSource)))
                  : Recordset::open(db_, recordSource, Recordset::Type::Dynaset, params);
    emitReposition();
}

void DataControl::setRecordset(std::unique_ptr<Recordset> rs) {
    rs_ = std::move(rs);
    if (rs_) {
        db_ = rs_->database();
        source_ = rs_->source();
    }
    emitReposition();
}

bool DataControl::isEmpty() const { return !rs_ || rs_->recordCount() == 0; }

void DataControl::moveFirst() {
    if (!rs_) return;
    rs_->moveFirst();
    emitReposition();
}

void DataControl::movePrevious() {
    if (!rs_ || rs_->recordCount() == 0) return;
    if (!rs_->bof()) rs_->movePrevious();
    if (rs_->bof()) rs_->moveFirst();
    emitReposition();
}

void DataControl::moveNext() {
    if (!rs_ || rs_->recordCount() == 0) return;
    if (!rs_->eof()) rs_->moveNext();
    if (rs_->eof()) rs_->moveLast();
    emitReposition();
}

void DataControl::moveLast() {
    if (!rs_) return;
    rs_->moveLast();
    emitReposition();
}

void DataControl::gotoBookmark(Recordset::Bookmark b) {
    if (!rs_) return;
    rs_->setBookmark(b);
    emitReposition();
}

void DataControl::gotoLastModified() {
    if (!rs_) return;
    rs_->setBookmark(rs_->lastModified());
    emitReposition();
}

void DataControl::requery() {
    if (!rs_) return;
    rs_->requery();
    emitReposition();
}

void DataControl::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    Q_EMIT captionChanged(c);
}

}  // namespace jxc
