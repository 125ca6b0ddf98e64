// Showing a record's texts from the start: every text box of the window,
// an editable combo's too, but the box being typed in, a date box and the
// boxes of a dialog the window owns keep their cursors.
#include "common/TextsFromStart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

TEST(TextsFromStart, EveryBoxButTheOneTypedInDateBoxesAndOwnedDialogs) {
    const QString text = QStringLiteral("江澄岭海洋生物制药股份有限公司");
    QWidget window;
    auto* shown = new QLineEdit(text, &window);
    auto* typedIn = new QLineEdit(text, &window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setEditText(text);
    auto* date = new QDateEdit(QDate(2026, 12, 18), &window);
    auto* dialog = new QDialog(&window);  // a pick dialog the window owns
    auto* dialogBox = new QLineEdit(text, dialog);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typedIn->setFocus();
    typedIn->setCursorPosition(5);
    QLineEdit* dateText = date->findChild<QLineEdit*>();
    ASSERT_NE(dateText, nullptr);
    dateText->setCursorPosition(2);

    showTextsFromStart(&window);
    EXPECT_EQ(shown->cursorPosition(), 0);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(typedIn->cursorPosition(), 5);
    EXPECT_EQ(dateText->cursorPosition(), 2);
    EXPECT_EQ(dialogBox->cursorPosition(), text.size());
}

}  // namespace
