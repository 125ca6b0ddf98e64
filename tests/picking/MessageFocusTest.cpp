// The pick dialogs' messages met as a clerk meets them: real message boxes,
// every key sent to the widget that has the focus, the box closed by Enter or
// Esc and the activation given back to its owner as a window manager gives
// it. The next digit must land where the message's step put the focus, not
// in the search text.
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSale.h"
#include "tests/picking/PickFixture.h"
#include "tests/support/RealBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

using namespace jxc;
using namespace jxc::test;

namespace {

QWidget* focus() { return QApplication::focusWidget(); }
QString focusName() { return focus() ? focus()->objectName() : QStringLiteral("(none)"); }

void settle() {
    for (int i = 0; i < 3; ++i) QTest::qWait(5);
}

void key(int k) {
    QWidget* w = focus();
    ASSERT_NE(w, nullptr) << "no focus for key " << k;
    QTest::keyClick(w, Qt::Key(k));
    settle();
}

void type(const QString& text) {
    for (QChar c : text) {
        QWidget* w = focus();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, c.toLatin1());
        settle();
    }
}

// Waits until the dialog is the active window again after a box.
void waitActive(QWidget* w) {
    EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000));
    settle();
}

class MessageFocusTest : public PickFixture {
protected:
    void SetUp() override {
        PickFixture::SetUp();
        addStock("01", "10010502", "B1", 48);  // 48 粒 = 2 盒 of 24
        setPrompter(&boxes);
    }
    void TearDown() override {
        setPrompter(&p);
        PickFixture::TearDown();
    }
    // amxljn typed and looked up by Enter, then Tab until the quantity box.
    void toQuantity(PickCore& d) {
        d.show();
        d.activateWindow();  // as a window manager activates a shown dialog
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_EQ(focus(), d.txtEnter);
        type("amxljn");
        key(Qt::Key_Return);
        ASSERT_TRUE(d.bFound);
        for (int i = 0; i < 10 && focus() != d.txtValue; ++i) key(Qt::Key_Tab);
        ASSERT_EQ(focus(), d.txtValue);
    }
    // Quantity 100 against less stock, Enter, the box closed by `closeKey`,
    // then the digit 5.
    void overStockThenDigit(PickCore& d, int closeKey) {
        type("100");
        boxes.texts.clear();
        closeNextBoxWith(closeKey);
        key(Qt::Key_Return);
        waitActive(&d);
        EXPECT_EQ(boxes.texts, QStringList{"库存数小于您输入的数量,不能继续！"});
        EXPECT_EQ(focusName(), "txtValue");
        type("5");
        EXPECT_EQ(d.txtEnter->text(), "amxljn") << "the search text is unchanged";
        EXPECT_TRUE(d.bFound) << "the goods stays shown";
    }

    RecordingPrompter boxes;
};

// The shared pick dialog of a loss: 100 盒 against 2 盒; the quantity comes
// back selected, so the digit replaces it.
TEST_F(MessageFocusTest, SharedDialogQuantityAboveStockKeepsTheFocusInTheQuantity) {
    for (int closeKey : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(closeKey == Qt::Key_Return ? "closed by Enter" : "closed by Esc");
        FakeDocument doc("货品损耗");
        setActiveDocument(&doc);
        fAddToGrd d;
        toQuantity(d);
        overStockThenDigit(d, closeKey);
        EXPECT_EQ(d.txtValue->text(), "5");
        EXPECT_EQ(d.cboDanWei->currentText(), "盒");
        EXPECT_EQ(d.txtChuKuJia->text(), "19.200") << "the price box keeps its price";
        // Coming back from another window is an activation as before: the input box.
        doc.w.show();
        doc.w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&doc.w));
        d.activateWindow();
        waitActive(&d);
        EXPECT_EQ(focusName(), "txtEnter");
        doc.w.hide();
        d.hide();
    }
}

// The sales pick dialog in retail mode: 100 粒 against 48; the quantity
// keeps its text (not selected), so the digit is appended.
TEST_F(MessageFocusTest, SalesDialogQuantityAboveStockKeepsTheFocusInTheQuantity) {
    for (int closeKey : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(closeKey == Qt::Key_Return ? "closed by Enter" : "closed by Esc");
        FakeDocument doc(fAddToGrdSale::kSalesCaption, 16);
        doc.members.insert("cek", "1");  // retail
        setActiveDocument(&doc);
        fAddToGrdSale d;
        d.sKF = "01";
        toQuantity(d);
        EXPECT_EQ(d.cboDanWei->currentText(), "粒");
        overStockThenDigit(d, closeKey);
        EXPECT_EQ(d.txtValue->text(), "1005");
        EXPECT_FALSE(d.txtChuKuJia->text().isEmpty()) << "the price box keeps its price";
        d.hide();
    }
}

// The batch chooser's shortage message: OK goes back to the batch list,
// Cancel to the quantity, selected for retyping.
TEST_F(MessageFocusTest, BatchChooserMessageReturnsToTheBoxItNames) {
    FakeDocument doc("货品损耗");
    setActiveDocument(&doc);
    fAddToGrd d;
    toQuantity(d);
    type("1");
    QStringList seen;
    QTimer::singleShot(20, [&] {
        QTest::qWaitFor([] { return qobject_cast<fAddToGrdSel*>(QApplication::activeModalWidget()) &&
                                    QApplication::activeWindow() == QApplication::activeModalWidget(); },
                        2000);
        auto* sel = qobject_cast<fAddToGrdSel*>(QApplication::activeModalWidget());
        if (!sel) return ADD_FAILURE() << "no batch chooser";
        key(Qt::Key_Return);  // the batch: on to the quantity
        type("3");            // 3 盒 against 2
        closeNextBoxWith(Qt::Key_Return);  // 确定: choose the batch again
        key(Qt::Key_Return);
        waitActive(sel);
        seen << focusName();
        closeNextBoxWith(Qt::Key_Escape);  // 取消: retype the quantity
        key(Qt::Key_Return);
        waitActive(sel);
        seen << focusName() + ":" + sel->txtKC->selectedText();
        key(Qt::Key_Escape);  // the chooser cancelled
    });
    key(Qt::Key_Return);  // the chooser
    EXPECT_EQ(seen, (QStringList{"Lvw", "txtKC:3"}));
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts.value(0).startsWith("该货号货品本次已录入：0，剩余库存数不足！"));
    waitActive(&d);
    EXPECT_EQ(focusName(), "txtEnter") << "a cancelled choice: the input box";
}

}  // namespace
