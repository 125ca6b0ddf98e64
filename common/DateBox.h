#pragma once
// A date box that one Tab leaves, as any other box: Qt's date box walks its
// year, month and day sections with Tab first. The arrow keys still move
// between the sections.
#include <QDateEdit>

namespace jxc {

class DateBox : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace jxc
