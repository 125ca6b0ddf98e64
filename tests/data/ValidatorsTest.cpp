// Field validators (CheckEmpty, CheckZero, ConfirmOnce) on real widgets, the
// key filter of number boxes, IsLetter and FileExists.
#include "data/Validators.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace jxc;

namespace {

// A shown, active window with two line edits and two combo boxes; the focus
// starts on `other`.
class FieldWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{&other, &field, &listCombo, &editCombo})
            layout->addWidget(w);
        listCombo.addItems({"1—总库", "2—分库"});
        editCombo.setEditable(true);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other.setFocus();
    }
    QWidget window;
    QLineEdit other, field;
    QComboBox listCombo, editCombo;
};

using Validator = bool (*)(QWidget*, const QString&);

struct ValidatorCase {
    const char* name;
    Validator check;
    QString text, sDefault;
    bool stops;
    QString textAfter;  // when it stops: also the selected text
};

TEST_F(FieldWindow, ValidatorsStopOrPassAsTheirTestSays) {
    const ValidatorCase cases[] = {
        {"filled passes CheckEmpty", CheckEmpty, "abc", "", false, "abc"},
        {"empty stops CheckEmpty", CheckEmpty, "", "", true, ""},
        {"empty takes the default", CheckEmpty, "", "0012", true, "0012"},
        {"0.00 stops CheckZero", CheckZero, "0.00", "", true, "0.00"},
        {"5 passes CheckZero", CheckZero, "5", "1", false, "5"},
        {"leading number counts", CheckZero, "12.5元", "", false, "12.5元"},
        {"text without number stops", CheckZero, "abc", "", true, "abc"},
        {"empty with default 1", CheckZero, "", "1", true, "1"},
    };
    for (const ValidatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        field.setText(c.text);
        field.deselect();
        other.setFocus();
        EXPECT_EQ(c.check(&field, c.sDefault), c.stops);
        EXPECT_EQ(field.text(), c.textAfter);
        EXPECT_EQ(field.hasFocus(), c.stops);
        EXPECT_EQ(field.selectedText(), c.stops ? c.textAfter : QString());
        EXPECT_EQ(widgetTag(&field), "");  // only ConfirmOnce marks
    }
}

TEST_F(FieldWindow, ConfirmOnceStopsOncePerTagWhateverTheText) {
    field.setText("张三");
    EXPECT_TRUE(ConfirmOnce(&field, "李四"));
    EXPECT_EQ(field.text(), "李四");
    EXPECT_EQ(field.selectedText(), "李四");
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(widgetTag(&field), "T");

    field.setText("王五");
    other.setFocus();
    EXPECT_FALSE(ConfirmOnce(&field, "李四"));  // second attempt passes unchanged
    EXPECT_EQ(field.text(), "王五");
    EXPECT_FALSE(field.hasFocus());

    setWidgetTag(&field, "");  // the window returns to browse: re-armed
    EXPECT_TRUE(ConfirmOnce(&field, ""));
    EXPECT_EQ(field.text(), "王五");  // no default: the text stays
    EXPECT_EQ(field.selectedText(), "王五");
}

TEST_F(FieldWindow, ComboBoxesTakeDefaultsTheyCanHold) {
    // A list-only combo refuses a default that is not one of its items; the
    // result is still true.
    listCombo.setCurrentIndex(-1);
    EXPECT_TRUE(CheckEmpty(&listCombo, "9—无此库"));
    EXPECT_EQ(listCombo.currentText(), "");
    EXPECT_TRUE(listCombo.hasFocus());
    EXPECT_TRUE(CheckEmpty(&listCombo, "2—分库"));
    EXPECT_EQ(listCombo.currentIndex(), 1);

    EXPECT_TRUE(ConfirmOnce(&editCombo, "admin"));
    EXPECT_EQ(editCombo.currentText(), "admin");
    EXPECT_EQ(editCombo.lineEdit()->selectedText(), "admin");
    EXPECT_EQ(editCombo.property(kTagProperty).toString(), "T");
}

