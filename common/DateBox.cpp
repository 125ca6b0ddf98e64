/*
 * Displays one marker date as an empty box and replaces it with today's date once the user starts
 * editing. The key, step and mouse handlers test showsEmpty before the base class acts.
 */
#include "common/DateBox.h"

#include "platform/Clock.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace jxc {

void DateBox::setEmptyDate(const QDate& d) {
    emptyDate_ = d;
    setDisplayFormat(displayFormat());  // the shown text made again with the rule
}

QString DateBox::textFromDateTime(const QDateTime& dt) const {
    return emptyDate_.isValid() && dt.date() == emptyDate_ ? QString() : QDateEdit::textFromDateTime(dt);
}

void DateBox::startFromToday() {
    setDate(today());
    setSelectedSection(QDateTimeEdit::YearSection);
}

void DateBox::keyPressEvent(QKeyEvent* e) {
    if (showsEmpty() && !isReadOnly()) {
        const bool digit = !e->text().isEmpty() && e->text().at(0).isDigit();
        const bool step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp ||
                          e->key() == Qt::Key_PageDown;
        if (digit || step) {
            startFromToday();
            // The digit goes on to the selected year section and starts a new year there. A step
            // key is used up by bringing in today's date, without also moving it.
            if (digit) QDateEdit::keyPressEvent(e);
            return;
        }
        // Tab and Backspace carry no printable text, so they still reach the base class.
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) return;  // no date begins with it
    }
    QDateEdit::keyPressEvent(e);
}

void DateBox::stepBy(int steps) {
    if (showsEmpty()) return startFromToday();
    QDateEdit::stepBy(steps);
}

void DateBox::mousePressEvent(QMouseEvent* e) {
    if (showsEmpty() && !isReadOnly() && e->button() == Qt::LeftButton) startFromToday();
    QDateEdit::mousePressEvent(e);
}

}  // namespace jxc
