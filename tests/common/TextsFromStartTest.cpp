// Showing a record's texts from the start: every text box of the window,
// an editable combo's too, but the box being typed in, a date box and the
// boxes of a dialog the window owns keep their cursors.
#include "common/TextsFromStart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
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

// The tooltip shown when the mouse rests on the box ("" when none).
QString tipOf(QLineEdit* box) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(a tooltip stays up)");
    const QPoint at = box->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(TextsFromStart, ABoxThatCutsItsTextShowsItWholeInItsTooltipButAPassword) {
    const QString text = QStringLiteral("江澄岭海洋生物制药股份有限公司");
    QWidget window;
    auto* cut = new QLineEdit(text, &window);
    cut->setGeometry(0, 0, 60, 24);
    cut->setToolTip(QStringLiteral("本框的提示"));
    auto* password = new QLineEdit(text, &window);
    password->setGeometry(0, 30, 60, 24);
    password->setEchoMode(QLineEdit::Password);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    showTextsFromStart(&window);
    EXPECT_EQ(tipOf(cut), text);
    EXPECT_EQ(tipOf(password), QString());
    // Widened (or given a short text) later, the box shows its own tooltip again.
    cut->resize(600, 24);
    EXPECT_EQ(tipOf(cut), QStringLiteral("本框的提示"));
    cut->resize(60, 24);
    cut->setText(QStringLiteral("甲厂"));
    EXPECT_EQ(tipOf(cut), QStringLiteral("本框的提示"));
}

}  // namespace