// A field whose every change fails: the validator still stops the save.
class BrokenField : public EntryField {
public:
    QString text() const override { return {}; }
    void setText(const QString&) override { throw std::runtime_error("read-only"); }
    void selectAll() override { throw std::runtime_error("no selection"); }
    void setFocus() override { throw std::runtime_error("hidden"); }
    QString tag() const override { return tag_; }
    void setTag(const QString& t) override { tag_ = t; }
    QString tag_;
};

TEST(Validators, FailingStepsAreSkippedAndTheResultStaysTrue) {
    BrokenField f;
    EXPECT_TRUE(CheckEmpty(f, "x"));
    EXPECT_TRUE(CheckZero(f, "1"));
    EXPECT_TRUE(ConfirmOnce(f, "x"));
    EXPECT_EQ(f.tag_, "T");
    EXPECT_TRUE(CheckEmpty(static_cast<QWidget*>(nullptr), "x"));  // no widget at all
}

TEST(NumKeyPress, KeepsDigitsAndPointsDropsTheRest) {
    const struct {
        QChar key;
        QChar result;
    } cases[] = {
        {u'7', u'7'}, {u'0', u'0'}, {u'.', u'.'}, {QChar(0x3002), u'.'},  // 。 becomes .
        {QChar(8), QChar(8)},                                              // backspace
        {u'a', QChar()}, {u'-', QChar()}, {u'\r', QChar()}, {u' ', QChar()}, {QChar(0xFF11), QChar()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.key).toStdString());
        QString keys;
        EXPECT_EQ(NumKeyPress(c.key, keys), c.result);
        EXPECT_EQ(keys, defaultNumKeys());  // an empty set becomes the default one
    }
    QString letters = "abc";
    EXPECT_EQ(NumKeyPress(u'B', letters), u'B');  // case ignored
    EXPECT_EQ(NumKeyPress(u'a', letters), u'a');
    EXPECT_EQ(NumKeyPress(u'1', letters), QChar());
    EXPECT_EQ(NumKeyPress(QChar(8), letters), QChar(8));
    EXPECT_EQ(letters, "abc");
}

void typeChar(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, c == QChar(8) ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
}

TEST(NumKeyFilter, FiltersTypedAndCommittedTextButLetsEnterThrough) {
    QLineEdit box;
    installNumKeyFilter(&box);
    for (QChar c : QStringLiteral("1a2。3-x"))
        typeChar(&box, c);
    EXPECT_EQ(box.text(), "12.3");
    typeChar(&box, QChar(8));
    EXPECT_EQ(box.text(), "12.");

    QSignalSpy enter(&box, &QLineEdit::returnPressed);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    QTest::keyClick(&box, Qt::Key_Home);  // keys without a character pass
    EXPECT_EQ(box.cursorPosition(), 0);

    // Text committed by a Chinese input method.
    box.clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("5。元6"));
    QCoreApplication::sendEvent(&box, &commit);
    EXPECT_EQ(box.text(), "5.6");
}

TEST(NumKeyFilter, WorksOnAnEditableComboBox) {
    QComboBox cbo;
    cbo.setEditable(true);
    installNumKeyFilter(&cbo);
    for (QChar c : QStringLiteral("0a1—"))
        typeChar(&cbo, c);
    EXPECT_EQ(cbo.currentText(), "01");
}

// Ctrl+V of text over the whole of the box's text: what the box then holds.
QString pasted(QWidget* box, QLineEdit* edit, const QString& before, const QString& text) {
    edit->setText(before);
    edit->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
    return edit->text();
}

