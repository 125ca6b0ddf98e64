#pragma once
// A date box that one Tab leaves, as any other box: Qt's date box walks its
// year, month and day sections with Tab first. The arrow keys still move
// between the sections.
//
// A box may be given an "empty" date (a document's marker for "no date yet,
// today at the save"): that date shows as an empty box. A digit typed, a step
// taken or a click (the calendar then opens on this month) in the empty box
// starts from today's date, the year selected, so that typing a year
// replaces it; the value read from the box stays the marker until then.
#include <QDateEdit>

namespace jxc {

class DateBox : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

    void setEmptyDate(const QDate& d);
    bool showsEmpty() const { return emptyDate_.isValid() && date() == emptyDate_; }

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    QString textFromDateTime(const QDateTime& dt) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void stepBy(int steps) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void startFromToday();
    QDate emptyDate_;
};

}  // namespace jxc
