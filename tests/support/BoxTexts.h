#pragma once
// Text boxes as an operator types into them and as a window shows them.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace jxc::test {

// Types a text at the end of a box, key by key, as an input method delivers it.
inline void typeAtEnd(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->end(false);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// A box too narrow for its text shows the text's first character at its
// left edge. `drawn` is the box or the control it is part of: it is drawn
// first, since a line edit scrolls its text when it is painted.
inline void expectShownFromStart(QLineEdit* box, QWidget* drawn = nullptr) {
    SCOPED_TRACE(box->objectName().toStdString());
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width())
        << "a text the box cannot hold: " << box->text().toStdString();
    (drawn ? drawn : box)->grab();
    const QPoint leftEdge(box->contentsRect().left() + 3, box->height() / 2);
    EXPECT_EQ(box->cursorPositionAt(leftEdge), 0) << box->text().toStdString();
}

}  // namespace jxc::test