TEST(NumKeyFilter, APasteIsTakenWholeOrNotAtAll) {
    test::ScriptedPrompter prompts;
    QLineEdit number, code;
    installNumKeyFilter(&number);
    installNumKeyFilter(&code, {}, PasteRule::Keys);
    QComboBox cbo;
    cbo.setEditable(true);
    installNumKeyFilter(&cbo, {}, PasteRule::Keys);
    struct Case {
        const char* text;
        const char* number;  // what a number box takes over "5"
        const char* code;    // what a code box (and a code combo) takes over "5"
    } cases[] = {
        {"12.5", "12.5", "12.5"},
        {" 7\n", "7", "7"},                       // blanks around a copied cell
        {"3。5", "3.5", "3.5"},                    // the Chinese full stop
        {"0101", "0101", "0101"},
        {"1.2.3", "5", "1.2.3"},                   // no number, but keys the box takes
        {"12345678901234", "5", "12345678901234"},  // beyond 1e12
        {"abc", "5", "5"},
        {"１２", "5", "5"},
        {"1e308", "5", "5"},
        {"-5", "5", "5"},
        {"", "5", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pasted(&number, &number, "5", QString::fromUtf8(c.text)), QString::fromUtf8(c.number));
        EXPECT_EQ(pasted(&code, &code, "5", QString::fromUtf8(c.text)), QString::fromUtf8(c.code));
        EXPECT_EQ(pasted(&cbo, cbo.lineEdit(), "5", QString::fromUtf8(c.text)), QString::fromUtf8(c.code));
    }
    EXPECT_EQ(prompts.beeps(), 7 + 5 + 5);  // one for each paste not taken
    // At the caret: the box's whole text must stay a number.
    number.setText("1.5");
    number.setCursorPosition(3);
    QApplication::clipboard()->setText(".");
    QTest::keySequence(&number, QKeySequence::Paste);
    EXPECT_EQ(number.text(), "1.5");
    number.setCursorPosition(1);
    QApplication::clipboard()->setText("0");
    QTest::keySequence(&number, QKeySequence::Paste);
    EXPECT_EQ(number.text(), "10.5");
}

// A read-only box (and the read-only line edit of a combo box) takes
// nothing pasted, dropped or typed, and says nothing; writable again, it
// takes a paste. (Input methods are off in a read-only box.)
TEST(NumKeyFilter, AReadOnlyBoxTakesNothing) {
    test::ScriptedPrompter prompts;
    QLineEdit number;
    installNumKeyFilter(&number);
    QComboBox cbo;
    cbo.setEditable(true);
    installNumKeyFilter(&cbo, {}, PasteRule::Keys);
    const auto drop = [](QLineEdit* e, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(e->width() - 2, e->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &dropEvent);
    };
    for (auto [box, edit] : {std::pair<QWidget*, QLineEdit*>{&number, &number}, {&cbo, cbo.lineEdit()}}) {
        SCOPED_TRACE(box->metaObject()->className());
        edit->setText("5");
        edit->setReadOnly(true);
        QApplication::clipboard()->setText("7");
        edit->selectAll();
        QTest::keySequence(box, QKeySequence::Paste);
        edit->setCursorPosition(1);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        drop(edit, "8");
        for (QChar c : QStringLiteral("1。"))
            typeChar(box, c);
        EXPECT_EQ(edit->text(), "5");

        edit->setReadOnly(false);
        edit->selectAll();
        QTest::keySequence(box, QKeySequence::Paste);
        EXPECT_EQ(edit->text(), "7");
    }
    EXPECT_EQ(prompts.beeps(), 0);
}

TEST(SmallTests, IsLetterAndFileExists) {
    for (const char* s : {"a", "z", "Z", "Abc", "m12"})
        EXPECT_TRUE(IsLetter(QString::fromUtf8(s))) << s;
    for (const char* s : {"1a", "阿司匹林", "_x", "@", "[", "`", "{", ""})
        EXPECT_FALSE(IsLetter(QString::fromUtf8(s))) << s;

    test::TempDir dir;
    QFile f(dir.file("qtxBackUp.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(dir.file("qtxBackUp.dat")));
    EXPECT_FALSE(FileExists(dir.file("missing.dat")));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
