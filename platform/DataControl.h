#pragma once
// The bound data control of the master-data and document windows: a cursor
// over a recordset's keyset with first/previous/next/last, a caption, and a
// reposition signal whenever the current record changes.
//
// Other copies of the program may delete rows the keyset still holds. Every
// move reads the row it lands on again; when that row is gone, the cursor
// goes on in the direction of the move to the nearest row that still exists
// (or the last row that way), and the recordset is read again, so that its
// count and positions are those of the rows that exist. A row deleted after
// the move, before the window reads it, is left the same way by
// keepOnExistingRow.
#include "platform/Recordset.h"

#include <QObject>
#include <optional>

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
    // Returns true when the row was gone and the cursor moved on (see above).
    bool gotoBookmark(Recordset::Bookmark b);
    // After AddNew/Update: stand on the row just stored (it is appended).
    void gotoLastModified();
    void requery();
    // The current row, when another copy deleted it, is left for the nearest
    // row that exists the way the cursor last moved (after it when that way
    // has none left, or after opening, a bookmark or a requery), without a
    // reposition signal. Returns true when the cursor moved; the recordset
    // was then read again.
    bool keepOnExistingRow();
    // The reposition signal for the row the cursor stands on, after a quiet move.
    void showCurrent() { emitReposition(); }

    bool isEmpty() const;
    QString caption() const { return caption_; }
    void setCaption(const QString& c);

Q_SIGNALS:
    void reposition();
    void captionChanged(const QString& caption);

private:
    enum class Toward { Later, Earlier };
    bool skipGoneRows(Toward way);
    bool standOn(Recordset::Bookmark b);  // false when that row is gone
    std::optional<Recordset::Bookmark> currentRow() const;
    void settleAfterMove(std::optional<Recordset::Bookmark> left, Toward way);
    void emitReposition() { Q_EMIT reposition(); }
    std::shared_ptr<Database> db_;
    Toward lastWay_ = Toward::Later;
    std::unique_ptr<Recordset> rs_;
    QString source_;
    QVariantList params_;
    QString caption_;
};

}  // namespace jxc
