#pragma once
// A clerk's keys in a document window's grid: walking to a column with the
// arrow keys, typing into the cell's editor, looking a goods code up, and
// reading row 1 and the totals back as text.
#include "documents/template/DocWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace jxc::test {

// The floating editor shown over the current cell (nullptr: none).
inline QWidget* cellEditor(DocWindow& w) {
    for (QWidget* e : {static_cast<QWidget*>(w.txtBianMa), static_cast<QWidget*>(w.txtMingCheng),
                       static_cast<QWidget*>(w.txtGuiGe), static_cast<QWidget*>(w.txtMoney),
                       static_cast<QWidget*>(w.cboDanWei)})
        if (e->isVisible()) return e;
    return nullptr;
}

// Arrow keys (after End or Home in a text editor) until column col is current.
inline void walkTo(DocWindow& w, int col) {
    for (int i = 0; i < 20 && w.grid()->col() != col; ++i) {
        QWidget* e = cellEditor(w);
        ASSERT_TRUE(e) << "an editor on column " << w.grid()->col();
        const bool right = w.grid()->col() < col;
        if (auto* box = qobject_cast<QLineEdit*>(e)) QTest::keyClick(box, right ? Qt::Key_End : Qt::Key_Home);
        // The release reaches the editor the press moved the focus to.
        const Qt::Key key = right ? Qt::Key_Right : Qt::Key_Left;
        QTest::keyPress(e, key);
        QWidget* next = cellEditor(w);
        QTest::keyRelease(next ? next : e, key);
    }
    ASSERT_EQ(w.grid()->col(), col);
}

// Replaces the text of the current cell's editor by typing.
inline void typeInCell(DocWindow& w, const QString& text) {
    auto* box = qobject_cast<QLineEdit*>(cellEditor(w));
    ASSERT_TRUE(box);
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A goods code typed into row r's code cell (looked up at the fourth key).
inline void lookUpCode(DocWindow& w, const QString& code, int r = 1) {
    w.grid()->setRow(r);
    w.grid()->setCol(1);
    ASSERT_TRUE(w.txtBianMa->isVisible());
    QTest::keyClicks(w.txtBianMa, code);
}

// Row 1's cells as "a/b/c" (std::string for readable failures).
inline std::string rowCells(DocWindow& w, std::initializer_list<int> cols) {
    QStringList t;
    for (int c : cols) t << w.grid()->textMatrix(1, c);
    return t.join('/').toStdString();
}

// The three total labels as "in/out/difference".
inline std::string totalLabels(DocWindow& w) {
    return (w.lblRuKuSum->text() + "/" + w.lblChuKuSum->text() + "/" + w.lblMoney->text()).toStdString();
}

}  // namespace jxc::test
