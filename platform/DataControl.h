#pragma once
// The bound data control of the master-data and document windows: a cursor
// over a recordset's keyset with first/previous/next/last, a caption, and a
// reposition signal whenever the current record changes.
#include "platform/Recordset.h"

#include <QObject>

namespace jxc {

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr) : QObject(parent) {}

    // Opens the record source (a table name or a statement) on the database.
    void open(std::shared_ptr<Database> db, const QString& recordSource, const QVariantList& params = {});
    // Takes over a recordset opened elsewhere (the result of a filter).
    void setRecordset(std::unique_ptr<Recordset> rs);
    Recordset* recordset() const { return rs_.get(); }
    bool hasRecordset() const { return rs_ != nullptr; }
    const QString& recordSource() const { return source_; }

    void moveFirst();
    void movePrevious();  // stays on the first record instead of passing BOF
    void moveNext();      // stays on the last record instead of passing EOF
    void moveLast();
    void gotoBookmark(Recordset::Bookmark b);
    // After AddNew/Update: stand on the row just stored (it is appended).
    void gotoLastModified();
    void requery();

    bool isEmpty() const;
    QString caption() const { return caption_; }
    void setCaption(const QString& c);

Q_SIGNALS:
    void reposition();
    void captionChanged(const QString& caption);

private:
    void emitReposition() { Q_EMIT reposition(); }
    std::shared_ptr<Database> db_;
    std::unique_ptr<Recordset> rs_;
    QString source_;
    QVariantList params_;
    QString caption_;
};

}  // namespace jxc
