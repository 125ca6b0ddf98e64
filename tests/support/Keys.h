#pragma once
// Keys as an operator types them: each goes to the widget that has the focus
// (in a combo box, the box itself, which hands it to its text part).
#include <QApplication>
#include <QKeyEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace jxc::test {

inline QWidget* focus() { return QApplication::focusWidget(); }

inline void press(int key, Qt::KeyboardModifiers mods = {}) {
    QWidget* f = focus();
    ASSERT_NE(f, nullptr) << "no widget has the focus";
    QTest::keyClick(f, Qt::Key(key), mods);
    QApplication::processEvents();
}

// ASCII through the keys, other characters as an input method delivers them
// (a key event carrying the character).
inline void type(const QString& text) {
    for (const QChar c : text) {
        QWidget* f = focus();
        ASSERT_NE(f, nullptr) << "no widget has the focus";
        if (c.unicode() < 128) {
            QTest::keyClick(f, char(c.unicode()));
        } else {
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f, &down);
            QApplication::sendEvent(f, &up);
        }
        QApplication::processEvents();
    }
}

}  // namespace jxc::test
